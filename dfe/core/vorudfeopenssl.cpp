#include "dfe/core/vorudfeopenssl.h"

#include "dfe/core/vorudfeexception.h"

#include <QIODevice>
#include <QStringList>
#include <QTimeZone>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace dfe {

namespace {

struct BioFree {
  void operator()(BIO *b) const { BIO_free(b); }
};
struct MdFree {
  void operator()(EVP_MD *m) const { EVP_MD_free(m); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};

QString nomeDigest(TSSLDgst d) {
  static const char *const nomes[] = {"md2", "md4", "md5", "rmd160", "sha", "sha1", "sha256", "sha512"};
  return QString::fromLatin1(nomes[d]);
}

QDateTime dataDe(const ASN1_TIME *t) {
  struct tm tm {};
  if (!t || !ASN1_TIME_to_tm(t, &tm)) return QDateTime();
  return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                   QTimeZone::utc())
      .toLocalTime();
}

QString textoAsn1(const ASN1_STRING *s) {
  unsigned char *utf8 = nullptr;
  const int n = ASN1_STRING_to_UTF8(&utf8, s);
  if (n < 0) return QString();
  const QString r = QString::fromUtf8(reinterpret_cast<const char *>(utf8), n);
  OPENSSL_free(utf8);
  return r;
}

// The value of an ICP-Brasil otherName of the subject alternative name.
QString outroNome(X509 *cert, const char *oid) {
  GENERAL_NAMES *nomes = static_cast<GENERAL_NAMES *>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr));
  if (!nomes) return QString();
  QString r;
  ASN1_OBJECT *alvo = OBJ_txt2obj(oid, 1);
  for (int i = 0; i < sk_GENERAL_NAME_num(nomes) && r.isEmpty(); ++i) {
    const GENERAL_NAME *n = sk_GENERAL_NAME_value(nomes, i);
    if (n->type != GEN_OTHERNAME || OBJ_cmp(n->d.otherName->type_id, alvo) != 0) continue;
    const ASN1_TYPE *v = n->d.otherName->value;
    if (v && v->type == V_ASN1_OCTET_STRING)
      r = QString::fromLatin1(reinterpret_cast<const char *>(ASN1_STRING_get0_data(v->value.octet_string)),
                              ASN1_STRING_length(v->value.octet_string));
    else if (v && (v->type == V_ASN1_UTF8STRING || v->type == V_ASN1_PRINTABLESTRING || v->type == V_ASN1_IA5STRING))
      r = textoAsn1(v->value.asn1_string);
  }
  ASN1_OBJECT_free(alvo);
  GENERAL_NAMES_free(nomes);
  return r.trimmed();
}

const EVP_MD *buscarDigest(TSSLDgst Digest, std::unique_ptr<EVP_MD, MdFree> &dono) {
  ERR_clear_error();
  dono.reset(EVP_MD_fetch(nullptr, nomeDigest(Digest).toLatin1().constData(), nullptr));
  if (!dono)
    throw EVORuDFeException(QStringLiteral("Erro ao carregar Digest: ") + nomeDigest(Digest) + QLatin1Char('\n') +
                            TDFeOpenSSL::ErroOpenSSL());
  return dono.get();
}

// Feeds the stream from its start in blocks of 32768 bytes.
template <typename F> void lerBlocos(QIODevice *s, F &&f) {
  s->seek(0);
  QByteArray bloco(32768, '\0');
  while (s->pos() < s->size()) {
    const qint64 n = s->read(bloco.data(), bloco.size());
    if (n <= 0) break;
    f(bloco.constData(), size_t(n));
  }
}

} // namespace

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL *ADFeSSL) : TDFeSSLCryptClass(ADFeSSL) { Clear(); }

TDFeOpenSSL::~TDFeOpenSSL() { TDFeOpenSSL::DescarregarCertificado(); }

QString TDFeOpenSSL::ErroOpenSSL() {
  const unsigned long codigo = ERR_peek_last_error();
  char texto[1024] = {};
  ERR_error_string_n(codigo, texto, sizeof texto);
  ERR_clear_error();
  return QStringLiteral("Error: %1 - %2").arg(codigo).arg(QString::fromUtf8(texto));
}

void TDFeOpenSSL::Clear() {
  TDFeSSLCryptClass::Clear();
  versao_.clear();
  versaoAntiga_ = -1;
}

QString TDFeOpenSSL::Versao() { return QString::fromUtf8(OpenSSL_version(OPENSSL_VERSION)); }

QString TDFeOpenSSL::VersaoDeNumero(unsigned long numero, const QString &texto) {
  if (numero < 1) return texto.section(QLatin1Char(' '), 1, 1);
  const QString h = QStringLiteral("%1").arg(numero, 9, 16, QLatin1Char('0')).toUpper();
  return h.mid(0, 2) + QLatin1Char('.') + h.mid(2, 2) + QLatin1Char('.') + h.mid(4, 2) + QLatin1Char('.') + h.mid(6);
}

bool TDFeOpenSSL::VersaoAntiga(const QString &versao) {
  const QStringList partes = versao.split(QLatin1Char('.'));
  const int referencia[] = {1, 1, 0};
  for (int i = 0; i < 3; ++i) {
    const int v = i < partes.size() ? partes.at(i).toInt(nullptr, 10) : 0;
    if (v != referencia[i]) return v < referencia[i];
  }
  return false;
}

bool TDFeOpenSSL::OpenSSLOldVersion() {
  if (versaoAntiga_ < 0) {
    versao_ = VersaoDeNumero(OpenSSL_version_num(), Versao());
    versaoAntiga_ = VersaoAntiga(versao_) ? 1 : 0;
  }
  return versaoAntiga_ == 1;
}

QString TDFeOpenSSL::OpenSSLVersion() {
  OpenSSLOldVersion();
  return versao_;
}

QString TDFeOpenSSL::NomeEmUmaLinha(const void *x509Name) {
  const X509_NAME *nome = static_cast<const X509_NAME *>(x509Name);
  QStringList partes;
  for (int i = 0; i < X509_NAME_entry_count(nome); ++i) {
    const X509_NAME_ENTRY *e = X509_NAME_get_entry(nome, i);
    const int nid = OBJ_obj2nid(X509_NAME_ENTRY_get_object(e));
    QString curto;
    if (nid != NID_undef) {
      curto = QString::fromLatin1(OBJ_nid2sn(nid));
    } else {
      char oid[128] = {};
      OBJ_obj2txt(oid, sizeof oid, X509_NAME_ENTRY_get_object(e), 1);
      curto = QString::fromLatin1(oid);
    }
    partes << curto + QLatin1Char('=') + textoAsn1(X509_NAME_ENTRY_get_data(e));
  }
  return partes.join(QStringLiteral(", "));
}

void TDFeOpenSSL::PreencherDadosCertificado(X509 *cert) {
  TDadosCertificado &d = DadosCertificado();
  d.Clear();
  const ASN1_INTEGER *serie = X509_get0_serialNumber(cert);
  d.NumeroSerie = QByteArray(reinterpret_cast<const char *>(ASN1_STRING_get0_data(serie)), ASN1_STRING_length(serie))
                      .toHex()
                      .toUpper();
  unsigned char sha1[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  X509_digest(cert, EVP_sha1(), sha1, &n);
  d.ThumbPrint = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(sha1), int(n)).toHex().toUpper());
  d.SetSubjectName(NomeEmUmaLinha(X509_get_subject_name(cert)));
  if (d.CNPJ.isEmpty()) d.CNPJ = outroNome(cert, "2.16.76.1.3.3").left(14);
  if (d.CNPJ.isEmpty()) d.CNPJ = outroNome(cert, "2.16.76.1.3.1").mid(8, 11);
  d.DataVenc = dataDe(X509_get0_notAfter(cert));
  d.DataInicioValidade = dataDe(X509_get0_notBefore(cert));
  d.SetIssuerName(NomeEmUmaLinha(X509_get_issuer_name(cert)));
  unsigned char *der = nullptr;
  const int tam = i2d_X509(cert, &der);
  if (tam > 0) {
    d.DERBase64 = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(der), tam).toBase64());
    OPENSSL_free(der);
  }
  d.Tipo = tpcA1;
}

bool TDFeOpenSSL::LerPFX(const QByteArray &dados) {
  EVP_PKEY_free(chave_);
  chave_ = nullptr;
  std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(dados.constData(), int(dados.size())));
  PKCS12 *p12 = d2i_PKCS12_bio(bio.get(), nullptr);
  if (!p12) return false;
  X509_free(certificado_);
  certificado_ = nullptr;
  STACK_OF(X509) *cas = nullptr;
  QByteArray senha = FpDFeSSL->Senha();
  const bool ok = PKCS12_parse(p12, senha.constData(), &chave_, &certificado_, &cas) == 1 && certificado_;
  std::fill(senha.begin(), senha.end(), '\0');
  if (ok) PreencherDadosCertificado(certificado_);
  sk_X509_pop_free(cas, X509_free);
  PKCS12_free(p12);
  return ok;
}

void TDFeOpenSSL::CarregarCertificadoDeDadosPFX() {
  ERR_clear_error();
  if (!LerPFX(FpDFeSSL->DadosPFX()))
    throw EVORuDFeException(
        QStringLiteral("Erro ao ler informações do Certificado.\nProvavelmente a senha está errada\n") + ErroOpenSSL());
}

bool TDFeOpenSSL::CarregarCertificadoPublico(const QString &DadosX509Base64) {
  DescarregarCertificado();
  const QByteArray der = QByteArray::fromBase64(DadosX509Base64.toLatin1());
  std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(der.constData(), int(der.size())));
  certificado_ = d2i_X509_bio(bio.get(), nullptr);
  ERR_clear_error();
  if (!certificado_) return false;
  PreencherDadosCertificado(certificado_);
  return true;
}

QByteArray TDFeOpenSSL::CalcHash(QIODevice *AStream, TSSLDgst Digest, bool Assina) {
  if (Assina && !chave_) CarregarCertificado();
  std::unique_ptr<EVP_MD, MdFree> dono;
  const EVP_MD *md = buscarDigest(Digest, dono);
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  const bool iniciado = Assina ? EVP_DigestSignInit(ctx.get(), nullptr, md, nullptr, chave_) == 1
                               : EVP_DigestInit_ex(ctx.get(), md, nullptr) == 1;
  if (!iniciado)
    throw EVORuDFeException(QStringLiteral("Erro ao carregar Digest: ") + nomeDigest(Digest) + QLatin1Char('\n') +
                            ErroOpenSSL());
  lerBlocos(AStream, [&](const char *p, size_t n) {
    if (Assina)
      EVP_DigestSignUpdate(ctx.get(), p, n);
    else
      EVP_DigestUpdate(ctx.get(), p, n);
  });
  if (Assina) {
    size_t tam = 0;
    EVP_DigestSignFinal(ctx.get(), nullptr, &tam);
    QByteArray assinatura(int(tam), '\0');
    if (EVP_DigestSignFinal(ctx.get(), reinterpret_cast<unsigned char *>(assinatura.data()), &tam) != 1)
      throw EVORuDFeException(QStringLiteral("Erro ao assinar: ") + ErroOpenSSL());
    assinatura.resize(int(tam));
    return assinatura;
  }
  QByteArray resumo(EVP_MAX_MD_SIZE, '\0');
  unsigned int tam = 0;
  EVP_DigestFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(resumo.data()), &tam);
  resumo.resize(int(tam));
  return resumo;
}

bool TDFeOpenSSL::ValidarHash(QIODevice *AStream, TSSLDgst Digest, const QByteArray &Hash, bool Assinado) {
  if (Assinado && !certificado_) CarregarCertificado();
  std::unique_ptr<EVP_MD, MdFree> dono;
  const EVP_MD *md = buscarDigest(Digest, dono);
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  if (Assinado) {
    EVP_PKEY *publica = X509_get0_pubkey(certificado_);
    if (!publica || EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, publica) != 1)
      throw EVORuDFeException(QStringLiteral("Erro ao carregar Digest: ") + nomeDigest(Digest) + QLatin1Char('\n') +
                              ErroOpenSSL());
    lerBlocos(AStream, [&](const char *p, size_t n) { EVP_DigestVerifyUpdate(ctx.get(), p, n); });
    const bool ok = EVP_DigestVerifyFinal(ctx.get(), reinterpret_cast<const unsigned char *>(Hash.constData()),
                                          size_t(Hash.size())) == 1;
    ERR_clear_error();
    return ok;
  }
  EVP_DigestInit_ex(ctx.get(), md, nullptr);
  lerBlocos(AStream, [&](const char *p, size_t n) { EVP_DigestUpdate(ctx.get(), p, n); });
  QByteArray resumo(EVP_MAX_MD_SIZE, '\0');
  unsigned int tam = 0;
  EVP_DigestFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(resumo.data()), &tam);
  resumo.resize(int(tam));
  return Hash.contains(resumo);
}

void TDFeOpenSSL::DescarregarCertificado() {
  EVP_PKEY_free(chave_);
  chave_ = nullptr;
  X509_free(certificado_);
  certificado_ = nullptr;
  TDFeSSLCryptClass::DescarregarCertificado();
}

} // namespace dfe
