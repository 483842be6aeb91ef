#pragma once
// Certificates made at test time: an authority, a server certificate for
// 127.0.0.1 and localhost, and A1 company certificates (PKCS#12) shaped like
// the Brazilian ones (CN "NAME:CNPJ", CNPJ in the subject alternative name).
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

namespace fakes {

struct CompanyCertificateOptions {
  QString companyName = QStringLiteral("EMPRESA TESTE LTDA");
  QString cnpj = QStringLiteral("12345678000195");
  QString responsibleName = QStringLiteral("FULANO DE TAL");
  QString responsibleCpf = QStringLiteral("11144477735");
  QString password = QStringLiteral("1234");
  QDateTime notBefore = QDateTime::currentDateTimeUtc().addDays(-1);
  QDateTime notAfter = QDateTime::currentDateTimeUtc().addDays(365);

  static CompanyCertificateOptions valid() { return {}; }
  static CompanyCertificateOptions expiringInDays(int days);
  static CompanyCertificateOptions expired();
};

// OID of the CNPJ inside the otherName of an ICP-Brasil company certificate.
inline constexpr const char *oidCnpj = "2.16.76.1.3.3";
inline constexpr const char *oidResponsibleName = "2.16.76.1.3.2";
inline constexpr const char *oidResponsibleData = "2.16.76.1.3.4";

class TestPki {
public:
  // A fresh authority with its own server certificate.
  TestPki();
  ~TestPki();
  TestPki(const TestPki &) = delete;
  TestPki &operator=(const TestPki &) = delete;

  // The authority every fake of one test program trusts and presents.
  static TestPki &shared();

  QByteArray authorityPem() const;
  // Server certificate (SAN 127.0.0.1 and localhost) issued by the authority, and its key.
  QByteArray serverCertificatePem() const;
  QByteArray serverKeyPem() const;
  // A company certificate with its key and the authority, as PKCS#12 under the option's password.
  QByteArray companyPkcs12(const CompanyCertificateOptions &options = {}) const;
  // The same certificate alone, PEM.
  QByteArray companyCertificatePem(const CompanyCertificateOptions &options = {}) const;

private:
  struct Data;
  std::unique_ptr<Data> d;
};

} // namespace fakes
