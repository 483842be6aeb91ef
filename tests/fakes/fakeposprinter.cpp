#include "fakes/fakeposprinter.h"

#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace fakes {

FakePosPrinter::FakePosPrinter(Transporte t) : transporte_(t) {
  if (t == Transporte::Tcp) {
    escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int um = 1;
    ::setsockopt(escuta_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(escuta_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(escuta_, 4) != 0)
      throw std::runtime_error("fake printer: cannot listen on 127.0.0.1");
    socklen_t len = sizeof a;
    ::getsockname(escuta_, reinterpret_cast<sockaddr *>(&a), &len);
    porta_ = QStringLiteral("TCP:127.0.0.1:%1").arg(ntohs(a.sin_port));
  } else {
    escuta_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (escuta_ < 0 || ::grantpt(escuta_) != 0 || ::unlockpt(escuta_) != 0)
      throw std::runtime_error("fake printer: no pseudo-terminal");
    porta_ = QString::fromLocal8Bit(::ptsname(escuta_));
    escravo_ = ::open(::ptsname(escuta_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    ::tcgetattr(escravo_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(escravo_, TCSANOW, &tio);
    tio = {};
    ::tcgetattr(escuta_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(escuta_, TCSANOW, &tio);
    cliente_ = escuta_;
  }
  thread_ = std::thread([this] { laco(); });
}

FakePosPrinter::~FakePosPrinter() {
  parar_ = true;
  thread_.join();
  if (transporte_ == Transporte::Tcp && cliente_ >= 0)
    ::close(cliente_);
  if (escravo_ >= 0)
    ::close(escravo_);
  ::close(escuta_);
}

QByteArray FakePosPrinter::recebido() const {
  std::lock_guard<std::mutex> l(mutex_);
  return recebido_;
}

void FakePosPrinter::limpar() {
  std::lock_guard<std::mutex> l(mutex_);
  recebido_.clear();
  analisado_ = 0;
}

QByteArray FakePosPrinter::esperar(qsizetype tamanho, int ms) const {
  const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < fim) {
    {
      std::lock_guard<std::mutex> l(mutex_);
      if (recebido_.size() >= tamanho)
        return recebido_;
    }
    QThread::msleep(2);
  }
  return recebido();
}

void FakePosPrinter::laco() {
  while (!parar_) {
    pollfd p[2];
    int n = 0;
    if (transporte_ == Transporte::Tcp) {
      p[n++] = {escuta_, POLLIN, 0};
      if (cliente_ >= 0)
        p[n++] = {cliente_, POLLIN, 0};
    } else {
      p[n++] = {escuta_, POLLIN, 0};
    }
    if (::poll(p, nfds_t(n), 20) <= 0)
      continue;
    if (transporte_ == Transporte::Tcp) {
      if (p[0].revents & POLLIN) {
        const int c = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) {
          if (cliente_ >= 0)
            ::close(cliente_);
          cliente_ = c;
          ++conexoes_;
          continue;
        }
      }
      if (n > 1 && (p[1].revents & (POLLIN | POLLHUP | POLLERR)))
        processar(cliente_);
    } else if (p[0].revents & POLLIN) {
      processar(escuta_);
    }
  }
}

void FakePosPrinter::processar(int fd) {
  char buf[4096];
  const ssize_t n = ::read(fd, buf, sizeof buf);
  if (n <= 0) {
    if (transporte_ == Transporte::Tcp) {
      ::close(cliente_);
      cliente_ = -1;
    }
    return;
  }
  QByteArray respostas;
  {
    std::lock_guard<std::mutex> l(mutex_);
    recebido_.append(buf, n);
    const QByteArray &r = recebido_;
    qsizetype i = analisado_;
    for (; i + 2 < r.size(); ++i) {
      const auto a = uint8_t(r[i]), b = uint8_t(r[i + 1]), c = uint8_t(r[i + 2]);
      if (a == 0x10 && b == 0x04) {
        // Fixed bits 1 and 4 are always set in an Epson status byte.
        uint8_t s = 0x12;
        bool conhece = true;
        switch (c) {
        case 1: // printer: drawer pin (bit 2 set when closed), off line (bit 3)
          if (!gavetaAberta)
            s |= 0x04;
          if (tampaAberta || semPapel)
            s |= 0x08;
          break;
        case 2: // off-line cause: cover (bit 2), stopped by paper end (bit 5)
          if (tampaAberta)
            s |= 0x04;
          if (semPapel)
            s |= 0x20;
          break;
        case 4: // roll sensor: near end (bits 2,3), end (bits 5,6)
          if (poucoPapel || semPapel)
            s |= 0x0C;
          if (semPapel)
            s |= 0x60;
          break;
        default: conhece = false; // no slip station on this model
        }
        if (conhece && !mudo)
          respostas += char(s);
        i += 2;
      } else if (a == 0x1D && b == 0x49) {
        QByteArray resp;
        switch (c) {
        case 0x41: resp = QByteArray("_1.01 ESC/POS") + '\0'; break;
        case 0x42: resp = QByteArray("_EPSON") + '\0'; break;
        case 0x43: resp = QByteArray("_TM-T20X") + '\0'; break;
        case 0x44: resp = QByteArray("_X5YF012345") + '\0'; break;
        case 0x02:
        case 0x32: resp = QByteArray(1, char(guilhotina ? 0x02 : 0x00)); break;
        default: break;
        }
        if (!mudo)
          respostas += resp;
        i += 2;
      }
    }
    analisado_ = i;
  }
  if (!respostas.isEmpty())
    responder(fd, respostas);
}

void FakePosPrinter::responder(int fd, const QByteArray &resp) {
  qsizetype feito = 0;
  while (feito < resp.size()) {
    const ssize_t n = ::write(fd, resp.constData() + feito, size_t(resp.size() - feito));
    if (n <= 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    feito += n;
  }
}

} // namespace fakes
