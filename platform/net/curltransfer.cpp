#include "curltransfer.h"
#include "clientcertificate.h"

#include <QFile>
#include <mutex>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace net::detail {

void initCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {

// Every certificate in bytes: a PEM bundle, or one DER certificate.
void readAuthorities(const QByteArray &bytes, STACK_OF(X509) * into) {
  BIO *bio = BIO_new_mem_buf(bytes.constData(), int(bytes.size()));
  while (X509 *cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr))
    sk_X509_push(into, cert);
  BIO_free(bio);
  if (sk_X509_num(into) > 0) return;
  const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes.constData());
  if (X509 *cert = d2i_X509(nullptr, &p, long(bytes.size()))) sk_X509_push(into, cert);
}

} // namespace

struct TlsSetup::Data {
  TlsVersion minimum = TlsVersion::Tls12;
  STACK_OF(X509) *authorities = nullptr;
  std::shared_ptr<const ClientCertificate> clientCertificate;
};

TlsSetup::TlsSetup(const TlsOptions &options) : d(std::make_unique<Data>()) {
  d->minimum = options.minimumVersion;
  d->clientCertificate = options.clientCertificate;
  d->authorities = sk_X509_new_null();
  if (!options.extraAuthorityFile.isEmpty()) {
    QFile file(options.extraAuthorityFile);
    if (!file.open(QIODevice::ReadOnly))
      throw NetError(QStringLiteral("Não foi possível ler o arquivo de autoridades certificadoras \"%1\".")
                         .arg(options.extraAuthorityFile));
    const int before = sk_X509_num(d->authorities);
    readAuthorities(file.readAll(), d->authorities);
    if (sk_X509_num(d->authorities) == before)
      throw NetError(QStringLiteral("O arquivo \"%1\" não contém certificados de autoridade válidos.")
                         .arg(options.extraAuthorityFile));
  }
  if (!options.extraAuthority.isEmpty()) {
    STACK_OF(X509) *more = sk_X509_new_null();
    readAuthorities(options.extraAuthority, more);
    const int count = sk_X509_num(more);
    for (int i = 0; i < count; ++i)
      sk_X509_push(d->authorities, sk_X509_value(more, i));
    sk_X509_free(more);
    if (count == 0) throw NetError(QStringLiteral("A autoridade certificadora informada não é um certificado válido."));
  }
}

TlsSetup::~TlsSetup() { sk_X509_pop_free(d->authorities, X509_free); }

void TlsSetup::apply(CURL *easy) const {
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_SSLVERSION,
                   d->minimum == TlsVersion::Tls13 ? long(CURL_SSLVERSION_TLSv1_3) : long(CURL_SSLVERSION_TLSv1_2));
  // The store is changed per transfer below, so it must not be shared through libcurl's cache.
  curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &TlsSetup::prepareContext);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, const_cast<TlsSetup *>(this));
}

CURLcode TlsSetup::prepareContext(CURL *, void *sslCtx, void *self) {
  const Data &d = *static_cast<TlsSetup *>(self)->d;
  SSL_CTX *ctx = static_cast<SSL_CTX *>(sslCtx);
  X509_STORE *store = SSL_CTX_get_cert_store(ctx);
  for (int i = 0; i < sk_X509_num(d.authorities); ++i)
    X509_STORE_add_cert(store, sk_X509_value(d.authorities, i));
  if (d.clientCertificate && !d.clientCertificate->installOn(ctx)) return CURLE_SSL_CERTPROBLEM;
  return CURLE_OK;
}

CURLcode runTransfer(CURLM *multi, CURL *easy, const std::atomic<bool> &aborted) {
  curl_multi_add_handle(multi, easy);
  CURLcode result = CURLE_OK;
  for (;;) {
    if (aborted) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_OUT_OF_MEMORY;
      break;
    }
    bool done = false;
    int queued = 0;
    while (CURLMsg *msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
        result = msg->data.result;
        done = true;
      }
    }
    if (done || running == 0) break;
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  curl_multi_remove_handle(multi, easy);
  return result;
}

NetError transferError(CURLcode code, const char *detail, const QString &target) {
  QString why = QString::fromUtf8(detail).trimmed();
  if (why.isEmpty()) why = QString::fromUtf8(curl_easy_strerror(code));
  QString message;
  switch (code) {
  case CURLE_OPERATION_TIMEDOUT:
    message = QStringLiteral("Tempo limite esgotado na comunicação com %1.").arg(target);
    break;
  case CURLE_ABORTED_BY_CALLBACK:
    message = QStringLiteral("Comunicação com %1 cancelada.").arg(target);
    break;
  case CURLE_COULDNT_RESOLVE_HOST:
    message =
        QStringLiteral("Servidor %1 não encontrado. Verifique o endereço e a conexão com a internet.").arg(target);
    break;
  case CURLE_COULDNT_RESOLVE_PROXY:
    message = QStringLiteral("Servidor proxy não encontrado ao acessar %1.").arg(target);
    break;
  case CURLE_COULDNT_CONNECT:
    message = QStringLiteral("Não foi possível conectar a %1: %2").arg(target, why);
    break;
  case CURLE_PEER_FAILED_VERIFICATION:
    message = QStringLiteral("O certificado do servidor %1 não é confiável: %2").arg(target, why);
    break;
  case CURLE_SSL_CERTPROBLEM:
    message = QStringLiteral("O certificado digital do cliente não pôde ser usado com %1: %2").arg(target, why);
    break;
  case CURLE_SSL_CONNECT_ERROR:
    message = QStringLiteral("Falha ao estabelecer conexão segura (TLS) com %1: %2").arg(target, why);
    break;
  case CURLE_USE_SSL_FAILED:
    message = QStringLiteral("O servidor %1 não oferece conexão segura (STARTTLS).").arg(target);
    break;
  case CURLE_LOGIN_DENIED:
    message = QStringLiteral("Usuário ou senha recusados pelo servidor %1.").arg(target);
    break;
  case CURLE_URL_MALFORMAT:
  case CURLE_UNSUPPORTED_PROTOCOL:
    message = QStringLiteral("Endereço inválido: %1").arg(target);
    break;
  default:
    // TLS 1.3 servers refuse a missing client certificate only after the handshake.
    if (why.contains(QLatin1String("certificate required"), Qt::CaseInsensitive))
      message = QStringLiteral("O servidor %1 exige um certificado digital do cliente.").arg(target);
    else
      message = QStringLiteral("Falha na comunicação com %1: %2").arg(target, why);
  }
  return NetError(message, int(code));
}

} // namespace net::detail
