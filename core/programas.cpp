#include "programas.h"

#include "dados.h"

#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

namespace {

bool AbreNoNavegadorPadrao(const QUrl &url) { return QDesktopServices::openUrl(url); }

void EncerraPeloLacoDeEventos() {
  if (QCoreApplication::instance())
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace

std::function<bool(const QUrl &)> AbrirEnderecoNoNavegador = AbreNoNavegadorPadrao;
std::function<void()> TDados::EncerrarAplicacao = EncerraPeloLacoDeEventos;
int TDados::EsperaWhatsweb = 2500;

int ExecutaEEspera(const QString &programa, const QStringList &argumentos, int intervaloMs) {
  QProcess p;
  p.setProgram(programa);
  p.setArguments(argumentos);
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start();
  if (!p.waitForStarted(-1)) throw EInOutError(p.errorString());
  while (!p.waitForFinished(intervaloMs)) {
    if (p.state() == QProcess::NotRunning) break;
    QCoreApplication::processEvents();
  }
  if (p.exitStatus() == QProcess::CrashExit) throw EInOutError(p.errorString());
  return p.exitCode();
}

QString JanelaComTitulo(const QString &listagem, const QString &titulo) {
  for (const QString &linha : listagem.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    // identifier, desktop and host are single words; the caption is the rest.
    static const QRegularExpression campos(QStringLiteral("^(\\S+)\\s+\\S+\\s+\\S+\\s(.*)$"));
    const QRegularExpressionMatch m = campos.match(linha);
    if (m.hasMatch() && m.captured(2).trimmed() == titulo) return m.captured(1);
  }
  return {};
}

bool FechaJanelaComTitulo(const QString &titulo) {
  const QString wmctrl = QStandardPaths::findExecutable(QStringLiteral("wmctrl"));
  if (wmctrl.isEmpty()) return false;
  QProcess lista;
  lista.start(wmctrl, {QStringLiteral("-l")});
  if (!lista.waitForFinished(3000)) return false;
  const QString id = JanelaComTitulo(QString::fromLocal8Bit(lista.readAllStandardOutput()), titulo);
  if (id.isEmpty()) return false;
  return QProcess::execute(wmctrl, {QStringLiteral("-i"), QStringLiteral("-c"), id}) == 0;
}

QString CaminhoLarvesco(const QString &pastaPrograma) {
  return pastaPrograma + QStringLiteral("Larvesco/Larvesco");
}

bool TDados::IsConnectedToInternet() { return !TemConexaoInternet || TemConexaoInternet(); }

void TDados::Conectado() { IsGlobalOffline = !IsConnectedToInternet(); }

void TDados::AbrirWhatsweb(const QString &, const QString &, const QString &URL) {
  const QUrl url(URL);
  const QString esquema = url.scheme().toLower();
  // Only web addresses: anything else opened "through the shell" could start a program.
  if (!url.isValid() || (esquema != QLatin1String("https") && esquema != QLatin1String("http"))) return;
  AbrirEnderecoNoNavegador(url);
  QThread::msleep(static_cast<unsigned long>(EsperaWhatsweb));
}

void TDados::FecharNavegador() { FechaJanelaComTitulo(QStringLiteral("WhatsApp")); }

void TDados::ChamaContato(const QString &Msg) {
  db::Query &q = *qryParametro;
  if (!q.Active()) q.Open();
  auto campo = [&q](const char *nome) { return q.FieldByName(QLatin1String(nome)).AsString(); };
  ui::information(Msg + QStringLiteral("\r\n") + QStringLiteral("Fale Conosco:\r\nSite:") + campo("SITE") +
                  QStringLiteral("\r\n") + QStringLiteral("Email:") + campo("EMAIL_SUPORTE") + QStringLiteral("\r\n") +
                  QStringLiteral("Fone:") + campo("FONE1") + QString(QStringLiteral(" ") + campo("FONE2")).trimmed());
}

QString TDados::GptDuzada(const QString &Pergunta) {
  db::Query qryGpt_duzada(*Conexao);
  // CONTAINING compares without regard to letter case and takes the question
  // as text, never as a pattern.
  qryGpt_duzada.SetSQL(QStringLiteral("SELECT REFERENCIA, RESPOSTA FROM DUZADA_GPT "
                                      "WHERE REFERENCIA CONTAINING :PERGUNTA ORDER BY CODIGO"));
  qryGpt_duzada.ParamByName(QStringLiteral("PERGUNTA")).SetAsString(Pergunta);
  qryGpt_duzada.Open();
  const QString resposta = qryGpt_duzada.IsEmpty()
                               ? QStringLiteral("Ainda Não Tenho a resposta, mais estou trabalhando nisso.")
                               : qryGpt_duzada.FieldByName(QStringLiteral("RESPOSTA")).AsString();
  qryGpt_duzada.Close();
  return resposta;
}

void TDados::ExecutarPython() {
  const QString pasta = Sispath.isEmpty() ? programFolder() : Sispath;
  try {
    ExecutaEEspera(CaminhoLarvesco(pasta), {}, 700);
  } catch (const EInOutError &) {
    ui::error(QStringLiteral("Falha ao executar o Python."));
  }
}

unsigned TDados::ExecuteAndWaitEx(const QString &CommandLine) {
  QStringList partes = QProcess::splitCommand(CommandLine);
  if (partes.isEmpty()) throw EInOutError(QStringLiteral("Nenhum programa informado."));
  const QString programa = partes.takeFirst();
  return static_cast<unsigned>(ExecutaEEspera(programa, partes));
}
