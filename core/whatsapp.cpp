#include "whatsapp.h"

#include "dados.h"
#include "destinodocumento.h"
#include "numerador.h"
#include "numerozap.h"
#include "segredos.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "platform/ui/messages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QUrl>
#include <QUrlQuery>

namespace {

QString gUltimoErro;

// What the companion checks the seal with unless the shop chose another key.
const char kChavePadrao[] = "9c41e7b25d08f3a61c7e4b90d2a58f36e1b07c94a3d25f8e60b1c7d49e2a5f03";

QString apara(const QString &t) {
  int i = 0, f = int(t.size());
  while (i < f && t.at(i).unicode() < 33)
    ++i;
  while (f > i && t.at(f - 1).unicode() < 33)
    --f;
  return t.mid(i, f - i);
}

QString digitos(const QString &t) {
  QString d;
  for (QChar c : t)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
  return d;
}

} // namespace

QByteArray ChaveSeloZapPadrao() { return QByteArray(kChavePadrao); }

QByteArray ChaveSeloZap(db::Connection &conexao) {
  db::Query q(conexao);
  q.Open(QStringLiteral("SELECT FIRST 1 CHAVE_SELO_ZAP FROM CONFIG"));
  const QString guardada = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("CHAVE_SELO_ZAP")).AsString();
  q.Close();
  if (guardada.trimmed().isEmpty()) return ChaveSeloZapPadrao();
  return DecifraSegredo(guardada).toUtf8();
}

void GravaChaveSeloZap(db::Connection &conexao, const QString &chave) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("UPDATE CONFIG SET CHAVE_SELO_ZAP = :C"));
  if (chave.isEmpty())
    q.ParamByName(QStringLiteral("C")).Clear();
  else
    q.ParamByName(QStringLiteral("C")).SetAsString(CifraSegredo(chave));
  q.ExecSQL();
  if (conexao.InTransaction()) conexao.Commit();
}

QString TextoBuildPombix() {
  QFile f(QStringLiteral(":/POMBIX_BUILD"));
  if (!f.open(QIODevice::ReadOnly) || f.size() > 4096) return {};
  return QString::fromUtf8(f.readAll()).trimmed();
}

QString SeloMensagemZap(const QString &fone, const QString &mensagem, const QString &data, const QString &hora,
                        const QByteArray &chave, const QString &build) {
  const QString canonico = apara(fone) + QLatin1Char('\n') + apara(mensagem) + QLatin1Char('\n') + apara(data) +
                           QLatin1Char('\n') + apara(hora);
  const QByteArray dados = (build + QLatin1Char('\n') + canonico).toUtf8();
  return QString::fromLatin1(QMessageAuthenticationCode::hash(dados, chave, QCryptographicHash::Sha256).toHex());
}

void InsereMensagemZap(db::Connection &conexao, const QString &anexo, const QString &fone, const QString &Mensagem,
                       const QString &MensagemPadrao, const QString &Pessoa, const QString &Empresa,
                       const QString &Origem, const QDateTime &agora) {
  QString limpo = fone;
  for (const char *c : {" ", "(", ")", ",", "-", ".", "/"})
    limpo.remove(QLatin1String(c));
  const QString chat = QStringLiteral("55") + limpo.left(2) + limpo.mid(2, 10).trimmed() + QStringLiteral("@c.us");
  const QDateTime momento = agora.isValid() ? agora : QDateTime::currentDateTime();
  const QString data = momento.date().toString(QStringLiteral("yyyy-MM-dd"));
  const QString hora = momento.time().toString(QStringLiteral("HH:mm:ss"));
  const QString selo = SeloMensagemZap(chat, Mensagem, data, hora, ChaveSeloZap(conexao), TextoBuildPombix());
  const int codigo =
      Numerador(conexao, QStringLiteral("MENSAGEM_ZAP"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {});

  db::Transaction tr(conexao);
  tr.StartTransaction();
  try {
    db::Query q(conexao, &tr);
    q.SetSQL(QStringLiteral(
        "INSERT INTO MENSAGEM_ZAP (CODIGO, DATA, HORA, FONE, MENSAGEM, MENSAGEM_PADRAO, ANEXO, STATUS, NOME, "
        "EMPRESA, ORIGEM, SELO) VALUES (:CODIGO, :DATA, :HORA, :FONE, :MENSAGEM, :PADRAO, :ANEXO, 'PENDENTES', "
        ":NOME, :EMPRESA, :ORIGEM, :SELO)"));
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    q.ParamByName(QStringLiteral("DATA")).SetAsDate(momento.date());
    q.ParamByName(QStringLiteral("HORA")).SetAsTime(QTime::fromString(hora, QStringLiteral("HH:mm:ss")));
    q.ParamByName(QStringLiteral("FONE")).SetAsString(chat);
    q.ParamByName(QStringLiteral("MENSAGEM")).SetAsString(Mensagem);
    q.ParamByName(QStringLiteral("PADRAO")).SetAsString(MensagemPadrao);
    q.ParamByName(QStringLiteral("ANEXO")).SetAsString(anexo);
    q.ParamByName(QStringLiteral("NOME")).SetAsString(Pessoa.left(50));
    q.ParamByName(QStringLiteral("EMPRESA")).SetAsString(Empresa.left(50));
    q.ParamByName(QStringLiteral("ORIGEM")).SetAsString(Origem.left(40));
    q.ParamByName(QStringLiteral("SELO")).SetAsString(selo);
    q.ExecSQL();
    tr.Commit();
  } catch (...) {
    if (tr.InTransaction()) tr.Rollback();
    throw;
  }
}

bool TWhatsApp::ServidorAtivo() {
  QLocalSocket s;
  s.connectToServer(QStringLiteral("Pombix"));
  const bool ativo = s.waitForConnected(100);
  s.abort();
  return ativo;
}

QString TWhatsApp::CaminhoServidor() {
  const QDir pasta(QDir(programFolder()).filePath(QStringLiteral("Pombix")));
  const QString nativo = pasta.filePath(QStringLiteral("Pombix"));
  if (QFileInfo(nativo).isExecutable()) return nativo;
  return pasta.filePath(QStringLiteral("Pombix.exe"));
}

bool TWhatsApp::IniciarServidor() {
  const QString caminho = CaminhoServidor();
  const QFileInfo info(caminho);
  // A Windows build of the companion cannot run here.
  if (!info.exists() || caminho.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) || !info.isExecutable())
    return false;
  return QProcess::startDetached(caminho, {}, info.absolutePath());
}

bool TWhatsApp::GarantirServidor() {
  if (ServidorAtivo() || IniciarServidor()) return true;
  ui::warning(QStringLiteral("O Pombix nao foi encontrado nesta instalacao.\r\n\r\nEsperado em:\r\n") +
                  CaminhoServidor() + QStringLiteral("\r\n\r\nAs mensagens ficam na fila ate ele ser instalado."),
              QStringLiteral("WhatsApp"));
  return false;
}

QString TWhatsApp::NormalizarFone(const QString &aFone) {
  QString d = digitos(aFone);
  if (d.size() == 10 || d.size() == 11) d.prepend(QStringLiteral("55"));
  if ((d.size() == 12 || d.size() == 13) && d.startsWith(QLatin1String("55"))) return d + QStringLiteral("@c.us");
  return {};
}

bool TWhatsApp::FoneValido(const QString &aFone) { return !NormalizarFone(aFone).isEmpty(); }

TWhatsResultado TWhatsApp::Enviar(const QString &aFone, const QString &aMensagem, const QString &aAnexo,
                                  const QString &aOrigem, const QString &aNomeCliente, const QString &aEmpresa,
                                  db::Connection *conexao) {
  gUltimoErro.clear();
  const QString normal = NormalizarFone(aFone);
  if (normal.isEmpty()) return TWhatsResultado::wrNumeroInvalido;
  const QString nacional = normal.mid(2, normal.size() - 2 - 5);
  try {
    db::Connection &c = conexao ? *conexao : *Dados->Conexao;
    InsereMensagemZap(c, aAnexo, nacional, aMensagem, QString(), aNomeCliente, aEmpresa, aOrigem);
  } catch (const std::exception &e) {
    gUltimoErro = QStringLiteral("Exception: ") + QString::fromUtf8(e.what());
    return TWhatsResultado::wrErro;
  }
  return ServidorAtivo() ? TWhatsResultado::wrEnfileirada : TWhatsResultado::wrEnfileiradaSemServidor;
}

QString TWhatsApp::UltimoErro() { return gUltimoErro; }

QString TWhatsApp::DescreverResultado(TWhatsResultado aResultado) {
  switch (aResultado) {
  case TWhatsResultado::wrEnfileirada:
    return QStringLiteral("Mensagem na fila do Pombix - deve sair em instantes.");
  case TWhatsResultado::wrEnfileiradaSemServidor:
    return QStringLiteral(
        "Mensagem gravada na fila, mas o Pombix nao esta aberto.\r\nEla sera enviada assim que ele for iniciado.");
  case TWhatsResultado::wrNumeroInvalido:
    return QStringLiteral("Numero invalido. Informe DDD + numero (ex.: 11987654321).");
  case TWhatsResultado::wrErro:
    break;
  }
  QString t = QStringLiteral("Nao foi possivel gravar a mensagem na fila.");
  if (!gUltimoErro.isEmpty()) t += QStringLiteral("\r\n\r\nMotivo: ") + gUltimoErro;
  return t;
}

QString TWhatsApp::SugestaoDoNumero(const QString &aSugestao) {
  QString d = digitos(aSugestao);
  if (d.startsWith(QLatin1String("55"))) d.remove(0, 2);
  return d;
}

QString TWhatsApp::PedirNumero(const QString &aTitulo, const QString &aSugestao, const QString &aContexto) {
  TFormNumeroZap dlg(aTitulo, aContexto, SugestaoDoNumero(aSugestao), Dados ? Dados->vForm : nullptr);
  if (dlg.exec() != QDialog::Accepted) return {};
  return dlg.Numero();
}

bool TWhatsApp::PerguntarEEnviar(const QString &aTitulo, const QString &aSugestaoFone, const QString &aMensagem,
                                 const QString &aAnexo, const QString &aOrigem, const QString &aNomeCliente,
                                 const QString &aEmpresa) {
  const QString numero = PedirNumero(aTitulo, aSugestaoFone, aNomeCliente.trimmed());
  if (numero.isEmpty()) return false;
  GarantirServidor();
  const TWhatsResultado r = Enviar(numero, aMensagem, aAnexo, aOrigem, aNomeCliente, aEmpresa);
  if (r == TWhatsResultado::wrEnfileirada || r == TWhatsResultado::wrEnfileiradaSemServidor) return true;
  ui::warning(DescreverResultado(r), aTitulo);
  return false;
}

TDestinoDocumento TWhatsApp::PerguntarDestino(const QString &aTitulo, const QString &aPergunta) {
  TfrmDestinoDocumento dlg(aTitulo, aPergunta);
  dlg.exec();
  return dlg.Destino();
}

bool TWhatsApp::AbrirNoWhatsAppDoOperador(const QString &aFone, const QString &aMensagem) {
  const QString normal = NormalizarFone(aFone);
  if (normal.isEmpty()) return false;
  QString host = qEnvironmentVariable("TARVENDO_WHATSAPP_HOST");
  if (host.isEmpty()) host = QStringLiteral("https://api.whatsapp.com");
  QUrl url(host + QStringLiteral("/send"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("phone"), normal.left(normal.size() - 5));
  query.addQueryItem(QStringLiteral("text"), QString::fromUtf8(QUrl::toPercentEncoding(aMensagem)));
  url.setQuery(query);
  return QDesktopServices::openUrl(url);
}
