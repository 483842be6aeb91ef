// Program entry. The same sources make the current program and the earlier
// build, which starts without running or checking the migrations.
#include "programa.h"

#include "platform/ui/errors.h"

#include <QFileInfo>

int main(int argc, char **argv) {
  ui::Application app(argc, argv);
  TOpcoesPrograma opcoes;
  opcoes.nomeDoPrograma = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
#ifdef TARVENDO_VERSAO_ANTERIOR
  opcoes.aplicarMigracoes = false;
#endif
  try {
    TPrograma programa(opcoes);
    return programa.Executar();
  } catch (const std::exception &e) {
    // Raised outside the message loop (while starting or ending): told, logged, and an error exit.
    ui::reportException(e);
  } catch (...) {
    ui::reportUnknownException();
  }
  return TPrograma::SaidaComErro;
}
