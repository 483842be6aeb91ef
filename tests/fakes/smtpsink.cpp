#include "smtpsink.h"
#include "testpki.h"

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fakes {

namespace {

// One client connection, in clear or over TLS once started.
class Connection {
public:
  Connection(int fd, SSL_CTX *ctx) : fd_(fd), ctx_(ctx) {
    timeval tv{10, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }
  ~Connection() {
    if (ssl_) {
      SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
  }
  bool startTls() {
    ssl_ = SSL_new(ctx_);
    SSL_set_fd(ssl_, fd_);
    buffer_.clear();
    return SSL_accept(ssl_) == 1;
  }
  bool secure() const { return ssl_ != nullptr; }
  bool send(const std::string &text) {
    const std::string line = text + "\r\n";
    if (ssl_) return SSL_write(ssl_, line.data(), int(line.size())) == int(line.size());
    return ::send(fd_, line.data(), line.size(), MSG_NOSIGNAL) == ssize_t(line.size());
  }
  // One line without its CR LF; false when the peer has gone.
  bool readLine(std::string &line) {
    for (;;) {
      const auto end = buffer_.find("\r\n");
      if (end != std::string::npos) {
        line = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        return true;
      }
      if (buffer_.size() > 1 << 20) return false;
      char chunk[16384];
      const int n = ssl_ ? SSL_read(ssl_, chunk, sizeof chunk) : int(::recv(fd_, chunk, sizeof chunk, 0));
      if (n <= 0) return false;
      buffer_.append(chunk, size_t(n));
    }
  }

private:
  int fd_;
  SSL_CTX *ctx_;
  SSL *ssl_ = nullptr;
  std::string buffer_;
};

std::string upper(std::string s) {
  for (char &c : s)
    c = char(toupper(static_cast<unsigned char>(c)));
  return s;
}

// The address between < and > of "MAIL FROM:<a@b> SIZE=..." .
QString pathOf(const std::string &arg) {
  const auto open = arg.find('<');
  const auto close = arg.find('>', open);
  if (open == std::string::npos || close == std::string::npos) return QString::fromStdString(arg).trimmed();
  return QString::fromStdString(arg.substr(open + 1, close - open - 1));
}

} // namespace

struct SmtpSink::Data {
  Options options;
  int listenFd = -1;
  int wakePipe[2] = {-1, -1};
  int port = 0;
  SSL_CTX *ctx = nullptr;
  std::thread acceptor;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::vector<std::thread> sessions;
  std::vector<int> clientFds;
  QList<ReceivedMail> messages;
  bool stopping = false;

  void acceptLoop() {
    for (;;) {
      pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents) return;
      const int fd = ::accept(listenFd, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard lock(mutex);
      if (stopping) {
        ::close(fd);
        return;
      }
      clientFds.push_back(fd);
      sessions.emplace_back([this, fd] { session(fd); });
    }
  }

  bool checkPlain(const std::string &base64, QString &who) {
    const QList<QByteArray> fields = QByteArray::fromBase64(QByteArray::fromStdString(base64)).split('\0');
    if (fields.size() != 3) return false;
    who = QString::fromUtf8(fields[1]);
    return who == options.user && QString::fromUtf8(fields[2]) == options.password;
  }

  void session(int fd) {
    Connection c(fd, ctx);
    if (options.tls == Tls::Implicit && !c.startTls()) return;
    c.send("220 127.0.0.1 ESMTP sink");
    ReceivedMail mail;
    QString authenticated;
    bool inTransaction = false;
    std::string line;
    while (c.readLine(line)) {
      const std::string verb = upper(line.substr(0, line.find(' ')));
      const std::string arg = line.find(' ') == std::string::npos ? std::string() : line.substr(line.find(' ') + 1);
      const bool mustStartTls = options.tls == Tls::StartTls && !c.secure();
      if (verb == "EHLO") {
        c.send("250-127.0.0.1 greets " + arg);
        if (mustStartTls) c.send("250-STARTTLS");
        if (!options.user.isEmpty() && !mustStartTls) c.send("250-AUTH PLAIN LOGIN");
        c.send("250 8BITMIME");
      } else if (verb == "HELO") {
        c.send("250 127.0.0.1");
      } else if (verb == "STARTTLS" && mustStartTls) {
        c.send("220 Ready to start TLS");
        if (!c.startTls()) return;
        authenticated.clear();
        inTransaction = false;
      } else if (verb == "AUTH" && !options.user.isEmpty() && !mustStartTls) {
        const std::string mechanism = upper(arg.substr(0, arg.find(' ')));
        QString who;
        bool ok = false;
        if (mechanism == "PLAIN") {
          std::string response = arg.find(' ') == std::string::npos ? std::string() : arg.substr(arg.find(' ') + 1);
          if (response.empty()) {
            c.send("334 ");
            if (!c.readLine(response)) return;
          }
          ok = checkPlain(response, who);
        } else if (mechanism == "LOGIN") {
          std::string user, password;
          c.send("334 VXNlcm5hbWU6");
          if (!c.readLine(user)) return;
          c.send("334 UGFzc3dvcmQ6");
          if (!c.readLine(password)) return;
          who = QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(user)));
          ok = who == options.user &&
               QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(password))) == options.password;
        }
        if (ok) {
          authenticated = who;
          c.send("235 2.7.0 Authentication successful");
        } else {
          c.send("535 5.7.8 Authentication credentials invalid");
        }
      } else if (verb == "MAIL") {
        if (mustStartTls) {
          c.send("530 5.7.0 Must issue a STARTTLS command first");
        } else if (!options.user.isEmpty() && authenticated.isEmpty()) {
          c.send("530 5.7.0 Authentication required");
        } else {
          mail = ReceivedMail();
          mail.from = pathOf(arg);
          mail.user = authenticated;
          mail.tls = c.secure();
          inTransaction = true;
          c.send("250 2.1.0 Ok");
        }
      } else if (verb == "RCPT") {
        if (!inTransaction) {
          c.send("503 5.5.1 Need MAIL first");
        } else {
          mail.recipients.append(pathOf(arg));
          c.send("250 2.1.5 Ok");
        }
      } else if (verb == "DATA") {
        if (!inTransaction || mail.recipients.isEmpty()) {
          c.send("503 5.5.1 Need RCPT first");
          continue;
        }
        c.send("354 End data with <CR><LF>.<CR><LF>");
        QByteArray data;
        for (;;) {
          if (!c.readLine(line)) return;
          if (line == ".") break;
          if (!line.empty() && line[0] == '.') line.erase(0, 1);
          data += QByteArray::fromStdString(line) + "\r\n";
        }
        mail.data = data;
        inTransaction = false;
        {
          std::lock_guard lock(mutex);
          messages.append(mail);
        }
        changed.notify_all();
        c.send("250 2.0.0 Ok: queued");
      } else if (verb == "RSET") {
        inTransaction = false;
        c.send("250 2.0.0 Ok");
      } else if (verb == "NOOP") {
        c.send("250 2.0.0 Ok");
      } else if (verb == "QUIT") {
        c.send("221 2.0.0 Bye");
        return;
      } else {
        c.send("502 5.5.2 Command not recognized");
      }
    }
  }
};

SmtpSink::SmtpSink() : SmtpSink(Options{}) {}

SmtpSink::SmtpSink(const Options &options) : d(std::make_unique<Data>()) {
  d->options = options;
  // OpenSSL writes through plain write(): a client that hung up must not end the test program.
  std::signal(SIGPIPE, SIG_IGN);
  if (options.tls != Tls::None) {
    TestPki &pki = options.pki ? *options.pki : TestPki::shared();
    d->ctx = SSL_CTX_new(TLS_server_method());
    const QByteArray certPem = pki.serverCertificatePem();
    const QByteArray keyPem = pki.serverKeyPem();
    BIO *certBio = BIO_new_mem_buf(certPem.constData(), int(certPem.size()));
    BIO *keyBio = BIO_new_mem_buf(keyPem.constData(), int(keyPem.size()));
    X509 *cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY *key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    const bool ok = SSL_CTX_use_certificate(d->ctx, cert) == 1 && SSL_CTX_use_PrivateKey(d->ctx, key) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
    if (!ok) throw std::runtime_error("SmtpSink: certificate");
  }
  d->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (d->listenFd < 0 || ::bind(d->listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
      ::listen(d->listenFd, 16) != 0 || ::getsockname(d->listenFd, reinterpret_cast<sockaddr *>(&addr), &len) != 0 ||
      ::pipe2(d->wakePipe, O_CLOEXEC) != 0)
    throw std::runtime_error("SmtpSink: no free port");
  d->port = ntohs(addr.sin_port);
  d->acceptor = std::thread([data = d.get()] { data->acceptLoop(); });
}

SmtpSink::~SmtpSink() {
  {
    std::lock_guard lock(d->mutex);
    d->stopping = true;
    for (int fd : d->clientFds)
      ::shutdown(fd, SHUT_RDWR);
  }
  const char wake = 1;
  [[maybe_unused]] const ssize_t n = ::write(d->wakePipe[1], &wake, 1);
  d->acceptor.join();
  for (std::thread &t : d->sessions)
    t.join();
  for (int fd : d->clientFds)
    ::close(fd);
  ::close(d->listenFd);
  ::close(d->wakePipe[0]);
  ::close(d->wakePipe[1]);
  if (d->ctx) SSL_CTX_free(d->ctx);
}

int SmtpSink::port() const { return d->port; }

QList<ReceivedMail> SmtpSink::messages() const {
  std::lock_guard lock(d->mutex);
  return d->messages;
}

bool SmtpSink::waitForMessages(int count, int timeoutMs) const {
  std::unique_lock lock(d->mutex);
  return d->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return d->messages.size() >= count; });
}

} // namespace fakes
