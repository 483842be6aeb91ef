#include "testpki.h"

#include <atomic>
#include <mutex>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace fakes {

namespace {

struct KeyFree {
  void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509 *c) const { X509_free(c); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

[[noreturn]] void fail(const char *what) { throw std::runtime_error(std::string("TestPki: ") + what); }

KeyPtr ecKey() {
  KeyPtr key(EVP_EC_gen("P-256"));
  if (!key) fail("EC key");
  return key;
}

KeyPtr rsaKey() {
  KeyPtr key(EVP_RSA_gen(2048));
  if (!key) fail("RSA key");
  return key;
}

void addName(X509_NAME *name, const char *field, const QString &value) {
  const QByteArray utf8 = value.toUtf8();
  if (!X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(utf8.constData()),
                                  int(utf8.size()), -1, 0))
    fail("subject");
}

void addExtension(X509 *cert, X509 *issuer, int nid, const QByteArray &value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.constData());
  if (!ext) fail("extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A certificate for subjectKey; issuer null means self-signed.
CertPtr makeCertificate(EVP_PKEY *subjectKey, X509_NAME *subject, X509 *issuer, const QDateTime &notBefore,
                        const QDateTime &notAfter) {
  CertPtr cert(X509_new());
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  serial[0] &= 0x7f;
  BIGNUM *bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
  BN_free(bn);
  ASN1_TIME_set(X509_getm_notBefore(cert.get()), time_t(notBefore.toSecsSinceEpoch()));
  ASN1_TIME_set(X509_getm_notAfter(cert.get()), time_t(notAfter.toSecsSinceEpoch()));
  X509_set_subject_name(cert.get(), subject);
  X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : subject);
  X509_set_pubkey(cert.get(), subjectKey);
  return cert;
}

void sign(X509 *cert, EVP_PKEY *key) {
  if (!X509_sign(cert, key, EVP_sha256())) fail("sign");
}

QByteArray certPem(X509 *cert) {
  BIO *bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert);
  char *data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  QByteArray out(data, n);
  BIO_free(bio);
  return out;
}

QByteArray keyPem(EVP_PKEY *key) {
  BIO *bio = BIO_new(BIO_s_mem());
  PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
  char *data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  QByteArray out(data, n);
  BIO_free(bio);
  return out;
}

std::atomic<int> authorityCounter{0};

} // namespace

CompanyCertificateOptions CompanyCertificateOptions::expiringInDays(int days) {
  CompanyCertificateOptions o;
  o.notBefore = QDateTime::currentDateTimeUtc().addDays(-365 + days);
  o.notAfter = QDateTime::currentDateTimeUtc().addDays(days);
  return o;
}

CompanyCertificateOptions CompanyCertificateOptions::expired() {
  CompanyCertificateOptions o;
  o.notBefore = QDateTime::currentDateTimeUtc().addDays(-400);
  o.notAfter = QDateTime::currentDateTimeUtc().addDays(-35);
  return o;
}

struct TestPki::Data {
  KeyPtr authorityKey;
  CertPtr authority;
  KeyPtr serverKey;
  CertPtr server;
  // One RSA key for every company certificate of this PKI keeps tests quick; made on first use.
  std::once_flag companyKeyMade;
  KeyPtr companyKey;

  EVP_PKEY *company() {
    std::call_once(companyKeyMade, [this] { companyKey = rsaKey(); });
    return companyKey.get();
  }
};

TestPki::TestPki() : d(std::make_unique<Data>()) {
  const QDateTime now = QDateTime::currentDateTimeUtc();
  d->authorityKey = ecKey();
  X509_NAME *caName = X509_NAME_new();
  addName(caName, "C", QStringLiteral("BR"));
  addName(caName, "O", QStringLiteral("Tarvendo Testes"));
  addName(caName, "CN", QStringLiteral("Autoridade de Teste %1").arg(++authorityCounter));
  d->authority = makeCertificate(d->authorityKey.get(), caName, nullptr, now.addDays(-2), now.addYears(5));
  X509_NAME_free(caName);
  addExtension(d->authority.get(), d->authority.get(), NID_basic_constraints, "critical,CA:TRUE");
  addExtension(d->authority.get(), d->authority.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  addExtension(d->authority.get(), d->authority.get(), NID_subject_key_identifier, "hash");
  sign(d->authority.get(), d->authorityKey.get());

  d->serverKey = ecKey();
  X509_NAME *serverName = X509_NAME_new();
  addName(serverName, "C", QStringLiteral("BR"));
  addName(serverName, "CN", QStringLiteral("localhost"));
  d->server = makeCertificate(d->serverKey.get(), serverName, d->authority.get(), now.addDays(-1), now.addYears(1));
  X509_NAME_free(serverName);
  addExtension(d->server.get(), d->authority.get(), NID_basic_constraints, "critical,CA:FALSE");
  addExtension(d->server.get(), d->authority.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
  addExtension(d->server.get(), d->authority.get(), NID_ext_key_usage, "serverAuth");
  addExtension(d->server.get(), d->authority.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  addExtension(d->server.get(), d->authority.get(), NID_authority_key_identifier, "keyid");
  sign(d->server.get(), d->authorityKey.get());
}

TestPki::~TestPki() = default;

TestPki &TestPki::shared() {
  static TestPki pki;
  return pki;
}

QByteArray TestPki::authorityPem() const { return certPem(d->authority.get()); }
QByteArray TestPki::serverCertificatePem() const { return certPem(d->server.get()); }
QByteArray TestPki::serverKeyPem() const { return keyPem(d->serverKey.get()); }

namespace {

CertPtr companyCertificate(X509 *authority, EVP_PKEY *authorityKey, EVP_PKEY *key, const CompanyCertificateOptions &o) {
  X509_NAME *name = X509_NAME_new();
  addName(name, "C", QStringLiteral("BR"));
  addName(name, "O", QStringLiteral("ICP-Brasil"));
  addName(name, "OU", QStringLiteral("Certificado PJ A1"));
  addName(name, "CN", o.companyName + u':' + o.cnpj);
  CertPtr cert = makeCertificate(key, name, authority, o.notBefore, o.notAfter);
  X509_NAME_free(name);
  addExtension(cert.get(), authority, NID_basic_constraints, "critical,CA:FALSE");
  addExtension(cert.get(), authority, NID_key_usage, "critical,digitalSignature,nonRepudiation,keyEncipherment");
  addExtension(cert.get(), authority, NID_ext_key_usage, "clientAuth,emailProtection");
  // Birth date (ddmmyyyy), CPF, NIS, RG and its issuer, zero-filled as ICP-Brasil does when absent.
  const QByteArray responsibleData =
      "01011980" + o.responsibleCpf.toLatin1() + QByteArray(11, '0') + QByteArray(15, '0') + QByteArray(6, '0');
  const QByteArray san = QByteArray("otherName:") + oidResponsibleData + ";OCTETSTRING:" + responsibleData +
                         ",otherName:" + oidResponsibleName + ";OCTETSTRING:" + o.responsibleName.toLatin1() +
                         ",otherName:" + oidCnpj + ";OCTETSTRING:" + o.cnpj.toLatin1();
  addExtension(cert.get(), authority, NID_subject_alt_name, san);
  addExtension(cert.get(), authority, NID_authority_key_identifier, "keyid");
  sign(cert.get(), authorityKey);
  return cert;
}

} // namespace

QByteArray TestPki::companyCertificatePem(const CompanyCertificateOptions &options) const {
  return certPem(companyCertificate(d->authority.get(), d->authorityKey.get(), d->company(), options).get());
}

QByteArray TestPki::companyPkcs12(const CompanyCertificateOptions &options) const {
  CertPtr cert = companyCertificate(d->authority.get(), d->authorityKey.get(), d->company(), options);
  STACK_OF(X509) *chain = sk_X509_new_null();
  sk_X509_push(chain, d->authority.get());
  const QByteArray password = options.password.toUtf8();
  const QByteArray friendly = options.companyName.toUtf8();
  PKCS12 *p12 =
      PKCS12_create(password.constData(), friendly.constData(), d->company(), cert.get(), chain, 0, 0, 0, 0, 0);
  sk_X509_free(chain);
  if (!p12) fail("PKCS#12");
  unsigned char *der = nullptr;
  const int n = i2d_PKCS12(p12, &der);
  PKCS12_free(p12);
  QByteArray out(reinterpret_cast<const char *>(der), n);
  OPENSSL_free(der);
  return out;
}

} // namespace fakes
