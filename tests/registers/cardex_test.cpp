// The stock card of a seeded product history: which rows each tab lists, the
// totals, and the HTML report.
#include "registers/cardex.h"

#include "support/migrado.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/testing/driver.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class CardexTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    DbTest::SetUp();
    for (const char *s : {
             "INSERT INTO EMPRESA (CODIGO, RAZAO, CNPJ) VALUES (1, 'MERCADO <BOM> & CIA', '12.345.678/0001-90')",
             "INSERT INTO PESSOA (CODIGO, RAZAO) VALUES (5, 'FORNECEDOR A & B')",
             "INSERT INTO PESSOA (CODIGO, RAZAO) VALUES (6, 'CLIENTE SEIS')",
             "INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO) VALUES (1, 1, 'CAFE')",
             "INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO) VALUES (2, 1, 'CESTA')",
             "INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO) VALUES (99, 1, 'PARADO')",
             // Purchases: one closed, one cancelled (listed, counted in no total).
             "INSERT INTO COMPRA (ID, EMPRESA, FORNECEDOR, DTENTRADA, NR_NOTA, STATUS) VALUES (1, 1, 5, "
             "'2026-12-01', '100', 'F')",
             "INSERT INTO COMPRA (ID, EMPRESA, FORNECEDOR, DTENTRADA, NR_NOTA, STATUS) VALUES (2, 1, 5, "
             "'2026-12-02', '101', 'C')",
             "INSERT INTO COMPRA_ITENS (ID, FK_COMPRA, FK_PRODUTO, QTD, VL_UNITARIO, TOTAL) VALUES (1, 1, 1, 10, 4, "
             "40)",
             "INSERT INTO COMPRA_ITENS (ID, FK_COMPRA, FK_PRODUTO, QTD, VL_UNITARIO, TOTAL) VALUES (2, 2, 1, 3, 4, "
             "12)",
             // Sales: a finished one with 0.5 and 1.5 and the product inside a kit; an open one (not listed).
             "INSERT INTO VENDAS_MASTER (CODIGO, SITUACAO, DATA_EMISSAO, ID_CLIENTE) VALUES (1, 'F', '2026-12-03', 6)",
             "INSERT INTO VENDAS_MASTER (CODIGO, SITUACAO, DATA_EMISSAO) VALUES (2, 'A', '2026-12-03')",
             "INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, VALOR_ITEM, TOTAL) VALUES (1, 1, 1, 0.5, "
             "10, 5)",
             "INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, VALOR_ITEM, TOTAL) VALUES (2, 1, 1, 1.5, "
             "10, 15)",
             "INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, VALOR_ITEM, TOTAL) VALUES (3, 1, 2, 1, 30, "
             "30)",
             "INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, VALOR_ITEM, TOTAL) VALUES (4, 2, 1, 9, 10, "
             "90)",
             "INSERT INTO VENDAS_COMPOSICAO (CODIGO, FK_VENDA_DETALHE, ID_PRODUTO, QTD, PRECO) VALUES (1, 3, 1, 2, 1)",
             // NF-e: transmitted, cancelled (not counted), contingency, and an entry NF-e (not listed).
             "INSERT INTO NFE_MASTER (CODIGO, NUMERO, SITUACAO, MOVIMENTO, ID_EMITENTE, DATA_EMISSAO) VALUES (1, 501, "
             "2, 'S', 6, '2026-12-04')",
             "INSERT INTO NFE_MASTER (CODIGO, NUMERO, SITUACAO, MOVIMENTO, DATA_EMISSAO) VALUES (2, 502, 3, NULL, "
             "'2026-12-05')",
             "INSERT INTO NFE_MASTER (CODIGO, NUMERO, SITUACAO, MOVIMENTO, DATA_EMISSAO) VALUES (3, 503, 2, 'E', "
             "'2026-12-05')",
             "INSERT INTO NFE_MASTER (CODIGO, NUMERO, SITUACAO, MOVIMENTO, DATA_EMISSAO) VALUES (4, 504, 7, '', "
             "'2026-12-06')",
             "INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO, QTD, PRECO, TOTAL) VALUES (1, 1, 1, 4, 10, 40)",
             "INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO, QTD, PRECO, TOTAL) VALUES (2, 2, 1, 1, 10, 10)",
             "INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO, QTD, PRECO, TOTAL) VALUES (3, 3, 1, 8, 10, 80)",
             "INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO, QTD, PRECO, TOTAL) VALUES (4, 4, 1, 1, 10, 10)",
             // NFC-e: transmitted and saved.
             "INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SITUACAO, DATA_EMISSAO) VALUES (1, 701, 'T', '2026-12-07')",
             "INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SITUACAO, DATA_EMISSAO) VALUES (2, 702, 'G', '2026-12-07')",
             "INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, PRECO, TOTAL) VALUES (1, 1, 1, 2, 10, 20)",
             "INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, PRECO, TOTAL) VALUES (2, 2, 1, 1, 10, 10)",
             // Manual movements.
             "INSERT INTO ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, E_S, QTD_A, QTD_F, TRANSACAO) VALUES (1, 1, "
             "'2026-12-08', 'E', 5, 2, 'ENTRADA MANUAL CAD.PRODUTO')",
             "INSERT INTO ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, E_S, QTD_A, QTD_F, TRANSACAO) VALUES (2, 1, "
             "'2026-12-08', 'E', 1.25, 0, 'PERDAS NA ENTRADA')",
             "INSERT INTO ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, E_S, QTD_A, TRANSACAO) VALUES (3, 1, '2026-12-09', "
             "'S', 2.5, 'PERDAS/DISCARTES')",
             "INSERT INTO ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, E_S, QTD_A, TRANSACAO) VALUES (4, 1, '2026-12-09', "
             "'S', 1, 'SAIDA MANUAL CAD.PRODUTO')",
             "INSERT INTO ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, E_S, QTD_A, TRANSACAO) VALUES (5, 1, '2026-12-09', "
             "'S', 7, 'AJUSTE DE PERDAS')",
         })
      exec(QString::fromUtf8(s));
  }
  static QStringList coluna(db::Query &q, const char *campo) {
    QStringList r;
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName(QString::fromLatin1(campo)).AsString();
    q.First();
    return r;
  }
};

TEST_F(CardexTest, EachTabListsItsSourceAndTheTotalsLeaveCancelledOut) {
  TFrmCardex f(conn(), 1);
  f.iCodProd = 1;
  ui::testing::showActive(&f);
  EXPECT_EQ(coluna(f.qryProdEntrada(), "COD_COMPRA"), QStringList({"1", "2"}));
  EXPECT_EQ(coluna(f.qryProdEntrada(), "STATUS"), QStringList({"Fechada", "Cancelada"}));
  EXPECT_EQ(coluna(f.qryProdEntrada(), "FORNECEDOR_RAZAO"), QStringList({"FORNECEDOR A & B", "FORNECEDOR A & B"}));
  EXPECT_EQ(coluna(f.qryVendas(), "QTD").size(), 3);
  EXPECT_EQ(coluna(f.qryNFe(), "NUMERO"), QStringList({"501", "502", "504"}));
  EXPECT_EQ(coluna(f.qryNFe(), "SITUACAO"), QStringList({"Transmitida", "Cancelada", "Contingência"}));
  EXPECT_EQ(coluna(f.qryNFCe(), "SITUACAO"), QStringList({"Transmitida", "Gravada"}));
  EXPECT_EQ(coluna(f.qryEntradaManual(), "CODIGO"), QStringList({"1", "2"}));
  EXPECT_EQ(coluna(f.qrySaidaManual(), "CODIGO"), QStringList({"4"}));
  EXPECT_EQ(coluna(f.Qryperdas(), "CODIGO"), QStringList({"2", "3"}));

  const TTotaisCardex t = f.Totais();
  EXPECT_EQ(t.lblTotCompras, "40,00");
  EXPECT_EQ(t.lbCompras, "Compras [Qtd: 10]");
  EXPECT_EQ(t.lblTotVendas, "20,00");
  EXPECT_EQ(t.lbVendas, "Vendas [Qtd: 4]"); // 0.5 -> 0, 1.5 -> 2, 2 -> 2
  EXPECT_EQ(t.lblTotNFe, "50,00");
  EXPECT_EQ(t.lbNFe, "NFe [Qtd: 5] [Transmitida: 5]");
  EXPECT_EQ(t.lblTotNFCe, "30,00");
  EXPECT_EQ(t.lbNFCe, "NFCe [Qtd: 3] [Transmitida: 2]");
  EXPECT_EQ(t.lblSubTotVendas, "100,00");
  EXPECT_EQ(t.lbEntradaManual, "Entrada Manual  [Est: 6] [Cont: 2]");
  EXPECT_EQ(t.lblperdas, "3,75");
  ui::testing::shotPoint(&f, "FrmCardex");

  // F5 reads the database again.
  exec("UPDATE COMPRA SET STATUS = 'F' WHERE ID = 2");
  ui::testing::pressKey(&f, Qt::Key_F5);
  EXPECT_EQ(f.Totais().lblTotCompras, "52,00");
  EXPECT_EQ(f.Totais().lbCompras, "Compras [Qtd: 13]");
}

TEST_F(CardexTest, AProductWithoutMovementKeepsTheDesignCaptions) {
  TFrmCardex f(conn(), 1);
  f.AbrirQuerys(99);
  const TTotaisCardex t = f.Totais();
  for (const QString &v : {t.lblTotCompras, t.lblTotVendas, t.lblTotNFe, t.lblTotNFCe, t.lblSubTotVendas, t.lblperdas})
    EXPECT_EQ(v, "0,00");
  EXPECT_EQ(QStringList({t.lbCompras, t.lbVendas, t.lbNFe, t.lbNFCe, t.lbEntradaManual}),
            QStringList({"Compras", "Vendas", "NF-e", "NFC-e", "Entrada Manual"}));
}

TEST_F(CardexTest, TheHtmlReport) {
  TFrmCardex f(conn(), 1);
  f.iCodProd = 1;
  f.AbrirQuerys(1);
  f.PastaRelatorio = dir();
  const QString caminho = f.GerarRelatorioHTML(false);
  QFile arq(caminho);
  ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
  const QByteArray bytes = arq.readAll();
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
  const QString html = QString::fromUtf8(bytes);
  EXPECT_TRUE(html.startsWith("<!DOCTYPE html>\n<html lang=\"pt-BR\">"));
  EXPECT_TRUE(html.contains("<title>Relatório</title>"));
  EXPECT_TRUE(html.contains("<h1>MERCADO &lt;BOM&gt; &amp; CIA</h1>"));
  EXPECT_TRUE(html.contains("<div>CNPJ: 12.345.678/0001-90</div>"));
  EXPECT_TRUE(html.contains("<td>FORNECEDOR A &amp; B</td>"));
  EXPECT_TRUE(html.contains("function imprimir()"));
  // Section totals in report order; cancelled purchase and NF-e are listed but not added.
  const QStringList secoes = {"Entrada por XML", "Entrada Manual", "Vendas PDV", "Saídas NFE",
                              "Emissão NFC-e",   "Saídas Manual",  "Perdas e Danos"};
  const QStringList totais = {"10.000", "6.250", "4.000", "5.000", "3.000", "1.000", "3.750"};
  qsizetype pos = 0;
  for (int i = 0; i < secoes.size(); ++i) {
    SCOPED_TRACE(secoes[i].toStdString());
    pos = html.indexOf("<h3>" + secoes[i] + "</h3>", pos);
    ASSERT_GE(pos, 0);
    const qsizetype fim = html.indexOf("</table>", pos);
    const QString secao = html.mid(pos, fim - pos);
    EXPECT_TRUE(secao.contains("Total seção: " + totais[i] + "</td>")) << secao.toStdString();
  }
  EXPECT_EQ(html.count("<td>Cancelada</td>"), 2);
  EXPECT_TRUE(html.contains("<h2>Total geral de quantidades: 33.000</h2>"));
  EXPECT_TRUE(html.endsWith("</body></html>"));
}

} // namespace
