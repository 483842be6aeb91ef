#pragma once
// The embedded browser as the report viewer sees it: open a page, run a
// script in it, print it silently or to PDF, and hear the messages the page
// posts to its host. The program's one is Qt WebEngine (navegadorweb.h);
// tests put a scripted one in its place.
#include <QObject>
#include <QString>

class QWidget;

// Silent print of the page as it stands.
struct TConfigImpressao {
  QString Impressora;
  double LarguraPolegadas = 0;
  double AlturaPolegadas = 0;
  double Escala = 1.0;
  double Margens = 0; // all four, inches
  bool Fundos = true;
  bool CabecalhoRodape = false;
};

class TNavegadorHtml : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  ~TNavegadorHtml() override = default;

  virtual QWidget *Controle() = 0;
  // Sets up the browser with its data folder and opens the address; throws
  // when the browser cannot be set up. Reports through CriacaoConcluida and
  // NavegacaoConcluida.
  virtual void Iniciar(const QString &aPastaDados, const QString &aEndereco) = 0;
  // Runs a script in the page; its result, as text, comes with ScriptConcluido.
  virtual void ExecutarScript(const QString &aScript) = 0;
  // False when printing cannot start; otherwise ImpressaoConcluida follows.
  virtual bool Imprimir(const TConfigImpressao &aConfig) = 0;
  // False when the browser cannot write PDF; otherwise PdfConcluido follows.
  virtual bool ImprimirPdf(const QString &aCaminho) = 0;

Q_SIGNALS:
  void CriacaoConcluida(bool aOk);
  void NavegacaoConcluida(bool aOk);
  void MensagemRecebida(const QString &aMensagem);
  void ScriptConcluido(const QString &aResultado);
  // aStatus: 0 printed, 1 printer unavailable, 2 other failure.
  void ImpressaoConcluida(int aErro, int aStatus);
  void PdfConcluido(int aErro, bool aSucesso);
};
