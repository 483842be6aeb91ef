#include "dfe/core/vorudfe.h"
#include "dfe/core/voruintegrador.h"

#include "dfe/core/vorudfeconfiguracoes.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorumail.h"
#include "dfe/core/voruservicos.h"
#include "dfe/core/vorutimezone.h"
#include "platform/rtl/files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace dfe {

namespace {

const QString kDeclaracaoUTF8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

bool declaraUTF8(const QString &texto) {
  const QString inicio = texto.left(50).toLower();
  const qsizetype p = inicio.indexOf(QLatin1String("encoding"));
  return p >= 0 && inicio.indexOf(QLatin1String("utf-8"), p) >= 0;
}

QString semDeclaracao(const QString &texto) {
  const qsizetype de = texto.indexOf(QLatin1String("<?"));
  if (de < 0) return texto;
  const qsizetype ate = texto.indexOf(QLatin1String("?>"), de);
  if (ate < 0) return texto;
  return texto.left(de) + texto.mid(ate + 2);
}

QString mensagemDe(const std::exception &e) {
  if (const auto *x = dynamic_cast<const ::Exception *>(&e)) return x->message();
  return QString::fromUtf8(e.what());
}

} // namespace

TVORuDFe::TVORuDFe(const FabricaConfiguracoes &ACreateConfiguracoes)
    : ssl_(std::make_unique<TDFeSSL>()), servicos_(std::make_unique<TServicosDFe>()) {
  configuracoes_ = ACreateConfiguracoes ? ACreateConfiguracoes(this) : TConfiguracoes::Criar(this);
  // The certificate object starts from the settings just made.
  const TConfiguracoes &c = *configuracoes_;
  ssl_->SetURLPFX(c.Certificados().URLPFX());
  ssl_->SetArquivoPFX(c.Certificados().ArquivoPFX());
  ssl_->SetDadosPFX(c.Certificados().DadosPFX());
  ssl_->NameSpaceURI = GetNameSpaceURI();
  ssl_->SetNumeroSerie(c.Certificados().NumeroSerie());
  ssl_->SetSenha(c.Certificados().Senha());
  ssl_->ProxyHost = c.WebServices().ProxyHost();
  ssl_->ProxyPort = c.WebServices().ProxyPort();
  ssl_->ProxyUser = c.WebServices().ProxyUser();
  ssl_->ProxyPass = c.WebServices().ProxyPass();
  ssl_->TimeOut = c.WebServices().TimeOut();
  ssl_->TimeOutPorThread = c.WebServices().TimeOutPorThread();
  ssl_->SSLType = c.WebServices().SSLType();
  ssl_->SetSSLCryptLib(c.Geral().SSLCryptLib());
  ssl_->SetSSLHttpLib(c.Geral().SSLHttpLib());
  ssl_->SetSSLXmlSignLib(c.Geral().SSLXmlSignLib());
}

TVORuDFe::~TVORuDFe() = default;

TVORuMail *TVORuDFe::MAIL() const { return mail_; }

void TVORuDFe::setMAIL(TVORuMail *AValue) { mail_ = AValue; }

TVORuIntegrador *TVORuDFe::Integrador() const { return integrador_; }

void TVORuDFe::setIntegrador(TVORuIntegrador *AValue) { integrador_ = AValue; }

bool TVORuDFe::Gravar(const QString &NomeArquivo, const QString &ConteudoXML, const QString &aPath,
                      bool ConteudoEhUTF8) {
  Q_UNUSED(ConteudoEhUTF8);
  try {
    const QFileInfo info(NomeArquivo);
    const QString nome = info.fileName();
    if (nome.isEmpty()) throw EVORuDFeException(QStringLiteral("Nome de arquivo não informado"));
    QString pasta =
        NomeArquivo.contains(QLatin1Char('/')) || NomeArquivo.contains(QLatin1Char('\\')) ? info.path() : QString();
    if (pasta.isEmpty()) pasta = aPath;
    if (pasta.isEmpty()) pasta = configuracoes_->Arquivos().PathSalvar();
    pasta = includeTrailingPathDelimiter(pasta);

    QString texto = ConteudoXML;
    texto.remove(QStringLiteral("<-><->"));
    // Our text is Unicode, so every file is written as UTF-8; a declaration
    // naming another encoding would then lie, and a second one in front of it
    // would make the file malformed: it is replaced.
    if (!declaraUTF8(texto)) texto = kDeclaracaoUTF8 + semDeclaracao(texto);

    ensureFolder(pasta);
    writeFileAtomic(pasta + nome, texto.toUtf8());
    return true;
  } catch (const EVORuDFeException &e) {
    bool tratado = false;
    FazerLog(QStringLiteral("ERRO: ") + e.message(), tratado);
    if (!tratado) throw;
    return false;
  } catch (const std::exception &e) {
    GerarException(QStringLiteral("Erro ao salvar."), &e);
    return false;
  }
}

void TVORuDFe::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList *sMensagem,
                           const QStringList *sCC, const QStringList *Anexos, const QByteArray *StreamNFe,
                           const QString &NomeArq, const QStringList *sReplyTo, const QStringList *sBCC) {
  if (!mail_) throw EVORuDFeException(QStringLiteral("Componente VORuMail não associado"));
  TVORuMail &m = *mail_;
  m.Clear();
  m.AddAddress(sPara, QString());
  m.SetSubject(sAssunto);
  if (sMensagem) {
    const QString corpo = sMensagem->join(QStringLiteral("\r\n"));
    m.SetBody(corpo);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    m.SetAltBody(QString(corpo).remove(tags));
  }
  m.ClearAttachments();
  if (StreamNFe) m.AddAttachment(*StreamNFe, NomeArq);
  if (Anexos)
    for (const QString &a : *Anexos)
      m.AddAttachmentFile(a);
  if (sCC)
    for (const QString &e : *sCC)
      m.AddCC(e);
  if (sBCC)
    for (const QString &e : *sBCC)
      m.AddBCC(e);
  if (sReplyTo)
    for (const QString &e : *sReplyTo)
      m.AddReplyTo(e);
  m.Send();
}

void TVORuDFe::FazerLog(const QString &Msg, bool &Tratado) {
  Tratado = false;
  if (!Msg.isEmpty() && OnGerarLog) OnGerarLog(Msg, Tratado);
}

void TVORuDFe::GerarException(const QString &Msg, const std::exception *E) {
  QString texto = Msg;
  if (E) texto = Msg.isEmpty() ? mensagemDe(*E) : Msg + QStringLiteral("\r\n") + mensagemDe(*E);
  bool tratado = false;
  FazerLog(QStringLiteral("ERRO: ") + texto, tratado);
  if (!tratado) throw EVORuDFeException(texto);
}

QString TVORuDFe::GetSchemaDoServico(const QString &NomeServico) {
  Q_UNUSED(NomeServico);
  return QString();
}

QString TVORuDFe::ExtrairVersaoDoSchema(const QString &NomeArqSchema) const {
  const qsizetype p = NomeArqSchema.indexOf(SeparadorVersaoSchema);
  if (SeparadorVersaoSchema.isEmpty() || p < 0) return QString();
  const qsizetype de = p + SeparadorVersaoSchema.size();
  const qsizetype fim = NomeArqSchema.indexOf(QLatin1String(".xsd"), de);
  return fim < 0 ? NomeArqSchema.mid(de) : NomeArqSchema.mid(de, fim - de);
}

QString TVORuDFe::FormatarVersao(double AVersao) const { return FormatarVersaoDFe(AVersao); }

double TVORuDFe::StrToVersao(const QString &AVersao) const { return StrToVersaoDFe(AVersao); }

QString TVORuDFe::LerVersaoDoSchema(const QString &NomeSchema, double &Versao) {
  if (NomeSchema.isEmpty()) return QString();
  const QString pasta = configuracoes_->Arquivos().PathSchemas();
  if (pasta != pastaSchemas_) {
    schemas_.clear();
    pastaSchemas_ = pasta;
  }
  if (schemas_.isEmpty()) {
    schemas_ = QDir(pasta).entryList({QStringLiteral("*.xsd")}, QDir::Files);
    if (schemas_.isEmpty())
      throw EVORuDFeException(QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: ") +
                              QStringLiteral("\r\n") + pasta);
    schemas_.sort();
  }
  const QString prefixo = NomeSchema + SeparadorVersaoSchema;
  const QString desejado = Versao != 0 ? QString(prefixo + FormatarVersao(Versao) + QStringLiteral(".xsd"))
                                       : QString(NomeSchema + QStringLiteral(".xsd"));
  QString resultado;
  for (const QString &s : schemas_) {
    if (s.compare(desejado, Qt::CaseInsensitive) == 0) {
      resultado = s;
      break;
    }
  }
  if (resultado.isEmpty() && Versao > 0) {
    double melhor = 0;
    for (const QString &s : schemas_) {
      if (!s.startsWith(prefixo)) continue;
      const double v = StrToVersao(ExtrairVersaoDoSchema(s));
      if (v > 0 && v <= Versao && v > melhor) {
        melhor = v;
        resultado = s;
      }
    }
    Versao = melhor;
  }
  return resultado.isEmpty() ? resultado : pasta + resultado;
}

void TVORuDFe::LerParamsIni(bool ApenasSeNaoLido) {
  if (ApenasSeNaoLido && servicos_->Carregado()) return;
  TWebServicesConf &ws = configuracoes_->WebServices();
  if (ws.Params().isEmpty()) ws.LerParams();
  servicos_->Carregar(ws.Params());
}

QString TVORuDFe::LerServicoChaveDeParams(const QString &NomeSessao, const QString &NomeServico, double &Versao) {
  LerParamsIni(true);
  return servicos_->LerServicoChave(NomeSessao, NomeServico, Versao);
}

QString TVORuDFe::LerDeParams(const QString &NomeSessao, const QString &NomeServico, double &Versao) {
  return LerServicoChaveDeParams(NomeSessao, NomeServico, Versao);
}

void TVORuDFe::LerServicoDeParams(const QString &ModeloDFe, const QString &UF, TVORuTipoAmbiente TipoAmbiente,
                                  const QString &NomeServico, double &Versao, QString &URL, QString &Servico,
                                  QString &SoapAction) {
  LerParamsIni(true);
  const TServicoDFe r =
      servicos_->LerServico(ModeloDFe, UF, TipoAmbiente, NomeServico, Versao,
                            configuracoes_->WebServices().ResourceName, [this](const QString &servico, double versao) {
                              const QString schema = GetSchemaDoServico(servico);
                              if (schema.isEmpty()) return 0.0;
                              double v = versao;
                              LerVersaoDoSchema(schema, v);
                              return v;
                            });
  URL = r.URL;
  Servico = r.Servico;
  SoapAction = r.SoapAction;
  Versao = r.Versao;
}

void TVORuDFe::LerServicoDeParams(const QString &ModeloDFe, const QString &UF, TVORuTipoAmbiente TipoAmbiente,
                                  const QString &NomeServico, double &Versao, QString &URL) {
  QString servico, soapAction;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, Versao, URL, servico, soapAction);
}

double TVORuDFe::LerVersaoDeParams(const QString &ModeloDFe, const QString &UF, TVORuTipoAmbiente TipoAmbiente,
                                   const QString &NomeServico, double VersaoBase) {
  double versao = VersaoBase;
  QString url;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, versao, url);
  return versao;
}

QString TVORuDFe::LerURLDeParams(const QString &ModeloDFe, const QString &UF, TVORuTipoAmbiente TipoAmbiente,
                                 const QString &NomeServico, double VersaoBase) {
  double versao = VersaoBase;
  QString url;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, versao, url);
  return url;
}

QDateTime DataHoraFusoConfigurado(TVORuDFe &AComponente) {
  const TWebServicesConf &ws = AComponente.Configuracoes().WebServices();
  return DataHoraFusoConfigurado(ws.TimeZoneConf(), ws.UF());
}

} // namespace dfe
