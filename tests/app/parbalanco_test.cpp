#include "app/parbalanco.h"
#include "relatoriofixture.h"

#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QComboBox>
#include <QDateEdit>

using namespace ui::testing;

namespace {

class FinancialBalance : public RelatorioTest {
protected:
  void SetUp() override {
    RelatorioTest::SetUp();
    executa(QStringLiteral("INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA) VALUES (150, 'FILIAL LTDA', 'FILIAL NORTE')"));
    executa(QStringLiteral("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (1, 'CAIXA GERAL', 'X')"));
    executa(QStringLiteral("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (2, 'BANCO', 'B')"));
    executa(QStringLiteral("INSERT INTO CAIXA (CODIGO, FKCONTA, EMPRESA, EMISSAO, ENTRADA, SAIDA) VALUES (1, 1, 1, '2026-05-02', 700, 100)"));
    executa(QStringLiteral("INSERT INTO CAIXA (CODIGO, FKCONTA, EMPRESA, EMISSAO, ENTRADA, SAIDA) VALUES (2, 2, 150, '2026-05-03', 0, 250)"));
    executa(QStringLiteral("INSERT INTO PESSOA (CODIGO, RAZAO, FANTASIA) VALUES (10, 'CLIENTE ALFA LTDA', 'ALFA')"));
    executa(QStringLiteral("INSERT INTO CRECEBER (CODIGO, FKCLIENTE, FKEMPRESA, DTVENCIMENTO, HISTORICO, VL_RESTANTE, SITUACAO) "
                           "VALUES (1, 10, 1, '2026-05-20', 'VENDA 12', 300, 'A')"));
    executa(QStringLiteral("INSERT INTO CRECEBER (CODIGO, FKCLIENTE, FKEMPRESA, DTVENCIMENTO, HISTORICO, VL_RESTANTE, SITUACAO) "
                           "VALUES (2, 10, 1, '2026-05-21', 'VENDA 13', 0, 'T')"));
    executa(QStringLiteral("INSERT INTO CPAGAR (CODIGO, FKFORNECE, FKEMPRESA, DTVENCIMENTO, HISTORICO, VL_RESTANTE, SITUACAO) "
                           "VALUES (1, 10, 150, '2026-05-25', 'COMPRA 9', 80, 'A')"));
    instalaModelo(QStringLiteral("RelBalancoFi"));
  }
};

TEST_F(FinancialBalance, AccountsByTheirBalanceAndTheOpenInstalmentsOfThePeriod) {
  TfrmParBalanco f;
  showActive(&f);
  find<QDateEdit>(&f, "MaskInicio")->setDate(QDate(2026, 5, 1));
  find<QDateEdit>(&f, "Maskfim")->setDate(QDate(2026, 5, 31));
  const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  struct Caso {
    int empresa;
    QStringList linhas;
  };
  const Caso casos[] = {
      {0,
       {"PERÍODO DE :01/05/2026ATÉ: 31/05/2026 | EMPRESA:<todas as empresas>",
        QStringLiteral("CAIXA E BANCOS %1 BANCO 0,00 -250,00").arg(hoje),
        QStringLiteral("CAIXA E BANCOS %1 CAIXA GERAL 600,00 0,00").arg(hoje),
        "CONTAS À PAGAR 25/05/2026 COMPRA 9-ALFA 0,00 80,00", "CONTAS À RECEBER 20/05/2026 VENDA 12-ALFA 300,00 0,00",
        "Totais 900,00 -170,00"}},
      {1, {"Totais 900,00 0,00"}},
      {150, {"Totais 0,00 -170,00"}},
  };
  for (const Caso &c : casos) {
    QComboBox *cb = find<QComboBox>(&f, "cbEmpresa");
    cb->setCurrentIndex(cb->findData(c.empresa));
    pressKey(&f, Qt::Key_F4);
    const QStringList linhas = linhasDoRelatorio(int(pdfs.size()) - 1);
    for (const QString &l : c.linhas)
      EXPECT_TRUE(linhas.contains(l)) << c.empresa << ": " << l.toStdString() << "\n" << linhas.join('\n').toStdString();
    EXPECT_FALSE(linhas.join('\n').contains(QStringLiteral("VENDA 13")));
  }
}

} // namespace
