#pragma once
// The base of every fiscal-document component: its settings and its
// certificate/transport object, saving XML in UTF-8, e-mail, the log and
// error hooks, schema files by version and the service-address lookup.
#include "dfe/core/vorudfeconversao.h"

#include <QByteArray>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QIODevice;

namespace dfe {

class TConfiguracoes;
class TDFeSSL;
class TServicosDFe;
class TVORuIntegrador;
class TVORuMail;

using TVORuGravarLog = std::function<void(const QString &ALogLine, bool &Tratado)>;
using TVORuDFeOnTransmit =
    std::function<void(const QString &Dados, const QString &URL, const QString &SoapAction, const QString &MimeType,
                       QString &Resposta, int &HTTPResultCode, int &InternalErrorCode)>;
using TVORuDFeOnTransmitError =
    std::function<void(int HttpError, int InternalError, const QString &URL, const QString &DadosEnviados,
                       const QString &SoapAction, bool &Retentar, bool &Tratado)>;
using TVORuDFeOnTransmitted = std::function<void(const QByteArray &XML, int HTTPResultCode)>;
using TVORuNotifyEvent = std::function<void()>;

class TVORuDFe {
public:
  using FabricaConfiguracoes = std::function<std::unique_ptr<TConfiguracoes>(TVORuDFe *)>;

  // C++ constructors cannot reach a subclass's override, so a family hands
  // its settings factory here; none gives the plain TConfiguracoes.
  explicit TVORuDFe(const FabricaConfiguracoes &ACreateConfiguracoes = {});
  virtual ~TVORuDFe();
  TVORuDFe(const TVORuDFe &) = delete;
  TVORuDFe &operator=(const TVORuDFe &) = delete;

  TConfiguracoes &Configuracoes() const { return *configuracoes_; }
  TDFeSSL &SSL() const { return *ssl_; }
  TVORuMail *MAIL() const;
  // Not owned; the link clears itself when the mail component is destroyed.
  void setMAIL(TVORuMail *AValue);
  // The fiscal Integrador web-service calls go through; not owned, forgotten
  // when it is destroyed.
  TVORuIntegrador *Integrador() const;
  void setIntegrador(TVORuIntegrador *AValue);
  QString SeparadorVersaoSchema = QStringLiteral("_v");

  TVORuDFeOnTransmit OnTransmit;
  TVORuDFeOnTransmitError OnTransmitError;
  TVORuDFeOnTransmitted OnTransmitted;
  TVORuNotifyEvent OnStatusChange;
  TVORuGravarLog OnGerarLog;

  // Saves a text as a UTF-8 file: the folder of NomeArquivo, else aPath,
  // else PathSalvar. False when the log handler took an error.
  bool Gravar(const QString &NomeArquivo, const QString &ConteudoXML, const QString &aPath = QString(),
              bool ConteudoEhUTF8 = true);
  virtual void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList *sMensagem = nullptr,
                           const QStringList *sCC = nullptr, const QStringList *Anexos = nullptr,
                           const QByteArray *StreamNFe = nullptr, const QString &NomeArq = QString(),
                           const QStringList *sReplyTo = nullptr, const QStringList *sBCC = nullptr);
  void FazerLog(const QString &Msg, bool &Tratado);
  // Logs "ERRO: " + the text and raises EVORuDFeException unless the log
  // handler marks it handled.
  void GerarException(const QString &Msg, const std::exception *E = nullptr);

  virtual QString GetNomeModeloDFe() { return QString(); }
  virtual QString GetNameSpaceURI() { return QString(); }
  virtual QString GetSchemaDoServico(const QString &NomeServico);

  virtual QString ExtrairVersaoDoSchema(const QString &NomeArqSchema) const;
  virtual QString FormatarVersao(double AVersao) const;
  virtual double StrToVersao(const QString &AVersao) const;
  // The newest schema file of that name up to Versao, with its folder;
  // Versao becomes the version found.
  virtual QString LerVersaoDoSchema(const QString &NomeSchema, double &Versao);

  // Service-address table.
  virtual void LerParamsIni(bool ApenasSeNaoLido = true);
  QString LerServicoChaveDeParams(const QString &NomeSessao, const QString &NomeServico, double &Versao);
  QString LerDeParams(const QString &NomeSessao, const QString &NomeServico, double &Versao);
  void LerServicoDeParams(const QString &ModeloDFe, const QString &UF, TVORuTipoAmbiente TipoAmbiente,
                          const QString &NomeServico, double &Versao, QString &URL, QString &Servico,
                          QString &SoapAction);
  void LerServicoDeParams(const QString &ModeloDFe, const QString &UF, TVORuTipoAmbiente TipoAmbiente,
                          const QString &NomeServico, double &Versao, QString &URL);
  virtual double LerVersaoDeParams(const QString &ModeloDFe, const QString &UF, TVORuTipoAmbiente TipoAmbiente,
                                   const QString &NomeServico, double VersaoBase);
  virtual QString LerURLDeParams(const QString &ModeloDFe, const QString &UF, TVORuTipoAmbiente TipoAmbiente,
                                 const QString &NomeServico, double VersaoBase);

private:
  std::unique_ptr<TDFeSSL> ssl_;
  std::unique_ptr<TConfiguracoes> configuracoes_;
  QPointer<TVORuMail> mail_;
  QPointer<TVORuIntegrador> integrador_;
  QStringList schemas_;
  QString pastaSchemas_;
  std::unique_ptr<TServicosDFe> servicos_;
};

// Now in the zone the component's settings name, for its issuer's state.
QDateTime DataHoraFusoConfigurado(TVORuDFe &AComponente);

} // namespace dfe
