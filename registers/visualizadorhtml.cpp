#include "visualizadorhtml.h"

#include "fabricanavegador.h"
#include "navegadorhtml.h"

#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString kTituloWhatsApp = QStringLiteral("Enviar por WhatsApp");
const QString kFalhaPdf = QStringLiteral("Nao foi possivel gerar o PDF do relatorio.");
const QString kScriptMedir = QStringLiteral("(function(){modo(\"80\");return document.body.scrollHeight;})()");
const QString kScriptDialogo80 = QStringLiteral("dialogo(\"80\")");
const QString kScriptModoA4 = QStringLiteral("modo(\"a4\")");
constexpr double kLargura80mmPolegadas = 3.1496062992125986;

double larguraPapelDoSistema(const QString &impressora) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(impressora);
  if (info.isNull()) return 0;
  QPrinter printer(info, QPrinter::HighResolution);
  if (printer.resolution() < 1) return 0;
  return printer.pageLayout().fullRectPixels(printer.resolution()).width() / double(printer.resolution());
}

} // namespace

TServicosVisualizador ServicosVisualizadorPadrao() {
  TServicosVisualizador s;
  // Asking loads the browser plugin, so Qt WebEngine comes with the first report shown.
  s.NavegadorDisponivel = [] {
    TFabricaNavegador *f = FabricaNavegador();
    return f && f->Disponivel();
  };
  s.CriarNavegador = [](QObject *dono) -> std::unique_ptr<TNavegadorHtml> {
    TFabricaNavegador *f = FabricaNavegador();
    return f ? f->Criar(dono) : nullptr;
  };
  s.AbrirNoSistema = [](const QString &arquivo) { return QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)); };
  s.ImpressorasInstaladas = [] { return QPrinterInfo::availablePrinterNames(); };
  s.LarguraPapel = larguraPapelDoSistema;
  return s;
}

TServicosVisualizador &ServicosVisualizador() {
  static TServicosVisualizador servicos = ServicosVisualizadorPadrao();
  return servicos;
}

TServicosVisualizadorScope::TServicosVisualizadorScope(TServicosVisualizador servicos)
    : anterior_(std::exchange(ServicosVisualizador(), std::move(servicos))) {}

TServicosVisualizadorScope::~TServicosVisualizadorScope() { ServicosVisualizador() = std::move(anterior_); }

TfrmVisualizadorHtml::TfrmVisualizadorHtml(QWidget *parent, TSessaoRelatorio aSessao)
    : ui::Form(parent), FSessao(std::move(aSessao)) {
  setObjectName(QStringLiteral("frmVisualizadorHtml"));
  setWindowTitle(QStringLiteral("Visualizar Relatório"));
  resize(1100, 720);
  setFont(QFont(QStringLiteral("Segoe UI")));
  FTituloBase = windowTitle();
  commandBar()->hide();
  bodyLayout()->setContentsMargins(0, 0, 0, 0);
  try {
    EdgeBrowser1 = ServicosVisualizador().CriarNavegador(this);
  } catch (const std::exception &) {
    EdgeBrowser1.reset(); // FormShow falls back to the default program
  }
  if (!EdgeBrowser1) return;
  if (QWidget *controle = EdgeBrowser1->Controle()) {
    controle->setObjectName(QStringLiteral("EdgeBrowser1"));
    bodyLayout()->addWidget(controle);
  }
  connect(EdgeBrowser1.get(), &TNavegadorHtml::CriacaoConcluida, this,
          &TfrmVisualizadorHtml::EdgeBrowser1CreateWebViewCompleted);
  connect(EdgeBrowser1.get(), &TNavegadorHtml::NavegacaoConcluida, this,
          &TfrmVisualizadorHtml::EdgeBrowser1NavigationCompleted);
  connect(EdgeBrowser1.get(), &TNavegadorHtml::MensagemRecebida, this,
          &TfrmVisualizadorHtml::EdgeBrowser1WebMessageReceived);
  connect(EdgeBrowser1.get(), &TNavegadorHtml::ScriptConcluido, this, &TfrmVisualizadorHtml::EdgeBrowser1ExecuteScript);
  connect(EdgeBrowser1.get(), &TNavegadorHtml::PdfConcluido, this, &TfrmVisualizadorHtml::PdfConcluido);
  connect(EdgeBrowser1.get(), &TNavegadorHtml::ImpressaoConcluida, this, &TfrmVisualizadorHtml::ImpressaoConcluida);
}

TfrmVisualizadorHtml::~TfrmVisualizadorHtml() = default;

bool TfrmVisualizadorHtml::WebViewDisponivel() {
  const auto &disponivel = ServicosVisualizador().NavegadorDisponivel;
  return disponivel && disponivel();
}

void TfrmVisualizadorHtml::Exibir(const QString &aArquivo, const QString &aTitulo, std::function<void()> aAoTermica80,
                                  const QString &aFoneSugestao, const QString &aNomeCliente) {
  if (!WebViewDisponivel()) {
    AbrirNoSistema(aArquivo);
    return;
  }
  bool falhou = false;
  {
    TfrmVisualizadorHtml form(QApplication::activeWindow());
    form.Preparar(aArquivo, aTitulo, std::move(aAoTermica80), aFoneSugestao, aNomeCliente);
    form.showModal();
    falhou = form.Falhou();
  }
  if (falhou) AbrirNoSistema(aArquivo);
}

void TfrmVisualizadorHtml::AbrirNoSistema(const QString &aArquivo) {
  const auto &abrir = ServicosVisualizador().AbrirNoSistema;
  if (abrir && abrir(aArquivo)) return;
  ui::warning(MensagemSemVisualizador.arg(QDir::toNativeSeparators(aArquivo)));
}

const QString TfrmVisualizadorHtml::MensagemSemVisualizador =
    QStringLiteral("Não foi possível exibir o relatório: nem o navegador embutido nem o programa padrão do sistema "
                   "conseguiram abri-lo.\r\n\r\nO relatório foi salvo em:\r\n%1");

void TfrmVisualizadorHtml::Preparar(const QString &aArquivo, const QString &aTitulo, std::function<void()> aAoTermica80,
                                    const QString &aFoneSugestao, const QString &aNomeCliente) {
  FArquivo = aArquivo;
  if (!aTitulo.trimmed().isEmpty()) setWindowTitle(aTitulo);
  FTituloBase = windowTitle();
  FAoTermica80 = std::move(aAoTermica80);
  FFoneSugestao = aFoneSugestao;
  FNomeCliente = aNomeCliente;
}

QString TfrmVisualizadorHtml::EnderecoArquivo(const QString &aArquivo) {
  // A local file URL with every character that is not a plain path character
  // encoded, so spaces, "#" and "%" in folder names still reach the file.
  QString caminho = aArquivo;
  caminho.replace(u'\\', u'/');
  return QString::fromUtf8(QUrl::fromLocalFile(caminho).toEncoded());
}

void TfrmVisualizadorHtml::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  if (!FMostrado) {
    FMostrado = true;
    // After the window is on screen, so that closing it from here ends the modal loop.
    QTimer::singleShot(0, this, &TfrmVisualizadorHtml::FormShow);
  }
}

void TfrmVisualizadorHtml::Falhar() {
  FFalhou = true;
  reject();
}

void TfrmVisualizadorHtml::FormShow() {
  try {
    if (!EdgeBrowser1) throw Exception(QStringLiteral("Navegador indisponível."));
    QString pasta = qEnvironmentVariable("LOCALAPPDATA");
    if (pasta.isEmpty()) pasta = programFolder();
    pasta = includeTrailingPathDelimiter(pasta) + QStringLiteral("Tarvendo.WebView2");
    EdgeBrowser1->Iniciar(pasta, EnderecoArquivo(FArquivo));
  } catch (const std::exception &) {
    Falhar();
  }
}

void TfrmVisualizadorHtml::EdgeBrowser1CreateWebViewCompleted(bool aOk) {
  if (!aOk) Falhar();
}

void TfrmVisualizadorHtml::EdgeBrowser1NavigationCompleted(bool aOk) {
  if (!aOk) Falhar();
}

void TfrmVisualizadorHtml::RestaurarTitulo() { setWindowTitle(FTituloBase); }

void TfrmVisualizadorHtml::EdgeBrowser1WebMessageReceived(const QString &aMensagem) {
  if (aMensagem == u"whatsapp") {
    GerarPdfWhatsApp();
  } else if (aMensagem == u"termica80") {
    if (FAoTermica80) {
      FAoTermica80();
      return;
    }
    if (FMedindo) return;
    FImpressoraUsada = ImpressoraDoTerminal();
    if (!FImpressoraUsada.isEmpty()) {
      setWindowTitle(FTituloBase + QStringLiteral("  |  Imprimindo em ") + FImpressoraUsada + QStringLiteral("..."));
      FMedindo = true;
      EdgeBrowser1->ExecutarScript(kScriptMedir);
    } else {
      EdgeBrowser1->ExecutarScript(kScriptDialogo80);
    }
  }
}

void TfrmVisualizadorHtml::EdgeBrowser1ExecuteScript(const QString &aResultado) {
  if (!FMedindo) return;
  FMedindo = false;
  bool ok = false;
  FAlturaPx = aResultado.trimmed().toInt(&ok);
  if (!ok) FAlturaPx = 0;
  if (FAlturaPx < 1) FAlturaPx = 1200;
  ImprimirTermica80();
}

QString TfrmVisualizadorHtml::ImpressoraDoTerminal() {
  QString porta;
  try {
    if (!FSessao.Conexao) return {};
    db::Query q(*FSessao.Conexao);
    q.SetSQL(QStringLiteral("select PORTA from VENDAS_TERMINAIS where upper(NOME) = upper(:N)"));
    q.ParamByName(QStringLiteral("N")).SetAsString(ComputadorDa(FSessao));
    q.Open();
    if (!q.Eof()) porta = q.FieldByName(QStringLiteral("PORTA")).AsString().trimmed();
  } catch (const std::exception &) {
    return {};
  }
  QString nome = porta.left(4).toUpper() == u"RAW:" ? porta.mid(4).trimmed() : porta;
  if (nome.isEmpty()) return {};
  const auto &instaladas = ServicosVisualizador().ImpressorasInstaladas;
  for (const QString &instalada : instaladas ? instaladas() : QStringList())
    if (instalada.compare(nome, Qt::CaseInsensitive) == 0) return instalada;
  return {};
}

double TfrmVisualizadorHtml::LarguraPapelPolegadas() {
  const auto &largura = ServicosVisualizador().LarguraPapel;
  if (!largura) return 0;
  try {
    const double pol = largura(FImpressoraUsada);
    return std::isfinite(pol) ? pol : 0;
  } catch (const std::exception &) {
    return 0;
  }
}

void TfrmVisualizadorHtml::ImprimirTermica80() {
  TConfigImpressao cfg;
  cfg.Impressora = FImpressoraUsada;
  cfg.Fundos = true;
  cfg.CabecalhoRodape = false;
  cfg.Escala = 1.0;
  const double largura = LarguraPapelPolegadas();
  cfg.LarguraPolegadas = largura > 0 ? largura : kLargura80mmPolegadas;
  cfg.AlturaPolegadas = std::max(FAlturaPx / 96.0 + 0.6, 3.0);
  cfg.Margens = 0;
  if (!EdgeBrowser1->Imprimir(cfg)) {
    RestaurarTitulo();
    EdgeBrowser1->ExecutarScript(kScriptDialogo80);
  }
}

void TfrmVisualizadorHtml::ImpressaoConcluida(int aErro, int aStatus) {
  EdgeBrowser1->ExecutarScript(kScriptModoA4);
  if (aErro >= 0 && aStatus == 0) {
    setWindowTitle(FTituloBase + QStringLiteral("  |  Enviado para ") + FImpressoraUsada);
    return;
  }
  RestaurarTitulo();
  if (aStatus == 1)
    ui::warning(QStringLiteral("Impressora \"") + FImpressoraUsada +
                    QStringLiteral("\" indisponível (desligada/offline?). Confira o cadastro em Configurações de "
                                   "Terminais ou imprima pelo diálogo."),
                FTituloBase);
  else
    ui::warning(QStringLiteral("Falha na impressão (status %1, erro 0x%2).")
                    .arg(aStatus)
                    .arg(QString::number(quint32(aErro), 16).toUpper().rightJustified(8, u'0')),
                FTituloBase);
}

QString TfrmVisualizadorHtml::CaminhoPdf() const {
  const QFileInfo info(FArquivo);
  return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
}

void TfrmVisualizadorHtml::GerarPdfWhatsApp() {
  setWindowTitle(FTituloBase + QStringLiteral("  -  gerando PDF..."));
  if (!EdgeBrowser1->ImprimirPdf(CaminhoPdf())) {
    RestaurarTitulo();
    ui::warning(kFalhaPdf, kTituloWhatsApp);
  }
}

void TfrmVisualizadorHtml::PdfConcluido(int aErro, bool aSucesso) {
  RestaurarTitulo();
  const QString pdf = CaminhoPdf();
  if (!aSucesso || aErro < 0 || !QFileInfo::exists(pdf)) {
    ui::warning(kFalhaPdf, kTituloWhatsApp);
    return;
  }
  const auto &enviar = ServicosVisualizador().EnviarWhatsApp;
  if (!enviar) {
    ui::warning(QStringLiteral("O envio por WhatsApp ainda não está disponível neste computador. O PDF do relatório "
                               "foi salvo em:\n") +
                    QDir::toNativeSeparators(pdf),
                kTituloWhatsApp);
    return;
  }
  enviar(TMensagemWhatsApp{kTituloWhatsApp, FFoneSugestao, FTituloBase, pdf, QStringLiteral("RELATORIO"), FNomeCliente,
                           RazaoEmpresaDa(FSessao)});
}
