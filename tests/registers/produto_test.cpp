// The product record, its duplicate finders and code sets, and the product
// search window, on a database migrated by the program's runner.
#include "registers/pesquisaproduto.h"
#include "registers/produto.h"
#include "registers/produtorepository.h"

#include "support/migrado.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ProdutoTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  QString valor(const QString &sql) { return scalar(sql); }
  int novoProduto(const QString &descricao, const std::function<void(db::Query &)> &preenche = {}) {
    db::Query q(conn());
    LigaEventosProduto(q, [] { return 1; });
    q.Open("SELECT * FROM PRODUTO WHERE CODIGO = -1");
    q.Append();
    q.FieldByName("DESCRICAO").SetAsString(descricao);
    if (preenche) preenche(q);
    q.Post();
    if (conn().InTransaction()) conn().Commit();
    return q.FieldByName("CODIGO").AsInteger();
  }
};

TEST_F(ProdutoTest, AProductSavedWithOnlyItsDescriptionGetsTheDefaults) {
  exec("INSERT INTO EMPRESA (CODIGO, CFOP, CST_ICMS, CSOSN, CST_ENTRADA, CST_SAIDA, CST_IPI, ALIQ_ICMS, ALIQ_PIS, "
       "ALIQ_COF, ALIQ_IPI, CFOP_EXTERNO, CST_EXTERNO, CSOSN_EXTERNO, ALIQ_ICMS_EXTERNO) VALUES (1, '5102', '000', "
       "'102', '50', '01', '53', 18, 0.65, 3, 0, '6102', '000', '102', 12)");
  const int codigo = novoProduto("ARROZ");
  EXPECT_GT(codigo, 0);
  EXPECT_EQ(
      valor(
          QStringLiteral(
              "SELECT ATIVO || EFISCAL || REMEDIO || COMPOSICAO || PAGA_COMISSAO || GRADE || CONTROLA_ESTOQUE_GRADE || "
              "USA_TAB_PRECO || COMBUSTIVEL || SERVICO || PRECO_VARIAVEL || USA_IMEI || CONTROLA_LOTE || '|' || "
              "TEMPO_ESPERA || ORIGEM || ULT_COMPRA || '|' || PR_VENDA || '|' || QTD_MIN || '|' || NCM || '|' || "
              "COR || '|' || TIPO || '|' || CODBARRA || '|' || REFERENCIA || '|' || EMPRESA || '|' || "
              "IIF(DT_CADASTRO = CURRENT_DATE, 'HOJE', 'ERRO') FROM PRODUTO WHERE CODIGO = %1")
              .arg(codigo)),
      QStringLiteral("SSNNNNNNNNNNN|000|0.00|1.000000|00000000|DIVERSAS|00-MERCADORIA PARA REVENDA|SEM GTIN|%1|1|"
                     "HOJE")
          .arg(codigo));
  EXPECT_EQ(
      valor(QStringLiteral("SELECT CFOP || CSTICMS || '|' || CSOSN || CSTE || CSTS || CSTIPI || '|' || CAST(ALIQ_ICM "
                           "AS NUMERIC(9,2)) || "
                           "'|' || CFOP_EXTERNO || '|' || ALIQ_ICMS_EXTERNO || '|' || MVA || '|' || CEST || '|' || "
                           "QTD_ATUAL FROM PRODUTO WHERE CODIGO = %1")
                .arg(codigo)),
      "5102000|102500153|18.00|6102|12.00|0.00||0.000000");
}

TEST_F(ProdutoTest, SegmentTypeInitialStockAndPrices) {
  exec("INSERT INTO EMPRESA (CODIGO, AUTOPECAS) VALUES (1, 'Restaurante/Lanchonete')");
  const int a = novoProduto("PIZZA", [](db::Query &q) {
    q.FieldByName("TIPO").SetAsString("09-SERVIÇOS");
    q.FieldByName("ESTOQUE_INICIAL").SetAsFloat(7);
    q.FieldByName("CODBARRA").SetAsString("   ");
    q.FieldByName("REFERENCIA").SetAsString("REF-1");
    q.FieldByName("PR_CUSTO").SetAsFloat(10);
    q.FieldByName("PERC_CUSTO").SetAsFloat(10);
    q.FieldByName("MARGEM").SetAsFloat(50);
  });
  EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLA_LOTE || COMPOSICAO || GRADE || SERVICO || '|' || CAST(QTD_ATUAL AS "
                                 "INTEGER) || '|' || CODBARRA || '|' || REFERENCIA || '|' || PR_CUSTO2 || '|' || "
                                 "PR_VENDA FROM PRODUTO WHERE CODIGO = %1")
                      .arg(a)),
            "SSNS|7|SEM GTIN|REF-1|11.00|16.50");

  // Editing: SERVICO follows TIPO only when TIPO changes.
  exec(QStringLiteral("UPDATE PRODUTO SET SERVICO = 'X' WHERE CODIGO = %1").arg(a));
  db::Query q(conn());
  LigaEventosProduto(q, [] { return 1; });
  q.Open(QStringLiteral("SELECT * FROM PRODUTO WHERE CODIGO = %1").arg(a));
  q.Edit();
  q.FieldByName("DESCRICAO").SetAsString("PIZZA G");
  q.Post();
  conn().Commit();
  EXPECT_EQ(valor(QStringLiteral("SELECT SERVICO FROM PRODUTO WHERE CODIGO = %1").arg(a)), "X");
  q.Edit();
  q.FieldByName("TIPO").SetAsString("04-PRODUTO ACABADO");
  q.Post();
  conn().Commit();
  EXPECT_EQ(valor(QStringLiteral("SELECT SERVICO FROM PRODUTO WHERE CODIGO = %1").arg(a)), "N");
}

TEST_F(ProdutoTest, DuplicateFindersReturnTheOtherProductAndIgnoreItself) {
  exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO, CODBARRA) VALUES (1, 'CAFE 500G', '7891000315507')");
  exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO, CODBARRA) VALUES (2, 'CHA', '96385074')");
  struct {
    bool barra;
    const char *valor, *codigo;
    bool existe;
    const char *outro, *descricao;
  } casos[] = {
      {true, "7891000315507", "2", true, "1", "CAFE 500G"},
      {true, "7891000315507", "1", false, "", ""},
      {false, "CAFE 500G", "", true, "1", "CAFE 500G"},
      {false, "CAFE 500G", "1", false, "", ""},
      {false, "cafe 500g", "2", false, "", ""},
      {false, "CHA' OR '1'='1", "0", false, "", ""},
  };
  for (const auto &c : casos) {
    const TProdutoConflito r = c.barra ? VerificarCodigoBarrasDuplicado(conn(), c.valor, c.codigo)
                                       : VerificarDescricaoDuplicada(conn(), c.valor, c.codigo);
    EXPECT_EQ(r.Existe, c.existe) << c.valor << " / " << c.codigo;
    EXPECT_EQ(r.Codigo, QString::fromLatin1(c.outro)) << c.valor;
    EXPECT_EQ(r.Descricao, QString::fromLatin1(c.descricao)) << c.valor;
  }
  EXPECT_ANY_THROW(VerificarConflito(conn(), "codigo = codigo or descricao", "x", "1"));
}

TEST(CodigosFiscais, TheAcceptedSets) {
  struct {
    const char *codigo;
    bool icms, csosn, natrec;
  } casos[] = {
      {"060", true, false, false}, {"0.60", true, false, false}, {"60", true, false, false},
      {"99", false, false, false}, {"0500", true, true, false},  {"101", false, true, false},
      {"04", false, false, true},  {"09", false, false, true},   {"01", false, false, false},
      {"05", false, false, false}, {"", false, false, false},    {"102", true, true, false},
  };
  for (const auto &c : casos) {
    EXPECT_EQ(CSTICMSValido(c.codigo), c.icms) << c.codigo;
    EXPECT_EQ(CSOSNValido(c.codigo), c.csosn) << c.codigo;
    EXPECT_EQ(CSTPisCofinsExigeNatRec(c.codigo), c.natrec) << c.codigo;
  }
  EXPECT_EQ(DigitosFinais(" 0.1.02 ", 3), "102");
}

class PesquisaProdutoTest : public ProdutoTest {
protected:
  void SetUp() override {
    ProdutoTest::SetUp();
    for (const char *sql : {
             "INSERT INTO PRODUTO (CODIGO, DESCRICAO, CODBARRA, GRUPO, PR_VENDA) VALUES (12, 'COPO D''AGUA', "
             "'7891000315507', 3, 2.5)",
             "INSERT INTO PRODUTO (CODIGO, DESCRICAO, CODBARRA, GRUPO, PR_VENDA) VALUES (120, 'DESCONTO 10% A VISTA', "
             "'7891000999', 4, 1)",
             "INSERT INTO PRODUTO (CODIGO, DESCRICAO, CODBARRA, GRUPO, PR_VENDA) VALUES (1234, 'DESCONTO ESPECIAL', "
             "'4006381333931', 4, 9)",
             "INSERT INTO PRODUTO (CODIGO, DESCRICAO, CODBARRA, GRUPO, PR_VENDA) VALUES (3, 'COPOS', '96385074', 5, 7)",
             "INSERT INTO PRODUTO (CODIGO, DESCRICAO, CODBARRA, GRUPO, PR_VENDA) VALUES (4, 'COPO''S', '96385075', 5, "
             "7)",
         })
      exec(QString::fromLatin1(sql));
    janela = std::make_unique<TfrmPesquisaProduto>(conn());
  }
  void TearDown() override {
    janela.reset();
    ProdutoTest::TearDown();
  }
  QStringList codigos() {
    QStringList l;
    for (int i = 0; i < janela->Grade()->rowCount(); ++i)
      l << janela->Grade()->cellText(i, 0);
    return l;
  }
  std::unique_ptr<TfrmPesquisaProduto> janela;
};

TEST_F(PesquisaProdutoTest, FindsByEachCriterionAndSearchesTypedSymbolsAsText) {
  ui::testing::showActive(janela.get());
  struct {
    int coluna;
    const char *texto;
    QStringList esperado;
  } casos[] = {
      {0, "12", {"12", "120", "1234"}},
      {1, "789", {"7891000315507", "7891000999"}},
      {2, "COPO", {"COPO D'AGUA", "COPO'S", "COPOS"}},
      {2, "COPO D'", {"COPO D'AGUA"}},
      {2, "COPO'", {"COPO'S"}},
      {2, "DESCONTO 10%", {"DESCONTO 10% A VISTA"}},
      {2, "DESCONTO %", {}},
      {2, "%", {"DESCONTO 10% A VISTA"}},
      {2, "AGUA", {"COPO D'AGUA"}},
      {2, "ESPECIAL", {"DESCONTO ESPECIAL"}},
      {2, "_", {}},
      {1, "' OR 1=1 --", {}},
  };
  for (const auto &c : casos) {
    janela->ColunaDePesquisa(c.coluna);
    janela->findChild<QLineEdit *>("edtLocalizar")->clear();
    ui::testing::typeInto(janela.get(), "edtLocalizar", QString::fromUtf8(c.texto));
    QStringList achados;
    for (int i = 0; i < janela->Grade()->rowCount(); ++i)
      achados << janela->Grade()->cellText(i, c.coluna);
    EXPECT_EQ(achados, c.esperado) << c.texto;
  }
  EXPECT_EQ(janela->findChild<QGroupBox *>("gbLocalizar")->title(), "F5 | Localizar <<Código Barras>>");
}

TEST_F(PesquisaProdutoTest, TheCallersColumnAndTextSearchOnOpeningAndF2ChoosesTheProduct) {
  janela->idx = 2;
  janela->TextoPesquisa = "DESCONTO";
  ui::testing::showActive(janela.get());
  EXPECT_EQ(codigos(), (QStringList{"120", "1234"}));
  EXPECT_EQ(janela->Grade()->columns()[2].title, ">>Descrição");
  ui::testing::pressKey(janela->findChild<QLineEdit *>("edtLocalizar"), Qt::Key_Down);
  ui::testing::pressKey(janela->findChild<QLineEdit *>("edtLocalizar"), Qt::Key_F2);
  EXPECT_EQ(janela->result(), QDialog::Accepted);
  EXPECT_EQ(janela->vCodProduto, 1234);
  EXPECT_EQ(janela->vCodGrupo, 4);
  EXPECT_DOUBLE_EQ(janela->vPrecoProduto, 9);
}

TEST_F(PesquisaProdutoTest, EscReturnsNoProductEvenAfterMovingTheCursor) {
  ui::testing::showActive(janela.get());
  ui::testing::pressKey(janela->findChild<QLineEdit *>("edtLocalizar"), Qt::Key_Down);
  ui::testing::pressKey(janela->findChild<QLineEdit *>("edtLocalizar"), Qt::Key_Escape);
  EXPECT_EQ(janela->result(), QDialog::Rejected);
  EXPECT_EQ(janela->vCodProduto, 0);
}

TEST_F(PesquisaProdutoTest, AnExistingSupplierLinkIsReplacedOnlyWhenConfirmed) {
  exec("INSERT INTO XMLPRODUTO (ID_FORNECEDOR, ID_PRODUTO_FORN, ID_PRODUTO_LOCAL, FKEMPRESA) VALUES (9, 'ANTIGO', 3, "
       "1)");
  ui::testing::ScriptedMessages msgs;
  janela->FFornecedor = 9;
  janela->FProduto = "NOVO";
  janela->idx = 0;
  janela->TextoPesquisa = "3";
  ui::testing::showActive(janela.get());
  msgs.answerConfirmation(false, "Produto já está vinculado! Deseja Fazer Novo Vínculo?");
  janela->Vincular();
  EXPECT_EQ(janela->vCodProduto, 0);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM XMLPRODUTO"), "1");
  msgs.answerConfirmation(true, "Produto já está vinculado!");
  janela->Vincular();
  EXPECT_EQ(janela->vCodProduto, 3);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM XMLPRODUTO"), "0");
  EXPECT_EQ(msgs.pending(), 0);
}

} // namespace

namespace {

TEST_F(PesquisaProdutoTest, AClickOnATitleMakesItTheSearchColumn) {
  ui::testing::showActive(janela.get());
  QHeaderView *titulos = janela->Grade()->view()->horizontalHeader();
  QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                    QPoint(titulos->sectionViewportPosition(2) + 5, titulos->height() / 2));
  EXPECT_EQ(janela->idx, 2);
  EXPECT_EQ(janela->findChild<QGroupBox *>("gbLocalizar")->title(), "F5 | Localizar <<Descrição>>");
  EXPECT_EQ(janela->Grade()->columns()[2].title, ">>Descrição");
  EXPECT_EQ(janela->Grade()->columns()[0].title, "Código");
  ui::testing::typeInto(janela.get(), "edtLocalizar", "COPOS");
  EXPECT_EQ(codigos(), QStringList{"3"});
}

} // namespace
