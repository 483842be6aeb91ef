// The report viewer's host side with a scripted browser: falling back to the
// default program, the 80 mm request (terminal printer, measuring, page size,
// completion messages) and the WhatsApp PDF.
#include "support/dbfixture.h"

#include "registers/navegadorhtml.h"
#include "registers/visualizadorhtml.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cmath>

using ui::testing::ScriptedMessages;

namespace {

const QString kMedir = QStringLiteral("(function(){modo(\"80\");return document.body.scrollHeight;})()");
const QString kDialogo80 = QStringLiteral("dialogo(\"80\")");
const QString kModoA4 = QStringLiteral("modo(\"a4\")");

// Records what the viewer asks of the browser; the test plays its answers.
class NavegadorFalso : public TNavegadorHtml {
public:
  enum class Falha { Nenhuma, Iniciar, Criacao, Navegacao };

  explicit NavegadorFalso(QObject *dono, Falha falha = Falha::Nenhuma) : TNavegadorHtml(dono), falha_(falha) {}

  QWidget *Controle() override { return new QWidget; }
  void Iniciar(const QString &aPastaDados, const QString &aEndereco) override {
    pasta = aPastaDados;
    endereco = aEndereco;
    if (falha_ == Falha::Iniciar) throw Exception(QStringLiteral("sem navegador"));
    QTimer::singleShot(0, this, [this] {
      Q_EMIT CriacaoConcluida(falha_ != Falha::Criacao);
      if (falha_ != Falha::Criacao) Q_EMIT NavegacaoConcluida(falha_ != Falha::Navegacao);
    });
  }
  void ExecutarScript(const QString &aScript) override { scripts << aScript; }
  bool Imprimir(const TConfigImpressao &aConfig) override {
    impressoes << aConfig;
    return imprimirInicia;
  }
  bool ImprimirPdf(const QString &aCaminho) override {
    pdfs << aCaminho;
    if (auto *w = qobject_cast<QWidget *>(parent())) tituloDuranteOPdf = w->windowTitle();
    if (pdfIniciaEGrava) writeFileAtomic(aCaminho, "%PDF-1.4");
    return pdfInicia;
  }

  QString pasta, endereco, tituloDuranteOPdf;
  QStringList scripts, pdfs;
  QList<TConfigImpressao> impressoes;
  bool imprimirInicia = true;
  bool pdfInicia = true;
  bool pdfIniciaEGrava = true;

private:
  Falha falha_;
};

class VisualizadorHtmlTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    pastaAnterior_ = programFolder();
    setProgramFolder(dir());
    conn().ExecSQL("CREATE TABLE VENDAS_TERMINAIS (NOME VARCHAR(60), PORTA VARCHAR(100))");
    servicos_.NavegadorDisponivel = [] { return true; };
    servicos_.CriarNavegador = [this](QObject *dono) -> std::unique_ptr<TNavegadorHtml> {
      auto n = std::make_unique<NavegadorFalso>(dono, falha_);
      navegador_ = n.get();
      return n;
    };
    servicos_.AbrirNoSistema = [this](const QString &arquivo) {
      abertosNoSistema_ << arquivo;
      return true;
    };
    servicos_.ImpressorasInstaladas = [this] { return instaladas_; };
    servicos_.LarguraPapel = [this](const QString &impressora) {
      larguraPedida_ = impressora;
      return largura_;
    };
    servicos_.EnviarWhatsApp = [this](const TMensagemWhatsApp &m) {
      enviadas_ << m;
      return true;
    };
    arquivo_ = writeFile(QStringLiteral("Relatorio de Vendas.html"), "<html></html>");
  }
  void TearDown() override {
    setProgramFolder(pastaAnterior_);
    DbTest::TearDown();
  }

  TSessaoRelatorio sessao() {
    TSessaoRelatorio s;
    s.Conexao = &conn();
    s.Computador = QStringLiteral("Caixa-01");
    return s;
  }
  void terminal(const QString &nome, const QString &porta) {
    conn().ExecSQL(QStringLiteral("INSERT INTO VENDAS_TERMINAIS VALUES ('%1', '%2')").arg(nome, porta));
  }
  // A viewer over the scripted browser, as Exibir prepares it.
  std::unique_ptr<TfrmVisualizadorHtml> viewer(const QString &titulo = QStringLiteral("Vendas"),
                                               std::function<void()> aoTermica80 = {}, TSessaoRelatorio s = {}) {
    auto form = std::make_unique<TfrmVisualizadorHtml>(nullptr, s.Conexao ? s : sessao());
    form->Preparar(arquivo_, titulo, std::move(aoTermica80), QStringLiteral("11999990000"),
                   QStringLiteral("Cliente Um"));
    return form;
  }
  NavegadorFalso &nav() { return *navegador_; }

  TServicosVisualizador servicos_;
  NavegadorFalso::Falha falha_ = NavegadorFalso::Falha::Nenhuma;
  NavegadorFalso *navegador_ = nullptr;
  QStringList abertosNoSistema_;
  QStringList instaladas_;
  double largura_ = 0;
  QString larguraPedida_;
  QList<TMensagemWhatsApp> enviadas_;
  QString arquivo_;
  QString pastaAnterior_;
};

TEST(VisualizadorHtmlEndereco, FileAddressesReachTheFile) {
  struct Caso {
    const char *caminho;
    const char *endereco;
  };
  const Caso casos[] = {
      {"/opt/tarvendo/Relatorio/html/Vendas20260303_140509.html",
       "file:///opt/tarvendo/Relatorio/html/Vendas20260303_140509.html"},
      {"/home/loja/Meus Relatorios/a b.html", "file:///home/loja/Meus%20Relatorios/a%20b.html"},
      {"/home/loja/Caixa #2/100%/r.html", "file:///home/loja/Caixa%20%232/100%25/r.html"},
      {"/opt/tarvendo\\Relatorio\\html\\r.html", "file:///opt/tarvendo/Relatorio/html/r.html"},
      {"/home/loja/Relatórios/r.html", "file:///home/loja/Relat%C3%B3rios/r.html"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.caminho);
    const QString endereco = TfrmVisualizadorHtml::EnderecoArquivo(QString::fromUtf8(c.caminho));
    EXPECT_EQ(endereco, QString::fromUtf8(c.endereco));
    EXPECT_EQ(QUrl(endereco).toLocalFile(), QString::fromUtf8(c.caminho).replace(u'\\', u'/'));
  }
}

TEST_F(VisualizadorHtmlTest, WithoutTheBrowserTheDefaultProgramOpensTheFileAtOnce) {
  servicos_.NavegadorDisponivel = [] { return false; };
  TServicosVisualizadorScope scope(servicos_);
  TfrmVisualizadorHtml::Exibir(arquivo_, QStringLiteral("Vendas"), {}, {}, {});
  EXPECT_EQ(abertosNoSistema_, QStringList{arquivo_});
  EXPECT_EQ(navegador_, nullptr);
}

TEST_F(VisualizadorHtmlTest, ABrowserThatFailsClosesTheWindowAndTheDefaultProgramOpensTheFile) {
  struct Caso {
    const char *nome;
    NavegadorFalso::Falha falha;
    bool criarFalha;
  };
  const Caso casos[] = {
      {"set-up throws", NavegadorFalso::Falha::Iniciar, false},
      {"creation fails", NavegadorFalso::Falha::Criacao, false},
      {"navigation fails", NavegadorFalso::Falha::Navegacao, false},
      {"browser cannot be made", NavegadorFalso::Falha::Nenhuma, true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    abertosNoSistema_.clear();
    falha_ = c.falha;
    TServicosVisualizador s = servicos_;
    if (c.criarFalha)
      s.CriarNavegador = [](QObject *) -> std::unique_ptr<TNavegadorHtml> { throw Exception(QStringLiteral("x")); };
    TServicosVisualizadorScope scope(s);
    // Should the window stay open, Esc ends it and the expectation below fails.
    QTimer guarda;
    guarda.setSingleShot(true);
    QObject::connect(&guarda, &QTimer::timeout, [] {
      if (QWidget *w = QApplication::activeModalWidget()) QTest::keyClick(w, Qt::Key_Escape);
    });
    guarda.start(3000);
    TfrmVisualizadorHtml::Exibir(arquivo_, QStringLiteral("Vendas"), {}, {}, {});
    EXPECT_TRUE(guarda.isActive());
    EXPECT_EQ(abertosNoSistema_, QStringList{arquivo_});
  }
}

TEST_F(VisualizadorHtmlTest, TheReportShowsInTheEmbeddedBrowserUntilEscCloses) {
  TServicosVisualizadorScope scope(servicos_);
  qunsetenv("LOCALAPPDATA");
  QString titulo, endereco;
  QTimer::singleShot(200, [&] {
    QWidget *w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    titulo = w->windowTitle();
    endereco = nav().endereco;
    QTest::keyClick(w, Qt::Key_Escape);
  });
  TfrmVisualizadorHtml::Exibir(arquivo_, QStringLiteral(" Vendas do Mês "), {}, {}, {});
  EXPECT_EQ(titulo, QStringLiteral(" Vendas do Mês "));
  EXPECT_TRUE(abertosNoSistema_.isEmpty());
  EXPECT_EQ(endereco, TfrmVisualizadorHtml::EnderecoArquivo(arquivo_));
}

TEST_F(VisualizadorHtmlTest, FormShowOpensTheFileWithTheDataFolder) {
  TServicosVisualizadorScope scope(servicos_);
  struct Caso {
    const char *localAppData;
    QString pasta;
  };
  const Caso casos[] = {
      {"", dir() + QStringLiteral("/Tarvendo.WebView2")},
      {"/var/tmp/dados", QStringLiteral("/var/tmp/dados/Tarvendo.WebView2")},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.localAppData);
    qputenv("LOCALAPPDATA", c.localAppData);
    auto form = viewer();
    form->FormShow();
    EXPECT_EQ(nav().pasta, c.pasta);
    EXPECT_EQ(nav().endereco, QUrl::fromLocalFile(arquivo_).toString(QUrl::FullyEncoded));
    EXPECT_TRUE(nav().endereco.contains(QStringLiteral("Relatorio%20de%20Vendas.html")));
    EXPECT_FALSE(form->Falhou());
  }
  qunsetenv("LOCALAPPDATA");
}

TEST_F(VisualizadorHtmlTest, CaptionIsTheTitleOrStaysTheWindowsOwn) {
  TServicosVisualizadorScope scope(servicos_);
  struct Caso {
    const char *titulo;
    const char *legenda;
  };
  const Caso casos[] = {{"Vendas", "Vendas"}, {"  ", "Visualizar Relatório"}, {"", "Visualizar Relatório"}};
  for (const Caso &c : casos) {
    auto form = viewer(QString::fromUtf8(c.titulo));
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.legenda));
    EXPECT_EQ(form->size(), QSize(1100, 720));
  }
}

TEST_F(VisualizadorHtmlTest, Print80GoesToTheTerminalPrinterOrToTheDialog) {
  struct Caso {
    const char *nome;
    QString terminal;
    QString porta;
    QStringList instaladas;
    QString impressora; // empty: the print dialog in the 80 mm layout
  };
  const Caso casos[] = {
      {"RAW prefix with spaces", "CAIXA-01", "raw: EPSON TM-T20 ", {"PDF", "EPSON TM-T20"}, "EPSON TM-T20"},
      {"whole value, other case", "caixa-01", " Bematech ", {"BEMATECH"}, "BEMATECH"},
      {"not installed", "CAIXA-01", "RAW:Elgin", {"EPSON TM-T20"}, ""},
      {"another terminal's printer", "CAIXA-02", "EPSON TM-T20", {"EPSON TM-T20"}, ""},
      {"empty port", "CAIXA-01", "", {""}, ""},
      {"only the prefix", "CAIXA-01", "RAW:", {""}, ""},
  };
  TServicosVisualizadorScope scope(servicos_);
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    conn().ExecSQL("DELETE FROM VENDAS_TERMINAIS");
    terminal(c.terminal, c.porta);
    instaladas_ = c.instaladas;
    auto form = viewer();
    Q_EMIT nav().MensagemRecebida(QStringLiteral("termica80"));
    EXPECT_EQ(form->ImpressoraUsada(), c.impressora);
    if (c.impressora.isEmpty()) {
      EXPECT_EQ(nav().scripts, QStringList{kDialogo80});
      EXPECT_EQ(form->windowTitle(), QStringLiteral("Vendas"));
      EXPECT_FALSE(form->Medindo());
    } else {
      EXPECT_EQ(nav().scripts, QStringList{kMedir});
      EXPECT_EQ(form->windowTitle(),
                QStringLiteral("Vendas  |  Imprimindo em ") + c.impressora + QStringLiteral("..."));
      EXPECT_TRUE(form->Medindo());
    }
  }
}

TEST_F(VisualizadorHtmlTest, Print80WithoutTheTerminalTableOrConnectionUsesTheDialog) {
  TServicosVisualizadorScope scope(servicos_);
  conn().ExecSQL("DROP TABLE VENDAS_TERMINAIS");
  instaladas_ = {QStringLiteral("EPSON")};
  auto form = viewer();
  Q_EMIT nav().MensagemRecebida(QStringLiteral("termica80"));
  EXPECT_EQ(nav().scripts, QStringList{kDialogo80});

  TSessaoRelatorio semConexao;
  auto semBanco = std::make_unique<TfrmVisualizadorHtml>(nullptr, semConexao);
  semBanco->Preparar(arquivo_, QStringLiteral("Vendas"), {}, {}, {});
  Q_EMIT nav().MensagemRecebida(QStringLiteral("termica80"));
  EXPECT_EQ(nav().scripts, QStringList{kDialogo80});
}

TEST_F(VisualizadorHtmlTest, MeasuredHeightSetsTheSilentPrint) {
  struct Caso {
    const char *resultado;
    double largura;
    double alturaEsperada;
    double larguraEsperada;
  };
  const Caso casos[] = {
      {"0", 0, 1200 / 96.0 + 0.6, 3.1496062992125986}, {"abc", 0, 1200 / 96.0 + 0.6, 3.1496062992125986},
      {"", -1, 1200 / 96.0 + 0.6, 3.1496062992125986}, {" 100 ", 3.15, 3.0, 3.15},
      {"2000", 2.28, 2000 / 96.0 + 0.6, 2.28},         {"-5", 0, 1200 / 96.0 + 0.6, 3.1496062992125986},
  };
  TServicosVisualizadorScope scope(servicos_);
  terminal(QStringLiteral("CAIXA-01"), QStringLiteral("RAW:Termica"));
  instaladas_ = {QStringLiteral("Termica")};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.resultado);
    largura_ = c.largura;
    auto form = viewer();
    Q_EMIT nav().MensagemRecebida(QStringLiteral("termica80"));
    Q_EMIT nav().ScriptConcluido(QString::fromUtf8(c.resultado));
    EXPECT_FALSE(form->Medindo());
    ASSERT_EQ(nav().impressoes.size(), 1);
    const TConfigImpressao &cfg = nav().impressoes.at(0);
    EXPECT_EQ(cfg.Impressora, QStringLiteral("Termica"));
    EXPECT_EQ(larguraPedida_, QStringLiteral("Termica"));
    EXPECT_NEAR(cfg.AlturaPolegadas, c.alturaEsperada, 1e-9);
    EXPECT_NEAR(cfg.LarguraPolegadas, c.larguraEsperada, 1e-12);
    EXPECT_TRUE(cfg.Fundos);
    EXPECT_FALSE(cfg.CabecalhoRodape);
    EXPECT_EQ(cfg.Escala, 1.0);
    EXPECT_EQ(cfg.Margens, 0.0);
  }
}

TEST_F(VisualizadorHtmlTest, ASecondRequestWhileMeasuringStartsNothing) {
  TServicosVisualizadorScope scope(servicos_);
  terminal(QStringLiteral("CAIXA-01"), QStringLiteral("Termica"));
  instaladas_ = {QStringLiteral("Termica")};
  auto form = viewer();
  Q_EMIT nav().MensagemRecebida(QStringLiteral("termica80"));
  Q_EMIT nav().MensagemRecebida(QStringLiteral("termica80"));
  Q_EMIT nav().ScriptConcluido(QStringLiteral("500"));
  // A script result that is not a measurement prints nothing more.
  Q_EMIT nav().ScriptConcluido(QStringLiteral("500"));
  EXPECT_EQ(nav().scripts, QStringList{kMedir});
  EXPECT_EQ(nav().impressoes.size(), 1);
  EXPECT_EQ(form->AlturaPx(), 500);
}

TEST_F(VisualizadorHtmlTest, TheCallersOwn80mmActionReplacesMeasuringAndPrinting) {
  TServicosVisualizadorScope scope(servicos_);
  terminal(QStringLiteral("CAIXA-01"), QStringLiteral("Termica"));
  instaladas_ = {QStringLiteral("Termica")};
  int chamadas = 0;
  auto form = viewer(QStringLiteral("Recibo"), [&chamadas] { ++chamadas; });
  Q_EMIT nav().MensagemRecebida(QStringLiteral("termica80"));
  Q_EMIT nav().MensagemRecebida(QStringLiteral("outra coisa"));
  EXPECT_EQ(chamadas, 1);
  EXPECT_TRUE(nav().scripts.isEmpty());
  EXPECT_TRUE(form->ImpressoraUsada().isEmpty());
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Recibo"));
}

TEST_F(VisualizadorHtmlTest, APrintThatCannotStartFallsBackToTheDialog) {
  TServicosVisualizadorScope scope(servicos_);
  terminal(QStringLiteral("CAIXA-01"), QStringLiteral("Termica"));
  instaladas_ = {QStringLiteral("Termica")};
  auto form = viewer();
  nav().imprimirInicia = false;
  Q_EMIT nav().MensagemRecebida(QStringLiteral("termica80"));
  Q_EMIT nav().ScriptConcluido(QStringLiteral("300"));
  EXPECT_EQ(nav().scripts, (QStringList{kMedir, kDialogo80}));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Vendas"));
}

TEST_F(VisualizadorHtmlTest, PrintCompletion) {
  struct Caso {
    int erro;
    int status;
    const char *legenda;
    const char *aviso; // empty: none
  };
  const Caso casos[] = {
      {0, 0, "Vendas  |  Enviado para Termica", ""},
      {0, 1, "Vendas",
       "Impressora \"Termica\" indisponível (desligada/offline?). Confira o cadastro em Configurações de Terminais ou "
       "imprima pelo diálogo."},
      {int(0x80004005u), 2, "Vendas", "Falha na impressão (status 2, erro 0x80004005)."},
      {-1, 0, "Vendas", "Falha na impressão (status 0, erro 0xFFFFFFFF)."},
      {5, 3, "Vendas", "Falha na impressão (status 3, erro 0x00000005)."},
  };
  TServicosVisualizadorScope scope(servicos_);
  terminal(QStringLiteral("CAIXA-01"), QStringLiteral("Termica"));
  instaladas_ = {QStringLiteral("Termica")};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.status);
    ScriptedMessages msgs;
    if (*c.aviso) msgs.expectWarning(QString::fromUtf8(c.aviso));
    auto form = viewer();
    Q_EMIT nav().MensagemRecebida(QStringLiteral("termica80"));
    Q_EMIT nav().ScriptConcluido(QStringLiteral("300"));
    Q_EMIT nav().ImpressaoConcluida(c.erro, c.status);
    EXPECT_EQ(nav().scripts.last(), kModoA4);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.legenda));
    if (*c.aviso) {
      ASSERT_EQ(msgs.shown().size(), 1);
      EXPECT_EQ(msgs.shown().at(0).text, QString::fromUtf8(c.aviso));
    }
  }
}

TEST_F(VisualizadorHtmlTest, WhatsAppSendsThePdfOfTheReport) {
  TServicosVisualizadorScope scope(servicos_);
  ScriptedMessages msgs;
  auto form = viewer(QString());
  Q_EMIT nav().MensagemRecebida(QStringLiteral("whatsapp"));
  const QString pdf = dir() + QStringLiteral("/Relatorio de Vendas.pdf");
  EXPECT_EQ(nav().pdfs, QStringList{pdf});
  EXPECT_EQ(nav().tituloDuranteOPdf, QStringLiteral("Visualizar Relatório  -  gerando PDF..."));
  Q_EMIT nav().PdfConcluido(0, true);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Visualizar Relatório"));
  ASSERT_EQ(enviadas_.size(), 1);
  const TMensagemWhatsApp &m = enviadas_.at(0);
  EXPECT_EQ(m.Titulo, QStringLiteral("Enviar por WhatsApp"));
  EXPECT_EQ(m.SugestaoFone, QStringLiteral("11999990000"));
  EXPECT_EQ(m.Mensagem, QStringLiteral("Visualizar Relatório"));
  EXPECT_EQ(m.Anexo, pdf);
  EXPECT_EQ(m.Origem, QStringLiteral("RELATORIO"));
  EXPECT_EQ(m.NomeCliente, QStringLiteral("Cliente Um"));
}

TEST_F(VisualizadorHtmlTest, WhatsAppFailures) {
  struct Caso {
    const char *nome;
    bool inicia;
    bool grava;
    int erro;
    bool sucesso;
    bool semFila;
    const char *aviso;
  };
  const Caso casos[] = {
      {"cannot start", false, false, 0, false, false, "Nao foi possivel gerar o PDF do relatorio."},
      {"reported failure", true, true, 0, false, false, "Nao foi possivel gerar o PDF do relatorio."},
      {"negative error", true, true, -1, true, false, "Nao foi possivel gerar o PDF do relatorio."},
      {"no file written", true, false, 0, true, false, "Nao foi possivel gerar o PDF do relatorio."},
      {"no WhatsApp queue", true, true, 0, true, true, "Relatorio de Vendas.pdf"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    QFile::remove(dir() + QStringLiteral("/Relatorio de Vendas.pdf"));
    enviadas_.clear();
    TServicosVisualizador s = servicos_;
    if (c.semFila) s.EnviarWhatsApp = nullptr;
    TServicosVisualizadorScope scope(s);
    ScriptedMessages msgs;
    msgs.expectWarning(QString::fromUtf8(c.aviso));
    auto form = viewer();
    nav().pdfInicia = c.inicia;
    nav().pdfIniciaEGrava = c.grava;
    Q_EMIT nav().MensagemRecebida(QStringLiteral("whatsapp"));
    if (c.inicia) Q_EMIT nav().PdfConcluido(c.erro, c.sucesso);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vendas"));
    EXPECT_TRUE(enviadas_.isEmpty());
    ASSERT_EQ(msgs.shown().size(), 1);
    EXPECT_EQ(msgs.shown().at(0).title, QStringLiteral("Enviar por WhatsApp"));
  }
}

} // namespace
