// Product services of the data module on a migrated database.
#include "esquemacore.h"
#include "qtprint.h"

#include "core/produtos.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"

#include <gtest/gtest.h>

namespace {

TEST(KitFiscal, TheSplitFollowsTheWeightsAndTheLastTakesTheRemainder) {
  struct Caso {
    const char *nome;
    QList<TComponenteKit> componentes;
    double valor, desconto, acrescimo;
    QList<double> valores, descontos;
  } casos[] = {
      {"weights 1:2", {{1, 1, 1}, {2, 1, 2}}, 10.00, 0, 0, {3.33, 6.67}, {0, 0}},
      {"no prices: by quantity", {{1, 1, 0}, {2, 3, 0}}, 10.00, 1.00, 0, {2.50, 7.50}, {0.25, 0.75}},
      {"quantity 0 weighs 1", {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 10.00, 0, 0, {3.33, 3.33, 3.34}, {0, 0, 0}},
      {"three thirds", {{1, 1, 5}, {2, 1, 5}, {3, 1, 5}}, 1.00, 0.10, 0, {0.33, 0.33, 0.34}, {0.03, 0.03, 0.04}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    const TItensKitFiscal itens = DivideKit(c.componentes, c.valor, c.desconto, c.acrescimo);
    ASSERT_EQ(itens.size(), c.valores.size());
    double soma = 0;
    for (int i = 0; i < itens.size(); ++i) {
      EXPECT_DOUBLE_EQ(itens[i].VALOR_ITEM, c.valores[i]) << i;
      EXPECT_DOUBLE_EQ(itens[i].VDESCONTO, c.descontos[i]) << i;
      EXPECT_EQ(itens[i].ID_PRODUTO, c.componentes[i].produto);
      soma += itens[i].VALOR_ITEM;
    }
    EXPECT_NEAR(soma, c.valor, 1e-9);
  }
  EXPECT_TRUE(DivideKit({}, 10, 0, 0).isEmpty());
  const auto um = DivideKit({{7, 0, 0}}, 9.99, 0, 0);
  EXPECT_DOUBLE_EQ(um[0].PRECO, 9.99) << "quantity 0: the price is the value";
}

TEST(ValidaGTINTest, TheCheckDigitOfEachLength) {
  struct {
    const char *codigo;
    bool valido;
  } casos[] = {
      {"96385074", true},
      {"96385075", false},
      {"036000291452", true},
      {"036000291453", false},
      {"7891000315507", true},
      {"7891000315508", false},
      {"17891000315504", true},
      {"17891000315505", false},
      {"4006381333931", true},
      {"12345678901", false},
      {"", false},
      {"789100031550A", false},
      {"7891000 15507", false},
      {"78910003155070", false},
  };
  for (const auto &c : casos)
    EXPECT_EQ(ValidaGTIN(QString::fromLatin1(c.codigo)), c.valido) << c.codigo;
}

class ProdutosTest : public CoreDbTest {
protected:
  void SetUp() override {
    CoreDbTest::SetUp();
    exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO, PR_VENDA, MEDIDAS, QTD_ATUAL, SERVICO) VALUES (1, 'CAFE', 4, ' 500G "
         "', 10, 'N')");
    exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO, PR_VENDA, CODBARRA, QTD_ATUAL, SERVICO) VALUES (2, 'ACUCAR', 8, "
         "'789', 10, 'S')");
    exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO, COMPOSICAO, EXPLODIR_NF) VALUES (3, 'CESTA', 'S', 'S ')");
  }
};

TEST_F(ProdutosTest, KitsSplitByRecipeAndBySaleRecord) {
  EXPECT_TRUE(DeveExplodirKitFiscal(conn(), 3));
  EXPECT_FALSE(DeveExplodirKitFiscal(conn(), 1));
  EXPECT_FALSE(DeveExplodirKitFiscal(conn(), 0));
  exec("INSERT INTO PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE, PRECO) VALUES (3, 1, 1, 0)");
  exec("INSERT INTO PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE, PRECO) VALUES (3, 2, 1, 0)");
  // Recipe prices 0: the sale prices 4 and 8 weigh 1:2.
  auto itens = ExplodirKitFiscalPorReceita(conn(), 3, 2, 10.00, 0, 0);
  ASSERT_EQ(itens.size(), 2);
  EXPECT_DOUBLE_EQ(itens[0].VALOR_ITEM, 3.33);
  EXPECT_DOUBLE_EQ(itens[1].VALOR_ITEM, 6.67);
  EXPECT_DOUBLE_EQ(itens[0].QTD, 2);

  exec("INSERT INTO VENDAS_COMPOSICAO (CODIGO, FK_VENDA_DETALHE, ID_PRODUTO, QTD) VALUES (1, 50, 2, 1)");
  exec("INSERT INTO VENDAS_COMPOSICAO (CODIGO, FK_VENDA_DETALHE, ID_PRODUTO, QTD) VALUES (2, 50, 1, 1)");
  itens = ExplodirKitFiscal(conn(), 50, 3, 12.00, 0, 0);
  ASSERT_EQ(itens.size(), 2);
  EXPECT_EQ(itens[0].ID_PRODUTO, 2);
  EXPECT_DOUBLE_EQ(itens[0].VALOR_ITEM, 8.00);
  EXPECT_DOUBLE_EQ(itens[1].VALOR_ITEM, 4.00);
  EXPECT_TRUE(ExplodirKitFiscal(conn(), 0, 3, 12, 0, 0).isEmpty());
}

TEST_F(ProdutosTest, PriceAndCostAdjustmentsAfterAPurchase) {
  exec("UPDATE PRODUTO SET PR_CUSTO = 8, PERC_CUSTO = 0, MARGEM = 50, PR_VENDA = 12 WHERE CODIGO = 1");
  AjustaPreco(conn(), 1, 77, 10.00, 99, false);
  EXPECT_EQ(
      valor(
          "SELECT PR_CUSTO || '|' || PR_CUSTO2 || '|' || PR_VENDA || '|' || ULT_COMPRA FROM PRODUTO WHERE CODIGO = 1"),
      "10.00|10.00|15.00|77");
  AjustaPreco(conn(), 1, 78, 10.00, 12.5, true);
  EXPECT_EQ(valor("SELECT PR_VENDA || '|' || CAST(MARGEM AS NUMERIC(9,2)) FROM PRODUTO WHERE CODIGO = 1"),
            "12.50|25.00");

  exec("UPDATE PRODUTO SET PR_VENDA = 15 WHERE CODIGO = 1");
  AjustaCusto(conn(), 1, 10, 12);
  EXPECT_EQ(
      valor(
          "SELECT PR_CUSTO2 || '|' || PERC_CUSTO || '|' || CAST(MARGEM AS NUMERIC(9,2)) FROM PRODUTO WHERE CODIGO = 1"),
      "12.00|20.00|25.00");

  // A zero cost with the purchase's price: the error is reported, nothing changes.
  exec("UPDATE PRODUTO SET PR_CUSTO = 0, PERC_CUSTO = 0, MARGEM = 0, PR_VENDA = 4 WHERE CODIGO = 1");
  EXPECT_THROW(AjustaPreco(conn(), 1, 79, 0, 5, true), Exception);
  EXPECT_EQ(valor("SELECT PR_VENDA || '|' || ULT_COMPRA FROM PRODUTO WHERE CODIGO = 1"), "4.00|78");
  EXPECT_THROW(AjustaCusto(conn(), 99, 1, 1), Exception);
}

TEST_F(ProdutosTest, PriceHistoryKeysAreReservedAndWide) {
  exec("INSERT INTO PROD_ULTIMOS_PRECOS (CODIGO, FKPRODUTO, ULTIMO_PRECO) VALUES (40000, 2, 1)");
  ASSERT_TRUE(GravaUltimoPreco(conn(), 1, 4.5, "MARIA DA SILVA"));
  ASSERT_TRUE(GravaUltimoPreco(conn(), 1, 5.5, "JOSE"));
  EXPECT_EQ(
      valor("SELECT LIST(CODIGO || ':' || ULTIMO_PRECO || ':' || USUARIO) FROM (SELECT * FROM PROD_ULTIMOS_PRECOS "
            "WHERE FKPRODUTO = 1 ORDER BY CODIGO)"),
      "40001:4.50:MARIA DA S,40002:5.50:JOSE");
  EXPECT_TRUE(DeletarUltimoPreco(conn(), 1));
  EXPECT_EQ(valor("SELECT COUNT(*) FROM PROD_ULTIMOS_PRECOS"), "1");
  exec("DROP TABLE PROD_ULTIMOS_PRECOS");
  EXPECT_FALSE(GravaUltimoPreco(conn(), 1, 4.5, "X"));
}

TEST_F(ProdutosTest, StockVariantsSerialsAndLookups) {
  AtualizaEstoqueProduto(conn(), -3, 1);
  AtualizaEstoqueProduto(conn(), 5, 2);
  conn().Commit();
  EXPECT_EQ(valor("SELECT LIST(CAST(QTD_ATUAL AS INTEGER)) FROM (SELECT QTD_ATUAL FROM PRODUTO WHERE CODIGO < 3 ORDER "
                  "BY CODIGO)"),
            "7,10");

  exec("INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, COR) VALUES (5, 1, ' M ', 'AZUL')");
  exec("INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, COR) VALUES (6, 1, 'G', '  ')");
  EXPECT_EQ(SufixoGrade(conn(), 0, 5), " - M AZUL");
  EXPECT_EQ(SufixoGrade(conn(), 0, 6), " - G");
  EXPECT_EQ(SufixoGrade(conn(), 1, 0), " - 500G");
  EXPECT_EQ(SufixoGrade(conn(), 2, 0), "");
  EXPECT_EQ(SufixoGrade(conn(), 0, 99), "");
  db::Query itens(conn());
  itens.Open("SELECT 'CAMISA' AS DESCRICAO, 5 AS FK_GRADE FROM RDB$DATABASE UNION ALL "
             "SELECT 'CALCA', 0 FROM RDB$DATABASE");
  EXPECT_EQ(GradeGetText(conn(), itens.FieldByName("DESCRICAO"), true), "CAMISA - M AZUL");
  EXPECT_EQ(GradeGetText(conn(), itens.FieldByName("DESCRICAO"), false), "CAMISA");
  itens.Next();
  EXPECT_EQ(GradeGetText(conn(), itens.FieldByName("DESCRICAO"), true), "CALCA");

  exec("INSERT INTO PRODUTO_SERIAL (CODIGO, FK_PRODUTO, DOC_SAIDA, SITUACAO, DATA_BAIXA) VALUES (1, 1, 'NFCE 5', 'B', "
       "CURRENT_DATE)");
  estornaserial(conn(), 1);
  EXPECT_EQ(valor("SELECT COALESCE(DOC_SAIDA, '-') || COALESCE(SITUACAO, '-') || COALESCE(CAST(DATA_BAIXA AS "
                  "VARCHAR(10)), '-') FROM PRODUTO_SERIAL"),
            "---");

  EXPECT_EQ(BuscaDescricaoProduto(conn(), 1), "CAFE");
  EXPECT_EQ(BuscaDescricaoProdutoBarra(conn(), "789"), "ACUCAR");
  EXPECT_EQ(buscacodigoProduto(conn(), "SELECT CODIGO FROM PRODUTO WHERE CODBARRA = :B", "789"), 2);
  try {
    buscacodigoProduto(conn(), "SELECT CODIGO FROM PRODUTO WHERE CODBARRA = :B", "' OR 1=1 --");
    FAIL() << "found";
  } catch (const Exception &e) {
    EXPECT_EQ(e.message(), "Produto não encontrado!");
  }
}

} // namespace
