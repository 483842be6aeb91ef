// Sales, commission, rankings, ABC curve and changed prices on the seeded sales history.
#include "app/parcomissao.h"
#include "app/parcurvaabc.h"
#include "app/parfpg.h"
#include "app/parorcamento.h"
#include "app/parproduto.h"
#include "app/precoalterado.h"
#include "vendasfixture.h"

#include "core/dados.h"
#include "platform/db/connection.h"

#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

#include <thread>

using namespace ui::testing;

namespace {

class SalesReports : public VendasTest {
protected:
  // Prints with F4 and answers the lines of the report it showed.
  QStringList imprime(QWidget *f) {
    const size_t antes = pdfs.size();
    pressKey(f, Qt::Key_F4);
    if (pdfs.size() == antes) return {};
    return linhasDoRelatorio(int(pdfs.size()) - 1);
  }
  static void escolhe(QWidget *f, const char *combo, int codigo) {
    QComboBox *cb = find<QComboBox>(f, QString::fromLatin1(combo));
    cb->setCurrentIndex(cb->findData(codigo));
  }
  static void periodo(QWidget *f, QDate inicio, QDate fim) {
    find<QCheckBox>(f, "chkPeriodo")->setChecked(true);
    find<QDateEdit>(f, "MaskInicio")->setDate(inicio);
    find<QDateEdit>(f, "MaskFim")->setDate(fim);
  }
  void confere(const QStringList &linhas, const QStringList &esperadas, const QStringList &ausentes = {},
               const std::string &caso = {}) {
    const QString texto = linhas.join('\n');
    for (const QString &l : esperadas)
      EXPECT_TRUE(linhas.contains(l)) << caso << ": " << l.toStdString() << "\n" << texto.toStdString();
    for (const QString &a : ausentes)
      EXPECT_FALSE(texto.contains(a)) << caso << ": " << a.toStdString() << "\n" << texto.toStdString();
  }
  QStringList linhasCurva(qint64 id) {
    return column(
        QStringLiteral("SELECT CURVA || ' ' || ID_PRODUTO || ' ' || TOTAL || ' ' || PERCENTUAL FROM CURVA_ABC "
                       "WHERE ID_CALCULO = %1 ORDER BY TOTAL DESC, ID_PRODUTO")
            .arg(id));
  }
  const QDate abril1{2026, 4, 1}, abril30{2026, 4, 30};
};

TEST_F(SalesReports, PaymentMethodsLeaveOutExchangesZeroPaymentsAndOtherCompanies) {
  instalaModelo(QStringLiteral("RelVendasFpg"));
  instalaModelo(QStringLiteral("RelVendasFPGD"));
  TfrmParFPG f;
  showActive(&f);
  periodo(&f, abril1, abril30);
  struct Caso {
    int tipo, empresa;
    QStringList linhas, ausentes;
  };
  const Caso casos[] = {
      {0,
       0,
       {"Empresa:<todas as empresas> | Periodo de :01/04/2026 até30/04/2026", "CARTAO CREDITO 180,00",
        "DINHEIRO 190,00", "Total 370,00"},
       {"750", "20,00"}},
      {0, 1, {"CARTAO CREDITO 180,00", "DINHEIRO 160,00", "Total 340,00"}, {}},
      {1,
       0,
       {"DINHEIRO 1 01/04/2026 CAIXA PDV 1 ANA 100,00", "CARTAO CREDITO 3 03/04/2026 CAIXA PDV 1 ANA 60,00",
        "Total 370,00"},
       {"0,00 "}},
  };
  for (const Caso &c : casos) {
    find<QComboBox>(&f, "cbTipo")->setCurrentIndex(c.tipo);
    escolhe(&f, "cbEmpresa", c.empresa);
    confere(imprime(&f), c.linhas, c.ausentes, std::to_string(c.tipo) + "/" + std::to_string(c.empresa));
  }
}

TEST_F(SalesReports, CommissionAtTheCashRateElseTheCreditRateOnSalesAndIssuedNotes) {
  instalaModelo(QStringLiteral("RelComissaoResumido"));
  instalaModelo(QStringLiteral("RelComissaoDetalhado"));
  TfrmParComissao f;
  showActive(&f);
  find<QDateEdit>(&f, "MaskInicio")->setDate(abril1);
  find<QDateEdit>(&f, "MaskFim")->setDate(abril30);
  struct Caso {
    int tipo, vendedor;
    QStringList linhas, ausentes;
  };
  const Caso casos[] = {
      {0,
       0,
       {"PERÍODO DE 01/04/2026 ATÉ 30/04/2026 | EMPRESA: <todas as empresas> | VENDEDORES:<todos os vendedores>",
        "1 CARLOS 14,00", "2 DIANA 2,40", "3 EDU 0,00", "Total 16,40"},
       {}},
      {0, 2, {"2 DIANA 2,40", "Total 2,40"}, {"CARLOS", "EDU"}},
      {1,
       2,
       {"NFE DIANA 501 10/04/2026 101 CAFE TORRADO 500G 4,000 15,00 50,00 2,00 1,00",
        "VENDA DIANA 2 02/04/2026 103 PAO FRANCES KG 5,000 12,00 60,00 2,00 1,20", "Totais 120,00 2,40"},
       {"CARLOS", "502"}},
  };
  for (const Caso &c : casos) {
    find<QComboBox>(&f, "cbSituacao")->setCurrentIndex(c.tipo);
    escolhe(&f, "cbVendedor", c.vendedor);
    confere(imprime(&f), c.linhas, c.ausentes, std::to_string(c.tipo) + "/" + std::to_string(c.vendedor));
  }
  // Nothing in the period: said, and nothing printed.
  find<QDateEdit>(&f, "MaskInicio")->setDate(QDate(2025, 1, 1));
  find<QDateEdit>(&f, "MaskFim")->setDate(QDate(2025, 1, 31));
  msgs->expectInformation(QStringLiteral("Registros não encontrado."));
  EXPECT_TRUE(imprime(&f).isEmpty());
  EXPECT_EQ(msgs->pending(), 0);
}

TEST_F(SalesReports, QuoteHistoryWithNothingChosenListsEveryQuote) {
  instalaModelo(QStringLiteral("RelHistOrcamento"));
  TfrmParOrcamento f;
  showActive(&f);
  confere(imprime(&f), {"EMPRESA:<todas as empresas> CLIENTE:<todos os clientes> VENDEDOR:<Todos os vendedores>",
                        "3 31/12/1999 MARIA SOUZA CARLOS F 42,00", "1 03/04/2026 JOAO DA SILVA CARLOS A VISTA A 300,00",
                        "2 04/04/2026 MARIA SOUZA DIANA BOLETO A 125,50", "Total 467,50"});
  escolhe(&f, "cbEmpresa", 2);
  periodo(&f, abril1, abril30);
  confere(imprime(&f), {"2 04/04/2026 MARIA SOUZA DIANA BOLETO A 125,50", "Total 125,50"}, {"JOAO", "1999"});
}

TEST_F(SalesReports, RankingsByQuantityValueProfitAndMargin) {
  instalaModelo(QStringLiteral("RelProdutoVenda"));
  instalaModelo(QStringLiteral("RelVendasLucro"));
  struct Caso {
    int modo;
    const char *numero;
    bool valor;
    QStringList linhas, ausentes;
  };
  const Caso casos[] = {
      {1,
       "2",
       false,
       {"2 PRODUTOS MAIS VENDIDOS", "TODOS", "101 CAFE TORRADO 500G 13,000 200,00",
        "102 REFRIGERANTE COLA 2L 10,000 100,00"},
       {"PAO", "750"}},
      {2, "1", true, {"1 PRODUTOS MENOS VENDIDOS", "105 AGUA MINERAL 5,000 10,00"}, {"CAFE"}},
      {3,
       "1",
       false,
       {"1 PRODUTOS MAIS LUCRATIVOS", "101 CAFE TORRADO 500G 13,000 130,00 216,67 86,67 66,669 +"},
       {"REFRIGERANTE"}},
      {5,
       "1",
       false,
       {"LUCRATIVIDADE DE PRODUTOS", "102 REFRIGERANTE COLA 2L 10,000 50,00 100,00 50,00 100,000 +",
        "103 PAO FRANCES KG 5,000 40,00 60,00 20,00 50,000 +", "104 BOLO DE MILHO 3,000 0,00 30,00 30,00 0,000 -",
        "Total 36,000 400,00 225,00 77,778"},
       {}},
  };
  for (const Caso &c : casos) {
    TfrmParProduto f;
    f.setProperty("Tag", c.modo);
    showActive(&f);
    if (c.modo == 5)
      EXPECT_EQ(find<QLineEdit>(&f, "edtNumero")->text(), QStringLiteral("100000"));
    else
      find<QLineEdit>(&f, "edtNumero")->setText(QString::fromLatin1(c.numero));
    find<QRadioButton>(&f, c.valor ? "rbValor" : "rbQuantidade")->setChecked(true);
    confere(imprime(&f), c.linhas, c.ausentes, std::to_string(c.modo));
  }
}

TEST_F(SalesReports, AbcClassByCumulativeShareTheFirstProductAlwaysA) {
  struct Caso {
    double percentual;
    bool primeiro;
    char classe;
  };
  const Caso casos[] = {{0, false, 'A'},     {50, false, 'A'},  {80, false, 'A'}, {80.01, false, 'B'}, {95, false, 'B'},
                        {95.01, false, 'C'}, {100, false, 'C'}, {100, true, 'A'}, {85, true, 'A'}};
  for (const Caso &c : casos) {
    EXPECT_EQ(ClasseCurvaABC(c.percentual, c.primeiro), QChar::fromLatin1(c.classe)) << c.percentual << c.primeiro;
  }
}

TEST_F(SalesReports, AbcCurvePrintsTheClassesOfThePeriodAndCompany) {
  instalaModelo(QStringLiteral("RelCurvaABC"));
  TfrmParCurvaABC f;
  showActive(&f);
  confere(imprime(&f),
          {"TODOS", "A 101 CAFE TORRADO 500G 13,00 200,00 50,00", "A 102 REFRIGERANTE COLA 2L 10,00 100,00 75,00",
           "B 103 PAO FRANCES KG 5,00 60,00 90,00", "C 104 BOLO DE MILHO 3,00 30,00 97,50",
           "C 105 AGUA MINERAL 5,00 10,00 100,00", "Totais 36,00 400,00"},
          {"750"});
  find<QCheckBox>(&f, "chkPeriodo")->setChecked(true);
  escolhe(&f, "cbEmpresa", 1);
  find<QLineEdit>(&f, "MaskInicio")->setText(QStringLiteral("01/04/2026"));
  find<QLineEdit>(&f, "MaskFim")->setText(QStringLiteral("30/04/2026"));
  confere(imprime(&f), {"PERÍODO DE 01/04/2026 ATÉ 30/04/2026", "A 101 CAFE TORRADO 500G 12,00 180,00 51,43",
                        "B 103 PAO FRANCES KG 5,00 60,00 88,57", "C 104 BOLO DE MILHO 3,00 30,00 97,14"});
  // One product alone is the whole curve: class A.
  escolhe(&f, "cbEmpresa", 2);
  confere(imprime(&f), {"A 102 REFRIGERANTE COLA 2L 3,00 30,00 100,00", "Totais 3,00 30,00"}, {"CAFE"});
  // No sales: said, nothing printed; a date that is not one stops before the work table.
  find<QLineEdit>(&f, "MaskInicio")->setText(QStringLiteral("01/01/2020"));
  find<QLineEdit>(&f, "MaskFim")->setText(QStringLiteral("31/01/2020"));
  msgs->expectInformation(QStringLiteral("Não existe nenhum registro para ser visualizado!"));
  EXPECT_TRUE(imprime(&f).isEmpty());
  const QString antes = scalar(QStringLiteral("SELECT COUNT(*) FROM CURVA_ABC"));
  find<QLineEdit>(&f, "MaskFim")->setText(QStringLiteral("31/02/2020"));
  msgs->expectError(QStringLiteral("31/02/2020"));
  EXPECT_TRUE(imprime(&f).isEmpty());
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CURVA_ABC")), antes);
  EXPECT_EQ(msgs->pending(), 0);
}

TEST_F(SalesReports, AbcCurveWithNoSalesValueIsAllZeroAndA) {
  executa(QStringLiteral(
      "INSERT INTO VENDAS_MASTER (CODIGO, DATA_EMISSAO, SITUACAO, FKEMPRESA) VALUES (8, '2025-06-01', 'F', 1)"));
  executa(
      QStringLiteral("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL) VALUES (20, 8, 104, 1, 0)"));
  executa(
      QStringLiteral("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL) VALUES (21, 8, 105, 2, 0)"));
  const qint64 id =
      CalculaCurvaABC(*Dados->Conexao, QStringLiteral("CAIXA01"), 0, QDate(2025, 6, 1), QDate(2025, 6, 30));
  EXPECT_EQ(linhasCurva(id), (QStringList{"A 104 0.00 0.00", "A 105 0.00 0.00"}));
}

TEST_F(SalesReports, TwoWorkstationsComputingAtOnceKeepTheirOwnCurves) {
  auto outra = newConnection();
  const QStringList daEmpresa1 = {"A 101 180.00 51.43", "A 102 70.00 71.43", "B 103 60.00 88.57", "C 104 30.00 97.14",
                                  "C 105 10.00 100.00"};
  const QStringList daEmpresa2 = {"A 102 30.00 100.00"};
  std::vector<qint64> ids1, ids2;
  std::string erro;
  auto calcula = [&](db::Connection &c, const QString &estacao, int empresa, std::vector<qint64> &ids) {
    try {
      for (int i = 0; i < 15; ++i)
        ids.push_back(CalculaCurvaABC(c, estacao, empresa, abril1, abril30));
    } catch (const std::exception &e) {
      erro = e.what();
    }
  };
  std::thread t([&] { calcula(*outra, QStringLiteral("CAIXA02"), 2, ids2); });
  calcula(*Dados->Conexao, QStringLiteral("CAIXA01"), 1, ids1);
  t.join();
  ASSERT_EQ(erro, "");
  ASSERT_EQ(ids1.size(), 15u);
  ASSERT_EQ(ids2.size(), 15u);
  EXPECT_EQ(linhasCurva(ids1.back()), daEmpresa1);
  EXPECT_EQ(linhasCurva(ids2.back()), daEmpresa2);
  // Each workstation keeps only its latest computation.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CURVA_ABC")), QStringLiteral("6"));
}

TEST_F(SalesReports, ChangedPricesOfTheCurrentCompany) {
  instalaModelo(QStringLiteral("RelProdutoPreco"));
  TfrmPrecoAlterado f;
  showActive(&f);
  periodo(&f, abril1, abril30);
  confere(imprime(&f), {"PERÍODO DE 01/04/2026 ATÉ 30/04/2026", "101 CAFE TORRADO 500G A1 15,00"},
          {"REFRIGERANTE", "PAO"});
  find<QCheckBox>(&f, "chkPeriodo")->setChecked(false);
  confere(imprime(&f), {"101 CAFE TORRADO 500G A1 15,00", "102 REFRIGERANTE COLA 2L B2 10,00"}, {"PAO"});
}

} // namespace
