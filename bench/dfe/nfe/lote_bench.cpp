// A 50-document NF-e batch as the batch service builds it: each document
// generated and signed, the enviNFe message assembled, compressed (gzip) and
// Base64-encoded, the SOAP envelope made and handed to the transport (a hook
// that answers at once, so no network time counts). Beside it, the floor:
// bare libxml2 and OpenSSL signing one such document (parse + C14N 1.0 of
// infNFe + SHA-1 digest + RSA-2048 sign + serialise), times 50.
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/nfe/vorunfe.h"
#include "dfe/nfe/vorunfenotasfiscais.h"
#include "dfe/nfe/vorunfewsautorizacao.h"
#include "nfeexemplo.h"
#include "pisoassinatura.h"
#include "bench/medianas.h"

#include <benchmark/benchmark.h>

#include <cstdio>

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
  PrepararComponente(comp);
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

// One document signed by the libraries alone; the floor is 50 of these.
void BM_PisoAssinatura(benchmark::State &state) {
  TVORuNFe comp;
  Preparar(comp);
  NotaFiscal &n = comp.NotasFiscais().Add();
  MontarNFeValida(n.NFe(), kItens, 55, dfe::DataHoraFusoConfigurado(comp));
  const QByteArray xml = n.GerarXML().toUtf8();
  EVP_PKEY *chave = ChaveDoComponente(comp);
  for (auto _ : state) AssinarComoPiso(xml, chave);
}

BENCHMARK(BM_PisoAssinatura)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoEnvio)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  bench::Medianas relator;
  bench::RodarComMedianas(argc, argv, 5, relator);
  const double lote = relator("BM_Lote"), piso = relator("BM_PisoAssinatura") * kNotas,
               envio = relator("BM_SoEnvio");
  if (lote > 0 && piso > 0)
    std::printf("\n%d-document batch (%d items each): build+sign+zip+send %.1f ms (of which the batch message, "
                "gzip and envelope %.1f ms), bare signing x%d %.1f ms, ratio %.2fx\n",
                kNotas, kItens, lote * 1e3, envio * 1e3, kNotas, piso * 1e3, lote / piso);
  benchmark::Shutdown();
  return 0;
}
