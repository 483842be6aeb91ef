// The program's start-up order, run in-process on real databases, and the
// built program itself holding its single-instance lock.
#include "support/dbfixture.h"

#include "app/consultatransacoessupertef.h"
#include "app/dadossped.h"
#include "core/estoque.h"
#include "app/instanciaunica.h"
#include "app/menu.h"
#include "app/principal.h"
#include "app/programa.h"
#include "core/dados.h"
#include "core/execute.h"

#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"
#include "support/migrado.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <map>
#include <thread>
#include <unistd.h>

namespace {

// Records, at the moment each box shows, whether any module after the central
// one exists yet.
class WatchedMessages : public ui::testing::ScriptedMessages {
public:
  void notify(ui::MessageKind kind, const QString &title, const QString &text) override {
    modulesWhenShown.append(DadosSped != nullptr || frmPrincipal != nullptr);
    ScriptedMessages::notify(kind, title, text);
  }
  QList<bool> modulesWhenShown;
};

class ProgramTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    oldRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    QDir().mkpath(path(QStringLiteral("run")));
    QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", path(QStringLiteral("run")).toUtf8());
    setProgramFolder(dir());
    TDados::TemConexaoInternet = [] { return true; };
    msgs = std::make_unique<WatchedMessages>();
    // The main window's own windows: a company is saved, the first-user window
    // is left unanswered (the load stops there) and leaving is confirmed.
    TServicosPrincipal s = ServicosPrincipalPadrao();
    s.CadastrarEmpresa = [](int codigo) {
      db::Query q(*Dados->Conexao);
      q.SetSQL(QStringLiteral("INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA) VALUES (:C, 'Empresa', 'Empresa')"));
      q.ParamByName(QStringLiteral("C")).SetAsInteger(codigo);
      q.ExecSQL();
      Dados->Conexao->Commit();
    };
    s.PrimeiroUsuario = [] {};
    s.Confirmar = [](const QString &, const QString &) { return true; };
    janelas_ = std::make_unique<TServicosPrincipalScope>(s);
  }
  void TearDown() override {
    delete closer_.data();
    delete watcher_.data();
    msgs.reset();
    janelas_.reset();
    TfrmExecute::RecursoMigracoes() = QStringLiteral(":/MIGRACOES");
    setProgramFolder(QCoreApplication::applicationDirPath());
    qputenv("XDG_RUNTIME_DIR", oldRuntime_);
    DbTest::TearDown();
  }
  void writeBancoIni() {
    writeFile(QStringLiteral("Banco.ini"),
              (QStringLiteral("[BD]\r\nUSER=SYSDBA\r\nPASS=\r\nPORT=3050\r\nIP=\r\nPath=") + databasePath() +
               QStringLiteral("\r\n"))
                  .toUtf8());
  }
  // Once the main window shows: look at the program, then close the window.
  void whenRunning(std::function<void()> look) {
    auto *t = new QTimer(qApp);
    watcher_ = t;
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, t, [t, look] {
      if (!frmPrincipal || !frmPrincipal->isVisible()) return;
      t->stop();
      look();
      frmPrincipal->close();
      t->deleteLater();
    });
    t->start();
  }
  void pressFecharWhenShown() {
    auto *t = new QTimer(qApp);
    closer_ = t;
    t->setInterval(50);
    QObject::connect(t, &QTimer::timeout, t, [] {
      for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmExecute"))
          if (auto *b = w->findChild<QPushButton *>(QStringLiteral("btnFechar")); b && !b->isHidden()) b->click();
    });
    t->start();
  }
  void failingScript() {
    conn().ExecSQL(QStringLiteral("CREATE TABLE MARCAS (A VARCHAR(20))"));
    TfrmExecute::RecursoMigracoes() =
        writeFile(QStringLiteral("script.sql"), "--#migracao ok | Passa\nINSERT INTO MARCAS (A) VALUES ('ok');\n"
                                                "--#migracao quebra | Falha\nINSERT INTO NAO_EXISTE (A) VALUES (1);\n");
  }

  std::unique_ptr<WatchedMessages> msgs;

private:
  QByteArray oldRuntime_;
  QPointer<QTimer> closer_;
  std::unique_ptr<TServicosPrincipalScope> janelas_;
  QPointer<QTimer> watcher_;
};

TOpcoesPrograma options(bool migrations = true) {
  TOpcoesPrograma o;
  o.nomeDoPrograma = QStringLiteral("tarvendo-teste");
  o.aplicarMigracoes = migrations;
  return o;
}

} // namespace

TEST_F(ProgramTest, AnEmptyDatabaseIsMigratedAndTheModulesComeInTheirOrder) {
  writeBancoIni();
  TPrograma programa(options());
  QStringList classes;
  QString title, style;
  bool mainVisible = false;
  whenRunning([&] {
    for (QObject *o : programa.Criados())
      classes.append(QString::fromLatin1(o->metaObject()->className()));
    mainVisible = frmPrincipal && frmPrincipal->isVisible();
    title = frmPrincipal ? frmPrincipal->windowTitle() : QString();
    style = QApplication::style()->name();
  });
  EXPECT_EQ(programa.Executar(), 0);
  EXPECT_EQ(classes, (QStringList{"TDados", "TDadosSped", "TDadosWeb", "TDMRotinas", "TdtmCBR", "TDMImpressao",
                                  "TdmNFe", "TDMSat", "TDmMDFe", "TdmCTe", "TdmPDV", "TDMSuperTEF", "TDMEstoque",
                                  "TdmForte", "TfrmPrincipal", "TfrmEmbalagem", "TfrmConsultaTransacoesSuperTEF"}));
  EXPECT_TRUE(mainVisible);
  EXPECT_EQ(title, TfrmPrincipal::TituloDeProjeto);
  EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Sistema Vorpex"));
  // The screens this build has are in the menu.
  for (const char *entrada : {"MnUsuarios", "MnAlterarSenha"})
    EXPECT_TRUE(EntradaConstruida(*EntradaMenu(QString::fromLatin1(entrada)))) << entrada;
  EXPECT_EQ(style.toLower(), QStringLiteral("fusion"));
  EXPECT_TRUE(msgs->shown().isEmpty());
  EXPECT_TRUE(conn().TableExists(QStringLiteral("USUARIOS")));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEMA_MIGRACAO WHERE SITUACAO <> 'O'")), "0");
  // At the end everything the program created is gone again.
  EXPECT_EQ(Dados, nullptr);
  EXPECT_EQ(DMEstoque, nullptr);
  EXPECT_EQ(frmConsultaTransacoesSuperTEF, nullptr);
}

TEST_F(ProgramTest, PendingStepsKeepTheProgramClosedWithTheirCount) {
  writeBancoIni();
  failingScript();
  pressFecharWhenShown();
  msgs->expectError(QStringLiteral(
      "A atualizacao do banco nao foi concluida. Ainda existem 1 etapa(s) pendente(s).\r\n\r\nO sistema nao sera "
      "aberto para evitar inconsistencias. Consulte o arquivo da pasta Logs ou tente novamente."));
  TPrograma programa(options());
  EXPECT_EQ(programa.Executar(), TPrograma::SaidaComErro);
  EXPECT_EQ(msgs->modulesWhenShown, QList<bool>{false});
  EXPECT_EQ(frmPrincipal, nullptr);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MARCAS")), "1");
  EXPECT_EQ(scalar(QStringLiteral("SELECT SITUACAO FROM SCHEMA_MIGRACAO WHERE ID = 'quebra'")), "E");
}

TEST_F(ProgramTest, TheEarlierBuildOpensWithoutRunningOrCheckingMigrations) {
  // The shipped script plus a step that always fails: the current build's gate
  // refuses to open; the earlier build's entry neither runs nor checks the
  // script, so the main window opens, and only the window's own pass (the same
  // in both builds) applies what it can and reports the failing step.
  writeBancoIni();
  QFile shipped(QStringLiteral(":/MIGRACOES"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  TfrmExecute::RecursoMigracoes() =
      writeFile(QStringLiteral("script.sql"),
                shipped.readAll() + "\n--#migracao quebra | Falha\nINSERT INTO NAO_EXISTE (A) VALUES (1);\n");
  pressFecharWhenShown();
  {
    msgs->expectError(QStringLiteral(
        "A atualizacao do banco nao foi concluida. Ainda existem 1 etapa(s) pendente(s).\r\n\r\nO sistema nao sera "
        "aberto para evitar inconsistencias. Consulte o arquivo da pasta Logs ou tente novamente."));
    TPrograma atual(options());
    EXPECT_EQ(atual.Executar(), TPrograma::SaidaComErro);
    EXPECT_EQ(frmPrincipal, nullptr);
  }
  TPrograma programa(options(false));
  int created = 0;
  whenRunning([&] { created = int(programa.Criados().size()); });
  EXPECT_EQ(programa.Executar(), 0);
  EXPECT_EQ(created, 17);
  EXPECT_EQ(scalar(QStringLiteral("SELECT SITUACAO FROM SCHEMA_MIGRACAO WHERE ID = 'quebra'")), "E");
}

TEST_F(ProgramTest, ASecondCopyIsRefusedAndAnotherFileNameMayRunBeside) {
  writeBancoIni();
  TInstanciaUnica first(QStringLiteral("tarvendo-teste"));
  ASSERT_TRUE(first.Adquirir());
  msgs->expectWarning(QStringLiteral("O sistema já está em execução."));
  TPrograma second(options());
  EXPECT_EQ(second.Executar(), 0);
  EXPECT_EQ(Dados, nullptr); // nothing else was created
  EXPECT_EQ(msgs->modulesWhenShown, QList<bool>{false});

  struct Case {
    const char *name;
    bool free;
  } cases[] = {{"tarvendo-teste", false}, {"tarvendo-teste.exe", true}, {"tarvendo-copia", true}};
  for (const Case &c : cases) {
    TInstanciaUnica other(QString::fromLatin1(c.name));
    EXPECT_EQ(other.Adquirir(), c.free) << c.name;
  }
}

TEST_F(ProgramTest, WithoutADatabaseTheProgramEndsAfterSayingSo) {
  // No Banco.ini: the connection fails; nothing else runs.
  msgs->expectError(QStringLiteral("Não foi possivel conectar na base de dados!"));
  TPrograma programa(options());
  EXPECT_EQ(programa.Executar(), TPrograma::SaidaComErro);
  EXPECT_EQ(msgs->shown().size(), 1);
  EXPECT_EQ(frmPrincipal, nullptr);
}

TEST_F(ProgramTest, TheBuiltProgramHoldsItsLockWhileItRuns) {
  // The program with its Banco.ini in a folder of its own, on an empty database.
  const QString folder = path(QStringLiteral("programa"));
  QDir().mkpath(folder);
  const QString exe = folder + QStringLiteral("/tarvendo");
  ASSERT_TRUE(QFile::copy(QStringLiteral(TARVENDO_PROGRAMA), exe));
  QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  writeFile(QStringLiteral("programa/Banco.ini"),
            (QStringLiteral("[BD]\nUSER=SYSDBA\nIP=\nPath=") + databasePath() + QStringLiteral("\n")).toUtf8());
  conn().Close(); // the embedded engine of the program opens the file alone

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
  program.setProcessEnvironment(env);
  program.start(exe, {});
  ASSERT_TRUE(program.waitForStarted());

  // Trying the lock before the program holds it would refuse the program
  // itself: wait for its lock file first.
  const QString lockFile = TInstanciaUnica(QStringLiteral("tarvendo")).Arquivo();
  for (int i = 0; i < 200 && !QFileInfo::exists(lockFile) && program.state() == QProcess::Running; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(QFileInfo::exists(lockFile)) << program.readAllStandardError().toStdString();
  TInstanciaUnica second(QStringLiteral("tarvendo"));
  EXPECT_FALSE(second.Adquirir());
  EXPECT_EQ(program.state(), QProcess::Running);
  // The same program under another file name takes another lock.
  TInstanciaUnica copy(QStringLiteral("tarvendo-7.4.2.29"));
  EXPECT_TRUE(copy.Adquirir());
  program.kill();
  program.waitForFinished();
  // The lock of a copy that is gone is taken over.
  TInstanciaUnica after(QStringLiteral("tarvendo"));
  EXPECT_TRUE(after.Adquirir());
}

namespace {

// The built program in a folder of its own with its Banco.ini, on a migrated
// database without a company: it waits at the company window.
class BuiltProgramTest : public ProgramTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }

  QString installProgram() {
    const QString folder = path(QStringLiteral("programa"));
    QDir().mkpath(folder);
    const QString exe = folder + QStringLiteral("/tarvendo");
    if (::link(TARVENDO_PROGRAMA, qPrintable(exe)) != 0) QFile::copy(QStringLiteral(TARVENDO_PROGRAMA), exe);
    writeFile(QStringLiteral("programa/Banco.ini"),
              (QStringLiteral("[BD]\nUSER=SYSDBA\nIP=\nPath=") + databasePath() + QStringLiteral("\n")).toUtf8());
    return exe;
  }
  void start(QProcess &program, const QString &exe) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
    program.setProcessEnvironment(env);
    program.start(exe, {});
  }
};

} // namespace

TEST_F(BuiltProgramTest, TermIntAndHupEndTheProgramInOrderWithStatusZero) {
  const QString exe = installProgram();
  conn().Close(); // the program's embedded engine opens the file alone
  const QString lockFile = TInstanciaUnica(QStringLiteral("tarvendo")).Arquivo();
  for (const int sinal : {SIGTERM, SIGINT, SIGHUP}) {
    QProcess program;
    start(program, exe);
    ASSERT_TRUE(program.waitForStarted());
    for (int i = 0; i < 200 && !QFileInfo::exists(lockFile) && program.state() == QProcess::Running; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(QFileInfo::exists(lockFile)) << program.readAllStandardError().toStdString();
    // Long enough to be attached to the database and showing the company window.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    ::kill(pid_t(program.processId()), sinal);
    EXPECT_TRUE(program.waitForFinished(5000)) << "signal " << sinal;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "signal " << sinal;
    EXPECT_EQ(program.exitCode(), 0) << "signal " << sinal << ": " << program.readAllStandardError().toStdString();
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished();
    }
    // The lock is released and the database opens at once, in normal state.
    TInstanciaUnica after(QStringLiteral("tarvendo"));
    EXPECT_TRUE(after.Adquirir()) << "signal " << sinal;
    ASSERT_NO_THROW(conn().Open());
    EXPECT_EQ(scalar(QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE")), "0");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), "0") << "nothing half-saved";
    conn().Close();
  }
}

TEST(BuiltProgram, TheEmbeddedBrowserIsNotLinkedAtStartButLivesInItsPlugin) {
  const auto dependencias = [](const QString &arquivo) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {arquivo});
    EXPECT_TRUE(ldd.waitForFinished(10000));
    return QString::fromLocal8Bit(ldd.readAllStandardOutput());
  };
  const QString programa = dependencias(QStringLiteral(TARVENDO_PROGRAMA));
  ASSERT_TRUE(programa.contains(QStringLiteral("libQt6Widgets"))) << programa.toStdString();
  EXPECT_FALSE(programa.contains(QStringLiteral("WebEngine"), Qt::CaseInsensitive)) << programa.toStdString();
  EXPECT_FALSE(programa.contains(QStringLiteral("not found"))) << programa.toStdString();
  const QString plugin =
      QFileInfo(QStringLiteral(TARVENDO_PROGRAMA)).absolutePath() + QStringLiteral("/libtarvendo_navegadorweb.so");
  ASSERT_TRUE(QFileInfo::exists(plugin));
  EXPECT_TRUE(dependencias(plugin).contains(QStringLiteral("libQt6WebEngineWidgets")));
}

namespace {

// Answers each window of the program once, by its name, when it is the active
// modal one (or, for the main window, when it shows with no modal window over it).
class Roteiro {
public:
  explicit Roteiro(std::map<QString, std::function<void(QWidget *)>> passos) : passos_(std::move(passos)) {
    timer_ = new QTimer(qApp);
    timer_->setInterval(20);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { passo(); });
    timer_->start();
  }
  ~Roteiro() { delete timer_.data(); }
  QStringList feitos;

private:
  void passo() {
    QWidget *w = QApplication::activeModalWidget();
    if (!w && frmPrincipal && frmPrincipal->isVisible()) w = frmPrincipal;
    if (!w || !w->isVisible()) return;
    const auto it = passos_.find(w->objectName());
    if (it == passos_.end() || feitos.contains(w->objectName() + QString::number(rodada_))) return;
    feitos.append(w->objectName() + QString::number(rodada_));
    if (!QTest::qWaitForWindowExposed(w)) ADD_FAILURE() << w->objectName().toStdString() << " did not show";
    QApplication::setActiveWindow(w);
    it->second(w);
    // A window its step did not close would hold the start for ever (unless
    // the step ended the program, whose loops then leave it).
    if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && !programaEncerrado) {
      ADD_FAILURE() << "window " << w->objectName().toStdString() << " still open after its step";
      d->reject();
    }
  }

public:
  int rodada_ = 1;
  bool programaEncerrado = false;

private:
  std::map<QString, std::function<void(QWidget *)>> passos_;
  QPointer<QTimer> timer_;
};

} // namespace

TEST_F(ProgramTest, TheFirstStartRunsOfflineThroughTheRealWindows) {
  using namespace ui::testing;
  // No network at all: no internet, and the lookup services refuse at once.
  TDados::TemConexaoInternet = [] { return false; };
  writeFile(QStringLiteral("Banco.ini"),
            (QStringLiteral("[BD]\r\nUSER=SYSDBA\r\nPASS=\r\nPORT=3050\r\nIP=\r\nPath=") + databasePath() +
             QStringLiteral("\r\n[SERVICOS]\r\nURL_CNPJ=http://127.0.0.1:9/cnpj/\r\n"
                            "URL_CEP=http://127.0.0.1:9/ws/\r\nTEMPO_LIMITE=2\r\n"))
                .toUtf8());
  // The program's own windows, not the scripted ones of the fixture; leaving
  // the main window is confirmed.
  TServicosPrincipal s = ServicosPrincipalPadrao();
  s.Confirmar = [](const QString &, const QString &) { return true; };
  TServicosPrincipalScope janelas(s);

  QString cidadeEscolhida, titulo, usuarioNoStatus;
  bool sinalNoLogin = false, sinalEnviado = false;
  Roteiro roteiro({
      {QStringLiteral("frmEmpresa"),
       [&](QWidget *f) {
         // The kind of person: typing picks it in the list.
         QWidget *tipo = findWidget(f, QStringLiteral("TIPO"));
         tipo->setFocus();
         typeText(tipo, QStringLiteral("J"));
         typeInto(f, QStringLiteral("CNPJ"), QStringLiteral("11222333000181"));
         typeInto(f, QStringLiteral("IE"), QStringLiteral("ISENTO"));
         typeInto(f, QStringLiteral("RAZAO"), QStringLiteral("Padaria Boa Vista Ltda"));
         typeInto(f, QStringLiteral("FANTASIA"), QStringLiteral("Boa Vista"));
         typeInto(f, QStringLiteral("CEP"), QStringLiteral("60115170"));
         typeInto(f, QStringLiteral("ENDERECO"), QStringLiteral("AVENIDA SANTOS DUMONT"));
         typeInto(f, QStringLiteral("NUMERO"), QStringLiteral("1500"));
         typeInto(f, QStringLiteral("BAIRRO"), QStringLiteral("ALDEOTA"));
         // The city is picked from the list by typing its name; nothing needs the network.
         auto *cidade = find<QComboBox>(f, QStringLiteral("ID_CIDADE"));
         cidade->setFocus();
         typeText(cidade, QStringLiteral("Fortaleza - CE"));
         cidadeEscolhida = cidade->currentText();
         typeInto(f, QStringLiteral("FONE"), QStringLiteral("8532221100"));
         typeInto(f, QStringLiteral("CNAE"), QStringLiteral("1091102"));
         pressKey(f, Qt::Key_F5);
       }},
      {QStringLiteral("FrmUsuarios"),
       [&](QWidget *f) {
         QWidget *login = findWidget(f, QStringLiteral("LOGIN"));
         typeText(login, QStringLiteral("maria"));
         pressKey(login, Qt::Key_Return);
         typeInto(f, QStringLiteral("edtSenha"), QStringLiteral("abc1"));
         typeInto(f, QStringLiteral("edtConfirma"), QStringLiteral("abc1"));
         msgs->expectInformation(QStringLiteral("Feche o sistema, abra novamente e faça login com o novo usuário!"));
         pressKey(findWidget(f, QStringLiteral("edtConfirma")), Qt::Key_F10);
       }},
      {QStringLiteral("frmAcesso"),
       [&](QWidget *f) {
         if (sinalNoLogin) {
           sinalEnviado = ::raise(SIGTERM) == 0;
           QTest::qWait(100); // the handler's byte reaches the loop, which ends the program
           return;
         }
         typeInto(f, QStringLiteral("edtsenha"), QStringLiteral("abc1"));
         // Enter goes from field to field up to "Confirma (Enter)", which the space bar presses.
         for (int i = 0; i < 4 && f->isVisible(); ++i) {
           QWidget *w = focused(f);
           pressKey(w, qobject_cast<QPushButton *>(w) ? Qt::Key_Space : Qt::Key_Return);
         }
       }},
      {QStringLiteral("frmPrincipal"),
       [&](QWidget *f) {
         titulo = f->windowTitle();
         usuarioNoStatus = Dados ? Dados->vUsuario : QString();
         f->close();
       }},
  });

  // Offline, each start tells so once, and goes on.
  const QString semInternet = QStringLiteral("Verifique sua conexão com a Internet !");
  msgs->expectWarning(semInternet);
  {
    TPrograma primeira(options());
    EXPECT_EQ(primeira.Executar(), 0);
  }
  EXPECT_TRUE(roteiro.feitos.contains(QStringLiteral("frmEmpresa1")));
  EXPECT_TRUE(roteiro.feitos.contains(QStringLiteral("FrmUsuarios1")));
  EXPECT_EQ(cidadeEscolhida, QStringLiteral("Fortaleza - CE"));
  roteiro.rodada_ = 2;
  msgs->expectWarning(semInternet);
  {
    TPrograma segunda(options());
    EXPECT_EQ(segunda.Executar(), 0);
  }
  EXPECT_TRUE(roteiro.feitos.contains(QStringLiteral("frmAcesso2"))) << roteiro.feitos.join(u',').toStdString();
  EXPECT_TRUE(roteiro.feitos.contains(QStringLiteral("frmPrincipal2"))) << roteiro.feitos.join(u',').toStdString();
  EXPECT_EQ(usuarioNoStatus, QStringLiteral("MARIA"));
  EXPECT_TRUE(titulo.contains(QStringLiteral("Boa Vista"))) << titulo.toStdString();

  // What the first start wrote.
  EXPECT_EQ(scalar(QStringLiteral("SELECT RAZAO || '|' || FANTASIA || '|' || CNPJ || '|' || ID_CIDADE || '|' || "
                                  "CIDADE || '|' || UF || '|' || CEP FROM EMPRESA")),
            QStringLiteral("Padaria Boa Vista Ltda|Boa Vista|11222333000181|2304400|Fortaleza|CE|60115170"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), "1");
  EXPECT_EQ(scalar(QStringLiteral("SELECT LOGIN || ATIVO || SUPERVISOR FROM USUARIOS")), QStringLiteral("MARIASS"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CIDADE")), "5571");
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEMA_MIGRACAO WHERE SITUACAO <> 'O'")), "0");
  EXPECT_EQ(msgs->pending(), 0);

  // A termination signal while the login window waits ends the start there:
  // no one logged in, so the system is not loaded (its screen rows not written).
  exec(QStringLiteral("DELETE FROM TELAS"));
  roteiro.rodada_ = 3;
  roteiro.programaEncerrado = sinalNoLogin = true;
  msgs->expectWarning(semInternet);
  {
    TPrograma terceira(options());
    EXPECT_EQ(terceira.Executar(), 0);
  }
  EXPECT_TRUE(roteiro.feitos.contains(QStringLiteral("frmAcesso3"))) << roteiro.feitos.join(u',').toStdString();
  EXPECT_TRUE(sinalEnviado);
  EXPECT_FALSE(roteiro.feitos.contains(QStringLiteral("frmPrincipal3")));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TELAS")), "0");
}
