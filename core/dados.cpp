#include "dados.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/inifile.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QSysInfo>
#include <QWidget>

TEmail EmailConfig;
TDados *Dados = nullptr;

namespace {

// The scrambler's key text (48 ASCII characters) and start value. Every computer
// that shares a database must use the same ones, so they are settings with
// these defaults rather than values fixed in the code.
const char kChavePadrao[] = "Tarvendo/Sistema Vorpex: chave das senhas salvas";
const int kInicioPadrao = 0x5A;

QByteArray ChaveCrypt() {
  const QByteArray chave = qgetenv("TARVENDO_CRYPT_CHAVE");
  return chave.size() == 48 ? chave : QByteArray(kChavePadrao);
}

int InicioCrypt() {
  bool ok = false;
  const int v = qEnvironmentVariable("TARVENDO_CRYPT_INICIO").toInt(&ok);
  return ok && v >= 0 && v <= 255 ? v : kInicioPadrao;
}

QString Hex2(int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); }

int LerHex2(const QString &s, int pos) {
  bool ok = false;
  const int v = s.mid(pos, 2).toInt(&ok, 16);
  if (!ok || s.mid(pos, 2).size() != 2)
    throw EConvertError(QStringLiteral("'%1' não é um valor hexadecimal válido").arg(s.mid(pos, 2)));
  return v;
}

bool InternetPeloSistema() {
  if (!QNetworkInformation::instance() &&
      !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
    return true; // nothing on this system tells: do not warn
  return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

} // namespace

std::function<bool()> TDados::TemConexaoInternet = InternetPeloSistema;

QString SenhaPadraoDoBanco() {
  return qEnvironmentVariable("TARVENDO_FB_DEFAULT_PASSWORD", QStringLiteral("masterkey"));
}

void TEmail::GetEmail() {
  db::Query &q = *Dados->qryConfig;
  if (!q.Active()) q.Open();
  if (q.FieldByName(QStringLiteral("EMAILSSL")).AsString() == QLatin1String("S")) SSL = true;
  if (q.FieldByName(QStringLiteral("EMAILTLS")).AsString() == QLatin1String("S")) TLS = true;
  usuario = q.FieldByName(QStringLiteral("EMAILUSER")).AsString();
  Senha = TDados::Crypt(QStringLiteral("D"), q.FieldByName(QStringLiteral("EMAILSENHA")).AsString());
  servidor = q.FieldByName(QStringLiteral("EMAILHOST")).AsString();
  porta = q.FieldByName(QStringLiteral("EMAILPORTA")).AsString();
}

TDados::TDados(QObject *owner) : QObject(owner) {
  // The global refers to the module before its creation sequence runs, as the
  // start-up reads go through it.
  Dados = this;
  setObjectName(QStringLiteral("Dados"));
  Conexao = std::make_unique<db::Connection>();
  Conexao->SetAutoReconnect(true);
  Conexao->AfterConnect = [this](db::Connection &) { ConexaoAfterConnect(); };
  qryEmpresa = std::make_unique<db::Query>(*Conexao);
  qryEmpresa->SetSQL(QStringLiteral("SELECT E.*, C.CODUF AS VIRTUAL_ID_UF, C.UF AS VIRTUAL_UF FROM EMPRESA E "
                                    "LEFT JOIN CIDADE C ON C.CODIGO = E.ID_CIDADE ORDER BY E.CODIGO"));
  qryEmpresa->SetUpdateTable(QStringLiteral("EMPRESA"));
  qryParametro = std::make_unique<db::Query>(*Conexao);
  qryParametro->SetSQL(QStringLiteral("SELECT * FROM CONFIG"));
  qryConfig = std::make_unique<db::Query>(*Conexao);
  qryConfig->SetSQL(QStringLiteral("SELECT * FROM VENDAS_PARAMETROS WHERE EMPRESA = :ID"));
  qryConfig->ParamByName(QStringLiteral("ID")).SetAsInteger(1);
  qryUsuarios = std::make_unique<db::Query>(*Conexao);
  qryUsuarios->SetSQL(QStringLiteral("SELECT * FROM USUARIOS ORDER BY LOGIN"));
  qryExecute = std::make_unique<db::Query>(*Conexao);
  DataModuleCreate();
}

TDados::~TDados() {
  qryExecute.reset();
  qryUsuarios.reset();
  qryConfig.reset();
  qryParametro.reset();
  qryEmpresa.reset();
  Conexao.reset();
  if (Dados == this) Dados = nullptr;
}

db::Transaction &TDados::Transacao() { return Conexao->DefaultTransaction(); }

void TDados::DataModuleCreate() {
  fIsDebug = false;
  if (Conexao->Connected()) Conexao->Close();

  {
    const IniFile ini(programFolder() + QStringLiteral("Banco.ini"), false);
    const QString bd = QStringLiteral("BD");
    db::ConnectionParams p;
    p.user = ini.ReadString(bd, QStringLiteral("USER"), QStringLiteral("SYSDBA"));
    p.password = ini.ReadString(bd, QStringLiteral("PASS"), SenhaPadraoDoBanco());
    bool ok = false;
    const int porta = ini.ReadString(bd, QStringLiteral("PORT"), QStringLiteral("3050")).trimmed().toInt(&ok);
    p.port = ok ? porta : 3050;
    p.host = ini.ReadString(bd, QStringLiteral("IP"), QString()).trimmed();
    p.database = ini.ReadString(bd, QStringLiteral("Path"), QString());
    Conexao->SetParams(p);
  }

  if (TemConexaoInternet && !TemConexaoInternet())
    ui::warning(QStringLiteral("Verifique sua conexão com a Internet !"));

  try {
    Conexao->Open();
  } catch (const std::exception &) {
    const db::ConnectionParams &p = Conexao->Params();
    ui::error(QStringLiteral("Não foi possivel conectar na base de dados!\r\nBanco    : ") + p.database +
              QStringLiteral("\r\n") + QStringLiteral("Servidor : ") + p.host + QStringLiteral("\r\n\r\n") +
              QStringLiteral(" Se não encontrar esse arquivo restaure um backup. ") + QStringLiteral("\r\n") +
              QStringLiteral("Ou contate o suporte do sistema !"));
    vFechaPrograma = true;
    // Ends the message loop as soon as it runs.
    if (QCoreApplication::instance())
      QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
  }

  try {
    nometerminal = Getcomputer();
    MAC = GetMacAddress();
    qryEmpresa->Close();
    qryEmpresa->Open();
    qryParametro->Close();
    qryParametro->Open();
    EmailConfig.GetEmail();
  } catch (const std::exception &) {
    // Start-up reads are best effort: the fields stay empty.
  }
}

void TDados::ConexaoAfterConnect() {
  try {
    db::Query &q = *qryUsuarios;
    q.Close();
    q.Open();
    q.First();
    while (!q.Eof()) {
      if (q.FieldByName(QStringLiteral("ECAIXA")).AsString() != QLatin1String("C")) {
        q.Edit();
        q.FieldByName(QStringLiteral("SENHA"))
            .SetAsString(Crypt(QStringLiteral("C"), q.FieldByName(QStringLiteral("SENHA")).AsString()));
        q.FieldByName(QStringLiteral("ECAIXA")).SetAsString(QStringLiteral("C"));
        q.Post();
        if (Conexao->InTransaction()) Conexao->Commit();
      }
      q.Next();
    }
  } catch (const std::exception &) {
    // A database not yet migrated has no USUARIOS; the connection stays usable.
    try {
      qryUsuarios->Close();
      if (Conexao->InTransaction()) Conexao->Rollback();
    } catch (...) {
    }
  }
}

const QStringList &TDados::PastasDeTrabalho() {
  static const QStringList pastas = {QStringLiteral("Temp"),
                                     QStringLiteral("Sped"),
                                     QStringLiteral("CTe"),
                                     QStringLiteral("CTe/Enviadas"),
                                     QStringLiteral("CTe/PDF"),
                                     QStringLiteral("CTe/Eventos"),
                                     QStringLiteral("CTe/Inutilizacao"),
                                     QStringLiteral("NFe"),
                                     QStringLiteral("NFe/Inutilizacao"),
                                     QStringLiteral("MDFe"),
                                     QStringLiteral("MDFe/MDFe"),
                                     QStringLiteral("MDFe/Evento"),
                                     QStringLiteral("MDFe/Salvar"),
                                     QStringLiteral("MDFe/PDF"),
                                     QStringLiteral("CFe"),
                                     QStringLiteral("CFe/PDF"),
                                     QStringLiteral("CFe/Venda"),
                                     QStringLiteral("CFe/Cancelamento"),
                                     QStringLiteral("CFe/Envio"),
                                     QStringLiteral("CFe/Schemas"),
                                     QStringLiteral("CFe/Remessa"),
                                     QStringLiteral("MFe"),
                                     QStringLiteral("MFe/Entrada"),
                                     QStringLiteral("MFe/Saida")};
  return pastas;
}

void TDados::CriaPastas() {
  const QString base = programFolder();
  for (const QString &p : PastasDeTrabalho()) {
    const QString pasta = base + p;
    if (!QFileInfo::exists(pasta)) QDir().mkdir(pasta); // errors are not reported
  }
}

void TDados::FecharFormulario(QWidget *Formulario) {
  if (Formulario) delete Formulario;
}

// Hooks the screens call; they have nothing to do.
void TDados::ConfiguraEstilo(const QString &) {}
void TDados::SetComponentes() {}
void TDados::GetComponentes() {}
void TDados::BloqueiaCliente() {}

QString TDados::Getcomputer() { return QSysInfo::machineHostName(); }

QString TDados::GetMacAddress() {
  for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
    if (!i.flags().testFlag(QNetworkInterface::IsUp) || i.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
    QString hw = i.hardwareAddress();
    if (hw.isEmpty() || hw == QLatin1String("00:00:00:00:00:00")) continue;
    return hw.toUpper().replace(QLatin1Char(':'), QLatin1Char('-'));
  }
  throw Exception(QStringLiteral("Nenhuma conexão ativa encontrada!"));
}

QString TDados::GetBuildInfo(const QString &Prog) {
  // Only the program itself carries a version on this platform.
  const QFileInfo alvo(Prog);
  const QFileInfo programa(QCoreApplication::applicationFilePath());
  if (alvo.exists() && programa.exists() && alvo.canonicalFilePath() == programa.canonicalFilePath())
    return QStringLiteral(TARVENDO_VERSAO);
  return QStringLiteral("1.0.0");
}

QString TDados::Crypt(const QString &Action, const QString &Src) {
  if (Src.isEmpty()) return {};
  const QByteArray chave = ChaveCrypt();
  QString out;
  if (Action == QLatin1String("C")) {
    int s = InicioCrypt();
    out = Hex2(s);
    int i = 0;
    for (const QChar c : Src) {
      s = ((s + c.unicode()) % 255) ^ uchar(chave[i]);
      i = (i + 1) % chave.size();
      out += Hex2(s & 0xFF);
    }
    return out;
  }
  if (Action == QLatin1String("D")) {
    int a = LerHex2(Src, 0);
    int i = 0;
    for (int pos = 2; pos < Src.size(); pos += 2) {
      const int c = LerHex2(Src, pos);
      const int d = c ^ uchar(chave[i]);
      i = (i + 1) % chave.size();
      out += QChar(a < d ? d - a : d - a + 255);
      a = c;
    }
    return out;
  }
  return {};
}
