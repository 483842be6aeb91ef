// A 200-line receipt with a QR code, from tag text to printer bytes (code
// page, line ends, tags, initialisation), beside the time those bytes take on
// a 115,200-baud serial port (10 bits a byte). Budget: under 1 % of the port.
#include "dfe/print/voruposprinter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using namespace pos;

namespace {

QString recibo200() {
  QString t = QStringLiteral("</zera><ce><e><n>LOJA EXEMPLO LTDA</n></e></ce>\n"
                             "<c>CNPJ 12.345.678/0001-95  IE 123.456.789.110</c>\n</linha_dupla>\n");
  for (int i = 1; i <= 196; ++i)
    t += QStringLiteral("<c>%1 PRODUTO DE TESTE NÚMERO %1 ÇÃO</c> <ad>2 x 10,50 = 21,00</ad>\n")
             .arg(i, 3, 10, QLatin1Char('0'));
  t += QStringLiteral("</linha_simples>\n<n>TOTAL R$ 4.116,00</n>\n"
                      "<qrcode>https://www.fazenda.sp.gov.br/nfce/qrcode?p=35240512345678000195650010000012341000012345"
                      "|2|1|1|ABCDEF0123456789ABCDEF0123456789ABCDEF01</qrcode>\n</corte_total>");
  return t;
}

void BM_DecodificarRecibo(benchmark::State &state) {
  TVORuPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  p.SetPorta(QStringLiteral("/dev/null"));
  qint64 bytes = 0;
  p.OnEnviarStringDevice = [&](const QByteArray &d, bool &tratado) {
    bytes = d.size();
    tratado = true;
  };
  p.Ativar();
  const QString texto = recibo200();
  for (auto _ : state)
    p.Imprimir(texto);
  state.counters["bytes"] = double(bytes);
  const double porta = double(bytes) * 10.0 / 115200.0; // seconds on the port
  state.counters["porta_s"] = porta;
}
BENCHMARK(BM_DecodificarRecibo)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  // One timed run of our own for the ratio, beside the benchmark's report.
  TVORuPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  p.SetPorta(QStringLiteral("/dev/null"));
  qint64 bytes = 0;
  p.OnEnviarStringDevice = [&](const QByteArray &d, bool &tratado) {
    bytes = d.size();
    tratado = true;
  };
  p.Ativar();
  const QString texto = recibo200();
  const int n = 200;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i)
    p.Imprimir(texto);
  const double porRecibo = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
  const double porta = double(bytes) * 10.0 / 115200.0;
  std::printf("receipt: %lld bytes; decoding %.1f us; 115200-baud port %.1f ms; ratio %.5f (%.3f %%, budget 1 %%)\n",
              static_cast<long long>(bytes), porRecibo * 1e6, porta * 1e3, porRecibo / porta,
              100.0 * porRecibo / porta);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
