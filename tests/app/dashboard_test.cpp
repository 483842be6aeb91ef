// The sales dashboard on a seeded day of the sales history.
#include "app/dashboard.h"
#include "vendasfixture.h"

#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QChartView>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>

using namespace ui::testing;

namespace {

class SalesDashboard : public VendasTest {
protected:
  void SetUp() override {
    VendasTest::SetUp();
    const char *const linhas[] = {
        // Three more finished sales on 3 April (sale 3 at 14:05 is one already; sale 4 is cancelled).
        "INSERT INTO VENDAS_MASTER (CODIGO, DATA_EMISSAO, DATA_SAIDA, HORA, SITUACAO, FKEMPRESA, TOTAL) "
        "VALUES (20, '2026-04-03', '2026-04-03', '09:05', 'F', 1, 40)",
        "INSERT INTO VENDAS_MASTER (CODIGO, DATA_EMISSAO, DATA_SAIDA, HORA, SITUACAO, FKEMPRESA, TOTAL) "
        "VALUES (21, '2026-04-03', '2026-04-03', '09:40', 'F', 1, 25)",
        "INSERT INTO VENDAS_MASTER (CODIGO, DATA_EMISSAO, DATA_SAIDA, HORA, SITUACAO, FKEMPRESA, TOTAL) "
        "VALUES (22, '2026-04-03', '2026-04-03', '14:30', 'F', 1, 15)",
        "INSERT INTO VENDAS_MASTER (CODIGO, DATA_EMISSAO, DATA_SAIDA, HORA, SITUACAO, FKEMPRESA, TOTAL) "
        "VALUES (23, '2026-04-03', '2026-04-03', '10:00', 'F', 2, 999)",
        "INSERT INTO COMPRA (ID, EMPRESA, DTEMISSAO) VALUES (10, 1, '2026-04-03')",
        "INSERT INTO COMPRA (ID, EMPRESA, DTEMISSAO) VALUES (11, 2, '2026-04-03')",
        "INSERT INTO COMPRA (ID, EMPRESA, DTEMISSAO) VALUES (12, 1, '2026-03-31')",
        "INSERT INTO CPAGAR (CODIGO, FKEMPRESA, DATA_PAGAMENTO, VLPAGO, SITUACAO, DTVENCIMENTO, VL_RESTANTE) "
        "VALUES (1, 1, '2026-04-03', 100, 'T', '2026-04-03', 0)",
        "INSERT INTO CPAGAR (CODIGO, FKEMPRESA, DTVENCIMENTO, VL_RESTANTE, SITUACAO) VALUES (2, 1, '2026-04-03', 70, "
        "'A')",
        "INSERT INTO CPAGAR (CODIGO, FKEMPRESA, DTVENCIMENTO, VL_RESTANTE, SITUACAO) VALUES (3, 1, '2026-01-10', 30, "
        "'A')",
        "INSERT INTO CPAGAR (CODIGO, FKEMPRESA, DTVENCIMENTO, VL_RESTANTE, SITUACAO) VALUES (4, 2, '2026-04-03', 500, "
        "'A')",
    };
    for (const char *l : linhas)
      executa(QString::fromUtf8(l));
  }
  static QString texto(QWidget *f, const char *nome) {
    if (auto *e = f->findChild<QLineEdit *>(QString::fromLatin1(nome))) return e->text();
    return find<QLabel>(f, QString::fromLatin1(nome))->text();
  }
  static void calcula(QWidget *f, QDate de, QDate ate) {
    find<QDateEdit>(f, "DateTimePicker1")->setDate(de);
    find<QDateEdit>(f, "DateTimePicker2")->setDate(ate);
    clickButton(f, QStringLiteral("Calcular"));
  }
  static QStringList fatias(QWidget *f) {
    QStringList r;
    auto *serie = qobject_cast<QPieSeries *>(find<QChartView>(f, "DBChart1")->chart()->series().value(0));
    for (QPieSlice *s : serie->slices())
      r << s->label() + QLatin1Char('=') + QString::number(s->value()) +
               (s->isExploded() ? QStringLiteral("*") : QString());
    return r;
  }
};

TEST_F(SalesDashboard, FiguresOfASeededDay) {
  Tfrmdashboard f;
  f.resize(1280, 700);
  showActive(&f);
  calcula(&f, QDate(2026, 4, 3), QDate(2026, 4, 3));
  struct Campo {
    const char *nome, *valor;
  };
  const Campo campos[] = {
      {"maskInicio", "03/04/2026"},
      {"MaskInicio2", "01/03/2026"},
      {"MaskFim2", "31/03/2026"},
      {"MaskFim4", "31/03/2026"},
      {"Edit1", "2"},
      {"Edit2", "1"},
      {"edit3", "140,00"},
      {"Label4", "140,00"},
      {"Edit4", "20,00"},
      {"ttatend", "4"},
      {"tickmedio", "35,00"},
      {"Label6", "100,00"},
      {"Label8", "70,00"},
      {"Label2", "100,00"},
  };
  for (const Campo &c : campos)
    EXPECT_EQ(texto(&f, c.nome), QString::fromUtf8(c.valor)) << c.nome;
  // Hours are not zero-padded; the biggest slice stands out.
  EXPECT_EQ(fatias(&f), (QStringList{"9=2*", "14=2"}));
  shotPoint(&f, QStringLiteral("frmdashboard"));

  // A period without finished sales: zero sales, count, ticket and chart as they were.
  calcula(&f, QDate(2025, 1, 1), QDate(2025, 1, 31));
  EXPECT_EQ(texto(&f, "edit3"), QStringLiteral("0,00"));
  EXPECT_EQ(texto(&f, "ttatend"), QStringLiteral("4"));
  EXPECT_EQ(texto(&f, "tickmedio"), QStringLiteral("35,00"));
  EXPECT_EQ(texto(&f, "Label2"), QStringLiteral("100,00"));
  EXPECT_EQ(fatias(&f), (QStringList{"9=2*", "14=2"}));
}

} // namespace
