#pragma once
// A receipt printer on 127.0.0.1 (TCP) or on a pseudo-terminal (serial): it
// records every byte it gets and answers the real-time status requests
// (DLE EOT n) and the identity requests (GS I n) as an Epson printer does.
// Requests it does not know get no answer, like the real printer.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace fakes {

class FakePosPrinter {
public:
  enum class Transporte { Tcp, Pty };
  explicit FakePosPrinter(Transporte t = Transporte::Tcp);
  ~FakePosPrinter();
  FakePosPrinter(const FakePosPrinter &) = delete;
  FakePosPrinter &operator=(const FakePosPrinter &) = delete;

  // The port name for the printer component: "TCP:127.0.0.1:<n>" or "/dev/pts/<n>".
  QString porta() const { return porta_; }

  // Printer state the answers report.
  std::atomic<bool> tampaAberta{false};
  std::atomic<bool> semPapel{false};
  std::atomic<bool> poucoPapel{false};
  std::atomic<bool> gavetaAberta{false};
  std::atomic<bool> guilhotina{true};
  std::atomic<bool> mudo{false}; // answers nothing at all (a printer switched off)

  // Everything received so far, requests included.
  QByteArray recebido() const;
  void limpar();
  // Waits until at least `tamanho` bytes arrived (or the time is up); returns what arrived.
  QByteArray esperar(qsizetype tamanho, int ms = 3000) const;
  int conexoes() const { return conexoes_; }

private:
  void laco();
  void processar(int fd);
  void responder(int fd, const QByteArray &resp);

  Transporte transporte_;
  QString porta_;
  int escuta_ = -1;  // TCP listening socket or pty master
  int escravo_ = -1; // our own hold on the pty slave, so the master never sees EIO
  int cliente_ = -1;
  std::atomic<bool> parar_{false};
  std::atomic<int> conexoes_{0};
  mutable std::mutex mutex_;
  QByteArray recebido_;
  qsizetype analisado_ = 0;
  std::thread thread_;
};

} // namespace fakes
