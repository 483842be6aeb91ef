#pragma once
// The one object through which the fiscal-document components reach the
// company certificate: loading it, signing and checking XML, validating
// against schemas, digests and RSA signatures, and HTTP(S) sends. The work
// is done by three exchangeable back ends (crypto, HTTP, XML signature).
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>

class QIODevice;

namespace dfe {

enum TSSLCryptLib { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt, cryCNGCrypt };
enum TSSLHttpLib { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum TSSLXmlSignLib { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum TSSLTipoCertificado { tpcDesconhecido, tpcA1, tpcA3 };
enum TSSLDgst { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };
enum TSSLHashOutput { outHexa, outBase64, outBinary };
enum TSSLStoreLocation { slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard };
enum TSSLC14NMode { cmC14N_1_0, cmC14N_EXCLUSIVE };
// TLS versions as the socket library named them.
enum TSSLType { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2 };

QString TSSLDgstToStr(TSSLDgst d);
QString TSSLTypeToStr(TSSLType t);

// Hook that may sign in place of the back end: it replaces ConteudoXML.
using TDFeSSLAntesDeAssinar =
    std::function<void(QString &ConteudoXML, const QString &docElement, const QString &infElement,
                       const QString &SignatureNode, const QString &SelectionNamespaces, const QString &IdSignature)>;

class TDadosCertificado {
public:
  QString ThumbPrint;
  QString Certificadora;
  QString CNPJ;
  QDateTime DataVenc;
  QString NumeroSerie;
  QString RazaoSocial;
  TSSLTipoCertificado Tipo = tpcDesconhecido;
  QString DERBase64;
  QDateTime DataInicioValidade;

  const QString &IssuerName() const { return issuerName_; }
  const QString &SubjectName() const { return subjectName_; }
  // Writing a different name derives Certificadora, or RazaoSocial and CNPJ.
  void SetIssuerName(const QString &value);
  void SetSubjectName(const QString &value);
  void Clear();

  static QString GetRazaoSocialFromSubjectName(const QString &SubjectName);
  static QString GetCNPJFromSubjectName(const QString &SubjectName);
  static QString GetCertificadoraFromIssuerName(const QString &IssuerName);

private:
  QString issuerName_;
  QString subjectName_;
};

class TListaCertificados {
public:
  TDadosCertificado *New();
  int Add(std::unique_ptr<TDadosCertificado> Obj);
  TDadosCertificado *GetObject(int Index) const { return items_.at(Index).get(); }
  void SetObject(int Index, std::unique_ptr<TDadosCertificado> Item) { items_.at(Index) = std::move(Item); }
  int Count() const { return int(items_.size()); }
  void Clear() { items_.clear(); }

private:
  std::vector<std::unique_ptr<TDadosCertificado>> items_;
};

class TDFeSSL;

// Base of the crypto back ends: where the certificate comes from, the
// download cache, lazy loading, and "not supported" for the rest.
class TDFeSSLCryptClass {
public:
  explicit TDFeSSLCryptClass(TDFeSSL *ADFeSSL);
  virtual ~TDFeSSLCryptClass();
  TDFeSSLCryptClass(const TDFeSSLCryptClass &) = delete;
  TDFeSSLCryptClass &operator=(const TDFeSSLCryptClass &) = delete;

  virtual QString ClassName() const { return QStringLiteral("TDFeSSLCryptClass"); }
  virtual QByteArray CertPFXData() const;
  virtual void CarregarCertificadoDeArquivoPFX();
  virtual void CarregarCertificadoDeURLPFX();
  virtual void CarregarCertificadoDeDadosPFX();
  virtual void CarregarCertificadoDeNumeroSerie();
  virtual void LerDadosCertificado() {}
  virtual void Clear();
  virtual QString Versao() { return QString(); }
  virtual QByteArray CalcHash(QIODevice *AStream, TSSLDgst Digest, bool Assina);
  virtual bool ValidarHash(QIODevice *AStream, TSSLDgst Digest, const QByteArray &Hash, bool Assinado);
  virtual void DescarregarCertificado();
  virtual QString SelecionarCertificado();
  virtual void LerCertificadosStore();
  virtual bool CarregarCertificadoPublico(const QString &DadosX509Base64);

  void CarregarCertificado();
  void CarregarCertificadoSeNecessario();
  bool CertificadoLido() const { return certificadoLido_; }
  QString CertNumeroSerie();
  QString CertIssuerName();
  QString CertCertificadora();
  QDateTime CertDataVenc();
  QString CertSubjectName();
  QString CertRazaoSocial();
  QString CertCNPJ();
  TSSLTipoCertificado CertTipo();
  TDadosCertificado &DadosCertificado() { return dados_; }
  TListaCertificados &ListaCertificados() { return lista_; }

protected:
  void naoSuportado(const QString &operacao) const;
  void setCertificadoLido(bool value) { certificadoLido_ = value; }
  TDFeSSL *FpDFeSSL;

private:
  void carregarSeSemNumeroSerie();
  TDadosCertificado dados_;
  TListaCertificados lista_;
  bool certificadoLido_ = false;
};

// Base of the HTTP back ends: request bookkeeping and the error policy.
class TDFeSSLHttpClass {
public:
  explicit TDFeSSLHttpClass(TDFeSSL *ADFeSSL);
  virtual ~TDFeSSLHttpClass();
  TDFeSSLHttpClass(const TDFeSSLHttpClass &) = delete;
  TDFeSSLHttpClass &operator=(const TDFeSSLHttpClass &) = delete;

  QByteArray DataResp;
  QByteArray DataReq;
  QStringList HeaderReq; // "Name: value"
  QStringList HeaderResp;
  QString URL;
  QString Method;
  QString MimeType;
  QString SoapAction;

  int HTTPResultCode() const { return httpResultCode_; }
  int InternalErrorCode() const { return internalErrorCode_; }
  virtual QString LastErrorDesc() const { return QString(); }

  virtual void LimparResposta();
  virtual void Execute();
  // May be called from another thread while Execute runs.
  virtual void Abortar() {}

  void Clear();
  void HTTPMethod(const QString &AMethod, const QString &AURL);
  QString Enviar(const QString &ConteudoXML, const QString &AURL, const QString &ASoapAction, const QString &AMimeType,
                 const QString &AAuthorizationHeader = QString(), bool AValidateReturnCode = true);

protected:
  TDFeSSL *FpDFeSSL;
  int httpResultCode_ = 0;
  int internalErrorCode_ = 0;
};

// Base of the XML-signature back ends.
class TDFeSSLXmlSignClass {
public:
  explicit TDFeSSLXmlSignClass(TDFeSSL *ADFeSSL) : FpDFeSSL(ADFeSSL) {}
  virtual ~TDFeSSLXmlSignClass() = default;
  TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass &) = delete;
  TDFeSSLXmlSignClass &operator=(const TDFeSSLXmlSignClass &) = delete;

  virtual QString ClassName() const { return QStringLiteral("TDFeSSLXmlSignClass"); }
  virtual QString Assinar(const QString &ConteudoXML, const QString &docElement, const QString &infElement,
                          const QString &SignatureNode, const QString &SelectionNamespaces, const QString &IdSignature,
                          const QString &IdAttr, const QString &IdSignatureValue);
  virtual bool Validar(const QString &ConteudoXML, const QString &ArqSchema, QString &MsgErro);
  virtual bool VerificarAssinatura(const QString &ConteudoXML, QString &MsgErro, const QString &infElement,
                                   const QString &SignatureNode, const QString &SelectionNamespaces,
                                   const QString &IdSignature, const QString &IdAttr);
  // The algorithm named by the SignatureMethod of a Signature element's text.
  static TSSLDgst ObterDigestAlgoritmo(const QString &SignatureNode);

protected:
  TDFeSSL *FpDFeSSL;
};

struct TDFeSendState;

class TDFeSSL {
public:
  TDFeSSL();
  virtual ~TDFeSSL();
  TDFeSSL(const TDFeSSL &) = delete;
  TDFeSSL &operator=(const TDFeSSL &) = delete;

  // Settings without side effects.
  TSSLType SSLType = LT_TLSv1_2;
  TSSLDgst SSLDgst = dgstSHA1;
  TSSLC14NMode SSLC14NMode = cmC14N_1_0;
  TSSLStoreLocation StoreLocation = slCurrentUser;
  QString StoreName = QStringLiteral("My");
  QString ProxyHost, ProxyPort, ProxyUser, ProxyPass;
  int TimeOut = 5000; // milliseconds
  bool TimeOutPorThread = false;
  bool UseCertificateHTTP = true;
  QString NameSpaceURI;
  TDFeSSLAntesDeAssinar AntesDeAssinar;
  // Authorities (PEM) trusted beside the system's when verifying servers.
  QByteArray CertificadosCA;

  TSSLCryptLib SSLCryptLib() const { return sslCryptLib_; }
  void SetSSLCryptLib(TSSLCryptLib value);
  TSSLHttpLib SSLHttpLib() const { return sslHttpLib_; }
  void SetSSLHttpLib(TSSLHttpLib value);
  TSSLXmlSignLib SSLXmlSignLib() const { return sslXmlSignLib_; }
  void SetSSLXmlSignLib(TSSLXmlSignLib value);

  const QString &ArquivoPFX() const { return arquivoPFX_; }
  void SetArquivoPFX(const QString &value);
  const QByteArray &DadosPFX() const { return dadosPFX_; }
  void SetDadosPFX(const QByteArray &value);
  const QString &URLPFX() const { return urlPFX_; }
  void SetURLPFX(const QString &value);
  const QString &NumeroSerie() const { return numeroSerie_; }
  void SetNumeroSerie(const QString &value);
  // The password is kept scrambled under a random key and given back in clear.
  QByteArray Senha() const;
  void SetSenha(const QByteArray &value);
  // The password as held in memory (scrambled).
  const QByteArray &SenhaGuardada() const { return senha_; }

  bool CertificadoLido() const { return cryptClass_->CertificadoLido(); }
  QString CertNumeroSerie() { return cryptClass_->CertNumeroSerie(); }
  QString CertSubjectName() { return cryptClass_->CertSubjectName(); }
  QString CertIssuerName() { return cryptClass_->CertIssuerName(); }
  QString CertRazaoSocial() { return cryptClass_->CertRazaoSocial(); }
  QString CertCNPJ() { return cryptClass_->CertCNPJ(); }
  QString CertCertificadora() { return cryptClass_->CertCertificadora(); }
  QDateTime CertDataVenc() { return cryptClass_->CertDataVenc(); }
  TSSLTipoCertificado CertTipo() { return cryptClass_->CertTipo(); }
  TDadosCertificado &DadosCertificado() { return cryptClass_->DadosCertificado(); }
  TListaCertificados &ListaCertificados() { return cryptClass_->ListaCertificados(); }
  int HTTPResultCode() const { return httpClass_->HTTPResultCode(); }
  int InternalErrorCode() const { return httpClass_->InternalErrorCode(); }
  TDFeSSLCryptClass *SSLCryptClass() const { return cryptClass_.get(); }
  TDFeSSLHttpClass *SSLHttpClass() const { return httpClass_.get(); }
  TDFeSSLXmlSignClass *SSLXmlSignClass() const { return xmlSignClass_.get(); }

  void CarregarCertificado() { cryptClass_->CarregarCertificado(); }
  void CarregarCertificadoSeNecessario() { cryptClass_->CarregarCertificadoSeNecessario(); }
  void DescarregarCertificado() { cryptClass_->DescarregarCertificado(); }
  void LerCertificadosStore() { cryptClass_->LerCertificadosStore(); }
  QString SelecionarCertificado();
  virtual bool CarregarCertificadoPublico(const QString &DadosX509Base64);
  void ValidarCNPJCertificado(const QString &CNPJDocumento);

  QString Assinar(const QString &ConteudoXML, const QString &docElement, const QString &infElement,
                  const QString &SignatureNode = QString(), const QString &SelectionNamespaces = QString(),
                  const QString &IdSignature = QString(), const QString &IdAttr = QString(),
                  const QString &IdSignatureValue = QString());
  bool Validar(const QString &ConteudoXML, const QString &ArqSchema, QString &MsgErro);
  bool VerificarAssinatura(const QString &ConteudoXML, QString &MsgErro, const QString &infElement = QString(),
                           const QString &SignatureNode = QString(), const QString &SelectionNamespaces = QString(),
                           const QString &IdSignature = QString(), const QString &IdAttr = QString());

  QByteArray CalcHash(QIODevice *AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa, bool Assina = false);
  QByteArray CalcHash(const QByteArray &BinaryString, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                      bool Assina = false);
  QByteArray CalcHash(const QStringList &AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                      bool Assina = false);
  QByteArray CalcHashArquivo(const QString &NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                             bool Assina = false);
  bool ValidarHash(QIODevice *AStream, TSSLDgst Digest, const QByteArray &Hash, bool Assinado = false);
  bool ValidarHash(const QByteArray &BinaryString, TSSLDgst Digest, const QByteArray &Hash, bool Assinado = false);
  bool ValidarHash(const QStringList &AStringList, TSSLDgst Digest, const QByteArray &Hash, bool Assinado = false);
  QByteArray CalcHMAC(const QByteArray &BinaryString, const QByteArray &AKey, TSSLDgst Digest);

  QString Enviar(const QString &ConteudoXML, const QString &AURL, const QString &ASoapAction,
                 const QString &AMimeType = QString(), const QString &AAuthorizationHeader = QString(),
                 bool AValidateReturnCode = true);
  void HTTPMethod(const QString &AMethod, const QString &AURL);
  QByteArray HTTPGet(const QString &AURL);
  QByteArray HTTPPost(const QByteArray &ADataToSend, const QString &AURL);

  // A new HTTP back end of the class the settings choose (send threads use one each).
  std::unique_ptr<TDFeSSLHttpClass> CriarHttpClass();

private:
  QString enviarPorThread(const QString &ConteudoXML, const QString &AURL, const QString &ASoapAction,
                          const QString &AMimeType, const QString &AAuthorizationHeader);
  void novaChaveSenha();
  static QByteArray embaralhar(const QByteArray &value, const QByteArray &key);

  TSSLCryptLib sslCryptLib_ = cryNone;
  TSSLHttpLib sslHttpLib_ = httpNone;
  TSSLXmlSignLib sslXmlSignLib_ = xsNone;
  QString arquivoPFX_;
  QByteArray dadosPFX_;
  QString urlPFX_;
  QString numeroSerie_;
  QByteArray senha_;
  QByteArray chaveSenha_;
  std::unique_ptr<TDFeSSLCryptClass> cryptClass_;
  std::unique_ptr<TDFeSSLHttpClass> httpClass_;
  std::unique_ptr<TDFeSSLXmlSignClass> xmlSignClass_;
  std::mutex envio_;
  // Sends abandoned at their deadline; the destructor aborts and waits for them.
  std::mutex abandonados_;
  QList<std::shared_ptr<TDFeSendState>> threadsAbandonadas_;
};

} // namespace dfe
