#include "dfe/nfe/vorunfeconsulta.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/voruintegrador.h"
#include "dfe/core/voruservicos.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/core/voruxmlreader.h"
#include "dfe/nfe/vorunfe.h"
#include "dfe/nfe/vorunfeconfiguracoes.h"
#include "dfe/nfe/vorunfenotasfiscais.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace nfe {

using namespace dfe;

namespace {

const QString kNamespaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

using No = const TVORuXmlNode *;

QDateTime dataHora(No no, const char *nome) {
  const QDateTime dt = LerConteudoFilho(no, QLatin1String(nome), tcDatHor).toDateTime();
  return !dt.isValid() || dt == DataZero() ? QDateTime() : dt;
}
TVORuTipoAmbiente ambiente(No no) {
  bool ok = false;
  return pcn::StrToTpAmb(ok, LerTextoFilho(no, "tpAmb"));
}

QString semDeclaracao(const QString &AXml) {
  static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^>]*\\?>\\s*"));
  return QString(AXml).remove(decl);
}

QString dataHoraLog(const QDateTime &dt) {
  return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

// The events of an answer: from the first procEventoNFe up to the end of the answer's root.
QString textoEventos(const QString &ARetWS) {
  const qsizetype inicio = ARetWS.indexOf(QLatin1String("<procEventoNFe"));
  if (inicio < 0) return QString();
  static const QRegularExpression fim(QStringLiteral("</(?:[\\w.-]+:)?retConsSitNFe"));
  const QRegularExpressionMatch m = fim.match(ARetWS, inicio);
  return ARetWS.mid(inicio, m.hasMatch() ? m.capturedStart() - inicio : -1);
}

QString versaoDosEventos(const QString &AEventos) {
  static const QRegularExpression versao(QStringLiteral("versao\\s*=\\s*[\"']([^\"']*)[\"']"));
  return versao.match(AEventos).captured(1);
}

QString conteudoElemento(const QString &AXml, const QString &ATag) {
  const QRegularExpression re(QStringLiteral("<(?:[\\w.-]+:)?") + ATag +
                                  QStringLiteral("\\b[^>]*>(.*)</(?:[\\w.-]+:)?") + ATag + QStringLiteral("\\s*>"),
                              QRegularExpression::DotMatchesEverythingOption);
  return re.match(AXml).captured(1);
}

} // namespace

// ---------------------------------------------------------------- request

QString TConsSitNFe::GerarXML() const {
  return QStringLiteral("<consSitNFe xmlns=\"") + kNamespaceNFe + QStringLiteral("\" versao=\"") + EscaparXml(Versao) +
         QStringLiteral("\"><tpAmb>") + pcn::TpAmbToStr(tpAmb) +
         QStringLiteral("</tpAmb><xServ>CONSULTAR</xServ><chNFe>") + EscaparXml(chNFe) +
         QStringLiteral("</chNFe></consSitNFe>");
}

QString TConsSitNFe::ObterNomeArquivo() const { return ObterChaveSemPrefixo(chNFe) + QStringLiteral("-ped-sit.xml"); }

// ---------------------------------------------------------------- answer

TRetConsSitNFe::TRetConsSitNFe(const QString &AVersao)
    : protNFe(AVersao, QStringLiteral("xmlns=\"") + kNamespaceNFe + QLatin1Char('"'), QStringLiteral("nfeProc"),
              QStringLiteral("NFe")) {}

bool TRetConsSitNFe::LerXml() {
  if (XmlRetorno.isEmpty()) return false;
  try {
    TVORuXmlDocument doc;
    doc.LoadFromXml(XmlRetorno);
    No raiz = doc.Root();
    if (!raiz) return false;
    if (TVORuXmlAttribute *a = const_cast<TVORuXmlNode *>(raiz)->Attributes()[QStringLiteral("versao")])
      versao = LerConteudoAtributo(a);
    verAplic = LerTextoFilho(raiz, "verAplic");
    tpAmb = ambiente(raiz);
    cUF = LerInteiroFilho(raiz, "cUF");
    nRec = LerTextoFilho(raiz, "nRec");
    cStat = LerInteiroFilho(raiz, "cStat");
    xMotivo = LerTextoFilho(raiz, "xMotivo");
    dhRecbto = dataHora(raiz, "dhRecbto");
    chNfe = LerTextoFilho(raiz, "chNFe");

    const bool comProtocolo =
        cStat == 100 || cStat == 101 || cStat == 104 || cStat == 150 || cStat == 151 || cStat == 155;
    if (No prot = FilhoNo(raiz, "protNFe"); comProtocolo && prot) {
      XMLprotNFe = prot->OuterXml();
      if (No inf = FilhoNo(prot, "infProt")) {
        protNFe.tpAmb = ambiente(inf);
        protNFe.verAplic = LerTextoFilho(inf, "verAplic");
        protNFe.chDFe = LerTextoFilho(inf, "chNFe");
        protNFe.dhRecbto = dataHora(inf, "dhRecbto");
        protNFe.nProt = LerTextoFilho(inf, "nProt");
        protNFe.digVal = LerTextoFilho(inf, "digVal");
        protNFe.cStat = LerInteiroFilho(inf, "cStat");
        protNFe.xMotivo = LerTextoFilho(inf, "xMotivo");
        protNFe.cMsg = LerInteiroFilho(inf, "cMsg");
        protNFe.xMsg = LerTextoFilho(inf, "xMsg");
      }
    }

    retCancNFe.cStat = 0;
    if (cStat == 101 || cStat == 151 || cStat == 155) {
      if (No inf = FilhoNo(FilhoNo(raiz, "retCancNFe"), "infCanc")) {
        retCancNFe.tpAmb = ambiente(inf);
        retCancNFe.verAplic = LerTextoFilho(inf, "verAplic");
        retCancNFe.cStat = LerInteiroFilho(inf, "cStat");
        retCancNFe.xMotivo = LerTextoFilho(inf, "xMotivo");
        retCancNFe.cUF = LerInteiroFilho(inf, "cUF");
        retCancNFe.chNFE = LerTextoFilho(inf, "chNFe");
        retCancNFe.dhRecbto = dataHora(inf, "dhRecbto");
        retCancNFe.nProt = LerTextoFilho(inf, "nProt");
      }
    }

    procEventoNFe = TRetEventoNFeCollection();
    for (No ev : const_cast<TVORuXmlNode *>(raiz)->Childrens().FindAllAnyNs(QStringLiteral("procEventoNFe"))) {
      TRetEventoNFe &r = procEventoNFe.New().RetEventoNFe;
      r.XmlRetorno = ev->OuterXml();
      r.XML = r.XmlRetorno.toUtf8();
      r.LerXml();
    }
    return true;
  } catch (...) {
    return false;
  }
}

// ---------------------------------------------------------------- service

TNFeConsulta::TNFeConsulta(TVORuNFe &AOwner, TNotasFiscais &ANotasFiscais)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais) {
  Clear();
}

void TNFeConsulta::Clear() {
  TNFeWebService::Clear();
  FPStatus = stNFeConsulta;
  FPLayout = LayNfeConsulta;
  ArqEnv = QStringLiteral("ped-sit");
  ArqResp = QStringLiteral("sit");
  FverAplic.clear();
  FXMotivo.clear();
  FProtocolo.clear();
  Fversao.clear();
  FRetNFeDFe.clear();
  FcStat = 0;
  FDhRecbto = QDateTime();
  FTpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
  FcUF = FPConfiguracoesNFe.WebServices().UFCodigo();
  FprotNFe = TProcNFe();
  FretCancNFe = TRetCancNFe();
  FprocEventoNFe = TRetEventoNFeCollection();
}

void TNFeConsulta::setNFeChave(const QString &AValue) {
  if (AValue == FNFeChave) return;
  const QString chave = ObterChaveSemPrefixo(AValue);
  if (!ValidarChaveAcesso(chave) || chave.size() != 44)
    throw EVORuNFeException(QStringLiteral("Chave \"") + AValue + QStringLiteral("\" inválida."));
  FNFeChave = chave;
}

void TNFeConsulta::DefinirURL() {
  VersaoServico.clear();
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  const TpcnModeloDF modelo = ExtrairModeloDFChave(FNFeChave);
  const QString uf2 = FNFeChave.left(2);
  FcUF = uf2.size() == 2 && uf2.at(0).isDigit() && uf2.at(1).isDigit() ? uf2.toInt() : 0;
  double versao = VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF());
  FTpAmb = FNotasFiscais.Count() > 0 ? FNotasFiscais[0].NFe().Ide.tpAmb : FPConfiguracoesNFe.WebServices().Ambiente;
  QString uf;
  switch (FPConfiguracoesNFe.Geral().FormaEmissao) {
  case teSVCAN:
    uf = QStringLiteral("SVC-AN");
    break;
  case teSVCRS:
    uf = QStringLiteral("SVC-RS");
    break;
  default:
    uf = pcn::CUFtoUF(FcUF);
  }
  FPVORuNFe.LerServicoDeParams(ModeloDFToNome(modelo), uf, FTpAmb, LayOutToServico(LayNfeConsulta), versao, URL,
                               Servico, SoapAction);
  VersaoServico = FormatarVersaoDFe(versao);
}

void TNFeConsulta::DefinirServicoEAction() {
  const TGeralConfNFe &g = FPConfiguracoesNFe.Geral();
  if (g.VersaoDF() >= ve400) {
    if (Servico.isEmpty()) Servico = GetUrlWsd() + QStringLiteral("NFeConsultaProtocolo4");
    if (SoapAction.isEmpty()) SoapAction = Servico + QStringLiteral("/nfeConsultaNF");
    return;
  }
  if (FPConfiguracoesNFe.WebServices().UFCodigo() == 29 && g.ModeloDF() == moNFe && g.VersaoDF() == ve310 &&
      g.FormaEmissao == teNormal)
    Servico = GetUrlWsd() + QStringLiteral("NfeConsulta");
  else
    Servico = GetUrlWsd() + QStringLiteral("NfeConsulta2");
  SoapAction = Servico;
}

QString TNFeConsulta::GerarUFSoap() {
  return QStringLiteral("<cUF>") + QString::number(FcUF) + QStringLiteral("</cUF>");
}

void TNFeConsulta::DefinirDadosIntegrador() {
  TNFeWebService::DefinirDadosIntegrador();
  TVORuIntegrador *i = FPDFeOwner.Integrador();
  if (!i) return;
  i->SetParametro(QStringLiteral("versaoDados"),
                  FormatarVersaoDFe(VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF())));
  i->SetNomeMetodo(QStringLiteral("NfeConsulta2Soap12"), FPConfiguracoesNFe.WebServices().Ambiente == taHomologacao);
}

void TNFeConsulta::DefinirDadosMsg() {
  TConsSitNFe cons;
  cons.tpAmb = FTpAmb;
  cons.chNFe = FNFeChave;
  cons.Versao = VersaoServico;
  DadosMsg = cons.GerarXML();
}

QString TNFeConsulta::GerarPrefixoArquivo() { return FNFeChave.trimmed(); }

bool TNFeConsulta::TratarResposta() {
  RetWS = ExtrairResultado(
      {QStringLiteral("NfeConsultaNF2Result"), QStringLiteral("NfeConsultaNFResult"), QStringLiteral("nfeResultMsg")});
  VerificarSemResposta();

  TRetConsSitNFe ret(VersaoServico);
  ret.XmlRetorno = RetWS;
  ret.LerXml();

  Fversao = ret.versao;
  FTpAmb = ret.tpAmb;
  FverAplic = ret.verAplic;
  FcStat = ret.cStat;
  FXMotivo = ret.xMotivo;
  FcUF = ret.cUF;
  Msg = FXMotivo;

  bool protocoloDefinido = false;
  if (ret.retCancNFe.cStat > 0) {
    FretCancNFe = ret.retCancNFe;
    FProtocolo = ret.retCancNFe.nProt;
    FDhRecbto = ret.retCancNFe.dhRecbto;
    Msg = ret.xMotivo;
    protocoloDefinido = true;
  }

  FprotNFe.PathNFe = ret.protNFe.PathDFe;
  FprotNFe.PathRetConsReciNFe = ret.protNFe.PathRetConsReciDFe;
  FprotNFe.PathRetConsSitNFe = ret.protNFe.PathRetConsSitDFe;
  FprotNFe.tpAmb = ret.protNFe.tpAmb;
  FprotNFe.verAplic = ret.protNFe.verAplic;
  FprotNFe.chNFe = ret.protNFe.chDFe;
  FprotNFe.dhRecbto = ret.protNFe.dhRecbto;
  FprotNFe.nProt = ret.protNFe.nProt;
  FprotNFe.digVal = ret.protNFe.digVal;
  FprotNFe.cStat = ret.protNFe.cStat;
  FprotNFe.xMotivo = ret.protNFe.xMotivo;
  FprotNFe.cMsg = ret.protNFe.cMsg;
  FprotNFe.xMsg = ret.protNFe.xMsg;
  FprotNFe.Versao = Fversao;

  FprocEventoNFe = ret.procEventoNFe;
  for (const TRetEventoNFeCollectionItem &item : FprocEventoNFe)
    for (const TRetInfEventoCollectionItem &r : item.RetEventoNFe.retEvento) {
      const TRetInfEvento &inf = r.RetInfEvento;
      if (inf.tpEvento == teCancelamento || inf.tpEvento == teCancSubst) {
        FProtocolo = inf.nProt;
        FDhRecbto = inf.dhRegEvento;
        Msg = inf.xMotivo;
        protocoloDefinido = true;
      }
    }

  if (!protocoloDefinido && !ret.protNFe.nProt.isEmpty()) {
    FProtocolo = ret.protNFe.nProt;
    FDhRecbto = ret.protNFe.dhRecbto;
    Msg = ret.protNFe.xMotivo;
  }

  const bool resultado = TVORuNFe::CstatProcessado(ret.cStat) || TVORuNFe::CstatCancelada(ret.cStat);
  if (!resultado) return false;

  const TConfiguracoesNFe &conf = FPConfiguracoesNFe;
  const QString eventos = textoEventos(RetWS);
  for (int i = 0; i < FNotasFiscais.Count(); ++i) {
    NotaFiscal &nota = FNotasFiscais[i];
    if (nota.NumID() != FNFeChave) continue;

    bool atualizar = !ret.XMLprotNFe.isEmpty();
    if (TVORuNFe::CstatCancelada(ret.cStat) && !conf.Geral().AtualizarXMLCancelado) atualizar = false;
    if (TVORuNFe::CstatProcessado(ret.protNFe.cStat)) atualizar = true;

    if (conf.Geral().ValidarDigest && !ret.protNFe.digVal.isEmpty() && !nota.NFe().signature.DigestValue.isEmpty() &&
        ret.protNFe.digVal.toUpper() != nota.NFe().signature.DigestValue.toUpper())
      throw EVORuNFeException(QStringLiteral("DigestValue do documento ") + FNFeChave +
                              QStringLiteral(" não confere."));

    nota.NFe().procNFe.cStat = ret.cStat;

    if (atualizar) {
      TProcNFe &p = nota.NFe().procNFe;
      if (TVORuNFe::CstatCancelada(ret.cStat) && conf.Geral().AtualizarXMLCancelado) {
        p.tpAmb = ret.tpAmb;
        p.verAplic = ret.verAplic;
        p.chNFe = ret.chNfe;
        p.dhRecbto = FDhRecbto;
        p.nProt = FProtocolo;
        p.digVal = ret.protNFe.digVal;
        p.cStat = ret.cStat;
        p.xMotivo = ret.xMotivo;
        p.Versao = Fversao;
        nota.GerarXML();
      } else {
        p.tpAmb = ret.protNFe.tpAmb;
        p.verAplic = ret.protNFe.verAplic;
        p.chNFe = ret.protNFe.chDFe;
        p.dhRecbto = ret.protNFe.dhRecbto;
        p.nProt = ret.protNFe.nProt;
        p.digVal = ret.protNFe.digVal;
        p.cStat = ret.protNFe.cStat;
        p.xMotivo = ret.protNFe.xMotivo;
        p.cMsg = ret.protNFe.cMsg;
        p.xMsg = ret.protNFe.xMsg;
        p.Versao = Fversao;
        // The processed XML keeps the authorisation, but a cancelled document
        // must not read as authorised (it would be printed and sent as valid).
        if (TVORuNFe::CstatCancelada(ret.cStat)) {
          p.cStat = ret.cStat;
          p.xMotivo = ret.xMotivo;
        }

        TProcNFe proc;
        proc.XML_NFe = semDeclaracao(nota.XMLOriginal());
        proc.XML_prot = QString(ret.XMLprotNFe).replace(QLatin1Char('\''), QLatin1Char('"'));
        proc.Versao = Fversao.isEmpty() ? VersaoServico : Fversao;
        ConfigurarOpcoesGerador(proc.Gerador().Opcoes);
        // A document without its signed XML cannot be processed: keep it as it is
        // and say so rather than replace it with an empty text.
        if (!proc.GerarXML())
          throw EVORuNFeException(QStringLiteral("Não foi possível montar o XML processado da NF-e ") + FNFeChave +
                                  QStringLiteral(":\r\n") + proc.Gerador().ListaDeAlertas.join(QStringLiteral("\r\n")));
        nota.setXMLOriginal(proc.Gerador().ArquivoFormatoXML);
      }
    }

    if (!eventos.isEmpty()) {
      FRetNFeDFe = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe versao=\"") + Fversao +
                   QStringLiteral("\">") + conteudoElemento(nota.XMLOriginal(), QStringLiteral("nfeProc")) +
                   QStringLiteral("</procNFe>") + eventos + QStringLiteral("</NFeDFe>");
    }

    if (conf.Arquivos().Salvar && atualizar) {
      TArquivosConfNFe &arq = FPConfiguracoesNFe.Arquivos();
      const QDateTime data = arq.EmissaoPathNFe ? nota.NFe().Ide.dEmi : QDateTime::currentDateTime();
      const QString pasta = arq.GetPathNFe(data, nota.NFe().Emit.CNPJCPF, nota.NFe().Emit.IE, nota.NFe().Ide.modelo);
      if (!FRetNFeDFe.isEmpty()) FPDFeOwner.Gravar(FNFeChave + QStringLiteral("-NFeDFe.xml"), FRetNFeDFe, pasta);
      const QString anterior = nota.NomeArq;
      if (!anterior.isEmpty() && QFileInfo::exists(anterior)) FPDFeOwner.Gravar(anterior, nota.XMLOriginal());
      if (nota.CalcularNomeArquivoCompleto() != anterior) nota.GravarXML();
      if (ExtrairEventos && !eventos.isEmpty()) SalvarEventos(eventos, versaoDosEventos(eventos));
    }
    return resultado;
  }

  if (FNotasFiscais.Count() == 0 && ExtrairEventos && conf.Arquivos().SalvarEvento &&
      !conteudoElemento(RetWS, QStringLiteral("procEventoNFe")).isEmpty())
    SalvarEventos(eventos, versaoDosEventos(eventos));
  return resultado;
}

void TNFeConsulta::SalvarEventos(QString AEventos, const QString &AVersaoEvento) {
  static const QRegularExpression abre(QStringLiteral("<procEventoNFe\\b"));
  static const QLatin1String fecha("</procEventoNFe>");
  static const QRegularExpression tipoRe(QStringLiteral("<(?:[\\w.-]+:)?tpEvento>([^<]*)<"));
  static const QRegularExpression dataRe(QStringLiteral("<(?:[\\w.-]+:)?dhEvento>([^<]*)<"));
  static const QRegularExpression cnpjRe(QStringLiteral("<(?:[\\w.-]+:)?CNPJ>([^<]*)<"));
  static const QRegularExpression cpfRe(QStringLiteral("<(?:[\\w.-]+:)?CPF>([^<]*)<"));
  for (;;) {
    const QRegularExpressionMatch m = abre.match(AEventos);
    if (!m.hasMatch()) break;
    const qsizetype inicio = m.capturedStart();
    const qsizetype fim = AEventos.indexOf(fecha, inicio);
    if (fim < 0) break;
    const QString evento = AEventos.mid(inicio, fim + fecha.size() - inicio);
    AEventos = AEventos.mid(fim + fecha.size());

    const QString texto = QStringLiteral("<procEventoNFe versao=\"") + AVersaoEvento + QStringLiteral("\" xmlns=\"") +
                          kNamespaceNFe + QStringLiteral("\">") +
                          conteudoElemento(evento, QStringLiteral("procEventoNFe")) +
                          QStringLiteral("</procEventoNFe>");
    const qsizetype id = texto.indexOf(QLatin1String("Id="));
    const QString nome =
        id >= 0 ? texto.mid(id + 6, 52) : QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    bool ok = false;
    const TVORuTipoEvento tipo = StrToTpEventoNFe(ok, tipoRe.match(texto).captured(1).trimmed());
    const QDateTime data = QDateTime::fromString(dataRe.match(texto).captured(1).trimmed().left(19), Qt::ISODate);
    QString emissor = cnpjRe.match(texto).captured(1).trimmed();
    if (emissor.isEmpty()) emissor = cpfRe.match(texto).captured(1).trimmed();
    if (FPConfiguracoesNFe.Arquivos().SalvarEvento) {
      const QString pasta =
          FPConfiguracoesNFe.Arquivos().GetPathEvento(tipo, emissor, QString(), QDateTime(data.date(), QTime(0, 0)));
      FPDFeOwner.Gravar(nome + QStringLiteral("-procEventoNFe.xml"), texto, pasta);
    }
  }
}

QString TNFeConsulta::GerarMsgLog() {
  const QString crlf = QStringLiteral("\r\n");
  return QStringLiteral("Versão Layout: %1 ").arg(Fversao) + crlf +
         QStringLiteral("Identificador: %1 ").arg(FNFeChave) + crlf +
         QStringLiteral("Ambiente: %1 ").arg(pcn::TpAmbToStr(FTpAmb)) + crlf +
         QStringLiteral("Versão Aplicativo: %1 ").arg(FverAplic) + crlf +
         QStringLiteral("Status Código: %1 ").arg(FcStat) + crlf +
         QStringLiteral("Status Descrição: %1 ").arg(FXMotivo) + crlf +
         QStringLiteral("UF: %1 ").arg(pcn::CUFtoUF(FcUF)) + crlf + QStringLiteral("Chave Acesso: %1 ").arg(FNFeChave) +
         crlf + QStringLiteral("Recebimento: %1 ").arg(dataHoraLog(FDhRecbto)) + crlf +
         QStringLiteral("Protocolo: %1 ").arg(FProtocolo) + crlf +
         QStringLiteral("Digest Value: %1 ").arg(FprotNFe.digVal) + crlf;
}

} // namespace nfe
