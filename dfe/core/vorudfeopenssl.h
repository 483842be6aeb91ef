#pragma once
// The crypto back end over OpenSSL: the certificate and its key read from
// PKCS#12 data, digests and RSA signatures through the EVP interface. It has
// no certificate store.
#include "dfe/core/vorudfessl.h"

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace dfe {

class TDFeOpenSSL : public TDFeSSLCryptClass {
public:
  explicit TDFeOpenSSL(TDFeSSL *ADFeSSL);
  ~TDFeOpenSSL() override;

  QString ClassName() const override { return QStringLiteral("TDFeOpenSSL"); }
  void CarregarCertificadoDeDadosPFX() override;
  void Clear() override;
  QString Versao() override;
  QByteArray CalcHash(QIODevice *AStream, TSSLDgst Digest, bool Assina) override;
  bool ValidarHash(QIODevice *AStream, TSSLDgst Digest, const QByteArray &Hash, bool Assinado) override;
  void DescarregarCertificado() override;
  bool CarregarCertificadoPublico(const QString &DadosX509Base64) override;

  X509 *Certificado() const { return certificado_; }
  EVP_PKEY *ChavePrivada() const { return chave_; }

  QString OpenSSLVersion();
  bool OpenSSLOldVersion();
  // The version text of a version number as the old-version test writes it
  // ("03.00.00.020"); numbers below 1 take the word after the first blank of the text.
  static QString VersaoDeNumero(unsigned long numero, const QString &texto);
  // Whether a dotted version compares below "1.1.0", part by part as numbers.
  static bool VersaoAntiga(const QString &versao);
  // The one-line "short name=value, ..." form of a certificate name.
  static QString NomeEmUmaLinha(const void *x509Name);
  // The library's last error as "Error: %d - %s".
  static QString ErroOpenSSL();

private:
  bool LerPFX(const QByteArray &dados);
  void PreencherDadosCertificado(X509 *cert);
  EVP_PKEY *chave_ = nullptr;
  X509 *certificado_ = nullptr;
  QString versao_;
  int versaoAntiga_ = -1;
};

} // namespace dfe
