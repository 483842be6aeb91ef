#include "dados.h"
#include "auditoriapdv.h"
#include "numerador.h"
#include "permissoes.h"
#include "terminal.h"
#include "cripto.h"
#include "segredos.h"
#include "senhas.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/inifile.h"
#include "platform/ui/actions.h"
#include "platform/ui/errors.h"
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

bool InternetPeloSistema() {
  if (!QNetworkInformation::instance() &&
      !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
    return true; // nothing on this system tells: do not warn
  return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

} // namespace

std::function<bool()> TDados::TemConexaoInternet = InternetPeloSistema;

const QString TDados::MensagemRegistroEmUso =
    QStringLiteral("Este registro está em uso por outro terminal.\r\n\r\nDeseja tentar gravar novamente?");

QString SenhaPadraoDoBanco() {
  return qEnvironmentVariable("TARVENDO_FB_DEFAULT_PASSWORD", QStringLiteral("masterkey"));
}

void TEmail::GetEmail() {
  db::Query &q = *Dados->qryConfig;
  if (!q.Active()) q.Open();
  if (q.FieldByName(QStringLiteral("EMAILSSL")).AsString() == QLatin1String("S")) SSL = true;
  if (q.FieldByName(QStringLiteral("EMAILTLS")).AsString() == QLatin1String("S")) TLS = true;
  usuario = q.FieldByName(QStringLiteral("EMAILUSER")).AsString();
  Senha = DecifraSegredo(q.FieldByName(QStringLiteral("EMAILSENHA")).AsString());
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
  qryTerminal = std::make_unique<db::Query>(*Conexao);
  PreparaQryTerminal(*qryTerminal, [this]() -> std::optional<int> {
    if (!qryEmpresa->Active() || qryEmpresa->IsEmpty())
      return std::nullopt;
    return qryEmpresa->FieldByName(QStringLiteral("CODIGO")).AsInteger();
  });
  qryPermissoesBotao = std::make_unique<db::Query>(*Conexao);
  PreparaQryPermissoesBotao(*qryPermissoesBotao);
  // Buttons of the screens' action tables follow the rights loaded by Habilitacoes.
  ui::setRightCheck([this](const QString &direito) { return DireitoDaTela(*qryPermissoesBotao, direito); });
  // A lost connection reported from a screen is offered this reconnection.
  ui::setReconnect([this] { Conexao->Reconnect(); });
  // The database keeps the fingerprint of its secrets key, in a transaction of
  // its own (a secret may be stored in the middle of a screen's transaction).
  SetRegistroChave(
      {[this]() -> QString {
         try {
           db::Transaction t(*Conexao);
           db::Query q(*Conexao, &t);
           q.Open(QStringLiteral("SELECT IMPRESSAO FROM CHAVE_SEGREDOS WHERE ID = 1"));
           const QString r = q.IsEmpty() ? QString() : q.Fields()[0]->AsString();
           q.Close();
           if (t.InTransaction()) t.Commit();
           return r;
         } catch (const db::DatabaseError &) {
           return {}; // not migrated yet, or not connected: nothing to check
         }
       },
       [this](const QString &impressao) -> QString {
         try {
           db::Transaction t(*Conexao);
           db::Query q(*Conexao, &t);
           q.SetSQL(QStringLiteral(
               "INSERT INTO CHAVE_SEGREDOS (ID, IMPRESSAO, CRIADA_EM, CRIADA_POR) SELECT 1, :IMPRESSAO, "
               "CURRENT_TIMESTAMP, :POR FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM CHAVE_SEGREDOS)"));
           q.ParamByName(QStringLiteral("IMPRESSAO")).SetAsString(impressao);
           q.ParamByName(QStringLiteral("POR")).SetAsString(Getcomputer().left(120));
           q.ExecSQL();
           t.Commit();
         } catch (const db::DatabaseError &e) {
           // Another computer stored its own at the same moment: read below.
           if (e.Category() != db::ErrorCategory::UniqueKey && e.Category() != db::ErrorCategory::LockConflict)
             return impressao; // not migrated yet: nowhere to keep it
         }
         db::Transaction t(*Conexao);
         db::Query q(*Conexao, &t);
         q.Open(QStringLiteral("SELECT IMPRESSAO FROM CHAVE_SEGREDOS WHERE ID = 1"));
         return q.IsEmpty() ? impressao : q.Fields()[0]->AsString();
       }});
  // A save that met a row held by another terminal may be tried again.
  Conexao->OnLockConflict = [](const db::DatabaseError &) { return ui::confirmation(MensagemRegistroEmUso); };
  CriaConsultasDeConfiguracao();
  DataModuleCreate();
}

TDados::~TDados() {
  // The audit recorder writes on this connection.
  LiberaAuditoriaPDV();
  ui::setRightCheck({});
  SetRegistroChave({});
  ui::setReconnect({});
  qryPermissoesBotao.reset();
  qryTerminal.reset();
  qryBuscaIcms.reset();
  qryUpdate.reset();
  qryConsulta.reset();
  qrySped_Config.reset();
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
    // How long a write waits for a row another terminal holds (0: no limit).
    const int bloqueio = ini.ReadString(bd, QStringLiteral("TEMPO_BLOQUEIO"), QString::number(db::DefaultLockTimeout))
                             .trimmed()
                             .toInt(&ok);
    db::TransactionOptions opcoes = Conexao->DefaultTransaction().Options();
    opcoes.lockTimeout = ok && bloqueio >= 0 ? bloqueio : db::DefaultLockTimeout;
    Conexao->DefaultTransaction().SetOptions(opcoes);
    try {
      CarregarConfiguracaoSegredos(ini);
    } catch (const Exception &e) {
      ui::error(e.message());
    }
    Conexao->SetParams(p);
  }

  if (TemConexaoInternet && !TemConexaoInternet())
    ui::warning(QStringLiteral("Verifique sua conexão com a Internet !"));

  try {
    Conexao->Open();
  } catch (const std::exception &e) {
    const db::ConnectionParams &p = Conexao->Params();
    // The box keeps its text; the server's own reason goes to its details and to the log.
    const auto *erro = dynamic_cast<const Exception *>(&e);
    const QString motivo = erro ? erro->message() : QString::fromLocal8Bit(e.what());
    const QString detalhes = ui::errorDetails(e);
    ui::logError(QStringLiteral("Não foi possivel conectar na base de dados %1 (servidor %2): %3")
                     .arg(p.database, p.host.isEmpty() ? QStringLiteral("local") : p.host, motivo));
    ui::errorWithDetails(QStringLiteral("Não foi possivel conectar na base de dados!\r\nBanco    : ") + p.database +
                             QStringLiteral("\r\n") + QStringLiteral("Servidor : ") + p.host +
                             QStringLiteral("\r\n\r\n") +
                             QStringLiteral(" Se não encontrar esse arquivo restaure um backup. ") +
                             QStringLiteral("\r\n") + QStringLiteral("Ou contate o suporte do sistema !"),
                         detalhes.isEmpty() ? motivo : detalhes);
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

  if (Conexao->Connected()) {
    // A computer without the database's secrets key is told now, not by
    // secrets that silently read as empty.
    const QString chave = VerificaChaveSegredos();
    if (!chave.isEmpty()) {
      ui::logError(chave);
      ui::warning(chave);
    }
  }
}

void TDados::ConexaoAfterConnect() {
  try {
    db::Query &q = *qryUsuarios;
    q.Close();
    q.Open();
    q.First();
    while (!q.Eof()) {
      // Passwords are kept as salted hashes (ECAIXA 'C' marks a password that
      // is not plain): plain ones are hashed here. Values of the old scrambler
      // are left alone: read back with this computer's key they may be garbage
      // (a wrong or missing key), so they become hashes only when their user
      // logs in with them (AtualizaSenhaVerificada).
      const QString senha = q.FieldByName(QStringLiteral("SENHA")).AsString();
      const bool plana = q.FieldByName(QStringLiteral("ECAIXA")).AsString() != QLatin1String("C");
      if (plana && !EhHashSenha(senha)) {
        q.Edit();
        q.FieldByName(QStringLiteral("SENHA")).SetAsString(GeraHashSenha(senha));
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

int TDados::Numerador(const QString &Tabela, const QString &Campo, const QString &filtra, const QString &where,
                      const QString &Valor) {
  return ::Numerador(*Conexao, Tabela, Campo, filtra, where, Valor);
}

int TDados::GetCodigoGenerator(const QString &pTabela) { return ::GetCodigoGenerator(*Conexao, pTabela); }

int TDados::GeraNumeroNFe(int idEmpresa, int idserie) { return ::GeraNumeroNFe(*Conexao, idEmpresa, idserie); }

int TDados::ProximoNumeroFiscal(const QString &aModelo, int aEmpresa, const QString &aSerie, int aNumeroInicial,
                                bool aForcarReinicio) {
  return ::ProximoNumeroFiscal(*Conexao, aModelo, aEmpresa, aSerie, aNumeroInicial, aForcarReinicio);
}

bool TDados::VerificaCodigoVenda(int Codigo) { return ::VerificaCodigoVenda(*Conexao, Codigo); }

int TDados::BuscaIntervalo(const QString &tipo) { return ::BuscaIntervalo(*Conexao, tipo); }

QString TDados::GetLocalIP() { return ::GetLocalIP(); }

void TDados::AbreTerminal() { ::AbreTerminal(*qryTerminal, nometerminal); }

void TDados::CriaTerminal() {
  try {
    FDataSistema = QDateTime(QDate::currentDate(), QTime(0, 0));
    if (qryEmpresa->Active() && !qryEmpresa->IsEmpty()) {
      qryConfig->Close();
      qryConfig->ParamByName(QStringLiteral("ID")).SetAsInteger(
          qryEmpresa->FieldByName(QStringLiteral("CODIGO")).AsInteger());
      qryConfig->Open();
      if (qryConfig->IsEmpty()) {
        qryConfig->Append();
        db::Field &empresa = qryConfig->FieldByName(QStringLiteral("EMPRESA"));
        if (empresa.IsNull())
          empresa.SetAsInteger(qryEmpresa->FieldByName(QStringLiteral("CODIGO")).AsInteger());
        qryConfig->Post();
      }
    }
    std::optional<int> empresa;
    if (qryEmpresa->Active() && !qryEmpresa->IsEmpty())
      empresa = qryEmpresa->FieldByName(QStringLiteral("CODIGO")).AsInteger();
    ::CriaTerminal(*qryTerminal,
                   TEstacao{nometerminal, empresa, EnderecoIPDaEstacao(), NomeDoPrograma(), QDateTime::currentDateTime()});
  } catch (const std::exception &) {
    // The terminal row is refreshed again at the next start.
  }
}

void TDados::AtualizaTerminal() { ::AtualizaTerminal(*Conexao, nometerminal, idEmpresa); }

void TDados::ChecaPDV() {
  qryTerminal->Close();
  qryTerminal->ParamByName(QStringLiteral("NOME")).SetAsString(nometerminal);
  qryTerminal->Open();
  FTIpoPDV = ::AbreTerminal(*qryTerminal, nometerminal) ? TipoPDV(*qryTerminal) : QStringLiteral("PDV");
}

void TDados::LimpaTerminais() { ::LimpaTerminais(*Conexao, nometerminal); }

bool TDados::InicializaTef() {
  if (!qryTerminal->Active()) {
    qryTerminal->ParamByName(QStringLiteral("NOME")).SetAsString(nometerminal);
    qryTerminal->Open();
  }
  if (!qryParametro->Active())
    qryParametro->Open();
  if (!qryEmpresa->Active())
    qryEmpresa->Open();
  return ::InicializaTef(*qryTerminal, *qryParametro, *qryEmpresa);
}

void TDados::LimpaTEF(const QString &NSU) { ::LimpaTEF(*Conexao, NSU); }

void TDados::InserePermissoes(int aTela) {
  ::InserePermissoes(*Conexao, qryUsuarios->FieldByName(QStringLiteral("CODIGO")).AsInteger(), aTela);
}

void TDados::AjustaPermissoes() { ::AjustaPermissoes(*Conexao); }

void TDados::Habilitacoes(const QString &aMenu, const QString &aform) {
  ::Habilitacoes(*Conexao, *qryPermissoesBotao, aMenu, aform, idUsuario);
}

void TDados::UpdateTela(const QString &aform) { ::UpdateTela(*Conexao, aMenu, aform); }

void TDados::Permissoes_NavBar() {}
