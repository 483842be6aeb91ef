#pragma once
// Batch authorisation of NF-e/NFC-e (synchronous, asynchronous, zipped) and
// the receipt query: the single query, and the polling that waits while the
// authoriser processes the batch, then attaches each protocol to its
// document and builds the processed XML of the authorised ones.
#include "dfe/core/pcnmensagensservico.h"
#include "dfe/nfe/vorunfewebservices.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace nfe {

class NotaFiscal;
class TRetConsSitNFe;

// What the batch, receipt and polling services share: the documents, the
// layout version of the batch (that of its first document) and the endpoint
// chosen by the documents' model, state and environment.
class TNFeWebServiceLote : public TNFeWebService {
public:
  TNFeWebServiceLote(TVORuNFe &AOwner, TNotasFiscais &ANotasFiscais);

  TNotasFiscais &NotasFiscais() const { return FNotasFiscais; }
  TpcnVersaoDF VersaoDF() const { return FVersaoDF; }

protected:
  TNotasFiscais &FNotasFiscais;
  TpcnVersaoDF FVersaoDF = ve400;
  QString FHeaderElementSalvo;
  dfe::TSSLType FSSLTypeSalvo = dfe::LT_TLSv1_2;

  // The batch's version, then the common start; the SOAP header follows the
  // batch's own version.
  void InicializarServico() override;
  // Raises when the first document's environment is not the configured one.
  void DefinirURLLote(TLayOut ALayoutAutorizacao, TLayOut ALayoutAntigo);
  // The protocol's key against the loaded documents; the first match.
  NotaFiscal *DocumentoDaChave(const QString &AChave) const;
  // The document's processed XML (nfeProc) from its signed XML and the
  // protocol element, saved as the file settings say.
  void GerarProcessado(NotaFiscal &ANota, const QString &AXMLProt);
};

class TNFeRecepcao : public TNFeWebServiceLote {
public:
  TNFeRecepcao(TVORuNFe &AOwner, TNotasFiscais &ANotasFiscais);
  ~TNFeRecepcao() override;
  QString ClassName() const override { return QStringLiteral("TNFeRecepcao"); }
  void Clear() override;

  QString Lote() const { return FLote.trimmed(); }
  void setLote(const QString &AValue) { FLote = AValue; }
  QString Recibo() const { return FRecibo.trimmed(); }
  bool Sincrono = false;
  bool Zipado = false;

  const QString &versao() const { return Fversao; }
  dfe::TVORuTipoAmbiente TpAmb() const { return FTpAmb; }
  const QString &verAplic() const { return FverAplic; }
  int cStat() const { return FcStat; }
  int cUF() const { return FcUF; }
  const QString &xMotivo() const { return FxMotivo; }
  const QDateTime &dhRecbto() const { return FdhRecbto; }
  int TMed() const { return FTMed; }
  const QString &Protocolo() const { return FProtocolo; }
  // The synchronous answer (the protocol of the single document).
  TRetConsSitNFe &NFeRetornoSincrono() const { return *FNFeRetornoSincrono; }
  // The asynchronous answer (the receipt).
  pcn::TretEnvDFe &NFeRetorno() const { return *FNFeRetorno; }

protected:
  void InicializarServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void DefinirDadosIntegrador() override;
  bool TratarResposta() override;
  QString GerarMsgLog() override;
  QString GerarPrefixoArquivo() override;

private:
  bool LeituraAssincrona() const;
  bool TratarRespostaSincrona();

  QString FLote, FRecibo, Fversao, FverAplic, FxMotivo, FProtocolo;
  dfe::TVORuTipoAmbiente FTpAmb = dfe::taHomologacao;
  int FcStat = 0, FcUF = 0, FTMed = 0;
  QDateTime FdhRecbto;
  QString FchNFe;
  std::unique_ptr<TRetConsSitNFe> FNFeRetornoSincrono;
  std::unique_ptr<pcn::TretEnvDFe> FNFeRetorno;
};

// One receipt query: reads the answer, changes no document. True when the
// batch was processed (104).
class TNFeRecibo : public TNFeWebServiceLote {
public:
  TNFeRecibo(TVORuNFe &AOwner, TNotasFiscais &ANotasFiscais);
  ~TNFeRecibo() override;
  QString ClassName() const override { return QStringLiteral("TNFeRecibo"); }
  void Clear() override;

  QString Recibo() const { return FRecibo.trimmed(); }
  void setRecibo(const QString &AValue) { FRecibo = AValue; }
  const QString &versao() const { return Fversao; }
  dfe::TVORuTipoAmbiente TpAmb() const { return FTpAmb; }
  const QString &verAplic() const { return FverAplic; }
  int cStat() const { return FcStat; }
  const QString &xMotivo() const { return FxMotivo; }
  int cUF() const { return FcUF; }
  const QString &xMsg() const { return FxMsg; }
  int cMsg() const { return FcMsg; }
  pcn::TRetConsReciDFe &NFeRetorno() const { return *FNFeRetorno; }

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void DefinirDadosIntegrador() override;
  bool TratarResposta() override;
  QString GerarMsgLog() override;
  // The answer element read into the fields; none is an error.
  void LerResposta();

  QString FRecibo, Fversao, FverAplic, FxMotivo, FxMsg;
  dfe::TVORuTipoAmbiente FTpAmb = dfe::taHomologacao;
  int FcStat = 0, FcUF = 0, FcMsg = 0;
  std::unique_ptr<pcn::TRetConsReciDFe> FNFeRetorno;
};

// The receipt polled until the batch is processed, then each protocol
// attached. True when at least one document of the batch is authorised.
class TNFeRetRecepcao : public TNFeRecibo {
public:
  TNFeRetRecepcao(TVORuNFe &AOwner, TNotasFiscais &ANotasFiscais);
  QString ClassName() const override { return QStringLiteral("TNFeRetRecepcao"); }
  void Clear() override;

  const QString &Protocolo() const { return FProtocolo; }
  const QString &ChaveNFe() const { return FChaveNFe; }

  // The waits between queries (milliseconds); a plain sleep unless replaced.
  std::function<void(unsigned)> Aguardar;

  bool Executar();

protected:
  bool TratarResposta() override;
  void FinalizarServico() override;
  QString GerarMsgLog() override;
  QString GerarPrefixoArquivo() override;

private:
  bool TratarRespostaFinal();

  QString FProtocolo, FChaveNFe;
};

} // namespace nfe
