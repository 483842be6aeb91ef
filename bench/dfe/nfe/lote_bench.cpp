// A 50-document NF-e batch as the batch service builds it: each document
// generated and signed, the enviNFe message assembled, compressed (gzip) and
// Base64-encoded, the SOAP envelope made and handed to the transport (a hook
// that answers at once, so no network time counts). Beside it, the floor:
// bare libxml2 and OpenSSL signing one such document (parse + C14N 1.0 of
// infNFe + SHA-1 digest + RSA-2048 sign + serialise), times 50.
#include "dfe/core/vorudfeopenssl.h"
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/nfe/vorunfe.h"
#include "dfe/nfe/vorunfenotasfiscais.h"
#include "dfe/nfe/vorunfewsautorizacao.h"
#include "fakes/testpki.h"
#include "nfeexemplo.h"

#include <benchmark/benchmark.h>
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace nfe;

namespace {

constexpr int kNotas = 50;
constexpr int kItens = 10;

const QString kResposta = QStringLiteral(
    "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
    "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\"><retEnviNFe "
    "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
    "<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF><infRec><nRec>351000000000001</nRec>"
    "<tMed>1</tMed></infRec></retEnviNFe></nfeResultMsg></soap:Body></soap:Envelope>");

void Preparar(TVORuNFe &comp) {
  auto &cfg = comp.Configuracoes();
  cfg.WebServices().setUF(QStringLiteral("SP"));
  cfg.WebServices().Ambiente = dfe::taHomologacao;
  cfg.WebServices().TimeZoneConf().setModoDeteccao(dfe::tzManual);
  cfg.WebServices().TimeZoneConf().setTimeZoneStr(QStringLiteral("-03:00"));
  cfg.Arquivos().setPathSchemas(QStringLiteral(TARVENDO_SOURCE_DIR "/tests/dfe/nfe/esquemas"));
  cfg.Arquivos().Salvar = false;
  cfg.Geral().Salvar = false;
  comp.SSL().SetSSLCryptLib(dfe::cryOpenSSL);
  comp.SSL().SetSSLXmlSignLib(dfe::xsLibXml2);
  fakes::CompanyCertificateOptions o;
  o.cnpj = QStringLiteral("11222333000181");
  comp.SSL().SetDadosPFX(fakes::TestPki::shared().companyPkcs12(o));
  comp.SSL().SetSenha(o.password.toUtf8());
  comp.SSL().CarregarCertificado();
  comp.OnTransmit = [](const QString &, const QString &, const QString &, const QString &, QString &Resposta,
                       int &HTTPResultCode, int &) {
    Resposta = kResposta;
    HTTPResultCode = 200;
  };
}

void BM_Lote(benchmark::State &state) {
  TVORuNFe comp;
  Preparar(comp);
  const QDateTime agora = dfe::DataHoraFusoConfigurado(comp);
  TNotasFiscais &notas = comp.NotasFiscais();
  TNFeRecepcao &envio = comp.WebServices().Enviar();
  for (auto _ : state) {
    notas.Clear();
    for (int i = 1; i <= kNotas; ++i) {
      NotaFiscal &n = notas.Add();
      MontarNFeValida(n.NFe(), kItens, 55, agora);
      n.NFe().Ide.nNF = i;
      n.Assinar();
    }
    envio.setLote(QStringLiteral("1"));
    envio.Zipado = true;
    if (!envio.Executar()) state.SkipWithError("batch refused");
  }
}

// The service's own share: the 50 documents signed once, the batch message
// built, compressed and handed over on each pass.
void BM_SoEnvio(benchmark::State &state) {
  TVORuNFe comp;
  Preparar(comp);
  const QDateTime agora = dfe::DataHoraFusoConfigurado(comp);
  for (int i = 1; i <= kNotas; ++i) {
    NotaFiscal &n = comp.NotasFiscais().Add();
    MontarNFeValida(n.NFe(), kItens, 55, agora);
    n.NFe().Ide.nNF = i;
    n.Assinar();
  }
  TNFeRecepcao &envio = comp.WebServices().Enviar();
  for (auto _ : state) {
    envio.setLote(QStringLiteral("1"));
    envio.Zipado = true;
    if (!envio.Executar()) state.SkipWithError("batch refused");
  }
}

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

// One document signed by the libraries alone; the floor is 50 of these.
void BM_PisoAssinatura(benchmark::State &state) {
  TVORuNFe comp;
  Preparar(comp);
  NotaFiscal &n = comp.NotasFiscais().Add();
  MontarNFeValida(n.NFe(), kItens, 55, dfe::DataHoraFusoConfigurado(comp));
  const QByteArray xml = n.GerarXML().toUtf8();
  EVP_PKEY *chave = static_cast<dfe::TDFeOpenSSL *>(comp.SSL().SSLCryptClass())->ChavePrivada();
  unsigned char sig[512];
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    xmlOutputBufferPtr buf = xmlAllocOutputBuffer(nullptr);
    xmlC14NExecute(doc, &dentro, infNFe(doc), XML_C14N_1_0, nullptr, 0, buf);
    unsigned char dg[EVP_MAX_MD_SIZE];
    unsigned int t = 0;
    EVP_Digest(xmlOutputBufferGetContent(buf), xmlOutputBufferGetSize(buf), dg, &t, EVP_sha1(), nullptr);
    xmlOutputBufferClose(buf);
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    size_t s = sizeof sig;
    EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, chave);
    EVP_DigestSign(ctx, sig, &s, dg, t);
    EVP_MD_CTX_free(ctx);
    xmlBufferPtr saida = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(saida, "UTF-8", XML_SAVE_NO_EMPTY);
    xmlSaveDoc(save, doc);
    xmlSaveClose(save);
    benchmark::DoNotOptimize(xmlBufferContent(saida));
    xmlBufferFree(saida);
    xmlFreeDoc(doc);
  }
}

BENCHMARK(BM_PisoAssinatura)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoEnvio)->Unit(benchmark::kMillisecond);

class Relator : public benchmark::ConsoleReporter {
public:
  std::map<std::string, double> segundos;
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &r : runs) {
      if (r.error_occurred) continue;
      if (r.run_type == Run::RT_Iteration && !segundos.count(r.run_name.str()))
        segundos[r.run_name.str()] = r.GetAdjustedRealTime() / 1e3;
      else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        segundos[r.run_name.str()] = r.GetAdjustedRealTime() / 1e3;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

} // namespace

int main(int argc, char **argv) {
  static char repeticoes[] = "--benchmark_repetitions=5";
  static char intercalar[] = "--benchmark_enable_random_interleaving=true";
  static char agregados[] = "--benchmark_report_aggregates_only=true";
  std::vector<char *> args(argv, argv + argc);
  bool dado = false;
  for (int i = 1; i < argc; ++i)
    dado = dado || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
  if (!dado) args.insert(args.begin() + 1, {repeticoes, intercalar, agregados});
  int n = int(args.size());
  benchmark::Initialize(&n, args.data());
  Relator relator;
  benchmark::RunSpecifiedBenchmarks(&relator);
  const double lote = relator.segundos["BM_Lote"], piso = relator.segundos["BM_PisoAssinatura"] * kNotas,
               envio = relator.segundos["BM_SoEnvio"];
  if (lote > 0 && piso > 0)
    std::printf("\n%d-document batch (%d items each): build+sign+zip+send %.1f ms (of which the batch message, "
                "gzip and envelope %.1f ms), bare signing x%d %.1f ms, ratio %.2fx\n",
                kNotas, kItens, lote * 1e3, envio * 1e3, kNotas, piso * 1e3, lote / piso);
  benchmark::Shutdown();
  return 0;
}
