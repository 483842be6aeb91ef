#include "platform/device/vorudevice.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace device {

class PortaImpl {
public:
  virtual ~PortaImpl() = default;
  virtual void abrir() = 0;
  virtual void fechar() = 0;
  virtual void escrever(const QByteArray &dados) = 0;
  // Whatever arrives within the time left, up to `max` bytes; empty at time-out.
  virtual QByteArray ler(int max, int timeoutMs) = 0;
  virtual void limpar() {}
};

QStringList portasSeriaisPresentes(int maximo) {
  static const QRegularExpression ttyS(QStringLiteral("^ttyS(\\d+)$"));
  QStringList portas;
  for (const QSerialPortInfo &p : QSerialPortInfo::availablePorts()) {
    const QRegularExpressionMatch m = ttyS.match(p.portName());
    if (!m.hasMatch()) {
      portas << p.systemLocation();
      continue;
    }
    const int n = m.captured(1).toInt() + 1;
    if (n <= maximo) portas << QStringLiteral("COM") + QString::number(n);
  }
  return portas;
}

namespace {

QString erroSistema() { return QString::fromLocal8Bit(std::strerror(errno)); }

// A file descriptor port: files, parallel and USB printer devices, sockets.
class PortaFd : public PortaImpl {
public:
  ~PortaFd() override { PortaFd::fechar(); }
  void fechar() override {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = -1;
  }
  void escrever(const QByteArray &dados) override {
    qsizetype feito = 0;
    while (feito < dados.size()) {
      const ssize_t n = ::write(fd_, dados.constData() + feito, size_t(dados.size() - feito));
      if (n < 0) {
        if (errno == EINTR)
          continue;
        if (errno == EAGAIN) {
          pollfd p{fd_, POLLOUT, 0};
          if (::poll(&p, 1, 5000) <= 0)
            throw EVORuDeviceException(QStringLiteral("Erro ao escrever na porta: tempo esgotado"));
          continue;
        }
        throw EVORuDeviceException(QStringLiteral("Erro ao escrever na porta: ") + erroSistema());
      }
      feito += n;
    }
  }
  QByteArray ler(int max, int timeoutMs) override {
    QByteArray out;
    pollfd p{fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, timeoutMs);
    if (r <= 0 || !(p.revents & POLLIN))
      return out;
    out.resize(max);
    const ssize_t n = ::read(fd_, out.data(), size_t(max));
    out.resize(n > 0 ? n : 0);
    return out;
  }
  void limpar() override {
    char lixo[256];
    pollfd p{fd_, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) && ::read(fd_, lixo, sizeof lixo) > 0) {
    }
  }

protected:
  int fd_ = -1;
};

class PortaArquivo : public PortaFd {
public:
  PortaArquivo(QString caminho, bool anexar) : caminho_(std::move(caminho)), anexar_(anexar) {}
  void abrir() override {
    const QByteArray c = caminho_.toLocal8Bit();
    fd_ = ::open(c.constData(), anexar_ ? (O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC) : (O_RDWR | O_CLOEXEC), 0644);
    if (fd_ < 0)
      throw EVORuDeviceException(QStringLiteral("Erro ao abrir a porta ") + caminho_ + QStringLiteral(": ") +
                                 erroSistema());
  }
  QByteArray ler(int max, int timeoutMs) override { return anexar_ ? QByteArray() : PortaFd::ler(max, timeoutMs); }

private:
  QString caminho_;
  bool anexar_;
};

class PortaTcp : public PortaFd {
public:
  PortaTcp(QString host, QString porta) : host_(std::move(host)), porta_(std::move(porta)) {}
  void abrir() override {
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo *lista = nullptr;
    const QByteArray h = host_.toUtf8(), p = porta_.toUtf8();
    if (::getaddrinfo(h.constData(), p.constData(), &dica, &lista) != 0 || !lista)
      throw EVORuDeviceException(QStringLiteral("Endereço não encontrado: ") + host_);
    QString erro;
    for (addrinfo *a = lista; a && fd_ < 0; a = a->ai_next) {
      const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
      if (s < 0)
        continue;
      int r = ::connect(s, a->ai_addr, a->ai_addrlen);
      if (r < 0 && errno == EINPROGRESS) {
        pollfd pf{s, POLLOUT, 0};
        r = ::poll(&pf, 1, 3000) == 1 ? 0 : -1;
        int so = 0;
        socklen_t len = sizeof so;
        if (r == 0 && (::getsockopt(s, SOL_SOCKET, SO_ERROR, &so, &len) != 0 || so != 0)) {
          errno = so;
          r = -1;
        }
      }
      if (r == 0)
        fd_ = s;
      else {
        erro = erroSistema();
        ::close(s);
      }
    }
    ::freeaddrinfo(lista);
    if (fd_ < 0)
      throw EVORuDeviceException(QStringLiteral("Erro ao conectar em ") + host_ + QStringLiteral(":") + porta_ +
                                 QStringLiteral(": ") + erro);
  }

private:
  QString host_, porta_;
};

// The bytes wait in memory and go to the queue as one raw job when the port closes.
class PortaRaw : public PortaImpl {
public:
  explicit PortaRaw(QString fila) : fila_(std::move(fila)) {}
  void abrir() override {
    // A queue name starting with "-" would read as an option of lp.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.@/-]*$"));
    if (!valido.match(fila_).hasMatch())
      throw EVORuDeviceException(QStringLiteral("Fila de impressão inválida: ") + fila_);
    dados_.clear();
    aberta_ = true;
  }
  void fechar() override {
    if (!aberta_)
      return;
    aberta_ = false;
    if (dados_.isEmpty())
      return;
    QProcess lp;
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), fila_, QStringLiteral("-o"), QStringLiteral("raw")});
    if (!lp.waitForStarted(5000))
      throw EVORuDeviceException(QStringLiteral("Não foi possível chamar o lp para a fila ") + fila_);
    lp.write(dados_);
    lp.closeWriteChannel();
    dados_.clear();
    if (!lp.waitForFinished(30000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
      throw EVORuDeviceException(QStringLiteral("Erro ao enviar para a fila ") + fila_ + QStringLiteral(": ") +
                                 QString::fromLocal8Bit(lp.readAllStandardError()).trimmed());
  }
  void escrever(const QByteArray &dados) override { dados_ += dados; }
  QByteArray ler(int, int) override { return {}; }

private:
  QString fila_;
  QByteArray dados_;
  bool aberta_ = false;
};

class PortaSerial : public PortaImpl {
public:
  PortaSerial(QString nome, const ParamsSerial &p) : nome_(std::move(nome)), params_(p) {}
  void abrir() override {
    porta_ = std::make_unique<QSerialPort>();
    porta_->setPortName(nome_);
    if (!porta_->open(QIODevice::ReadWrite))
      throw EVORuDeviceException(QStringLiteral("Erro ao abrir a porta ") + nome_ + QStringLiteral(": ") +
                                 porta_->errorString());
    porta_->setBaudRate(params_.Baud);
    porta_->setDataBits(static_cast<QSerialPort::DataBits>(params_.DataBits));
    porta_->setParity(params_.Paridade == 'E'   ? QSerialPort::EvenParity
                      : params_.Paridade == 'O' ? QSerialPort::OddParity
                                                : QSerialPort::NoParity);
    porta_->setStopBits(params_.StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    porta_->setFlowControl(params_.HardFlow   ? QSerialPort::HardwareControl
                           : params_.SoftFlow ? QSerialPort::SoftwareControl
                                              : QSerialPort::NoFlowControl);
  }
  void fechar() override {
    if (porta_)
      porta_->close();
    porta_.reset();
  }
  void escrever(const QByteArray &dados) override {
    if (porta_->write(dados) != dados.size())
      throw EVORuDeviceException(QStringLiteral("Erro ao escrever na porta: ") + porta_->errorString());
    QDeadlineTimer prazo(5000 + dados.size() * 10000LL / std::max(1, params_.Baud) * 1000);
    while (porta_->bytesToWrite() > 0)
      if (!porta_->waitForBytesWritten(int(std::max<qint64>(1, prazo.remainingTime()))))
        throw EVORuDeviceException(QStringLiteral("Erro ao escrever na porta: tempo esgotado"));
  }
  QByteArray ler(int max, int timeoutMs) override {
    if (porta_->bytesAvailable() == 0 && !porta_->waitForReadyRead(timeoutMs))
      return {};
    return porta_->read(max);
  }
  void limpar() override {
    porta_->clear(QSerialPort::Input);
    porta_->readAll();
  }

private:
  QString nome_;
  ParamsSerial params_;
  std::unique_ptr<QSerialPort> porta_;
};

class PortaHook : public PortaImpl {
public:
  explicit PortaHook(TVORuDevice &d) : d_(d) {}
  void abrir() override {
    if (d_.HookAtivar)
      d_.HookAtivar(d_.Porta());
  }
  void fechar() override {
    if (d_.HookDesativar)
      d_.HookDesativar();
  }
  void escrever(const QByteArray &dados) override {
    if (!d_.HookEnviaString)
      throw EVORuDeviceException(QStringLiteral("Porta USB sem biblioteca associada"));
    d_.HookEnviaString(dados);
  }
  QByteArray ler(int max, int timeoutMs) override {
    const QByteArray r = d_.HookLeString ? d_.HookLeString(max, timeoutMs) : QByteArray();
    if (r.isEmpty())
      QThread::msleep(std::min(5, std::max(0, timeoutMs))); // libraries answer at once or never
    return r;
  }

private:
  TVORuDevice &d_;
};

QString nomeSerial(const QString &porta) {
  static const QRegularExpression com(QStringLiteral("^COM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
  const auto m = com.match(porta);
  if (m.hasMatch())
    return QStringLiteral("/dev/ttyS") + QString::number(std::max(0, m.captured(1).toInt() - 1));
  return porta;
}

} // namespace

QString nomeTipoDevice(TipoDevice t) {
  switch (t) {
  case TipoDevice::dtNenhum: return QStringLiteral("Nenhum");
  case TipoDevice::dtFile: return QStringLiteral("File");
  case TipoDevice::dtSerial: return QStringLiteral("Serial");
  case TipoDevice::dtParallel: return QStringLiteral("Parallel");
  case TipoDevice::dtTCP: return QStringLiteral("TCP");
  case TipoDevice::dtRawPrinter: return QStringLiteral("RawPrinter");
  case TipoDevice::dtUSB: return QStringLiteral("USB");
  case TipoDevice::dtHook: return QStringLiteral("Hook");
  }
  return {};
}

TipoDevice tipoDaPorta(const QString &porta) {
  const QString p = porta.trimmed();
  const QString u = p.toUpper();
  if (p.isEmpty())
    return TipoDevice::dtNenhum;
  if (u.startsWith(QLatin1String("TCP:")))
    return TipoDevice::dtTCP;
  if (u.startsWith(QLatin1String("RAW:")))
    return TipoDevice::dtRawPrinter;
  if (u == QLatin1String("USB") || u.startsWith(QLatin1String("USB:")))
    return TipoDevice::dtHook;
  static const QRegularExpression com(QStringLiteral("^COM\\d+$")), lpt(QStringLiteral("^LPT\\d+$"));
  if (com.match(u).hasMatch() || p.startsWith(QLatin1String("/dev/tty")) || p.startsWith(QLatin1String("/dev/pts/")))
    return TipoDevice::dtSerial;
  if (lpt.match(u).hasMatch() || p.startsWith(QLatin1String("/dev/lp")))
    return TipoDevice::dtParallel;
  if (p.startsWith(QLatin1String("/dev/usb/")))
    return TipoDevice::dtUSB;
  return TipoDevice::dtFile;
}

TVORuDevice::TVORuDevice() = default;
TVORuDevice::~TVORuDevice() {
  try {
    Desativar();
  } catch (...) {
  }
}

void TVORuDevice::SetPorta(const QString &p) {
  if (p == porta_)
    return;
  Desativar();
  porta_ = p.trimmed();
  tipo_ = tipoDaPorta(porta_);
}

QString TVORuDevice::ParamsString() const {
  const QString hand = Serial.HardFlow ? QStringLiteral("RTS/CTS")
                       : Serial.SoftFlow ? QStringLiteral("XON/XOFF")
                                         : QStringLiteral("NENHUM");
  return QStringLiteral("BAUD=%1 DATA=%2 PARITY=%3 STOP=%4 HANDSHAKE=%5")
      .arg(Serial.Baud)
      .arg(Serial.DataBits)
      .arg(QChar::fromLatin1(Serial.Paridade))
      .arg(Serial.StopBits)
      .arg(hand);
}

bool TVORuDevice::Ativo() const { return impl_ != nullptr; }

void TVORuDevice::Ativar() {
  if (impl_)
    return;
  std::unique_ptr<PortaImpl> p;
  switch (tipo_) {
  case TipoDevice::dtNenhum: throw EVORuDeviceException(QStringLiteral("Porta não definida"));
  case TipoDevice::dtFile: p = std::make_unique<PortaArquivo>(porta_, true); break;
  case TipoDevice::dtParallel: {
    static const QRegularExpression lpt(QStringLiteral("^LPT(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = lpt.match(porta_);
    const QString nome =
        m.hasMatch() ? QStringLiteral("/dev/lp") + QString::number(std::max(0, m.captured(1).toInt() - 1)) : porta_;
    p = std::make_unique<PortaArquivo>(nome, true);
    break;
  }
  case TipoDevice::dtUSB: p = std::make_unique<PortaArquivo>(porta_, false); break;
  case TipoDevice::dtSerial: p = std::make_unique<PortaSerial>(nomeSerial(porta_), Serial); break;
  case TipoDevice::dtTCP: {
    const QString resto = porta_.mid(4);
    const qsizetype dp = resto.lastIndexOf(QLatin1Char(':'));
    if (dp <= 0)
      throw EVORuDeviceException(QStringLiteral("Porta TCP inválida: ") + porta_);
    p = std::make_unique<PortaTcp>(resto.left(dp), resto.mid(dp + 1));
    break;
  }
  case TipoDevice::dtRawPrinter: p = std::make_unique<PortaRaw>(porta_.mid(4)); break;
  case TipoDevice::dtHook: p = std::make_unique<PortaHook>(*this); break;
  }
  p->abrir();
  impl_ = std::move(p);
}

void TVORuDevice::Desativar() {
  pendente_.clear();
  if (!impl_)
    return;
  auto p = std::move(impl_);
  p->fechar();
}

void TVORuDevice::EnviaString(const QByteArray &dados) {
  if (!impl_)
    throw EVORuDeviceException(QStringLiteral("Porta não está ativa: ") + porta_);
  if (IntervaloAposBytes <= 0 || tipo_ != TipoDevice::dtSerial) {
    impl_->escrever(dados);
    return;
  }
  // Slow printers without flow control: small blocks with a pause between them.
  for (qsizetype i = 0; i < dados.size(); i += 64) {
    impl_->escrever(dados.mid(i, 64));
    QThread::msleep(IntervaloAposBytes);
  }
}

QByteArray TVORuDevice::LeString(int quantos, int timeoutMs) {
  if (!impl_)
    throw EVORuDeviceException(QStringLiteral("Porta não está ativa: ") + porta_);
  QDeadlineTimer prazo(timeoutMs);
  while (pendente_.size() < quantos) {
    const QByteArray b = impl_->ler(int(quantos - pendente_.size()), int(prazo.remainingTime()));
    pendente_ += b;
    if (prazo.hasExpired())
      break;
    if (b.isEmpty())
      QThread::msleep(1);
  }
  const QByteArray out = pendente_.left(quantos);
  pendente_.remove(0, out.size());
  return out;
}

QByteArray TVORuDevice::LeAteTerminador(char terminador, int timeoutMs) {
  if (!impl_)
    throw EVORuDeviceException(QStringLiteral("Porta não está ativa: ") + porta_);
  QDeadlineTimer prazo(timeoutMs);
  for (;;) {
    const qsizetype fim = pendente_.indexOf(terminador);
    if (fim >= 0) {
      const QByteArray out = pendente_.left(fim);
      pendente_.remove(0, fim + 1);
      return out;
    }
    if (prazo.hasExpired()) {
      // Some peers end an answer by going quiet rather than by the terminator.
      if (!pendente_.isEmpty()) {
        const QByteArray out = pendente_;
        pendente_.clear();
        return out;
      }
      break;
    }
    const QByteArray b = impl_->ler(256, int(prazo.remainingTime()));
    pendente_ += b;
    if (b.isEmpty())
      QThread::msleep(1);
  }
  throw EVORuDeviceException(QStringLiteral("Tempo esgotado aguardando resposta da porta ") + porta_);
}

void TVORuDevice::Limpar() {
  pendente_.clear();
  if (impl_)
    impl_->limpar();
}

} // namespace device
