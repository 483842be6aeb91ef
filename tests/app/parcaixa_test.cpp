#include "app/parcaixa.h"
#include "relatoriofixture.h"

#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

using namespace ui::testing;

namespace {

class CashMovement : public RelatorioTest {
protected:
  void SetUp() override {
    RelatorioTest::SetUp();
    executa(QStringLiteral("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (1, 'CAIXA GERAL', 'X')"));
    executa(QStringLiteral("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (2, 'BANCO', 'B')"));
    executa(QStringLiteral("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (3, 'CAIXA PDV', 'S')"));
    executa(QStringLiteral("INSERT INTO PLANO (CODIGO, DESCRICAO) VALUES (7, 'VENDAS')"));
    const char *const movimentos[] = {
        "(1, 1, 7, 1, '2026-04-20', 'ABRIL', 500, 0)",  "(2, 2, NULL, 2, '2026-04-25', 'ABRIL BANCO', 0, 80)",
        "(3, 1, 7, 1, '2026-05-05', 'VENDA MAIO', 120, 0)", "(4, 1, NULL, 1, '2026-05-06', 'PAGTO MAIO', 0, 20.5)",
        "(5, 3, 7, 1, '2026-05-07', 'GAVETA PDV', 999, 0)",
    };
    for (const char *m : movimentos)
      executa(QStringLiteral("INSERT INTO CAIXA (CODIGO, FKCONTA, FKPLANO, EMPRESA, EMISSAO, HISTORICO, ENTRADA, SAIDA) "
                             "VALUES ") +
              QString::fromLatin1(m));
    instalaModelo(QStringLiteral("RelCaixa"));
  }
};

TEST_F(CashMovement, CarriesTheEarlierBalanceIntoThePeriod) {
  TfrmParCaixa f;
  showActive(&f);
  struct Caso {
    bool periodo;
    QDate inicio, fim;
    int conta, empresa;
    const char *parametro;
    QStringList historicos;
    const char *saldo;
  };
  const Caso casos[] = {
      // May: 500 - 80 before it, +120 -20,50 in it; the till account is left out.
      {true, {2026, 5, 1}, {2026, 5, 31}, 0, 0, "PERÍODO DE 01/05/2026 ATÉ 31/05/2026", {"VENDA MAIO", "PAGTO MAIO"}, "519,50"},
      // No movement in the period: 0,00 whatever came before.
      {true, {2026, 6, 1}, {2026, 6, 30}, 0, 0, "PERÍODO DE 01/06/2026 ATÉ 30/06/2026", {}, "0,00"},
      // Account 1 in May: 500 before, +120 -20,50.
      {true, {2026, 5, 1}, {2026, 5, 31}, 1, 0, nullptr, {"VENDA MAIO", "PAGTO MAIO"}, "599,50"},
      // Whole time, company chosen.
      {false, {}, {}, 0, 1, "EMPRESA:1", {"ABRIL", "VENDA MAIO", "PAGTO MAIO"}, "599,50"},
      {false, {}, {}, 2, 0, "CONTA:2", {"ABRIL BANCO"}, "-80,00"},
      {false, {}, {}, 0, 0, "<Todos>", {"ABRIL", "ABRIL BANCO", "VENDA MAIO", "PAGTO MAIO"}, "519,50"},
  };
  for (const Caso &c : casos) {
    find<QCheckBox>(&f, "chkPeriodo")->setChecked(c.periodo);
    if (c.periodo) {
      find<QDateEdit>(&f, "MaskInicio")->setDate(c.inicio);
      find<QDateEdit>(&f, "MaskFim")->setDate(c.fim);
    }
    find<QComboBox>(&f, "cbConta")->setCurrentIndex(find<QComboBox>(&f, "cbConta")->findData(c.conta));
    find<QComboBox>(&f, "cbEmpresa")->setCurrentIndex(find<QComboBox>(&f, "cbEmpresa")->findData(c.empresa));
    pressKey(&f, Qt::Key_F4);
    const QStringList linhas = linhasDoRelatorio(int(pdfs.size()) - 1);
    const std::string todas = linhas.join('\n').toStdString();
    QStringList historicos;
    for (const QString &l : linhas)
      for (const char *h : {"ABRIL BANCO", "ABRIL", "VENDA MAIO", "PAGTO MAIO", "GAVETA PDV"})
        if (l.contains(QLatin1String(h))) {
          historicos << QString::fromLatin1(h);
          break;
        }
    EXPECT_EQ(historicos, c.historicos) << todas;
    if (c.parametro) {
      EXPECT_TRUE(linhas.contains(QString::fromUtf8(c.parametro))) << todas;
    }
    EXPECT_TRUE(linhas.contains(QStringLiteral("Saldo ") + QString::fromLatin1(c.saldo))) << todas;
  }
}

} // namespace
