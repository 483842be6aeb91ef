#pragma once
// HTTP(S) requests over libcurl: the server is always verified, the client
// certificate stays in memory, and redirects are followed only when asked,
// without carrying credentials to another host.
#include "tlsoptions.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <atomic>
#include <memory>

namespace net {

enum class HttpMethod { Get, Post, Put, Patch, Delete, Head };

// Header lines in order; names compare without case.
class HttpHeaders {
public:
  void add(const QByteArray &name, const QByteArray &value) { lines_.append({name, value}); }
  // Replaces every line of that name with one.
  void set(const QByteArray &name, const QByteArray &value);
  void remove(const QByteArray &name);
  bool contains(const QByteArray &name) const;
  // First value of name; empty when absent.
  QByteArray value(const QByteArray &name) const;
  QList<QByteArray> values(const QByteArray &name) const;
  const QList<QPair<QByteArray, QByteArray>> &lines() const { return lines_; }
  bool isEmpty() const { return lines_.isEmpty(); }
  void clear() { lines_.clear(); }

private:
  QList<QPair<QByteArray, QByteArray>> lines_;
};

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  QString url;
  HttpHeaders headers;
  QByteArray body;
  // Basic authentication; never sent to another host after a redirect.
  QString userName;
  QString password;
  int maxRedirects = 0; // 0: a redirect comes back as the answer

  HttpRequest() = default;
  HttpRequest(HttpMethod m, QString u, QByteArray b = {}) : method(m), url(std::move(u)), body(std::move(b)) {}
};

struct HttpResponse {
  int status = 0; // any status is an answer; callers decide what is a failure
  HttpHeaders headers;
  QByteArray body; // gzip and deflate already undone
  QString url;     // where the answer came from, after redirects

  QByteArray contentType() const { return headers.value("Content-Type"); }
  bool isSuccess() const { return status >= 200 && status < 300; }
};

class HttpClient {
public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient &) = delete;
  HttpClient &operator=(const HttpClient &) = delete;

  // Milliseconds; 0 leaves libcurl's default (connect) or no limit (total).
  void setConnectTimeout(int ms) { connectTimeoutMs_ = ms; }
  void setTimeout(int ms) { timeoutMs_ = ms; }
  // host may carry a scheme ("http://proxy"); an empty host means no proxy.
  void setProxy(const QString &host, int port, const QString &user = {}, const QString &password = {});
  void setTlsOptions(const TlsOptions &options) { tls_ = options; }
  const TlsOptions &tlsOptions() const { return tls_; }
  // Reads the PKCS#12 now (NetError on a wrong password) and presents it on every TLS connection.
  void setClientCertificate(const QByteArray &pkcs12, const QString &password);

  // Sends the request; NetError when no answer came (status codes are not errors).
  HttpResponse execute(const HttpRequest &request);
  // Cuts the running execute short from another thread; it throws NetError.
  void abort();

private:
  HttpResponse executeOnce(const HttpRequest &request);

  struct Multi;
  std::unique_ptr<Multi> multi_;
  std::atomic<bool> aborted_{false};
  int connectTimeoutMs_ = 0;
  int timeoutMs_ = 0;
  QString proxyHost_;
  int proxyPort_ = 0;
  QString proxyUser_;
  QString proxyPassword_;
  TlsOptions tls_;
};

} // namespace net
