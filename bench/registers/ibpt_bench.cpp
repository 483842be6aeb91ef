// The IBPT import of a 15,000-line file in the public layout (read, goods rows
// kept, IBPT emptied and filled in one transaction) against a bare bulk insert
// of the same rows through the client library (one transaction: the delete,
// one prepared insert executed per row from values already in memory, commit).
// Prints both median times and their ratio (budget 1.5).
#include "registers/ibptax.h"

#include "core/migrador.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"

#include "bench/medianas.h"

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace Firebird;

namespace {

constexpr int Linhas = 15000;

struct Env {
  QTemporaryDir dir;
  db::ConnectionParams params;
  db::Connection conn;
  IMaster *master = fb_get_master_interface();
  IStatus *status = master->getStatus();
  ThrowStatusWrapper st{status};
  IAttachment *att = nullptr;
  QString arquivo;
  QList<TCadastroIBPT> linhas; // the rows the bare insert writes
  int gravadas = 0;

  Env() {
    params.database = dir.filePath("bench.fdb");
    db::Connection::CreateDatabase(params);
    conn.Open(params);
    TMigrador m(conn, false);
    m.CarregarFonte(QStringLiteral(":/MIGRACOES"));
    m.Preparar();
    m.Executar();
    if (m.Erros() > 0) throw Exception(m.Log().join(QLatin1Char('\n')));
    if (conn.InTransaction()) conn.Commit();

    QByteArray texto = "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;"
                       "vigenciafim;chave;versao;fonte\r\n";
    for (int i = 0; i < Linhas; ++i)
      texto += QStringLiteral("%1;;0;Mercadoria de teste numero %2 conforme a tabela de incidencia do IPI;%3;%4;18.00;"
                              "0.00;01/01/2027;31/03/2027;A1B2C3;27.1.A;IBPT/empresometro.com.br\r\n")
                   .arg(10000000 + i * 7)
                   .arg(i)
                   .arg(4.2 + (i % 10), 0, 'f', 2)
                   .arg(12.45 + (i % 7), 0, 'f', 2)
                   .toLatin1();
    arquivo = dir.filePath("TabelaIBPTaxSP.csv");
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) throw Exception(QStringLiteral("cannot write the file"));
    f.write(texto);
    f.close();
    TVORuIBPTax t;
    if (!t.AbrirTabela(arquivo)) throw Exception(QStringLiteral("the generated file does not read"));
    linhas = PrepararCadastroIBPT(t);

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
};

Env *env = nullptr;

// Bare: the same statement, its 13 values set in order straight into the message.
int bare() {
  ITransaction *tra = env->att->startTransaction(&env->st, 0, nullptr);
  env->att->execute(&env->st, tra, 0, "DELETE FROM IBPT", 3, nullptr, nullptr, nullptr, nullptr);
  IStatement *stmt = env->att->prepare(
      &env->st, tra, 0,
      "INSERT INTO IBPT (CODIGO, EX, TIPO, DESCRICAO, NACIONALFEDERAL, IMPORTADOSFEDERAL, ESTADUAL, MUNICIPAL, "
      "VIGENCIAINICIO, VIGENCIAFIM, CHAVE, VERSAO, FONTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      3, IStatement::PREPARE_PREFETCH_METADATA);
  IMessageMetadata *in = stmt->getInputMetadata(&env->st);
  std::vector<char> msg(in->getMessageLength(&env->st));
  const auto texto = [&](unsigned i, const QByteArray &v) {
    *reinterpret_cast<short *>(msg.data() + in->getNullOffset(&env->st, i)) = 0;
    char *c = msg.data() + in->getOffset(&env->st, i);
    *reinterpret_cast<quint16 *>(c) = quint16(v.size());
    std::memcpy(c + 2, v.constData(), size_t(v.size()));
  };
  const auto inteiro = [&](unsigned i, int v) {
    *reinterpret_cast<short *>(msg.data() + in->getNullOffset(&env->st, i)) = 0;
    *reinterpret_cast<int *>(msg.data() + in->getOffset(&env->st, i)) = v;
  };
  const auto real = [&](unsigned i, double v) {
    *reinterpret_cast<short *>(msg.data() + in->getNullOffset(&env->st, i)) = 0;
    *reinterpret_cast<double *>(msg.data() + in->getOffset(&env->st, i)) = v;
  };
  int n = 0;
  for (const TCadastroIBPT &l : env->linhas) {
    texto(0, l.NCM.toUtf8());
    inteiro(1, l.Ex);
    inteiro(2, l.Tabela);
    texto(3, l.Descricao.toUtf8());
    real(4, l.AliqFedNacional);
    real(5, l.AliqFedImportado);
    real(6, l.AliqEstadual);
    real(7, l.AliqMunicipal);
    texto(8, l.VigenciaInicio.toUtf8());
    texto(9, l.VigenciaFim.toUtf8());
    texto(10, l.Chave.toUtf8());
    texto(11, l.Versao.toUtf8());
    texto(12, l.Fonte.toUtf8());
    stmt->execute(&env->st, tra, in, msg.data(), nullptr, nullptr);
    ++n;
  }
  in->release();
  stmt->free(&env->st);
  tra->commit(&env->st);
  return n;
}

// The import: the file read and checked, its goods rows kept, the table replaced.
int importa() {
  TVORuIBPTax t;
  if (!t.AbrirTabela(env->arquivo)) return 0;
  const QList<TCadastroIBPT> linhas = PrepararCadastroIBPT(t);
  GravarIBPT(env->conn, linhas);
  return int(linhas.size());
}

void IbptBare(benchmark::State &state) {
  for (auto _ : state)
    env->gravadas = bare();
  if (env->gravadas != Linhas) state.SkipWithError("wrong row count");
}

void IbptImportacao(benchmark::State &state) {
  int n = 0;
  for (auto _ : state)
    n = importa();
  if (n != Linhas) state.SkipWithError("the import kept other rows");
}

} // namespace

BENCHMARK(IbptBare)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5)->ReportAggregatesOnly()->UseRealTime();
BENCHMARK(IbptImportacao)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5)->ReportAggregatesOnly()->UseRealTime();

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Env e;
  env = &e;
  bench::Medianas medianas;
  benchmark::RunSpecifiedBenchmarks(&medianas);
  const auto ms = [&](const char *nome) { return medianas(nome) * 1e3; };
  const double b = ms("IbptBare"), l = ms("IbptImportacao");
  if (b > 0 && l > 0)
    std::printf("\nIBPT import (%d lines): bare insert %8.3f ms  import %8.3f ms  ratio %.2f (budget 1.5)\n", Linhas, b,
                l, l / b);
  env = nullptr;
  return 0;
}
