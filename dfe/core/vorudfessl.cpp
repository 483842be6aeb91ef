#include "dfe/core/vorudfessl.h"

#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfehttpopenssl.h"
#include "dfe/core/vorudfeopenssl.h"
#include "dfe/core/vorudfexslibxml2.h"
#include "dfe/core/vorudfexsxmlsec.h"
#include "dfe/core/voruutil.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <chrono>
#include <thread>

namespace dfe {

QString TSSLDgstToStr(TSSLDgst d) {
  static const char *const nomes[] = {"dgstMD2", "dgstMD4",  "dgstMD5",    "dgstRMD160",
                                      "dgstSHA", "dgstSHA1", "dgstSHA256", "dgstSHA512"};
  return QString::fromLatin1(nomes[d]);
}

QString TSSLTypeToStr(TSSLType t) {
  static const char *const nomes[] = {"LT_all",     "LT_SSLv2",   "LT_SSLv3",   "LT_TLSv1",
                                      "LT_TLSv1_1", "LT_TLSv1_2", "LT_TLSv1_3", "LT_SSHv2"};
  return QString::fromLatin1(nomes[t]);
}

// ---------------------------------------------------------------- certificate record

void TDadosCertificado::SetIssuerName(const QString &value) {
  if (value == issuerName_) return;
  issuerName_ = value;
  Certificadora = GetCertificadoraFromIssuerName(value);
}

void TDadosCertificado::SetSubjectName(const QString &value) {
  if (value == subjectName_) return;
  subjectName_ = value;
  RazaoSocial = GetRazaoSocialFromSubjectName(value);
  CNPJ = GetCNPJFromSubjectName(value);
}

void TDadosCertificado::Clear() { *this = TDadosCertificado(); }

QString TDadosCertificado::GetRazaoSocialFromSubjectName(const QString &SubjectName) {
  const int p = SubjectName.indexOf(QLatin1String("CN="));
  if (p < 0) return QString();
  const int inicio = p + 3;
  int fim = SubjectName.indexOf(QLatin1Char(':'), inicio);
  if (fim < 0) fim = SubjectName.indexOf(QLatin1Char(','), inicio);
  if (fim < 0) fim = SubjectName.size();
  return SubjectName.mid(inicio, fim - inicio);
}

QString TDadosCertificado::GetCNPJFromSubjectName(const QString &SubjectName) {
  const int p = SubjectName.indexOf(QLatin1String("CN="));
  if (p < 0) return QString();
  const int dois = SubjectName.indexOf(QLatin1Char(':'), p + 3);
  if (dois < 0) return QString();
  const QString cnpj = OnlyAlphaNum(SubjectName.mid(dois + 1, 14)).toUpper();
  return (ValidarCNPJ(cnpj) || ValidarCPF(cnpj)) ? cnpj : QString();
}

QString TDadosCertificado::GetCertificadoraFromIssuerName(const QString &IssuerName) {
  const int p = IssuerName.indexOf(QLatin1String("CN="));
  if (p < 0) return QString();
  const int inicio = p + 3;
  int fim = IssuerName.indexOf(QLatin1String("RFB"), inicio);
  if (fim < 0) fim = IssuerName.indexOf(QLatin1Char(','), inicio);
  if (fim < 0) fim = IssuerName.size();
  return IssuerName.mid(inicio, fim - inicio).trimmed();
}

TDadosCertificado *TListaCertificados::New() {
  items_.push_back(std::make_unique<TDadosCertificado>());
  return items_.back().get();
}

int TListaCertificados::Add(std::unique_ptr<TDadosCertificado> Obj) {
  items_.push_back(std::move(Obj));
  return int(items_.size()) - 1;
}

// ---------------------------------------------------------------- crypto base

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL *ADFeSSL) : FpDFeSSL(ADFeSSL) {}
TDFeSSLCryptClass::~TDFeSSLCryptClass() = default;

void TDFeSSLCryptClass::naoSuportado(const QString &operacao) const {
  throw EVORuDFeException(QStringLiteral("\"%1\" não suportado em: %2").arg(operacao, ClassName()));
}

QByteArray TDFeSSLCryptClass::CertPFXData() const { return FpDFeSSL->DadosPFX(); }

void TDFeSSLCryptClass::CarregarCertificadoDeArquivoPFX() {
  const QString arquivo = FpDFeSSL->ArquivoPFX();
  if (!QFileInfo(arquivo).isFile()) throw EVORuDFeException(QStringLiteral("Arquivo: %1 não encontrado").arg(arquivo));
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) throw EVORuDFeException(QStringLiteral("Arquivo: %1 não encontrado").arg(arquivo));
  FpDFeSSL->SetDadosPFX(f.readAll());
  CarregarCertificadoDeDadosPFX();
}

void TDFeSSLCryptClass::CarregarCertificadoDeURLPFX() {
  const QString arquivo = FpDFeSSL->ArquivoPFX();
  const QString url = FpDFeSSL->URLPFX();
  QString cnpjAnterior;

  if (!arquivo.isEmpty() && QFileInfo(arquivo).isFile()) {
    CarregarCertificadoDeArquivoPFX();
    LerDadosCertificado();
    cnpjAnterior = dados_.CNPJ;
    // Signed: an expired cache must count as due, not as far from expiry.
    const qint64 dias = QDateTime::currentDateTime().secsTo(dados_.DataVenc) / 86400;
    if (dias > 15) return;
    if (QFileInfo(arquivo).lastModified().date() >= QDate::currentDate()) return;
  }

  QByteArray baixado;
  int status = 0;
  const bool usavaCertificado = FpDFeSSL->UseCertificateHTTP;
  FpDFeSSL->UseCertificateHTTP = false;
  try {
    baixado = FpDFeSSL->HTTPGet(url);
    status = FpDFeSSL->HTTPResultCode();
  } catch (...) {
    FpDFeSSL->UseCertificateHTTP = usavaCertificado;
    throw;
  }
  FpDFeSSL->UseCertificateHTTP = usavaCertificado;

  if (status < 200 || status > 202)
    throw EVORuDFeException(QStringLiteral("Http erro %1, baixando Certificado de %2").arg(status).arg(url));
  const QString invalido = QStringLiteral("Certificado obtido de %1 é inválido").arg(url);
  if (baixado.isEmpty()) throw EVORuDFeException(invalido);
  try {
    FpDFeSSL->SetDadosPFX(baixado);
    DescarregarCertificado();
    CarregarCertificadoDeDadosPFX();
  } catch (const std::exception &) {
    throw EVORuDFeException(invalido);
  }
  if (!cnpjAnterior.isEmpty() && dados_.CNPJ != cnpjAnterior)
    throw EVORuDFeException(QStringLiteral("CNPJ do Certificado obtido de %1 é diferente do CNPJ atual").arg(url));

  if (!arquivo.isEmpty()) {
    // The cache holds the key (under its password): owner-only from its creation.
    try {
      writePrivateFile(arquivo, baixado);
    } catch (const EInOutError &) {
      throw EVORuDFeException(QStringLiteral("Arquivo: %1 não pode ser gravado").arg(arquivo));
    }
  }
}

void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX() {
  throw EVORuDFeException(QStringLiteral("\"%1\" não implementado em: %2")
                              .arg(QStringLiteral("CarregarCertificadoDeDadosPFX"), ClassName()));
}

void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie() {
  naoSuportado(QStringLiteral("CarregarCertificadoDeNumeroSerie"));
}

void TDFeSSLCryptClass::Clear() {
  dados_.Clear();
  lista_.Clear();
}

QByteArray TDFeSSLCryptClass::CalcHash(QIODevice *, TSSLDgst, bool) {
  naoSuportado(QStringLiteral("CalcHash"));
  return {};
}

bool TDFeSSLCryptClass::ValidarHash(QIODevice *, TSSLDgst, const QByteArray &, bool) {
  naoSuportado(QStringLiteral("ValidarHash"));
  return false;
}

void TDFeSSLCryptClass::DescarregarCertificado() {
  Clear();
  certificadoLido_ = false;
}

QString TDFeSSLCryptClass::SelecionarCertificado() {
  naoSuportado(QStringLiteral("SelecionarCertificado"));
  return {};
}

void TDFeSSLCryptClass::LerCertificadosStore() { naoSuportado(QStringLiteral("LerCertificadosStore")); }

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const QString &) {
  naoSuportado(QStringLiteral("CarregarCertificadoPublico"));
  return false;
}

void TDFeSSLCryptClass::CarregarCertificado() {
  DescarregarCertificado();
  Clear();
  if (!FpDFeSSL->URLPFX().isEmpty())
    CarregarCertificadoDeURLPFX();
  else if (!FpDFeSSL->DadosPFX().isEmpty())
    CarregarCertificadoDeDadosPFX();
  else if (!FpDFeSSL->ArquivoPFX().isEmpty())
    CarregarCertificadoDeArquivoPFX();
  else if (!FpDFeSSL->NumeroSerie().isEmpty())
    CarregarCertificadoDeNumeroSerie();
  else
    throw EVORuDFeException(QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"));
  LerDadosCertificado();
  certificadoLido_ = true;
}

void TDFeSSLCryptClass::CarregarCertificadoSeNecessario() {
  if (!certificadoLido_) CarregarCertificado();
}

void TDFeSSLCryptClass::carregarSeSemNumeroSerie() {
  if (dados_.NumeroSerie.isEmpty()) CarregarCertificadoSeNecessario();
}

QString TDFeSSLCryptClass::CertNumeroSerie() { return carregarSeSemNumeroSerie(), dados_.NumeroSerie; }
QString TDFeSSLCryptClass::CertIssuerName() { return carregarSeSemNumeroSerie(), dados_.IssuerName(); }
QString TDFeSSLCryptClass::CertCertificadora() { return carregarSeSemNumeroSerie(), dados_.Certificadora; }
QDateTime TDFeSSLCryptClass::CertDataVenc() { return carregarSeSemNumeroSerie(), dados_.DataVenc; }
QString TDFeSSLCryptClass::CertSubjectName() { return carregarSeSemNumeroSerie(), dados_.SubjectName(); }
QString TDFeSSLCryptClass::CertRazaoSocial() { return carregarSeSemNumeroSerie(), dados_.RazaoSocial; }
QString TDFeSSLCryptClass::CertCNPJ() { return carregarSeSemNumeroSerie(), dados_.CNPJ; }
TSSLTipoCertificado TDFeSSLCryptClass::CertTipo() { return carregarSeSemNumeroSerie(), dados_.Tipo; }

// ---------------------------------------------------------------- HTTP base

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL *ADFeSSL) : FpDFeSSL(ADFeSSL) { Clear(); }
TDFeSSLHttpClass::~TDFeSSLHttpClass() = default;

void TDFeSSLHttpClass::LimparResposta() {
  DataResp.clear();
  httpResultCode_ = 0;
  internalErrorCode_ = 0;
}

void TDFeSSLHttpClass::Execute() { LimparResposta(); }

void TDFeSSLHttpClass::Clear() {
  DataResp.clear();
  DataReq.clear();
  HeaderReq.clear();
  HeaderResp.clear();
  httpResultCode_ = 0;
  internalErrorCode_ = 0;
  URL.clear();
  Method.clear();
  SoapAction.clear();
  MimeType.clear();
}

void TDFeSSLHttpClass::HTTPMethod(const QString &AMethod, const QString &AURL) {
  Method = AMethod;
  URL = AURL;
  Execute();
}

QString TDFeSSLHttpClass::Enviar(const QString &ConteudoXML, const QString &AURL, const QString &ASoapAction,
                                 const QString &AMimeType, const QString &AAuthorizationHeader,
                                 bool AValidateReturnCode) {
  DataReq.clear();
  QString metodo = QStringLiteral("GET");
  if (!ConteudoXML.isEmpty()) {
    DataReq = ConteudoXML.toUtf8();
    metodo = QStringLiteral("POST");
  }
  HeaderReq.clear();
  if (!AAuthorizationHeader.isEmpty()) HeaderReq << QStringLiteral("Authorization: ") + AAuthorizationHeader;
  SoapAction = ASoapAction;
  MimeType = AMimeType;
  QString resultado;
  bool falhou = false;
  try {
    HTTPMethod(metodo, AURL);
    resultado = QString::fromUtf8(DataResp);
    falhou = AValidateReturnCode && (httpResultCode_ < 200 || httpResultCode_ > 202);
  } catch (const std::exception &) {
    falhou = true;
  }
  if (falhou)
    throw EVORuDFeException(QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3")
                                .arg(internalErrorCode_)
                                .arg(httpResultCode_)
                                .arg(URL) +
                            QStringLiteral("\r\n") + LastErrorDesc() + QStringLiteral("\r\n") + resultado);
  return resultado;
}

// ---------------------------------------------------------------- XML-signature base

QString TDFeSSLXmlSignClass::Assinar(const QString &, const QString &, const QString &, const QString &,
                                     const QString &, const QString &, const QString &, const QString &) {
  throw EVORuDFeException(ClassName() + QStringLiteral(".Assinar, não implementado"));
}

bool TDFeSSLXmlSignClass::Validar(const QString &, const QString &, QString &) {
  throw EVORuDFeException(QStringLiteral("\"Validar\" não suportado em: ") + ClassName());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const QString &, QString &, const QString &, const QString &,
                                              const QString &, const QString &, const QString &) {
  throw EVORuDFeException(QStringLiteral("\"ValidarAssinatura\" não suportado em: ") + ClassName());
}

TSSLDgst TDFeSSLXmlSignClass::ObterDigestAlgoritmo(const QString &SignatureNode) {
  const auto depois = [&](const QString &prefixo) {
    const int p = SignatureNode.indexOf(prefixo);
    if (p < 0) return QString();
    const int inicio = p + prefixo.size();
    const int fim = SignatureNode.indexOf(QLatin1Char('"'), inicio);
    return SignatureNode.mid(inicio, fim < 0 ? -1 : fim - inicio).toLower();
  };
  QString alg = depois(QStringLiteral("SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#"));
  if (alg.isEmpty())
    alg = depois(QStringLiteral("SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#"));
  if (alg.isEmpty())
    throw EVORuDFeException(QStringLiteral("Não foi possivel recuperar o \"Digest Algorithm\" do XML"));
  if (alg == QLatin1String("rsa-sha1")) return dgstSHA1;
  if (alg == QLatin1String("rsa-sha256")) return dgstSHA256;
  if (alg == QLatin1String("rsa-sha512")) return dgstSHA512;
  throw EVORuDFeException(QStringLiteral("Digest Algorithm, \"%1\" não suportado").arg(alg));
}

// ---------------------------------------------------------------- send thread

// What a send thread shares with its caller; the thread keeps it alive until it ends.
struct TDFeSendState {
  std::unique_ptr<TDFeSSLHttpClass> http;
  std::mutex m;
  QString Response;
  QString ExceptMessage;
  std::atomic<bool> terminated{false};
  std::atomic<bool> abortado{false};
  std::atomic<bool> httpDone{true};
  std::thread thread;

  bool Done() {
    if (terminated) return true;
    std::lock_guard<std::mutex> g(m);
    return !Response.isEmpty() || !ExceptMessage.isEmpty();
  }
  void Abort() {
    abortado = true;
    if (!httpDone.exchange(true)) http->Abortar();
  }
};

// ---------------------------------------------------------------- facade

TDFeSSL::TDFeSSL()
    : cryptClass_(std::make_unique<TDFeSSLCryptClass>(this)), httpClass_(std::make_unique<TDFeSSLHttpClass>(this)),
      xmlSignClass_(std::make_unique<TDFeSSLXmlSignClass>(this)) {}

TDFeSSL::~TDFeSSL() {
  QList<std::shared_ptr<TDFeSendState>> pendentes;
  {
    std::lock_guard<std::mutex> g(abandonados_);
    pendentes.swap(threadsAbandonadas_);
  }
  for (const auto &s : pendentes) {
    s->Abort();
    if (s->thread.joinable()) s->thread.join();
  }
  cryptClass_->DescarregarCertificado();
  std::fill(senha_.begin(), senha_.end(), '\0');
}

void TDFeSSL::SetSSLCryptLib(TSSLCryptLib value) {
  if (value == sslCryptLib_) return;
  switch (value) {
  case cryCapicom:
    throw EVORuDFeException(
        QStringLiteral("Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}"));
  case cryWinCrypt:
  case cryCNGCrypt:
    throw EVORuDFeException(
        QStringLiteral("Suporte a \"%1\" disponível apenas em MSWINDOWS")
            .arg(value == cryWinCrypt ? QStringLiteral("cryWinCrypt") : QStringLiteral("cryCNGCrypt")));
  default:
    break;
  }
  cryptClass_->DescarregarCertificado();
  cryptClass_.reset();
  if (value == cryOpenSSL)
    cryptClass_ = std::make_unique<TDFeOpenSSL>(this);
  else
    cryptClass_ = std::make_unique<TDFeSSLCryptClass>(this);
  sslCryptLib_ = value;
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib value) {
  if (value == sslHttpLib_) return;
  sslHttpLib_ = value;
  httpClass_.reset();
  httpClass_ = CriarHttpClass();
}

std::unique_ptr<TDFeSSLHttpClass> TDFeSSL::CriarHttpClass() {
  // Every transport choice runs on the one libcurl client on this platform.
  if (sslHttpLib_ == httpNone) return std::make_unique<TDFeSSLHttpClass>(this);
  return std::make_unique<TDFeHttpOpenSSL>(this);
}

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib value) {
  if (value == sslXmlSignLib_) return;
  switch (value) {
  case xsMsXml:
    throw EVORuDFeException(
        QStringLiteral("Suporte a \"xsMsXml\" foi desativado por compilação {$DEFINE DFE_SEM_MSXML}"));
  case xsMsXmlCapicom:
    throw EVORuDFeException(QStringLiteral("Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a "
                                           "diretiva de compilação {$DEFINE DFE_SEM_MSXML}"));
  default:
    break;
  }
  xmlSignClass_.reset();
  if (value == xsLibXml2)
    xmlSignClass_ = std::make_unique<TDFeSSLXmlSignLibXml2>(this);
  else if (value == xsXmlSec)
    xmlSignClass_ = std::make_unique<TDFeSSLXmlSignXmlSec>(this);
  else
    xmlSignClass_ = std::make_unique<TDFeSSLXmlSignClass>(this);
  sslXmlSignLib_ = value;
}

void TDFeSSL::SetArquivoPFX(const QString &value) {
  if (value == arquivoPFX_) return;
  arquivoPFX_ = value;
  if (value.isEmpty()) return;
  numeroSerie_.clear();
  dadosPFX_.clear();
  DescarregarCertificado();
}

void TDFeSSL::SetDadosPFX(const QByteArray &value) {
  if (value == dadosPFX_) return;
  dadosPFX_ = value;
  if (value.isEmpty()) return;
  arquivoPFX_.clear();
  urlPFX_.clear();
  numeroSerie_.clear();
  DescarregarCertificado();
}

void TDFeSSL::SetURLPFX(const QString &value) {
  if (value == urlPFX_) return;
  urlPFX_ = value;
  if (value.isEmpty()) return;
  numeroSerie_.clear();
  dadosPFX_.clear();
  DescarregarCertificado();
}

void TDFeSSL::SetNumeroSerie(const QString &value) {
  if (value == numeroSerie_) return;
  QString limpo = value;
  limpo.remove(QLatin1Char(' '));
  numeroSerie_ = limpo.toUpper().trimmed();
  if (numeroSerie_.isEmpty()) return;
  arquivoPFX_.clear();
  dadosPFX_.clear();
  urlPFX_.clear();
  DescarregarCertificado();
}

QByteArray TDFeSSL::embaralhar(const QByteArray &value, const QByteArray &key) {
  QByteArray r = value;
  if (key.isEmpty()) return r;
  for (int i = 0; i < r.size(); ++i) {
    const char k = key.at(i % key.size());
    if (r.at(i) != k) r[i] = char(r.at(i) ^ k);
  }
  return r;
}

void TDFeSSL::novaChaveSenha() {
  // A random key rather than the clock: the scrambled form must not be undone by guessing the time.
  chaveSenha_.resize(32);
  for (char &c : chaveSenha_)
    c = char(QRandomGenerator::system()->bounded(1, 256));
}

QByteArray TDFeSSL::Senha() const { return embaralhar(senha_, chaveSenha_); }

void TDFeSSL::SetSenha(const QByteArray &value) {
  if (!chaveSenha_.isEmpty() && embaralhar(value, chaveSenha_) == senha_) return;
  std::fill(senha_.begin(), senha_.end(), '\0');
  novaChaveSenha();
  senha_ = embaralhar(value, chaveSenha_);
  DescarregarCertificado();
}

QString TDFeSSL::SelecionarCertificado() {
  const QString serie = cryptClass_->SelecionarCertificado();
  if (!serie.isEmpty()) {
    SetNumeroSerie(serie);
    CarregarCertificado();
  }
  return serie;
}

bool TDFeSSL::CarregarCertificadoPublico(const QString &DadosX509Base64) {
  DescarregarCertificado();
  if (DadosX509Base64.isEmpty()) return false;
  return cryptClass_->CarregarCertificadoPublico(DadosX509Base64);
}

void TDFeSSL::ValidarCNPJCertificado(const QString &CNPJDocumento) {
  const QString doc = OnlyAlphaNum(CNPJDocumento).toUpper();
  if (doc.size() != 14) return;
  const QString cert = OnlyAlphaNum(CertCNPJ()).toUpper();
  if (cert.size() != 14) return;
  if (!ValidarCNPJ(doc)) throw EVORuDFeException(QStringLiteral("Erro CNPJ Documento: CNPJ inválido"));
  if (doc.left(8) != cert.left(8))
    throw EVORuDFeException(QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
}

namespace {

bool declaraUTF8(const QString &xml) {
  const QString inicio = xml.left(50).toLower();
  const int p = inicio.indexOf(QLatin1String("encoding"));
  return p >= 0 && inicio.indexOf(QLatin1String("utf-8"), p) > p;
}

// The declaration from "<?" to the first "?>" after it; empty when there is none.
QString declaracao(const QString &xml) {
  const int i = xml.indexOf(QLatin1String("<?"));
  if (i < 0) return QString();
  const int f = xml.indexOf(QLatin1String("?>"), i);
  if (f < 0) return QString();
  return xml.mid(i, f + 2 - i);
}

} // namespace

QString TDFeSSL::Assinar(const QString &ConteudoXML, const QString &docElement, const QString &infElement,
                         const QString &SignatureNode, const QString &SelectionNamespaces, const QString &IdSignature,
                         const QString &IdAttr, const QString &IdSignatureValue) {
  const QString decl = declaraUTF8(ConteudoXML) ? declaracao(ConteudoXML) : QString();
  QString resultado;
  bool feito = false;
  if (AntesDeAssinar) {
    QString copia = ConteudoXML;
    AntesDeAssinar(copia, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
    if (copia != ConteudoXML) {
      resultado = copia;
      feito = true;
    }
  }
  if (!feito) {
    resultado = xmlSignClass_->Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces,
                                       IdSignature, IdAttr, IdSignatureValue);
    if (!decl.isEmpty()) {
      const QString atual = declaracao(resultado);
      if (atual.isEmpty())
        resultado.prepend(decl);
      else if (atual != decl)
        resultado.replace(resultado.indexOf(atual), atual.size(), decl);
    }
  }
  return resultado;
}

bool TDFeSSL::Validar(const QString &ConteudoXML, const QString &ArqSchema, QString &MsgErro) {
  MsgErro.clear();
  if (ArqSchema.isEmpty()) throw EVORuDFeException(QStringLiteral("Arquivo de Schema não especificado"));
  if (!QFileInfo(ArqSchema).isFile())
    throw EVORuDFeException(QStringLiteral("Arquivo \n%1\nNão encontrado").arg(ArqSchema));
  return xmlSignClass_->Validar(ConteudoXML, ArqSchema, MsgErro);
}

bool TDFeSSL::VerificarAssinatura(const QString &ConteudoXML, QString &MsgErro, const QString &infElement,
                                  const QString &SignatureNode, const QString &SelectionNamespaces,
                                  const QString &IdSignature, const QString &IdAttr) {
  MsgErro.clear();
  return xmlSignClass_->VerificarAssinatura(ConteudoXML, MsgErro, infElement, SignatureNode, SelectionNamespaces,
                                            IdSignature, IdAttr);
}

QByteArray TDFeSSL::CalcHash(QIODevice *AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina) {
  if (!AStream) throw EVORuDFeException(QStringLiteral("Stream inválido"));
  if (AStream->size() == 0) throw EVORuDFeException(QStringLiteral("Stream vazio"));
  const QByteArray bruto = cryptClass_->CalcHash(AStream, Digest, Assina);
  switch (ModoSaida) {
  case outHexa:
    return bruto.toHex().toUpper();
  case outBase64:
    return bruto.toBase64();
  case outBinary:
    break;
  }
  return bruto;
}

QByteArray TDFeSSL::CalcHash(const QByteArray &BinaryString, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina) {
  QByteArray dados = BinaryString;
  QBuffer b(&dados);
  b.open(QIODevice::ReadOnly);
  return CalcHash(&b, Digest, ModoSaida, Assina);
}

namespace {
QByteArray linhasCRLF(const QStringList &linhas) {
  QByteArray r;
  for (const QString &l : linhas)
    r += l.toUtf8() + "\r\n";
  return r;
}
} // namespace

QByteArray TDFeSSL::CalcHash(const QStringList &AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina) {
  return CalcHash(linhasCRLF(AStringList), Digest, ModoSaida, Assina);
}

QByteArray TDFeSSL::CalcHashArquivo(const QString &NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                                    bool Assina) {
  QFile f(NomeArquivo);
  if (!f.open(QIODevice::ReadOnly))
    throw EVORuDFeException(QStringLiteral("Arquivo: %1 não encontrado").arg(NomeArquivo));
  return CalcHash(&f, Digest, ModoSaida, Assina);
}

bool TDFeSSL::ValidarHash(QIODevice *AStream, TSSLDgst Digest, const QByteArray &Hash, bool Assinado) {
  if (!AStream) throw EVORuDFeException(QStringLiteral("Stream inválido"));
  if (AStream->size() == 0) throw EVORuDFeException(QStringLiteral("Stream vazio"));
  if (Hash.isEmpty()) throw EVORuDFeException(QStringLiteral("Hash vazio"));
  return cryptClass_->ValidarHash(AStream, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const QByteArray &BinaryString, TSSLDgst Digest, const QByteArray &Hash, bool Assinado) {
  QByteArray dados = BinaryString;
  QBuffer b(&dados);
  b.open(QIODevice::ReadOnly);
  return ValidarHash(&b, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const QStringList &AStringList, TSSLDgst Digest, const QByteArray &Hash, bool Assinado) {
  return ValidarHash(linhasCRLF(AStringList), Digest, Hash, Assinado);
}

QByteArray TDFeSSL::CalcHMAC(const QByteArray &BinaryString, const QByteArray &AKey, TSSLDgst Digest) {
  // The block of SHA-512 is 128 bytes; the others in use have 64.
  const int bloco = Digest == dgstSHA512 ? 128 : 64;
  const auto digest = [&](const QByteArray &dados) {
    QByteArray copia = dados;
    QBuffer b(&copia);
    b.open(QIODevice::ReadOnly);
    return cryptClass_->CalcHash(&b, Digest, false);
  };
  QByteArray chave = AKey.size() > bloco ? digest(AKey) : AKey;
  QByteArray ipad(bloco, char(0x36)), opad(bloco, char(0x5C));
  for (int i = 0; i < chave.size(); ++i) {
    ipad[i] = char(ipad.at(i) ^ chave.at(i));
    opad[i] = char(opad.at(i) ^ chave.at(i));
  }
  return digest(opad + digest(ipad + BinaryString));
}

QString TDFeSSL::Enviar(const QString &ConteudoXML, const QString &AURL, const QString &ASoapAction,
                        const QString &AMimeType, const QString &AAuthorizationHeader, bool AValidateReturnCode) {
  if (UseCertificateHTTP) CarregarCertificadoSeNecessario();
  const QString mime = AMimeType.isEmpty() ? QStringLiteral("application/soap+xml; charset=utf-8") : AMimeType;
  if (TimeOutPorThread) return enviarPorThread(ConteudoXML, AURL, ASoapAction, mime, AAuthorizationHeader);
  std::lock_guard<std::mutex> g(envio_);
  return httpClass_->Enviar(ConteudoXML, AURL, ASoapAction, mime, AAuthorizationHeader, AValidateReturnCode);
}

QString TDFeSSL::enviarPorThread(const QString &ConteudoXML, const QString &AURL, const QString &ASoapAction,
                                 const QString &AMimeType, const QString &AAuthorizationHeader) {
  if (ConteudoXML.isEmpty() || AURL.isEmpty())
    throw EVORuDFeException(QStringLiteral("TDFeSendThread, parâmetros inválidos"));
  {
    // Sends abandoned earlier and finished since then are let go.
    std::lock_guard<std::mutex> g(abandonados_);
    for (int i = threadsAbandonadas_.size() - 1; i >= 0; --i)
      if (threadsAbandonadas_.at(i)->terminated) {
        threadsAbandonadas_.at(i)->thread.join();
        threadsAbandonadas_.removeAt(i);
      }
  }
  const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(TimeOut / 1000);
  auto estado = std::make_shared<TDFeSendState>();
  estado->http = CriarHttpClass();
  estado->thread = std::thread([estado, this, ConteudoXML, AURL, ASoapAction, AMimeType, AAuthorizationHeader] {
    estado->httpDone = false;
    try {
      std::lock_guard<std::mutex> g(envio_);
      if (estado->abortado) throw EVORuDFeException(QStringLiteral("Envio abandonado"));
      // Unlike the old transport, the Authorization header goes with the request.
      const QString r = estado->http->Enviar(ConteudoXML, AURL, ASoapAction, AMimeType, AAuthorizationHeader, true);
      std::lock_guard<std::mutex> gs(estado->m);
      estado->Response = r;
      estado->httpDone = true;
    } catch (const std::exception &e) {
      std::lock_guard<std::mutex> gs(estado->m);
      estado->ExceptMessage = QString::fromUtf8(e.what());
    }
    estado->terminated = true;
  });

  while (!estado->Done() && std::chrono::steady_clock::now() < prazo)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

  QString resposta, erro;
  {
    std::lock_guard<std::mutex> gs(estado->m);
    resposta = estado->Response;
    erro = estado->ExceptMessage;
  }
  if (estado->terminated) {
    estado->thread.join();
  } else {
    estado->Abort();
    std::lock_guard<std::mutex> g(abandonados_);
    threadsAbandonadas_.append(estado);
  }
  if (!erro.isEmpty()) throw EVORuDFeException(QStringLiteral("Erro na thread de envio: ") + erro);
  if (resposta.isEmpty())
    throw EVORuDFeExceptionTimeOut(QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
  return resposta;
}

void TDFeSSL::HTTPMethod(const QString &AMethod, const QString &AURL) { httpClass_->HTTPMethod(AMethod, AURL); }

QByteArray TDFeSSL::HTTPGet(const QString &AURL) {
  httpClass_->Clear();
  httpClass_->HTTPMethod(QStringLiteral("GET"), AURL);
  return httpClass_->DataResp;
}

QByteArray TDFeSSL::HTTPPost(const QByteArray &ADataToSend, const QString &AURL) {
  httpClass_->Clear();
  httpClass_->DataReq = ADataToSend;
  httpClass_->HTTPMethod(QStringLiteral("POST"), AURL);
  return httpClass_->DataResp;
}

} // namespace dfe
