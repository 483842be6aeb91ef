#include "fakehttpserver.h"
#include "testpki.h"

#include <QHash>
#include <chrono>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <stdexcept>
#include <thread>
#include <zlib.h>

namespace fakes {

namespace {

bool sameName(const QByteArray &a, const QByteArray &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

X509 *readCertificate(const QByteArray &pem) {
  BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
  X509 *cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return cert;
}

EVP_PKEY *readKey(const QByteArray &pem) {
  BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
  EVP_PKEY *key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return key;
}

QString peerSubject(const SSL *ssl) {
  if (!ssl) return {};
  X509 *peer = SSL_get1_peer_certificate(ssl);
  if (!peer) return {};
  BIO *bio = BIO_new(BIO_s_mem());
  X509_NAME_print_ex(bio, X509_get_subject_name(peer), 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
  char *data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  QString subject = QString::fromUtf8(data, n);
  BIO_free(bio);
  X509_free(peer);
  return subject;
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray &name) const {
  for (const auto &h : headers)
    if (sameName(h.first, name)) return h.second;
  return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const {
  for (const auto &h : headers)
    if (sameName(h.first, name)) return true;
  return false;
}

struct FakeHttpServer::Data {
  Options options;
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  bool stopping = false;
  QList<RecordedRequest> requests;
  QHash<QString, std::function<FakeAnswer(const RecordedRequest &)>> handlers;
  std::function<FakeAnswer(const RecordedRequest &)> fallback;

  static QString key(const QByteArray &method, const QString &path) {
    return QString::fromLatin1(method.toUpper()) + u' ' + path;
  }

  void serve(const httplib::Request &req, httplib::Response &res) {
    RecordedRequest r;
    r.method = QByteArray::fromStdString(req.method);
    r.path = QString::fromStdString(req.path);
    const auto q = req.target.find('?');
    if (q != std::string::npos) r.query = QString::fromStdString(req.target.substr(q + 1));
    for (const auto &[name, value] : req.headers)
      r.headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
    r.body = QByteArray::fromStdString(req.body);
    r.clientSubject = peerSubject(req.ssl);

    std::function<FakeAnswer(const RecordedRequest &)> handler;
    {
      std::lock_guard lock(mutex);
      requests.append(r);
      handler = handlers.value(key(r.method, r.path));
      if (!handler && r.method == "HEAD") handler = handlers.value(key("GET", r.path));
      if (!handler) handler = fallback;
    }
    changed.notify_all();
    FakeAnswer answer;
    if (handler) {
      answer = handler(r);
    } else {
      answer.status = 404;
      answer.body = "no scripted answer for " + r.method + ' ' + r.path.toUtf8();
    }
    if (answer.delayMs > 0) {
      std::unique_lock lock(mutex);
      changed.wait_for(lock, std::chrono::milliseconds(answer.delayMs), [this] { return stopping; });
    }
    res.status = answer.status;
    QByteArray contentType = answer.contentType;
    for (const auto &h : answer.headers) {
      if (sameName(h.first, "Content-Type"))
        contentType = h.second;
      else
        res.headers.emplace(h.first.toStdString(), h.second.toStdString());
    }
    res.set_content(answer.body.toStdString(), contentType.toStdString());
  }
};

FakeHttpServer::FakeHttpServer() : FakeHttpServer(Options{}) {}

FakeHttpServer::FakeHttpServer(const Options &options) : d(std::make_unique<Data>()) {
  d->options = options;
  if (options.tls) {
    TestPki &pki = options.pki ? *options.pki : TestPki::shared();
    const QByteArray certPem = pki.serverCertificatePem();
    const QByteArray keyPem = pki.serverKeyPem();
    const QByteArray caPem = pki.authorityPem();
    d->server = std::make_unique<httplib::SSLServer>([&](SSL_CTX &ctx) {
      X509 *cert = readCertificate(certPem);
      EVP_PKEY *key = readKey(keyPem);
      const bool ok = cert && key && SSL_CTX_use_certificate(&ctx, cert) == 1 && SSL_CTX_use_PrivateKey(&ctx, key) == 1;
      X509_free(cert);
      EVP_PKEY_free(key);
      if (!ok) return false;
      SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION);
      if (options.maxTlsVersion) SSL_CTX_set_max_proto_version(&ctx, options.maxTlsVersion);
      if (options.requireClientCertificate) {
        X509 *ca = readCertificate(caPem);
        X509_STORE_add_cert(SSL_CTX_get_cert_store(&ctx), ca);
        X509_free(ca);
        SSL_CTX_set_verify(&ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
      }
      return true;
    });
  } else {
    d->server = std::make_unique<httplib::Server>();
  }
  if (!d->server->is_valid()) throw std::runtime_error("FakeHttpServer: invalid set-up");
  d->server->set_keep_alive_timeout(1);
  auto dispatch = [data = d.get()](const httplib::Request &req, httplib::Response &res) { data->serve(req, res); };
  d->server->Get(".*", dispatch);
  d->server->Post(".*", dispatch);
  d->server->Put(".*", dispatch);
  d->server->Patch(".*", dispatch);
  d->server->Delete(".*", dispatch);
  d->server->Options(".*", dispatch);
  d->port = d->server->bind_to_any_port("127.0.0.1");
  if (d->port <= 0) throw std::runtime_error("FakeHttpServer: no free port");
  d->thread = std::thread([server = d->server.get()] { server->listen_after_bind(); });
  // stop() is only heard once the accept loop runs.
  while (!d->server->is_running())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeHttpServer::~FakeHttpServer() {
  {
    std::lock_guard lock(d->mutex);
    d->stopping = true;
  }
  d->changed.notify_all();
  d->server->stop();
  d->thread.join();
}

int FakeHttpServer::port() const { return d->port; }

QString FakeHttpServer::url(const QString &path) const {
  return QStringLiteral("%1://127.0.0.1:%2%3")
      .arg(d->options.tls ? QStringLiteral("https") : QStringLiteral("http"))
      .arg(d->port)
      .arg(path);
}

QString FakeHttpServer::localhostUrl(const QString &path) const {
  return QStringLiteral("%1://localhost:%2%3")
      .arg(d->options.tls ? QStringLiteral("https") : QStringLiteral("http"))
      .arg(d->port)
      .arg(path);
}

void FakeHttpServer::answer(const QByteArray &method, const QString &path, const FakeAnswer &answer) {
  handle(method, path, [answer](const RecordedRequest &) { return answer; });
}

void FakeHttpServer::handle(const QByteArray &method, const QString &path,
                            std::function<FakeAnswer(const RecordedRequest &)> handler) {
  std::lock_guard lock(d->mutex);
  d->handlers.insert(Data::key(method, path), std::move(handler));
}

void FakeHttpServer::handleAny(std::function<FakeAnswer(const RecordedRequest &)> handler) {
  std::lock_guard lock(d->mutex);
  d->fallback = std::move(handler);
}

QList<RecordedRequest> FakeHttpServer::requests() const {
  std::lock_guard lock(d->mutex);
  return d->requests;
}

bool FakeHttpServer::waitForRequests(int count, int timeoutMs) const {
  std::unique_lock lock(d->mutex);
  return d->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return d->requests.size() >= count; });
}

QByteArray gzip(const QByteArray &bytes) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("gzip");
  QByteArray out(int(deflateBound(&zs, uLong(bytes.size()))) + 32, Qt::Uninitialized);
  zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
  zs.avail_in = uInt(bytes.size());
  zs.next_out = reinterpret_cast<Bytef *>(out.data());
  zs.avail_out = uInt(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw std::runtime_error("gzip");
  out.resize(int(zs.total_out));
  return out;
}

} // namespace fakes
