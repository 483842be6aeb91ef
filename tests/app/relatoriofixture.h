#pragma once
// Report screens run on a seeded database: the program's templates are copied
// into the test's program folder and a shown report is written to a PDF whose
// text (pdftotext -layout) the test reads.
#include "platform/report/document.h"
#include "support/migrado.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>

namespace ui::testing {
class ScriptedMessages;
}

class RelatorioTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override;
  void TearDown() override;
  void executa(const QString &sql);
  // Copies the program's template `nome` into the Relatorio folder.
  void instalaModelo(const QString &nome);
  // Lines of the PDF text of every report shown so far, squeezed.
  QStringList linhasDoRelatorio(int indice = 0);
  QString textoDoRelatorio(int indice = 0);

  std::unique_ptr<ui::testing::ScriptedMessages> msgs;
  std::vector<QString> pdfs; // one per report shown
  std::function<void(const report::Document &)> exibirAnterior;
};
