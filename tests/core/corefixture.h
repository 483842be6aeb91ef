#pragma once
// A program folder with Banco.ini pointing at the test's database, the central
// data module over it, and scripted message boxes.
#include "support/migrado.h"

#include "platform/ui/testing/scriptedmessages.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

namespace db {
class Connection;
}
class TfrmExecute;

// An empty database brought to the shipped script once per build.

class SpineTest : public DbTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Banco.ini beside the program (the test folder) pointing at the test's database.
  void writeBancoIni(const QString &extra = {});
  // Creates the central data module (as the program does at start).
  void abrirDados();
  // The migration script the runner reads, written to a file in the test folder.
  void usarScript(const QString &texto);
  // Presses "Fechar" on the runner window whenever it shows it.
  void fecharQuandoPedir();
  // Single-value query on a connection of the test.

  std::unique_ptr<ui::testing::ScriptedMessages> msgs;
  QPointer<QTimer> closer;
};
