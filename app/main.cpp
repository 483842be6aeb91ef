// Program entry. The same sources make the current program and the earlier
// build, which starts without running or checking the migrations.
#include "programa.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  TOpcoesPrograma opcoes;
  opcoes.nomeDoPrograma = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
#ifdef TARVENDO_VERSAO_ANTERIOR
  opcoes.aplicarMigracoes = false;
#endif
  TPrograma programa(opcoes);
  return programa.Executar();
}
