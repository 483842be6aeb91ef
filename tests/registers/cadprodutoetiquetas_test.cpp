// The product register's made-up codes and labels: internal bar codes of
// blank fields, the scale code, the product's label rows (with the balance
// it may set) and the labels of its variant grid.
#include "registers/cadproduto.h"
#include "registers/etiquetas.h"

#include "support/migrado.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <gtest/gtest.h>

namespace {

class CadProdutoEtiquetasTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    DbTest::SetUp();
    for (const char *s : {
             "INSERT INTO EMPRESA (CODIGO, FANTASIA, DESC_AVISTA_ETIQUETAS) VALUES (1, 'LOJA', 5)",
             "INSERT INTO FORMA_PAGAMENTO (CODIGO, PARCELAS) VALUES (6, 2)",
             "INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, PR_VENDA, QTD_ATUAL, PRODUTO_PESADO, ATIVO, GRADE, "
             "TIPO, NCM) VALUES (42, 1, 'QUEIJO', 30, 0, 'S', 'S', 'S', '00-MERCADORIA PARA REVENDA', '04069000')",
         })
      exec(QString::fromUtf8(s));
    exec("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, PR_VENDA, QTD_ATUAL, PRODUTO_PESADO, ATIVO, GRADE, TIPO, "
         "NCM) VALUES (15, 1, 'PAO', 1, 3, 'N', 'S', 'N', '00-MERCADORIA PARA REVENDA', '19059090')");
    exec("INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, CODBARRAS, DESCRICAO, COR, TAMANHO, QTD, PRECO) "
         "VALUES (1, 42, '7898888000013', 'QUEIJO', 'A', 'P', 2, 30)");
    exec("INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, CODBARRAS, DESCRICAO, COR, TAMANHO, QTD, PRECO) "
         "VALUES (2, 42, '7898888000020', 'QUEIJO', 'B', 'G', 0, 30)");
    FilaEtiquetas().clear();
    anterior_ = TFrmCadProduto::AbrirTelaEtiquetas();
    TFrmCadProduto::AbrirTelaEtiquetas() = [this](bool padrao, QWidget *) { telas_ << padrao; };
  }
  void TearDown() override {
    TFrmCadProduto::AbrirTelaEtiquetas() = anterior_;
    FilaEtiquetas().clear();
    DbTest::TearDown();
  }
  std::unique_ptr<TFrmCadProduto> tela(int id) {
    auto f = std::make_unique<TFrmCadProduto>(conn());
    f->idEmpresa = 1;
    f->AbrirProduto(id);
    return f;
  }
  QString valor(const QString &sql) {
    db::Query q(conn());
    q.Open(sql);
    const QString r = q.IsEmpty() ? QString() : q.Fields().front()->AsString();
    q.Close();
    if (conn().InTransaction()) conn().Commit();
    return r;
  }
  QList<bool> telas_;
  std::function<void(bool, QWidget *)> anterior_;
};

TEST_F(CadProdutoEtiquetasTest, BlankBarCodesGetTheInternalCode) {
  auto f = tela(42);
  db::Query &q = f->qryProdutos();
  f->CodigoBarrasDeixado("CODBARRA");
  EXPECT_EQ(q.FieldByName("CODBARRA").AsString(), "7770000000425");
  // A product that is not weighed keeps a blank bar code, except from the box code.
  auto p = tela(15);
  p->CodigoBarrasDeixado("CODBARRA");
  EXPECT_TRUE(p->qryProdutos().FieldByName("CODBARRA").AsString().isEmpty());
  p->CodigoBarrasDeixado("COD_BARRA_ATACADO");
  EXPECT_EQ(p->qryProdutos().FieldByName("COD_BARRA_ATACADO").AsString(), "7770000000159");
  EXPECT_EQ(p->qryProdutos().FieldByName("CODBARRA").AsString(), "7770000000159");
  // A typed bar code stays.
  p->qryProdutos().FieldByName("CODBARRA").SetAsString("789");
  p->qryProdutos().FieldByName("COD_BARRA_ATACADO").Clear();
  p->CodigoBarrasDeixado("COD_BARRA_ATACADO");
  EXPECT_EQ(p->qryProdutos().FieldByName("CODBARRA").AsString(), "789");
}

TEST_F(CadProdutoEtiquetasTest, ScaleCodeFromTheSettings) {
  auto f = tela(15);
  {
    ui::testing::ScriptedMessages msgs;
    msgs.expectWarning("O Cód. Balança não foi gerado: nenhum modelo de balança configurado.");
    f->btnGerarPrefixoClick();
  }
  exec("INSERT INTO VENDAS_PARAMETROS (EMPRESA, MODELO_BALANCA, PREFIXO_BALANCA, ZERO_BALANCA, BAL_POS_VALOR) "
       "VALUES (1, 1, '2', '5', 10)");
  EXPECT_EQ(Gera_prefixo(conn(), 2, 15), "");
  f->btnGerarPrefixoClick();
  EXPECT_EQ(f->qryProdutos().FieldByName("PREFIXO_BALANCA").AsString(), "200015000");
  f->qryProdutos().Post();
  if (conn().InTransaction()) conn().Commit();
  EXPECT_EQ(valor("SELECT PREFIXO_BALANCA FROM PRODUTO WHERE CODIGO = 15"), "200015000");
  exec("UPDATE VENDAS_PARAMETROS SET ZERO_BALANCA = 'X', PREFIXO_BALANCA = '', BAL_POS_VALOR = NULL");
  EXPECT_EQ(Gera_prefixo(conn(), 1, 15), "2001500");
  // A weighed product saved without a scale code gets one; one that is not weighed does not.
  auto queijo = tela(42);
  queijo->GerarCodigoBalancaSeVazio();
  EXPECT_EQ(queijo->qryProdutos().FieldByName("PREFIXO_BALANCA").AsString(), "2004200");
  auto pao = tela(15);
  pao->qryProdutos().FieldByName("PREFIXO_BALANCA").Clear();
  pao->GerarCodigoBalancaSeVazio();
  EXPECT_TRUE(pao->qryProdutos().FieldByName("PREFIXO_BALANCA").IsNull());
}

TEST_F(CadProdutoEtiquetasTest, ProductLabelsMaySetTheBalance) {
  auto f = tela(42);
  {
    ui::testing::ScriptedMessages msgs;
    msgs.answerInput(std::nullopt, "Parcelas Max:"); // the proposal of payment method 6: 2
    msgs.answerConfirmation(true, "Atualizar o Saldo do Produto ?");
    msgs.answerInput(QStringLiteral("3"), "Quantidade:");
    msgs.answerConfirmation(true, "Usar Etiqueta Padrão Sistema  ?");
    f->incluir_etiquetas();
  }
  EXPECT_EQ(valor("SELECT QTD_ATUAL FROM PRODUTO WHERE CODIGO = 42"), "1");
  EXPECT_EQ(valor("SELECT TRANSACAO || '|' || E_S || '|' || QTD_A FROM ACERTA_ESTOQUE WHERE FKPRODUTO = 42"),
            QStringLiteral("IMPLANTAÇÃO DE SALDO|E|1.000"));
  ASSERT_EQ(FilaEtiquetas().size(), 3);
  EXPECT_EQ(FilaEtiquetas()[0].prazo_etiq, 2);
  EXPECT_EQ(FilaEtiquetas()[0].valor_parcela, Currency(15));
  EXPECT_EQ(FilaEtiquetas()[0].preco_vista, Currency::fromString("28.5"));
  EXPECT_EQ(telas_, QList<bool>({true}));
  // Answered no, the balance stays and one label is proposed.
  auto p = tela(42);
  p->qryProdutos().FieldByName("QTD_ATUAL").SetAsFloat(0);
  {
    ui::testing::ScriptedMessages msgs;
    msgs.answerInput(QStringLiteral("1"), "Parcelas Max:");
    msgs.answerConfirmation(false, "Atualizar o Saldo do Produto ?");
    msgs.answerInput(std::nullopt, "Quantidade:");
    msgs.answerConfirmation(false, "Usar Etiqueta Padrão Sistema  ?");
    p->incluir_etiquetas();
  }
  EXPECT_EQ(FilaEtiquetas().size(), 4);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM ACERTA_ESTOQUE"), "1");
  EXPECT_EQ(telas_, QList<bool>({true, false}));
  {
    ui::testing::ScriptedMessages msgs;
    msgs.answerInput(QStringLiteral("100"), "Parcelas Max:");
    msgs.expectWarning("Parcela Inválida!");
    p->incluir_etiquetas();
  }
  EXPECT_EQ(FilaEtiquetas().size(), 4);
}

TEST_F(CadProdutoEtiquetasTest, GridLabels) {
  auto f = tela(42);
  ui::testing::showActive(f.get());
  f->qryGrade().First();
  {
    ui::testing::ScriptedMessages msgs;
    msgs.answerConfirmation(true, "Etiqueta de Grade ?");
    msgs.answerConfirmation(false, "Etiqueta de Gondola ?");
    f->btnEtiquetasGradeClick();
  }
  // Quantities 2 and 0: two labels of the first row, none of the second.
  ASSERT_EQ(FilaEtiquetas().size(), 2);
  EXPECT_EQ(FilaEtiquetas()[0].CODIGO, 42);
  FilaEtiquetas().clear();
  f->qryGrade().First();
  {
    ui::testing::ScriptedMessages msgs;
    msgs.answerConfirmation(true, "Etiqueta de Grade ?");
    msgs.answerConfirmation(true, "Etiqueta de Gondola ?");
    f->btnEtiquetasGradeClick();
  }
  ASSERT_EQ(FilaEtiquetas().size(), 2);
  EXPECT_EQ(FilaEtiquetas()[0].CODBARRA, "7898888000013");
  EXPECT_EQ(FilaEtiquetas()[1].CODBARRA, "7898888000020");
  {
    ui::testing::ScriptedMessages msgs;
    msgs.answerConfirmation(false, "Etiqueta de Grade ?");
    msgs.expectInformation("A etiqueta Individual deve ser emitida Na Lista de produtos");
    f->btnEtiquetasGradeClick();
  }
  EXPECT_EQ(telas_, QList<bool>({true, true}));
  f->qryProdutos().Cancel();
}

} // namespace
