#pragma once
// The settings of a fiscal-document component: general, web-service,
// certificate, file and technical-responsible options. Changes that concern
// certificates, proxies, time-outs and back ends go straight into the
// component's TDFeSSL; the whole can be written to and read from an INI.
#include "dfe/core/vorudfeconversao.h"
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/core/voruutil.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class IniFile;

namespace dfe {

class TVORuDFe;
class TConfiguracoes;
class TSegredoMemoria;

// The general units' exception for a number that is no member of an enumeration.
class EVORuConversaoEnumeradoException : public ZEDIvIzidireva {
public:
  using ZEDIvIzidireva::ZEDIvIzidireva;
};

enum TSSLLib { libNone, libOpenSSL, libCapicom, libCapicomSoap, libWinCrypt, libCustom };
enum TTagOrdenacaoPath { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };

QString TagOrdenacaoPathToStr(TTagOrdenacaoPath value);

class TGeralConf {
public:
  explicit TGeralConf(TConfiguracoes *AConfiguracoes);
  virtual ~TGeralConf();

  TSSLLib SSLLib() const { return sslLib_; }
  void setSSLLib(TSSLLib AValue);
  TSSLCryptLib SSLCryptLib() const { return sslCryptLib_; }
  void setSSLCryptLib(TSSLCryptLib AValue);
  TSSLHttpLib SSLHttpLib() const { return sslHttpLib_; }
  void setSSLHttpLib(TSSLHttpLib AValue);
  TSSLXmlSignLib SSLXmlSignLib() const { return sslXmlSignLib_; }
  void setSSLXmlSignLib(TSSLXmlSignLib AValue);

  TVORuTipoEmissao FormaEmissao = teNormal;
  int FormaEmissaoCodigo() const;
  bool Salvar = true;
  bool ExibirErroSchema = true;
  // The stored text, or the default when it holds none of the placeholders.
  QString FormatoAlerta() const;
  void setFormatoAlerta(const QString &AValue) { formatoAlerta_ = AValue; }
  bool RetirarAcentos = true;
  bool RetirarEspacos = true;
  bool IdentarXML = false;
  bool ValidarDigest = true;

  virtual void Assign(const TGeralConf &DeGeralConf);
  virtual void GravarIni(IniFile &AIni) const;
  virtual void LerIni(const IniFile &AIni);

protected:
  TConfiguracoes *fpConfiguracoes;

private:
  void recalcularSSLLib();
  TSSLLib sslLib_ = libNone;
  TSSLCryptLib sslCryptLib_ = cryNone;
  TSSLHttpLib sslHttpLib_ = httpNone;
  TSSLXmlSignLib sslXmlSignLib_ = xsNone;
  bool recalcular_ = true;
  QString formatoAlerta_;
};

class TWebServicesConf {
public:
  explicit TWebServicesConf(TConfiguracoes *AConfiguracoes);
  virtual ~TWebServicesConf();

  QString ResourceName = QStringLiteral("VORuServicos");
  bool Visualizar = false;
  const QString &UF() const { return uf_; }
  // Only an exact state abbreviation is taken; anything else is ignored.
  void setUF(const QString &AValue);
  int UFCodigo() const { return ufCodigo_; }
  TVORuTipoAmbiente Ambiente = taHomologacao;
  int AmbienteCodigo() const { return int(Ambiente) + 1; }
  const QString &ProxyHost() const { return proxyHost_; }
  void setProxyHost(const QString &AValue);
  const QString &ProxyPort() const { return proxyPort_; }
  void setProxyPort(const QString &AValue);
  const QString &ProxyUser() const { return proxyUser_; }
  void setProxyUser(const QString &AValue);
  const QString &ProxyPass() const { return proxyPass_; }
  void setProxyPass(const QString &AValue);
  unsigned AguardarConsultaRet = 0;
  int Tentativas() const { return tentativas_; }
  void setTentativas(int AValue) { tentativas_ = AValue > 0 ? AValue : 5; }
  unsigned IntervaloTentativas() const { return intervaloTentativas_; }
  void setIntervaloTentativas(unsigned AValue) { intervaloTentativas_ = AValue > 1000u ? AValue : 1000u; }
  bool AjustaAguardaConsultaRet = false;
  bool Salvar = false;
  const QStringList &Params() const { return params_; }
  void setParams(const QStringList &AValue) { params_ = AValue; }
  int TimeOut() const { return timeOut_; }
  void setTimeOut(int AValue);
  bool TimeOutPorThread() const { return timeOutPorThread_; }
  void setTimeOutPorThread(bool AValue);
  QString QuebradeLinha = QStringLiteral("|");
  dfe::TTimeZoneConf &TimeZoneConf() { return *timeZone_; }
  const dfe::TTimeZoneConf &TimeZoneConf() const { return *timeZone_; }
  TSSLType SSLType() const { return sslType_; }
  void setSSLType(TSSLType AValue);

  // The table text from the file beside the program, else the built-in one.
  virtual void LerParams();
  virtual QString LerParamsIniServicos() const;
  virtual QString LerParamsInterno() const;
  virtual void Assign(const TWebServicesConf &DeWebServicesConf);
  virtual void GravarIni(IniFile &AIni) const;
  virtual void LerIni(const IniFile &AIni, bool ValidarAmbiente);

protected:
  TConfiguracoes *fpConfiguracoes;

private:
  TDFeSSL *ssl() const;
  QString uf_ = QStringLiteral("SP");
  int ufCodigo_ = 35;
  QString proxyHost_, proxyPort_, proxyUser_, proxyPass_;
  int tentativas_ = 5;
  unsigned intervaloTentativas_ = 1000;
  QStringList params_;
  int timeOut_ = 5000;
  bool timeOutPorThread_ = false;
  std::unique_ptr<dfe::TTimeZoneConf> timeZone_;
  TSSLType sslType_ = LT_TLSv1_2;
};

class TCertificadosConf {
public:
  explicit TCertificadosConf(TConfiguracoes *AConfiguracoes);
  virtual ~TCertificadosConf();

  const QString &URLPFX() const { return urlPFX_; }
  void setURLPFX(const QString &AValue);
  const QString &ArquivoPFX() const { return arquivoPFX_; }
  void setArquivoPFX(const QString &AValue);
  const QByteArray &DadosPFX() const { return dadosPFX_; }
  void setDadosPFX(const QByteArray &AValue);
  const QString &NumeroSerie() const { return numeroSerie_; }
  // Blanks out, upper case.
  void setNumeroSerie(const QString &AValue);
  // Held sealed in memory; given back in clear.
  QByteArray Senha() const;
  void setSenha(const QByteArray &AValue);
  bool VerificarValidade = true;

  virtual void Assign(const TCertificadosConf &DeCertificadosConf);
  virtual void GravarIni(IniFile &AIni) const;
  virtual void LerIni(const IniFile &AIni);

protected:
  TConfiguracoes *fpConfiguracoes;

private:
  TDFeSSL *ssl() const;
  QString urlPFX_, arquivoPFX_, numeroSerie_;
  QByteArray dadosPFX_;
  std::unique_ptr<TSegredoMemoria> senha_;
};

struct TOrdenacaoPathItem {
  TTagOrdenacaoPath Item = opNenhum;
};

class TOrdenacaoPath {
public:
  TOrdenacaoPathItem &Add();
  TOrdenacaoPathItem &Items(int Index) { return items_.at(size_t(Index)); }
  const TOrdenacaoPathItem &Items(int Index) const { return items_.at(size_t(Index)); }
  int Count() const { return int(items_.size()); }
  void Clear() { items_.clear(); }

private:
  std::vector<TOrdenacaoPathItem> items_;
};

struct TDownloadConf {
  QString PathDownload;
  bool SepararPorNome = false;
};

class TArquivosConf {
public:
  explicit TArquivosConf(TConfiguracoes *AConfiguracoes);
  virtual ~TArquivosConf();

  // With an owner, empty means the program folder + "Docs" / "Schemas"; both
  // come back trimmed and with a trailing delimiter.
  QString PathSalvar();
  void setPathSalvar(const QString &AValue) { pathSalvar_ = AValue; }
  QString PathSchemas();
  void setPathSchemas(const QString &AValue) { pathSchemas_ = AValue; }
  // With an owner, empty means the program folder + the table name + ".ini".
  QString IniServicos();
  void setIniServicos(const QString &AValue) { iniServicos_ = AValue; }
  bool Salvar = true;
  bool AdicionarLiteral = false;
  bool SepararPorCNPJ = false;
  bool SepararPorIE = false;
  bool SepararPorModelo = false;
  bool SepararPorAno = false;
  bool SepararPorMes() const { return separarPorMes_; }
  void setSepararPorMes(bool AValue);
  bool SepararPorDia() const { return separarPorDia_; }
  void setSepararPorDia(bool AValue);
  TOrdenacaoPath OrdenacaoPath;
  TDownloadConf DownloadDFe;

  // The folder of a document, created when missing. A null Data means now.
  virtual QString GetPath(const QString &APath, const QString &ALiteral, const QString &CNPJ = QString(),
                          const QString &IE = QString(), const QDateTime &Data = QDateTime(),
                          const QString &ModeloDescr = QString());
  QString GetPathDownload(const QString &xNome = QString(), const QString &CNPJ = QString(),
                          const QString &IE = QString(), const QDateTime &Data = QDateTime());
  QString GetPathDownloadEvento(TVORuTipoEvento tipoEvento, const QString &xNome = QString(),
                                const QString &CNPJ = QString(), const QString &IE = QString(),
                                const QDateTime &Data = QDateTime());

  virtual void Assign(TArquivosConf &DeArquivosConf);
  virtual void GravarIni(IniFile &AIni);
  virtual void LerIni(const IniFile &AIni);

protected:
  TConfiguracoes *fpConfiguracoes;

private:
  QString pathSalvar_, pathSchemas_, iniServicos_;
  bool separarPorMes_ = false;
  bool separarPorDia_ = false;
};

class TRespTecConf {
public:
  explicit TRespTecConf(TConfiguracoes *AConfiguracoes);
  virtual ~TRespTecConf();

  int IdCSRT = 0;
  QString CSRT;

  virtual void Assign(const TRespTecConf &DeRespTecConf);
  virtual void GravarIni(IniFile &AIni) const;
  virtual void LerIni(const IniFile &AIni);

protected:
  TConfiguracoes *fpConfiguracoes;
};

class TConfiguracoes {
public:
  // AOwner may be absent: nothing is pushed then and the defaults that need
  // the program folder stay empty. Families build theirs through Criar.
  explicit TConfiguracoes(TVORuDFe *AOwner, const QString &aSessaoIni = QString());
  virtual ~TConfiguracoes();
  TConfiguracoes(const TConfiguracoes &) = delete;
  TConfiguracoes &operator=(const TConfiguracoes &) = delete;

  // Construction followed by the five factory operations, in order.
  template <class T = TConfiguracoes, class... Args> static std::unique_ptr<T> Criar(TVORuDFe *AOwner, Args &&...args) {
    auto c = std::make_unique<T>(AOwner, std::forward<Args>(args)...);
    c->CriarPartes();
    return c;
  }
  static std::unique_ptr<TConfiguracoes> CreateNomearSessao(TVORuDFe *AOwner, const QString &aSessaoIni) {
    return Criar<TConfiguracoes>(AOwner, aSessaoIni);
  }

  TGeralConf &Geral() const { return *geral_; }
  TWebServicesConf &WebServices() const { return *webServices_; }
  TCertificadosConf &Certificados() const { return *certificados_; }
  TArquivosConf &Arquivos() const { return *arquivos_; }
  TRespTecConf &RespTec() const { return *respTec_; }
  const QString &SessaoIni() const { return sessaoIni_; }
  QByteArray ChaveCryptINI;
  TVORuDFe *Owner() const { return owner_; }

  virtual void Assign(const TConfiguracoes &DeConfiguracoes);
  virtual void GravarIni(IniFile &AIni) const;
  virtual void LerIni(const IniFile &AIni, bool ValidarAmbiente = false);
  // The lines of the named file become the service-address table text.
  void LerParams(const QString &NomeArqParams);

protected:
  virtual std::unique_ptr<TGeralConf> CreateGeralConf();
  virtual std::unique_ptr<TWebServicesConf> CreateWebServicesConf();
  virtual std::unique_ptr<TCertificadosConf> CreateCertificadosConf();
  virtual std::unique_ptr<TArquivosConf> CreateArquivosConf();
  virtual std::unique_ptr<TRespTecConf> CreateRespTecConf();

private:
  void CriarPartes();
  TVORuDFe *owner_;
  QString sessaoIni_;
  std::unique_ptr<TGeralConf> geral_;
  std::unique_ptr<TWebServicesConf> webServices_;
  std::unique_ptr<TCertificadosConf> certificados_;
  std::unique_ptr<TArquivosConf> arquivos_;
  std::unique_ptr<TRespTecConf> respTec_;
};

} // namespace dfe
