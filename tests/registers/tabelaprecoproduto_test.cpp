// The product's rows of the named price tables, on the register's page:
// button states, the table check, saving, editing and deleting at once.
#include "registers/cadproduto.h"
#include "registers/tabelaprecoproduto.h"
#include "ui_tabelaprecoproduto.h"

#include "support/migrado.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class TabelaPrecoTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    DbTest::SetUp();
    exec("INSERT INTO TABELA_PRECO_PROD_MASTER (CODIGO, DESCRICAO) VALUES (1, 'VAREJO')");
    exec("INSERT INTO TABELA_PRECO_PROD_MASTER (CODIGO, DESCRICAO) VALUES (2, 'REVENDA')");
    exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO, CODBARRA, REFERENCIA, NCM, GRUPO, GRADE, TIPO, ATIVO, USA_TAB_PRECO, "
         "DT_CADASTRO) VALUES (10, 'CAFE', 'SEM GTIN', '10', '09012100', 0, 'N', '00-MERCADORIA PARA REVENDA', 'S', "
         "'N', CURRENT_DATE)");
  }
  QString lido(const QString &sql) {
    auto outra = newConnection();
    db::Query q(*outra);
    q.Open(sql);
    QStringList linhas;
    for (; !q.Eof(); q.Next()) {
      QStringList l;
      for (const auto &c : q.Fields()) l << c->AsString();
      linhas << l.join('|');
    }
    q.Close();
    if (outra->InTransaction()) outra->Commit();
    return linhas.join(';');
  }
  // Novo, Editar, Gravar, Delete, Cancelar.
  static QString botoes(TfrmTabelaPrecoProduto &t) {
    QString r;
    for (QPushButton *b : {t.ui->btnNovo, t.ui->btnEditar, t.ui->btnGravar, t.ui->btnDelete, t.ui->btnCancelar})
      r += b->isEnabled() ? '1' : '0';
    return r;
  }
};

TEST_F(TabelaPrecoTest, ClosedTheButtonsAreOff) {
  TfrmTabelaPrecoProduto t(conn());
  EXPECT_EQ(botoes(t), "00000");
}

TEST_F(TabelaPrecoTest, RowsAreSavedAndReadBackAtOnceAndThePageFollowsTheFlag) {
  ScriptedMessages m;
  auto f = std::make_unique<TFrmCadProduto>(conn());
  f->idEmpresa = 1;
  f->AbrirProduto(10);
  TfrmTabelaPrecoProduto &t = *f->TabelaPreco();
  runModal(f.get(), [&](ui::Form *form) {
    EXPECT_FALSE(t.isVisible());
    // Ticking "Usar Tab. Preço" shows the page and opens it.
    find<ui::DBCheckBox>(form, "USA_TAB_PRECO")->click();
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(find<QTabWidget>(form, "pgcPrincipal")->currentWidget()->objectName(), "tsComercial");
    EXPECT_EQ(find<QTabWidget>(form, "pgcComercial")->currentWidget()->objectName(), "tsTabPreco");
    EXPECT_EQ(t.ui->cbTabela->count(), 3); // nothing, VAREJO, REVENDA
    EXPECT_EQ(botoes(t), "11010");

    t.ui->btnNovo->click();
    EXPECT_EQ(botoes(t), "00101");
    EXPECT_EQ(t.qryTabPrecoProd().FieldByName("VALOR").AsFloat(), 0);
    EXPECT_EQ(t.qryTabPrecoProd().FieldByName("FK_PRODUTO").AsInteger(), 10);
    // Without a table the row stays open.
    m.expectWarning("Selecione uma tabela de preço.");
    t.ui->btnGravar->click();
    EXPECT_EQ(t.qryTabPrecoProd().State(), db::DatasetState::Insert);
    t.ui->cbTabela->setCurrentIndex(1);
    t.qryTabPrecoProd().FieldByName("VALOR").SetAsFloat(12.5);
    t.qryTabPrecoProd().FieldByName("FATOR").SetAsFloat(1.1);
    t.ui->btnGravar->click();
    EXPECT_EQ(botoes(t), "11010");
    EXPECT_EQ(t.qryTabPrecoProd().FieldByName("TABELA").AsString(), "VAREJO");
    shotPoint(form, "FrmCadProdutoTabPreco");

    // The same table again for the same product.
    t.ui->btnNovo->click();
    t.ui->cbTabela->setCurrentIndex(1);
    t.qryTabPrecoProd().FieldByName("VALOR").SetAsFloat(11);
    t.ui->btnGravar->click();
    // Enter walks the columns; on the last it goes to "Gravar".
    QTableView *v = t.ui->grdTabPreco->view();
    t.ui->btnEditar->click();
    EXPECT_EQ(focused(form), v);
    EXPECT_EQ(v->currentIndex().column(), 1);
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_EQ(v->currentIndex().column(), 2);
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_EQ(focused(form), t.ui->btnGravar);
    t.ui->btnCancelar->click();

    // Editing sets the selector to the row's table; Cancelar leaves it as it was.
    t.qryTabPrecoProd().First();
    t.ui->cbTabela->setCurrentIndex(2);
    t.ui->btnEditar->click();
    EXPECT_EQ(t.ui->cbTabela->currentText(), "VAREJO");
    EXPECT_EQ(botoes(t), "00101");
    t.qryTabPrecoProd().FieldByName("VALOR").SetAsFloat(99);
    t.ui->btnCancelar->click();
    // Delete goes at once, without a question.
    t.qryTabPrecoProd().Last();
    t.ui->btnDelete->click();
    // Unticking hides the page; the rows stay.
    find<ui::DBCheckBox>(form, "USA_TAB_PRECO")->click();
    EXPECT_FALSE(t.isVisible());
    auto *comercial = find<QTabWidget>(form, "pgcComercial");
    EXPECT_FALSE(comercial->isTabVisible(comercial->indexOf(findWidget(form, "tsTabPreco"))));
    m.answerConfirmation(true, "Sair do cadastro de produtos ?").answerConfirmation(false, "Deseja salvar");
    pressKey(form, Qt::Key_Escape);
  });
  EXPECT_EQ(lido("SELECT FK_TAB_PRECO, FK_PRODUTO, CAST(VALOR AS VARCHAR(20)), CAST(FATOR AS VARCHAR(20)) "
                 "FROM TABELA_PRECO_PROD_DETALHE ORDER BY CODIGO"),
            "1|10|12.50|1.10");
  EXPECT_EQ(m.pending(), 0);
}

TEST_F(TabelaPrecoTest, RowsOfANewProductGoWhenItIsNotSaved) {
  ScriptedMessages m;
  exec("INSERT INTO TABELA_PRECO_PROD_DETALHE (CODIGO, FK_TAB_PRECO, FK_PRODUTO, VALOR, FATOR) VALUES (1, 1, 10, 5, 0)");
  auto f = std::make_unique<TFrmCadProduto>(conn());
  f->idEmpresa = 1;
  f->AbrirProduto(-1);
  TfrmTabelaPrecoProduto &t = *f->TabelaPreco();
  runModal(f.get(), [&](ui::Form *form) {
    find<ui::DBCheckBox>(form, "USA_TAB_PRECO")->click();
    t.ui->btnNovo->click();
    t.ui->cbTabela->setCurrentIndex(2);
    t.ui->btnGravar->click();
    EXPECT_EQ(lido("SELECT COUNT(*) FROM TABELA_PRECO_PROD_DETALHE"), "2");
    // A product left blank goes without the save question.
    m.answerConfirmation(true, "Sair do cadastro de produtos ?");
    pressKey(form, Qt::Key_Escape);
  });
  EXPECT_EQ(lido("SELECT CODIGO, FK_PRODUTO FROM TABELA_PRECO_PROD_DETALHE"), "1|10");
}

} // namespace
