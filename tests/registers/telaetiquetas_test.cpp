// The two label screens offscreen: search kinds, labels added and deleted, the
// queue taken from the product list, the built-in layouts and the EPL2 output.
#include "registers/etiquetasfast.h"
#include "registers/etiquetasforts.h"
#include "ui_etiquetasfast.h"
#include "ui_etiquetasforts.h"

#include "support/migrado.h"

#include "platform/db/query.h"
#include "platform/report/document.h"
#include "platform/rtl/files.h"
#include "platform/rtl/inifile.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TelaEtiquetasTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    DbTest::SetUp();
    for (const char *s :
         {"INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, CODBARRA, PR_VENDA, COR, MEDIDAS, REFERENCIA) "
          "VALUES (1, 1, 'CAFE TORRADO', '7891000100103', 12.5, 'PRETO', 'G', 'R1')",
          "INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, CODBARRA, PR_VENDA) "
          "VALUES (2, 1, 'DESCAFEINADO', '12345678', 20)",
          "INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, CODBARRA, PR_VENDA) "
          "VALUES (3, 1, 'LEITE', '7891000300300', 5)"})
      exec(QLatin1String(s));
    FilaEtiquetas().clear();
  }
  void TearDown() override {
    FilaEtiquetas().clear();
    DbTest::TearDown();
  }
  static QStringList codigos(db::Query &q) {
    QStringList r;
    if (!q.Active()) return r;
    for (q.First(); !q.Eof(); q.Next())
      r << q.FieldByName("CODIGO").AsString();
    return r;
  }
};

TEST_F(TelaEtiquetasTest, SearchAddDeleteAndTheQueue) {
  TEtiquetaProduto fila;
  fila.CODIGO = 9;
  fila.DESCRICAO = QStringLiteral("DA LISTA");
  FilaEtiquetas() << fila << fila;
  TfrmEtiquetasForts f(conn());
  ui::testing::showActive(&f);
  // The queue of the product list becomes the screen's list and is emptied.
  EXPECT_EQ(f.Lista().size(), 2);
  EXPECT_TRUE(FilaEtiquetas().isEmpty());
  f.btnLimparClick();
  EXPECT_TRUE(f.Lista().isEmpty());

  // A description matches anywhere in it.
  ui::testing::typeInto(&f, "edtBusca", "CAFE");
  EXPECT_EQ(codigos(f.qryBusca()), QStringList({"1", "2"}));
  // Codes take digits only: letters typed do nothing.
  f.SetTipoBusca(tbeCodigo);
  EXPECT_TRUE(f.ui->edtBusca->text().isEmpty());
  ui::testing::typeInto(&f, "edtBusca", "A3");
  EXPECT_EQ(f.ui->edtBusca->text(), "3");
  EXPECT_EQ(codigos(f.qryBusca()), QStringList({"3"}));
  f.SetTipoBusca(tbeCodBarra);
  ui::testing::typeInto(&f, "edtBusca", "00300");
  EXPECT_EQ(codigos(f.qryBusca()), QStringList({"3"}));
  // F2 cycles the kinds.
  ui::testing::pressKey(f.ui->edtBusca, Qt::Key_F2);
  EXPECT_EQ(f.TipoBusca(), tbeCodigo);

  // Three labels of the result, then one deleted.
  f.SetTipoBusca(tbeDescricao);
  ui::testing::typeInto(&f, "edtBusca", "TORRADO");
  {
    ui::testing::ScriptedMessages msgs;
    msgs.answerInput(QStringLiteral("3"), "Confirme a quantidade de etiquetas");
    f.gridBuscaDblClick();
  }
  ASSERT_EQ(f.Lista().size(), 3);
  EXPECT_EQ(f.Lista()[0].Cor, "PRETO");
  EXPECT_EQ(f.Lista()[0].Tamanho, "G");
  EXPECT_EQ(f.ui->gridProdutos->rowCount(), 3);
  ui::testing::shotPoint(&f, "frmEtiquetasForts");
  f.ExcluirLinha(1);
  EXPECT_EQ(f.Lista().size(), 2);
  EXPECT_EQ(f.ui->gridProdutos->rowCount(), 2);
  // The delete icon of the first column asks first.
  {
    ui::testing::ScriptedMessages msgs;
    msgs.answerConfirmation(false, "Tem certeza que Excluir Item ?");
    Q_EMIT f.ui->gridProdutos->cellClicked(0, 0);
  }
  EXPECT_EQ(f.Lista().size(), 2);
  // Enter in the quantity goes to the print button.
  f.ui->edtQtdeEtq->setFocus();
  ui::testing::pressKey(f.ui->edtQtdeEtq, Qt::Key_Return);
  EXPECT_EQ(ui::testing::focused(&f), f.ui->btnImprimir);
  {
    ui::testing::ScriptedMessages msgs;
    msgs.answerInput(QStringLiteral("dez"), "Confirme a quantidade de etiquetas");
    msgs.expectWarning("Quantidade invalida, digite uma quantidade valida.");
    f.gridBuscaDblClick();
  }
  EXPECT_EQ(f.Lista().size(), 2);

  // "Zebra Serial" writes the EPL2 of the list to the port.
  QTemporaryDir pasta;
  const QString porta = pasta.filePath("zebra.prn");
  f.ui->ComboBox2->setCurrentText(porta);
  {
    ui::testing::ScriptedMessages msgs;
    msgs.expectInformation("Etiquetas Geradas!");
    f.Button1Click();
  }
  QFile saida(porta);
  ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
  EXPECT_EQ(saida.readAll(), GerarEPL2(f.Lista(), f.Fantasia()));

  // The built-in layouts: two columns print two labels a row; gondola in two columns prints nothing.
  int documentos = 0;
  bool previa = false;
  QList<int> paginas;
  auto anterior = TfrmEtiquetasForts::Saida();
  TfrmEtiquetasForts::Saida() = [&](const report::Document &doc, bool p, QWidget *) {
    ++documentos;
    previa = p;
    paginas << doc.pageCount();
  };
  f.ui->ComboBox1->setCurrentText("25x45");
  f.btnImprimirClick();
  EXPECT_EQ(documentos, 1);
  EXPECT_FALSE(previa);
  f.ui->ComboBox1->setCurrentText("25x40 Gondola");
  EXPECT_EQ(f.ui->qtcoluns->value(), 1);
  f.btnImprimirClick();
  EXPECT_EQ(documentos, 2);
  EXPECT_TRUE(previa); // one column is always previewed
  f.ui->qtcoluns->setValue(2);
  f.btnImprimirClick();
  EXPECT_EQ(documentos, 2);
  EXPECT_EQ(paginas, QList<int>({1, 2})); // two labels: one sheet of two, then two of one
  TfrmEtiquetasForts::Saida() = anterior;

  ui::testing::ScriptedMessages msgs;
  msgs.answerConfirmation(true, "Deseja Sair?");
  f.close();
}

TEST_F(TelaEtiquetasTest, BuiltInLayouts) {
  TEtiquetaProduto ean;
  ean.CODBARRA = QStringLiteral("7891000100103");
  ean.DESCRICAO = QStringLiteral("CAFE");
  TEtiquetaProduto curto = ean;
  curto.CODBARRA = QStringLiteral("12345678"); // eight digits: Code 39
  struct Caso {
    const char *tamanho;
    int colunas, rotulos, paginas;
  } casos[] = {
      {"25x45", 2, 3, 2}, {"25x40", 2, 4, 2}, {"25x45 Lote", 2, 1, 1}, {"25x40 Gondola", 1, 3, 3}, {"30x60", 1, 2, 2}};
  for (const Caso &c : casos) {
    QList<TEtiquetaProduto> l;
    for (int i = 0; i < c.rotulos; ++i)
      l << (i % 2 ? curto : ean);
    EXPECT_EQ(DocumentoEtiquetas(l, QLatin1String(c.tamanho), c.colunas, QStringLiteral("LOJA")).pageCount(), c.paginas)
        << c.tamanho;
  }
  EXPECT_TRUE(LayoutEtiquetaPadrao("25x40 Gondola", 2).isEmpty());
}

TEST_F(TelaEtiquetasTest, TemplateScreen) {
  EXPECT_EQ(ModelosEtiqueta().size(), 15);
  EXPECT_EQ(ArquivoModeloEtiqueta("Etiqueta Argox 20x40", false), "EtiquetaArgox20x40");
  EXPECT_EQ(ArquivoModeloEtiqueta("Etiqueta Argox 20x40", true), "EtiquetaArgox20x40P");
  // The program folder: the models and Position.ini.
  QTemporaryDir programa;
  QDir().mkpath(programa.filePath("Relatorio"));
  ASSERT_TRUE(QFile::copy(testSourcePath("../resources/Relatorio/EtiquetaArgox30x50.trep"),
                          programa.filePath("Relatorio/EtiquetaArgox30x50.trep")));
  const QString anterior = programFolder();
  setProgramFolder(programa.path());
  struct Volta {
    QString pasta;
    ~Volta() { setProgramFolder(pasta); }
  } volta{anterior};
  IniFile(programa.filePath("Position.ini")).WriteInteger("Etiquetas", "TfrmEtiquetasFast.edtQtdeEtq", 4);
  TfrmEtiquetasFast f(conn());
  ui::testing::showActive(&f);
  EXPECT_EQ(f.ui->edtQtdeEtq->text(), "4"); // restored from Position.ini
  f.SetTipoBusca(tbeDescricao);
  ui::testing::typeInto(&f, "edtBusca", "LEITE");
  {
    ui::testing::ScriptedMessages msgs;
    msgs.answerInput(QStringLiteral("2"), "Confirme a quantidade de etiquetas");
    f.gridBuscaDblClick();
  }
  ASSERT_EQ(f.Lista().size(), 2);
  // A model whose template is missing is reported and the list stays.
  f.ui->cbModeloEtq->setCurrentText("etiqueta 80");
  {
    ui::testing::ScriptedMessages msgs;
    msgs.expectError("Falha: \nArquivo Relatório não encontrado!");
    f.btnImprimirClick();
  }
  EXPECT_EQ(f.Lista().size(), 2);
  // The model carried with the program prints each label once, on a page of its own.
  auto saida = TfrmEtiquetasFast::Saida();
  QList<int> paginas;
  QString texto;
  TfrmEtiquetasFast::Saida() = [&](const report::Document &doc, bool, const QString &, QWidget *) {
    paginas << doc.pageCount();
    texto = doc.pageText(0);
  };
  f.ui->cbModeloEtq->setCurrentText("Etiqueta Argox 30x50");
  f.btnImprimirClick();
  TfrmEtiquetasFast::Saida() = saida;
  EXPECT_EQ(paginas, QList<int>({2}));
  EXPECT_TRUE(texto.contains("LEITE")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("R$ 5,00")) << texto.toStdString();
  ui::testing::ScriptedMessages msgs;
  msgs.answerConfirmation(false, "Deseja Sair?");
  f.close();
  EXPECT_TRUE(f.isVisible());
  // The settings are written whatever the answer.
  const IniFile ini(programa.filePath("Position.ini"));
  EXPECT_EQ(ini.ReadInteger("Etiquetas", "TfrmEtiquetasFast.cbModeloEtq", -1),
            ModelosEtiqueta().indexOf("Etiqueta Argox 30x50"));
  EXPECT_EQ(ini.ReadInteger("Etiquetas", "TfrmEtiquetasFast.rgTipoBusca", -1), int(tbeDescricao));
  EXPECT_EQ(ini.ReadInteger("Etiquetas", "TfrmEtiquetasFast.edtQtdeEtq", -1), 2);
}

} // namespace
