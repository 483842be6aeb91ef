// Labels: made-up bar codes and scale codes, the prices on a label, the EPL2
// commands of the two-up label (against hand-written golden files) and the
// web price search addresses.
#include "registers/buscaweb.h"
#include "registers/etiquetas.h"
#include "ui_buscaweb.h"

#include "golden.h"

#include "platform/rtl/exception.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Etiquetas, BarCodesCarryTheirCheckDigit) {
  EXPECT_EQ(GerarCodigoBarrasInterno(42), "7770000000425"); // weighted sum 45
  EXPECT_EQ(GerarCodigoBarrasInterno(1), "7770000000012");
  EXPECT_EQ(GerarCodigoBarrasInterno(123456789), "7771234567890"); // weighted sum 130
  struct Caso {
    const char *doze;
    const char *digito;
  } casos[] = {{"789100010010", "3"}, {"777000000042", "5"}, {"000000000000", "0"}, {"400638133393", "1"}};
  for (const Caso &c : casos)
    EXPECT_EQ(DigitoEAN13(QLatin1String(c.doze)), c.digito) << c.doze;
  EXPECT_THROW(DigitoEAN13(QStringLiteral("77700000004X")), EConvertError);
  // Grid items: 13 characters with a valid check digit.
  for (int item : {1, 42, 99999, 123456}) {
    const QString c = GerarCodigoBarrasGrade(item);
    ASSERT_EQ(c.size(), 13) << item;
    EXPECT_EQ(c.right(1), DigitoEAN13(c)) << item;
  }
  EXPECT_EQ(GerarCodigoBarrasGrade(42), "7898888000426");
}

TEST(Etiquetas, ScaleCodes) {
  struct Caso {
    int codigo, tamanho, digitos;
    const char *prefixo, *esperado;
  } casos[] = {
      {15, 0, 0, "", "2001500"}, // defaults: 8, 4, "2"
      {15, 8, 4, "2", "2001500"},    {15, 10, 5, "2", "200015000"},
      {15, 8, 4, " 27 ", "2001500"},                                 // the first character of the trimmed prefix
      {7, 7, 3, "1", "100700"},      {123456, 8, 4, "2", "2123456"}, // a code longer than the digits is kept whole
      {15, 2, 4, "2", ""},                                           // length - 1 below 2: nothing
  };
  for (const Caso &c : casos)
    EXPECT_EQ(CodigoBalanca(c.codigo, c.tamanho, c.digitos, QLatin1String(c.prefixo)), c.esperado)
        << c.codigo << " " << c.tamanho << " " << c.digitos;
}

TEST(Etiquetas, CashPriceAndInstalments) {
  struct Vista {
    const char *preco, *desconto, *esperado;
  } vistas[] = {{"100", "10", "90"},
                {"100", "-10", "90"},
                {"100", "0", "100"},
                {"19.90", "5", "18.905"},
                {"19.90", "-5", "18.905"}};
  for (const Vista &v : vistas)
    EXPECT_EQ(PrecoVistaEtiqueta(Currency::fromString(QLatin1String(v.preco)),
                                 Currency::fromString(QLatin1String(v.desconto))),
              Currency::fromString(QLatin1String(v.esperado)))
        << v.preco << " " << v.desconto;
  struct Parcela {
    const char *preco;
    int parcelas;
    const char *esperado;
  } parcelas[] = {{"100", 3, "33.333"},   {"100", 1, "100"},  {"0.01", 2, "0.005"},
                  {"0.0005", 1, "0.001"}, {"10", 6, "1.667"}, {"200", 3, "66.667"}};
  for (const Parcela &p : parcelas)
    EXPECT_EQ(ValorParcelaEtiqueta(Currency::fromString(QLatin1String(p.preco)), p.parcelas),
              Currency::fromString(QLatin1String(p.esperado)))
        << p.preco << "/" << p.parcelas;
  // Instalments divide the price: none or fewer is refused, never divided by.
  EXPECT_THROW(ValorParcelaEtiqueta(Currency(100), 0), Exception);
  EXPECT_THROW(ValorParcelaEtiqueta(Currency(100), -2), Exception);
}

TEST(Etiquetas, Epl2TwoLabelsOnASheet) {
  TEtiquetaProduto a;
  a.CODIGO = 42;
  a.DESCRICAO = QStringLiteral("  CAFE \\ PILAO ");
  a.REFERENCIA = QStringLiteral("R-42");
  a.Cor = QStringLiteral("AZUL");
  a.Tamanho = QStringLiteral("M");
  a.dt_ult_com = QDate(2026, 3, 5);
  a.antatu = QStringLiteral("2/5");
  a.PR_VENDA = Currency::fromString(QStringLiteral("12.5"));
  TEtiquetaProduto b;
  b.CODIGO = 7;
  b.DESCRICAO = QStringLiteral("AÇUCAR\nCRISTAL");
  b.PR_VENDA = Currency(3);
  const QByteArray golden = lerGolden(QStringLiteral("etiquetas_duas.epl2"));
  ASSERT_FALSE(golden.isEmpty());
  EXPECT_EQ(GerarEPL2({a, b}, QStringLiteral(" LOJA \"X\" ")), golden);
}

TEST(Etiquetas, Epl2OddCountLeavesTheLastLeftOnly) {
  TEtiquetaProduto pao;
  pao.CODIGO = 1;
  pao.DESCRICAO = QStringLiteral("PAO");
  pao.PR_VENDA = Currency::fromString(QStringLiteral("0.5"));
  TEtiquetaProduto leite;
  leite.CODIGO = 2;
  leite.DESCRICAO = QStringLiteral("LEITE");
  leite.PR_VENDA = Currency::fromString(QStringLiteral("4.99"));
  const QByteArray golden = lerGolden(QStringLiteral("etiquetas_tres.epl2"));
  ASSERT_FALSE(golden.isEmpty());
  EXPECT_EQ(GerarEPL2({pao, pao, leite}, QStringLiteral("LOJA")), golden);
  EXPECT_TRUE(GerarEPL2({}, QStringLiteral("LOJA")).isEmpty());
}

TEST(Etiquetas, Epl2GoesToThePort) {
  QTemporaryDir pasta;
  const QString arquivo = pasta.path() + QStringLiteral("/porta.prn");
  EnviarEPL2(arquivo, "N\r\nP1\r\n");
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("N\r\nP1\r\n"));
  EXPECT_THROW(EnviarEPL2(pasta.path() + QStringLiteral("/nao/existe/porta"), "N\r\n"), Exception);
  EXPECT_THROW(EnviarEPL2(QStringLiteral("  "), "N\r\n"), Exception);
  EXPECT_EQ(DispositivoPorta(QStringLiteral("Lpt1:")), "/dev/usb/lp0");
  EXPECT_EQ(DispositivoPorta(QStringLiteral("com3:")), "/dev/ttyS2");
  EXPECT_EQ(DispositivoPorta(QStringLiteral("/dev/ttyUSB0")), "/dev/ttyUSB0");
}

TEST(BuscaWeb, AddressOfEachPlatform) {
  const QString t = QStringLiteral(" CAFE  PILAO ");
  struct Caso {
    int posicao;
    const char *endereco;
  } casos[] = {
      {0, "https://www.google.com.br/search?q=+CAFE++PILAO+&tbm=shop"},
      {1, "https://www.amazon.com.br/s?k=+CAFE++PILAO+"},
      {2, "https://lista.mercadolivre.com.br/-CAFE--PILAO-"},
      {3, "https://www.buscape.com.br/search?q=+CAFE++PILAO+"},
      {4, "https://www.zoom.com.br/search?q=+CAFE++PILAO+"},
      {5, "https://www.magazineluiza.com.br/busca/-CAFE--PILAO-"},
      {6, "https://www.americanas.com.br/busca/-CAFE--PILAO-"},
      {7, "https://www.casasbahia.com.br/-CAFE--PILAO-"},
      {8, "https://www.pontofrio.com.br/-CAFE--PILAO-/b"},
      {9, "https://www.extra.com.br/busca/-CAFE--PILAO-/b"},
      {10, "https://www.kabum.com.br/busca/-CAFE--PILAO-"},
      {11, "https://shopee.com.br/search?keyword=+CAFE++PILAO+"},
      {12, "https://pt.aliexpress.com/wholesale?catId=0&SearchText=+CAFE++PILAO+"},
      {13, "https://www.olx.com.br/brasil?q=+CAFE++PILAO+"},
      {14, "https://www.enjoei.com.br/busca/+CAFE++PILAO+"},
  };
  ASSERT_EQ(PlataformasBuscaWeb().size(), int(std::size(casos)));
  EXPECT_EQ(PlataformasBuscaWeb().first(), "Google Shopping");
  EXPECT_EQ(PlataformasBuscaWeb().last(), "Enjoei");
  for (const Caso &c : casos)
    EXPECT_EQ(EnderecoBuscaWeb(c.posicao, t), c.endereco) << c.posicao;
  EXPECT_TRUE(EnderecoBuscaWeb(15, t).isEmpty());
  EXPECT_TRUE(EnderecoBuscaWeb(-1, t).isEmpty());
  // Characters that would cut or extend the address are searched as typed.
  EXPECT_EQ(EnderecoBuscaWeb(1, QStringLiteral("P&G #1")), "https://www.amazon.com.br/s?k=P%26G+%231");
  EXPECT_EQ(EnderecoBuscaWeb(5, QStringLiteral("TV 50/55")), "https://www.magazineluiza.com.br/busca/TV-50%2F55");
}

TEST(BuscaWeb, TheWindowOpensTheAddressAndCloses) {
  QStringList abertos;
  auto anterior = TFrmBuscaWeb::AbrirEndereco();
  TFrmBuscaWeb::AbrirEndereco() = [&abertos](const QString &e) { abertos << e; };
  {
    TFrmBuscaWeb f;
    f.show();
    f.ui->edtbusca->setText(QStringLiteral("   "));
    f.ButtonBuscarClick();
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_TRUE(f.isVisible()); // blank text: the window stays
    f.ui->edtbusca->setText(QStringLiteral("LEITE NINHO"));
    f.ui->cmbSite->setCurrentIndex(8);
    f.ButtonBuscarClick();
    EXPECT_EQ(abertos, QStringList{QStringLiteral("https://www.pontofrio.com.br/LEITE-NINHO/b")});
    EXPECT_FALSE(f.isVisible());
  }
  {
    // The platform shown at start is the one searched.
    TFrmBuscaWeb f;
    f.show();
    f.ui->edtbusca->setText(QStringLiteral("ARROZ"));
    f.ButtonBuscarClick();
    EXPECT_EQ(abertos.last(), "https://www.google.com.br/search?q=ARROZ&tbm=shop");
  }
  TFrmBuscaWeb::AbrirEndereco() = anterior;
}

} // namespace
