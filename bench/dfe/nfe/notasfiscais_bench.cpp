// One 100-item NF-e through the invoice list: generated, signed, checked
// against the published schema and the business rules; beside the floor
// that bare libxml2 and OpenSSL reach on the same infNFe in the same run:
// parse + C14N 1.0 of infNFe + SHA-1 digest + RSA-2048 sign + serialise.
// Budget: 1.5x the floor.
#include "dfe/core/vorudfeopenssl.h"
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/nfe/vorunfe.h"
#include "dfe/nfe/vorunfenotasfiscais.h"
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

constexpr int kItens = 100;

void Preparar(TVORuNFe &comp) {
  auto &cfg = comp.Configuracoes();
  cfg.WebServices().setUF(QStringLiteral("SP"));
  cfg.WebServices().Ambiente = dfe::taHomologacao;
  cfg.WebServices().TimeZoneConf().setModoDeteccao(dfe::tzManual);
  cfg.WebServices().TimeZoneConf().setTimeZoneStr(QStringLiteral("-03:00"));
  cfg.Arquivos().setPathSchemas(QStringLiteral(TARVENDO_SOURCE_DIR "/tests/dfe/nfe/esquemas"));
  cfg.Arquivos().Salvar = false;
  comp.SSL().SetSSLCryptLib(dfe::cryOpenSSL);
  comp.SSL().SetSSLXmlSignLib(dfe::xsLibXml2);
  fakes::CompanyCertificateOptions o;
  o.cnpj = QStringLiteral("11222333000181");
  comp.SSL().SetDadosPFX(fakes::TestPki::shared().companyPkcs12(o));
  comp.SSL().SetSenha(o.password.toUtf8());
  comp.SSL().CarregarCertificado();
}

void BM_Colecao(benchmark::State &state) {
  TVORuNFe comp;
  Preparar(comp);
  const QDateTime agora = dfe::DataHoraFusoConfigurado(comp);
  TNotasFiscais &notas = comp.NotasFiscais();
  for (auto _ : state) {
    notas.Clear();
    NotaFiscal &n = notas.Add();
    MontarNFeValida(n.NFe(), kItens, 55, agora);
    n.Assinar();
    n.Validar();
    if (!n.ValidarRegrasdeNegocios()) state.SkipWithError("business rules failed");
    benchmark::DoNotOptimize(n.XMLAssinado());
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

void BM_Piso(benchmark::State &state) {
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

void BM_SoGerar(benchmark::State &state) {
  TVORuNFe comp;
  Preparar(comp);
  const QDateTime agora = dfe::DataHoraFusoConfigurado(comp);
  TNotasFiscais &notas = comp.NotasFiscais();
  for (auto _ : state) {
    notas.Clear();
    NotaFiscal &n = notas.Add();
    MontarNFeValida(n.NFe(), kItens, 55, agora);
    benchmark::DoNotOptimize(n.GerarXML());
  }
}
void BM_SoAssinar(benchmark::State &state) {
  TVORuNFe comp;
  Preparar(comp);
  const QDateTime agora = dfe::DataHoraFusoConfigurado(comp);
  NotaFiscal &n = comp.NotasFiscais().Add();
  MontarNFeValida(n.NFe(), kItens, 55, agora);
  const QString xml = n.GerarXML();
  for (auto _ : state) benchmark::DoNotOptimize(comp.SSL().Assinar(xml, "NFe", "infNFe"));
}
void BM_SoValidar(benchmark::State &state) {
  TVORuNFe comp;
  Preparar(comp);
  const QDateTime agora = dfe::DataHoraFusoConfigurado(comp);
  NotaFiscal &n = comp.NotasFiscais().Add();
  MontarNFeValida(n.NFe(), kItens, 55, agora);
  n.Assinar();
  for (auto _ : state) n.Validar();
}
void BM_SoRegras(benchmark::State &state) {
  TVORuNFe comp;
  Preparar(comp);
  const QDateTime agora = dfe::DataHoraFusoConfigurado(comp);
  NotaFiscal &n = comp.NotasFiscais().Add();
  MontarNFeValida(n.NFe(), kItens, 55, agora);
  n.GerarXML();
  for (auto _ : state) n.ValidarRegrasdeNegocios();
}
BENCHMARK(BM_SoGerar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoAssinar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoValidar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoRegras)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Piso)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Colecao)->Unit(benchmark::kMillisecond);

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
  static char repeticoes[] = "--benchmark_repetitions=7";
  static char intercalar[] = "--benchmark_enable_random_interleaving=true";
  static char agregados[] = "--benchmark_report_aggregates_only=true";
  std::vector<char *> args(argv, argv + argc);
  bool dado = false;
  for (int i = 1; i < argc; ++i) dado = dado || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
  if (!dado) args.insert(args.begin() + 1, {repeticoes, intercalar, agregados});
  int n = int(args.size());
  benchmark::Initialize(&n, args.data());
  Relator relator;
  benchmark::RunSpecifiedBenchmarks(&relator);
  const double s = relator.segundos["BM_Colecao"], piso = relator.segundos["BM_Piso"];
  if (s > 0 && piso > 0)
    std::printf("\n100-item NF-e: generate+sign+validate %.2f ms, bare C14N+digest+sign %.2f ms, ratio %.2fx "
                "(budget 1.5x)%s\n",
                s * 1e3, piso * 1e3, s / piso, s / piso <= 1.5 ? "" : "  OVER");
  benchmark::Shutdown();
  return 0;
}
