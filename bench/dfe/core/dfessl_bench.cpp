// Signing and checking a 100-item NF-e with the company certificate, through
// each signature back end, beside the bare RSA operation (EVP, same 2048-bit
// key) that each of them performs once. The ratios say what the XML work costs.
#include "dfe/core/vorudfeopenssl.h"
#include "dfe/core/vorudfessl.h"
#include "fakes/testpki.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdio>
#include <map>
#include <string>

using namespace dfe;

namespace {

QString nfe100() {
  QString x = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe "
      "versao=\"4.00\" Id=\"NFe35240512345678000195550010000012341000012345\"><ide><cUF>35</cUF><cNF>00001234</cNF>"
      "<natOp>VENDA DE MERCADORIA</natOp><mod>55</mod><serie>1</serie><nNF>1234</nNF>"
      "<dhEmi>2024-05-13T10:20:30-03:00</dhEmi><tpNF>1</tpNF></ide><emit><CNPJ>12345678000195</CNPJ>"
      "<xNome>LOJA EXEMPLO LTDA</xNome></emit>");
  for (int i = 1; i <= 100; ++i) {
    const QString n = QString::number(i);
    x += QStringLiteral("<det nItem=\"%1\"><prod><cProd>%1</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO DE TESTE "
                        "NUMERO %1</xProd><NCM>21069090</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.0000</qCom>"
                        "<vUnCom>10.5000000000</vUnCom><vProd>21.00</vProd><indTot>1</indTot></prod><imposto>"
                        "<ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS><PIS><PISOutr>"
                        "<CST>49</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr></PIS>"
                        "<COFINS><COFINSOutr><CST>49</CST><vBC>0.00</vBC><pCOFINS>0.0000</pCOFINS>"
                        "<vCOFINS>0.00</vCOFINS></COFINSOutr></COFINS></imposto></det>")
             .arg(n);
  }
  return x + QStringLiteral("<total><ICMSTot><vNF>2100.00</vNF></ICMSTot></total></infNFe></NFe>");
}

std::unique_ptr<TDFeSSL> facade(TSSLXmlSignLib lib) {
  auto ssl = std::make_unique<TDFeSSL>();
  ssl->SetSSLCryptLib(cryOpenSSL);
  ssl->SetSSLXmlSignLib(lib);
  ssl->SetDadosPFX(fakes::TestPki::shared().companyPkcs12());
  ssl->SetSenha("1234");
  ssl->CarregarCertificado();
  return ssl;
}

void BM_Assinar(benchmark::State &state, TSSLXmlSignLib lib) {
  auto ssl = facade(lib);
  const QString xml = nfe100();
  for (auto _ : state)
    benchmark::DoNotOptimize(ssl->Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe")));
}

void BM_Verificar(benchmark::State &state, TSSLXmlSignLib lib) {
  auto ssl = facade(lib);
  const QString assinado = ssl->Assinar(nfe100(), QStringLiteral("NFe"), QStringLiteral("infNFe"));
  QString msg;
  for (auto _ : state)
    if (!ssl->VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"))) state.SkipWithError("check failed");
}

// The one RSA private-key operation of a signature (SHA-1 over a SignedInfo-sized text).
void BM_RSAAssinaturaPura(benchmark::State &state) {
  auto ssl = facade(xsLibXml2);
  EVP_PKEY *chave = static_cast<TDFeOpenSSL *>(ssl->SSLCryptClass())->ChavePrivada();
  const QByteArray dados(700, 's');
  unsigned char sig[512];
  for (auto _ : state) {
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    size_t n = sizeof sig;
    EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, chave);
    EVP_DigestSign(ctx, sig, &n, reinterpret_cast<const unsigned char *>(dados.constData()), size_t(dados.size()));
    EVP_MD_CTX_free(ctx);
  }
}

// The one RSA public-key operation of a check.
void BM_RSAVerificacaoPura(benchmark::State &state) {
  auto ssl = facade(xsLibXml2);
  auto *openssl = static_cast<TDFeOpenSSL *>(ssl->SSLCryptClass());
  const QByteArray dados(700, 's');
  unsigned char sig[512];
  size_t n = sizeof sig;
  EVP_MD_CTX *c = EVP_MD_CTX_new();
  EVP_DigestSignInit(c, nullptr, EVP_sha1(), nullptr, openssl->ChavePrivada());
  EVP_DigestSign(c, sig, &n, reinterpret_cast<const unsigned char *>(dados.constData()), size_t(dados.size()));
  EVP_MD_CTX_free(c);
  EVP_PKEY *publica = X509_get0_pubkey(openssl->Certificado());
  for (auto _ : state) {
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, publica);
    if (EVP_DigestVerify(ctx, sig, n, reinterpret_cast<const unsigned char *>(dados.constData()),
                         size_t(dados.size())) != 1)
      state.SkipWithError("bare check failed");
    EVP_MD_CTX_free(ctx);
  }
}

BENCHMARK_CAPTURE(BM_Assinar, LibXml2, xsLibXml2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Assinar, XmlSec, xsXmlSec)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Verificar, LibXml2, xsLibXml2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Verificar, XmlSec, xsXmlSec)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RSAAssinaturaPura)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RSAVerificacaoPura)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per operation so the ratios can be printed at the end.
class Relator : public benchmark::ConsoleReporter {
public:
  std::map<std::string, double> segundos;
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &r : runs)
      if (r.iterations > 0) segundos[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
};

} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  Relator relator;
  benchmark::RunSpecifiedBenchmarks(&relator);
  const auto t = [&](const char *nome) { return relator.segundos.count(nome) ? relator.segundos[nome] : 0.0; };
  const double rsaSign = t("BM_RSAAssinaturaPura"), rsaVerify = t("BM_RSAVerificacaoPura");
  std::printf("\n%-26s %12s %10s\n", "100-item NF-e", "per second", "x bare RSA");
  for (const char *nome : {"BM_Assinar/LibXml2", "BM_Assinar/XmlSec", "BM_Verificar/LibXml2", "BM_Verificar/XmlSec"}) {
    const double s = t(nome);
    if (s <= 0) continue;
    const double base = std::string(nome).find("Assinar") != std::string::npos ? rsaSign : rsaVerify;
    std::printf("%-26s %12.0f %10.2f\n", nome, 1.0 / s, base > 0 ? s / base : 0.0);
  }
  if (rsaSign > 0) std::printf("%-26s %12.0f\n", "bare RSA-2048 sign", 1.0 / rsaSign);
  if (rsaVerify > 0) std::printf("%-26s %12.0f\n", "bare RSA-2048 verify", 1.0 / rsaVerify);
  benchmark::Shutdown();
  return 0;
}
