// The product search window's query over 100,000 products, by barcode and by
// description prefix, against a bare indexed query of the client library on
// the same table (prepare, bind, fetch every row). Prints each pair's median
// times and their ratio (budget 1.5).
#include "registers/pesquisaproduto.h"

#include "core/migrador.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/ui/dbgrid.h"

#include "consultacrua.h"

#include "bench/medianas.h"

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

using namespace Firebird;

namespace {

constexpr int Produtos = 100000;
// 100 products each: barcodes 7890000012300..7890000012399, descriptions "CAFE 0123.." of every 20th product.
const char *const PrefixoBarra = "78900000123";
const char *const PrefixoDescricao = "CAFE 012";

struct Env {
  QTemporaryDir dir;
  db::ConnectionParams params;
  db::Connection conn;
  IMaster *master = fb_get_master_interface();
  IStatus *status = master->getStatus();
  ThrowStatusWrapper st{status};
  IAttachment *att = nullptr;
  std::unique_ptr<TfrmPesquisaProduto> janela;
  int linhasBarra = 0, linhasDescricao = 0;

  Env() {
    params.database = dir.filePath("bench.fdb");
    db::Connection::CreateDatabase(params);
    conn.Open(params);
    TMigrador m(conn, false);
    m.CarregarFonte(QStringLiteral(":/MIGRACOES"));
    m.Preparar();
    m.Executar();
    if (m.Erros() > 0) throw Exception(m.Log().join(QLatin1Char('\n')));
    conn.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                "INSERT INTO PRODUTO (CODIGO, DESCRICAO, CODBARRA, GRUPO, PR_VENDA) VALUES (:I, "
                                "DECODE(MOD(:I, 5), 0, 'ARROZ ', 1, 'FEIJAO ', 2, 'CAFE ', 3, 'ACUCAR ', 'OLEO ') || "
                                "LPAD(:I, 6, '0'), '789' || LPAD(:I, 10, '0'), MOD(:I, 30), MOD(:I, 1000) / 10.0); "
                                "I = I + 1; END END")
                     .arg(Produtos));
    conn.ExecSQL(QStringLiteral("SET STATISTICS INDEX IDX_PRODUTO_CODBARRA"));
    conn.ExecSQL(QStringLiteral("SET STATISTICS INDEX IDX_PRODUTO_DESCRICAO"));
    if (conn.InTransaction()) conn.Commit();

    IProvider *prov = master->getDispatcher();
    IXpbBuilder *dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    att =
        prov->attachDatabase(&st, params.database.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    prov->release();

    janela = std::make_unique<TfrmPesquisaProduto>(conn);
    janela->show();
  }
  ~Env() {
    janela.reset();
    att->detach(&st);
    status->dispose();
  }
};

Env *env = nullptr;

int bare(const char *sql, const char *prefixo) { return ConsultaCrua(env->att, env->st, sql, {prefixo}); }

int janela(int coluna, const char *prefixo) {
  TfrmPesquisaProduto &j = *env->janela;
  j.idx = coluna;
  auto *edit = j.findChild<QLineEdit *>(QStringLiteral("edtLocalizar"));
  const QSignalBlocker calado(edit);
  edit->setText(QString::fromLatin1(prefixo));
  j.FiltrarProdutos();
  return j.Grade()->rowCount();
}

void BarraBare(benchmark::State &state) {
  for (auto _ : state)
    env->linhasBarra = bare("select codigo, codbarra, descricao, grupo, pr_venda from produto where codbarra "
                            "starting with ? order by codbarra",
                            PrefixoBarra);
  if (env->linhasBarra != 100) state.SkipWithError("wrong row count");
}

void BarraJanela(benchmark::State &state) {
  int rows = 0;
  for (auto _ : state)
    rows = janela(1, PrefixoBarra);
  if (rows != env->linhasBarra) state.SkipWithError("the window found other rows");
}

void DescricaoBare(benchmark::State &state) {
  for (auto _ : state)
    env->linhasDescricao = bare("select codigo, codbarra, descricao, grupo, pr_venda from produto where "
                                "position(? in descricao) > 0 order by descricao",
                                PrefixoDescricao);
  if (env->linhasDescricao != 200) state.SkipWithError("wrong row count");
}

void DescricaoJanela(benchmark::State &state) {
  int rows = 0;
  for (auto _ : state)
    rows = janela(2, PrefixoDescricao);
  if (rows != env->linhasDescricao) state.SkipWithError("the window found other rows");
}

} // namespace

BENCHMARK(BarraBare)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->UseRealTime();
BENCHMARK(BarraJanela)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->UseRealTime();
BENCHMARK(DescricaoBare)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->UseRealTime();
BENCHMARK(DescricaoJanela)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->UseRealTime();

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Env e;
  env = &e;
  bench::Medianas medianas;
  benchmark::RunSpecifiedBenchmarks(&medianas);
  const auto ms = [&](const char *nome) { return medianas(nome) * 1e3; };
  auto line = [&](const char *what, const char *bare, const char *janela) {
    const double b = ms(bare), j = ms(janela);
    if (b > 0 && j > 0)
      std::printf("%-40s bare %8.3f ms  window %8.3f ms  ratio %.2f (budget 1.5)\n", what, b, j, j / b);
  };
  std::printf("\n");
  line("search by barcode prefix (100 rows)", "BarraBare", "BarraJanela");
  line("search by description, anywhere (200 rows)", "DescricaoBare", "DescricaoJanela");
  env = nullptr;
  return 0;
}
