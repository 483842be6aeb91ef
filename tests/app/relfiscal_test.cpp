// Fiscal codes, fiscal stock, monophasic sales and the sales history by product
// on the seeded sales history with its consumer receipts, NF-e, purchases and
// stock adjustments.
#include "app/historicovendaproduto_cliente.h"
#include "app/historicovendaproduto_vdd.h"
#include "app/parcsosn_cfop.h"
#include "app/parcsosncst.h"
#include "app/parestoquefi.h"
#include "app/parprodutomono.h"
#include "vendasfixture.h"

#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

using namespace ui::testing;

namespace {

class FiscalReports : public VendasTest {
protected:
  void SetUp() override {
    VendasTest::SetUp();
    const char *const linhas[] = {
        "INSERT INTO CFOP (CODIGO, DESCRICAO, MOV_ES) VALUES (5102, 'VENDA', 'S')",
        "INSERT INTO CFOP (CODIGO, DESCRICAO, MOV_ES) VALUES (1102, 'COMPRA', 'E')",
        // Receipts: 9002 is cancelled, 9003 is of the second company.
        "INSERT INTO NFCE_MASTER (CODIGO, NUMERO, DATA_EMISSAO, SITUACAO, FKEMPRESA, CHAVE) "
        "VALUES (1, 9001, '2026-04-02', 'T', 1, 'NFCEKEY1')",
        "INSERT INTO NFCE_MASTER (CODIGO, NUMERO, DATA_EMISSAO, SITUACAO, FKEMPRESA, CHAVE) "
        "VALUES (2, 9002, '2026-04-03', 'C', 1, 'NFCEKEY2')",
        "INSERT INTO NFCE_MASTER (CODIGO, NUMERO, DATA_EMISSAO, SITUACAO, FKEMPRESA, CHAVE) "
        "VALUES (3, 9003, '2026-04-04', 'T', 2, 'NFCEKEY3')",
        "INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL, CFOP, CSOSN) "
        "VALUES (1, 1, 101, 2, 30, '5102', '102')",
        "INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL, CFOP, CSOSN) "
        "VALUES (2, 1, 102, 1, 10, '5405', '500')",
        "INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL, CFOP, CSOSN, BLOQUEADO) "
        "VALUES (3, 1, 105, 3, 6, '5405', '500', 'S')",
        "INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL, CFOP, CSOSN) "
        "VALUES (4, 2, 101, 5, 75, '5102', '102')",
        "INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL, CFOP, CSOSN) "
        "VALUES (5, 3, 101, 1, 15, '5102', '102')",
        // An entry NF-e.
        "INSERT INTO NFE_MASTER (CODIGO, NUMERO, DATA_EMISSAO, SITUACAO, FKEMPRESA, MOVIMENTO, FINALIDADE, CHAVE) "
        "VALUES (3, 503, '2026-04-12', '2', 1, 'E', '1', 'NFEKEY503')",
        "INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO, QTD, TOTAL, VL_OPERACAO, CFOP, CST, CSOSN) "
        "VALUES (3, 3, 103, 20, 160, 160, '1102', '00', '900')",
        "INSERT INTO COMPRA (ID, EMPRESA, DTENTRADA, STATUS, EHFISCAL, NR_NOTA, CHAVE) "
        "VALUES (1, 1, '2026-04-01', 'F', 'S', '123', 'COMPRAKEY')",
        "INSERT INTO COMPRA_ITENS (ID, FK_COMPRA, FK_PRODUTO, E_MEDIO, TOTAL, CST_ICM) VALUES (1, 1, 101, 24, 240, "
        "'00')",
        "INSERT INTO COMPRA_ITENS (ID, FK_COMPRA, FK_PRODUTO, E_MEDIO, TOTAL, CST_ICM, BLOQUEADO) "
        "VALUES (2, 1, 102, 12, 60, '60', 'S')",
        "INSERT INTO ACERTA_ESTOQUE (CODIGO, FKPRODUTO, E_S, QTD_F, DATA) VALUES (1, 101, 'S', 1, '2026-04-05')",
        "INSERT INTO ACERTA_ESTOQUE (CODIGO, FKPRODUTO, E_S, QTD_F, DATA) VALUES (2, 104, 'E', 7, '2026-04-06')",
    };
    for (const char *l : linhas)
      executa(QString::fromUtf8(l));
  }
  QStringList imprime(QWidget *f) {
    const size_t antes = pdfs.size();
    pressKey(f, Qt::Key_F4);
    if (pdfs.size() == antes) return {};
    return linhasDoRelatorio(int(pdfs.size()) - 1);
  }
  // Types over what a list's text box shows, as a person who selects it first.
  static void digita(QWidget *f, const char *combo, const QString &texto) {
    QComboBox *cb = find<QComboBox>(f, QString::fromLatin1(combo));
    cb->setFocus();
    cb->lineEdit()->selectAll();
    typeText(cb->lineEdit(), texto);
  }
  static void escolhe(QWidget *f, const char *combo, int codigo) {
    QComboBox *cb = find<QComboBox>(f, QString::fromLatin1(combo));
    cb->setCurrentIndex(cb->findData(codigo));
  }
  static void periodo(QWidget *f, QDate inicio, QDate fim) {
    if (QCheckBox *c = f->findChild<QCheckBox *>(QStringLiteral("chkPeriodo"))) c->setChecked(true);
    find<QDateEdit>(f, "MaskInicio")->setDate(inicio);
    find<QDateEdit>(f, "MaskFim")->setDate(fim);
  }
  void confere(const QStringList &linhas, const QStringList &esperadas, const QStringList &ausentes = {},
               const std::string &caso = {}) {
    const QString texto = linhas.join('\n');
    EXPECT_FALSE(linhas.isEmpty()) << caso;
    for (const QString &l : esperadas)
      EXPECT_TRUE(linhas.contains(l)) << caso << ": " << l.toStdString() << "\n" << texto.toStdString();
    for (const QString &a : ausentes)
      EXPECT_FALSE(texto.contains(a)) << caso << ": " << a.toStdString() << "\n" << texto.toStdString();
  }
  const QDate abril1{2026, 4, 1}, abril30{2026, 4, 30};
};

TEST_F(FiscalReports, InventoryPerCstAndCsosnOfEveryCompany) {
  instalaModelo(QStringLiteral("RelCsosn_Cst"));
  TfrmParCSOSNCST f;
  showActive(&f);
  periodo(&f, abril1, abril30);
  confere(imprime(&f),
          {"Lista CSOSN/CST Ref:01/04/2026 até 30/04/2026", "COMPRA 00 240,00 0,00", "COMPRA 60 60,00 0,00",
           "NFCE 102 0,00 45,00", "NFCE 500 0,00 16,00", "NFE 00 102 0,00 60,00", "NFE 00 900 160,00 0,00",
           "Totais 460,00 121,00"},
          {"75,00", "90,00"});
  periodo(&f, QDate(2020, 1, 1), QDate(2020, 1, 31));
  confere(imprime(&f), {}, {"NFCE", "COMPRA 00"});
}

TEST_F(FiscalReports, SalesPerCfopCsosnAndCstOfTheCurrentCompany) {
  instalaModelo(QStringLiteral("RelCFOP_CST_CSOSN"));
  TfrmParCSOSN_CFOP f;
  showActive(&f);
  periodo(&f, abril1, abril30);
  confere(imprime(&f),
          {"PERÍODO DE 01/04/2026 ATÉ 30/04/2026", "CFOP 1102 160,00", "CFOP 5102 80,00", "CFOP 5405 16,00",
           "CSOSN 102 80,00", "CSOSN 900 160,00", "CST 00 210,00", "CST 46,00"},
          {"15,00", "90,00"});
  find<QCheckBox>(&f, "chkPeriodo")->setChecked(false);
  confere(imprime(&f), {"TODOS", "CFOP 5102 80,00"});
}

TEST_F(FiscalReports, FiscalStockPerProductAndDocument) {
  instalaModelo(QStringLiteral("RelEstoqueFiscalR"));
  instalaModelo(QStringLiteral("RelEstoqueFiscalD"));
  TfrmParEstoqueFI f;
  showActive(&f);
  const QStringList todos = {"104 BOLO DE MILHO 7,000 0,000 7,000", "101 CAFE TORRADO 500G 24,000 7,000 17,000",
                             "103 PAO FRANCES KG 20,000 0,000 20,000", "102 REFRIGERANTE COLA 2L 0,000 10,000 -10,000"};
  struct Caso {
    int opcao;
    QStringList linhas, ausentes;
  };
  const Caso casos[] = {
      {0, todos, {"AGUA"}},
      {1, {"102 REFRIGERANTE COLA 2L 0,000 10,000 -10,000"}, {"CAFE", "BOLO", "PAO"}},
      {3, {"101 CAFE TORRADO 500G 24,000 7,000 17,000"}, {"REFRIGERANTE"}},
      {0, todos, {}},
  };
  for (const Caso &c : casos) {
    find<QComboBox>(&f, "cbOpcao")->setCurrentIndex(c.opcao);
    confere(imprime(&f), c.linhas, c.ausentes, std::to_string(c.opcao));
  }
  // A code typed and left selects the product in the three lists; the detail follows it.
  digita(&f, "cbCodigo", QStringLiteral("101"));
  find<QComboBox>(&f, "cbTipo")->setFocus();
  EXPECT_EQ(find<QComboBox>(&f, "cbProduto")->currentText(), QStringLiteral("CAFE TORRADO 500G"));
  EXPECT_EQ(find<QComboBox>(&f, "cbRef")->currentText(), QStringLiteral("CAF500"));
  find<QComboBox>(&f, "cbTipo")->setCurrentIndex(1);
  confere(
      imprime(&f),
      {"COMPRA 101 CAFE TORRADO 500G 123 COMPRAKEY 01/04/2026 24,000 0,000 24,000",
       "NFCE/SAT 101 CAFE TORRADO 500G 9001 NFCEKEY1 02/04/2026 0,000 2,000 -2,000",
       "AJUSTE SAIDA 101 CAFE TORRADO 500G 1 05/04/2026 0,000 1,000 -1,000",
       "NFE SAIDA 101 CAFE TORRADO 500G 501 26260411222333000181550010000005011000005010 10/04/2026 0,000 4,000 -4,000",
       "Totais 24,000 7,000 17,000"},
      {"9002", "9003", "REFRIGERANTE"});
}

TEST_F(FiscalReports, MonophasicSalesSummaryIgnoresTheSelectorDetailFollowsIt) {
  instalaModelo(QStringLiteral("RelProdutoMonoR"));
  instalaModelo(QStringLiteral("RelProdutoMonoD"));
  TfrmParProdutoMono f;
  showActive(&f);
  EXPECT_EQ(find<QComboBox>(&f, "cbRef")->itemText(0), QStringLiteral(" Todos"));
  digita(&f, "cbRef", QStringLiteral("AGUA"));
  find<QComboBox>(&f, "cbTipo")->setFocus();
  EXPECT_EQ(find<QComboBox>(&f, "cbProduto")->currentText(), QStringLiteral("AGUA MINERAL"))
      << find<QComboBox>(&f, "cbRef")->currentText().toStdString();
  confere(imprime(&f), {"TODOS", "102 REFRIGERANTE COLA 2L 22021000 100,00", "105 AGUA MINERAL 6,00", "Total 106,00"},
          {"CAFE"});
  find<QComboBox>(&f, "cbTipo")->setCurrentIndex(1);
  confere(imprime(&f), {"NFC-e 105 AGUA MINERAL 9001 02/04/2026 NFCEKEY1 6,00", "Total 6,00"}, {"REFRIGERANTE"});
}

TEST_F(FiscalReports, SalesHistoryPerClientSummaryDetailAndTypedProduct) {
  instalaModelo(QStringLiteral("RelHistoricoVendaProdutoCliente"));
  instalaModelo(QStringLiteral("RelHistoricoVendaProdutoClienteR"));
  TfrmHistoricoVendaProduto_Cliente f;
  showActive(&f);
  // Summary of everything: sales without a client, products without a group and cancelled sales stay out.
  confere(imprime(&f),
          {"<Todos>", "JOAO DA SILVA 101 CAFE TORRADO 500G BEBIDAS 13,000 200,00",
           "JOAO DA SILVA 102 REFRIGERANTE COLA 2L BEBIDAS 7,000 70,00",
           "JOAO DA SILVA 104 BOLO DE MILHO PADARIA 3,000 30,00", "MARIA SOUZA 103 PAO FRANCES KG PADARIA 5,000 60,00",
           "MARIA SOUZA 102 REFRIGERANTE COLA 2L BEBIDAS 3,000 30,00", "Totais 31,000 390,00"},
          {"AGUA", "750"});
  find<QComboBox>(&f, "cbTipo")->setCurrentIndex(1);
  escolhe(&f, "cbCliente", 11);
  periodo(&f, abril1, abril30);
  confere(imprime(&f),
          {"CLIENTE:MARIA SOUZA PERÍODO DE:01/04/2026 ATÉ 30/04/2026",
           "MARIA SOUZA 02/04/2026 2 103 PAOKG PAO FRANCES KG PADARIA 5,000 60,00",
           "MARIA SOUZA 05/04/2026 5 102 REF2L REFRIGERANTE COLA 2L BEBIDAS 3,000 30,00", "Totais 8,000 90,00"},
          {"JOAO"});
  // A code typed and F4 pressed without leaving the field restricts to that product.
  escolhe(&f, "cbCliente", 0);
  find<QComboBox>(&f, "cbTipo")->setCurrentIndex(0);
  digita(&f, "cbCodigo", QStringLiteral("103"));
  confere(imprime(&f), {"MARIA SOUZA 103 PAO FRANCES KG PADARIA 5,000 60,00", "Totais 5,000 60,00"}, {"CAFE", "JOAO"});
}

TEST_F(FiscalReports, SalesHistoryPerSeller) {
  instalaModelo(QStringLiteral("RelHistoricoVendaProdutoVdd"));
  instalaModelo(QStringLiteral("RelHistoricoVendaProdutoVddR"));
  TfrmHistoricoVendaProduto_VDD f;
  showActive(&f);
  confere(imprime(&f), {"CARLOS JOAO DA SILVA 101 CAFE TORRADO 500G BEBIDAS 13,000 200,00",
                        "DIANA MARIA SOUZA 103 PAO FRANCES KG PADARIA 5,000 60,00",
                        "EDU MARIA SOUZA 102 REFRIGERANTE COLA 2L BEBIDAS 3,000 30,00", "Totais 31,000 390,00"});
  escolhe(&f, "cbVendedor", 2);
  escolhe(&f, "cbGrupo", 2);
  find<QComboBox>(&f, "cbTipo")->setCurrentIndex(1);
  confere(imprime(&f),
          {"<Todos>", "DIANA MARIA SOUZA 02/04/2026 2 103 PAO FRANCES KG PADARIA 5,000 60,00", "Totais 5,000 60,00"},
          {"CARLOS", "EDU"});
}

} // namespace
