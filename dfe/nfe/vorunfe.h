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
class TVORuNFe;
struct TNFe;

class EVORuNFeException : public dfe::EVORuDFeException {
public:
  using dfe::EVORuDFeException::EVORuDFeException;
};

// The component's link to its print layout. Assigning it links both ways,
// so whichever of the two goes first leaves no dangling pointer behind.
class TDANFELink {
public:
  explicit TDANFELink(TVORuNFe &AOwner) : owner_(AOwner) {}
  TDANFELink(const TDANFELink &) = delete;
  TDANFELink &operator=(const TDANFELink &) = delete;
  TDANFELink &operator=(TVORuDFeDANFeReport *AValue);
  operator TVORuDFeDANFeReport *() const { return p_; }
  TVORuDFeDANFeReport *operator->() const { return p_; }
  TVORuDFeDANFeReport *get() const { return p_; }

private:
  friend class TVORuNFe;
  TVORuNFe &owner_;
  TVORuDFeDANFeReport *p_ = nullptr;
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
  TDANFELink DANFE{*this};
  void setDANFE(TVORuDFeDANFeReport *AValue);

  // Signs, validates and sends 1 to 50 documents; prints the confirmed ones
  // when asked and a layout is linked.
  bool Enviar(const QString &ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);
  bool Enviar(qint64 ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);
  // Queries the key, or every loaded document; False when a query failed.
  bool Consultar(const QString &AChave = QString(), bool AExtrairEventos = false);
  bool Cancelamento(const QString &AJustificativa, qint64 ALote = 0);
  bool EnviarCartaCorrecao(qint64 idLote);
  bool EnviarEvento(qint64 idLote);
  bool Inutilizar(const QString &ACNPJ, const QString &AJustificativa, int AAno, int ASerie, int ANumInicial,
                  int ANumFinal);
  bool AdministrarCSC(const QString &ARaizCNPJ, TpcnIndOperacao AIndOP, int AIdCSC, const QString &ACodigoCSC);
  bool DistribuicaoDFe(int AcUFAutor, const QString &ACNPJCPF, const QString &AultNSU, const QString &ANSU,
                       const QString &AchNFe);
  bool DistribuicaoDFePorUltNSU(int AcUFAutor, const QString &ACNPJCPF, const QString &AultNSU);
  bool DistribuicaoDFePorNSU(int AcUFAutor, const QString &ACNPJCPF, const QString &ANSU);
  bool DistribuicaoDFePorChaveNFe(int AcUFAutor, const QString &ACNPJCPF, const QString &AchNFe);

  // Through the linked layout; "Componente DANFE não associado." without one.
  void ImprimirEvento();
  void ImprimirEventoPDF();
  void ImprimirInutilizacao();
  void ImprimirInutilizacaoPDF();

  void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList *sMensagem = nullptr,
                   const QStringList *sCC = nullptr, const QStringList *Anexos = nullptr,
                   const QByteArray *StreamNFe = nullptr, const QString &NomeArq = QString(),
                   const QStringList *sReplyTo = nullptr, const QStringList *sBCC = nullptr) override;
  // The event request as bytes (UTF-8).
  bool GravarStream(QByteArray &AStream);
  void EnviarEmailEvento(const QString &sPara, const QString &sAssunto, const QStringList *sMensagem = nullptr,
                         const QStringList *sCC = nullptr, const QStringList *Anexos = nullptr,
                         const QStringList *sReplyTo = nullptr);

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
  // Logs and raises the failure; when the log handler takes it, the
  // operation stops there and answers False.
  bool Falhar(const QString &AMsg);
  TVORuDFeDANFeReport &DANFEAssociado() const;

  TStatusVORuNFe status_ = stIdle;
  std::unique_ptr<TNotasFiscais> notasFiscais_;
  std::unique_ptr<TCartaCorrecao> cartaCorrecao_;
  std::unique_ptr<TEventoNFe> eventoNFe_;
  std::unique_ptr<TinutNFe> inutNFe_;
  std::unique_ptr<TWebServices> webServices_;
};

} // namespace nfe
