#include "atualizador.h"

#include "platform/net/httpclient.h"
#include "platform/net/neterror.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <zip.h>

#include <vector>

namespace {

// The two program files set aside under their name plus "(a)" before the new
// ones are put in place: the point of sale and the back office.
const char *const kProgramas[] = {"quiraldo", "tarvendo"};

const QString kFormatoData = QStringLiteral("dd/MM/yyyy HH:mm:ss");

QString pastaComBarra(const QString &p) { return includeTrailingPathDelimiter(p); }

void exigirHttps(const QString &url) {
  if (QUrl(url).scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0)
    throw Exception(QStringLiteral("Atualização não aplicada: o endereço da atualização deve começar com https://"));
}

void removerPasta(const QString &p) {
  if (QFileInfo(p).isDir() && !QFileInfo(p).isSymLink()) QDir(p).removeRecursively();
}

// Whether a name from the archive stays inside the folder it is unpacked into.
bool nomeSeguro(const QString &nome) {
  if (nome.isEmpty() || nome.startsWith(u'/') || nome.contains(u'\\') || nome.contains(QChar(0)) ||
      (nome.size() > 1 && nome.at(1) == u':'))
    return false;
  const QStringList partes = nome.split(u'/', Qt::SkipEmptyParts);
  if (partes.isEmpty()) return false;
  for (const QString &p : partes)
    if (p == u"..") return false;
  return true;
}

struct ZipFechar {
  void operator()(zip_t *z) const { zip_discard(z); }
};

} // namespace

QByteArray ChavePublicaAtualizacao() {
  QFile f(QStringLiteral(":/atualizacao/chave_publica.pem"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString TextoDataVersao(const QDateTime &d) { return d.toString(kFormatoData); }

QDateTime LerDataVersao(const QString &texto) {
  const QString t = texto.trimmed();
  QDateTime d = QDateTime::fromString(t, kFormatoData);
  if (!d.isValid()) {
    const QDate dia = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (dia.isValid()) d = QDateTime(dia, QTime(0, 0));
  }
  return d;
}

void VerificarPacote(const QByteArray &arquivo, const QByteArray &digest, const QByteArray &assinatura,
                     const QByteArray &chavePem) {
  const QByteArray publicado = digest.simplified().split(' ').value(0).toLower();
  const QByteArray calculado = QCryptographicHash::hash(arquivo, QCryptographicHash::Sha256).toHex();
  if (publicado.isEmpty() || publicado != calculado)
    throw Exception(QStringLiteral("Atualização não aplicada: o resumo (SHA-256) do arquivo baixado não confere "
                                   "com o publicado."));
  bool ok = false;
  if (BIO *bio = BIO_new_mem_buf(chavePem.constData(), int(chavePem.size()))) {
    EVP_PKEY *chave = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (chave) {
      if (EVP_MD_CTX *ctx = EVP_MD_CTX_new()) {
        ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, chave) == 1 &&
             EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(assinatura.constData()),
                              size_t(assinatura.size()), reinterpret_cast<const unsigned char *>(arquivo.constData()),
                              size_t(arquivo.size())) == 1;
        EVP_MD_CTX_free(ctx);
      }
      EVP_PKEY_free(chave);
    }
  }
  if (!ok)
    throw Exception(
        QStringLiteral("Atualização não aplicada: a assinatura do arquivo baixado não confere com a do fornecedor."));
}

QStringList DescompactarEm(const QString &zipArquivo, const QString &destino) {
  int erro = 0;
  std::unique_ptr<zip_t, ZipFechar> z(
      zip_open(QFile::encodeName(zipArquivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro));
  if (!z) {
    zip_error_t e;
    zip_error_init_with_code(&e, erro);
    const QString msg = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    throw Exception(QStringLiteral("Atualização não aplicada: arquivo de atualização danificado (%1).").arg(msg));
  }
  const zip_int64_t n = zip_get_num_entries(z.get(), 0);
  // Every name is checked before the first byte is written.
  std::vector<QString> nomes;
  for (zip_int64_t i = 0; i < n; ++i) {
    const char *bruto = zip_get_name(z.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    const QString nome = bruto ? QString::fromUtf8(bruto) : QString();
    zip_uint8_t so = 0;
    zip_uint32_t atributos = 0;
    zip_file_get_external_attributes(z.get(), zip_uint64_t(i), 0, &so, &atributos);
    const mode_t modo = so == ZIP_OPSYS_UNIX ? mode_t(atributos >> 16) : 0;
    if (!nomeSeguro(nome) || (modo && !S_ISREG(modo) && !S_ISDIR(modo)))
      throw Exception(QStringLiteral("Atualização não aplicada: a entrada \"%1\" sai da pasta do programa.").arg(nome));
    nomes.push_back(nome);
  }
  QStringList escritos;
  const QString base = pastaComBarra(destino);
  for (zip_int64_t i = 0; i < n; ++i) {
    const QString &nome = nomes[size_t(i)];
    if (nome.endsWith(u'/')) {
      ensureFolder(base + nome);
      continue;
    }
    const QString alvo = base + nome;
    ensureFolder(QFileInfo(alvo).absolutePath());
    zip_file_t *f = zip_fopen_index(z.get(), zip_uint64_t(i), 0);
    if (!f)
      throw Exception(QStringLiteral("Atualização não aplicada: arquivo de atualização danificado (%1).")
                          .arg(QString::fromUtf8(zip_strerror(z.get()))));
    QFile saida(alvo);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      zip_fclose(f);
      throw Exception(QStringLiteral("Atualização não aplicada: não foi possível gravar ") + alvo);
    }
    char bloco[65536];
    zip_int64_t lidos;
    while ((lidos = zip_fread(f, bloco, sizeof bloco)) > 0)
      saida.write(bloco, lidos);
    const QString erroLeitura = lidos < 0 ? QString::fromUtf8(zip_file_strerror(f)) : QString();
    const int fechou = zip_fclose(f);
    saida.close();
    if (lidos < 0 || fechou != 0)
      throw Exception(QStringLiteral("Atualização não aplicada: arquivo de atualização danificado (%1).")
                          .arg(erroLeitura.isEmpty() ? QStringLiteral("leitura") : erroLeitura));
    zip_uint8_t so = 0;
    zip_uint32_t atributos = 0;
    zip_file_get_external_attributes(z.get(), zip_uint64_t(i), 0, &so, &atributos);
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (so == ZIP_OPSYS_UNIX && ((atributos >> 16) & 0111))
      p |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(alvo, p);
    escritos << nome;
  }
  return escritos;
}

TAtualizador::TAtualizador(QString url, QString pasta)
    : FUrl(std::move(url)), FPasta(pastaComBarra(pasta)), FChave(ChavePublicaAtualizacao()),
      FTls(std::make_unique<net::TlsOptions>()) {}

TAtualizador::~TAtualizador() = default;
TAtualizador::TAtualizador(TAtualizador &&) noexcept = default;

void TAtualizador::setTls(const net::TlsOptions &tls) { *FTls = tls; }

QString TAtualizador::ArquivoBaixado() const {
  // The unpack step reads "atualiza.zip": any other extension is read as that.
  return FPasta + QStringLiteral("atualiza.zip");
}

QDateTime TAtualizador::DataPublicada() {
  exigirHttps(FUrl);
  net::HttpClient http;
  http.setTlsOptions(*FTls);
  http.setConnectTimeout(15000);
  http.setTimeout(30000);
  const net::HttpResponse r = http.execute(net::HttpRequest(net::HttpMethod::Head, FUrl));
  if (!r.isSuccess()) return {};
  QDateTime d = QLocale::c().toDateTime(QString::fromLatin1(r.headers.value("Last-Modified")).trimmed(),
                                        QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
  if (!d.isValid()) return {};
  d.setTimeZone(QTimeZone::utc());
  return d.toLocalTime();
}

void TAtualizador::Instalar() {
  exigirHttps(FUrl);
  net::HttpClient http;
  http.setTlsOptions(*FTls);
  http.setConnectTimeout(15000);
  auto baixar = [&](const QString &url) {
    net::HttpResponse r;
    try {
      r = http.execute(net::HttpRequest(net::HttpMethod::Get, url));
    } catch (const std::exception &e) {
      throw Exception(QStringLiteral("Atualização não aplicada: falha ao baixar %1 (%2).")
                          .arg(url, QString::fromUtf8(e.what())));
    }
    if (!r.isSuccess())
      throw Exception(QStringLiteral("Atualização não aplicada: o servidor respondeu %1 para %2.").arg(r.status).arg(url));
    return r.body;
  };
  const QByteArray arquivo = baixar(FUrl);
  if (Progresso) Progresso(arquivo.size(), arquivo.size());
  const QByteArray digest = baixar(FUrl + QStringLiteral(".sha256"));
  const QByteArray assinatura = baixar(FUrl + QStringLiteral(".sig"));
  VerificarPacote(arquivo, digest, assinatura, FChave);

  // The archive takes its name only when the update went through, so a failed
  // one leaves the folder exactly as it was.
  const QString baixado = FPasta + QStringLiteral(".atualiza-baixado.zip");
  const QString novo = FPasta + QStringLiteral(".atualiza-novo/");
  const QString antigo = FPasta + QStringLiteral(".atualiza-antigo/");
  removerPasta(novo);
  removerPasta(antigo);
  writeFileAtomic(baixado, arquivo);
  ensureFolder(novo);
  ensureFolder(antigo);
  // Renames done so far, each undone in reverse order when a later step fails.
  std::vector<std::pair<QString, QString>> feitos;
  auto mover = [&](const QString &de, const QString &para) {
    if (!QFile::rename(de, para)) throw Exception(QStringLiteral("Atualização não aplicada: não foi possível substituir ") + de);
    feitos.emplace_back(de, para);
  };
  try {
    const QStringList arquivos = DescompactarEm(baixado, novo);
    int guardados = 0;
    for (const char *programa : kProgramas) {
      const QString atual = FPasta + QString::fromLatin1(programa);
      const QString reserva = atual + QStringLiteral("(a)");
      if (!QFileInfo::exists(atual)) continue;
      if (QFileInfo::exists(reserva) || QFileInfo(reserva).isSymLink())
        mover(reserva, antigo + QString::number(guardados++));
      mover(atual, reserva);
    }
    for (const QString &rel : arquivos) {
      const QString alvo = FPasta + rel;
      ensureFolder(QFileInfo(alvo).absolutePath());
      if (QFileInfo::exists(alvo) || QFileInfo(alvo).isSymLink()) {
        if (QFileInfo(alvo).isDir() && !QFileInfo(alvo).isSymLink())
          throw Exception(QStringLiteral("Atualização não aplicada: ") + alvo + QStringLiteral(" é uma pasta."));
        mover(alvo, antigo + QString::number(guardados++));
      }
      mover(novo + rel, alvo);
    }
  } catch (...) {
    for (auto it = feitos.rbegin(); it != feitos.rend(); ++it)
      QFile::rename(it->second, it->first);
    removerPasta(novo);
    removerPasta(antigo);
    QFile::remove(baixado);
    throw;
  }
  removerPasta(novo);
  removerPasta(antigo);
  QFile::remove(ArquivoBaixado());
  QFile::rename(baixado, ArquivoBaixado());
}
