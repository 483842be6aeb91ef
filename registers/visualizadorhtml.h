#pragma once
// Shows an HTML report in a modal window with an embedded browser and serves
// what the page asks of its host: print on this terminal's 80 mm receipt
// printer without a dialog, and send the report as PDF by WhatsApp. When the
// embedded browser cannot be used, the system's default program opens the file.
#include "sessaorelatorio.h"

#include "platform/ui/form.h"

#include <QStringList>
#include <functional>
#include <memory>

class TNavegadorHtml;

// What goes to the WhatsApp queue: the operator is asked for the phone, the
// suggestion filled in.
struct TMensagemWhatsApp {
  QString Titulo;
  QString SugestaoFone;
  QString Mensagem;
  QString Anexo;
  QString Origem;
  QString NomeCliente;
  QString Empresa;
};

// The outside services the viewer calls; each has the program's default and
// tests replace them for as long as a TServicosVisualizadorScope lives.
struct TServicosVisualizador {
  std::function<bool()> NavegadorDisponivel;
  std::function<std::unique_ptr<TNavegadorHtml>(QObject *dono)> CriarNavegador;
  // False when the system's default program cannot be started for the file.
  std::function<bool(const QString &arquivo)> AbrirNoSistema;
  std::function<QStringList()> ImpressorasInstaladas;
  // Paper width of an installed printer in inches; 0 when unknown.
  std::function<double(const QString &impressora)> LarguraPapel;
  // Queues the message; empty while the program has no WhatsApp queue.
  std::function<bool(const TMensagemWhatsApp &)> EnviarWhatsApp;
};

TServicosVisualizador &ServicosVisualizador();
// The program's defaults: Qt WebEngine, the desktop's default program, the
// printers of the print system.
TServicosVisualizador ServicosVisualizadorPadrao();

class TServicosVisualizadorScope {
public:
  explicit TServicosVisualizadorScope(TServicosVisualizador servicos);
  ~TServicosVisualizadorScope();
  TServicosVisualizadorScope(const TServicosVisualizadorScope &) = delete;
  TServicosVisualizadorScope &operator=(const TServicosVisualizadorScope &) = delete;

private:
  TServicosVisualizador anterior_;
};

class TfrmVisualizadorHtml : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmVisualizadorHtml(QWidget *parent = nullptr, TSessaoRelatorio aSessao = SessaoRelatorio());
  ~TfrmVisualizadorHtml() override;

  // Shows the file and returns when the window is closed. When neither the
  // embedded browser nor the default program can show it, says where it is saved.
  static void Exibir(const QString &aArquivo, const QString &aTitulo, std::function<void()> aAoTermica80,
                     const QString &aFoneSugestao, const QString &aNomeCliente);
  static bool WebViewDisponivel();
  // The default program, else the message naming the saved file.
  static void AbrirNoSistema(const QString &aArquivo);
  static const QString MensagemSemVisualizador;
  // The address the browser opens for a file.
  static QString EnderecoArquivo(const QString &aArquivo);

  // What Exibir fills in before showing the window.
  void Preparar(const QString &aArquivo, const QString &aTitulo, std::function<void()> aAoTermica80,
                const QString &aFoneSugestao, const QString &aNomeCliente);

  bool Falhou() const { return FFalhou; }
  bool Medindo() const { return FMedindo; }
  int AlturaPx() const { return FAlturaPx; }
  const QString &ImpressoraUsada() const { return FImpressoraUsada; }
  TNavegadorHtml *Navegador() const { return EdgeBrowser1.get(); }

  void FormShow();
  void EdgeBrowser1CreateWebViewCompleted(bool aOk);
  void EdgeBrowser1NavigationCompleted(bool aOk);
  void EdgeBrowser1WebMessageReceived(const QString &aMensagem);
  void EdgeBrowser1ExecuteScript(const QString &aResultado);
  void PdfConcluido(int aErro, bool aSucesso);
  void ImpressaoConcluida(int aErro, int aStatus);

protected:
  void showEvent(QShowEvent *event) override;

private:
  void Falhar();
  void RestaurarTitulo();
  QString ImpressoraDoTerminal();
  double LarguraPapelPolegadas();
  QString CaminhoPdf() const;
  void GerarPdfWhatsApp();
  void ImprimirTermica80();

  std::unique_ptr<TNavegadorHtml> EdgeBrowser1;
  TSessaoRelatorio FSessao;
  QString FArquivo;
  QString FTituloBase;
  bool FFalhou = false;
  bool FMedindo = false;
  int FAlturaPx = 0;
  QString FImpressoraUsada;
  std::function<void()> FAoTermica80;
  QString FFoneSugestao;
  QString FNomeCliente;
  bool FMostrado = false;
};
