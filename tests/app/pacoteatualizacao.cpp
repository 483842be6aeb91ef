#include "pacoteatualizacao.h"

#include <QCryptographicHash>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <zip.h>

ChaveEditora::ChaveEditora() : k_(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256")) {}
ChaveEditora::~ChaveEditora() { EVP_PKEY_free(k_); }

QByteArray ChaveEditora::publica() const {
  BIO *b = BIO_new(BIO_s_mem());
  PEM_write_bio_PUBKEY(b, k_);
  char *p = nullptr;
  const long n = BIO_get_mem_data(b, &p);
  QByteArray r(p, int(n));
  BIO_free(b);
  return r;
}

QByteArray ChaveEditora::assinar(const QByteArray &dados) const {
  EVP_MD_CTX *ctx = EVP_MD_CTX_new();
  size_t n = 0;
  const auto *d = reinterpret_cast<const unsigned char *>(dados.constData());
  EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, k_);
  EVP_DigestSign(ctx, nullptr, &n, d, size_t(dados.size()));
  QByteArray s(int(n), '\0');
  EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(s.data()), &n, d, size_t(dados.size()));
  EVP_MD_CTX_free(ctx);
  return s.left(int(n));
}

QByteArray zipDe(const QString &arquivo, const QList<std::tuple<QByteArray, QByteArray, int>> &entradas) {
  int erro = 0;
  zip_t *z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  for (const auto &[nome, bytes, modo] : entradas) {
    zip_source_t *s = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    const zip_int64_t i = zip_file_add(z, nome.constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(modo) << 16);
  }
  zip_close(z);
  QFile f(arquivo);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

QByteArray resumoPublicado(const QByteArray &zip) {
  return QCryptographicHash::hash(zip, QCryptographicHash::Sha256).toHex() + "  atualiza.zip\n";
}
