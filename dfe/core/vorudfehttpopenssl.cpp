#include "dfe/core/vorudfehttpopenssl.h"

#include "dfe/core/vorudfeexception.h"
#include "platform/net/httpclient.h"
#include "platform/net/neterror.h"

#include <openssl/crypto.h>

namespace dfe {

TDFeHttpOpenSSL::TDFeHttpOpenSSL(TDFeSSL *ADFeSSL)
    : TDFeSSLHttpClass(ADFeSSL), client_(std::make_unique<net::HttpClient>()) {}

TDFeHttpOpenSSL::~TDFeHttpOpenSSL() = default;

void TDFeHttpOpenSSL::LimparResposta() {
  TDFeSSLHttpClass::LimparResposta();
  erroTransporte_.clear();
  erroProprio_.clear();
  client_->setProxy(FpDFeSSL->ProxyHost, FpDFeSSL->ProxyPort.toInt(), FpDFeSSL->ProxyUser, FpDFeSSL->ProxyPass);

  net::TlsOptions tls;
  switch (FpDFeSSL->SSLType) {
  case LT_SSLv2:
  case LT_SSLv3:
  case LT_TLSv1:
  case LT_TLSv1_1:
    // Broken protocol versions are never offered.
    erroProprio_ = QStringLiteral("%1, não suporta %2")
                       .arg(QString::fromUtf8(OpenSSL_version(OPENSSL_VERSION)), TSSLTypeToStr(FpDFeSSL->SSLType));
    throw EVORuDFeException(erroProprio_);
  case LT_TLSv1_2:
  case LT_all:
  case LT_TLSv1_3:
  case LT_SSHv2:
    tls.minimumVersion = net::TlsVersion::Tls12;
    break;
  }
  tls.extraAuthority = FpDFeSSL->CertificadosCA;
  client_->setTlsOptions(tls);
  if (FpDFeSSL->UseCertificateHTTP) {
    QByteArray senha = FpDFeSSL->Senha();
    try {
      client_->setClientCertificate(FpDFeSSL->SSLCryptClass()->CertPFXData(), QString::fromUtf8(senha));
    } catch (const net::NetError &e) {
      std::fill(senha.begin(), senha.end(), '\0');
      erroProprio_ = e.message();
      throw EVORuDFeException(erroProprio_);
    }
    std::fill(senha.begin(), senha.end(), '\0');
  }
  client_->setConnectTimeout(FpDFeSSL->TimeOut);
  client_->setTimeout(FpDFeSSL->TimeOut);
}

void TDFeHttpOpenSSL::Execute() {
  TDFeSSLHttpClass::Execute();
  net::HttpRequest req;
  const QString m = Method.toUpper();
  req.method = m == QLatin1String("POST")     ? net::HttpMethod::Post
               : m == QLatin1String("PUT")    ? net::HttpMethod::Put
               : m == QLatin1String("PATCH")  ? net::HttpMethod::Patch
               : m == QLatin1String("DELETE") ? net::HttpMethod::Delete
               : m == QLatin1String("HEAD")   ? net::HttpMethod::Head
                                              : net::HttpMethod::Get;
  req.url = URL;
  req.body = DataReq;
  req.headers.add("User-Agent", "Synapse OpenSSL VORu/1.0");
  if (!MimeType.isEmpty()) req.headers.set("Content-Type", MimeType.toUtf8());
  if (!SoapAction.isEmpty()) req.headers.add("SOAPAction", '"' + SoapAction.toUtf8() + '"');
  for (const QString &linha : HeaderReq) {
    const int p = linha.indexOf(QLatin1Char(':'));
    if (p <= 0) continue;
    req.headers.set(linha.left(p).trimmed().toUtf8(), linha.mid(p + 1).trimmed().toUtf8());
  }
  try {
    const net::HttpResponse resp = client_->execute(req);
    httpResultCode_ = resp.status;
    internalErrorCode_ = 0;
    DataResp = resp.body;
    HeaderResp.clear();
    for (const auto &h : resp.headers.lines())
      HeaderResp << QString::fromUtf8(h.first + ": " + h.second);
  } catch (const net::NetError &e) {
    httpResultCode_ = 0;
    internalErrorCode_ = e.curlCode();
    erroTransporte_ = e.message();
    erroProprio_ = QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3")
                       .arg(internalErrorCode_)
                       .arg(httpResultCode_)
                       .arg(URL) +
                   QStringLiteral("\r\n") + LastErrorDesc();
    throw EVORuDFeException(erroProprio_);
  }
}

void TDFeHttpOpenSSL::Abortar() { client_->abort(); }

QString TDFeHttpOpenSSL::LastErrorDesc() const { return erroTransporte_.isEmpty() ? erroProprio_ : erroTransporte_; }

} // namespace dfe
