#include "app/aniversariante.h"
#include "app/menu.h"
#include "app/telas.h"
#include "relatoriofixture.h"

#include "core/dados.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace ui::testing;

namespace {

class Birthdays : public RelatorioTest {
protected:
  void SetUp() override {
    RelatorioTest::SetUp();
    const char *const pessoas[] = {
        "(1, 'CARLA DIAS', 'CARLINHA', '81999990001', '', 'RUA A, 10', 'RECIFE', '1990-03-01')",
        "(2, 'ANTONIO REIS', 'TONHO', '81999990002', '8133330002', 'RUA B, 20', 'OLINDA', '1975-03-31')",
        "(3, 'BRUNO MELO', NULL, NULL, NULL, NULL, NULL, '2001-03-15')",
        "(4, 'DANIELA COSTA', NULL, NULL, NULL, NULL, NULL, '1988-02-28')",
        "(5, 'EDUARDO LIMA', NULL, NULL, NULL, NULL, NULL, '1980-04-01')",
        "(6, 'FABIO NUNES', NULL, NULL, NULL, NULL, NULL, '1999-12-30')",
        "(7, 'GABRIELA ROCHA', NULL, NULL, NULL, NULL, NULL, '2003-01-02')",
        "(8, 'HELENA SEM DATA', NULL, NULL, NULL, NULL, NULL, NULL)",
    };
    for (const char *p : pessoas)
      executa(QStringLiteral("INSERT INTO PESSOA (CODIGO, RAZAO, FANTASIA, CELULAR1, CELULAR2, ENDERECO, MUNICIPIO, "
                             "DT_NASC) VALUES ") +
              QString::fromUtf8(p));
  }
  void TearDown() override {
    tela.reset();
    RelatorioTest::TearDown();
  }
  TFrmAniversariante &abrir() {
    tela = std::make_unique<TFrmAniversariante>();
    showActive(tela.get());
    return *tela;
  }
  void periodo(const QString &inicio, const QString &fim) {
    find<QCheckBox>(tela.get(), "ChkPeriodo")->setChecked(true);
    find<QLineEdit>(tela.get(), "maskInicio")->setText(inicio);
    find<QLineEdit>(tela.get(), "maskFim")->setText(fim);
  }
  QStringList codigos() {
    QStringList r;
    ui::DBGrid *g = find<ui::DBGrid>(tela.get(), "DBGridEh1");
    for (int i = 0; i < g->rowCount(); ++i)
      r << g->cellText(i, 0);
    return r;
  }
  std::unique_ptr<TFrmAniversariante> tela;
};

TEST_F(Birthdays, ListsTheBirthdaysOfTheSpanInTheChosenOrder) {
  struct Caso {
    const char *inicio;
    const char *fim;
    int ordem; // 0 name, 1 code, 2 date of birth
    QStringList esperado;
  };
  const Caso casos[] = {
      {"01/03/2026", "31/03/2026", 0, {"2", "3", "1"}},     // March, whatever the year, by name
      {"01/03/2026", "31/03/2026", 1, {"1", "2", "3"}},     // by code
      {"01/03/2026", "31/03/2026", 2, {"2", "1", "3"}},     // by date of birth
      {"02/03/2026", "30/03/2026", 1, {"3"}},               // the ends of the span are days too
      {"28/02/2026", "01/04/2026", 1, {"1", "2", "3", "4", "5"}}, // across months
      {"25/12/2026", "05/01/2027", 1, {"6", "7"}},          // across the turn of the year
  };
  for (const Caso &c : casos) {
    TFrmAniversariante &f = abrir();
    find<QComboBox>(&f, "combocons")->setCurrentIndex(c.ordem);
    periodo(QString::fromUtf8(c.inicio), QString::fromUtf8(c.fim));
    f.btnFiltrarClick();
    EXPECT_EQ(codigos(), c.esperado) << c.inicio << " " << c.fim;
  }
  TFrmAniversariante &f = abrir();
  EXPECT_EQ(find<ui::DBGrid>(&f, "DBGridEh1")->columns()[2].title, QStringLiteral("APELIDO"));
}

TEST_F(Birthdays, WithoutASpanTheLast180DaysAreTakenAndAnEmptyResultIsReported) {
  // A person born today (another year) is always in the default span.
  const QDate hoje = QDate::currentDate();
  executa(QStringLiteral("INSERT INTO PESSOA (CODIGO, RAZAO, DT_NASC) VALUES (9, 'HOJE', '%1')")
              .arg(QDate(1970, hoje.month(), hoje.month() == 2 && hoje.day() == 29 ? 28 : hoje.day()).toString(Qt::ISODate)));
  TFrmAniversariante &f = abrir();
  find<QLineEdit>(&f, "maskInicio")->setText(QStringLiteral("01/01/2000"));
  find<QComboBox>(&f, "combocons")->setCurrentIndex(1);
  f.btnFiltrarClick();
  EXPECT_EQ(find<QLineEdit>(&f, "maskInicio")->text(), hoje.addDays(-180).toString(QStringLiteral("dd/MM/yyyy")));
  EXPECT_EQ(find<QLineEdit>(&f, "maskFim")->text(), hoje.toString(QStringLiteral("dd/MM/yyyy")));
  EXPECT_TRUE(codigos().contains(QStringLiteral("9")));

  // No one in the span; a field with letters is refused; both through the button.
  struct Caso {
    const char *inicio;
    const char *fim;
    const char *erro;
  };
  const Caso casos[] = {{"10/06/2026", "20/06/2026", "Nenhum aniversariante neste período !"},
                        {"aa/06/2026", "20/06/2026", "not a valid integer"},
                        {"  /  /    ", "20/06/2026", "not a valid integer"}};
  for (const Caso &c : casos) {
    periodo(QString::fromUtf8(c.inicio), QString::fromUtf8(c.fim));
    msgs->expectError(QString::fromUtf8(c.erro));
    find<QPushButton>(&f, "btnFiltrar")->click();
    EXPECT_EQ(msgs->pending(), 0) << c.inicio;
  }
}

TEST_F(Birthdays, PrintsTheListedPeopleAndReportsAMissingTemplate) {
  TFrmAniversariante &f = abrir();
  // The template missing is reported even with the list empty.
  msgs->expectError(QStringLiteral("Arquivo Relatório não encontrado!"));
  find<QPushButton>(&f, "btnImp")->click();
  EXPECT_EQ(msgs->pending(), 0);
  instalaModelo(QStringLiteral("RelAniversariante"));
  // Before any filter: nothing printed, no message.
  find<QPushButton>(&f, "btnImp")->click();
  EXPECT_TRUE(pdfs.empty());

  find<QComboBox>(&f, "combocons")->setCurrentIndex(1);
  periodo(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
  f.btnFiltrarClick();
  shotPoint(&f, QStringLiteral("FrmAniversariante"));
  find<QPushButton>(&f, "btnImp")->click();
  ASSERT_EQ(pdfs.size(), 1u);
  const QStringList linhas = linhasDoRelatorio();
  const std::string todas = linhas.join('\n').toStdString();
  EXPECT_TRUE(linhas.contains(QStringLiteral("Relação de Aniversariantes - 01/03/2026 a 31/03/2026"))) << todas;
  EXPECT_TRUE(linhas.contains(QStringLiteral("1 CARLA DIAS CARLINHA 01/03/1990 81999990001 RUA A, 10 RECIFE")))
      << todas;
  EXPECT_TRUE(linhas.contains(
      QStringLiteral("2 ANTONIO REIS TONHO 31/03/1975 81999990002 8133330002 RUA B, 20 OLINDA")))
      << todas;
  EXPECT_TRUE(linhas.contains(QStringLiteral("3 BRUNO MELO 15/03/2001"))) << todas;
  EXPECT_TRUE(linhas.contains(QStringLiteral("Aniversariantes: 3"))) << todas;
  EXPECT_FALSE(textoDoRelatorio().contains(QStringLiteral("DANIELA")));
}

TEST(BirthdaysMenu, PessoasListaAniversariantesIsInTheMenu) {
  RegistrarTelasDoPrograma();
  const TEntradaMenu *e = EntradaMenu(QStringLiteral("MnListaAniver"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->tela, QStringLiteral("TFrmAniversariante"));
  EXPECT_TRUE(EntradaConstruida(*e));
}

} // namespace
