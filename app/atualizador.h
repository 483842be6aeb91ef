#pragma once
// The automatic update without its window: asks the server for the date of the
// published archive, downloads it over HTTPS with its digest and signature,
// checks both before anything is touched, unpacks every entry into a staging
// folder, and only then sets the two program files aside and puts the new
// files in place. A failure at any step leaves the program folder as it was.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace net {
struct TlsOptions;
}

// The publisher's public key (PEM) carried in the program.
QByteArray ChavePublicaAtualizacao();

class TAtualizador {
public:
  // url: the archive's address (CONFIG.FTP_SERVIDOR); pasta: the program folder.
  TAtualizador(QString url, QString pasta);
  ~TAtualizador();
  TAtualizador(TAtualizador &&) noexcept;

  // Trusted authorities added for the server (tests); the public key that signs the archive.
  void setTls(const net::TlsOptions &tls);
  void setChavePublica(const QByteArray &pem) { FChave = pem; }

  // Last-Modified of the archive, local time; invalid when the server answered
  // an error status. Throws on no answer and on an address that is not HTTPS.
  QDateTime DataPublicada();

  // Downloads, verifies and installs. Throws Exception with the reason; the
  // program folder is then unchanged (the downloaded archive aside).
  void Instalar();

  // Progress of the download: bytes received, bytes announced (0: unknown).
  std::function<void(qint64, qint64)> Progresso;

  QString ArquivoBaixado() const; // the program folder + "atualiza" + the address's extension

private:
  QString FUrl;
  QString FPasta;
  QByteArray FChave;
  std::unique_ptr<net::TlsOptions> FTls;
};

// Checks the archive against the published SHA-256 digest (hex text, first
// word) and the detached signature (DER, SHA-256) with the public key. Throws
// Exception naming what did not match.
void VerificarPacote(const QByteArray &arquivo, const QByteArray &digest, const QByteArray &assinatura,
                     const QByteArray &chavePem);

// Unpacks the zip into the empty folder destino; entries with an absolute
// path, a ".." component or a link are refused. Returns the relative paths of
// the files written. Throws Exception on any refusal or damage.
QStringList DescompactarEm(const QString &zip, const QString &destino);

// Date and time text as DT_VERSAO keeps it, and back (invalid when unreadable).
QString TextoDataVersao(const QDateTime &d);
QDateTime LerDataVersao(const QString &texto);
