#include "app/menu.h"
#include "app/telas.h"
#include "app/vendedor.h"
#include "relatoriofixture.h"

#include "core/dados.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

using namespace ui::testing;

namespace {

class Sellers : public RelatorioTest {
protected:
  void SetUp() override {
    RelatorioTest::SetUp();
    executa(QStringLiteral("INSERT INTO VENDEDORES (CODIGO, NOME, ATIVO, CMA, CMP, EMPRESA) VALUES "
                           "(1, 'MARIA SOUZA', 'S', 2.5, 3.75, 1)"));
    executa(QStringLiteral("INSERT INTO VENDEDORES (CODIGO, NOME, ATIVO, CMA, CMP, EMPRESA) VALUES "
                           "(2, 'JOAO LIMA', 'N', 1, 1.5, 1)"));
    executa(QStringLiteral("INSERT INTO VENDEDORES (CODIGO, NOME, ATIVO, CMA, CMP, EMPRESA) VALUES "
                           "(3, 'MARCOS PAZ', 'S', 0, 0, 1)"));
    executa(QStringLiteral("INSERT INTO VENDEDORES (CODIGO, NOME, ATIVO, CMA, CMP, EMPRESA) VALUES "
                           "(4, 'MARIANA OUTRA', 'S', 9, 9, 2)"));
    autorizarAnterior = TfrmVendedor::AutorizarSupervisor();
    TfrmVendedor::AutorizarSupervisor() = [this] {
      ++supervisorPerguntado;
      Dados->vAutorizar = supervisorAutoriza;
    };
  }
  void TearDown() override {
    TfrmVendedor::AutorizarSupervisor() = autorizarAnterior;
    tela.reset();
    RelatorioTest::TearDown();
  }
  TfrmVendedor &abrir() {
    tela = std::make_unique<TfrmVendedor>();
    showActive(tela.get());
    return *tela;
  }
  QStringList codigos() {
    QStringList r;
    ui::DBGrid *g = find<ui::DBGrid>(tela.get(), "DBGrid1");
    for (int i = 0; i < g->rowCount(); ++i)
      r << g->cellText(i, 0);
    return r;
  }
  QStringList noBanco() {
    QStringList r;
    db::Query q(conn());
    q.SetSQL(QStringLiteral("SELECT CODIGO, NOME, ATIVO, CMA, CMP, EMPRESA FROM VENDEDORES ORDER BY CODIGO"));
    q.Open();
    for (; !q.Eof(); q.Next())
      r << QStringLiteral("%1 %2 %3 %4 %5 %6")
               .arg(q.FieldByName("CODIGO").AsString(), q.FieldByName("NOME").AsString(),
                    q.FieldByName("ATIVO").AsString(), q.FieldByName("CMA").AsString(),
                    q.FieldByName("CMP").AsString(), q.FieldByName("EMPRESA").AsString());
    conn().Commit();
    return r;
  }
  void clicaTitulo(int coluna) { find<QTableView>(tela.get(), "DBGrid")->horizontalHeader()->sectionClicked(coluna); }

  std::unique_ptr<TfrmVendedor> tela;
  std::function<void()> autorizarAnterior;
  int supervisorPerguntado = 0;
  bool supervisorAutoriza = true;
};

TEST_F(Sellers, ListsTheCompanysSellersOrderedAndSearchedByTheChosenColumn) {
  struct Caso {
    std::vector<int> cliques; // titles clicked since the screen opened
    const char *texto;
    QStringList esperado;
  };
  const Caso casos[] = {
      {{}, "", {"1", "2", "3"}},          // by code ascending; company 2's seller never shown
      {{1}, "", {"2", "3", "1"}},         // by name
      {{1, 1}, "", {"1", "3", "2"}},      // the same title again: descending
      {{1, 1, 0}, "", {"1", "2", "3"}},   // another title: ascending again
      {{0}, "", {"3", "2", "1"}},         // code clicked while current: descending
      {{1}, "MAR", {"3", "1"}},           // name starting with the text
      {{1}, "MARIAN", {}},                // the other company's MARIANA stays out
      {{1}, "SOUZA", {}},                 // only from the start
      {{}, "2", {"2"}},                   // code equal to the number
      {{}, "4", {}},                      //
      {{2}, "X", {"1", "2", "3"}},        // other columns neither filter nor order
  };
  for (const Caso &c : casos) {
    TfrmVendedor &f = abrir();
    for (int col : c.cliques)
      clicaTitulo(col);
    typeInto(&f, "edtLoc", QString::fromUtf8(c.texto));
    EXPECT_EQ(codigos(), c.esperado) << c.texto;
  }
  TfrmVendedor &f = abrir();
  clicaTitulo(1);
  EXPECT_EQ(find<QGroupBox>(&f, "GroupBox1")->title(), QStringLiteral("F6 | Localizar <<Nome>>"));
  EXPECT_EQ(find<ui::DBGrid>(&f, "DBGrid1")->columns()[1].title, QStringLiteral(">>Nome"));
  EXPECT_EQ(find<ui::DBGrid>(&f, "DBGrid1")->columns()[0].title, QStringLiteral("Código"));
  // With the code column current a letter is refused.
  clicaTitulo(0);
  typeInto(&f, "edtLoc", QStringLiteral("a"));
  EXPECT_EQ(find<QLineEdit>(&f, "edtLoc")->text(), QString());
  ui::DBGrid *g = find<ui::DBGrid>(&f, "DBGrid1");
  EXPECT_EQ(g->rowBackground(0), QColor(231, 236, 241));
  EXPECT_EQ(g->rowBackground(1), QColor(245, 248, 250));
}

TEST_F(Sellers, NewAndEditSaveTheSellerOfTheCurrentCompany) {
  ui::setRightCheck([](const QString &) { return true; });
  TfrmVendedor &f = abrir();
  pressKey(&f, Qt::Key_F2);
  EXPECT_EQ(find<QStackedWidget>(&f, "pgc")->currentIndex(), 1);
  // An empty name is refused and nothing is posted.
  msgs->expectWarning(QStringLiteral("Digite o Nome!"));
  pressKey(&f, Qt::Key_F5);
  EXPECT_EQ(find<QStackedWidget>(&f, "pgc")->currentIndex(), 1);
  typeInto(&f, "NOME", QStringLiteral("pedro alves"));
  typeInto(&f, "CMA", QStringLiteral("4,5"));
  pressKey(&f, Qt::Key_F5);
  EXPECT_EQ(find<QStackedWidget>(&f, "pgc")->currentIndex(), 0);
  // Edit the seller 2: inactive to active, credit commission changed.
  typeInto(&f, "edtLoc", QStringLiteral("2"));
  pressKey(&f, Qt::Key_F3);
  ASSERT_FALSE(find<QCheckBox>(&f, "ATIVO")->isChecked());
  find<QCheckBox>(&f, "ATIVO")->click();
  find<QLineEdit>(&f, "CMP")->clear();
  typeInto(&f, "CMP", QStringLiteral("2"));
  pressKey(&f, Qt::Key_F5);
  // Esc on the record page gives the change up.
  pressKey(&f, Qt::Key_F3);
  typeInto(&f, "NOME", QStringLiteral("OUTRO"));
  pressKey(&f, Qt::Key_Escape);
  EXPECT_EQ(find<QStackedWidget>(&f, "pgc")->currentIndex(), 0);
  EXPECT_EQ(noBanco(), (QStringList{"1 MARIA SOUZA S 2,5 3,75 1", "2 JOAO LIMA S 1 2 1", "3 MARCOS PAZ S 0 0 1",
                                    "4 MARIANA OUTRA S 9 9 2", "5 PEDRO ALVES S 4,5 0 1"}));
  EXPECT_EQ(msgs->pending(), 0);
}

TEST_F(Sellers, RightsHideNewAndEditAndTheirKeys) {
  ui::setRightCheck([](const QString &direito) { return direito != u"INCLUIR" && direito != u"EDITAR"; });
  TfrmVendedor &f = abrir();
  EXPECT_FALSE(find<QPushButton>(&f, "cxNovo")->isVisible());
  EXPECT_FALSE(find<QPushButton>(&f, "cxAlterar")->isVisible());
  pressKey(&f, Qt::Key_F2);
  pressKey(&f, Qt::Key_F3);
  QTableView *grade = find<QTableView>(&f, "DBGrid");
  grade->doubleClicked(grade->model()->index(0, 1));
  EXPECT_EQ(find<QStackedWidget>(&f, "pgc")->currentIndex(), 0);
  EXPECT_EQ(noBanco().size(), 4);
}

TEST_F(Sellers, DeletionAsksTheQuestionThenTheSupervisor) {
  struct Caso {
    bool confirma;
    bool autoriza;
    int perguntas; // supervisor boxes shown
    int restam;
  };
  const Caso casos[] = {{false, true, 0, 4}, {true, false, 1, 4}, {true, true, 1, 3}};
  for (const Caso &c : casos) {
    supervisorPerguntado = 0;
    supervisorAutoriza = c.autoriza;
    TfrmVendedor &f = abrir();
    typeInto(&f, "edtLoc", QStringLiteral("3"));
    msgs->answerConfirmation(c.confirma, QStringLiteral("Tem certeza que deseja excluir esse registro?"));
    pressKey(&f, Qt::Key_Delete);
    EXPECT_EQ(supervisorPerguntado, c.perguntas);
    EXPECT_EQ(noBanco().size(), c.restam);
  }
  // A deletion the database refuses is reported, and the row stays.
  executa(QStringLiteral("CREATE EXCEPTION E_VENDEDOR_PRESO 'preso'"));
  executa(QStringLiteral("CREATE TRIGGER T_VENDEDOR_PRESO FOR VENDEDORES BEFORE DELETE AS BEGIN "
                         "EXCEPTION E_VENDEDOR_PRESO; END"));
  TfrmVendedor &f = abrir();
  typeInto(&f, "edtLoc", QStringLiteral("1"));
  msgs->answerConfirmation(true);
  msgs->expectError(QStringLiteral("Não foi possível excluir o vendedor!"));
  pressKey(&f, Qt::Key_Delete);
  EXPECT_EQ(noBanco().size(), 3);
  EXPECT_EQ(msgs->pending(), 0);
}

TEST_F(Sellers, PrintsTheListedSellers) {
  instalaModelo(QStringLiteral("RelVendedores"));
  TfrmVendedor &f = abrir();
  shotPoint(&f, QStringLiteral("frmVendedor"));
  pressKey(&f, Qt::Key_F4);
  ASSERT_EQ(pdfs.size(), 1u);
  const QStringList linhas = linhasDoRelatorio();
  EXPECT_TRUE(linhas.contains(QStringLiteral("MERCEARIA BOA VISTA"))) << linhas.join('\n').toStdString();
  EXPECT_TRUE(linhas.contains(QStringLiteral("1 MARIA SOUZA S 2,50 3,75"))) << linhas.join('\n').toStdString();
  EXPECT_TRUE(linhas.contains(QStringLiteral("2 JOAO LIMA N 1,00 1,50")));
  EXPECT_TRUE(linhas.contains(QStringLiteral("Vendedores: 3")));
  EXPECT_FALSE(textoDoRelatorio().contains(QStringLiteral("MARIANA")));
  EXPECT_TRUE(find<QPushButton>(&f, "cxImprimir")->isEnabled());
  // An empty list prints nothing; a missing template is reported and the button comes back.
  typeInto(&f, "edtLoc", QStringLiteral("99"));
  msgs->expectInformation(QStringLiteral("Informações não encontradas!"));
  pressKey(&f, Qt::Key_F4);
  find<QLineEdit>(&f, "edtLoc")->clear();
  QFile::remove(path(QStringLiteral("Relatorio/RelVendedores.trep")));
  msgs->expectError(QStringLiteral("Arquivo Relatório não encontrado!"));
  pressKey(&f, Qt::Key_F4);
  EXPECT_EQ(pdfs.size(), 1u);
  EXPECT_TRUE(find<QPushButton>(&f, "cxImprimir")->isEnabled());
  EXPECT_EQ(msgs->pending(), 0);
}

TEST(SellersMenu, PessoasVendedoresIsInTheMenu) {
  RegistrarTelasDoPrograma();
  const TEntradaMenu *e = EntradaMenu(QStringLiteral("MnVendedores"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->tela, QStringLiteral("TfrmVendedor"));
  EXPECT_TRUE(EntradaConstruida(*e));
}

} // namespace
