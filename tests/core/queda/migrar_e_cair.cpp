// Runs the migration runner over a database file and kills itself (SIGKILL,
// as "kill -9" would) just before the given statement of the given step:
//   migrar_e_cair <database> <script file> <step id> <statement>
// Exits normally when that point is never reached.
#include "core/migracoes.h"
#include "core/migrador.h"

#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <cstdio>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr, "usage: migrar_e_cair <database> <script> <step id> <statement>\n");
    return 2;
  }
  QFile script(QString::fromLocal8Bit(argv[2]));
  if (!script.open(QIODevice::ReadOnly)) return 2;
  const QString etapa = QString::fromLocal8Bit(argv[3]);
  const int comando = QString::fromLocal8Bit(argv[4]).toInt();
  db::ConnectionParams p;
  p.user = QStringLiteral("SYSDBA");
  p.database = QString::fromLocal8Bit(argv[1]);
  db::Connection conexao;
  conexao.Open(p);
  TMigrador runner(conexao, false);
  runner.NomeComputador = QStringLiteral("queda");
  runner.DefinirFonte(LinhasDoScript(QString::fromUtf8(script.readAll())));
  runner.AntesDoComando = [&](const TMigracao &m, int i) {
    if (m.ID == etapa && i == comando) std::raise(SIGKILL);
  };
  runner.Preparar();
  runner.Executar();
  // What went wrong or was retried, for whoever runs it by hand.
  for (const QString &linha : runner.Log())
    if (linha.contains(QLatin1String("ERRO")) || linha.contains(QLatin1String("repetindo")))
      std::fprintf(stderr, "%s\n", qPrintable(linha));
  return runner.Erros() == 0 ? 0 : 1;
}
