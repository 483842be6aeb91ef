#include "app/pardiario.h"
#include "relatoriofixture.h"

#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QComboBox>
#include <QDateEdit>

using namespace ui::testing;

namespace {

class TillJournal : public RelatorioTest {
protected:
  void SetUp() override {
    RelatorioTest::SetUp();
    executa(QStringLiteral("INSERT INTO USUARIOS (CODIGO, LOGIN) VALUES (1, 'ANA')"));
    executa(QStringLiteral("INSERT INTO USUARIOS (CODIGO, LOGIN) VALUES (2, 'BETO')"));
    executa(QStringLiteral("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (3, 'CAIXA PDV 1', 'S')"));
    executa(QStringLiteral("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (4, 'CAIXA PDV 2', 'S')"));
    const char *const movimentos[] = {
        "(1, 501, 'VENDA 501', 1, 3, '2026-05-05', '10:15:00', 50, 0, 5, 45)",
        "(2, 502, 'VENDA 502', 2, 4, '2026-05-05', '09:30:00', 20, 0, 0, 20)",
        "(3, NULL, 'SANGRIA', 1, 3, '2026-05-05', '11:00:00', 0, 30, 0, 15)",
        "(4, 503, 'VENDA 503', 1, 3, '2026-05-06', '08:00:00', 99, 0, 0, 99)",
    };
    for (const char *m : movimentos)
      executa(QStringLiteral("INSERT INTO CONTAS_MOVIMENTO (CODIGO, FKVENDA, HISTORICO, ID_USUARIO, ID_CONTA_CAIXA, DATA, "
                             "HORA, ENTRADA, SAIDA, TROCA, SALDO) VALUES ") +
              QString::fromLatin1(m));
    instalaModelo(QStringLiteral("RelDiario"));
  }
};

TEST_F(TillJournal, ListsTheDaysMovementsByTillAndUser) {
  TfrmParDiario f;
  showActive(&f);
  find<QDateEdit>(&f, "MaskInicio")->setDate(QDate(2026, 5, 5));
  struct Caso {
    int caixa, usuario;
    QStringList historicos;
    const char *total;
  };
  const Caso casos[] = {
      {0, 0, {"VENDA 502", "VENDA 501", "SANGRIA"}, "Totais 70,00 30,00 5,00"},
      {3, 0, {"VENDA 501", "SANGRIA"}, "Totais 50,00 30,00 5,00"},
      {0, 2, {"VENDA 502"}, "Totais 20,00 0,00 0,00"},
  };
  for (const Caso &c : casos) {
    find<QComboBox>(&f, "cbCaixa")->setCurrentIndex(find<QComboBox>(&f, "cbCaixa")->findData(c.caixa));
    find<QComboBox>(&f, "cbUsuario")->setCurrentIndex(find<QComboBox>(&f, "cbUsuario")->findData(c.usuario));
    pressKey(&f, Qt::Key_F4);
    const QStringList linhas = linhasDoRelatorio(int(pdfs.size()) - 1);
    const std::string todas = linhas.join('\n').toStdString();
    QStringList historicos;
    for (const QString &l : linhas)
      for (const char *h : {"VENDA 501", "VENDA 502", "VENDA 503", "SANGRIA"})
        if (l.contains(QLatin1String(h))) historicos << QString::fromLatin1(h);
    EXPECT_EQ(historicos, c.historicos) << todas;
    EXPECT_TRUE(linhas.contains(QString::fromLatin1(c.total))) << todas;
    EXPECT_TRUE(linhas.contains(QStringLiteral("DATA:05/05/2026"))) << todas;
  }
  const QStringList linhas = linhasDoRelatorio(0);
  EXPECT_TRUE(linhas.contains(QStringLiteral("501 10:15:00 CAIXA PDV 1 ANA VENDA 501 50,00 0,00 5,00 45,00")))
      << linhas.join('\n').toStdString();
}

} // namespace
