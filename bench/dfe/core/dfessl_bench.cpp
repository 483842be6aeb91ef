// Signing and checking a 500-item NF-e through each signature back end,
// beside the floor that bare libxml2 and OpenSSL reach on the same document
// in the same run:
//   sign:   parse + exclusive C14N of infNFe + digest + RSA-2048 sign + serialise
//   verify: parse + C14N of infNFe + digest + RSA-2048 verify
// Signing includes its own check of the signature. Budget: 1.5x the floor.
#include "dfe/core/vorudfeopenssl.h"
#include "dfe/core/vorudfessl.h"
#include "fakes/testpki.h"

#include "bench/medianas.h"

#include <benchmark/benchmark.h>
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace dfe;

namespace {

QString nfe500() {
  QString x = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe "
      "versao=\"4.00\" Id=\"NFe35240512345678000195550010000012341000012345\"><ide><cUF>35</cUF><cNF>00001234</cNF>"
      "<natOp>VENDA DE MERCADORIA</natOp><mod>55</mod><serie>1</serie><nNF>1234</nNF>"
      "<dhEmi>2024-05-13T10:20:30-03:00</dhEmi><tpNF>1</tpNF></ide><emit><CNPJ>12345678000195</CNPJ>"
      "<xNome>LOJA EXEMPLO LTDA</xNome></emit>");
  for (int i = 1; i <= 500; ++i) {
    const QString n = QString::number(i);
    x += QStringLiteral("<det nItem=\"%1\"><prod><cProd>%1</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO DE TESTE "
                        "NUMERO %1 &amp; CIA</xProd><NCM>21069090</NCM><CFOP>5102</CFOP><uCom>UN</uCom>"
                        "<qCom>2.0000</qCom><vUnCom>10.5000000000</vUnCom><vProd>21.00</vProd><indTot>1</indTot>"
                        "</prod><imposto><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS><PIS>"
                        "<PISOutr><CST>49</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr></PIS>"
                        "<COFINS><COFINSOutr><CST>49</CST><vBC>0.00</vBC><pCOFINS>0.0000</pCOFINS>"
                        "<vCOFINS>0.00</vCOFINS></COFINSOutr></COFINS></imposto></det>")
             .arg(n);
  }
  return x + QStringLiteral("<total><ICMSTot><vNF>10500.00</vNF></ICMSTot></total></infNFe></NFe>");
}

std::unique_ptr<TDFeSSL> facade(TSSLXmlSignLib lib, TSSLDgst dgst) {
  auto ssl = std::make_unique<TDFeSSL>();
  ssl->SetSSLCryptLib(cryOpenSSL);
  ssl->SetSSLXmlSignLib(lib);
  ssl->SetDadosPFX(fakes::TestPki::shared().companyPkcs12());
  ssl->SetSenha("1234");
  ssl->SSLDgst = dgst;
  ssl->CarregarCertificado();
  return ssl;
}

const EVP_MD *md(TSSLDgst d) { return d == dgstSHA256 ? EVP_sha256() : EVP_sha1(); }

void BM_Assinar(benchmark::State &state, TSSLXmlSignLib lib, TSSLDgst dgst, TSSLC14NMode modo) {
  auto ssl = facade(lib, dgst);
  ssl->SSLC14NMode = modo;
  const QString xml = nfe500();
  for (auto _ : state)
    benchmark::DoNotOptimize(ssl->Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe")));
}

void BM_Verificar(benchmark::State &state, TSSLXmlSignLib lib, TSSLDgst dgst, TSSLC14NMode modo) {
  auto ssl = facade(lib, dgst);
  ssl->SSLC14NMode = modo;
  const QString assinado = ssl->Assinar(nfe500(), QStringLiteral("NFe"), QStringLiteral("infNFe"));
  QString msg;
  for (auto _ : state)
    if (!ssl->VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"))) state.SkipWithError("check failed");
}

// ---- the floors: libxml2 and OpenSSL used directly on the same text

int dentro(void *raiz, xmlNodePtr n, xmlNodePtr pai) {
  for (xmlNodePtr x = n->type == XML_NAMESPACE_DECL ? pai : n; x; x = x->parent)
    if (x == raiz) return 1;
  return 0;
}

xmlNodePtr infNFe(xmlDocPtr doc) {
  for (xmlNodePtr n = xmlDocGetRootElement(doc)->children; n; n = n->next)
    if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST "infNFe")) return n;
  return nullptr;
}

QByteArray c14n(xmlDocPtr doc, xmlNodePtr no, int modo) {
  xmlOutputBufferPtr buf = xmlAllocOutputBuffer(nullptr);
  xmlC14NExecute(doc, &dentro, no, modo, nullptr, 0, buf);
  QByteArray r(reinterpret_cast<const char *>(xmlOutputBufferGetContent(buf)), int(xmlOutputBufferGetSize(buf)));
  xmlOutputBufferClose(buf);
  return r;
}

void BM_PisoAssinar(benchmark::State &state, TSSLDgst dgst) {
  auto ssl = facade(xsLibXml2, dgst);
  EVP_PKEY *chave = static_cast<TDFeOpenSSL *>(ssl->SSLCryptClass())->ChavePrivada();
  const QByteArray xml = nfe500().toUtf8();
  unsigned char sig[512];
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    const QByteArray canonico = c14n(doc, infNFe(doc), XML_C14N_EXCLUSIVE_1_0);
    unsigned char dg[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(canonico.constData(), size_t(canonico.size()), dg, &n, md(dgst), nullptr);
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    size_t t = sizeof sig;
    EVP_DigestSignInit(ctx, nullptr, md(dgst), nullptr, chave);
    EVP_DigestSign(ctx, sig, &t, dg, n);
    EVP_MD_CTX_free(ctx);
    xmlBufferPtr buf = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buf, "UTF-8", XML_SAVE_NO_EMPTY);
    xmlSaveDoc(save, doc);
    xmlSaveClose(save);
    benchmark::DoNotOptimize(xmlBufferContent(buf));
    xmlBufferFree(buf);
    xmlFreeDoc(doc);
  }
}

void BM_PisoVerificar(benchmark::State &state, TSSLDgst dgst) {
  auto ssl = facade(xsLibXml2, dgst);
  auto *openssl = static_cast<TDFeOpenSSL *>(ssl->SSLCryptClass());
  const QByteArray xml = ssl->Assinar(nfe500(), QStringLiteral("NFe"), QStringLiteral("infNFe")).toUtf8();
  unsigned char sig[512];
  size_t t = sizeof sig;
  EVP_MD_CTX *c = EVP_MD_CTX_new();
  EVP_DigestSignInit(c, nullptr, md(dgst), nullptr, openssl->ChavePrivada());
  EVP_DigestSign(c, sig, &t, reinterpret_cast<const unsigned char *>("x"), 1);
  EVP_MD_CTX_free(c);
  EVP_PKEY *publica = X509_get0_pubkey(openssl->Certificado());
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    const QByteArray canonico = c14n(doc, infNFe(doc), XML_C14N_1_0);
    unsigned char dg[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(canonico.constData(), size_t(canonico.size()), dg, &n, md(dgst), nullptr);
    benchmark::DoNotOptimize(dg);
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    EVP_DigestVerifyInit(ctx, nullptr, md(dgst), nullptr, publica);
    if (EVP_DigestVerify(ctx, sig, t, reinterpret_cast<const unsigned char *>("x"), 1) != 1)
      state.SkipWithError("bare check failed");
    EVP_MD_CTX_free(ctx);
    xmlFreeDoc(doc);
  }
}

BENCHMARK_CAPTURE(BM_PisoAssinar, SHA1, dgstSHA1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Assinar, LibXml2_SHA1_exc, xsLibXml2, dgstSHA1, cmC14N_EXCLUSIVE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Assinar, LibXml2_SHA1_c14n, xsLibXml2, dgstSHA1, cmC14N_1_0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Assinar, XmlSec_SHA1_exc, xsXmlSec, dgstSHA1, cmC14N_EXCLUSIVE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Assinar, XmlSec_SHA1_c14n, xsXmlSec, dgstSHA1, cmC14N_1_0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PisoAssinar, SHA256, dgstSHA256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Assinar, LibXml2_SHA256_exc, xsLibXml2, dgstSHA256, cmC14N_EXCLUSIVE)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Assinar, LibXml2_SHA256_c14n, xsLibXml2, dgstSHA256, cmC14N_1_0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Assinar, XmlSec_SHA256_exc, xsXmlSec, dgstSHA256, cmC14N_EXCLUSIVE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Assinar, XmlSec_SHA256_c14n, xsXmlSec, dgstSHA256, cmC14N_1_0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PisoVerificar, SHA1, dgstSHA1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verificar, LibXml2_SHA1_exc, xsLibXml2, dgstSHA1, cmC14N_EXCLUSIVE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verificar, LibXml2_SHA1_c14n, xsLibXml2, dgstSHA1, cmC14N_1_0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verificar, XmlSec_SHA1_exc, xsXmlSec, dgstSHA1, cmC14N_EXCLUSIVE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verificar, XmlSec_SHA1_c14n, xsXmlSec, dgstSHA1, cmC14N_1_0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PisoVerificar, SHA256, dgstSHA256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verificar, LibXml2_SHA256_exc, xsLibXml2, dgstSHA256, cmC14N_EXCLUSIVE)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verificar, LibXml2_SHA256_c14n, xsLibXml2, dgstSHA256, cmC14N_1_0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verificar, XmlSec_SHA256_exc, xsXmlSec, dgstSHA256, cmC14N_EXCLUSIVE)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verificar, XmlSec_SHA256_c14n, xsXmlSec, dgstSHA256, cmC14N_1_0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  bench::Medianas t;
  bench::RodarComMedianas(argc, argv, 7, t);
  // "exc": exclusive C14N, as the floor; "c14n": inclusive C14N 1.0, which the NF-e uses.
  std::printf("\n%-32s %10s %10s %8s %8s\n", "500-item NF-e", "ms", "floor ms", "ratio", "budget");
  for (const char *op : {"Assinar", "Verificar"})
    for (const char *dg : {"SHA1", "SHA256"})
      for (const char *lib : {"LibXml2", "XmlSec"})
        for (const char *modo : {"exc", "c14n"}) {
          const std::string nome = std::string("BM_") + op + "/" + lib + "_" + dg + "_" + modo;
          const double s = t(nome);
          const double piso = t(std::string("BM_Piso") + op + "/" + dg);
          if (s <= 0 || piso <= 0) continue;
          std::printf("%-32s %10.2f %10.2f %7.2fx %7.1fx%s\n", nome.c_str() + 3, s * 1e3, piso * 1e3, s / piso, 1.5,
                      s / piso <= 1.5 ? "" : "  OVER");
        }
  benchmark::Shutdown();
  return 0;
}
