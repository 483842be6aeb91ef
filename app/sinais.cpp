#include "sinais.h"

#include "platform/ui/messages.h"

#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSinais[] = {SIGTERM, SIGINT, SIGHUP};

// The handler may only write to the pipe; the event loop does the rest.
int fdEscrita = -1;
struct sigaction anteriores[3];

void aoSinal(int sinal) {
  const int salvo = errno;
  const unsigned char byte = static_cast<unsigned char>(sinal);
  if (fdEscrita >= 0 && ::write(fdEscrita, &byte, 1) < 0) {
    // nothing more can be done inside a handler
  }
  errno = salvo;
}

// Answers every box without showing it and leaves its text on stderr.
class TMensagensAoEncerrar : public ui::MessageService {
public:
  void notify(ui::MessageKind, const QString &title, const QString &text) override {
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
  }
  bool confirm(const QString &, const QString &) override { return false; }
  std::optional<QString> input(const QString &, const QString &, const QString &, bool) override {
    return std::nullopt;
  }
};

TMensagensAoEncerrar &mensagensAoEncerrar() {
  static TMensagensAoEncerrar servico;
  return servico;
}

int fdLeitura = -1;

} // namespace

TEncerramentoPorSinal::TEncerramentoPorSinal() {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) {
    std::perror("socketpair");
    return;
  }
  fdLeitura = fds[0];
  fdEscrita = fds[1];
  for (int i = 0; i < 3; ++i)
    sigaction(kSinais[i], nullptr, &anteriores[i]);
  notificador_ = std::make_unique<QSocketNotifier>(fdLeitura, QSocketNotifier::Read);
  connect(notificador_.get(), &QSocketNotifier::activated, this, [this] {
    unsigned char byte = 0;
    while (::read(fdLeitura, &byte, 1) == 1)
      if (sinal_ == 0) sinal_ = byte;
    Encerrar();
  });
  Retomar();
}

TEncerramentoPorSinal::~TEncerramentoPorSinal() {
  if (fdEscrita < 0) return;
  for (int i = 0; i < 3; ++i)
    sigaction(kSinais[i], &anteriores[i], nullptr);
  notificador_.reset();
  ::close(fdEscrita);
  ::close(fdLeitura);
  fdEscrita = fdLeitura = -1;
}

void TEncerramentoPorSinal::Retomar() {
  if (fdEscrita < 0) return;
  struct sigaction sa = {};
  sa.sa_handler = aoSinal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (const int s : kSinais)
    sigaction(s, &sa, nullptr);
}

void TEncerramentoPorSinal::Encerrar() {
  if (silencio_) return; // already ending
  silencio_ = std::make_unique<ui::MessageServiceScope>(&mensagensAoEncerrar());
  // Leaving every loop first makes a modal window's or a close question's own
  // loop return at once, so closing the windows below cannot block.
  QCoreApplication::exit(0);
  QApplication::closeAllWindows();
}
