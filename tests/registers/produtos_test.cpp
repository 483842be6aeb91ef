// The product list: each search criterion on a seeded product set, the serial
// page, the tabs and titles, the touch position and the action columns.
#include "registers/produtos.h"

#include "support/migrado.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

class ProdutosTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    DbTest::SetUp();
    for (const char *s : {
             "INSERT INTO EMPRESA (CODIGO, PESQUISA_POR_PARTE, EXIBE_ESTOQUE_FISCAL) VALUES (1, 'N', 'N')",
             "INSERT INTO EMPRESA (CODIGO, PESQUISA_POR_PARTE) VALUES (2, 'S')",
             "INSERT INTO GRUPO (CODIGO, EMPRESA, DESCRICAO) VALUES (1, 1, 'BEBIDAS')",
             "INSERT INTO GRUPO (CODIGO, EMPRESA, DESCRICAO) VALUES (2, 1, 'LIMPEZA')",
             "INSERT INTO MARCA (CODIGO, DESCRICAO) VALUES (1, 'ACME')",
             "INSERT INTO MARCA (CODIGO, DESCRICAO) VALUES (2, 'BOMBRIL')",
         })
      exec(QString::fromUtf8(s));
    struct P {
      int codigo, empresa;
      const char *descricao, *barra, *referencia;
      int grupo, marca;
      const char *venda, *atual, *fiscal, *local, *data, *ativo;
    } produtos[] = {
        {1, 1, "CAFE PILAO", "7891000100103", "REF-CAFE", 1, 1, "10.50", "5", "2", "A1", "2026-01-10", "S"},
        {2, 1, "CAFE MELITTA", "7891000200200", "REF-MEL", 1, 2, "10.49", "20", "0", "A2", "2026-02-01", "S"},
        {3, 1, "SABAO XABCY", "7892000300300", "XREF", 2, 2, "3", "0", "10", "B1", "2026-01-10", "S"},
        {4, 1, "CAFE VELHO", "7891000400400", "REF-OLD", 1, 1, "12", "1", "0", "A3", "2025-05-05", "N"},
        {5, 1, "ABC", "7893000500500", "R5", 0, 0, "11", "0", "0", "", "2026-03-01", "S"},
        {6, 2, "CAFE OUTRA EMPRESA", "7891000600600", "REF-X", 0, 0, "50", "50", "50", "A1", "2026-01-10", "S"},
        {7, 1, "CAFE PILAO", "7891000700700", "REF-P2", 1, 0, "9", "0", "0", "C1", "2026-03-01", "S"},
    };
    for (const P &p : produtos)
      exec(QStringLiteral("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, CODBARRA, REFERENCIA, GRUPO, FK_MARCA, "
                          "PR_VENDA, QTD_ATUAL, QTD_FISCAL, LOCALIZACAO, DT_CADASTRO, ATIVO) VALUES (%1, %2, '%3', "
                          "'%4', '%5', NULLIF(%6, 0), NULLIF(%7, 0), %8, %9, %10, NULLIF('%11', ''), '%12', '%13')")
               .arg(p.codigo)
               .arg(p.empresa)
               .arg(QLatin1String(p.descricao), QLatin1String(p.barra), QLatin1String(p.referencia))
               .arg(p.grupo)
               .arg(p.marca)
               .arg(QLatin1String(p.venda), QLatin1String(p.atual), QLatin1String(p.fiscal),
                    QLatin1String(p.local), QLatin1String(p.data), QLatin1String(p.ativo)));
    exec("INSERT INTO PRODUTO_SERIAL (CODIGO, FK_PRODUTO, SERIAL) VALUES (1, 1, 'SN-001')");
    exec("INSERT INTO PRODUTO_SERIAL (CODIGO, FK_PRODUTO, SERIAL) VALUES (2, 3, 'SN-002')");
  }
  void TearDown() override {
    ui::setRightCheck({});
    DbTest::TearDown();
  }
  static QStringList codigos(db::Query &q, const char *campo = "CODIGO") {
    QStringList r;
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName(QString::fromLatin1(campo)).AsString();
    return r;
  }
  QStringList pesquisa(int empresa, int criterio, const QString &texto, bool parte = false, int situacao = spAtivos,
                       const QString &ordem = QStringLiteral(" ASC")) {
    db::Query q(conn());
    MontaPesquisaProduto(q, empresa, criterio, texto, parte, situacao, ordem);
    q.Open();
    const QStringList r = codigos(q);
    q.Close();
    if (conn().InTransaction()) conn().Commit();
    return r;
  }
};

TEST_F(ProdutosTest, EachCriterionFindsItsRows) {
  struct Caso {
    int criterio;
    const char *texto;
    bool parte;
    int situacao;
    const char *ordem;
    QStringList esperado;
  } casos[] = {
      {cpCodigo, "2", false, spAtivos, " ASC", {"2"}},
      {cpCodigo, "4", false, spAtivos, " ASC", {}},   // inactive
      {cpCodigo, "6", false, spTodos, " ASC", {}},    // another company's
      {cpCodBarra, "7891000", false, spAtivos, " ASC", {"1", "2", "7"}},
      {cpCodBarra, "1000", true, spAtivos, " ASC", {}}, // barcodes match only their beginning
      {cpReferencia, "REF", false, spAtivos, " ASC", {"1", "2", "7"}},
      {cpReferencia, "REF", true, spAtivos, " ASC", {"1", "2", "7", "3"}},
      {cpDescricao, "cafe m", false, spAtivos, " ASC", {"2"}},
      {cpDescricao, "ABC", false, spAtivos, " ASC", {"5"}},
      {cpDescricao, "ABC", true, spAtivos, " ASC", {"5", "3"}},
      {cpDescricao, "ABC", true, spAtivos, " DESC", {"3", "5"}},
      {cpMarca, "ACM", false, spAtivos, " ASC", {"1"}},
      {cpMarca, "CME", true, spAtivos, " ASC", {}}, // brands match only their beginning
      {cpGrupo, "LIMP", false, spAtivos, " ASC", {"3"}},
      {cpPrecoVenda, "10,5", false, spAtivos, " ASC", {"1", "5"}},
      {cpPrecoVenda, "10.49", false, spTodos, " DESC", {"4", "5", "1", "2"}},
      {cpEstoqueAtual, "5", false, spAtivos, " ASC", {"1", "2"}},
      {cpEstoqueFiscal, "2", false, spAtivos, " ASC", {"1", "3"}},
      {cpLocalizacao, "A", false, spAtivos, " ASC", {"1", "2"}},
      {cpLocalizacao, "1", true, spAtivos, " ASC", {"1", "3", "7"}},
      {cpDescricaoCodigo, "CAFE", false, spAtivos, " DESC", {"2", "7", "1"}},
      {cpDescricaoCodigo, "CAFE", false, spTodos, " ASC", {"2", "1", "7", "4"}},
      {cpDataCadastro, "10/01/2026", false, spAtivos, " ASC", {"1", "3"}},
      {cpDescricao, "", false, spInativos, " ASC", {"4"}},
      {cpDescricao, "' OR 1=1 --", false, spTodos, " ASC", {}},
      {cpDescricao, "%", true, spTodos, " ASC", {}},
      {cpDescricao, "CAFE%", false, spTodos, " ASC", {}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 '%2' %3").arg(c.criterio).arg(QLatin1String(c.texto)).arg(c.parte).toStdString());
    EXPECT_EQ(pesquisa(1, c.criterio, QString::fromUtf8(c.texto), c.parte, c.situacao, QLatin1String(c.ordem)),
              c.esperado);
  }
}

TEST_F(ProdutosTest, TextThatDoesNotConvertStopsTheSearch) {
  struct Caso {
    int criterio;
    const char *texto;
  } casos[] = {{cpCodigo, "ABC"}, {cpPrecoVenda, "DEZ"}, {cpEstoqueAtual, "1,2,3"}, {cpDataCadastro, "32/13/2026"}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    db::Query q(conn());
    EXPECT_THROW(MontaPesquisaProduto(q, 1, c.criterio, QLatin1String(c.texto), false, spAtivos, " ASC"),
                 EConvertError);
  }
}

TEST_F(ProdutosTest, ABlankSearchShowsAtMostFiveHundredRows) {
  exec("EXECUTE BLOCK AS DECLARE I INTEGER = 100; BEGIN WHILE (I < 900) DO BEGIN INSERT INTO PRODUTO (CODIGO, "
       "EMPRESA, DESCRICAO, ATIVO) VALUES (:I, 1, 'ITEM ' || LPAD(:I, 4, '0'), 'S'); I = I + 1; END END");
  const QStringList r = pesquisa(1, cpCodigo, "   ");
  ASSERT_EQ(r.size(), 500);
  EXPECT_EQ(r.first(), "1");
}

TEST_F(ProdutosTest, TheScreenSearchesByTabsTitlesAndSerials) {
  TfrmProdutos f(conn(), 1);
  ui::testing::showActive(&f);
  EXPECT_FALSE(f.qryProdutos().Active()); // opens empty
  EXPECT_EQ(f.Criterio(), cpDescricao);
  EXPECT_EQ(f.Situacao(), spAtivos);
  auto *loc = ui::testing::find<QLineEdit>(&f, "edtLoc");
  loc->setText("cafe");
  ui::testing::pressKey(loc, Qt::Key_Return);
  EXPECT_EQ(codigos(f.qryProdutos()), QStringList({"2", "1", "7"}));
  EXPECT_EQ(f.DBGrid1()->columns().at(9).title, "Descrição");
  ui::testing::shotPoint(&f, "frmProdutos");

  // "Cor" selects the brand criterion; "Qtd.Fiscal" selects none and runs no search.
  f.TituloProdutoClick(10);
  EXPECT_EQ(f.Criterio(), cpMarca);
  f.TituloProdutoClick(18);
  EXPECT_EQ(f.Criterio(), cpMarca);
  // Situation tab: all, blank text.
  f.SetSituacao(spTodos);
  EXPECT_EQ(codigos(f.qryProdutos()).size(), 6);
  // "Geral" lists the active products by description and returns to "Ativos".
  ASSERT_TRUE(ui::testing::clickButton(&f, "Geral"));
  EXPECT_EQ(codigos(f.qryProdutos()), QStringList({"5", "2", "1", "7", "3"}));
  EXPECT_EQ(f.Situacao(), spAtivos);
  EXPECT_TRUE(f.DBGrid1()->view()->isColumnHidden(18));
  // "Limpar" leaves the list empty.
  ASSERT_TRUE(ui::testing::clickButton(&f, "Limpar"));
  EXPECT_FALSE(f.qryProdutos().Active());

  // The serial page searches by the product's description, the text as a value.
  auto *pgc = ui::testing::find<QTabWidget>(&f, "pgc");
  pgc->setCurrentIndex(1);
  loc->setText("SABAO");
  f.Localizar();
  EXPECT_EQ(codigos(f.qrySeriais(), "NUMERO_SERIE"), QStringList({"SN-002"}));
  loc->setText("' OR ''='");
  f.Localizar();
  EXPECT_TRUE(codigos(f.qrySeriais(), "NUMERO_SERIE").isEmpty());
  loc->clear();
  f.Localizar();
  EXPECT_EQ(codigos(f.qrySeriais(), "NUMERO_SERIE"), QStringList({"SN-001", "SN-002"}));

  // A text that does not convert shows the conversion error.
  pgc->setCurrentIndex(0);
  f.SetCriterio(cpCodigo);
  {
    ui::testing::ScriptedMessages msgs;
    msgs.expectError("não é um valor inteiro válido");
    loc->setText("ABC");
    f.cxpesquisaClick();
  }
}

TEST(ProdutosIcones, PromotionColumn) {
  const QDate hoje(2026, 12, 17);
  struct Caso {
    double atacado;
    QDate fim;
    int icone;
  } casos[] = {{0, {}, 4},           {0, hoje.addDays(-1), 4}, {0, hoje, -1},
               {0, hoje.addDays(1), 3}, {2, {}, 3},          {2, hoje, 3}};
  for (const Caso &c : casos) EXPECT_EQ(IconePromocao(c.atacado, c.fim, hoje), c.icone) << c.fim.toString().toStdString();
}

TEST_F(ProdutosTest, TouchPositionAndActionColumns) {
  const QStringList posicoes = PosicoesTouch();
  EXPECT_EQ(posicoes.size(), 126);
  EXPECT_FALSE(posicoes.contains("W"));
  EXPECT_TRUE(posicoes.contains("Z"));
  EXPECT_EQ(posicoes.last(), "100");

  TfrmProdutos f(conn(), 1);
  ui::testing::showActive(&f);
  int movimentos = 0, historicos = 0;
  f.AutorizarSupervisor = [] { return true; };
  f.AbrirMovimentacao = [&](int produto) {
    EXPECT_EQ(produto, 2);
    ++movimentos;
  };
  f.AbrirHistorico = [&](int produto) {
    EXPECT_EQ(produto, 2);
    ++historicos;
  };
  auto *loc = ui::testing::find<QLineEdit>(&f, "edtLoc");
  loc->setText("CAFE M");
  f.cxpesquisaClick();
  ASSERT_EQ(codigos(f.qryProdutos()), QStringList({"2"}));
  f.qryProdutos().First();
  QAbstractItemModel *m = f.DBGrid1()->view()->model();
  f.CelulaClick(m->index(0, 15));
  ASSERT_TRUE(f.PickList()->isVisible());
  f.GravaOrdemTouch("Z");
  EXPECT_FALSE(f.PickList()->isVisible());
  EXPECT_EQ(scalar("SELECT ORDEM_TOUCH FROM PRODUTO WHERE CODIGO = 2"), "Z");

  f.CelulaClick(m->index(0, 1)); // Ajuste
  f.CelulaClick(m->index(0, 4)); // Histórico
  EXPECT_EQ(movimentos, 1);
  EXPECT_EQ(historicos, 1);
  ui::setRightCheck([](const QString &direito) { return direito != "EDITAR"; });
  f.CelulaClick(m->index(0, 1));
  EXPECT_EQ(movimentos, 1); // without the right nothing happens
}

} // namespace
