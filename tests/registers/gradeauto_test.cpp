// The automatic size grid: the sizes it makes, the grid rows or products it
// writes, and the opening balances beside them.
#include "registers/gradeauto.h"
#include "registers/produto.h"

#include "core/produtos.h"
#include "support/migrado.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace ui::testing;

TEST(GradeAutomatica, TheSizes) {
  struct {
    bool roupa;
    const char *lista;
    int inicial, final;
    bool dupla;
    QStringList esperado;
  } casos[] = {
      {false, "", 28, 39, false, {"28", "29", "30", "31", "32", "33", "34", "35", "36", "37", "38", "39"}},
      {false, "", 28, 30, true, {"28/29", "29/30", "30/31"}},
      {false, "", 40, 38, false, {}},
      {true, " P, ,M ,,GG ", 28, 39, false, {"P", "M", "GG"}},
      {true, "PP,P,M,G,GG,XG", 0, 0, false, {"PP", "P", "M", "G", "GG", "XG"}},
      {true, " , ,", 28, 39, false, {}},
  };
  for (const auto &c : casos)
    EXPECT_EQ(TamanhosGradeAutomatica(c.roupa, c.lista, c.inicial, c.final, c.dupla), c.esperado) << c.lista;
}

TEST(GradeAutomatica, TheBarCodeOfAProductPerSizeIsAValidEan13) {
  QStringList vistos;
  for (int codigo : {1, 42, 99999, 100000, 812345, 2000000000}) {
    const QString ean = GeraEANGD(codigo);
    EXPECT_EQ(ean.size(), 13) << codigo;
    EXPECT_TRUE(ValidaGTIN(ean)) << ean.toStdString();
    EXPECT_FALSE(vistos.contains(ean)) << ean.toStdString();
    vistos << ean;
  }
  EXPECT_EQ(GeraEANGD(42), "7898888000426");
}

namespace {

class GradeAutoTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    DbTest::SetUp();
    exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO, COR, PR_VENDA, PRECO_ATACADO, GRADE, QTD_ATUAL, UNIDADE, "
         "CODBARRA, NCM) VALUES (10, 'TENIS CORRIDA', 'azul', 199.9, 180, 'N', 3, 'PAR', '7891000315507', '64041100')");
    produto = std::make_unique<db::Query>(conn());
    LigaEventosProduto(*produto, [] { return 1; });
    produto->Open("SELECT * FROM PRODUTO WHERE CODIGO = 10");
    produto->Edit();
  }
  static void digita(QWidget *form, const QString &nome, const QString &texto) {
    QWidget *w = findWidget(form, nome);
    ASSERT_NE(w, nullptr);
    w->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, texto);
  }
  std::unique_ptr<db::Query> produto;
  // What the register's save does at the end of the run: write and edit again.
  std::function<bool()> grava = [this] {
    produto->Post();
    conn().Commit();
    produto->Edit();
    return true;
  };
};

TEST_F(GradeAutoTest, TheDefaultsAddTwelveSizesToTheGridWithTheirBalances) {
  ScriptedMessages m;
  Tfrmgradeauto f(conn(), *produto, grava);
  const int r = runModal(&f, [&](ui::Form *form) {
    EXPECT_EQ(form->findChild<QLineEdit *>("Edit1")->text(), "AZUL");
    EXPECT_EQ(form->findChild<QLabel *>("lproduto")->text(), "TENIS CORRIDA");
    m.answerConfirmation(false, "Deseja atualizar Saldo do Produto Pai ?")
        .expectInformation("12 tamanho(s) gerado(s) na grade do produto.");
    clickButton(form, "Gerar Grade");
  });
  EXPECT_EQ(r, QDialog::Accepted);
  EXPECT_EQ(scalar("SELECT COUNT(*) || '|' || MIN(TAMANHO) || '|' || MAX(TAMANHO) || '|' || MIN(QTD) || '|' || "
                   "MAX(QTD) || '|' || MIN(COR) || '|' || MIN(PRECO) || '|' || MIN(PRECO_ATACADO) || '|' || "
                   "MIN(DESCRICAO) FROM PRODUTO_GRADE WHERE FK_PRODUTO = 10"),
            "12|28|39|12.000|12.000|AZUL|199.90|180.00|TENIS CORRIDA");
  EXPECT_EQ(scalar("SELECT COUNT(*) || '|' || MIN(QTD_A) || '|' || MAX(QTD_A) || '|' || MIN(TRANSACAO) FROM "
                   "ACERTA_ESTOQUE WHERE FKPRODUTO = 10")
                .toStdString(),
            "12|12.000|12.000|IMPLANTAÇÃO DE SALDO GRADE");
  EXPECT_EQ(scalar("SELECT GRADE || '|' || CAST(QTD_ATUAL AS INTEGER) FROM PRODUTO WHERE CODIGO = 10"), "S|3");
}

TEST_F(GradeAutoTest, TheParentBalanceBecomesTheSumOfTheWholeGrid) {
  exec("INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, QTD) VALUES (500, 10, 'U', 5)");
  ScriptedMessages m;
  Tfrmgradeauto f(conn(), *produto, grava);
  runModal(&f, [&](ui::Form *form) {
    QTest::mouseClick(find<QRadioButton>(form, "rbRoupa"), Qt::LeftButton, {}, QPoint(5, 5));
    digita(form, "Edit2", "P,M");
    m.answerConfirmation(true, "Deseja atualizar Saldo do Produto Pai ?")
        .expectInformation("2 tamanho(s) gerado(s) na grade do produto.");
    clickButton(form, "Gerar Grade");
  });
  EXPECT_EQ(scalar("SELECT CAST(QTD_ATUAL AS INTEGER) || GRADE FROM PRODUTO WHERE CODIGO = 10"), "29S");
  EXPECT_EQ(scalar("SELECT LIST(CAST(QTD_A AS INTEGER) || ':' || TRANSACAO, ' ') FROM (SELECT * FROM ACERTA_ESTOQUE "
                   "WHERE FKPRODUTO = 10 ORDER BY CODIGO)")
                .toStdString(),
            "12:IMPLANTAÇÃO DE SALDO GRADE 12:IMPLANTAÇÃO DE SALDO GRADE 29:IMPLANTAÇÃO DE SALDO");
}

TEST_F(GradeAutoTest, NoSizeWritesNothing) {
  ScriptedMessages m;
  Tfrmgradeauto f(conn(), *produto, grava);
  runModal(&f, [&](ui::Form *form) {
    digita(form, "JvSpinEdit1", "40");
    digita(form, "JvSpinEdit2", "38");
    m.answerConfirmation(false).expectWarning("Informe ao menos um tamanho para gerar a grade.");
    clickButton(form, "Gerar Grade");
    EXPECT_TRUE(form->isVisible());
    clickButton(form, " Sair");
  });
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PRODUTO_GRADE"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACERTA_ESTOQUE"), "0");
}

TEST_F(GradeAutoTest, IndividualMakesOneProductPerSizeAndLeavesTheParentAlone) {
  ScriptedMessages m;
  Tfrmgradeauto f(conn(), *produto, grava);
  runModal(&f, [&](ui::Form *form) {
    QTest::mouseClick(find<QRadioButton>(form, "rbIndividual"), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(find<QRadioButton>(form, "rbDuplaSim"), Qt::LeftButton, {}, QPoint(5, 5));
    digita(form, "JvSpinEdit1", "33");
    digita(form, "JvSpinEdit2", "34");
    digita(form, "JvSpinEdit3", "4");
    m.expectInformation("2 produto(s) gerado(s) com sucesso (um por tamanho).");
    clickButton(form, "Gerar Grade");
  });
  db::Query q(conn());
  q.Open("SELECT CODIGO, DESCRICAO, MEDIDAS, CODBARRA, QTD_ATUAL, GRADE, UNIDADE, NCM, PR_VENDA FROM PRODUTO "
         "WHERE CODIGO <> 10 ORDER BY CODIGO");
  QStringList medidas;
  for (; !q.Eof(); q.Next()) {
    medidas << q.FieldByName("MEDIDAS").AsString();
    EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(), "TENIS CORRIDA");
    EXPECT_EQ(q.FieldByName("UNIDADE").AsString(), "PAR");
    EXPECT_EQ(q.FieldByName("NCM").AsString(), "64041100");
    EXPECT_DOUBLE_EQ(q.FieldByName("PR_VENDA").AsFloat(), 199.9);
    EXPECT_DOUBLE_EQ(q.FieldByName("QTD_ATUAL").AsFloat(), 4);
    EXPECT_EQ(q.FieldByName("GRADE").AsString(), "N");
    EXPECT_EQ(q.FieldByName("CODBARRA").AsString(), GeraEANGD(q.FieldByName("CODIGO").AsInteger()));
  }
  q.Close();
  conn().Commit();
  EXPECT_EQ(medidas, QStringList({"33/34", "34/35"}));
  EXPECT_EQ(scalar("SELECT GRADE || CAST(QTD_ATUAL AS INTEGER) FROM PRODUTO WHERE CODIGO = 10"), "N3");
  EXPECT_EQ(scalar("SELECT COUNT(*) || '|' || SUM(QTD_A) FROM ACERTA_ESTOQUE WHERE FKPRODUTO <> 10"), "2|8.000");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PRODUTO_GRADE"), "0");
}

} // namespace
