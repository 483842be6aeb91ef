#pragma once
// The NF-e/NFC-e component: the NF-e settings, the documents of the current
// operation, the event batch, the link to the print layout and the NF-e
// web services.
#include "dfe/core/vorudfe.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/nfe/pcnconversaonfe.h"
#include "dfe/nfe/vorunfeconfiguracoes.h"
#include "platform/rtl/currency.h"

#include <memory>

namespace nfe {

class TNotasFiscais;
class TVORuDFeDANFeReport;
class TWebServices;
class TEventoNFe;
class TCartaCorrecao;
class TinutNFe;
struct TNFe;

class EVORuNFeException : public dfe::EVORuDFeException {
public:
  using dfe::EVORuDFeException::EVORuDFeException;
};

class TVORuNFe : public dfe::TVORuDFe {
public:
  TVORuNFe();
  ~TVORuNFe() override;

  TNotasFiscais &NotasFiscais() const { return *notasFiscais_; }
  TCartaCorrecao &CartaCorrecao() const { return *cartaCorrecao_; }
  TEventoNFe &EventoNFe() const { return *eventoNFe_; }
  TWebServices &WebServices() const { return *webServices_; }
  // The disablement the program loads from a stored file to print it.
  TinutNFe &InutNFe() const { return *inutNFe_; }
  // The print layout; not owned, none by default.
  TVORuDFeDANFeReport *DANFE = nullptr;

  // The schema file of a layout at that version, with its folder; empty
  // when the service has none.
  QString GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico);
  // The schema base name of a service of the address table ("consReciNFe");
  // empty for a name that is no service.
  QString GetSchemaDoServico(const QString &NomeServico) override;
  // The event schema file name in PathSchemas, whether or not it exists;
  // empty for version 0.
  QString GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico);
  // Which schema an XML text belongs to, by the groups it holds.
  static TSchemaNFe IdentificaSchema(const QString &AXML);
  // The 36 digits printed on a DANFE issued in paper contingency. Raises
  // EVORuNFeException when a field does not give digits of its size.
  QString GerarChaveContingencia(const TNFe &FNFe);
  // Modulo-11 digit of the 35 digits before it (a leading non-numeric
  // prefix ignored); raises EVORuNFeException on anything else.
  static int CalcularDigitoContingencia(const QString &AValor);

  // QR-code text and consultation address of an NFC-e (and of an NF-e
  // printed in the simplified form).
  static TpcnVersaoQrCode AjustarVersaoQRCode(TpcnVersaoQrCode AVersaoQRCode, TpcnVersaoDF AVersaoXML);
  virtual QString GetURLQRCode(const TNFe &NFe);
  QString GetURLQRCode(int CUF, dfe::TVORuTipoAmbiente TipoAmbiente, const QString &AChaveNFe,
                       const QString &Destinatario, const QDateTime &DataHoraEmissao, Currency ValorTotalNF,
                       Currency ValorTotalICMS, const QString &DigestValue, double Versao);
  virtual QString GetURLConsultaNFCe(int CUF, dfe::TVORuTipoAmbiente ATipoAmbiente, double AVersao);

  TConfiguracoesNFe &Configuracoes() const { return static_cast<TConfiguracoesNFe &>(dfe::TVORuDFe::Configuracoes()); }
  TStatusVORuNFe Status() const { return status_; }
  void SetStatus(TStatusVORuNFe AValue);

  // "NFCe" when the settings handle NFC-e, "NFe" otherwise.
  QString GetNomeModeloDFe() override;
  QString GetNameSpaceURI() override;

  // Endpoint of a service layout in the NF-e table: section by model, the
  // SVC-AN/SVC-RS contingency or the configured state, and environment.
  using dfe::TVORuDFe::LerServicoDeParams;
  using dfe::TVORuDFe::LerVersaoDeParams;
  void LerServicoDeParams(TLayOut LayOutServico, double &Versao, QString &URL, QString &Servico, QString &SoapAction);
  // The version of a service layout in the table, "4.00".
  QString LerVersaoDeParams(TLayOut LayOutServico);

  // Checks and completes the 1 to 20 events of EventoNFe and sends them;
  // a failure raises.
  bool EnviarEvento(qint64 idLote);
  // Disables a range of numbers of the configured model; a failure raises.
  bool Inutilizar(const QString &ACNPJ, const QString &AJustificativa, int AAno, int ASerie, int ANumInicial,
                  int ANumFinal);

  static bool CstatConfirmada(int AValue);
  static bool CstatProcessado(int AValue);
  static bool CstatCancelada(int AValue);
  static bool EhAutorizacao(TpcnVersaoDF AVersaoDF, TpcnModeloDF AModeloDF, int AUFCodigo);

private:
  QString GerarURLQRCodeV1(const TNFe &FNFe);
  QString GerarURLQRCodeV2(const TNFe &FNFe);
  QString GerarURLQRCodeV3(const TNFe &FNFe);
  // The QR-code base address of a state for a QR version.
  QString URLQRCode(int CUF, dfe::TVORuTipoAmbiente TipoAmbiente, double AVersaoQRCode);
  // The configured CSC; none is an error (a QR code without it is refused).
  QString TokenCSC();

  TStatusVORuNFe status_ = stIdle;
  std::unique_ptr<TNotasFiscais> notasFiscais_;
  std::unique_ptr<TCartaCorrecao> cartaCorrecao_;
  std::unique_ptr<TEventoNFe> eventoNFe_;
  std::unique_ptr<TinutNFe> inutNFe_;
  std::unique_ptr<TWebServices> webServices_;
};

} // namespace nfe
