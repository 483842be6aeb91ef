#pragma once
// The embedded browser of the report viewer over Qt WebEngine. The page talks
// to its host through a web channel: an injected script gives it the
// window.chrome.webview.postMessage it expects, and turns window.print() into
// a print dialog of ours (Qt WebEngine opens none by itself).
#include "registers/navegadorhtml.h"

#include <QPointer>
#include <memory>

class QPrinter;
class QWebEngineProfile;
class QWebEngineView;

class TNavegadorWeb : public TNavegadorHtml {
  Q_OBJECT
public:
  explicit TNavegadorWeb(QObject *dono);
  ~TNavegadorWeb() override;

  // The browser's helper process is installed and may start.
  static bool Disponivel();

  QWidget *Controle() override;
  void Iniciar(const QString &aPastaDados, const QString &aEndereco) override;
  void ExecutarScript(const QString &aScript) override;
  bool Imprimir(const TConfigImpressao &aConfig) override;
  bool ImprimirPdf(const QString &aCaminho) override;

  // Called by the page through the channel.
  void PedidoDialogo(const QString &aModo);

private:
  void AbrirDialogo(const QString &aModo, int aAlturaPx);
  void FimImpressao(bool aOk);

  QPointer<QWebEngineView> view_;
  QWebEngineProfile *profile_ = nullptr;
  std::unique_ptr<QPrinter> printer_;
  bool silenciosa_ = false;
  bool carregou_ = false;
};
