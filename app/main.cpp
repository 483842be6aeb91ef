// Program entry. The same sources make the current program and the earlier
// build, which starts without running or checking the migrations.
#include "programa.h"

#include "platform/ui/errors.h"

#include <QEvent>
#include <QFileInfo>
#include <QWidget>
#include <cstdio>

namespace {

// The start-up benchmark times the start up to the login window: with
// TARVENDO_AVISAR_LOGIN set, the program writes "login" on stdout when that
// window first shows.
class TAvisoLogin : public QObject {
public:
  bool eventFilter(QObject *objeto, QEvent *evento) override {
    if (evento->type() == QEvent::Show && objeto->objectName() == QLatin1String("frmAcesso") &&
        objeto->isWidgetType()) {
      std::fputs("login\n", stdout);
      std::fflush(stdout);
      QCoreApplication::instance()->removeEventFilter(this);
    }
    return false;
  }
};

} // namespace

int main(int argc, char **argv) {
  ui::Application app(argc, argv);
  TAvisoLogin aviso;
  if (qEnvironmentVariableIsSet("TARVENDO_AVISAR_LOGIN")) app.installEventFilter(&aviso);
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
