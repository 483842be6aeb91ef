#include "app/parplanoconta.h"
#include "relatoriofixture.h"

#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

using namespace ui::testing;

namespace {

class ChartAccountMovement : public RelatorioTest {
protected:
  void SetUp() override {
    RelatorioTest::SetUp();
    executa(QStringLiteral("INSERT INTO PLANO (CODIGO, DESCRICAO, CONTA_COMPLETA) VALUES (7, 'VENDAS', '1.1.01')"));
    executa(QStringLiteral("INSERT INTO PLANO (CODIGO, DESCRICAO, CONTA_COMPLETA) VALUES (8, 'ALUGUEL', '2.1.05')"));
    const char *const movimentos[] = {
        "(1, 7, 1, '2026-05-05', 'NF 10', 'VENDA BALCAO', 120, 0)", "(2, 7, 1, '2026-05-06', 'NF 11', 'VENDA ENTREGA', 80.5, 0)",
        "(3, 8, 1, '2026-05-10', 'REC 4', 'ALUGUEL MAIO', 0, 900)", "(4, 7, 2, '2026-05-07', 'NF 12', 'VENDA FILIAL', 15, 0)",
        "(5, 7, 1, '2026-06-01', 'NF 13', 'VENDA JUNHO', 40, 0)",
    };
    for (const char *m : movimentos)
      executa(QStringLiteral("INSERT INTO CAIXA (CODIGO, FKPLANO, EMPRESA, EMISSAO, DOC, HISTORICO, ENTRADA, SAIDA) VALUES ") +
              QString::fromLatin1(m));
    instalaModelo(QStringLiteral("RelFinanceiroPlanoR"));
    instalaModelo(QStringLiteral("RelFinanceiroPlanoD"));
  }
};

TEST_F(ChartAccountMovement, SummaryAndDetailOfTheChosenParameters) {
  TfrmParPlanoConta f;
  showActive(&f);
  struct Caso {
    int tipo;
    bool periodo;
    int empresa, plano;
    QStringList linhas;
    const char *ausente;
  };
  const Caso casos[] = {
      {0, false, 0, 0,
       {"Empresa:<todas as empresas> | Periodo de :01/01/1900 até 01/12/9999", "2.1.05 ALUGUEL 0,00 900,00",
        "1.1.01 VENDAS 255,50 0,00", "Totais 255,50 900,00"},
       nullptr},
      {0, true, 1, 0, {"1.1.01 VENDAS 200,50 0,00", "Totais 200,50 900,00"}, nullptr},
      {1, true, 0, 7,
       {"1 NF 10 05/05/2026 1.1.01 VENDAS VENDA BALCAO 120,00 0,00", "4 NF 12 07/05/2026 1.1.01 VENDAS VENDA FILIAL 15,00 0,00",
        "Totais 215,50 0,00"},
       "ALUGUEL"},
  };
  for (const Caso &c : casos) {
    find<QComboBox>(&f, "cbTipo")->setCurrentIndex(c.tipo);
    find<QCheckBox>(&f, "chkPeriodo")->setChecked(c.periodo);
    find<QDateEdit>(&f, "MaskInicio")->setDate(QDate(2026, 5, 1));
    find<QDateEdit>(&f, "MaskFim")->setDate(QDate(2026, 5, 31));
    find<QComboBox>(&f, "cbEmpresa")->setCurrentIndex(find<QComboBox>(&f, "cbEmpresa")->findData(c.empresa));
    find<QComboBox>(&f, "cbPlano")->setCurrentIndex(find<QComboBox>(&f, "cbPlano")->findData(c.plano));
    pressKey(&f, Qt::Key_F4);
    const QStringList linhas = linhasDoRelatorio(int(pdfs.size()) - 1);
    const std::string todas = linhas.join('\n').toStdString();
    for (const QString &l : c.linhas)
      EXPECT_TRUE(linhas.contains(l)) << l.toStdString() << "\n" << todas;
    if (c.ausente) {
      EXPECT_FALSE(linhas.join('\n').contains(QString::fromLatin1(c.ausente))) << todas;
    }
  }
}

} // namespace
