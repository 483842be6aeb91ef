#pragma once
// A migrated database with a logged-in company (code 1, São Paulo), three
// cities, the program's data module and scripted message boxes, for the
// people screens.
#include "fakes/fakehttpserver.h"
#include "platform/ui/testing/scriptedmessages.h"
#include "support/migrado.h"

#include <QString>
#include <memory>

class PessoasTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override;
  void TearDown() override;

  void executa(const QString &sql);
  // The first column of the first row, read through a connection of its own.
  QString lido(const QString &sql);
  // A person row written straight to the table.
  void pessoa(int codigo, const QString &razao, const QString &extra = {}, const QString &valores = {});

  fakes::FakeHttpServer servidor;
  std::unique_ptr<ui::testing::ScriptedMessages> msgs;
};
