#include "dfe/core/vorudfeconfiguracoes.h"

#include "dfe/core/dfesegredo.h"
#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfe.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/voruservicos.h"
#include "platform/rtl/files.h"
#include "platform/rtl/inifile.h"
#include "platform/rtl/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace dfe {

namespace {

const QString kSecaoDFe = QStringLiteral("DFe");
const QString kSecaoProxy = QStringLiteral("Proxy");
const QString kFormatoAlertaPadrao = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");

struct LinhaSSLLib {
  TSSLLib lib;
  TSSLCryptLib crypt;
  TSSLHttpLib http;
  TSSLXmlSignLib sign;
};
// In the order the recomputation tries them.
const LinhaSSLLib kSSLLibs[] = {{libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
                                {libNone, cryNone, httpNone, xsNone},
                                {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
                                {libCapicomSoap, cryCapicom, httpIndy, xsMsXmlCapicom},
                                {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2}};

TDFeSSL *sslDe(TConfiguracoes *c) { return c && c->Owner() ? &c->Owner()->SSL() : nullptr; }

bool temDono(TConfiguracoes *c) { return c && c->Owner(); }

QString pastaComDelimitador(const QString &path) { return includeTrailingPathDelimiter(path.trimmed()); }

bool terminaComDelimitador(const QString &p) { return p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\')); }

void anexarPasta(QString &path, const QString &sub) {
  if (!terminaComDelimitador(path)) path += QLatin1Char('/');
  path += sub;
}

// Protected values: sealed under the caller's key; nothing without one.
QString selarOuVazio(const QByteArray &valor, const QByteArray &chave) {
  return chave.isEmpty() ? QString() : SelarSegredo(valor, chave);
}

// A sealed value, or the Base64 of older files (scrambled with fallback key, if any).
QByteArray lerProtegido(const QString &valor, const QByteArray &chave, const QByteArray &chaveAntiga) {
  if (EhSegredoSelado(valor)) return AbrirSegredo(valor, chave);
  return EmbaralharBytes(QByteArray::fromBase64(valor.toLatin1()), chaveAntiga);
}

} // namespace

QString TagOrdenacaoPathToStr(TTagOrdenacaoPath value) {
  switch (value) {
  case opNenhum:
    return QStringLiteral("(nenhum)");
  case opCNPJ:
    return QStringLiteral("CNPJ");
  case opModelo:
    return QStringLiteral("Modelo");
  case opData:
    return QStringLiteral("Data");
  case opLiteral:
    return QStringLiteral("Literal");
  case opIE:
    return QStringLiteral("IE");
  }
  return QString();
}

// ---- TGeralConf ----

TGeralConf::TGeralConf(TConfiguracoes *AConfiguracoes) : fpConfiguracoes(AConfiguracoes) {}

TGeralConf::~TGeralConf() = default;

void TGeralConf::setSSLLib(TSSLLib AValue) {
  const TSSLLib anterior = sslLib_;
  sslLib_ = AValue;
  for (const LinhaSSLLib &l : kSSLLibs) {
    if (l.lib != AValue) continue;
    recalcular_ = false;
    try {
      setSSLCryptLib(l.crypt);
      setSSLHttpLib(l.http);
      setSSLXmlSignLib(l.sign);
    } catch (...) {
      // A library this system lacks: the set stays what the libraries in use make it.
      recalcular_ = true;
      sslLib_ = anterior;
      recalcularSSLLib();
      throw;
    }
    recalcular_ = true;
  }
}

void TGeralConf::setSSLCryptLib(TSSLCryptLib AValue) {
  if (TDFeSSL *ssl = sslDe(fpConfiguracoes)) ssl->SetSSLCryptLib(AValue);
  sslCryptLib_ = AValue;
  recalcularSSLLib();
}

void TGeralConf::setSSLHttpLib(TSSLHttpLib AValue) {
  if (TDFeSSL *ssl = sslDe(fpConfiguracoes)) ssl->SetSSLHttpLib(AValue);
  sslHttpLib_ = AValue;
  recalcularSSLLib();
}

void TGeralConf::setSSLXmlSignLib(TSSLXmlSignLib AValue) {
  if (TDFeSSL *ssl = sslDe(fpConfiguracoes)) ssl->SetSSLXmlSignLib(AValue);
  sslXmlSignLib_ = AValue;
  recalcularSSLLib();
}

void TGeralConf::recalcularSSLLib() {
  if (!recalcular_) return;
  for (const LinhaSSLLib &l : kSSLLibs) {
    if (l.crypt == sslCryptLib_ && l.http == sslHttpLib_ && l.sign == sslXmlSignLib_) {
      sslLib_ = l.lib;
      return;
    }
  }
  sslLib_ = libCustom;
}

int TGeralConf::FormaEmissaoCodigo() const { return pcn::TpEmisDFeToStr(FormaEmissao).toInt(); }

QString TGeralConf::FormatoAlerta() const {
  static const char *const marcas[] = {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"};
  for (const char *m : marcas)
    if (formatoAlerta_.contains(QLatin1String(m))) return formatoAlerta_;
  return kFormatoAlertaPadrao;
}

void TGeralConf::Assign(const TGeralConf &DeGeralConf) {
  setSSLLib(DeGeralConf.SSLLib());
  setSSLCryptLib(DeGeralConf.SSLCryptLib());
  setSSLHttpLib(DeGeralConf.SSLHttpLib());
  setSSLXmlSignLib(DeGeralConf.SSLXmlSignLib());
  FormaEmissao = DeGeralConf.FormaEmissao;
  Salvar = DeGeralConf.Salvar;
  ExibirErroSchema = DeGeralConf.ExibirErroSchema;
  formatoAlerta_ = DeGeralConf.formatoAlerta_;
  RetirarAcentos = DeGeralConf.RetirarAcentos;
  RetirarEspacos = DeGeralConf.RetirarEspacos;
  IdentarXML = DeGeralConf.IdentarXML;
  ValidarDigest = DeGeralConf.ValidarDigest;
}

void TGeralConf::GravarIni(IniFile &AIni) const {
  AIni.WriteInteger(kSecaoDFe, QStringLiteral("SSLCryptLib"), int(SSLCryptLib()));
  AIni.WriteInteger(kSecaoDFe, QStringLiteral("SSLHttpLib"), int(SSLHttpLib()));
  AIni.WriteInteger(kSecaoDFe, QStringLiteral("SSLXmlSignLib"), int(SSLXmlSignLib()));
  const QString s = fpConfiguracoes->SessaoIni();
  if (s.isEmpty()) return;
  AIni.WriteInteger(s, QStringLiteral("FormaEmissao"), int(FormaEmissao));
  AIni.WriteBool(s, QStringLiteral("SalvarGer"), Salvar);
  AIni.WriteBool(s, QStringLiteral("ExibirErroSchema"), ExibirErroSchema);
  AIni.WriteString(s, QStringLiteral("FormatoAlerta"), FormatoAlerta());
  AIni.WriteBool(s, QStringLiteral("RetirarAcentos"), RetirarAcentos);
  AIni.WriteBool(s, QStringLiteral("RetirarEspacos"), RetirarEspacos);
  AIni.WriteBool(s, QStringLiteral("IdentarXML"), IdentarXML);
  AIni.WriteBool(s, QStringLiteral("ValidarDigest"), ValidarDigest);
}

void TGeralConf::LerIni(const IniFile &AIni) {
  setSSLCryptLib(TSSLCryptLib(AIni.ReadInteger(kSecaoDFe, QStringLiteral("SSLCryptLib"), int(SSLCryptLib()))));
  setSSLHttpLib(TSSLHttpLib(AIni.ReadInteger(kSecaoDFe, QStringLiteral("SSLHttpLib"), int(SSLHttpLib()))));
  setSSLXmlSignLib(TSSLXmlSignLib(AIni.ReadInteger(kSecaoDFe, QStringLiteral("SSLXmlSignLib"), int(SSLXmlSignLib()))));
  const QString s = fpConfiguracoes->SessaoIni();
  if (s.isEmpty()) return;
  FormaEmissao = TVORuTipoEmissao(AIni.ReadInteger(s, QStringLiteral("FormaEmissao"), int(FormaEmissao)));
  Salvar = AIni.ReadBool(s, QStringLiteral("SalvarGer"), Salvar);
  ExibirErroSchema = AIni.ReadBool(s, QStringLiteral("ExibirErroSchema"), ExibirErroSchema);
  formatoAlerta_ = AIni.ReadString(s, QStringLiteral("FormatoAlerta"), FormatoAlerta());
  RetirarAcentos = AIni.ReadBool(s, QStringLiteral("RetirarAcentos"), RetirarAcentos);
  RetirarEspacos = AIni.ReadBool(s, QStringLiteral("RetirarEspacos"), RetirarEspacos);
  IdentarXML = AIni.ReadBool(s, QStringLiteral("IdentarXML"), IdentarXML);
  ValidarDigest = AIni.ReadBool(s, QStringLiteral("ValidarDigest"), ValidarDigest);
}

// ---- TWebServicesConf ----

TWebServicesConf::TWebServicesConf(TConfiguracoes *AConfiguracoes)
    : fpConfiguracoes(AConfiguracoes), timeZone_(std::make_unique<dfe::TTimeZoneConf>()) {}

TWebServicesConf::~TWebServicesConf() = default;

TDFeSSL *TWebServicesConf::ssl() const { return sslDe(fpConfiguracoes); }

void TWebServicesConf::setUF(const QString &AValue) {
  for (int i = 0; i < DFeUFCount; ++i) {
    if (AValue == QLatin1String(DFeUF[i])) {
      uf_ = AValue;
      ufCodigo_ = DFeUFCodigo[i];
      return;
    }
  }
}

void TWebServicesConf::setProxyHost(const QString &AValue) {
  if (AValue == proxyHost_) return;
  proxyHost_ = AValue;
  if (TDFeSSL *s = ssl()) s->ProxyHost = AValue;
}

void TWebServicesConf::setProxyPort(const QString &AValue) {
  if (AValue == proxyPort_) return;
  proxyPort_ = AValue;
  if (TDFeSSL *s = ssl()) s->ProxyPort = AValue;
}

void TWebServicesConf::setProxyUser(const QString &AValue) {
  if (AValue == proxyUser_) return;
  proxyUser_ = AValue;
  if (TDFeSSL *s = ssl()) s->ProxyUser = AValue;
}

void TWebServicesConf::setProxyPass(const QString &AValue) {
  if (AValue == proxyPass_) return;
  proxyPass_ = AValue;
  if (TDFeSSL *s = ssl()) s->ProxyPass = AValue;
}

void TWebServicesConf::setTimeOut(int AValue) {
  if (AValue == timeOut_) return;
  timeOut_ = AValue;
  if (TDFeSSL *s = ssl()) s->TimeOut = AValue;
}

void TWebServicesConf::setTimeOutPorThread(bool AValue) {
  if (AValue == timeOutPorThread_) return;
  timeOutPorThread_ = AValue;
  if (TDFeSSL *s = ssl()) s->TimeOutPorThread = AValue;
}

void TWebServicesConf::setSSLType(TSSLType AValue) {
  if (AValue == sslType_) return;
  sslType_ = AValue;
  if (TDFeSSL *s = ssl()) s->SSLType = AValue;
}

void TWebServicesConf::LerParams() {
  QString texto = LerParamsIniServicos();
  if (texto.isEmpty()) texto = LerParamsInterno();
  params_ = texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

QString TWebServicesConf::LerParamsIniServicos() const {
  const QString nome = fpConfiguracoes->Arquivos().IniServicos();
  if (nome.isEmpty() || !QFileInfo::exists(nome)) return QString();
  return decodeTextFile(readFileBytes(nome)).trimmed();
}

QString TWebServicesConf::LerParamsInterno() const { return fromWindows1252(LerRecursoServicos(ResourceName)); }

void TWebServicesConf::Assign(const TWebServicesConf &DeWebServicesConf) {
  const TWebServicesConf &d = DeWebServicesConf;
  ResourceName = d.ResourceName;
  Visualizar = d.Visualizar;
  setUF(d.UF());
  Ambiente = d.Ambiente;
  setProxyHost(d.ProxyHost());
  setProxyPort(d.ProxyPort());
  setProxyUser(d.ProxyUser());
  setProxyPass(d.ProxyPass());
  AguardarConsultaRet = d.AguardarConsultaRet;
  setTentativas(d.Tentativas());
  setIntervaloTentativas(d.IntervaloTentativas());
  AjustaAguardaConsultaRet = d.AjustaAguardaConsultaRet;
  Salvar = d.Salvar;
  setParams(d.Params());
  setTimeOut(d.TimeOut());
  setTimeOutPorThread(d.TimeOutPorThread());
  QuebradeLinha = d.QuebradeLinha;
  timeZone_->Assign(d.TimeZoneConf());
  setSSLType(d.SSLType());
}

void TWebServicesConf::GravarIni(IniFile &AIni) const {
  AIni.WriteString(kSecaoDFe, QStringLiteral("UF"), UF());
  AIni.WriteInteger(kSecaoDFe, QStringLiteral("TimeZone.Modo"), int(timeZone_->ModoDeteccao()));
  AIni.WriteString(kSecaoDFe, QStringLiteral("TimeZone.Str"), timeZone_->TimeZoneStr());
  AIni.WriteString(kSecaoProxy, QStringLiteral("Servidor"), ProxyHost());
  AIni.WriteString(kSecaoProxy, QStringLiteral("Porta"), ProxyPort());
  AIni.WriteString(kSecaoProxy, QStringLiteral("Usuario"), ProxyUser());
  const QByteArray chave = fpConfiguracoes->ChaveCryptINI;
  AIni.WriteString(kSecaoProxy, QStringLiteral("Senha"),
                   chave.trimmed().isEmpty() ? QString() : SelarSegredo(ProxyPass().toUtf8(), chave));
  const QString s = fpConfiguracoes->SessaoIni();
  if (s.isEmpty()) return;
  AIni.WriteInteger(s, QStringLiteral("Ambiente"), int(Ambiente));
  AIni.WriteBool(s, QStringLiteral("SalvarWS"), Salvar);
  AIni.WriteInteger(s, QStringLiteral("Timeout"), TimeOut());
  AIni.WriteBool(s, QStringLiteral("TimeoutPorThread"), TimeOutPorThread());
  AIni.WriteBool(s, QStringLiteral("Visualizar"), Visualizar);
  AIni.WriteBool(s, QStringLiteral("AjustaAguardaConsultaRet"), AjustaAguardaConsultaRet);
  AIni.WriteInteger(s, QStringLiteral("AguardarConsultaRet"), AguardarConsultaRet);
  AIni.WriteInteger(s, QStringLiteral("IntervaloTentativas"), IntervaloTentativas());
  AIni.WriteInteger(s, QStringLiteral("Tentativas"), Tentativas());
  AIni.WriteInteger(s, QStringLiteral("SSLType"), int(SSLType()));
  AIni.WriteString(s, QStringLiteral("QuebradeLinha"), QuebradeLinha);
}

void TWebServicesConf::LerIni(const IniFile &AIni, bool ValidarAmbiente) {
  setUF(AIni.ReadString(kSecaoDFe, QStringLiteral("UF"), UF()));
  timeZone_->setModoDeteccao(TTimeZoneModoDeteccao(
      AIni.ReadInteger(kSecaoDFe, QStringLiteral("TimeZone.Modo"), int(timeZone_->ModoDeteccao()))));
  const QString tz = AIni.ReadString(kSecaoDFe, QStringLiteral("TimeZone.Str"), timeZone_->TimeZoneStr());
  if (!tz.isEmpty()) timeZone_->setTimeZoneStr(tz);
  setProxyHost(AIni.ReadString(kSecaoProxy, QStringLiteral("Servidor"), ProxyHost()));
  setProxyPort(AIni.ReadString(kSecaoProxy, QStringLiteral("Porta"), ProxyPort()));
  setProxyUser(AIni.ReadString(kSecaoProxy, QStringLiteral("Usuario"), ProxyUser()));
  if (AIni.ValueExists(kSecaoProxy, QStringLiteral("Senha"))) {
    // Older files scrambled it with the proxy host when no key was given.
    const QByteArray chave = fpConfiguracoes->ChaveCryptINI;
    const QByteArray antiga = chave.trimmed().isEmpty() ? ProxyHost().toUtf8() : chave;
    setProxyPass(QString::fromUtf8(
        lerProtegido(AIni.ReadString(kSecaoProxy, QStringLiteral("Senha"), QString()), chave, antiga)));
  }
  const QString s = fpConfiguracoes->SessaoIni();
  if (s.isEmpty()) return;
  const int ambiente = AIni.ReadInteger(s, QStringLiteral("Ambiente"), int(Ambiente));
  if (ValidarAmbiente && (ambiente < 0 || ambiente > 1))
    throw EVORuConversaoEnumeradoException(QString::number(ambiente) +
                                           QStringLiteral(" não é valor válido para TVORuTipoAmbiente"));
  Ambiente = TVORuTipoAmbiente(ambiente);
  Salvar = AIni.ReadBool(s, QStringLiteral("SalvarWS"), Salvar);
  setTimeOut(AIni.ReadInteger(s, QStringLiteral("Timeout"), TimeOut()));
  setTimeOutPorThread(AIni.ReadBool(s, QStringLiteral("TimeoutPorThread"), TimeOutPorThread()));
  Visualizar = AIni.ReadBool(s, QStringLiteral("Visualizar"), Visualizar);
  AjustaAguardaConsultaRet = AIni.ReadBool(s, QStringLiteral("AjustaAguardaConsultaRet"), AjustaAguardaConsultaRet);
  AguardarConsultaRet = unsigned(AIni.ReadInt64(s, QStringLiteral("AguardarConsultaRet"), qint64(AguardarConsultaRet)));
  setIntervaloTentativas(
      unsigned(AIni.ReadInt64(s, QStringLiteral("IntervaloTentativas"), qint64(IntervaloTentativas()))));
  setTentativas(AIni.ReadInteger(s, QStringLiteral("Tentativas"), Tentativas()));
  setSSLType(TSSLType(AIni.ReadInteger(s, QStringLiteral("SSLType"), int(SSLType()))));
  QuebradeLinha = AIni.ReadString(s, QStringLiteral("QuebradeLinha"), QuebradeLinha);
}

// ---- TCertificadosConf ----

TCertificadosConf::TCertificadosConf(TConfiguracoes *AConfiguracoes)
    : fpConfiguracoes(AConfiguracoes), senha_(std::make_unique<TSegredoMemoria>()) {}

TCertificadosConf::~TCertificadosConf() = default;

TDFeSSL *TCertificadosConf::ssl() const { return sslDe(fpConfiguracoes); }

void TCertificadosConf::setURLPFX(const QString &AValue) {
  if (AValue == urlPFX_) return;
  urlPFX_ = AValue;
  if (TDFeSSL *s = ssl()) s->SetURLPFX(AValue);
}

void TCertificadosConf::setArquivoPFX(const QString &AValue) {
  if (AValue == arquivoPFX_) return;
  arquivoPFX_ = AValue;
  if (TDFeSSL *s = ssl()) s->SetArquivoPFX(AValue);
}

void TCertificadosConf::setDadosPFX(const QByteArray &AValue) {
  if (AValue == dadosPFX_) return;
  dadosPFX_ = AValue;
  if (TDFeSSL *s = ssl()) s->SetDadosPFX(AValue);
}

void TCertificadosConf::setNumeroSerie(const QString &AValue) {
  if (AValue == numeroSerie_) return;
  QString limpo = AValue;
  limpo.remove(QLatin1Char(' '));
  numeroSerie_ = limpo.toUpper().trimmed();
  if (TDFeSSL *s = ssl()) s->SetNumeroSerie(numeroSerie_);
}

QByteArray TCertificadosConf::Senha() const { return senha_->Ler(); }

void TCertificadosConf::setSenha(const QByteArray &AValue) {
  if (senha_->Igual(AValue)) return;
  senha_->Definir(AValue);
  if (TDFeSSL *s = ssl()) s->SetSenha(AValue);
}

void TCertificadosConf::Assign(const TCertificadosConf &DeCertificadosConf) {
  setURLPFX(DeCertificadosConf.URLPFX());
  setArquivoPFX(DeCertificadosConf.ArquivoPFX());
  setDadosPFX(DeCertificadosConf.DadosPFX());
  setNumeroSerie(DeCertificadosConf.NumeroSerie());
  setSenha(DeCertificadosConf.Senha());
  VerificarValidade = DeCertificadosConf.VerificarValidade;
}

void TCertificadosConf::GravarIni(IniFile &AIni) const {
  AIni.WriteString(kSecaoDFe, QStringLiteral("URLPFX"), URLPFX());
  AIni.WriteString(kSecaoDFe, QStringLiteral("ArquivoPFX"), ArquivoPFX());
  AIni.WriteString(kSecaoDFe, QStringLiteral("DadosPFX"), QString::fromLatin1(DadosPFX().toBase64()));
  AIni.WriteString(kSecaoDFe, QStringLiteral("Senha"), selarOuVazio(Senha(), fpConfiguracoes->ChaveCryptINI));
  AIni.WriteString(kSecaoDFe, QStringLiteral("NumeroSerie"), NumeroSerie());
  AIni.WriteBool(kSecaoDFe, QStringLiteral("VerificarValidade"), VerificarValidade);
}

void TCertificadosConf::LerIni(const IniFile &AIni) {
  setURLPFX(AIni.ReadString(kSecaoDFe, QStringLiteral("URLPFX"), URLPFX()));
  setArquivoPFX(AIni.ReadString(kSecaoDFe, QStringLiteral("ArquivoPFX"), ArquivoPFX()));
  if (AIni.ValueExists(kSecaoDFe, QStringLiteral("DadosPFX")))
    setDadosPFX(QByteArray::fromBase64(AIni.ReadString(kSecaoDFe, QStringLiteral("DadosPFX"), QString()).toLatin1()));
  if (AIni.ValueExists(kSecaoDFe, QStringLiteral("Senha"))) {
    const QByteArray chave = fpConfiguracoes->ChaveCryptINI;
    setSenha(lerProtegido(AIni.ReadString(kSecaoDFe, QStringLiteral("Senha"), QString()), chave, chave));
  }
  setNumeroSerie(AIni.ReadString(kSecaoDFe, QStringLiteral("NumeroSerie"), NumeroSerie()));
  VerificarValidade = AIni.ReadBool(kSecaoDFe, QStringLiteral("VerificarValidade"), VerificarValidade);
}

// ---- TOrdenacaoPath ----

TOrdenacaoPathItem &TOrdenacaoPath::Add() {
  items_.emplace_back();
  return items_.back();
}

// ---- TArquivosConf ----

TArquivosConf::TArquivosConf(TConfiguracoes *AConfiguracoes) : fpConfiguracoes(AConfiguracoes) {}

TArquivosConf::~TArquivosConf() = default;

QString TArquivosConf::PathSalvar() {
  if (pathSalvar_.isEmpty() && temDono(fpConfiguracoes)) pathSalvar_ = programFolder() + QStringLiteral("Docs");
  if (!pathSalvar_.isEmpty()) pathSalvar_ = pastaComDelimitador(pathSalvar_);
  return pathSalvar_;
}

QString TArquivosConf::PathSchemas() {
  if (pathSchemas_.isEmpty() && temDono(fpConfiguracoes)) pathSchemas_ = programFolder() + QStringLiteral("Schemas");
  if (!pathSchemas_.isEmpty()) pathSchemas_ = pastaComDelimitador(pathSchemas_);
  return pathSchemas_;
}

QString TArquivosConf::IniServicos() {
  if (iniServicos_.isEmpty() && temDono(fpConfiguracoes))
    iniServicos_ = programFolder() + fpConfiguracoes->WebServices().ResourceName + QStringLiteral(".ini");
  return iniServicos_;
}

void TArquivosConf::setSepararPorMes(bool AValue) {
  separarPorMes_ = AValue;
  if (!AValue) separarPorDia_ = false;
}

void TArquivosConf::setSepararPorDia(bool AValue) {
  separarPorDia_ = AValue;
  if (AValue) separarPorMes_ = true;
}

QString TArquivosConf::GetPath(const QString &APath, const QString &ALiteral, const QString &CNPJ, const QString &IE,
                               const QDateTime &Data, const QString &ModeloDescr) {
  QString dir = APath.isEmpty() ? PathSalvar() : APath;
  if (OrdenacaoPath.Count() == 0) {
    if (SepararPorCNPJ) OrdenacaoPath.Add().Item = opCNPJ;
    if (SepararPorIE) OrdenacaoPath.Add().Item = opIE;
    if (SepararPorModelo) OrdenacaoPath.Add().Item = opModelo;
    if (SepararPorAno || SepararPorMes() || SepararPorDia()) OrdenacaoPath.Add().Item = opData;
    if (AdicionarLiteral) OrdenacaoPath.Add().Item = opLiteral;
  }
  for (int i = 0; i < OrdenacaoPath.Count(); ++i) {
    switch (OrdenacaoPath.Items(i).Item) {
    case opCNPJ: {
      QString doc = OnlyAlphaNum(CNPJ).toUpper();
      if (doc.isEmpty() && temDono(fpConfiguracoes))
        doc = OnlyAlphaNum(fpConfiguracoes->Owner()->SSL().CertCNPJ()).toUpper();
      if (!doc.isEmpty()) anexarPasta(dir, doc);
      break;
    }
    case opModelo: {
      QString modelo = ModeloDescr;
      if (modelo.isEmpty() && temDono(fpConfiguracoes)) modelo = fpConfiguracoes->Owner()->GetNomeModeloDFe();
      anexarPasta(dir, modelo);
      break;
    }
    case opData: {
      const QDate d = Data.isValid() ? Data.date() : QDate::currentDate();
      if (SepararPorAno) anexarPasta(dir, d.toString(QStringLiteral("yyyy")));
      if (SepararPorMes()) {
        anexarPasta(dir, SepararPorAno ? d.toString(QStringLiteral("MM")) : d.toString(QStringLiteral("yyyyMM")));
        if (SepararPorDia()) anexarPasta(dir, d.toString(QStringLiteral("dd")));
      }
      break;
    }
    case opLiteral:
      if (!ALiteral.isEmpty() && !dir.endsWith(ALiteral)) anexarPasta(dir, ALiteral);
      break;
    case opIE: {
      const QString ie = OnlyNumber(IE);
      if (!ie.isEmpty()) anexarPasta(dir, ie);
      break;
    }
    case opNenhum:
      break;
    }
  }
  ensureFolder(dir);
  return dir;
}

QString TArquivosConf::GetPathDownload(const QString &xNome, const QString &CNPJ, const QString &IE,
                                       const QDateTime &Data) {
  if (DownloadDFe.PathDownload.isEmpty()) DownloadDFe.PathDownload = PathSalvar();
  QString base = DownloadDFe.PathDownload;
  const QString nome = OnlyAlphaNum(xNome);
  if (DownloadDFe.SepararPorNome && !nome.isEmpty()) anexarPasta(base, nome);
  return GetPath(base, QStringLiteral("Down"), CNPJ, IE, Data);
}

QString TArquivosConf::GetPathDownloadEvento(TVORuTipoEvento tipoEvento, const QString &xNome, const QString &CNPJ,
                                             const QString &IE, const QDateTime &Data) {
  if (DownloadDFe.PathDownload.isEmpty()) DownloadDFe.PathDownload = PathSalvar();
  QString base = DownloadDFe.PathDownload;
  const QString nome = OnlyAlphaNum(xNome);
  if (DownloadDFe.SepararPorNome && !nome.isEmpty()) anexarPasta(base, nome);
  QString dir = GetPath(base, QStringLiteral("Evento"), CNPJ, IE, Data);
  if (AdicionarLiteral) {
    anexarPasta(dir, pcn::TpEventoToNome(tipoEvento));
    ensureFolder(dir);
  }
  return dir;
}

void TArquivosConf::Assign(TArquivosConf &DeArquivosConf) {
  TArquivosConf &d = DeArquivosConf;
  pathSalvar_ = d.PathSalvar();
  pathSchemas_ = d.PathSchemas();
  iniServicos_ = d.IniServicos();
  Salvar = d.Salvar;
  AdicionarLiteral = d.AdicionarLiteral;
  SepararPorCNPJ = d.SepararPorCNPJ;
  SepararPorIE = d.SepararPorIE;
  SepararPorModelo = d.SepararPorModelo;
  setSepararPorMes(d.SepararPorMes());
  setSepararPorDia(d.SepararPorDia());
  SepararPorAno = d.SepararPorAno;
  OrdenacaoPath.Clear();
  for (int i = 0; i < d.OrdenacaoPath.Count(); ++i)
    OrdenacaoPath.Add().Item = d.OrdenacaoPath.Items(i).Item;
  DownloadDFe = d.DownloadDFe;
}

void TArquivosConf::GravarIni(IniFile &AIni) {
  const QString s = fpConfiguracoes->SessaoIni();
  if (s.isEmpty()) return;
  AIni.WriteString(s, QStringLiteral("PathSalvar"), PathSalvar());
  AIni.WriteString(s, QStringLiteral("PathSchemas"), PathSchemas());
  AIni.WriteString(s, QStringLiteral("IniServicos"), IniServicos());
  AIni.WriteBool(s, QStringLiteral("SalvarArq"), Salvar);
  AIni.WriteBool(s, QStringLiteral("AdicionarLiteral"), AdicionarLiteral);
  AIni.WriteBool(s, QStringLiteral("SepararPorCNPJ"), SepararPorCNPJ);
  AIni.WriteBool(s, QStringLiteral("SepararPorIE"), SepararPorIE);
  AIni.WriteBool(s, QStringLiteral("SepararPorModelo"), SepararPorModelo);
  AIni.WriteBool(s, QStringLiteral("SepararPorAno"), SepararPorAno);
  AIni.WriteBool(s, QStringLiteral("SepararPorMes"), SepararPorMes());
  AIni.WriteBool(s, QStringLiteral("SepararPorDia"), SepararPorDia());
  AIni.WriteString(s, QStringLiteral("Download.PathDownload"), DownloadDFe.PathDownload);
  AIni.WriteBool(s, QStringLiteral("Download.SepararPorNome"), DownloadDFe.SepararPorNome);
}

void TArquivosConf::LerIni(const IniFile &AIni) {
  const QString s = fpConfiguracoes->SessaoIni();
  if (s.isEmpty()) return;
  pathSalvar_ = AIni.ReadString(s, QStringLiteral("PathSalvar"), pathSalvar_);
  pathSchemas_ = AIni.ReadString(s, QStringLiteral("PathSchemas"), pathSchemas_);
  iniServicos_ = AIni.ReadString(s, QStringLiteral("IniServicos"), iniServicos_);
  Salvar = AIni.ReadBool(s, QStringLiteral("SalvarArq"), Salvar);
  AdicionarLiteral = AIni.ReadBool(s, QStringLiteral("AdicionarLiteral"), AdicionarLiteral);
  SepararPorCNPJ = AIni.ReadBool(s, QStringLiteral("SepararPorCNPJ"), SepararPorCNPJ);
  SepararPorIE = AIni.ReadBool(s, QStringLiteral("SepararPorIE"), SepararPorIE);
  SepararPorModelo = AIni.ReadBool(s, QStringLiteral("SepararPorModelo"), SepararPorModelo);
  SepararPorAno = AIni.ReadBool(s, QStringLiteral("SepararPorAno"), SepararPorAno);
  setSepararPorMes(AIni.ReadBool(s, QStringLiteral("SepararPorMes"), SepararPorMes()));
  setSepararPorDia(AIni.ReadBool(s, QStringLiteral("SepararPorDia"), SepararPorDia()));
  DownloadDFe.PathDownload = AIni.ReadString(s, QStringLiteral("Download.PathDownload"), DownloadDFe.PathDownload);
  DownloadDFe.SepararPorNome = AIni.ReadBool(s, QStringLiteral("Download.SepararPorNome"), DownloadDFe.SepararPorNome);
}

// ---- TRespTecConf ----

TRespTecConf::TRespTecConf(TConfiguracoes *AConfiguracoes) : fpConfiguracoes(AConfiguracoes) {}

TRespTecConf::~TRespTecConf() = default;

void TRespTecConf::Assign(const TRespTecConf &DeRespTecConf) {
  IdCSRT = DeRespTecConf.IdCSRT;
  CSRT = DeRespTecConf.CSRT;
}

void TRespTecConf::GravarIni(IniFile &AIni) const {
  const QString s = fpConfiguracoes->SessaoIni();
  if (s.isEmpty()) return;
  AIni.WriteInteger(s, QStringLiteral("IdCSRT"), IdCSRT);
  // The code is a secret of the technical responsible: never written.
  AIni.WriteString(s, QStringLiteral("CSRT"), QString());
}

void TRespTecConf::LerIni(const IniFile &AIni) {
  const QString s = fpConfiguracoes->SessaoIni();
  if (s.isEmpty()) return;
  IdCSRT = AIni.ReadInteger(s, QStringLiteral("IdCSRT"), IdCSRT);
  CSRT = AIni.ReadString(s, QStringLiteral("CSRT"), CSRT);
}

// ---- TConfiguracoes ----

TConfiguracoes::TConfiguracoes(TVORuDFe *AOwner, const QString &aSessaoIni) : owner_(AOwner), sessaoIni_(aSessaoIni) {}

TConfiguracoes::~TConfiguracoes() = default;

void TConfiguracoes::CriarPartes() {
  geral_ = CreateGeralConf();
  webServices_ = CreateWebServicesConf();
  certificados_ = CreateCertificadosConf();
  arquivos_ = CreateArquivosConf();
  respTec_ = CreateRespTecConf();
}

std::unique_ptr<TGeralConf> TConfiguracoes::CreateGeralConf() { return std::make_unique<TGeralConf>(this); }

std::unique_ptr<TWebServicesConf> TConfiguracoes::CreateWebServicesConf() {
  return std::make_unique<TWebServicesConf>(this);
}

std::unique_ptr<TCertificadosConf> TConfiguracoes::CreateCertificadosConf() {
  return std::make_unique<TCertificadosConf>(this);
}

std::unique_ptr<TArquivosConf> TConfiguracoes::CreateArquivosConf() { return std::make_unique<TArquivosConf>(this); }

std::unique_ptr<TRespTecConf> TConfiguracoes::CreateRespTecConf() { return std::make_unique<TRespTecConf>(this); }

void TConfiguracoes::Assign(const TConfiguracoes &DeConfiguracoes) {
  geral_->Assign(DeConfiguracoes.Geral());
  webServices_->Assign(DeConfiguracoes.WebServices());
  certificados_->Assign(DeConfiguracoes.Certificados());
  arquivos_->Assign(DeConfiguracoes.Arquivos());
  respTec_->Assign(DeConfiguracoes.RespTec());
}

void TConfiguracoes::GravarIni(IniFile &AIni) const {
  geral_->GravarIni(AIni);
  webServices_->GravarIni(AIni);
  certificados_->GravarIni(AIni);
  arquivos_->GravarIni(AIni);
  respTec_->GravarIni(AIni);
}

void TConfiguracoes::LerIni(const IniFile &AIni, bool ValidarAmbiente) {
  geral_->LerIni(AIni);
  webServices_->LerIni(AIni, ValidarAmbiente);
  certificados_->LerIni(AIni);
  arquivos_->LerIni(AIni);
  respTec_->LerIni(AIni);
}

void TConfiguracoes::LerParams(const QString &NomeArqParams) {
  if (!QFileInfo::exists(NomeArqParams))
    throw EVORuDFeException(QStringLiteral("Arquivo de Parâmetro não encontrado: ") + NomeArqParams);
  webServices_->setParams(
      decodeTextFile(readFileBytes(NomeArqParams)).split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))));
}

} // namespace dfe
