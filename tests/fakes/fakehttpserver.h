#pragma once
// An HTTP or HTTPS server on 127.0.0.1 with a free port that answers what a
// test scripts per method and path and records every request it receives.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

namespace fakes {

class TestPki;

using FakeHeaders = QList<QPair<QByteArray, QByteArray>>;

struct RecordedRequest {
  QByteArray method;
  QString path;  // without the query
  QString query; // after '?', as received
  FakeHeaders headers;
  QByteArray body;
  // Subject of the client certificate (RFC 2253), empty without one.
  QString clientSubject;

  // First value of a header, names compared without case; empty when absent.
  QByteArray header(const QByteArray &name) const;
  bool hasHeader(const QByteArray &name) const;
};

struct FakeAnswer {
  int status = 200;
  FakeHeaders headers;
  QByteArray body;
  QByteArray contentType = "text/plain";
  int delayMs = 0; // wait before answering (cut short when the server stops)
};

// A JSON answer with that body and status.
inline FakeAnswer jsonAnswer(const QByteArray &body, int status = 200) {
  FakeAnswer a;
  a.status = status;
  a.body = body;
  a.contentType = "application/json";
  return a;
}

class FakeHttpServer {
public:
  struct Options {
    bool tls = false;
    bool requireClientCertificate = false; // issued by the PKI's authority
    int maxTlsVersion = 0;                 // e.g. TLS1_2_VERSION; 0 = the library's newest
    TestPki *pki = nullptr;                // null = TestPki::shared()
  };

  FakeHttpServer();
  explicit FakeHttpServer(const Options &options);
  ~FakeHttpServer();
  FakeHttpServer(const FakeHttpServer &) = delete;
  FakeHttpServer &operator=(const FakeHttpServer &) = delete;

  int port() const;
  // "http://127.0.0.1:port" or "https://...", plus the path.
  QString url(const QString &path = QString()) const;
  // The same with "localhost" as host: another origin for the client.
  QString localhostUrl(const QString &path = QString()) const;

  // Scripted answer for one method ("GET", "POST", ...) and path; later calls replace it.
  void answer(const QByteArray &method, const QString &path, const FakeAnswer &answer);
  // An answer computed from the request.
  void handle(const QByteArray &method, const QString &path,
              std::function<FakeAnswer(const RecordedRequest &)> handler);

  // The answer for every request no scripted path matches.
  void handleAny(std::function<FakeAnswer(const RecordedRequest &)> handler);

  QList<RecordedRequest> requests() const;
  // Waits until at least count requests have arrived.
  bool waitForRequests(int count, int timeoutMs = 5000) const;

private:
  struct Data;
  std::unique_ptr<Data> d;
};

// gzip-compresses bytes (for answers sent with Content-Encoding: gzip).
QByteArray gzip(const QByteArray &bytes);

} // namespace fakes
