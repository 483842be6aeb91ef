#include "app/menu.h"
#include "app/parreceber.h"
#include "app/telas.h"
#include "relatoriofixture.h"

#include "core/dados.h"
#include "platform/db/query.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>

using namespace ui::testing;

namespace {

class Receivables : public RelatorioTest {
protected:
  void SetUp() override {
    RelatorioTest::SetUp();
    // Company 1 gives 3 grace days and 1% interest a day.
    executa(QStringLiteral("UPDATE EMPRESA SET CARENCIA_JUROS = 3, JUROS_DIA = 1 WHERE CODIGO = 1"));
    executa(QStringLiteral("INSERT INTO PESSOA (CODIGO, RAZAO, CLI) VALUES (10, 'CLIENTE ALFA', 'S')"));
    executa(QStringLiteral("INSERT INTO PESSOA (CODIGO, RAZAO, CLI) VALUES (11, 'CLIENTE BETA', 'S')"));
    Dados->qryEmpresa->Close();
    Dados->qryEmpresa->Open();
    Dados->qryEmpresa->Locate(QStringLiteral("CODIGO"), qint64(1));
    instalaModelo(QStringLiteral("RelReceber"));
  }
  void parcela(int codigo, int cliente, int empresa, const QDate &emissao, const QDate &vencimento, const char *valor,
               const char *restante, const char *situacao, const QDate &recebimento = {}) {
    executa(QStringLiteral("INSERT INTO CRECEBER (CODIGO, FKCLIENTE, FKEMPRESA, DATA, DTVENCIMENTO, DATA_RECEBIMENTO, "
                           "DOC, VALOR, JUROS, DESCONTO, VRECEBIDO, VL_RESTANTE, SITUACAO) VALUES "
                           "(%1, %2, %3, '%4', '%5', %6, 'D%1', %7, 0, 0, %7 - %8, %8, '%9')")
                .arg(codigo)
                .arg(cliente)
                .arg(empresa)
                .arg(emissao.toString(Qt::ISODate), vencimento.toString(Qt::ISODate),
                     recebimento.isValid() ? QStringLiteral("'%1'").arg(recebimento.toString(Qt::ISODate))
                                           : QStringLiteral("NULL"),
                     QString::fromLatin1(valor), QString::fromLatin1(restante), QString::fromLatin1(situacao)));
  }
  QStringList imprime(TfrmParReceber &f, int periodo, int situacao, int empresa = 0, int cliente = 0) {
    find<QComboBox>(&f, "cbPeriodo")->setCurrentIndex(periodo);
    find<QComboBox>(&f, "cbSituacao")->setCurrentIndex(situacao);
    find<QComboBox>(&f, "cbEmpresa")->setCurrentIndex(find<QComboBox>(&f, "cbEmpresa")->findData(empresa));
    find<QComboBox>(&f, "cbCliente")->setCurrentIndex(find<QComboBox>(&f, "cbCliente")->findData(cliente));
    const size_t antes = pdfs.size();
    pressKey(&f, Qt::Key_F4);
    EXPECT_EQ(pdfs.size(), antes + 1);
    return linhasDoRelatorio(int(pdfs.size()) - 1);
  }
  static QStringList codigosDe(const QStringList &linhas) {
    QStringList r;
    for (const QString &l : linhas)
      if (!l.isEmpty() && l.at(0).isDigit() && l.contains(QStringLiteral(" D"))) r << l.section(QLatin1Char(' '), 0, 0);
    return r;
  }
};

TEST_F(Receivables, ListsTheInstalmentsOfTheChosenParametersWithTheirTotals) {
  const QDate hoje = QDate::currentDate();
  parcela(1, 10, 1, hoje.addDays(-40), hoje.addDays(-10), "100", "100", "A");          // overdue 10 days
  parcela(2, 11, 1, hoje.addDays(-30), hoje.addDays(-2), "50.5", "50.5", "A");         // within the grace days
  parcela(3, 10, 2, hoje.addDays(-20), hoje.addDays(-5), "80", "0", "T", hoje.addDays(-6)); // settled, past due
  parcela(4, 11, 1, hoje.addDays(-60), hoje.addDays(15), "200", "200", "A");           // to receive

  TfrmParReceber f;
  showActive(&f);
  find<QDateEdit>(&f, "MaskInicio")->setDate(hoje.addDays(-12));
  find<QDateEdit>(&f, "MaskFim")->setDate(hoje);
  struct Caso {
    int periodo, situacao, empresa, cliente;
    QStringList esperado;
  };
  const Caso casos[] = {
      {0, 0, 0, 0, {"4", "1", "2", "3"}}, // everything, by issue date
      {0, 3, 0, 0, {"1", "2"}},           // overdue: never the settled one
      {0, 1, 0, 0, {"4"}},                // to receive
      {0, 2, 0, 0, {"3"}},                // received
      {0, 0, 2, 0, {"3"}},                // company 2 only
      {0, 0, 0, 11, {"4", "2"}},          // client BETA only
      {2, 0, 0, 0, {"1", "3", "2"}},      // due in the span, by due date
      {1, 0, 0, 0, {}},                   // none issued in the span
      {3, 0, 0, 0, {"3"}},                // received in the span
  };
  for (const Caso &c : casos)
    EXPECT_EQ(codigosDe(imprime(f, c.periodo, c.situacao, c.empresa, c.cliente)), c.esperado)
        << c.periodo << " " << c.situacao << " " << c.empresa << " " << c.cliente;

  const QStringList linhas = imprime(f, 0, 0);
  const std::string todas = linhas.join('\n').toStdString();
  EXPECT_TRUE(linhas.contains(QStringLiteral("<TODO O PERÍODO>"))) << todas;
  // Ten days overdue, past the three of grace: 10 days, 10% of 100,00.
  EXPECT_TRUE(linhas.contains(QStringLiteral("1 %1 D1 CLIENTE ALFA %2 100,00 0,00 0,00 0,00 100,00 10 10,00")
                                  .arg(hoje.addDays(-40).toString("dd/MM/yyyy"), hoje.addDays(-10).toString("dd/MM/yyyy"))))
      << todas;
  // Within the grace days: no days and no interest.
  EXPECT_TRUE(linhas.contains(QStringLiteral("2 %1 D2 CLIENTE BETA %2 50,50 0,00 0,00 0,00 50,50 0 0,00")
                                  .arg(hoje.addDays(-30).toString("dd/MM/yyyy"), hoje.addDays(-2).toString("dd/MM/yyyy"))))
      << todas;
  EXPECT_TRUE(linhas.contains(QStringLiteral("Totais (4 parcelas) 430,50 0,00 0,00 80,00 350,50"))) << todas;

  const QStringList vencimento = imprime(f, 2, 0);
  EXPECT_TRUE(vencimento.contains(QStringLiteral("Vencimento DE %1 ATÉ %2")
                                      .arg(hoje.addDays(-12).toString("dd/MM/yyyy"), hoje.toString("dd/MM/yyyy"))))
      << vencimento.join('\n').toStdString();
}

TEST_F(Receivables, AnEmptyTableAndAMissingTemplate) {
  TfrmParReceber f;
  showActive(&f);
  // No lowest or highest date: an empty report.
  EXPECT_EQ(codigosDe(imprime(f, 0, 0)), QStringList());
  QFile::remove(path(QStringLiteral("Relatorio/RelReceber.trep")));
  msgs->expectError(QStringLiteral("Arquivo Relatório não encontrado!"));
  pressKey(&f, Qt::Key_F4);
  EXPECT_EQ(msgs->pending(), 0);
  EXPECT_EQ(pdfs.size(), 1u);
}

TEST(ReceivablesMenu, RelatorioDeContasAReceberIsInTheMenu) {
  RegistrarTelasDoPrograma();
  const TEntradaMenu *e = EntradaMenu(QStringLiteral("MnRelatoriodeContasReceber"));
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(EntradaConstruida(*e));
}

} // namespace
