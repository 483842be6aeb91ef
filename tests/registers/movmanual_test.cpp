// Manual stock movement: the balance, average cost and log of each kind, the
// refusals, and a movement that fails half-way leaving nothing behind.
#include "registers/movmanual.h"

#include "support/migrado.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class MovManualTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void produto(int codigo, const char *qtd, const char *custo, const char *venda) {
    exec(QStringLiteral("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, QTD_ATUAL, PR_CUSTO, PR_VENDA, ATIVO) "
                        "VALUES (%1, 1, 'PRODUTO %1', %2, %3, %4, 'S')")
             .arg(codigo)
             .arg(QLatin1String(qtd), QLatin1String(custo), QLatin1String(venda)));
  }
  QString linha(int codigo) {
    return scalar(QStringLiteral("SELECT CAST(QTD_ATUAL AS NUMERIC(18,2)) || '|' || COALESCE(ANTATU, '') || '|' || "
                                 "COALESCE(CAST(CUSTO_MEDIO AS NUMERIC(18,2)), '') || '|' || "
                                 "COALESCE(CAST(PR_CUSTO_ANTERIOR AS NUMERIC(18,2)), '') || '|' || "
                                 "CAST(PR_CUSTO AS NUMERIC(18,2)) || '|' || CAST(PR_VENDA AS NUMERIC(18,2)) || '|' || "
                                 "COALESCE(COMPLEMENTO, '') FROM PRODUTO WHERE CODIGO = %1")
                      .arg(codigo));
  }
  QString acerto(int codigo) {
    return column(QStringLiteral("SELECT E_S || '|' || CAST(QTD_A AS NUMERIC(18,2)) || '|' || TRANSACAO || '|' || "
                                 "IIF(DATA = CURRENT_DATE, 'HOJE', 'ERRO') FROM ACERTA_ESTOQUE WHERE FKPRODUTO = %1 "
                                 "ORDER BY CODIGO")
                          .arg(codigo))
        .join(QLatin1Char(';'));
  }
  TMovManual mov(int p, TTipoMovManual t, const char *q, const char *custo, const char *venda, const char *obs) {
    TMovManual m;
    m.produto = p;
    m.tipo = t;
    m.quantidade = QLatin1String(q);
    m.custo = QLatin1String(custo);
    m.venda = QLatin1String(venda);
    m.observacao = QLatin1String(obs);
    m.usuario = 7;
    m.nomeUsuario = QStringLiteral("ANA");
    m.empresa = 1;
    return m;
  }
};

TEST_F(MovManualTest, AverageCostRules) {
  struct Caso {
    const char *s0, *c0, *q, *c1, *media;
  } casos[] = {
      {"10", "4", "10", "6", "5.0000"},      // entry 10 @ 6.00 on 10 @ 4.00
      {"0", "0", "0", "7", "7.0000"},        // an average of exactly 0 takes the typed cost
      {"-5", "4", "5", "6", "6.0000"},       // a resulting balance of 0 has no average: the typed cost
      {"3", "1", "0", "9", "1.0000"},
      {"3", "0.3333", "0", "0", "0.3333"},
      {"1", "0.00005", "1", "0", "0.0000"}, // ties to even at four places... then 0: typed cost 0
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.q);
    EXPECT_EQ(CustoMedio(Currency::fromString(c.s0), Currency::fromString(c.c0), Currency::fromString(c.q),
                         Currency::fromString(c.c1))
                  .toFixed(4),
              QLatin1String(c.media));
  }
}

TEST_F(MovManualTest, EachKindOfMovement) {
  struct Caso {
    const char *nome;
    const char *qtd, *custo, *venda; // product before
    TTipoMovManual tipo;
    const char *q, *c1, *v1, *obs;
    const char *produto; // QTD|ANTATU|CUSTO_MEDIO|PR_CUSTO_ANTERIOR|PR_CUSTO|PR_VENDA|COMPLEMENTO after
    const char *acerto;
    const char *log; // OPERACAO|HISTORICO, empty for none
    const char *mensagem;
  } casos[] = {
      {"entrada", "10", "4", "9", TTipoMovManual::Entrada, "10", "6,00", "", "ENTRADA MANUAL CAD.PRODUTO",
       "20.00|10,00/20,00|5.00|4.00|4.00|9.00|ENTRADA MANUAL CAD.PRODUTO", "E|10.00|ENTRADA MANUAL CAD.PRODUTO|HOJE",
       "", "Movimentacao de estoque registrada com sucesso!"},
      {"entrada zero", "0", "0", "9", TTipoMovManual::Entrada, "0", "7,00", "", "X",
       "0.00|0,00/0,00|7.00|0.00|0.00|9.00|X", "E|0.00|X|HOJE", "", "Movimentacao"},
      {"saida", "10", "4", "9", TTipoMovManual::Saida, "2,5", "4", "", "SAIDA MANUAL CAD.PRODUTO",
       "7.50||||4.00|9.00|", "S|2.50|SAIDA MANUAL CAD.PRODUTO|HOJE", "", "Movimentacao"},
      {"perdas", "10", "4", "9", TTipoMovManual::Perdas, "1", "4", "", "PERDAS/DISCARTES",
       "9.00||||4.00|9.00|", "S|1.00|PERDAS/DISCARTES|HOJE", "", "Movimentacao"},
      {"ajuste sem venda", "10", "4", "9", TTipoMovManual::AjustePreco, "0", "5,50", "", "ENTRADA MANUAL CAD.PRODUTO",
       "10.00|||4.00|5.50|9.00|ENTRADA MANUAL CAD.PRODUTO", "E|0.00|PRECO ||HOJE",
       "AJUSTE CUSTO/SALDO|ALTERACAO CUSTO R$ 5,50 | VENDA MANTIDA R$ 9,00", "Preco de custo e estoque atualizados"},
      {"ajuste com venda e saldo", "10", "4", "9", TTipoMovManual::AjustePreco, "10", "6", "12,90", "OBS",
       "20.00|10,00/20,00|5.00|4.00|6.00|12.90|OBS", "E|10.00|PRECO |12,90|HOJE",
       "AJUSTE PRECO/VENDA/SALDO|ALTERACAO PRECO R$ 12,90 | CUSTO R$ 6,00", "Alteracoes salvas e registradas"},
  };
  int codigo = 0;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    ++codigo;
    produto(codigo, c.qtd, c.custo, c.venda);
    const QString msg = GravarMovimentacaoManual(conn(), mov(codigo, c.tipo, c.q, c.c1, c.v1, c.obs));
    EXPECT_TRUE(msg.contains(QLatin1String(c.mensagem))) << msg.toStdString();
    EXPECT_EQ(linha(codigo), QLatin1String(c.produto));
    EXPECT_EQ(acerto(codigo), QLatin1String(c.acerto));
    const QString log = scalar(QStringLiteral("SELECT M.OPERACAO || '|' || D.HISTORICO FROM LOG_MASTER M JOIN "
                                              "LOG_DETALHE D ON D.LOG_MASTER = M.CODIGO WHERE M.REGISTRO = '%1' AND "
                                              "M.TELA = 'REAJUSTE' AND M.FK_USUARIO = 7 AND M.FK_EMPRESA = 1")
                                   .arg(codigo));
    EXPECT_EQ(log, QLatin1String(c.log));
    // A re-price records the sale price in force before it in the price history.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(ULTIMO_PRECO AS NUMERIC(18,2)) || '' FROM PROD_ULTIMOS_PRECOS WHERE "
                                    "FKPRODUTO = %1")
                         .arg(codigo)),
              c.tipo == TTipoMovManual::AjustePreco ? QStringLiteral("9.00") : QString());
  }
}

TEST_F(MovManualTest, RefusalsWriteNothing) {
  produto(1, "10", "4", "9");
  const QString antes = linha(1);
  struct Caso {
    TTipoMovManual tipo;
    const char *q, *c1, *v1, *mensagem;
  } casos[] = {
      {TTipoMovManual::Entrada, "-1", "4", "", "A quantidade não pode ser negativa!"},
      {TTipoMovManual::Saida, "-3", "4", "", "A quantidade não pode ser negativa!"},
      {TTipoMovManual::Entrada, "abc", "4", "", ""},
      {TTipoMovManual::Entrada, "1", "x", "", ""},
      {TTipoMovManual::AjustePreco, "1", "5", "1,2,3", ""},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.q);
    try {
      GravarMovimentacaoManual(conn(), mov(1, c.tipo, c.q, c.c1, c.v1, "OBS"));
      ADD_FAILURE() << "accepted";
    } catch (const Exception &e) {
      if (*c.mensagem) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
      }
    }
    EXPECT_EQ(linha(1), antes);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACERTA_ESTOQUE"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOG_MASTER"), "0");
  }
}

TEST_F(MovManualTest, AFailureBetweenMovementAndLogLeavesBothUntouched) {
  produto(1, "10", "4", "9");
  const QString antes = linha(1);
  // The stock row is the last write: it fails after the product and the log rows.
  exec("CREATE EXCEPTION E_ACERTO 'falha no acerto'");
  exec("CREATE TRIGGER T_ACERTO FOR ACERTA_ESTOQUE BEFORE INSERT AS BEGIN EXCEPTION E_ACERTO; END");
  for (TTipoMovManual t : {TTipoMovManual::Entrada, TTipoMovManual::AjustePreco}) {
    EXPECT_ANY_THROW(GravarMovimentacaoManual(conn(), mov(1, t, "5", "6", "11", "OBS")));
    EXPECT_EQ(linha(1), antes);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOG_MASTER"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOG_DETALHE"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PROD_ULTIMOS_PRECOS"), "0");
  }
  // With the fault gone the same movement lands whole.
  exec("DROP TRIGGER T_ACERTO");
  GravarMovimentacaoManual(conn(), mov(1, TTipoMovManual::AjustePreco, "5", "6", "11", "OBS"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOG_MASTER"), "1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACERTA_ESTOQUE"), "1");
  EXPECT_EQ(scalar("SELECT CAST(QTD_ATUAL AS NUMERIC(18,2)) || '' FROM PRODUTO WHERE CODIGO = 1"), "15.00");
}

TEST_F(MovManualTest, TheFormPreparesEachKindAndSaves) {
  produto(1, "10", "4", "9");
  exec("INSERT INTO PESSOA (CODIGO, RAZAO) VALUES (3, 'FORNECEDOR TRES')");
  TFrmMovManual f(conn(), 1);
  ui::testing::showActive(&f);
  EXPECT_EQ(ui::testing::find<QLineEdit>(&f, "Edit3")->text(), "ENTRADA MANUAL CAD.PRODUTO");
  EXPECT_FALSE(ui::testing::find<QLineEdit>(&f, "Edit2")->isEnabled());
  EXPECT_EQ(ui::testing::find<QLineEdit>(&f, "Edit4")->text(), "4,00");
  ui::testing::find<QLineEdit>(&f, "Edit3")->setText("TEXTO DIGITADO");
  ui::testing::find<QRadioButton>(&f, "rbPerdas")->click();
  EXPECT_EQ(ui::testing::find<QLineEdit>(&f, "Edit3")->text(), "PERDAS/DISCARTES");
  EXPECT_FALSE(ui::testing::find<QLineEdit>(&f, "Edit3")->isEnabled());
  EXPECT_FALSE(ui::testing::find<QComboBox>(&f, "DBLookupComboBox1")->isVisible());
  ui::testing::find<QRadioButton>(&f, "rbAjuste")->click();
  EXPECT_TRUE(ui::testing::find<QLineEdit>(&f, "Edit2")->isEnabled());
  EXPECT_TRUE(ui::testing::find<QComboBox>(&f, "DBLookupComboBox1")->isVisible());
  ui::testing::find<QRadioButton>(&f, "rbEntrada")->click();
  ui::testing::find<QLineEdit>(&f, "Edit1")->setText("10");
  ui::testing::find<QLineEdit>(&f, "Edit4")->setText("6,00");
  ui::testing::find<QComboBox>(&f, "DBLookupComboBox1")->setCurrentIndex(ui::testing::find<QComboBox>(&f, "DBLookupComboBox1")->findData(3));
  ui::testing::shotPoint(&f, "FrmMovManual");
  ui::testing::ScriptedMessages msgs;
  msgs.expectInformation("Movimentacao de estoque registrada com sucesso!");
  ASSERT_TRUE(ui::testing::clickButton(&f, "Gravar"));
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(linha(1), "20.00|10,00/20,00|5.00|4.00|4.00|9.00|ENTRADA MANUAL CAD.PRODUTO");
  EXPECT_EQ(scalar("SELECT ULTFORN FROM PRODUTO WHERE CODIGO = 1"), "3");
}

} // namespace
