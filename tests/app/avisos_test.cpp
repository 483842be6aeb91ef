#include "principalfixture.h"

#include "app/atualiza.h"
#include "app/atualizador.h"
#include "app/principal.h"
#include "core/dados.h"

#include "fakes/fakehttpserver.h"
#include "fakes/testpki.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/net/tlsoptions.h"
#include "platform/rtl/exception.h"
#include "platform/ui/testing/driver.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QThread>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

const QDate kHoje(2026, 12, 17);

bool esperar(const std::function<bool()> &pronto, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!pronto() && t.elapsed() < ms) {
    QCoreApplication::processEvents();
    QThread::msleep(2);
  }
  return pronto();
}

} // namespace

TEST(AvisoCertificado, NoticeByDaysLeftOnAnInjectedDay) {
  struct Caso {
    QDate vence;
    const char *texto; // empty: no notice
    QColor cor;
    int segundos;
    bool cresce;
  };
  const Caso casos[] = {
      {kHoje.addDays(-1), "❌ CERTIFICADO VENCIDO!\r\nVencimento: 16/12/2026\r\nRenove imediatamente!",
       CorAviso::Urgente, 0, true},
      {kHoje.addDays(-400), "❌ CERTIFICADO VENCIDO!\r\nVencimento: 12/11/2025\r\nRenove imediatamente!",
       CorAviso::Urgente, 0, true},
      {kHoje, "🔴 ATENÇÃO!\r\nCertificado vence em 0 dias!\r\nVencimento: 17/12/2026", CorAviso::Urgente, 40, true},
      {kHoje.addDays(3), "🔴 ATENÇÃO!\r\nCertificado vence em 3 dias!\r\nVencimento: 20/12/2026", CorAviso::Urgente, 40,
       true},
      {kHoje.addDays(4), "⚠ Certificado vence em 4 dias!\r\nVencimento: 21/12/2026", CorAviso::Alerta, 40, false},
      {kHoje.addDays(7), "⚠ Certificado vence em 7 dias!\r\nVencimento: 24/12/2026", CorAviso::Alerta, 40, false},
      {kHoje.addDays(8), "📅 Certificado vence em 8 dias\r\nVencimento: 25/12/2026", CorAviso::Lembrete, 40, false},
      {kHoje.addDays(15), "📅 Certificado vence em 15 dias\r\nVencimento: 01/01/2027", CorAviso::Lembrete, 40, false},
      {kHoje.addDays(16), "", {}, 0, false},
  };
  for (const Caso &c : casos) {
    const QString validade = c.vence.toString(QStringLiteral("dd/MM/yyyy"));
    SCOPED_TRACE(qPrintable(validade));
    const std::optional<TAviso> a = AvisoCertificado(kHoje, validade);
    if (!*c.texto) {
      EXPECT_FALSE(a.has_value());
      continue;
    }
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->texto, QString::fromUtf8(c.texto));
    EXPECT_EQ(a->cor, c.cor);
    EXPECT_EQ(a->segundos, c.segundos);
    EXPECT_EQ(a->cresce, c.cresce);
  }
  EXPECT_THROW(AvisoCertificado(kHoje, QStringLiteral("31/02/2026")), Exception);
  EXPECT_THROW(AvisoCertificado(kHoje, QStringLiteral("amanhã")), Exception);
}

class AvisosTest : public PrincipalTest {
protected:
  // A shop with a current IBPT table: the start-up checks have nothing to say about it.
  void SetUp() override {
    PrincipalTest::SetUp();
    exec(QStringLiteral("INSERT INTO IBPT (CODIGO, VIGENCIAFIM) VALUES ('22030000', '31/12/2999')"));
    conn().Commit();
  }
  TfrmPrincipal *abrir() {
    criarEmpresa(1, QStringLiteral("Mercearia Boa Vista Ltda"), QStringLiteral("Boa Vista"));
    criarUsuario(QStringLiteral("ADMIN"));
    TServicosPrincipal s = ServicosPrincipal();
    s.Hoje = [] { return kHoje; };
    s.AtualizacaoAutomatica = [this] { ++atualizacoes; };
    s.IniciarPrograma = [this](const QString &p) {
      iniciados << p;
      return true;
    };
    s.ProcessoEmExecucao = [this](const QString &nome) {
      perguntados << nome;
      return emExecucao;
    };
    escopo = std::make_unique<TServicosPrincipalScope>(s);
    return iniciar();
  }
  void TearDown() override {
    encerrar();
    escopo.reset();
    PrincipalTest::TearDown();
  }
  std::unique_ptr<TServicosPrincipalScope> escopo;
  int atualizacoes = 0;
  QStringList iniciados, perguntados;
  bool emExecucao = false;
};

TEST_F(AvisosTest, SecondNoticeIsAppendedUnderHyphensAndKeepsTheColourUnlessUrgent) {
  TfrmPrincipal *w = abrir();
  EXPECT_FALSE(w->PainelNotificacao()->isVisible());
  w->MostrarNotificacao(QStringLiteral("primeiro"), CorAviso::Alerta, 40);
  EXPECT_TRUE(w->PainelNotificacao()->isVisible());
  EXPECT_EQ(w->PainelNotificacao()->y(), 10);
  // 10 pixels from the right edge of the form area, whatever size the window took.
  EXPECT_EQ(w->PainelNotificacao()->geometry().right() + 1, w->pnl_formularios()->width() - 10);
  w->resize(w->width() - 100, w->height());
  QCoreApplication::processEvents();
  EXPECT_EQ(w->PainelNotificacao()->geometry().right() + 1, w->pnl_formularios()->width() - 10);
  EXPECT_EQ(w->TimerNotificacao()->interval(), 40000);
  w->MostrarNotificacao(QStringLiteral("segundo"), CorAviso::Informacao, 5);
  ui::testing::shotPoint(w, QStringLiteral("frmPrincipalAvisos"));
  EXPECT_EQ(w->TextoNotificacao()->text(), QStringLiteral("primeiro\r\n------------------------------\r\nsegundo"));
  EXPECT_EQ(w->CorNotificacao(), CorAviso::Alerta);
  EXPECT_EQ(w->TimerNotificacao()->interval(), 5000);
  EXPECT_TRUE(w->TimerNotificacao()->isActive());
  w->MostrarNotificacao(QStringLiteral("terceiro"), CorAviso::Urgente, 0);
  EXPECT_EQ(w->CorNotificacao(), CorAviso::Urgente);
  EXPECT_EQ(w->TimerNotificacao()->interval(), 5000); // a notice without a duration leaves the timer
  w->TimerNotificacaoTimer();
  EXPECT_FALSE(w->PainelNotificacao()->isVisible());
  EXPECT_EQ(w->PainelNotificacao()->y(), -100);
}

TEST_F(AvisosTest, StartUpChecksShowTheIbptAndCertificateNoticesAndAnExpiredOneStays) {
  TfrmPrincipal *w = abrir();
  // A current IBPT table and no certificate date: no notice.
  EXPECT_FALSE(w->PainelNotificacao()->isVisible());

  struct Caso {
    const char *vigencia; // nullptr: no row
    const char *certificado;
    const char *texto;
    bool fica;
  };
  const Caso casos[] = {
      {nullptr, "", "⚠ Tabela IBPT não importada!\r\nO valor aproximado dos tributos (Lei 12.741) sairá zerado.", false},
      {"16/12/2026", "", "⚠ Tabela IBPT vencida em 16/12/2026!\r\nBaixe a versão nova no site do IBPT e importe no sistema.",
       false},
      {"31/12/2026", "", "", false},
      {"sem data", "", "", false},
      {"31/12/2026", "10/12/2026", "❌ CERTIFICADO VENCIDO!\r\nVencimento: 10/12/2026\r\nRenove imediatamente!", true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    exec(QStringLiteral("DELETE FROM IBPT"));
    if (c.vigencia) {
      db::Query q(conn());
      q.SetSQL(QStringLiteral("INSERT INTO IBPT (CODIGO, VIGENCIAFIM) VALUES ('00000000', '01/01/2000')"));
      q.ExecSQL();
      q.SetSQL(QStringLiteral("INSERT INTO IBPT (CODIGO, VIGENCIAFIM) VALUES ('22030000', :V)"));
      q.ParamByName(QStringLiteral("V")).SetAsString(QString::fromUtf8(c.vigencia));
      q.ExecSQL();
    }
    conn().Commit();
    w->PainelNotificacao()->hide();
    w->TimerNotificacao()->stop();
    const int altura = w->PainelNotificacao()->height();
    Dados->Valid_cert = QString::fromUtf8(c.certificado);
    w->VerificarSistema();
    if (!*c.texto) {
      EXPECT_FALSE(w->PainelNotificacao()->isVisible());
      continue;
    }
    EXPECT_TRUE(w->PainelNotificacao()->isVisible());
    EXPECT_EQ(w->TextoNotificacao()->text(), QString::fromUtf8(c.texto));
    EXPECT_EQ(w->TimerNotificacao()->isActive(), !c.fica);
    if (c.fica) {
      EXPECT_EQ(w->CorNotificacao(), CorAviso::Urgente);
      EXPECT_EQ(w->PainelNotificacao()->height(), altura + 10);
      ui::testing::shotPoint(w, QStringLiteral("frmPrincipalAviso"));
    }
  }
  Dados->Valid_cert = QStringLiteral("não é data");
  EXPECT_THROW(w->VerificarSistema(), Exception);
}

TEST_F(AvisosTest, InternetProbeRunsOffTheScreenThreadOneAtATimeAndSurvivesAFailingCheck) {
  TfrmPrincipal *w = abrir();
  // The periodic probe is the window's own, from its start; held still here so
  // that only the probes this test asks for run (a slow run lasts past a tick).
  const bool periodica = w->Timer4()->isActive();
  const int intervalo = w->Timer4()->interval();
  w->Timer4()->stop();
  // A probe the start-up checks began may still be running on a loaded machine.
  ASSERT_TRUE(esperar([&] { return !w->SondagemEmCurso(); }));
  std::mutex m;
  std::condition_variable cv;
  bool liberar = false;
  std::atomic<int> chamadas{0};
  std::atomic<bool> outraThread{false};
  QThread *principal = QThread::currentThread();
  TDados::TemConexaoInternet = [&] {
    ++chamadas;
    outraThread = QThread::currentThread() != principal;
    std::unique_lock l(m);
    cv.wait(l, [&] { return liberar; });
    return false;
  };
  w->Timer4Timer();
  ASSERT_TRUE(esperar([&] { return chamadas == 1; }));
  w->Timer4Timer(); // still running: skipped
  EXPECT_TRUE(w->SondagemEmCurso());
  EXPECT_EQ(w->Painel(7)->text(), QStringLiteral("Internet ON"));
  {
    std::lock_guard l(m);
    liberar = true;
  }
  cv.notify_all();
  ASSERT_TRUE(esperar([&] { return !w->SondagemEmCurso(); }));
  EXPECT_EQ(chamadas, 1);
  EXPECT_TRUE(outraThread);
  EXPECT_EQ(w->Painel(7)->text(), QStringLiteral("Internet OFF"));
  EXPECT_FALSE(Dados->tem_internet);

  TDados::TemConexaoInternet = []() -> bool { throw Exception(QStringLiteral("sem rede")); };
  w->Timer4Timer();
  ASSERT_TRUE(esperar([&] { return !w->SondagemEmCurso(); }));
  EXPECT_EQ(w->Painel(7)->text(), QStringLiteral("Internet OFF"));
  TDados::TemConexaoInternet = [] { return true; };
  w->Timer4Timer();
  ASSERT_TRUE(esperar([&] { return w->Painel(7)->text() == u"Internet ON"; }));
  EXPECT_TRUE(Dados->tem_internet);
  EXPECT_TRUE(periodica);
  EXPECT_EQ(intervalo, 5000);
}

TEST_F(AvisosTest, UpdateCheckNeedsAnAddressAndTheNetworkThenTheCompanionServerFollows) {
  TfrmPrincipal *w = abrir();
  EXPECT_TRUE(w->Timer3()->isActive());
  struct Caso {
    const char *url;
    bool offline;
    int atualizacoes;
  };
  const Caso casos[] = {{"", false, 0}, {"   ", false, 0}, {"https://h/atualiza.zip", true, 0},
                        {"https://h/atualiza.zip", false, 1}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.url);
    db::Query q(conn());
    q.SetSQL(QStringLiteral("UPDATE CONFIG SET FTP_SERVIDOR = :U"));
    q.ParamByName(QStringLiteral("U")).SetAsString(QString::fromUtf8(c.url));
    q.ExecSQL();
    conn().Commit();
    atualizacoes = 0;
    Dados->IsGlobalOffline = c.offline;
    w->TimerWhatsServer()->stop();
    w->Timer3Timer();
    EXPECT_EQ(atualizacoes, c.atualizacoes);
    EXPECT_FALSE(w->Timer3()->isActive());
    EXPECT_TRUE(w->TimerWhatsServer()->isActive());
  }
  Dados->IsGlobalOffline = false;
  ServicosPrincipal().AtualizacaoAutomatica = []() { throw Exception(QStringLiteral("sem servidor")); };
  w->TimerWhatsServer()->stop();
  EXPECT_NO_THROW(w->Timer3Timer());
  EXPECT_TRUE(w->TimerWhatsServer()->isActive());

  // The companion server: only for restaurants, only when present and not running.
  auto segmento = [&](const QString &s) {
    db::Query q(conn());
    q.SetSQL(QStringLiteral("UPDATE EMPRESA SET AUTOPECAS = :S"));
    q.ParamByName(QStringLiteral("S")).SetAsString(s);
    q.ExecSQL();
    conn().Commit();
  };
  segmento(QStringLiteral("Autopeças"));
  writeFile(QStringLiteral("Ostrevan.exe"), "x");
  w->tmrWhatsServerTimer();
  EXPECT_TRUE(iniciados.isEmpty());
  segmento(QStringLiteral("Restaurante/Lanchonete"));
  emExecucao = true;
  w->tmrWhatsServerTimer();
  EXPECT_TRUE(iniciados.isEmpty());
  EXPECT_EQ(perguntados, QStringList{QStringLiteral("Ostrevan.exe")});
  emExecucao = false;
  w->tmrWhatsServerTimer();
  EXPECT_EQ(iniciados, QStringList{path(QStringLiteral("Ostrevan.exe"))});
  QFile::remove(path(QStringLiteral("Ostrevan.exe")));
  w->tmrWhatsServerTimer();
  EXPECT_EQ(iniciados.size(), 1);
}

TEST(ProcessoEmExecucao, FindsThisTestProgramWhateverTheLetterCase) {
  const QString nome = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  EXPECT_TRUE(ProcessoEmExecucao(nome));
  EXPECT_TRUE(ProcessoEmExecucao(nome.toUpper()));
  EXPECT_FALSE(ProcessoEmExecucao(QStringLiteral("Ostrevan.exe")));
}

namespace {

// The NFC-e service as the retransmission callback sees it: scripted answers, recorded calls.
class ServiceNFCeFalso : public TRetransmissaoNFCe {
public:
  QStringList *log;
  bool falhaConfigura = false;
  bool falhaTransmite = false;
  TResultadoRetransmissao resultado;
  QPair<QString, QString> mensagem;
  explicit ServiceNFCeFalso(QStringList *l) : log(l) {}
  void ConfiguraNFe() override {
    if (falhaConfigura) throw Exception(QStringLiteral("certificado ausente"));
  }
  TResultadoRetransmissao RetransmitirContingencia(int codigo) override {
    *log << QStringLiteral("retransmitir %1").arg(codigo);
    if (falhaTransmite) throw Exception(QString(1000, u'x'));
    return resultado;
  }
  void RegistrarTentativa(int codigo, int cStat, const QString &motivo) override {
    *log << QStringLiteral("tentativa %1 %2 [%3] %4").arg(codigo).arg(cStat).arg(motivo.left(60)).arg(motivo.size());
  }
  void LogExcecao(int codigo, int venda, const QString &texto) override {
    *log << QStringLiteral("excecao %1 %2 %3").arg(codigo).arg(venda).arg(texto.left(60));
  }
  QPair<QString, QString> MensagemSefaz(int, const QString &) override { return mensagem; }
};

} // namespace

TEST_F(AvisosTest, RetransmissionCallbackRecordsEachAttemptAndItsFailures) {
  TfrmPrincipal *w = abrir();
  EXPECT_FALSE(w->RetransmitirNFCeDaFila(7, 70)); // no service yet
  QStringList log;
  struct Caso {
    const char *nome;
    bool falhaConfigura, falhaTransmite;
    TResultadoRetransmissao resultado;
    QPair<QString, QString> mensagem;
    bool esperado;
    QStringList registro;
  };
  const QString x(60, u'x');
  const Caso casos[] = {
      {"autorizada", false, false, {true, 100, QStringLiteral("Autorizado o uso")}, {QStringLiteral("Autorizado"), {}},
       true, {QStringLiteral("retransmitir 70"), QStringLiteral("tentativa 70 100 [Autorizado] 10")}},
      {"rejeitada com mensagem", false, false, {false, 539, QStringLiteral("Duplicidade")},
       {QStringLiteral("Duplicidade de NF-e"), QStringLiteral("Consulte a nota")}, false,
       {QStringLiteral("retransmitir 70"), QStringLiteral("tentativa 70 539 [Duplicidade de NF-e Consulte a nota] 35")}},
      {"rejeitada sem mensagem", false, false, {false, 999, QStringLiteral(" Erro ")}, {}, false,
       {QStringLiteral("retransmitir 70"), QStringLiteral("tentativa 70 999 [ Erro ] 6")}},
      {"sem status", false, false, {false, 0, QStringLiteral("nada")}, {QStringLiteral("t"), {}}, false,
       {QStringLiteral("retransmitir 70"), QStringLiteral("tentativa 70 0 [] 0")}},
      {"configuração falha", true, false, {}, {}, false,
       {QStringLiteral("excecao 70 7 ConfiguraNFe na fila: certificado ausente"),
        QStringLiteral("tentativa 70 0 [Falha ConfiguraNFe - reten para proximo tick] 44")}},
      {"transmissão falha", false, true, {}, {}, false,
       {QStringLiteral("retransmitir 70"), QStringLiteral("excecao 70 7 Fila retransmissao: ") + x.left(40),
        QStringLiteral("tentativa 70 0 [Excecao: ") + x.left(51) + QStringLiteral("] 959")}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    auto s = std::make_unique<ServiceNFCeFalso>(&log);
    s->falhaConfigura = c.falhaConfigura;
    s->falhaTransmite = c.falhaTransmite;
    s->resultado = c.resultado;
    s->mensagem = c.mensagem;
    w->SetServiceNFCe(std::move(s));
    log.clear();
    EXPECT_EQ(w->RetransmitirNFCeDaFila(7, 70), c.esperado);
    EXPECT_EQ(log, c.registro);
  }
}

TEST_F(AvisosTest, ShowingTheWindowRunsTheChecksOnlyWhenTheCompanyAsksAndShowsAnUnreadableDateAsAnError) {
  struct Caso {
    const char *nome;
    const char *notifica; // EMPRESA.NOTIFICA_PRINCIPAL; nullptr: unset
    const char *certificado;
    const char *erro;  // the error box expected, or nullptr
    bool aviso;        // the notice panel shows
  };
  const Caso casos[] = {
      {"sem marca, vence em 5 dias", nullptr, "22/12/2026", nullptr, true},
      {"marcada, vence em 5 dias", "TRUE", "22/12/2026", nullptr, true},
      {"desmarcada", "FALSE", "22/12/2026", nullptr, false},
      {"data ilegível", "TRUE", "sem validade", "não é uma data válida", false},
  };
  criarEmpresa(1, QStringLiteral("Mercearia Boa Vista Ltda"), QStringLiteral("Boa Vista"));
  criarUsuario(QStringLiteral("ADMIN"));
  exec(QStringLiteral("INSERT INTO VENDAS_PARAMETROS (EMPRESA) VALUES (1)"));
  TServicosPrincipal s = ServicosPrincipal();
  s.Hoje = [] { return kHoje; };
  s.AtualizacaoAutomatica = [] {};
  escopo = std::make_unique<TServicosPrincipalScope>(s);
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    db::Query q(conn());
    q.SetSQL(QStringLiteral("UPDATE VENDAS_PARAMETROS SET VERSAO_BROWSER = :V"));
    q.ParamByName(QStringLiteral("V")).SetAsString(QString::fromUtf8(c.certificado));
    q.ExecSQL();
    exec(c.notifica ? QStringLiteral("UPDATE EMPRESA SET NOTIFICA_PRINCIPAL = %1").arg(QString::fromLatin1(c.notifica))
                    : QStringLiteral("UPDATE EMPRESA SET NOTIFICA_PRINCIPAL = NULL"));
    conn().Commit();
    if (c.erro) msgs->expectError(QString::fromUtf8(c.erro));
    TfrmPrincipal *w = iniciar();
    EXPECT_EQ(msgs->pending(), 0);
    EXPECT_EQ(w->PainelNotificacao()->isVisible(), c.aviso);
    if (c.aviso) {
      EXPECT_EQ(w->TextoNotificacao()->text(),
                QStringLiteral("⚠ Certificado vence em 5 dias!\r\nVencimento: 22/12/2026"));
    }
    encerrar();
  }
}
