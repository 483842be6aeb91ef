#pragma once
// The fiscal Integrador's file exchange: a command XML dropped into its
// input folder, the answer with the same exchange number taken from its
// output folder. A QObject so that a component's link to it clears itself
// when it is destroyed.
#include "dfe/core/vorudfe.h"
#include "platform/rtl/exception.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace dfe {

class TEnviarPagamento;
class TStatusPagamento;
class TVerificarStatusValidador;
class TRespostaFiscal;
class TRespostaPagamento;
class TRespostaStatusPagamento;
class TRespostaVerificarStatusValidador;
class TRetornoRespostaFiscal;

class EIntegradorException : public Exception {
public:
  using Exception::Exception;
};

class EComandoIntegradorException : public Exception {
public:
  using Exception::Exception;
};

// The answer's exchange number and its IntegradorResposta group.
class TIntegradorResposta {
public:
  int Identificador = 0;
  QString Codigo;
  QString Valor;
  void Clear();
  void LerResposta(const QString &XML);
};

class TVORuIntegrador;

class TComandoIntegrador {
public:
  explicit TComandoIntegrador(TVORuIntegrador *AOwner);

  QString PastaInput, PastaOutput, PastaBackup;
  int Timeout = 30;
  bool ErroTimeout = false;
  QString Erro;
  QString Resposta;
  TIntegradorResposta IntegradorResposta;

  // The clock and the pause between polls; tests replace both.
  std::function<QDateTime()> Agora = [] { return QDateTime::currentDateTime(); };
  std::function<void(int AMilissegundos)> Aguardar;

  void Clear();
  // Writes the command and waits for its answer; TimeOutComando < 1 means Timeout.
  QString EnviaComando(int numeroSessao, const QString &Nome, const QString &Comando, int TimeOutComando = 0);

private:
  QString CriarArquivo(const QString &ABase, const QString &AComando);
  QString AguardaArqResposta(int numeroSessao);
  void Backup(const QString &AConteudo, const QString &ANomeArquivo);
  void Log(const QString &ALinha);
  [[noreturn]] void Falhar(const QString &AMensagem);
  TVORuIntegrador *owner_;
};

class TVORuIntegrador : public QObject {
public:
  TVORuIntegrador();
  ~TVORuIntegrador() override;

  QString NomeComponente;
  QString NomeMetodo;
  void SetNomeMetodo(const QString &ANomeMetodo, bool AHomologacao);
  QStringList Parametros; // "name=value", in order
  // One parameter, replacing an earlier one of that name.
  void SetParametro(const QString &ANome, const QString &AValor);
  QString Parametro(const QString &ANome) const;
  int NumeroSessao() const { return numeroSessao_; }
  QStringList Respostas;
  QString UltimaResposta() const { return ultimaResposta_; }
  QString ErroResposta() const { return erroResposta_; }

  QString PastaInput() const { return comando_->PastaInput; }
  void setPastaInput(const QString &AValue);
  QString PastaOutput() const { return comando_->PastaOutput; }
  void setPastaOutput(const QString &AValue);
  QString PastaBackup() const { return comando_->PastaBackup; }
  void setPastaBackup(const QString &AValue);
  int Timeout() const { return comando_->Timeout; }
  void setTimeout(int AValue) { comando_->Timeout = AValue; }
  bool ErroTimeout() const { return comando_->ErroTimeout; }
  QString ArqLOG;
  TVORuGravarLog OnGravarLog;
  std::function<void(int &NumeroSessao)> OnGetNumeroSessao;
  TComandoIntegrador &ComandoIntegrador() { return *comando_; }

  void Clear();
  int GerarNumeroSessao();
  QString Enviar(bool AdicionarNumeroSessao = true);
  QString ConsultarNumeroSessaoIntegrador(int ANumeroSessao);

  // VFP-e payment messages; the caller owns the answers.
  std::unique_ptr<TRespostaPagamento> EnviarPagamento(TEnviarPagamento &Pagamento);
  std::unique_ptr<TRespostaStatusPagamento> EnviarStatusPagamento(TStatusPagamento &StatusPagamento);
  std::unique_ptr<TRespostaVerificarStatusValidador>
  VerificarStatusValidador(TVerificarStatusValidador &AVerificarStatusValidador);
  std::unique_ptr<TRetornoRespostaFiscal> RespostaFiscal(TRespostaFiscal &ARespostaFiscal);

  // Lines go to OnGravarLog and ArqLOG with card data and validator keys masked.
  void DoLog(const QString &AString);

private:
  QString EnviarVFPe(const QString &AMetodo, int &AIdentificador, const std::function<QString()> &AXml);
  [[noreturn]] void Falhar(const QString &AMensagem);
  std::unique_ptr<TComandoIntegrador> comando_;
  int numeroSessao_ = 0;
  QString ultimaResposta_, erroResposta_;
};

// The command or answer text with the values of card data and validator
// keys replaced, for logs and backup copies.
QString MascararDadosSensiveisIntegrador(const QString &AXml);

} // namespace dfe
