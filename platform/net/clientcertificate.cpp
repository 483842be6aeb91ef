#include "clientcertificate.h"
#include "neterror.h"

#include <openssl/bio.h>
#include <openssl/pkcs12.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace net {

struct ClientCertificate::Data {
  EVP_PKEY *key = nullptr;
  X509 *cert = nullptr;
  STACK_OF(X509) *chain = nullptr;
};

ClientCertificate::ClientCertificate() : d(std::make_unique<Data>()) {}

ClientCertificate::~ClientCertificate() {
  EVP_PKEY_free(d->key);
  X509_free(d->cert);
  sk_X509_pop_free(d->chain, X509_free);
}

std::shared_ptr<const ClientCertificate> ClientCertificate::fromPkcs12(const QByteArray &pkcs12,
                                                                       const QString &password) {
  const unsigned char *p = reinterpret_cast<const unsigned char *>(pkcs12.constData());
  PKCS12 *p12 = d2i_PKCS12(nullptr, &p, long(pkcs12.size()));
  if (!p12) throw NetError(QStringLiteral("O arquivo do certificado digital não é um PKCS#12 (PFX) válido."));
  std::shared_ptr<ClientCertificate> c(new ClientCertificate);
  const QByteArray pass = password.toUtf8();
  const int ok = PKCS12_parse(p12, pass.constData(), &c->d->key, &c->d->cert, &c->d->chain);
  PKCS12_free(p12);
  if (!ok || !c->d->key || !c->d->cert)
    throw NetError(
        QStringLiteral("Não foi possível abrir o certificado digital: senha incorreta ou arquivo danificado."));
  return c;
}

QString ClientCertificate::subject() const {
  BIO *bio = BIO_new(BIO_s_mem());
  X509_NAME_print_ex(bio, X509_get_subject_name(d->cert), 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
  char *data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  QString out = QString::fromUtf8(data, n);
  BIO_free(bio);
  return out;
}

bool ClientCertificate::installOn(SSL_CTX *ctx) const {
  if (SSL_CTX_use_certificate(ctx, d->cert) != 1 || SSL_CTX_use_PrivateKey(ctx, d->key) != 1) return false;
  for (int i = 0; d->chain && i < sk_X509_num(d->chain); ++i)
    if (SSL_CTX_add1_chain_cert(ctx, sk_X509_value(d->chain, i)) != 1) return false;
  return SSL_CTX_check_private_key(ctx) == 1;
}

} // namespace net
