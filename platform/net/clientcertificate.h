#pragma once
// A client certificate and its private key read from PKCS#12 bytes. They live
// in memory only and are handed to each TLS connection from there.
#include <QByteArray>
#include <QString>
#include <memory>

typedef struct ssl_ctx_st SSL_CTX;

namespace net {

class ClientCertificate {
public:
  // Throws NetError on a wrong password or bytes that are not PKCS#12.
  static std::shared_ptr<const ClientCertificate> fromPkcs12(const QByteArray &pkcs12, const QString &password);
  ~ClientCertificate();
  ClientCertificate(const ClientCertificate &) = delete;
  ClientCertificate &operator=(const ClientCertificate &) = delete;

  // Subject of the certificate (RFC 2253).
  QString subject() const;
  // Installs certificate, key and chain on a TLS context; false when OpenSSL refuses them.
  bool installOn(SSL_CTX *ctx) const;

private:
  ClientCertificate();
  struct Data;
  std::unique_ptr<Data> d;
};

} // namespace net
