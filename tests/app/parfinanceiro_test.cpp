#include "app/parfinanceiro.h"
#include "relatoriofixture.h"

#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QComboBox>
#include <QDateEdit>

using namespace ui::testing;

namespace {

class FinancialSummary : public RelatorioTest {
protected:
  void SetUp() override {
    RelatorioTest::SetUp();
    executa(QStringLiteral("INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA) VALUES (150, 'FILIAL LTDA', 'FILIAL NORTE')"));
    executa(QStringLiteral("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (1, 'CAIXA GERAL', 'X')"));
    executa(QStringLiteral("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (2, 'BANCO DO NORDESTE', 'B')"));
    executa(QStringLiteral("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (3, 'CAIXA PDV 1', 'S')"));
    const char *const movimentos[] = {
        "(1, 1, 1, '2026-05-02', 1000, 0)",   "(2, 1, 1, '2026-05-03', 0, 250.5)",
        "(3, 2, 150, '2026-05-04', 400, 0)",  "(4, 3, 1, '2026-05-04', 999, 0)", // till account: left out
        "(5, 1, 1, '2026-06-01', 77, 0)",                                         // after the date
    };
    for (const char *m : movimentos)
      executa(QStringLiteral("INSERT INTO CAIXA (CODIGO, FKCONTA, EMPRESA, EMISSAO, ENTRADA, SAIDA) VALUES ") +
              QString::fromLatin1(m));
    executa(QStringLiteral("INSERT INTO CRECEBER (CODIGO, FKEMPRESA, DTVENCIMENTO, VL_RESTANTE) VALUES (1, 1, '2026-05-10', 300)"));
    executa(QStringLiteral("INSERT INTO CRECEBER (CODIGO, FKEMPRESA, DTVENCIMENTO, VL_RESTANTE) VALUES (2, 150, '2026-05-10', 20)"));
    executa(QStringLiteral("INSERT INTO CPAGAR (CODIGO, FKEMPRESA, DTVENCIMENTO, VL_RESTANTE) VALUES (1, 150, '2026-05-11', 120)"));
    executa(QStringLiteral("INSERT INTO CPAGAR (CODIGO, FKEMPRESA, DTVENCIMENTO, VL_RESTANTE) VALUES (2, 1, '2026-07-11', 5)"));
    instalaModelo(QStringLiteral("RelFinanceiro"));
  }
};

TEST_F(FinancialSummary, SumsEveryAccountAndTheOpenInstalmentsOfTheChosenCompanies) {
  TfrmParFinanceiro f;
  showActive(&f);
  find<QDateEdit>(&f, "MaskInicio")->setDate(QDate(2026, 5, 31));
  struct Caso {
    int empresa;
    QStringList linhas;
  };
  const Caso casos[] = {
      // No company chosen: every company, also codes above 100.
      {0,
       {"DATA:31/05/2026 | EMPRESA:<todas as empresas>", "BANCO DO NORDESTE 400,00 0,00 400,00",
        "CAIXA GERAL 1.000,00 250,50 749,50", "CONTAS A RECEBER 320,00 0,00 320,00", "CONTAS A PAGAR 0,00 120,00 -120,00",
        "Total 1.720,00 370,50 1.349,50"}},
      {150,
       {"DATA:31/05/2026 | EMPRESA:FILIAL NORTE", "BANCO DO NORDESTE 400,00 0,00 400,00",
        "CONTAS A RECEBER 20,00 0,00 20,00", "CONTAS A PAGAR 0,00 120,00 -120,00", "Total 420,00 120,00 300,00"}},
      {1,
       {"CAIXA GERAL 1.000,00 250,50 749,50", "CONTAS A RECEBER 300,00 0,00 300,00", "CONTAS A PAGAR 0,00 0,00 0,00",
        "Total 1.300,00 250,50 1.049,50"}},
  };
  for (const Caso &c : casos) {
    QComboBox *cb = find<QComboBox>(&f, "cbEmpresa");
    cb->setCurrentIndex(cb->findData(c.empresa));
    pressKey(&f, Qt::Key_F4);
    const QStringList linhas = linhasDoRelatorio(int(pdfs.size()) - 1);
    for (const QString &l : c.linhas)
      EXPECT_TRUE(linhas.contains(l)) << c.empresa << ": " << l.toStdString() << "\n" << linhas.join('\n').toStdString();
    EXPECT_FALSE(linhas.join('\n').contains(QStringLiteral("PDV")));
  }
}

} // namespace
