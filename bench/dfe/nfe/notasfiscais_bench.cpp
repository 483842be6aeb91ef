// One 100-item NF-e through the invoice list: generated, signed, checked
// against the published schema and the business rules; beside the floor
// that bare libxml2 and OpenSSL reach on the same infNFe in the same run:
// parse + C14N 1.0 of infNFe + SHA-1 digest + RSA-2048 sign + serialise.
// Budget: 1.5x the floor.
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/nfe/vorunfe.h"
#include "dfe/nfe/vorunfenotasfiscais.h"
#include "nfeexemplo.h"
#include "pisoassinatura.h"
#include "bench/medianas.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace nfe;

namespace {

constexpr int kItens = 100;

void BM_Colecao(benchmark::State &state) {
  TVORuNFe comp;
  PrepararComponente(comp);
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

void BM_Piso(benchmark::State &state) {
  TVORuNFe comp;
  PrepararComponente(comp);
  NotaFiscal &n = comp.NotasFiscais().Add();
  MontarNFeValida(n.NFe(), kItens, 55, dfe::DataHoraFusoConfigurado(comp));
  const QByteArray xml = n.GerarXML().toUtf8();
  EVP_PKEY *chave = ChaveDoComponente(comp);
  for (auto _ : state) AssinarComoPiso(xml, chave);
}

void BM_SoGerar(benchmark::State &state) {
  TVORuNFe comp;
  PrepararComponente(comp);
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
  PrepararComponente(comp);
  const QDateTime agora = dfe::DataHoraFusoConfigurado(comp);
  NotaFiscal &n = comp.NotasFiscais().Add();
  MontarNFeValida(n.NFe(), kItens, 55, agora);
  const QString xml = n.GerarXML();
  for (auto _ : state) benchmark::DoNotOptimize(comp.SSL().Assinar(xml, "NFe", "infNFe"));
}
void BM_SoValidar(benchmark::State &state) {
  TVORuNFe comp;
  PrepararComponente(comp);
  const QDateTime agora = dfe::DataHoraFusoConfigurado(comp);
  NotaFiscal &n = comp.NotasFiscais().Add();
  MontarNFeValida(n.NFe(), kItens, 55, agora);
  n.Assinar();
  for (auto _ : state) n.Validar();
}
void BM_SoRegras(benchmark::State &state) {
  TVORuNFe comp;
  PrepararComponente(comp);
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

} // namespace

int main(int argc, char **argv) {
  bench::Medianas relator;
  bench::RodarComMedianas(argc, argv, 7, relator);
  const double s = relator("BM_Colecao"), piso = relator("BM_Piso");
  if (s > 0 && piso > 0)
    std::printf("\n100-item NF-e: generate+sign+validate %.2f ms, bare C14N+digest+sign %.2f ms, ratio %.2fx "
                "(budget 1.5x)%s\n",
                s * 1e3, piso * 1e3, s / piso, s / piso <= 1.5 ? "" : "  OVER");
  benchmark::Shutdown();
  return 0;
}
