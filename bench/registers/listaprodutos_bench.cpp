// The product list's description search over 100,000 products, as the screen
// runs it (statement, bound values, fetch of every row into the grid), against
// the same statement run bare through the client library on the same table
// (prepare, bind, fetch every row). Prints both median times and their ratio
// (budget 1.5).
#include "registers/produtos.h"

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
// "CAFE 012..." is the description of every fifth product from 12000 to 12999: 200 rows.
const char *const Prefixo = "CAFE 012";
constexpr int LinhasEsperadas = 200;

struct Env {
  QTemporaryDir dir;
  db::ConnectionParams params;
  db::Connection conn;
  IMaster *master = fb_get_master_interface();
  IStatus *status = master->getStatus();
  ThrowStatusWrapper st{status};
  IAttachment *att = nullptr;
  std::unique_ptr<TfrmProdutos> tela;
  QByteArray sql;
  int linhas = 0;

  Env() {
    params.database = dir.filePath("bench.fdb");
    db::Connection::CreateDatabase(params);
    conn.Open(params);
    TMigrador m(conn, false);
    m.CarregarFonte(QStringLiteral(":/MIGRACOES"));
    m.Preparar();
    m.Executar();
    if (m.Erros() > 0) throw Exception(m.Log().join(QLatin1Char('\n')));
    conn.ExecSQL(QStringLiteral("INSERT INTO EMPRESA (CODIGO, PESQUISA_POR_PARTE) VALUES (1, 'N')"));
    conn.ExecSQL(QStringLiteral("INSERT INTO GRUPO (CODIGO, EMPRESA, DESCRICAO) SELECT 1, 1, 'GRUPO' FROM RDB$DATABASE"));
    conn.ExecSQL(QStringLiteral("INSERT INTO MARCA (CODIGO, DESCRICAO) VALUES (1, 'MARCA')"));
    conn.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                "INSERT INTO PRODUTO (CODIGO, EMPRESA, ATIVO, DESCRICAO, CODBARRA, GRUPO, FK_MARCA, "
                                "PR_VENDA, QTD_ATUAL) VALUES (:I, 1, 'S', "
                                "DECODE(MOD(:I, 5), 0, 'ARROZ ', 1, 'FEIJAO ', 2, 'CAFE ', 3, 'ACUCAR ', 'OLEO ') || "
                                "LPAD(:I, 6, '0'), '789' || LPAD(:I, 10, '0'), MOD(:I, 2), MOD(:I, 2), "
                                "MOD(:I, 1000) / 10.0, MOD(:I, 50)); I = I + 1; END END")
                     .arg(Produtos));
    conn.ExecSQL(QStringLiteral("SET STATISTICS INDEX IDX_PRODUTO_DESCRICAO"));
    if (conn.InTransaction()) conn.Commit();

    // The very statement the screen sends, for the bare run.
    db::Query q(conn);
    MontaPesquisaProduto(q, 1, cpDescricao, QString::fromLatin1(Prefixo), false, spAtivos, QStringLiteral(" ASC"));
    sql = q.FinalSQL().toUtf8();

    IProvider *prov = master->getDispatcher();
    IXpbBuilder *dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    att =
        prov->attachDatabase(&st, params.database.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    prov->release();

    tela = std::make_unique<TfrmProdutos>(conn, 1);
    tela->show();
  }
  ~Env() {
    tela.reset();
    att->detach(&st);
    status->dispose();
  }
};

Env *env = nullptr;

int bare() {
  // Parameters in order: the company, then the typed text.
  return ConsultaCrua(env->att, env->st, env->sql.constData(), {1, Prefixo});
}

int lista() {
  TfrmProdutos &t = *env->tela;
  auto *edit = t.findChild<QLineEdit *>(QStringLiteral("edtLoc"));
  edit->setText(QString::fromLatin1(Prefixo));
  t.LocalizaProduto();
  return t.DBGrid1()->rowCount();
}

void DescricaoBare(benchmark::State &state) {
  for (auto _ : state)
    env->linhas = bare();
  if (env->linhas != LinhasEsperadas) state.SkipWithError("wrong row count");
}

void DescricaoLista(benchmark::State &state) {
  int rows = 0;
  for (auto _ : state)
    rows = lista();
  if (rows != LinhasEsperadas) state.SkipWithError("the list found other rows");
}

} // namespace

BENCHMARK(DescricaoBare)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5)->ReportAggregatesOnly()->UseRealTime();
BENCHMARK(DescricaoLista)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5)->ReportAggregatesOnly()->UseRealTime();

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
  const double b = ms("DescricaoBare"), l = ms("DescricaoLista");
  if (b > 0 && l > 0)
    std::printf("\nproduct list, description search (%d rows of %d): bare %8.3f ms  list %8.3f ms  ratio %.2f "
                "(budget 1.5)\n",
                LinhasEsperadas, Produtos, b, l, l / b);
  env = nullptr;
  return 0;
}
