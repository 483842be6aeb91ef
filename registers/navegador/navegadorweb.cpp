#include "navegadorweb.h"

#include "platform/rtl/exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <unistd.h>

namespace {

// The object the page's script sees as "host".
class CanalHost : public QObject {
  Q_OBJECT
public:
  CanalHost(TNavegadorWeb *navegador) : QObject(navegador), navegador_(navegador) {}
  Q_INVOKABLE void mensagem(const QString &m) { Q_EMIT navegador_->MensagemRecebida(m); }
  Q_INVOKABLE void imprimirDialogo(const QString &modo) { navegador_->PedidoDialogo(modo); }

private:
  TNavegadorWeb *navegador_;
};

// Runs before the page's own script, so its check for window.chrome.webview
// finds the bridge. Calls made before the channel is up wait in a queue.
const char *const kPonte = R"JS(
(function(){
var fila=[],host=null;
function chamar(f){if(host)f(host);else fila.push(f);}
window.chrome=window.chrome||{};
window.chrome.webview={postMessage:function(m){var t=String(m);chamar(function(h){h.mensagem(t);});}};
window.print=function(){var m=document.body.classList.contains("t80")?"80":"a4";chamar(function(h){h.imprimirDialogo(m);});};
function ligar(){new QWebChannel(qt.webChannelTransport,function(c){host=c.objects.host;fila.forEach(function(f){f(host);});fila=[];});}
if(window.qt&&qt.webChannelTransport)ligar();else document.addEventListener("DOMContentLoaded",ligar);
})();
)JS";

const QString kScriptMedir = QStringLiteral("(function(){modo(\"80\");return document.body.scrollHeight;})()");

} // namespace

TNavegadorWeb::TNavegadorWeb(QObject *dono) : TNavegadorHtml(dono), view_(new QWebEngineView) {}

TNavegadorWeb::~TNavegadorWeb() {
  // The page goes before its profile.
  delete view_.data();
}

bool TNavegadorWeb::Disponivel() {
  // The browser engine refuses to start for root with its sandbox on and takes
  // the whole program down; the report then opens in the default program.
  if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") &&
      !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QStringLiteral("--no-sandbox")))
    return false;
  QString processo = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
  if (processo.isEmpty())
    processo = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
  return QFileInfo(processo).isExecutable();
}

QWidget *TNavegadorWeb::Controle() { return view_.data(); }

void TNavegadorWeb::Iniciar(const QString &aPastaDados, const QString &aEndereco) {
  if (!view_) throw Exception(QStringLiteral("Navegador indisponível."));
  QFile ponteCanal(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  if (!ponteCanal.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("Canal do navegador indisponível."));
  QDir().mkpath(aPastaDados);

  profile_ = new QWebEngineProfile(QStringLiteral("Tarvendo"), this);
  profile_->setPersistentStoragePath(aPastaDados);
  profile_->setCachePath(aPastaDados + QStringLiteral("/cache"));
  auto *page = new QWebEnginePage(profile_, view_);
  page->settings()->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);
  page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  auto *canal = new QWebChannel(page);
  canal->registerObject(QStringLiteral("host"), new CanalHost(this));
  page->setWebChannel(canal);

  QWebEngineScript ponte;
  ponte.setName(QStringLiteral("tarvendo-ponte"));
  ponte.setInjectionPoint(QWebEngineScript::DocumentCreation);
  ponte.setWorldId(QWebEngineScript::MainWorld);
  ponte.setRunsOnSubFrames(false);
  ponte.setSourceCode(QString::fromUtf8(ponteCanal.readAll()) + QString::fromUtf8(kPonte));
  page->scripts().insert(ponte);

  connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    if (carregou_) return;
    carregou_ = true;
    Q_EMIT NavegacaoConcluida(ok);
  });
  connect(page, &QWebEnginePage::renderProcessTerminated, this,
          [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
            if (status != QWebEnginePage::NormalTerminationStatus) Q_EMIT CriacaoConcluida(false);
          });
  connect(page, &QWebEnginePage::pdfPrintingFinished, this,
          [this](const QString &, bool ok) { Q_EMIT PdfConcluido(0, ok); });
  connect(view_, &QWebEngineView::printFinished, this, &TNavegadorWeb::FimImpressao);

  view_->setPage(page);
  view_->setUrl(QUrl(aEndereco));
  QTimer::singleShot(0, this, [this] { Q_EMIT CriacaoConcluida(true); });
}

void TNavegadorWeb::ExecutarScript(const QString &aScript) {
  if (!view_ || !view_->page()) return;
  view_->page()->runJavaScript(aScript, [this](const QVariant &r) { Q_EMIT ScriptConcluido(r.toString()); });
}

bool TNavegadorWeb::Imprimir(const TConfigImpressao &aConfig) {
  if (!view_ || printer_) return false;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setPrinterName(aConfig.Impressora);
  if (!printer->isValid()) return false;
  printer->setPageSize(QPageSize(QSizeF(aConfig.LarguraPolegadas, aConfig.AlturaPolegadas), QPageSize::Inch, QString(),
                                 QPageSize::ExactMatch));
  printer->setPageMargins(QMarginsF(aConfig.Margens, aConfig.Margens, aConfig.Margens, aConfig.Margens),
                          QPageLayout::Inch);
  printer->setFullPage(aConfig.Margens <= 0);
  printer_ = std::move(printer);
  silenciosa_ = true;
  view_->print(printer_.get());
  return true;
}

bool TNavegadorWeb::ImprimirPdf(const QString &aCaminho) {
  if (!view_ || !view_->page()) return false;
  view_->page()->printToPdf(aCaminho);
  return true;
}

void TNavegadorWeb::PedidoDialogo(const QString &aModo) {
  if (!view_ || printer_) return;
  if (aModo != u"80") {
    AbrirDialogo(aModo, 0);
    return;
  }
  // The page has already gone back to A4: lay it out for 80 mm again and measure it.
  view_->page()->runJavaScript(kScriptMedir,
                               [this](const QVariant &r) { AbrirDialogo(QStringLiteral("80"), r.toInt()); });
}

void TNavegadorWeb::AbrirDialogo(const QString &aModo, int aAlturaPx) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (aModo == u"80") {
    const double altura = std::max((aAlturaPx < 1 ? 1200 : aAlturaPx) / 96.0 + 0.6, 3.0);
    printer->setPageSize(QPageSize(QSizeF(80.0 / 25.4, altura), QPageSize::Inch, QString(), QPageSize::ExactMatch));
    printer->setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
  } else {
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
  }
  QPrintDialog dialogo(printer.get(), view_);
  if (dialogo.exec() != QDialog::Accepted) {
    ExecutarScript(QStringLiteral("modo(\"a4\")"));
    return;
  }
  printer_ = std::move(printer);
  silenciosa_ = false;
  view_->print(printer_.get());
}

void TNavegadorWeb::FimImpressao(bool aOk) {
  const QString impressora = printer_ ? printer_->printerName() : QString();
  printer_.reset();
  if (!silenciosa_) {
    ExecutarScript(QStringLiteral("modo(\"a4\")"));
    return;
  }
  silenciosa_ = false;
  if (aOk)
    Q_EMIT ImpressaoConcluida(0, 0);
  else
    Q_EMIT ImpressaoConcluida(0, QPrinterInfo::printerInfo(impressora).isNull() ? 1 : 2);
}

#include "navegadorweb.moc"
