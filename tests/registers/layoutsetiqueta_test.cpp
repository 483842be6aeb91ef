// The packaging label layout chooser: the folder's layouts previewed, and the
// answer of each button.
#include "registers/embalagens.h"
#include "registers/layoutsetiqueta.h"
#include "ui_layoutsetiqueta.h"

#include "support/tempdir.h"

#include "platform/report/datasource.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/templatereader.h"
#include "platform/rtl/files.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

class LayoutsEtiquetaTest : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    setProgramFolder(dir());
  }
  void TearDown() override {
    setProgramFolder(QCoreApplication::applicationDirPath());
    TempDirTest::TearDown();
  }
  static report::Document previa(const QString &layout) {
    report::Report rel = report::Report::fromFile(layout);
    report::ListDataSource dados({"PRODUTO", "AUXILIAR", "EMBALAGEM", "QUANTIDADE", "PRECO", "EMPRESA"});
    dados.AppendRow({report::Value("AGUA"), report::Value("123456"), report::Value("FD"), report::Value("6"),
                     report::Value("9,00"), report::Value("LOJA")});
    rel.setDataSource("frxDBEtiquetas", &dados);
    return rel.prepare();
  }
};

TEST_F(LayoutsEtiquetaTest, EachButtonAnswers) {
  const QString pasta = PastaLayoutsEmbalagem();
  NovoLayoutEmbalagem("caixa");
  {
    TfrmLayoutsEtiqueta f(&LayoutsEtiquetaTest::previa);
    ui::testing::showActive(&f);
    ASSERT_EQ(f.ui->lstLayouts->count(), 2);
    EXPECT_EQ(f.ui->lstLayouts->item(0)->text(), "Etiqueta_Padrao.trep");
    EXPECT_EQ(f.Selecionado(), pasta + "Etiqueta_Padrao.trep");
    EXPECT_FALSE(f.ui->lblPrevia->pixmap().isNull()); // the first layout is previewed
    ui::testing::shotPoint(&f, "frmLayoutsEtiqueta");
    f.ui->lstLayouts->setCurrentRow(1);
    f.btnImprimirClick();
    EXPECT_EQ(f.Resposta(), pasta + "caixa.trep");
  }
  {
    TfrmLayoutsEtiqueta f(&LayoutsEtiquetaTest::previa);
    f.btnEditarClick();
    EXPECT_EQ(f.Resposta(), "EDITAR|" + pasta + "Etiqueta_Padrao.trep");
  }
  {
    // A new layout is a copy of the default one; a name leaving the folder gives nothing.
    TfrmLayoutsEtiqueta f(&LayoutsEtiquetaTest::previa);
    {
      ui::testing::ScriptedMessages msgs;
      msgs.answerInput(QStringLiteral(" promocao "), "Nome do novo layout (sem extensao):");
      f.btnNovoLayoutClick();
    }
    EXPECT_EQ(f.Resposta(), pasta + "promocao.trep");
    EXPECT_TRUE(QFile::exists(pasta + "promocao.trep"));
    {
      ui::testing::ScriptedMessages msgs;
      msgs.answerInput(QStringLiteral("../fora"), "Nome do novo layout (sem extensao):");
      f.btnNovoLayoutClick();
    }
    EXPECT_TRUE(f.Resposta().isEmpty());
  }
  {
    TfrmLayoutsEtiqueta f(&LayoutsEtiquetaTest::previa);
    f.ui->lstLayouts->setCurrentRow(1); // caixa.trep
    {
      ui::testing::ScriptedMessages msgs;
      msgs.answerConfirmation(false, "Confirma excluir o layout \"caixa.trep\"?");
      f.btnExcluirClick();
    }
    EXPECT_TRUE(QFile::exists(pasta + "caixa.trep"));
    f.ui->lstLayouts->setCurrentRow(1);
    {
      ui::testing::ScriptedMessages msgs;
      msgs.answerConfirmation(true, "Confirma excluir o layout \"caixa.trep\"?");
      msgs.expectInformation("Layout excluido com sucesso.");
      f.btnExcluirClick();
    }
    EXPECT_FALSE(QFile::exists(pasta + "caixa.trep"));
    EXPECT_TRUE(f.Resposta().isEmpty());
  }
  {
    // A layout that cannot be read shows why instead of a preview.
    writeFileAtomic(pasta + "A_quebrado.trep", "isto nao e um layout\n");
    TfrmLayoutsEtiqueta f(&LayoutsEtiquetaTest::previa);
    EXPECT_EQ(f.ui->lstLayouts->item(0)->text(), "A_quebrado.trep");
    EXPECT_FALSE(f.ui->lblPrevia->text().isEmpty());
  }
}

} // namespace
