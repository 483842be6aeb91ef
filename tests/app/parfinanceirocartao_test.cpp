#include "app/parfinanceirocartao.h"
#include "relatoriofixture.h"

#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

using namespace ui::testing;

namespace {

class CardReceipts : public RelatorioTest {
protected:
  void SetUp() override {
    RelatorioTest::SetUp();
    const char *const caixa[] = {
        "(1, 1, '2026-05-05', 'CARTAO CREDITO', 'C', 150)", "(2, 1, '2026-05-06', 'CARTAO DEBITO', 'D', 60.4)",
        "(3, 1, '2026-05-07', 'DINHEIRO', 'N', 500)",       "(4, 2, '2026-05-08', 'CARTAO FILIAL', 'S', 33)",
        "(5, 1, '2026-07-01', 'CARTAO JULHO', 'C', 10)",
    };
    for (const char *c : caixa)
      executa(QStringLiteral("INSERT INTO CAIXA (CODIGO, EMPRESA, EMISSAO, HISTORICO, ECARTAO, ENTRADA) VALUES ") +
              QString::fromLatin1(c));
    executa(QStringLiteral("INSERT INTO CRECEBER (CODIGO, FKEMPRESA, DATA, DTVENCIMENTO, HISTORICO, TIPO, VALOR) VALUES "
                           "(1, 1, '2026-05-10', '2026-06-10', 'PARCELA CARTAO', 'R', 99.9)"));
    executa(QStringLiteral("INSERT INTO CRECEBER (CODIGO, FKEMPRESA, DATA, DTVENCIMENTO, HISTORICO, TIPO, VALOR) VALUES "
                           "(2, 1, '2026-05-10', '2026-06-10', 'CREDIARIO', 'C', 40)"));
    instalaModelo(QStringLiteral("RelFinanceiroCartao"));
  }
};

TEST_F(CardReceipts, ListsTheCardEntriesOfTheChosenSource) {
  TfrmParFinanceiroCartao f;
  showActive(&f);
  struct Caso {
    int local;
    bool periodo;
    int empresa;
    QStringList linhas;
    const char *ausente;
  };
  const Caso casos[] = {
      {0, false, 0,
       {"Empresa:<todas as empresas> | Periodo de :01/01/1900 até 01/12/9999", "1 05/05/2026 05/05/2026 CARTAO CREDITO 150,00",
        "Total (4 lançamentos) 253,40"},
       "DINHEIRO"},
      {0, true, 0, {"Total (3 lançamentos) 243,40"}, "JULHO"},
      {0, true, 1, {"Empresa:MERCEARIA BOA VISTA | Periodo de :01/05/2026 até 31/05/2026", "Total (2 lançamentos) 210,40"},
       "FILIAL"},
      {1, false, 0, {"1 10/05/2026 10/06/2026 PARCELA CARTAO 99,90", "Total (1 lançamentos) 99,90"}, "CREDIARIO"},
  };
  for (const Caso &c : casos) {
    find<QComboBox>(&f, "cbLocal")->setCurrentIndex(c.local);
    find<QCheckBox>(&f, "chkPeriodo")->setChecked(c.periodo);
    find<QDateEdit>(&f, "MaskInicio")->setDate(QDate(2026, 5, 1));
    find<QDateEdit>(&f, "MaskFim")->setDate(QDate(2026, 5, 31));
    find<QComboBox>(&f, "cbEmpresa")->setCurrentIndex(find<QComboBox>(&f, "cbEmpresa")->findData(c.empresa));
    pressKey(&f, Qt::Key_F4);
    const QStringList linhas = linhasDoRelatorio(int(pdfs.size()) - 1);
    const std::string todas = linhas.join('\n').toStdString();
    for (const QString &l : c.linhas)
      EXPECT_TRUE(linhas.contains(l)) << l.toStdString() << "\n" << todas;
    EXPECT_FALSE(linhas.join('\n').contains(QString::fromLatin1(c.ausente))) << todas;
  }
}

} // namespace
