#pragma once
// SIGTERM, SIGINT and SIGHUP end the program in order: every event loop is
// left, every window is closed as its close would (open work cancelled), and
// the caller then frees the modules, which detaches the database and releases
// the single-instance lock. The database client library installs handlers of
// its own when it first attaches; Retomar takes the signals back afterwards.
#include <QObject>
#include <memory>

namespace ui {
class MessageServiceScope;
}
class QSocketNotifier;

class TEncerramentoPorSinal : public QObject {
  Q_OBJECT
public:
  TEncerramentoPorSinal();
  ~TEncerramentoPorSinal() override;
  TEncerramentoPorSinal(const TEncerramentoPorSinal &) = delete;
  TEncerramentoPorSinal &operator=(const TEncerramentoPorSinal &) = delete;

  // Installs the handlers again (after a library replaced them).
  void Retomar();
  // A signal has asked the program to end.
  bool Solicitado() const { return sinal_ != 0; }
  int Sinal() const { return sinal_; }

private:
  void Encerrar();

  std::unique_ptr<QSocketNotifier> notificador_;
  // While ending, boxes are not shown: nobody is there to answer them.
  std::unique_ptr<ui::MessageServiceScope> silencio_;
  int sinal_ = 0;
};
