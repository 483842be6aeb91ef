// The boleto component: barcode and typed line, layouts by name and number,
// registration at the fake bank with its answers, and the PDF.
#include "boleto/voruboleto.h"

#include "fakes/fakebanco.h"
#include <QTemporaryDir>

#include "platform/rtl/exception.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace boleto;

namespace {

int dvBarras(const QString &s43) {
  int soma = 0, peso = 2;
  for (int i = s43.size() - 1; i >= 0; --i) {
    soma += s43.at(i).digitValue() * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int dv = 11 - soma % 11;
  return (dv == 0 || dv > 9) ? 1 : dv;
}

TEST(Boleto, TypedLineOfAKnownBarcode) {
  EXPECT_EQ(TBanco::LinhaDigitavel("00193373700000001000500940144816060680935031"),
            "00190500954014481606906809350314337370000000100");
  EXPECT_EQ(TBanco::LinhaDigitavel("123"), "");
}

TEST(Boleto, BarcodeCarriesBankFactorAmountAndAValidCheckDigit) {
  struct Caso {
    QDate venc;
    const char *fator;
  } casos[] = {{QDate(2000, 7, 3), "1000"},
               {QDate(2025, 2, 21), "9999"},
               {QDate(2025, 2, 22), "1000"},
               {QDate(2026, 12, 31), "1677"}};
  TVORuBoleto b;
  b.Banco.Numero = "077";
  b.Cedente.Agencia = "0001";
  b.Cedente.Conta = "1234567";
  for (const auto &c : casos) {
    TVORuTitulo t;
    t.Vencimento = c.venc;
    t.ValorDocumento = Currency::fromString("1234,56");
    t.Carteira = "112";
    t.NossoNumero = "42";
    const QString cb = b.Banco.MontarCodigoBarras(t);
    ASSERT_EQ(cb.size(), 44);
    EXPECT_EQ(cb.left(4), "0779");
    EXPECT_EQ(cb.mid(5, 4), c.fator) << c.venc.toString().toStdString();
    EXPECT_EQ(cb.mid(9, 10), "0000123456");
    EXPECT_EQ(cb.mid(19), "0001112000000000421234567");
    EXPECT_EQ(cb.at(4).digitValue(), dvBarras(cb.left(4) + cb.mid(5)));
  }
  TVORuTitulo t;
  t.Carteira = "112";
  t.NossoNumero = "42";
  EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "112/0000000042");
}

TEST(Boleto, LayoutsByNameAndNumber) {
  EXPECT_EQ(LayoutPorNome("lfaturadetal"), lFaturaDetal);
  EXPECT_EQ(LayoutPorNome("LCARNEA5"), lCarneA5);
  EXPECT_EQ(LayoutPorNome("lInexistente"), lPadrao);
  EXPECT_EQ(LayoutPorNumero(6), lFaturaDetal);
  EXPECT_EQ(LayoutPorNumero(11), lPadrao);
  EXPECT_EQ(LayoutPorNumero(-1), lPadrao);
  EXPECT_EQ(NomeLayout(lTermica80mm), "lTermica80mm");
  EXPECT_EQ(NomeOperacao(tpInclui), "INCLUI_BOLETO");
}

TEST(Boleto, RegistersAtTheBankAndReadsAnswersAndRejections) {
  fakes::FakeBanco banco;
  QTemporaryDir dir;
  TVORuBoleto b;
  b.Configuracoes.WebService.URL = banco.url();
  b.Configuracoes.Arquivos.PathGravarRegistro = dir.path() + "/Logs";
  b.Cedente.Agencia = "0001";
  TVORuTitulo &ok = b.CriarTituloNaLista();
  ok.NumeroDocumento = "000000123";
  ok.Vencimento = QDate(2027, 1, 10);
  ok.ValorDocumento = Currency::fromString("10");
  ok.Sacado.CNPJCPF = "12345678000195";
  TVORuTitulo &ruim = b.CriarTituloNaLista();
  ruim.ValorDocumento = Currency::fromString("5");
  b.EnviarBoleto();
  ASSERT_EQ(b.ListaConsultaRetornoWeb.size(), 2);
  const TRetornoWeb &r0 = b.ListaConsultaRetornoWeb.at(0);
  EXPECT_EQ(r0.HTTPResultCode, 200);
  EXPECT_TRUE(r0.ListaRejeicao.isEmpty());
  EXPECT_EQ(r0.DadosRet.IDBoleto.NossoNum, "0000000001");
  EXPECT_EQ(r0.DadosRet.TituloRet.NumeroDocumento, "000000123");
  EXPECT_EQ(r0.DadosRet.TituloRet.Vencimento, QDate(2027, 1, 10));
  EXPECT_EQ(r0.Header.Data_Hora, QDateTime(QDate(2026, 12, 31), QTime(10, 20, 30)));
  const TRetornoWeb &r1 = b.ListaConsultaRetornoWeb.at(1);
  EXPECT_EQ(r1.HTTPResultCode, 400);
  ASSERT_EQ(r1.ListaRejeicao.size(), 1);
  EXPECT_EQ(r1.ListaRejeicao.at(0).Campo, "pagador.cpfCnpj");
  // The request says which operation and carries the payer.
  const auto pedidos = banco.servidor().requests();
  ASSERT_EQ(pedidos.size(), 2);
  const QJsonObject o = QJsonDocument::fromJson(pedidos.at(0).body).object();
  EXPECT_EQ(o.value("operacao").toString(), "INCLUI_BOLETO");
  EXPECT_EQ(o.value("valor").toString(), "10.00");
  EXPECT_EQ(QDir(dir.path() + "/Logs").entryList(QDir::Files).size(), 4);
}

TEST(Boleto, TransportErrorsRaise) {
  TVORuBoleto b;
  b.CriarTituloNaLista();
  EXPECT_THROW(b.EnviarBoleto(), Exception); // no address configured
  b.Configuracoes.WebService.URL = "http://127.0.0.1:1/nada";
  b.Configuracoes.WebService.TimeOutMs = 2000;
  EXPECT_THROW(b.EnviarBoleto(), Exception);
}

TEST(Boleto, PdfOfTheListThroughTheAttachedLayout) {
  QTemporaryDir dir;
  TVORuBoleto b;
  TVORuBoletoFC fc;
  EXPECT_THROW(b.GerarPDF(), Exception);
  b.VORuBoletoFC = &fc;
  fc.NomeArquivo = dir.path() + "/b.pdf";
  TVORuTitulo &t = b.CriarTituloNaLista();
  t.Vencimento = QDate(2027, 1, 10);
  t.ValorDocumento = Currency::fromString("10");
  t.Sacado.NomeSacado = "MARIA";
  // A logo that is no picture leaves its place empty; the slip still comes out.
  t.ArquivoLogoEmp = dir.path() + "/voru_logo.jpg";
  QFile logo(t.ArquivoLogoEmp);
  ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
  logo.write("not a picture");
  logo.close();
  b.GerarPDF();
  QFile f(fc.NomeArquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(5).startsWith("%PDF"));
}

} // namespace
