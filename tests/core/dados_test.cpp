// The central data module: Banco.ini, the connection and its failure message,
// password scrambling after every connect, folders, e-mail settings.
#include "corefixture.h"

#include "core/cripto.h"
#include "core/dados.h"
#include "core/senhas.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

class MigratedSpineTest : public SpineTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
};

struct EnvGuard {
  QByteArray name;
  QByteArray old;
  bool had;
  EnvGuard(const char *n, const QByteArray &value) : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n)) {
    if (value.isNull())
      qunsetenv(n);
    else
      qputenv(n, value);
  }
  ~EnvGuard() {
    if (had)
      qputenv(name.constData(), old);
    else
      qunsetenv(name.constData());
  }
};

} // namespace

TEST_F(SpineTest, BancoIniKeysDefaultsAndTheConnectionFailureMessage) {
  struct Case {
    const char *name;
    std::optional<QString> ini; // nothing: no Banco.ini at all
    QByteArray envPass;         // null: setting not set
    QString user, pass, host, database;
    int port;
    bool connects;
    int lockTimeout = 10;    // seconds a save waits for a held row
    const char *reason = ""; // part of Firebird's reason, in the box's details and the log
  };
  const QString db = databasePath();
  const QString lixo = writeFile(QStringLiteral("lixo.fdb"), QByteArray(65536, 'x'));
  const QList<Case> cases = {
      {"no file", std::nullopt, QByteArray(), "SYSDBA", "masterkey", "", "", 3050, false, 10, "Firebird: "},
      {"no file, setting", std::nullopt, "outra", "SYSDBA", "outra", "", "", 3050, false, 10, "Firebird: "},
      {"no PASS key", "[BD]\nPath=" + db + "\n", "outra", "SYSDBA", "outra", "", db, 3050, true},
      {"PASS given", "[bd]\nuser=sysdba\npass=abc\nPath=" + db + "\nTEMPO_BLOQUEIO=3\n", "outra", "sysdba", "abc", "",
       db, 3050, true, 3},
      {"no lock limit", "[BD]\nPath=" + db + "\nTEMPO_BLOQUEIO=0\n", QByteArray(), "SYSDBA", "masterkey", "", db, 3050,
       true, 0},
      {"bad lock limit", "[BD]\nPath=" + db + "\nTEMPO_BLOQUEIO=x\n", QByteArray(), "SYSDBA", "masterkey", "", db, 3050,
       true, 10},
      {"not a database", "[BD]\nPath=" + lixo + "\n", QByteArray(), "SYSDBA", "masterkey", "", lixo, 3050, false, 10,
       "not a valid database"},
      {"server", "[BD]\nIP=127.0.0.1\nPORT=1\nPath=/srv/x.fdb\n", QByteArray(), "SYSDBA", "masterkey", "127.0.0.1",
       "/srv/x.fdb", 1, false, 10, "Unable to complete network request"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(path(QStringLiteral("Banco.ini")));
    if (c.ini) writeFile(QStringLiteral("Banco.ini"), c.ini->toUtf8());
    const QByteArray before = c.ini ? readFile(QStringLiteral("Banco.ini")) : QByteArray();
    EnvGuard env("TARVENDO_FB_DEFAULT_PASSWORD", c.envPass);
    if (!c.connects)
      msgs->expectError(QStringLiteral("Não foi possivel conectar na base de dados!\r\nBanco    : ") + c.database +
                        QStringLiteral("\r\nServidor : ") + c.host +
                        QStringLiteral("\r\n\r\n Se não encontrar esse arquivo restaure um backup. \r\nOu contate o "
                                       "suporte do sistema !"));
    abrirDados();
    const db::ConnectionParams &p = Dados->Conexao->Params();
    EXPECT_EQ(p.user, c.user);
    EXPECT_EQ(p.password, c.pass);
    EXPECT_EQ(p.host, c.host);
    EXPECT_EQ(p.database, c.database);
    EXPECT_EQ(p.port, c.port);
    EXPECT_EQ(Dados->Conexao->Connected(), c.connects);
    EXPECT_EQ(Dados->vFechaPrograma, !c.connects);
    EXPECT_EQ(Dados->Conexao->DefaultTransaction().Options().lockTimeout, c.lockTimeout);
    if (!c.connects) {
      // The box keeps its text; Firebird's reason is in its details and in the log.
      ASSERT_FALSE(msgs->shown().isEmpty());
      EXPECT_TRUE(msgs->shown().last().details.contains(QString::fromUtf8(c.reason)))
          << msgs->shown().last().details.toStdString();
      const QString log = QString::fromUtf8(readFile(QStringLiteral("Logs/erros.log")));
      EXPECT_TRUE(log.contains(QStringLiteral("Não foi possivel conectar na base de dados ") + c.database))
          << log.toStdString();
      if (*c.reason != 'F') {
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.reason))) << log.toStdString();
      }
    }
    // The program never writes Banco.ini.
    EXPECT_EQ(QFileInfo::exists(path(QStringLiteral("Banco.ini"))), c.ini.has_value());
    EXPECT_EQ(c.ini ? readFile(QStringLiteral("Banco.ini")) : QByteArray(), before);
    delete Dados;
    Dados = nullptr;
  }
}

TEST_F(SpineTest, ASaveMeetingAHeldRowAsksWhetherToTryAgain) {
  writeBancoIni();
  abrirDados();
  ASSERT_TRUE(Dados->Conexao->OnLockConflict);
  const db::DatabaseError conflito(db::LockConflictMessage(), db::ErrorCategory::LockConflict);
  msgs->answerConfirmation(true, QStringLiteral("Este registro está em uso por outro terminal."));
  EXPECT_TRUE(Dados->Conexao->OnLockConflict(conflito));
  msgs->answerConfirmation(false, QStringLiteral("Deseja tentar gravar novamente?"));
  EXPECT_FALSE(Dados->Conexao->OnLockConflict(conflito));
}

TEST_F(SpineTest, NoInternetIsOnlyANotice) {
  writeBancoIni();
  TDados::TemConexaoInternet = [] { return false; };
  msgs->expectWarning(QStringLiteral("Verifique sua conexão com a Internet !"));
  abrirDados();
  EXPECT_TRUE(Dados->Conexao->Connected());
  EXPECT_FALSE(Dados->vFechaPrograma);
}

TEST_F(MigratedSpineTest, PlainPasswordsBecomeHashesAfterEveryConnectScrambledOnesStayAsTheyAre) {
  conn().ExecSQL(
      QStringLiteral("INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, ECAIXA) VALUES (1, 'ANA', 'SENHA1', NULL)"));
  conn().ExecSQL(QStringLiteral("INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, ECAIXA) VALUES (2, 'BIA', '%1', 'C')")
                     .arg(Crypt(QStringLiteral("C"), QStringLiteral("ANTIGA"))));
  conn().ExecSQL(QStringLiteral("INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, ECAIXA) VALUES (3, 'CAIO', 'abc', '')"));
  // Marked 'C' but not a value of the old scrambler: left as it is.
  conn().ExecSQL(QStringLiteral("INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, ECAIXA) VALUES (5, 'EVA', 'XY', 'C')"));
  writeBancoIni();
  abrirDados();
  const struct {
    int codigo;
    QString senha;
  } casos[] = {{1, QStringLiteral("SENHA1")}, {3, QStringLiteral("abc")}};
  for (const auto &c : casos) {
    const QString gravada = scalar(QStringLiteral("SELECT SENHA FROM USUARIOS WHERE CODIGO = %1").arg(c.codigo));
    EXPECT_TRUE(EhHashSenha(gravada)) << c.codigo;
    EXPECT_FALSE(SenhaPrecisaAtualizar(gravada)) << c.codigo;
    EXPECT_TRUE(ConfereSenha(c.senha, gravada)) << c.codigo;
    EXPECT_FALSE(ConfereSenha(c.senha + u'X', gravada)) << c.codigo;
    EXPECT_EQ(scalar(QStringLiteral("SELECT ECAIXA FROM USUARIOS WHERE CODIGO = %1").arg(c.codigo)),
              QStringLiteral("C"));
  }
  EXPECT_EQ(scalar(QStringLiteral("SELECT SENHA || '/' || ECAIXA FROM USUARIOS WHERE CODIGO = 5")),
            QStringLiteral("XY/C"));
  // The old scrambler's value is only replaced once its user logs in with it.
  EXPECT_EQ(scalar(QStringLiteral("SELECT SENHA FROM USUARIOS WHERE CODIGO = 2")),
            Crypt(QStringLiteral("C"), QStringLiteral("ANTIGA")));

  // A row typed in plain text by another tool is hashed at the next reconnection;
  // hashes already stored are left alone.
  const QString ana = scalar(QStringLiteral("SELECT SENHA FROM USUARIOS WHERE CODIGO = 1"));
  conn().ExecSQL(QStringLiteral("INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA) VALUES (4, 'DUDA', 'XYZ')"));
  Dados->Conexao->Reconnect();
  EXPECT_TRUE(
      ConfereSenha(QStringLiteral("XYZ"), scalar(QStringLiteral("SELECT SENHA FROM USUARIOS WHERE CODIGO = 4"))));
  EXPECT_EQ(scalar(QStringLiteral("SELECT SENHA FROM USUARIOS WHERE CODIGO = 1")), ana);
}

TEST_F(SpineTest, AConnectionToADatabaseNotYetMigratedStillWorks) {
  writeBancoIni();
  abrirDados();
  EXPECT_TRUE(Dados->Conexao->Connected());
  EXPECT_FALSE(Dados->vFechaPrograma);
  Dados->qryExecute->Open(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'USUARIOS'"));
  EXPECT_EQ(Dados->qryExecute->Fields()[0]->AsInteger(), 0);
}

TEST_F(MigratedSpineTest, EmailSettingsComeFromTheCompanySalesSettings) {
  db::Query q(conn());
  q.SetSQL(
      QStringLiteral("INSERT INTO VENDAS_PARAMETROS (EMPRESA, EMAILHOST, EMAILPORTA, EMAILUSER, EMAILSENHA, "
                     "EMAILSSL, EMAILTLS) VALUES (1, 'smtp.loja.com.br', '587', 'loja@loja.com.br', :S, 'S', 'N')"));
  q.ParamByName(QStringLiteral("S")).SetAsString(Crypt(QStringLiteral("C"), QStringLiteral("segredo")));
  q.ExecSQL();
  writeBancoIni();
  abrirDados();
  EmailConfig = TEmail();
  EmailConfig.TLS = true; // never reset to False by GetEmail
  EmailConfig.GetEmail();
  EXPECT_EQ(EmailConfig.servidor, QStringLiteral("smtp.loja.com.br"));
  EXPECT_EQ(EmailConfig.porta, QStringLiteral("587"));
  EXPECT_EQ(EmailConfig.usuario, QStringLiteral("loja@loja.com.br"));
  EXPECT_EQ(EmailConfig.Senha, QStringLiteral("segredo"));
  EXPECT_TRUE(EmailConfig.SSL);
  EXPECT_TRUE(EmailConfig.TLS);
  EXPECT_TRUE(Dados->qryEmpresa->Active() || Dados->MAC.isEmpty());
}

TEST_F(SpineTest, WorkingFoldersAreCreatedParentsFirstAndOnlyOnce) {
  writeBancoIni();
  abrirDados();
  Dados->CriaPastas();
  for (const QString &p : TDados::PastasDeTrabalho())
    EXPECT_TRUE(QFileInfo(path(p)).isDir()) << p.toStdString();
  EXPECT_EQ(TDados::PastasDeTrabalho().size(), 24);
  writeFile(QStringLiteral("CFe/Venda/guardado.xml"), "x");
  QDir(path(QStringLiteral("MFe/Saida"))).removeRecursively();
  Dados->CriaPastas();
  EXPECT_TRUE(QFileInfo(path(QStringLiteral("MFe/Saida"))).isDir());
  EXPECT_EQ(readFile(QStringLiteral("CFe/Venda/guardado.xml")), QByteArray("x"));
}

TEST(DadosHelpers, BuildInfoAndAdapterAddress) {
  EXPECT_EQ(TDados::GetBuildInfo(QStringLiteral("/etc/hostname")), QStringLiteral("1.0.0"));
  EXPECT_EQ(TDados::GetBuildInfo(QStringLiteral("/nao/existe")), QStringLiteral("1.0.0"));
  EXPECT_EQ(TDados::GetBuildInfo(QCoreApplication::applicationFilePath()), QStringLiteral(TARVENDO_VERSAO));
  EXPECT_FALSE(TDados::Getcomputer().isEmpty());
  try {
    const QString mac = TDados::GetMacAddress();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{2}(-[0-9A-F]{2}){5}$")).match(mac).hasMatch())
        << mac.toStdString();
  } catch (const Exception &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Nenhuma conexão ativa encontrada!"));
  }
}
