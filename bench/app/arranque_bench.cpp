// Start-up of the program up to its login window, against the yardsticks
// measured in the same run: a bare Qt Widgets program showing a window plus the
// database client connecting to the same file (budget: 1.3x), and the resident
// memory at the login window against the bare Qt Widgets program's (budget:
// 1.5x). Offscreen, on an up-to-date embedded database with a company and a user.
#include "core/migracoes.h"
#include "core/migrador.h"

#include "platform/db/connection.h"
#include "platform/rtl/exception.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kRodadas = 7;

struct Medida {
  double ms = 0;
  double rssMb = 0;
};

double rssMb(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &linha : f.readAll().split('\n'))
    if (linha.startsWith("VmRSS:")) return linha.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}

QProcessEnvironment ambiente(const QString &pasta) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), pasta);
  env.insert(QStringLiteral("TARVENDO_AVISAR_LOGIN"), QStringLiteral("1"));
  return env;
}

// Start to the "login" line; the resident memory read at that moment; then ended.
Medida janela(const QString &programa, const QString &pasta) {
  QProcess p;
  p.setProcessEnvironment(ambiente(pasta));
  p.setProcessChannelMode(QProcess::SeparateChannels);
  QElapsedTimer t;
  t.start();
  p.start(programa, {});
  if (!p.waitForStarted()) throw Exception(QStringLiteral("nao iniciou: ") + programa);
  QByteArray saida;
  while (!saida.contains("login\n")) {
    if (!p.waitForReadyRead(20000))
      throw Exception(QStringLiteral("sem janela: ") + programa + QLatin1Char(' ') +
                      QString::fromLocal8Bit(p.readAllStandardError()));
    saida += p.readAllStandardOutput();
  }
  Medida m;
  m.ms = t.nsecsElapsed() / 1e6;
  m.rssMb = rssMb(p.processId());
  p.terminate(); // SIGTERM: the program ends in order
  if (!p.waitForFinished(5000)) {
    p.kill();
    p.waitForFinished();
  }
  return m;
}

double conexao(const QString &banco) {
  QProcess p;
  QElapsedTimer t;
  t.start();
  p.start(QStringLiteral(ARRANQUE_CONEXAO), {banco});
  if (!p.waitForFinished(20000) || p.exitCode() != 0)
    throw Exception(QStringLiteral("conexao falhou: ") + QString::fromLocal8Bit(p.readAllStandardError()));
  return t.nsecsElapsed() / 1e6;
}

double mediana(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The program beside its Banco.ini, on a migrated database with a company and a user.
QString preparar(const QTemporaryDir &dir) {
  const QString banco = dir.filePath(QStringLiteral("TARVENDO.FDB"));
  db::ConnectionParams p;
  p.database = banco;
  db::Connection::CreateDatabase(p, 16384);
  {
    db::Connection c;
    c.Open(p);
    TMigrador m(c, false);
    m.CarregarFonte(QStringLiteral(":/MIGRACOES"));
    m.Preparar();
    m.Executar();
    if (m.Erros() > 0) throw Exception(m.Log().join(QLatin1Char('\n')));
    c.ExecSQL(QStringLiteral("INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA) VALUES (1, 'EMPRESA', 'EMPRESA')"));
    c.ExecSQL(QStringLiteral("INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, ECAIXA, ATIVO, SUPERVISOR) "
                             "VALUES (1, 'ADMIN', 'x', 'C', 'S', 'S')"));
    c.Close();
  }
  const QString programa = dir.filePath(QStringLiteral("tarvendo"));
  if (::link(TARVENDO_PROGRAMA, qPrintable(programa)) != 0 && !QFile::copy(QStringLiteral(TARVENDO_PROGRAMA), programa))
    throw Exception(QStringLiteral("nao copiou o programa"));
  QFile ini(dir.filePath(QStringLiteral("Banco.ini")));
  if (!ini.open(QIODevice::WriteOnly)) throw Exception(QStringLiteral("Banco.ini"));
  ini.write((QStringLiteral("[BD]\nUSER=SYSDBA\nIP=\nPath=") + banco + QStringLiteral("\n")).toUtf8());
  return programa;
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  try {
    QTemporaryDir dir;
    const QString programa = preparar(dir);
    const QString banco = dir.filePath(QStringLiteral("TARVENDO.FDB"));
    const QString base = QStringLiteral(ARRANQUE_BASE);
    // Warm-up: the files in the page cache, the database's first attach done.
    janela(programa, dir.path());
    janela(base, dir.path());
    conexao(banco);
    QList<double> tPrograma, tBase, tConexao, tRazao, mPrograma, mBase, mRazao;
    for (int i = 0; i < kRodadas; ++i) {
      // In turn, so that a drift of the machine's speed touches all three alike.
      const Medida a = janela(programa, dir.path());
      const Medida b = janela(base, dir.path());
      const double c = conexao(banco);
      tPrograma << a.ms;
      tBase << b.ms;
      tConexao << c;
      tRazao << a.ms / (b.ms + c);
      mPrograma << a.rssMb;
      mBase << b.rssMb;
      mRazao << a.rssMb / b.rssMb;
    }
    std::printf("start to login window (median of %d, ms): program %.1f; bare Qt Widgets %.1f + database connect "
                "%.1f = %.1f\n",
                kRodadas, mediana(tPrograma), mediana(tBase), mediana(tConexao), mediana(tBase) + mediana(tConexao));
    std::printf("start-up ratio: %.2fx (budget 1.3x)\n", mediana(tRazao));
    std::printf("resident memory at the login window (median, MB): program %.1f; bare Qt Widgets %.1f\n",
                mediana(mPrograma), mediana(mBase));
    std::printf("memory ratio: %.2fx (budget 1.5x)\n", mediana(mRazao));
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
