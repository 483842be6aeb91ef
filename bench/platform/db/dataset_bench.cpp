// The dataset against bare client-library loops: (a) fetching 100,000 rows of
// ten columns and reading every field; (b) 10,000 parameterised inserts in one
// transaction. Prints each pair's median times and their ratio.
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include "bench/medianas.h"

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

using namespace Firebird;

namespace {

constexpr int FetchRows = 100000;
constexpr int InsertRows = 10000;

const char *const Columns = "ID INTEGER NOT NULL, CODIGO BIGINT, NOME VARCHAR(60), DESCRICAO VARCHAR(100), "
                            "PRECO NUMERIC(18,4), CUSTO NUMERIC(18,2), PESO DOUBLE PRECISION, DATA DATE, "
                            "ALTERADO TIMESTAMP, ATIVO CHAR(1)";
const char *const InsertSql = "INSERT INTO BENCH_INS (ID, CODIGO, NOME, DESCRICAO, PRECO, CUSTO, PESO, DATA, "
                              "ALTERADO, ATIVO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

struct Env {
  QTemporaryDir dir;
  db::ConnectionParams params;
  db::Connection conn;
  IMaster *master = fb_get_master_interface();
  IStatus *status = master->getStatus();
  ThrowStatusWrapper st{status};
  IAttachment *att = nullptr;

  Env() {
    params.database = dir.filePath("bench.fdb");
    db::Connection::CreateDatabase(params);
    conn.Open(params);
    conn.ExecSQL(QStringLiteral("CREATE TABLE BENCH (%1)").arg(Columns));
    conn.ExecSQL(QStringLiteral(
                     "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                     "INSERT INTO BENCH VALUES (:I, :I * 1000, 'Produto ' || :I, 'Descrição do produto número ' || :I, "
                     ":I / 7.0, :I / 3.0, :I * 0.25, DATEADD(:I / 100 DAY TO DATE '2020-01-01'), "
                     "DATEADD(:I SECOND TO TIMESTAMP '2020-01-01 00:00:00'), 'S'); I = I + 1; END END")
                     .arg(FetchRows));
    IProvider *prov = master->getDispatcher();
    IXpbBuilder *dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    att =
        prov->attachDatabase(&st, params.database.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    prov->release();
  }
  ~Env() {
    att->detach(&st);
    status->dispose();
  }
  void recreateInsertTable() {
    if (conn.TableExists("BENCH_INS")) conn.ExecSQL("DROP TABLE BENCH_INS");
    conn.ExecSQL(QStringLiteral("CREATE TABLE BENCH_INS (%1)").arg(Columns));
  }
};

Env *env = nullptr;

void FetchBare(benchmark::State &state) {
  for (auto _ : state) {
    ITransaction *tra = env->att->startTransaction(&env->st, 0, nullptr);
    IStatement *stmt = env->att->prepare(&env->st, tra, 0, "SELECT * FROM BENCH", 3, 0);
    IMessageMetadata *meta = stmt->getOutputMetadata(&env->st);
    std::vector<char> buffer(meta->getMessageLength(&env->st));
    IResultSet *rs = stmt->openCursor(&env->st, tra, nullptr, nullptr, meta, 0);
    int rows = 0;
    while (rs->fetchNext(&env->st, buffer.data()) == IStatus::RESULT_OK) {
      benchmark::DoNotOptimize(buffer.data());
      ++rows;
    }
    rs->close(&env->st);
    meta->release();
    stmt->free(&env->st);
    tra->commit(&env->st);
    if (rows != FetchRows) state.SkipWithError("wrong row count");
  }
}

void FetchDataset(benchmark::State &state) {
  for (auto _ : state) {
    db::Query q(env->conn);
    q.Open("SELECT * FROM BENCH");
    const auto &f = q.Fields();
    qint64 sum = 0;
    int rows = 0;
    for (; !q.Eof(); q.Next()) {
      sum += f[0]->AsInteger();
      sum += f[1]->AsInt64();
      sum += f[2]->AsString().size();
      sum += f[3]->AsString().size();
      sum += f[4]->AsCurrency().raw();
      sum += f[5]->AsCurrency().raw();
      sum += qint64(f[6]->AsFloat());
      sum += f[7]->AsDate().day();
      sum += f[8]->AsDateTime().time().second();
      sum += f[9]->AsString().size();
      ++rows;
    }
    benchmark::DoNotOptimize(sum);
    if (rows != FetchRows) state.SkipWithError("wrong row count");
  }
}

void InsertBare(benchmark::State &state) {
  for (auto _ : state) {
    state.PauseTiming();
    env->recreateInsertTable();
    state.ResumeTiming();
    ThrowStatusWrapper &st = env->st;
    ITransaction *tra = env->att->startTransaction(&st, 0, nullptr);
    IStatement *stmt = env->att->prepare(&st, tra, 0, InsertSql, 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *meta = stmt->getInputMetadata(&st);
    std::vector<char> buf(meta->getMessageLength(&st));
    unsigned off[10], nul[10];
    for (unsigned i = 0; i < 10; ++i) {
      off[i] = meta->getOffset(&st, i);
      nul[i] = meta->getNullOffset(&st, i);
    }
    char *b = buf.data();
    for (int i = 0; i < InsertRows; ++i) {
      for (unsigned c = 0; c < 10; ++c)
        *reinterpret_cast<short *>(b + nul[c]) = 0;
      *reinterpret_cast<qint32 *>(b + off[0]) = i;
      *reinterpret_cast<qint64 *>(b + off[1]) = qint64(i) * 1000;
      const QByteArray nome = QStringLiteral("Produto %1").arg(i).toUtf8();
      *reinterpret_cast<quint16 *>(b + off[2]) = quint16(nome.size());
      std::memcpy(b + off[2] + 2, nome.constData(), size_t(nome.size()));
      const QByteArray desc = QStringLiteral("Descrição do produto número %1").arg(i).toUtf8();
      *reinterpret_cast<quint16 *>(b + off[3]) = quint16(desc.size());
      std::memcpy(b + off[3] + 2, desc.constData(), size_t(desc.size()));
      *reinterpret_cast<qint64 *>(b + off[4]) = qint64(i) * 10000 + 1234;
      *reinterpret_cast<qint64 *>(b + off[5]) = qint64(i) * 100 + 12;
      *reinterpret_cast<double *>(b + off[6]) = i * 0.25;
      *reinterpret_cast<ISC_DATE *>(b + off[7]) = ISC_DATE(QDate(2020, 1, 1).addDays(i / 100).toJulianDay() - 2400001);
      ISC_TIMESTAMP *ts = reinterpret_cast<ISC_TIMESTAMP *>(b + off[8]);
      ts->timestamp_date = ISC_DATE(QDate(2020, 1, 1).toJulianDay() - 2400001);
      ts->timestamp_time = ISC_TIME(i % 86400) * 10000;
      std::memset(b + off[9], ' ', meta->getLength(&st, 9));
      b[off[9]] = 'S';
      stmt->execute(&st, tra, meta, b, nullptr, nullptr);
    }
    meta->release();
    stmt->free(&st);
    tra->commit(&st);
  }
}

void InsertDataset(benchmark::State &state) {
  for (auto _ : state) {
    state.PauseTiming();
    env->recreateInsertTable();
    state.ResumeTiming();
    db::Query q(env->conn);
    q.SetSQL("INSERT INTO BENCH_INS (ID, CODIGO, NOME, DESCRICAO, PRECO, CUSTO, PESO, DATA, ALTERADO, ATIVO) "
             "VALUES (:ID, :CODIGO, :NOME, :DESCRICAO, :PRECO, :CUSTO, :PESO, :DATA, :ALTERADO, :ATIVO)");
    db::Param &id = q.ParamByName("ID"), &codigo = q.ParamByName("CODIGO"), &nome = q.ParamByName("NOME"),
              &desc = q.ParamByName("DESCRICAO"), &preco = q.ParamByName("PRECO"), &custo = q.ParamByName("CUSTO"),
              &peso = q.ParamByName("PESO"), &data = q.ParamByName("DATA"), &alterado = q.ParamByName("ALTERADO"),
              &ativo = q.ParamByName("ATIVO");
    env->conn.StartTransaction();
    for (int i = 0; i < InsertRows; ++i) {
      id.SetAsInteger(i);
      codigo.SetAsInt64(qint64(i) * 1000);
      nome.SetAsString(QStringLiteral("Produto %1").arg(i));
      desc.SetAsString(QStringLiteral("Descrição do produto número %1").arg(i));
      preco.SetAsCurrency(Currency::fromRaw(qint64(i) * 10000 + 1234));
      custo.SetAsCurrency(Currency::fromScaled(qint64(i) * 100 + 12, 2));
      peso.SetAsFloat(i * 0.25);
      data.SetAsDate(QDate(2020, 1, 1).addDays(i / 100));
      alterado.SetAsDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0).addSecs(i % 86400)));
      ativo.SetAsString(QStringLiteral("S"));
      q.ExecSQL();
    }
    env->conn.Commit();
  }
}

// Collects each benchmark's median time per iteration for the ratios; the
// median of several repetitions keeps a busy machine from deciding the figure.
} // namespace

BENCHMARK(FetchBare)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->UseRealTime();
BENCHMARK(FetchDataset)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->UseRealTime();
BENCHMARK(InsertBare)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->UseRealTime();
BENCHMARK(InsertDataset)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->UseRealTime();

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Env e;
  env = &e;
  bench::Medianas medianas;
  benchmark::RunSpecifiedBenchmarks(&medianas);
  const auto ms = [&](const char *nome) { return medianas(nome) * 1e3; };
  auto line = [&](const char *what, const char *bare, const char *dataset, double budget) {
    const double b = ms(bare), d = ms(dataset);
    if (b > 0 && d > 0)
      std::printf("%-34s bare %8.2f ms  dataset %8.2f ms  ratio %.2f (budget %.1f)\n", what, b, d, d / b, budget);
  };
  std::printf("\n");
  line("(a) fetch 100,000 rows x 10 fields", "FetchBare", "FetchDataset", 1.5);
  line("(b) 10,000 parameterised inserts", "InsertBare", "InsertDataset", 1.2);
  env = nullptr;
  return 0;
}
