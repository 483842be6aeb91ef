#include "app/consempresa.h"
#include "app/empresa.h"
#include "app/menu.h"
#include "app/telas.h"
#include "core/dados.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"
#include "support/migrado.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class CompanyList : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    DbTest::SetUp();
    setProgramFolder(dir());
    writeFile(QStringLiteral("Banco.ini"),
              (QStringLiteral("[BD]\r\nUSER=SYSDBA\r\nPORT=3050\r\nIP=\r\nPath=") + databasePath() + QStringLiteral("\r\n"))
                  .toUtf8());
    executa("INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CIDADE, CNPJ, IE, PESQUISA_POR_PARTE) VALUES "
            "(0, 'MODELO', 'MODELO', 'RECIFE', '00000000000000', '', 'S')");
    executa("INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CIDADE, CNPJ, IE, PESQUISA_POR_PARTE) VALUES "
            "(1, 'ZETA COMERCIO LTDA', 'MERCEARIA BOA VISTA', 'SÃO PAULO', '11222333000181', '110042490114', 'S')");
    executa("INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CIDADE, CNPJ, IE, PESQUISA_POR_PARTE) VALUES "
            "(2, 'ALFA PAES LTDA', 'PADARIA CENTRAL', 'FORTALEZA', '33444555000172', '061234567', 'N')");
    msgs = std::make_unique<ScriptedMessages>();
    Dados = new TDados();
    mostrarAnterior = TfrmConsEmpresa::MostrarEmpresa();
    TfrmConsEmpresa::MostrarEmpresa() = [this](TfrmEmpresa &tela) {
      const db::Query &q = *tela.qryEmpresa;
      abertas << QStringLiteral("%1 %2").arg(tela.qryEmpresa->FieldByName("CODIGO").AsString(),
                                             q.State() == db::DatasetState::Insert ? "novo" : "edita");
    };
  }
  void TearDown() override {
    TfrmConsEmpresa::MostrarEmpresa() = mostrarAnterior;
    tela.reset();
    delete Dados;
    Dados = nullptr;
    ui::setRightCheck({});
    msgs.reset();
    setProgramFolder(QCoreApplication::applicationDirPath());
    DbTest::TearDown();
  }
  void executa(const char *sql) {
    db::Query q(conn());
    q.ExecSQL(QString::fromUtf8(sql));
    conn().Commit();
  }
  // The list as the session's company (its PESQUISA_POR_PARTE) sees it.
  TfrmConsEmpresa &abrir(int empresaDaSessao) {
    Dados->qryEmpresa->Close();
    Dados->qryEmpresa->Open();
    Dados->qryEmpresa->Locate("CODIGO", qint64(empresaDaSessao));
    tela = std::make_unique<TfrmConsEmpresa>();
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
  std::unique_ptr<ScriptedMessages> msgs;
  std::unique_ptr<TfrmConsEmpresa> tela;
  std::function<void(TfrmEmpresa &)> mostrarAnterior;
  QStringList abertas;
};

TEST_F(CompanyList, SearchesByTheChosenColumnWithTheCompanysOwnSearchMode) {
  struct Caso {
    int sessao; // company whose PESQUISA_POR_PARTE applies
    int coluna;
    const char *texto;
    QStringList esperado;
  };
  const Caso casos[] = {
      {1, 0, "", {"1", "2"}},           // code 0 never listed
      {1, 0, "2", {"2"}},               // code equal to the number
      {1, 1, "VISTA", {"1"}},           // anywhere in the text with 'S'
      {2, 1, "VISTA", {}},              // from the start with 'N'
      {2, 1, "MERC", {"1"}},            //
      {1, 4, "2223", {}},               // CNPJ always from the start
      {1, 4, "3344", {"2"}},            //
      {1, 5, "0612", {"2"}},            // IE likewise
      {1, 5, "1234", {}},               //
      {1, 1, "", {"1", "2"}},           // ordered by trade name
      {1, 2, "", {"2", "1"}},           // ordered by legal name
      {1, 3, "FORT", {"2"}},            // city
  };
  for (const Caso &c : casos) {
    TfrmConsEmpresa &f = abrir(c.sessao);
    find<QTableView>(&f, "DBGrid")->horizontalHeader()->sectionClicked(c.coluna);
    EXPECT_EQ(f.idx, c.coluna);
    typeInto(&f, "edtLoc", QString::fromUtf8(c.texto));
    EXPECT_EQ(codigos(), c.esperado) << c.coluna << " " << c.texto;
  }
  // Rows alternate between the list's two shades, the first (record 1) the darker.
  {
    TfrmConsEmpresa &l = abrir(1);
    ui::DBGrid *g = find<ui::DBGrid>(&l, "DBGrid1");
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->rowBackground(0), QColor(231, 236, 241));
    EXPECT_EQ(g->rowBackground(1), QColor(245, 248, 250));
  }
  // The title names the search column.
  TfrmConsEmpresa &f = abrir(1);
  find<QTableView>(&f, "DBGrid")->horizontalHeader()->sectionClicked(2);
  EXPECT_EQ(find<QGroupBox>(&f, "GroupBox1")->title(), QStringLiteral("F5 | Localizar <<Razão>>"));
  EXPECT_EQ(find<ui::DBGrid>(&f, "DBGrid1")->columns()[2].title, QStringLiteral(">>Razão"));
  // With the code column current the search takes digits only.
  find<QTableView>(&f, "DBGrid")->horizontalHeader()->sectionClicked(0);
  typeInto(&f, "edtLoc", QStringLiteral("a1b"));
  EXPECT_EQ(find<QLineEdit>(&f, "edtLoc")->text(), QStringLiteral("1"));
}

TEST_F(CompanyList, KeysOpenTheCompanyScreenOnTheChosenOrANewCompany) {
  ui::setRightCheck([](const QString &) { return true; });
  TfrmConsEmpresa &f = abrir(1);
  shotPoint(&f, QStringLiteral("frmConsEmpresa"));
  typeInto(&f, "edtLoc", QStringLiteral("2"));
  pressKey(&f, Qt::Key_F3);
  pressKey(&f, Qt::Key_F2);
  EXPECT_EQ(abertas, (QStringList{"2 edita", "3 novo"}));
  // Up and down in the search move the list.
  find<QLineEdit>(&f, "edtLoc")->clear();
  pressKey(&f, Qt::Key_Down);
  EXPECT_EQ(f.qryEmpresas().FieldByName("CODIGO").AsInteger(), 2);
  pressKey(&f, Qt::Key_Up);
  EXPECT_EQ(f.qryEmpresas().FieldByName("CODIGO").AsInteger(), 1);
  // F5 goes back to the search.
  find<QTableView>(&f, "DBGrid")->setFocus();
  pressKey(&f, Qt::Key_F5);
  EXPECT_EQ(focused(&f), find<QLineEdit>(&f, "edtLoc"));
  // A double click edits the current row; F3 on an empty list opens nothing.
  abertas.clear();
  QTableView *grade = find<QTableView>(&f, "DBGrid");
  grade->doubleClicked(grade->model()->index(0, 1));
  typeInto(&f, "edtLoc", QStringLiteral("99"));
  pressKey(&f, Qt::Key_F3);
  EXPECT_EQ(abertas, (QStringList{"1 edita"}));
}

TEST_F(CompanyList, RightsHideNewAndEditAndTheirKeys) {
  ui::setRightCheck([](const QString &direito) { return direito != u"INCLUIR" && direito != u"EDITAR"; });
  TfrmConsEmpresa &f = abrir(1);
  EXPECT_TRUE(find<QPushButton>(&f, "CxSair")->isVisible());
  EXPECT_FALSE(find<QPushButton>(&f, "cxNovo")->isVisible());
  EXPECT_FALSE(find<QPushButton>(&f, "cxAlterar")->isVisible());
  pressKey(&f, Qt::Key_F2);
  pressKey(&f, Qt::Key_F3);
  QTableView *grade = find<QTableView>(&f, "DBGrid");
  grade->doubleClicked(grade->model()->index(0, 1));
  EXPECT_TRUE(abertas.isEmpty());
}

TEST(CompanyListMenu, ConfiguracoesEmpresaIsInTheMenu) {
  RegistrarTelasDoPrograma();
  const TEntradaMenu *e = EntradaMenu(QStringLiteral("MnEmpresa"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->tela, QStringLiteral("TfrmConsEmpresa"));
  EXPECT_TRUE(EntradaConstruida(*e));
}

} // namespace
