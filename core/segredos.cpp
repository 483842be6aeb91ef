#include "segredos.h"

#include "cripto.h"
#include "platform/rtl/cifra.h"
#include "platform/rtl/files.h"
#include "platform/rtl/inifile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QLatin1String Prefixo("AESGCM1:");

QString &arquivoConfigurado() {
  static QString arquivo;
  return arquivo;
}

TRegistroChave &registro() {
  static TRegistroChave r;
  return r;
}

QString registrada() { return registro().Ler ? registro().Ler().trimmed() : QString(); }

const QString Correcao =
    QStringLiteral("Copie o arquivo de chave de um computador que já grava os segredos deste banco para %1 "
                   "(ou aponte ARQUIVO_CHAVE, na seção SEGURANCA do Banco.ini, para uma cópia compartilhada).");

ESegredo chaveAusente(const QString &arquivo) {
  return ESegredo(QStringLiteral("O arquivo de chave dos segredos %1 não existe neste computador, mas o banco de "
                                 "dados já usa uma chave.\r\n")
                      .arg(arquivo) +
                  Correcao.arg(arquivo));
}

ESegredo chaveDiferente(const QString &arquivo) {
  return ESegredo(QStringLiteral("O arquivo de chave dos segredos %1 deste computador não é a chave que o banco de "
                                 "dados usa.\r\n")
                      .arg(arquivo) +
                  Correcao.arg(arquivo));
}

// Makes the key the database's own when it has none yet; refused when another
// computer registered a different one first.
void registrar(const QString &arquivo, const QByteArray &k) {
  if (!registro().Gravar) return;
  const QString impressao = ImpressaoChave(k);
  const QString final = registro().Gravar(impressao).trimmed();
  if (!final.isEmpty() && final != impressao) throw chaveDiferente(arquivo);
}

// The key is kept as 64 hexadecimal digits, so the file can be copied and
// checked by hand.
QByteArray lerChave(const QString &arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly))
    throw ESegredo(QStringLiteral("Não foi possível ler o arquivo de chave %1.").arg(arquivo));
  const QByteArray chave = QByteArray::fromHex(f.readAll().trimmed());
  if (chave.size() != cifra::TamanhoChave)
    throw ESegredo(QStringLiteral("O arquivo de chave %1 não contém uma chave válida.").arg(arquivo));
  return chave;
}

// Created exclusively and with owner-only rights before anything is written,
// so the key is never readable by others, and two programs starting together
// cannot each write a different key.
bool criarChave(const QString &arquivo) {
  QByteArray chave;
  try {
    chave = cifra::bytesAleatorios(cifra::TamanhoChave);
  } catch (const ECifra &) {
    throw ESegredo(QStringLiteral("Não foi possível gerar a chave de cifragem."));
  }
  const QString pasta = QFileInfo(arquivo).absolutePath();
  try {
    ensureFolder(pasta);
  } catch (const EInOutError &e) {
    throw ESegredo(e.message());
  }
  const QByteArray nome = QFile::encodeName(arquivo);
  const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    throw ESegredo(QStringLiteral("Não foi possível criar o arquivo de chave %1.").arg(arquivo));
  }
  const QByteArray texto = chave.toHex() + '\n';
  const bool ok = ::write(fd, texto.constData(), texto.size()) == texto.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) {
    QFile::remove(arquivo);
    throw ESegredo(QStringLiteral("Não foi possível gravar o arquivo de chave %1.").arg(arquivo));
  }
  return true;
}

struct ChaveEmUso {
  QByteArray chave;
  bool registrar = false; // the database has no fingerprint yet
};

// The key of this computer, checked against the database's fingerprint. A key
// is created only for a database that has none.
ChaveEmUso chave(bool criar) {
  const QString arquivo = ArquivoChaveSegredos();
  const QString doBanco = registrada();
  if (!QFileInfo::exists(arquivo)) {
    if (!doBanco.isEmpty()) throw chaveAusente(arquivo);
    if (criar && criarChave(arquivo)) {
      const QByteArray k = lerChave(arquivo);
      try {
        registrar(arquivo, k);
      } catch (const ESegredo &) {
        // Another computer registered its key first: this one must not stay.
        QFile::remove(arquivo);
        throw chaveAusente(arquivo);
      }
      return {k, false};
    }
  }
  const QByteArray k = lerChave(arquivo);
  if (!doBanco.isEmpty() && doBanco != ImpressaoChave(k)) throw chaveDiferente(arquivo);
  return {k, doBanco.isEmpty()};
}

} // namespace

QString ArquivoChaveSegredos() {
  const QString &arquivo = arquivoConfigurado();
  return arquivo.isEmpty() ? programFolder() + QStringLiteral("tarvendo.chave") : arquivo;
}

void SetArquivoChaveSegredos(const QString &arquivo) { arquivoConfigurado() = arquivo; }

void CarregarConfiguracaoSegredos(const IniFile &ini) {
  const QString secao = QStringLiteral("SEGURANCA");
  const QString arquivo = ini.ReadString(secao, QStringLiteral("ARQUIVO_CHAVE"), QString()).trimmed();
  if (!arquivo.isEmpty()) SetArquivoChaveSegredos(arquivo);
  if (ini.ValueExists(secao, QStringLiteral("CHAVE_CRYPT")) || ini.ValueExists(secao, QStringLiteral("INICIO_CRYPT"))) {
    TCryptChave c = CryptChave();
    if (ini.ValueExists(secao, QStringLiteral("CHAVE_CRYPT")))
      c.chave = ini.ReadString(secao, QStringLiteral("CHAVE_CRYPT"), QString()).toLatin1();
    const int inicio = ini.ReadInteger(secao, QStringLiteral("INICIO_CRYPT"), c.inicio);
    if (inicio < 0 || inicio > 255) throw Exception(QStringLiteral("INICIO_CRYPT deve estar entre 0 e 255."));
    c.inicio = static_cast<quint8>(inicio);
    SetCryptChave(c);
  }
}

bool EhSegredoCifrado(const QString &armazenado) { return armazenado.startsWith(Prefixo); }

QString CifraSegredo(const QString &texto) {
  if (texto.isEmpty()) return {};
  const ChaveEmUso c = chave(true);
  if (c.registrar) registrar(ArquivoChaveSegredos(), c.chave);
  const QByteArray &k = c.chave;
  QByteArray selado;
  try {
    selado = cifra::selar(k, texto.toUtf8());
  } catch (const ECifra &) {
    throw ESegredo(QStringLiteral("Não foi possível cifrar o segredo."));
  }
  return Prefixo + QString::fromLatin1(selado.toBase64());
}

QString DecifraSegredo(const QString &armazenado) {
  if (armazenado.isEmpty()) return {};
  if (!EhSegredoCifrado(armazenado)) return Crypt(QStringLiteral("D"), armazenado);
  const auto lido = QByteArray::fromBase64Encoding(armazenado.mid(Prefixo.size()).toLatin1(),
                                                   QByteArray::AbortOnBase64DecodingErrors);
  // Checked before the key is read: a malformed value is reported as such
  // even where there is no key file.
  if (!lido || lido.decoded.size() < cifra::TamanhoNonce + cifra::TamanhoTag)
    throw ESegredo(QStringLiteral("Valor cifrado inválido."));
  const ChaveEmUso c = chave(false);
  const std::optional<QByteArray> claro = cifra::abrir(c.chave, lido.decoded);
  if (!claro) throw ESegredo(QStringLiteral("O segredo não pôde ser lido: chave diferente ou valor alterado."));
  // A key that opens what is stored is the database's key (values stored
  // before the database kept a fingerprint).
  if (c.registrar) registrar(ArquivoChaveSegredos(), c.chave);
  return QString::fromUtf8(*claro);
}

void SetRegistroChave(TRegistroChave r) { registro() = std::move(r); }

QString ImpressaoChave(const QByteArray &chave) {
  return QString::fromLatin1(QCryptographicHash::hash(QByteArray(QByteArrayLiteral("tarvendo/chave-segredos:") + chave),
                                                      QCryptographicHash::Sha256)
                                 .toHex());
}

QString VerificaChaveSegredos() {
  try {
    if (registrada().isEmpty()) return {};
    chave(false);
    return {};
  } catch (const ESegredo &e) {
    return e.message();
  } catch (const std::exception &) {
    return {}; // the database could not tell: checked again at the first secret
  }
}
