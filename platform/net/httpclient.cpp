#include "httpclient.h"
#include "clientcertificate.h"
#include "curltransfer.h"

#include <QUrl>

namespace net {

namespace {

bool sameName(const QByteArray &a, const QByteArray &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

struct EasyFree {
  void operator()(CURL *h) const { curl_easy_cleanup(h); }
};
struct ListFree {
  void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

const char *methodName(HttpMethod m) {
  switch (m) {
  case HttpMethod::Get:
    return "GET";
  case HttpMethod::Post:
    return "POST";
  case HttpMethod::Put:
    return "PUT";
  case HttpMethod::Patch:
    return "PATCH";
  case HttpMethod::Delete:
    return "DELETE";
  case HttpMethod::Head:
    return "HEAD";
  }
  return "GET";
}

// A header name is an RFC 9110 token; a value may not break the line.
bool validHeader(const QByteArray &name, const QByteArray &value) {
  if (name.isEmpty()) return false;
  for (char c : name)
    if (c <= ' ' || c >= 127 || QByteArray("\"(),/:;<=>?@[\\]{}").contains(c)) return false;
  for (char c : value)
    if (c == '\r' || c == '\n' || c == '\0') return false;
  return true;
}

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool sameOrigin(const QUrl &a, const QUrl &b) {
  const auto defaultPort = [](const QUrl &u) { return u.scheme() == QLatin1String("https") ? 443 : 80; };
  return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
         a.port(defaultPort(a)) == b.port(defaultPort(b));
}

QUrl checkedUrl(const QString &text) {
  const QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    throw NetError(QStringLiteral("Endereço inválido: %1").arg(text), CURLE_URL_MALFORMAT);
  return url;
}

size_t writeBody(char *data, size_t size, size_t count, void *target) {
  static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
  return size * count;
}

// Keeps the header lines of the last answer (a 1xx or proxy CONNECT answer comes first).
size_t writeHeader(char *data, size_t size, size_t count, void *target) {
  HttpHeaders &headers = *static_cast<HttpHeaders *>(target);
  const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
  if (line.startsWith("HTTP/")) {
    headers.clear();
  } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
    headers.add(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
  }
  return size * count;
}

} // namespace

void HttpHeaders::set(const QByteArray &name, const QByteArray &value) {
  remove(name);
  add(name, value);
}

void HttpHeaders::remove(const QByteArray &name) {
  lines_.removeIf([&](const auto &line) { return sameName(line.first, name); });
}

bool HttpHeaders::contains(const QByteArray &name) const {
  for (const auto &line : lines_)
    if (sameName(line.first, name)) return true;
  return false;
}

QByteArray HttpHeaders::value(const QByteArray &name) const {
  for (const auto &line : lines_)
    if (sameName(line.first, name)) return line.second;
  return {};
}

QList<QByteArray> HttpHeaders::values(const QByteArray &name) const {
  QList<QByteArray> out;
  for (const auto &line : lines_)
    if (sameName(line.first, name)) out.append(line.second);
  return out;
}

struct HttpClient::Multi {
  CURLM *handle = nullptr;
};

HttpClient::HttpClient() : multi_(std::make_unique<Multi>()) {
  detail::initCurl();
  multi_->handle = curl_multi_init();
}

HttpClient::~HttpClient() { curl_multi_cleanup(multi_->handle); }

void HttpClient::setProxy(const QString &host, int port, const QString &user, const QString &password) {
  proxyHost_ = host;
  proxyPort_ = port;
  proxyUser_ = user;
  proxyPassword_ = password;
}

void HttpClient::setClientCertificate(const QByteArray &pkcs12, const QString &password) {
  tls_.clientCertificate = ClientCertificate::fromPkcs12(pkcs12, password);
}

void HttpClient::abort() {
  aborted_ = true;
  curl_multi_wakeup(multi_->handle);
}

HttpResponse HttpClient::execute(const HttpRequest &request) {
  aborted_ = false;
  HttpRequest current = request;
  for (int hop = 0;; ++hop) {
    HttpResponse response = executeOnce(current);
    const QByteArray location = response.headers.value("Location").trimmed();
    if (request.maxRedirects <= 0 || !isRedirect(response.status) || location.isEmpty()) return response;
    if (hop >= request.maxRedirects)
      throw NetError(QStringLiteral("Redirecionamentos em excesso ao acessar %1.").arg(request.url),
                     CURLE_TOO_MANY_REDIRECTS);
    const QUrl from(current.url);
    const QUrl to = from.resolved(QUrl::fromEncoded(location));
    const QString scheme = to.scheme().toLower();
    if (!to.isValid() || to.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
      throw NetError(QStringLiteral("Redirecionamento de %1 para um endereço não permitido: %2")
                         .arg(current.url, QString::fromUtf8(location)),
                     CURLE_UNSUPPORTED_PROTOCOL);
    if (!sameOrigin(from, to)) {
      current.userName.clear();
      current.password.clear();
      current.headers.remove("Authorization");
      current.headers.remove("Cookie");
    }
    const bool toGet = (response.status == 303 && current.method != HttpMethod::Head) ||
                       ((response.status == 301 || response.status == 302) && current.method == HttpMethod::Post);
    if (toGet) {
      current.method = HttpMethod::Get;
      current.body.clear();
      current.headers.remove("Content-Type");
    }
    current.url = QString::fromUtf8(to.toEncoded());
  }
}

HttpResponse HttpClient::executeOnce(const HttpRequest &request) {
  const QUrl url = checkedUrl(request.url);
  for (const auto &[name, value] : request.headers.lines())
    if (!validHeader(name, value))
      throw NetError(QStringLiteral("Cabeçalho HTTP inválido: %1").arg(QString::fromUtf8(name)));

  std::unique_ptr<CURL, EasyFree> easy(curl_easy_init());
  if (!easy) throw NetError(QStringLiteral("Não foi possível iniciar a comunicação HTTP."), CURLE_FAILED_INIT);
  CURL *h = easy.get();
  char errorBuffer[CURL_ERROR_SIZE] = {};
  HttpResponse response;
  const QByteArray encodedUrl = url.toEncoded();
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(h, CURLOPT_URL, encodedUrl.constData());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &writeHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &response.headers);
  if (connectTimeoutMs_ > 0) curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeoutMs_));
  if (timeoutMs_ > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(timeoutMs_));

  const bool withBody =
      request.method != HttpMethod::Head && (request.method != HttpMethod::Get || !request.body.isEmpty());
  if (request.method == HttpMethod::Head) {
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else if (!withBody) {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.constData());
    if (request.method != HttpMethod::Post) curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, methodName(request.method));
  }

  std::unique_ptr<curl_slist, ListFree> headerList;
  const auto addLine = [&](const QByteArray &line) {
    curl_slist *grown = curl_slist_append(headerList.get(), line.constData());
    if (!grown) throw NetError(QStringLiteral("Memória insuficiente para a requisição HTTP."), CURLE_OUT_OF_MEMORY);
    (void)headerList.release();
    headerList.reset(grown);
  };
  for (const auto &[name, value] : request.headers.lines())
    addLine(value.isEmpty() ? QByteArray(name + ';') : QByteArray(name + ": " + value));
  // No 100-continue round trip, and no form content type the caller did not ask for.
  addLine("Expect:");
  if (withBody && !request.headers.contains("Content-Type")) addLine("Content-Type:");
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());

  const QByteArray user = request.userName.toUtf8();
  const QByteArray password = request.password.toUtf8();
  if (!user.isEmpty()) {
    curl_easy_setopt(h, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
  }

  // Only the program's own proxy setting counts, never the environment's.
  const QByteArray proxy = proxyHost_.toUtf8();
  const QByteArray proxyUser = proxyUser_.toUtf8();
  const QByteArray proxyPassword = proxyPassword_.toUtf8();
  curl_easy_setopt(h, CURLOPT_PROXY, proxy.constData());
  if (!proxy.isEmpty()) {
    if (proxyPort_ > 0) curl_easy_setopt(h, CURLOPT_PROXYPORT, long(proxyPort_));
    if (!proxyUser.isEmpty()) {
      curl_easy_setopt(h, CURLOPT_PROXYAUTH, long(CURLAUTH_ANY));
      curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, proxyUser.constData());
      curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, proxyPassword.constData());
    }
  }

  const detail::TlsSetup tls(tls_);
  tls.apply(h);

  const CURLcode code = detail::runTransfer(multi_->handle, h, aborted_);
  if (code != CURLE_OK) throw detail::transferError(code, errorBuffer, url.host());
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  response.status = int(status);
  response.url = QString::fromUtf8(encodedUrl);
  return response;
}

} // namespace net
