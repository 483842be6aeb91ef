#include "app/parpagar.h"
#include "relatoriofixture.h"

#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QComboBox>
#include <QDateEdit>

using namespace ui::testing;

namespace {

class Payables : public RelatorioTest {
protected:
  void SetUp() override {
    RelatorioTest::SetUp();
    executa(QStringLiteral("INSERT INTO PESSOA (CODIGO, RAZAO, FORN) VALUES (20, 'ATACADO SUL', 'S')"));
    executa(QStringLiteral("INSERT INTO PESSOA (CODIGO, RAZAO, FORN) VALUES (21, 'DISTRIBUIDORA OESTE', 'S')"));
    instalaModelo(QStringLiteral("RelPagar"));
  }
  void parcela(int codigo, int fornecedor, int empresa, const QDate &emissao, const QDate &vencimento, const char *valor,
               const char *restante, const char *situacao, const QDate &pagamento = {}) {
    executa(QStringLiteral("INSERT INTO CPAGAR (CODIGO, FKFORNECE, FKEMPRESA, DATA, DTVENCIMENTO, DATA_PAGAMENTO, "
                           "DOC, VALOR, JUROS, DESCONTO, VLPAGO, VL_RESTANTE, SITUACAO) VALUES "
                           "(%1, %2, %3, '%4', '%5', %6, 'P%1', %7, 0, 0, %7 - %8, %8, '%9')")
                .arg(codigo)
                .arg(fornecedor)
                .arg(empresa)
                .arg(emissao.toString(Qt::ISODate), vencimento.toString(Qt::ISODate),
                     pagamento.isValid() ? QStringLiteral("'%1'").arg(pagamento.toString(Qt::ISODate))
                                         : QStringLiteral("NULL"),
                     QString::fromLatin1(valor), QString::fromLatin1(restante), QString::fromLatin1(situacao)));
  }
};

TEST_F(Payables, ListsTheInstalmentsOfTheChosenParametersWithTheirTotals) {
  const QDate hoje = QDate::currentDate();
  parcela(1, 20, 1, hoje.addDays(-40), hoje.addDays(-10), "300", "300", "A");
  parcela(2, 21, 2, hoje.addDays(-30), hoje.addDays(-5), "90", "0", "T", hoje.addDays(-4));
  parcela(3, 21, 1, hoje.addDays(-50), hoje.addDays(20), "45.25", "45.25", "A");
  TfrmParPagar f;
  showActive(&f);
  find<QDateEdit>(&f, "MaskInicio")->setDate(hoje.addDays(-12));
  find<QDateEdit>(&f, "MaskFim")->setDate(hoje);
  struct Caso {
    int periodo, situacao, empresa, fornecedor;
    QStringList esperado;
    const char *parametro;
  };
  const Caso casos[] = {
      {0, 0, 0, 0, {"3", "1", "2"}, "<TODO O PERÍODO>"},
      {0, 0, 2, 0, {"2"}, nullptr},        // company 2 only
      {0, 0, 0, 21, {"3", "2"}, nullptr},  // supplier OESTE only
      {0, 3, 0, 0, {"1"}, nullptr},        // overdue, never the paid one
      {0, 1, 0, 0, {"3"}, nullptr},        // to pay
      {2, 0, 0, 0, {"1", "2"}, "Vencimento DE"},
      {3, 2, 0, 0, {"2"}, "Pagamento DE"},
  };
  for (const Caso &c : casos) {
    find<QComboBox>(&f, "cbPeriodo")->setCurrentIndex(c.periodo);
    find<QComboBox>(&f, "cbSituacao")->setCurrentIndex(c.situacao);
    find<QComboBox>(&f, "cbEmpresa")->setCurrentIndex(find<QComboBox>(&f, "cbEmpresa")->findData(c.empresa));
    find<QComboBox>(&f, "cbFornecedor")->setCurrentIndex(find<QComboBox>(&f, "cbFornecedor")->findData(c.fornecedor));
    pressKey(&f, Qt::Key_F4);
    const QStringList linhas = linhasDoRelatorio(int(pdfs.size()) - 1);
    QStringList codigos;
    for (const QString &l : linhas)
      if (l.at(0).isDigit() && l.contains(QStringLiteral(" P"))) codigos << l.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(codigos, c.esperado) << c.periodo << " " << c.situacao << "\n" << linhas.join('\n').toStdString();
    if (c.parametro) {
      EXPECT_TRUE(linhas.join('\n').contains(QString::fromUtf8(c.parametro))) << linhas.join('\n').toStdString();
    }
  }
  const QStringList linhas = linhasDoRelatorio(0);
  EXPECT_TRUE(linhas.contains(QStringLiteral("3 %1 P3 DISTRIBUIDORA OESTE %2 45,25 0,00 0,00 0,00 45,25 0 0,00")
                                  .arg(hoje.addDays(-50).toString("dd/MM/yyyy"), hoje.addDays(20).toString("dd/MM/yyyy"))))
      << linhas.join('\n').toStdString();
  EXPECT_TRUE(linhas.contains(QStringLiteral("Totais (3 parcelas) 435,25 0,00 0,00 90,00 345,25")));
}

} // namespace
