#pragma once
// The WhatsApp queue: the program writes sealed rows into MENSAGEM_ZAP and
// the companion program Pombix (folder "Pombix" beside the program) sends
// them. The seal (HMAC-SHA-256) tells our rows from rows written by anything
// else; its key is a setting shared by every computer of the shop (CONFIG,
// kept enciphered with the stored secrets) whose default is the key the
// companion expects.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

namespace db {
class Connection;
}
class QWidget;

enum class TWhatsResultado { wrEnfileirada, wrEnfileiradaSemServidor, wrNumeroInvalido, wrErro };
enum class TDestinoDocumento { ddImprimir, ddWhatsApp, ddCancelar };

// The key the companion program expects when the shop set none.
QByteArray ChaveSeloZapPadrao();
// The shop's seal key: the setting CONFIG.CHAVE_SELO_ZAP, else the default.
QByteArray ChaveSeloZap(db::Connection &conexao);
// Stores the shop's seal key (empty: back to the default).
void GravaChaveSeloZap(db::Connection &conexao, const QString &chave);
// The build text (resource POMBIX_BUILD, trimmed; empty when missing or larger than 4096 bytes).
QString TextoBuildPombix();
// 64 lower-case hexadecimal characters: HMAC-SHA-256 under chave of
// build + LF + trim(fone) + LF + trim(mensagem) + LF + trim(data) + LF + trim(hora),
// trimming characters below code 33.
QString SeloMensagemZap(const QString &fone, const QString &mensagem, const QString &data, const QString &hora,
                        const QByteArray &chave, const QString &build);

// Queues one row ("55" + area code + number + "@c.us", STATUS "PENDENTES",
// sealed), with a reserved key, in a transaction of its own.
void InsereMensagemZap(db::Connection &conexao, const QString &anexo, const QString &fone, const QString &Mensagem,
                       const QString &MensagemPadrao, const QString &Pessoa, const QString &Empresa,
                       const QString &Origem, const QDateTime &agora = QDateTime());

class TWhatsApp {
public:
  // The companion answers on its local socket "Pombix" (on Windows it held a
  // named mutex of that name).
  static bool ServidorAtivo();
  // The companion's program: "Pombix/Pombix" beside the program when there is
  // one for this system, else the Windows build "Pombix/Pombix.exe".
  static QString CaminhoServidor();
  // Starts the companion when its program exists and can run here; a Windows
  // program cannot, and counts as missing.
  static bool IniciarServidor();
  static bool GarantirServidor();
  static QString NormalizarFone(const QString &aFone);
  static bool FoneValido(const QString &aFone);
  // Queues on the connection given (the program's by default).
  static TWhatsResultado Enviar(const QString &aFone, const QString &aMensagem, const QString &aAnexo,
                                const QString &aOrigem, const QString &aNomeCliente, const QString &aEmpresa,
                                db::Connection *conexao = nullptr);
  static QString DescreverResultado(TWhatsResultado aResultado);
  static QString UltimoErro();
  static QString PedirNumero(const QString &aTitulo, const QString &aSugestao, const QString &aContexto);
  static bool PerguntarEEnviar(const QString &aTitulo, const QString &aSugestaoFone, const QString &aMensagem,
                               const QString &aAnexo, const QString &aOrigem, const QString &aNomeCliente,
                               const QString &aEmpresa);
  static TDestinoDocumento PerguntarDestino(const QString &aTitulo, const QString &aPergunta);
  static bool AbrirNoWhatsAppDoOperador(const QString &aFone, const QString &aMensagem);
  // The suggestion shown by PedirNumero: its digits without a leading "55".
  static QString SugestaoDoNumero(const QString &aSugestao);
};
