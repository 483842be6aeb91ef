// The generated certificates are what the other tests rely on: check them with OpenSSL itself.
#include "fakes/testpki.h"

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

using fakes::CompanyCertificateOptions;
using fakes::TestPki;

namespace {

struct Loaded {
  X509 *cert = nullptr;
  EVP_PKEY *key = nullptr;
  STACK_OF(X509) *chain = nullptr;
  bool ok = false;
  ~Loaded() {
    X509_free(cert);
    EVP_PKEY_free(key);
    sk_X509_pop_free(chain, X509_free);
  }
};

void load(const QByteArray &der, const QString &password, Loaded &out) {
  const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
  PKCS12 *p12 = d2i_PKCS12(nullptr, &p, long(der.size()));
  ASSERT_NE(p12, nullptr);
  out.ok = PKCS12_parse(p12, password.toUtf8().constData(), &out.key, &out.cert, &out.chain) == 1;
  PKCS12_free(p12);
}

QString commonName(X509 *cert) {
  char buf[256] = {};
  X509_NAME_get_text_by_NID(X509_get_subject_name(cert), NID_commonName, buf, sizeof buf);
  return QString::fromUtf8(buf);
}

// Value of the otherName with that OID in the subject alternative name.
QByteArray otherName(X509 *cert, const char *oid) {
  QByteArray out;
  auto *names = static_cast<GENERAL_NAMES *>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr));
  for (int i = 0; names && i < sk_GENERAL_NAME_num(names); ++i) {
    const GENERAL_NAME *name = sk_GENERAL_NAME_value(names, i);
    if (name->type != GEN_OTHERNAME) continue;
    char text[64] = {};
    OBJ_obj2txt(text, sizeof text, name->d.otherName->type_id, 1);
    const ASN1_TYPE *value = name->d.otherName->value;
    if (QByteArray(text) == oid && value->type == V_ASN1_OCTET_STRING)
      out = QByteArray(reinterpret_cast<const char *>(ASN1_STRING_get0_data(value->value.octet_string)),
                       ASN1_STRING_length(value->value.octet_string));
  }
  GENERAL_NAMES_free(names);
  return out;
}

QDateTime notAfter(X509 *cert) {
  tm t{};
  ASN1_TIME_to_tm(X509_get0_notAfter(cert), &t);
  return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec), Qt::UTC);
}

X509 *fromPem(const QByteArray &pem) {
  BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
  X509 *cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return cert;
}

// Verifies cert against the PKI's authority at the present time.
int verify(X509 *cert, const TestPki &pki) {
  X509_STORE *store = X509_STORE_new();
  X509 *ca = fromPem(pki.authorityPem());
  X509_STORE_add_cert(store, ca);
  X509_STORE_CTX *ctx = X509_STORE_CTX_new();
  X509_STORE_CTX_init(ctx, store, cert, nullptr);
  X509_verify_cert(ctx);
  const int error = X509_STORE_CTX_get_error(ctx);
  X509_STORE_CTX_free(ctx);
  X509_free(ca);
  X509_STORE_free(store);
  return error;
}

} // namespace

TEST(TestPki, CompanyCertificateCarriesNameCnpjAndChosenExpiry) {
  struct Case {
    const char *name;
    CompanyCertificateOptions options;
    int verifyError;
  };
  const Case cases[] = {
      {"valid", CompanyCertificateOptions::valid(), X509_V_OK},
      {"expiring soon", CompanyCertificateOptions::expiringInDays(10), X509_V_OK},
      {"expired", CompanyCertificateOptions::expired(), X509_V_ERR_CERT_HAS_EXPIRED},
  };
  TestPki &pki = TestPki::shared();
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    c.options.companyName = QStringLiteral("PADARIA SÃO JOÃO LTDA");
    c.options.cnpj = QStringLiteral("11222333000181");
    c.options.password = QStringLiteral("s3nh@");
    Loaded loaded;
    load(pki.companyPkcs12(c.options), c.options.password, loaded);
    ASSERT_TRUE(loaded.ok);
    ASSERT_NE(loaded.key, nullptr);
    EXPECT_EQ(X509_check_private_key(loaded.cert, loaded.key), 1);
    EXPECT_EQ(commonName(loaded.cert), QStringLiteral("PADARIA SÃO JOÃO LTDA:11222333000181"));
    EXPECT_EQ(otherName(loaded.cert, fakes::oidCnpj), QByteArray("11222333000181"));
    EXPECT_EQ(otherName(loaded.cert, fakes::oidResponsibleData).mid(8, 11), QByteArray("11144477735"));
    EXPECT_EQ(notAfter(loaded.cert), c.options.notAfter.toUTC().addMSecs(-c.options.notAfter.time().msec()));
    ASSERT_NE(loaded.chain, nullptr);
    EXPECT_EQ(sk_X509_num(loaded.chain), 1);
    EXPECT_EQ(verify(loaded.cert, pki), c.verifyError);
  }
}

TEST(TestPki, WrongPasswordDoesNotOpenTheCompanyCertificate) {
  Loaded loaded;
  load(TestPki::shared().companyPkcs12(), QStringLiteral("errada"), loaded);
  EXPECT_FALSE(loaded.ok);
}

TEST(TestPki, ServerCertificateNamesLoopbackAndLocalhost) {
  TestPki &pki = TestPki::shared();
  X509 *server = fromPem(pki.serverCertificatePem());
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(X509_check_ip_asc(server, "127.0.0.1", 0), 1);
  EXPECT_EQ(X509_check_host(server, "localhost", 0, 0, nullptr), 1);
  EXPECT_EQ(X509_check_host(server, "example.com", 0, 0, nullptr), 0);
  EXPECT_EQ(verify(server, pki), X509_V_OK);
  TestPki other;
  EXPECT_EQ(verify(server, other), X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY);
  X509_free(server);
}
