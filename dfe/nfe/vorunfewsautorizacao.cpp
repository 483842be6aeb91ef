#include "dfe/nfe/vorunfewsautorizacao.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/pcnleitor.h"
#include "dfe/core/vorudfe.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/vorudistdfeint.h"
#include "dfe/core/voruintegrador.h"
#include "dfe/core/voruservicos.h"
#include "dfe/core/voruutil.h"
#include "dfe/nfe/pcnnfe.h"
#include "dfe/nfe/pcnprocnfe.h"
#include "dfe/nfe/vorunfe.h"
#include "dfe/nfe/vorunfeconfiguracoes.h"
#include "dfe/nfe/vorunfeconsulta.h"
#include "dfe/nfe/vorunfenotasfiscais.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace nfe {

using namespace dfe;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

QString dataHoraLog(const QDateTime &dt) {
  return dt.isValid() && dt != DataZero() ? dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

QString semDeclaracao(const QString &AXml) {
  static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^>]*\\?>\\s*"));
  return QString(AXml).remove(decl);
}

// The NFe element of a signed text: what lies outside it (a declaration, a
// wrapper) is not sent.
QString grupoNFe(const QString &AXml) {
  const qsizetype de = AXml.indexOf(QLatin1String("<NFe"));
  if (de < 0) return QString();
  const qsizetype ate = AXml.indexOf(QLatin1String("</NFe>"), de);
  if (ate < 0) return QString();
  return AXml.mid(de, ate - de) + QStringLiteral("</NFe>");
}

// Some authorities send the answer element escaped as text.
QString textoResposta(const QString &ARetWS) {
  return ARetWS.trimmed().startsWith(QLatin1String("&lt;")) ? ParseText(ARetWS) : ARetWS;
}

int codigoUF(const TNotasFiscais &ANotas, const TConfiguracoesNFe &AConf) {
  return ANotas.Count() > 0 ? ANotas[0].NFe().Ide.cUF : AConf.WebServices().UFCodigo();
}

TpcnModeloDF modeloDoLote(const TNotasFiscais &ANotas, const TConfiguracoesNFe &AConf) {
  if (ANotas.Count() == 0) return AConf.Geral().ModeloDF();
  return ANotas[0].NFe().Ide.modelo == 65 ? moNFCe : moNFe;
}

QString mensagemDigest(const QString &AChave) {
  return QStringLiteral("DigestValue do documento ") + AChave + QStringLiteral(" não confere.");
}

} // namespace

// ---------------------------------------------------------------- TNFeWebServiceLote

TNFeWebServiceLote::TNFeWebServiceLote(TVORuNFe &AOwner, TNotasFiscais &ANotasFiscais)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais) {}

void TNFeWebServiceLote::InicializarServico() {
  if (FNotasFiscais.Count() > 0) {
    bool ok = false;
    FVersaoDF = DblToVersaoDF(ok, FNotasFiscais[0].NFe().infNFe.Versao);
  } else
    FVersaoDF = FPConfiguracoesNFe.Geral().VersaoDF();
  FHeaderElementSalvo = HeaderElement;
  FSSLTypeSalvo = FPDFeOwner.SSL().SSLType;
  TNFeWebService::InicializarServico();
  HeaderElement = FVersaoDF < ve400 ? FHeaderElementSalvo : QString();
}

void TNFeWebServiceLote::DefinirURLLote(TLayOut ALayoutAutorizacao, TLayOut ALayoutAntigo) {
  const TpcnModeloDF modelo = modeloDoLote(FNotasFiscais, FPConfiguracoesNFe);
  const int cUF = codigoUF(FNotasFiscais, FPConfiguracoesNFe);
  const TVORuTipoAmbiente ambiente = FPConfiguracoesNFe.WebServices().Ambiente;
  if (FNotasFiscais.Count() > 0 && FNotasFiscais[0].NFe().Ide.tpAmb != ambiente)
    throw EVORuNFeException(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                           "(Configuracoes.WebServices.Ambiente)"));
  VersaoServico.clear();
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  FPLayout = TVORuNFe::EhAutorizacao(FVersaoDF, modelo, cUF) ? ALayoutAutorizacao : ALayoutAntigo;
  QString uf = pcn::CUFtoUF(cUF);
  if (FPConfiguracoesNFe.Geral().FormaEmissao == teSVCAN)
    uf = QStringLiteral("SVC-AN");
  else if (FPConfiguracoesNFe.Geral().FormaEmissao == teSVCRS)
    uf = QStringLiteral("SVC-RS");
  double versao = VersaoDFToDbl(FVersaoDF);
  FPDFeOwner.LerServicoDeParams(ModeloDFToNome(modelo), uf, ambiente, LayOutToServico(FPLayout), versao, URL, Servico,
                                SoapAction);
  VersaoServico = FormatarVersaoDFe(versao);
}

NotaFiscal *TNFeWebServiceLote::DocumentoDaChave(const QString &AChave) const {
  const QString chave = ObterChaveSemPrefixo(AChave);
  if (chave.isEmpty()) return nullptr;
  for (int i = 0; i < FNotasFiscais.Count(); ++i)
    if (FNotasFiscais[i].NumID() == chave) return &FNotasFiscais[i];
  return nullptr;
}

void TNFeWebServiceLote::GerarProcessado(NotaFiscal &ANota, const QString &AXMLProt) {
  TProcNFe proc;
  ConfigurarOpcoesGerador(proc.Gerador().Opcoes);
  proc.XML_NFe = semDeclaracao(ANota.XMLAssinado());
  proc.XML_prot = AXMLProt;
  proc.Versao = VersaoServico;
  proc.GerarXML();
  ANota.setXMLOriginal(proc.Gerador().ArquivoFormatoXML);

  const TArquivosConfNFe &arq = FPConfiguracoesNFe.Arquivos();
  if (!arq.Salvar || (arq.SalvarApenasNFeProcessadas && !ANota.Processada())) return;
  if (!ANota.NomeArq.isEmpty() && QFile::exists(ANota.NomeArq)) FPDFeOwner.Gravar(ANota.NomeArq, ANota.XMLOriginal());
  if (ANota.NomeArq != ANota.CalcularNomeArquivoCompleto()) ANota.GravarXML();
}

// ---------------------------------------------------------------- TNFeRecepcao

TNFeRecepcao::TNFeRecepcao(TVORuNFe &AOwner, TNotasFiscais &ANotasFiscais) : TNFeWebServiceLote(AOwner, ANotasFiscais) {
  Clear();
}

TNFeRecepcao::~TNFeRecepcao() = default;

void TNFeRecepcao::Clear() {
  TNFeWebServiceLote::Clear();
  FPStatus = stNFeRecepcao;
  FPLayout = LayNfeRecepcao;
  ArqEnv = QStringLiteral("env-lot");
  ArqResp = QStringLiteral("rec");
  Fversao.clear();
  FverAplic.clear();
  FxMotivo.clear();
  FRecibo.clear();
  FProtocolo.clear();
  FchNFe.clear();
  FTMed = 0;
  FcStat = 0;
  FdhRecbto = QDateTime();
  FTpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
  FcUF = FPConfiguracoesNFe.WebServices().UFCodigo();
  FNFeRetornoSincrono =
      std::make_unique<TRetConsSitNFe>(VersaoServico.isEmpty() ? QStringLiteral("4.00") : VersaoServico);
  FNFeRetorno = std::make_unique<pcn::TretEnvDFe>();
}

void TNFeRecepcao::InicializarServico() {
  const int n = FNotasFiscais.Count();
  if (FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe) {
    Sincrono = true;
    if (n > 1)
      FPDFeOwner.GerarException(
          QStringLiteral("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. Quantidade atual: ") +
          QString::number(n));
  } else if (n > 50)
    FPDFeOwner.GerarException(
        QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: ") +
        QString::number(n));
  TNFeWebServiceLote::InicializarServico();
}

void TNFeRecepcao::DefinirURL() {
  DefinirURLLote(LayNfeAutorizacao, LayNfeRecepcao);
  FTpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
}

void TNFeRecepcao::DefinirServicoEAction() {
  const QString wsdl = GetUrlWsd();
  if (FPLayout != LayNfeAutorizacao) {
    Servico = wsdl + QStringLiteral("NfeRecepcao2");
    SoapAction = Servico;
  } else if (FVersaoDF < ve400) {
    Servico = wsdl + QStringLiteral("NfeAutorizacao");
    SoapAction = Servico;
  } else {
    if (Servico.isEmpty()) Servico = wsdl + QStringLiteral("NFeAutorizacao4");
    if (SoapAction.isEmpty()) SoapAction = Servico + QStringLiteral("/nfeAutorizacaoLote");
  }
  if (Zipado) {
    SoapAction += FVersaoDF < ve400 ? QStringLiteral("LoteZip") : QStringLiteral("ZIP");
    BodyElement = QStringLiteral("nfeDadosMsgZip");
  } else
    BodyElement = QStringLiteral("nfeDadosMsg");
}

void TNFeRecepcao::DefinirDadosMsg() {
  QString indSinc;
  if (FPLayout == LayNfeAutorizacao || FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe || FVersaoDF >= ve310)
    indSinc =
        QStringLiteral("<indSinc>") + (Sincrono ? QLatin1Char('1') : QLatin1Char('0')) + QStringLiteral("</indSinc>");
  QString notas;
  for (int i = 0; i < FNotasFiscais.Count(); ++i)
    notas += grupoNFe(FNotasFiscais[i].XMLAssinado());

  DadosMsg = QStringLiteral("<enviNFe xmlns=\"") + FPVORuNFe.GetNameSpaceURI() + QStringLiteral("\" versao=\"") +
             VersaoServico + QStringLiteral("\"><idLote>") + Lote() + QStringLiteral("</idLote>") + indSinc + notas +
             QStringLiteral("</enviNFe>");

  if (Zipado) {
    // The text declares UTF-8, so its bytes are UTF-8: names and addresses
    // with accents reach the authority as they were signed.
    const QByteArray xml = (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + DadosMsg).toUtf8();
    DadosMsg = QString::fromLatin1(CompactarGZip(xml).toBase64());
  }

  if (DadosMsg.size() > 512000)
    FPDFeOwner.GerarException(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ") +
                              QString::number(DadosMsg.size() / 1024) + QStringLiteral(" Kbytes"));
  FRecibo.clear();
}

void TNFeRecepcao::DefinirDadosIntegrador() {
  TNFeWebServiceLote::DefinirDadosIntegrador();
  TVORuIntegrador *i = FPDFeOwner.Integrador();
  if (!i || FNotasFiscais.Count() == 0) return;
  const TNFe &n = FNotasFiscais[0].NFe();
  i->SetParametro(QStringLiteral("versaoDados"), FormatarVersaoDFe(n.infNFe.Versao));
  i->SetParametro(QStringLiteral("NumeroNFCe"), ObterChaveSemPrefixo(n.infNFe.ID));
  i->SetParametro(QStringLiteral("DataHoraNFCeGerado"), n.Ide.dEmi.toString(QStringLiteral("yyyyMMddHHmmss")));
  i->SetParametro(QStringLiteral("ValorNFCe"), n.Total.ICMSTot.vNF.toFixed(2));
  i->SetNomeMetodo(QStringLiteral("NfeAutorizacaoLote12"), FPConfiguracoesNFe.WebServices().Ambiente == taHomologacao);
}

bool TNFeRecepcao::LeituraAssincrona() const {
  return !Sincrono || (FPConfiguracoesNFe.Geral().ModeloDF() == moNFe && FVersaoDF < ve310);
}

bool TNFeRecepcao::TratarResposta() {
  RetWS = ExtrairResultado({QStringLiteral("nfeAutorizacaoLoteResult"), QStringLiteral("nfeAutorizacaoResult"),
                            QStringLiteral("nfeAutorizacaoLoteZipResult"), QStringLiteral("nfeResultMsg"),
                            QStringLiteral("nfeResultMsgZip"), QStringLiteral("nfeRecepcaoLote2Result")});
  VerificarSemResposta();

  if (!LeituraAssincrona()) return TratarRespostaSincrona();

  pcn::TretEnvDFe &r = *FNFeRetorno;
  r.XmlRetorno = textoResposta(RetWS);
  r.LerXml();
  Fversao = r.versao;
  FTpAmb = r.tpAmb;
  FverAplic = r.verAplic;
  FcStat = r.cStat;
  FxMotivo = r.xMotivo;
  FcUF = r.cUF;
  FdhRecbto = r.infRec.dhRecbto;
  FTMed = r.infRec.tMed;
  FRecibo = r.infRec.nRec;
  Msg = FxMotivo;
  return FcStat == 103;
}

bool TNFeRecepcao::TratarRespostaSincrona() {
  // The synchronous answer carries its protocol as a situation answer does.
  QString texto = textoResposta(RetWS);
  if (texto.contains(QLatin1String("retEnviNFe"), Qt::CaseInsensitive))
    texto.replace(QStringLiteral("retEnviNFe"), QStringLiteral("retConsSitNFe"), Qt::CaseInsensitive);
  else if (texto.contains(QLatin1String("retConsReciNFe"), Qt::CaseInsensitive))
    texto.replace(QStringLiteral("retConsReciNFe"), QStringLiteral("retConsSitNFe"), Qt::CaseInsensitive);
  TRetConsSitNFe &r = *FNFeRetornoSincrono;
  r.XmlRetorno = texto;
  r.LerXml();

  Fversao = r.versao;
  FTpAmb = r.tpAmb;
  FverAplic = r.verAplic;
  FdhRecbto = r.dhRecbto;
  FcUF = r.cUF;
  FRecibo = r.nRec;
  if (FRecibo.isEmpty()) {
    // A synchronous request answered with a receipt carries it in infRec.
    pcn::TLeitor leitor;
    leitor.Arquivo = texto;
    leitor.Grupo = texto;
    FRecibo = leitor.rCampo(tcStr, QStringLiteral("nRec")).toString();
  }
  const dfe::TProcDFe &prot = r.protNFe;
  FcStat = prot.cStat > 0 ? prot.cStat : r.cStat;
  FxMotivo = !prot.xMotivo.isEmpty() ? prot.xMotivo : r.xMotivo;
  FchNFe = r.chNfe;
  Msg = FxMotivo;
  ArqResp = FRecibo.isEmpty() ? QStringLiteral("pro-lot") : QStringLiteral("pro-rec");

  if (r.cStat != 104 || !TVORuNFe::CstatProcessado(prot.cStat)) return false;

  FProtocolo = prot.nProt;
  NotaFiscal *nota = DocumentoDaChave(prot.chDFe);
  if (!nota) return true;
  const QString chave = ObterChaveSemPrefixo(prot.chDFe);
  if (!prot.digVal.isEmpty() && prot.digVal != nota->NFe().signature.DigestValue) {
    if (FPConfiguracoesNFe.Geral().ValidarDigest) throw EVORuNFeException(mensagemDigest(chave));
    // Accepted as the settings ask, but never in silence.
    FazerLog(QStringLiteral("AVISO: ") + mensagemDigest(chave), true);
    Msg += kCRLF + mensagemDigest(chave);
  }
  TProcNFe &p = nota->NFe().procNFe;
  p.tpAmb = r.tpAmb;
  p.verAplic = r.verAplic;
  p.chNFe = prot.chDFe;
  p.dhRecbto = prot.dhRecbto;
  p.nProt = prot.nProt;
  p.digVal = prot.digVal;
  p.cStat = prot.cStat;
  p.xMotivo = prot.xMotivo;
  p.cMsg = prot.cMsg;
  p.xMsg = prot.xMsg;
  p.XML_prot = r.XMLprotNFe;
  GerarProcessado(*nota, r.XMLprotNFe);
  return true;
}

QString TNFeRecepcao::GerarMsgLog() {
  if (!LeituraAssincrona())
    return QStringLiteral("Versão Layout: %1 ").arg(Fversao) + kCRLF +
           QStringLiteral("Ambiente: %1 ").arg(pcn::TpAmbToStr(FTpAmb)) + kCRLF +
           QStringLiteral("Versão Aplicativo: %1 ").arg(FverAplic) + kCRLF +
           QStringLiteral("Status Código: %1 ").arg(FcStat) + kCRLF +
           QStringLiteral("Status Descrição: %1 ").arg(FxMotivo) + kCRLF +
           QStringLiteral("UF: %1 ").arg(pcn::CUFtoUF(FcUF)) + kCRLF +
           QStringLiteral("dhRecbto: %1 ").arg(dataHoraLog(FdhRecbto)) + kCRLF +
           QStringLiteral("chNFe: %1 ").arg(FchNFe);
  return QStringLiteral("Versão Layout: %1 ").arg(Fversao) + kCRLF +
         QStringLiteral("Ambiente: %1 ").arg(pcn::TpAmbToStr(FTpAmb)) + kCRLF +
         QStringLiteral("Versão Aplicativo: %1 ").arg(FverAplic) + kCRLF +
         QStringLiteral("Status Código: %1 ").arg(FcStat) + kCRLF +
         QStringLiteral("Status Descrição: %1 ").arg(FxMotivo) + kCRLF +
         QStringLiteral("UF: %1 ").arg(pcn::CUFtoUF(FcUF)) + kCRLF + QStringLiteral("Recibo: %1 ").arg(FRecibo) +
         kCRLF + QStringLiteral("Recebimento: %1 ").arg(dataHoraLog(FdhRecbto)) + kCRLF +
         QStringLiteral("Tempo Médio: %1 ").arg(FTMed);
}

QString TNFeRecepcao::GerarPrefixoArquivo() {
  if (!LeituraAssincrona() && !Recibo().isEmpty()) return Recibo();
  return Lote();
}

// ---------------------------------------------------------------- TNFeRecibo

TNFeRecibo::TNFeRecibo(TVORuNFe &AOwner, TNotasFiscais &ANotasFiscais) : TNFeWebServiceLote(AOwner, ANotasFiscais) {
  Clear();
}

TNFeRecibo::~TNFeRecibo() = default;

void TNFeRecibo::Clear() {
  TNFeWebServiceLote::Clear();
  FPStatus = stNFeRecibo;
  FPLayout = LayNfeRetRecepcao;
  ArqEnv = QStringLiteral("ped-rec");
  ArqResp = QStringLiteral("pro-rec");
  FverAplic.clear();
  FxMotivo.clear();
  Fversao.clear();
  FxMsg.clear();
  FcStat = 0;
  FcMsg = 0;
  FTpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
  FcUF = FPConfiguracoesNFe.WebServices().UFCodigo();
  FNFeRetorno = std::make_unique<pcn::TRetConsReciDFe>(QStringLiteral("NFe"));
}

void TNFeRecibo::DefinirURL() { DefinirURLLote(LayNfeRetAutorizacao, LayNfeRetRecepcao); }

void TNFeRecibo::DefinirServicoEAction() {
  const QString wsdl = GetUrlWsd();
  if (FPLayout != LayNfeRetAutorizacao) {
    Servico = wsdl + QStringLiteral("NfeRetRecepcao2");
    SoapAction = Servico;
  } else if (FVersaoDF < ve400) {
    Servico = wsdl + QStringLiteral("NfeRetAutorizacao");
    SoapAction = Servico;
  } else {
    if (Servico.isEmpty()) Servico = wsdl + QStringLiteral("NFeRetAutorizacao4");
    if (SoapAction.isEmpty()) SoapAction = Servico + QStringLiteral("/nfeRetAutorizacaoLote");
  }
}

void TNFeRecibo::DefinirDadosIntegrador() {
  TNFeWebServiceLote::DefinirDadosIntegrador();
  TVORuIntegrador *i = FPDFeOwner.Integrador();
  if (!i) return;
  i->SetParametro(QStringLiteral("versaoDados"),
                  FormatarVersaoDFe(VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF())));
  i->SetNomeMetodo(QStringLiteral("NfeRetAutorizacaoLote12"),
                   FPConfiguracoesNFe.WebServices().Ambiente == taHomologacao);
}

void TNFeRecibo::DefinirDadosMsg() {
  pcn::TConsReciDFe cons(VersaoServico, QStringLiteral("xmlns=\"") + FPVORuNFe.GetNameSpaceURI() + QLatin1Char('"'),
                         QStringLiteral("NFe"));
  ConfigurarOpcoesGerador(cons.Gerador.Opcoes);
  cons.tpAmb = FTpAmb;
  cons.nRec = Recibo();
  cons.GerarXML();
  DadosMsg = cons.Gerador.ArquivoFormatoXML;
}

void TNFeRecibo::LerResposta() {
  RetWS = ExtrairResultado({QStringLiteral("nfeRetAutorizacaoResult"), QStringLiteral("nfeRetAutorizacaoLoteResult"),
                            QStringLiteral("nfeResultMsg"), QStringLiteral("nfeRetRecepcao2Result")});
  VerificarSemResposta();
  pcn::TRetConsReciDFe &r = *FNFeRetorno;
  r.Leitor.Arquivo = textoResposta(RetWS);
  r.LerXML();
  Fversao = r.versao;
  FTpAmb = r.tpAmb;
  FverAplic = r.verAplic;
  FcStat = r.cStat;
  FcUF = r.cUF;
  FxMotivo = r.xMotivo;
  FcMsg = r.cMsg;
  FxMsg = r.xMsg;
  Msg = FxMotivo;
}

bool TNFeRecibo::TratarResposta() {
  LerResposta();
  return FcStat == 104;
}

QString TNFeRecibo::GerarMsgLog() {
  return QStringLiteral("Versão Layout: %1 ").arg(Fversao) + kCRLF +
         QStringLiteral("Ambiente: %1 ").arg(pcn::TpAmbToStr(FTpAmb)) + kCRLF +
         QStringLiteral("Versão Aplicativo: %1 ").arg(FverAplic) + kCRLF +
         QStringLiteral("Recibo: %1 ").arg(FNFeRetorno->nRec) + kCRLF +
         QStringLiteral("Status Código: %1 ").arg(FcStat) + kCRLF +
         QStringLiteral("Status Descrição: %1 ").arg(FxMotivo) + kCRLF +
         QStringLiteral("UF: %1 ").arg(pcn::CUFtoUF(FcUF)) + kCRLF;
}

// ---------------------------------------------------------------- TNFeRetRecepcao

TNFeRetRecepcao::TNFeRetRecepcao(TVORuNFe &AOwner, TNotasFiscais &ANotasFiscais) : TNFeRecibo(AOwner, ANotasFiscais) {
  Clear();
  Aguardar = [](unsigned ms) { QThread::msleep(ms); };
}

void TNFeRetRecepcao::Clear() {
  // The protocols attached by an earlier run stay on their documents: they
  // are the documents' authorisation, whatever this service is asked next.
  TNFeRecibo::Clear();
  FPStatus = stNFeRetRecepcao;
  FProtocolo.clear();
  FChaveNFe.clear();
}

bool TNFeRetRecepcao::TratarResposta() {
  LerResposta();
  return FcStat == 105;
}

void TNFeRetRecepcao::FinalizarServico() {
  // The polling announces its own end; only the per-call settings come back.
  FPDFeOwner.SSL().SSLType = FSSLTypeSalvo;
  HeaderElement = FHeaderElementSalvo;
}

QString TNFeRetRecepcao::GerarPrefixoArquivo() { return Recibo(); }

QString TNFeRetRecepcao::GerarMsgLog() {
  return TNFeRecibo::GerarMsgLog() + QStringLiteral("cMsg: %1 ").arg(FcMsg) + kCRLF +
         QStringLiteral("xMsg: %1 ").arg(FxMsg) + kCRLF;
}

bool TNFeRetRecepcao::Executar() {
  FPVORuNFe.SetStatus(stNFeRetRecepcao);
  struct Encerrar {
    TVORuNFe &c;
    ~Encerrar() { c.SetStatus(stIdle); }
  } encerrar{FPVORuNFe};

  const TWebServicesConf &ws = FPConfiguracoesNFe.WebServices();
  if (ws.AguardarConsultaRet > 0) Aguardar(ws.AguardarConsultaRet);
  const unsigned intervalo = qMax(ws.IntervaloTentativas(), 1000u);
  bool emProcessamento = TDFeWebService::Executar();
  for (int feitas = 0; emProcessamento && feitas < ws.Tentativas(); ++feitas) {
    Aguardar(intervalo);
    emProcessamento = TDFeWebService::Executar();
  }
  if (FcStat != 104) return false;
  return TratarRespostaFinal();
}

bool TNFeRetRecepcao::TratarRespostaFinal() {
  const pcn::TProtDFeCollection &prots = FNFeRetorno->ProtDFe;
  if (prots.Count() > 0) {
    FxMotivo = prots.Items(0).xMotivo;
    Msg = FxMotivo;
  }

  // Every digest is checked before any document changes, so a mismatch
  // leaves the whole batch as it was.
  struct Par {
    const pcn::TProtDFeCollectionItem *prot;
    NotaFiscal *nota;
  };
  std::vector<Par> pares;
  QStringList avisos;
  for (int i = 0; i < prots.Count(); ++i) {
    const pcn::TProtDFeCollectionItem &p = prots.Items(i);
    NotaFiscal *nota = DocumentoDaChave(p.chDFe);
    if (!nota) continue;
    if (!p.digVal.isEmpty() && p.digVal != nota->NFe().signature.DigestValue) {
      const QString texto = mensagemDigest(ObterChaveSemPrefixo(p.chDFe));
      if (FPConfiguracoesNFe.Geral().ValidarDigest) throw EVORuNFeException(texto);
      FazerLog(QStringLiteral("AVISO: ") + texto, true);
      avisos << texto;
    }
    pares.push_back({&p, nota});
  }

  for (const Par &par : pares) {
    const pcn::TProtDFeCollectionItem &p = *par.prot;
    TProcNFe &proc = par.nota->NFe().procNFe;
    proc.tpAmb = p.tpAmb;
    proc.verAplic = p.verAplic;
    proc.chNFe = p.chDFe;
    proc.dhRecbto = p.dhRecbto;
    proc.nProt = p.nProt;
    proc.digVal = p.digVal;
    proc.cStat = p.cStat;
    proc.xMotivo = p.xMotivo;
    proc.cMsg = p.cMsg;
    proc.xMsg = p.xMsg;
    proc.XML_prot = p.XMLprotDFe;
    if (TVORuNFe::CstatConfirmada(p.cStat)) GerarProcessado(*par.nota, p.XMLprotDFe);
  }

  bool algumaConfirmada = false;
  QString naoConfirmadas;
  for (int i = 0; i < FNotasFiscais.Count(); ++i) {
    const NotaFiscal &n = FNotasFiscais[i];
    if (n.Confirmada())
      algumaConfirmada = true;
    else
      naoConfirmadas += QString::number(n.NFe().Ide.nNF) + QStringLiteral("->") + QString::number(n.cStat()) +
                        QLatin1Char('-') + n.Msg() + kCRLF;
  }
  if (!naoConfirmadas.isEmpty()) Msg = QStringLiteral("Nota(s) não confirmadas:") + kCRLF + naoConfirmadas;
  for (const QString &a : avisos)
    Msg += (Msg.endsWith(kCRLF) ? QString() : kCRLF) + a;

  if (prots.Count() > 0) {
    const pcn::TProtDFeCollectionItem &p = prots.Items(0);
    FChaveNFe = p.chDFe;
    FProtocolo = p.nProt;
    FcStat = p.cStat;
  }
  return algumaConfirmada;
}

// ---------------------------------------------------------------- TWebServices

TNFeRecepcao &TWebServices::Enviar() const {
  if (!FEnviar) FEnviar = std::make_unique<TNFeRecepcao>(FVORuNFe, FVORuNFe.NotasFiscais());
  return *FEnviar;
}

TNFeRetRecepcao &TWebServices::Retorno() const {
  if (!FRetorno) FRetorno = std::make_unique<TNFeRetRecepcao>(FVORuNFe, FVORuNFe.NotasFiscais());
  return *FRetorno;
}

TNFeRecibo &TWebServices::Recibo() const {
  if (!FRecibo) FRecibo = std::make_unique<TNFeRecibo>(FVORuNFe, FVORuNFe.NotasFiscais());
  return *FRecibo;
}

bool TWebServices::Envia(const QString &ALote, bool ASincrono, bool AZipado) {
  TNFeRecepcao &envio = Enviar();
  TNFeRetRecepcao &retorno = Retorno();
  envio.Clear();
  retorno.Clear();
  envio.setLote(ALote);
  envio.Sincrono = ASincrono;
  envio.Zipado = AZipado;
  if (!envio.Executar()) FVORuNFe.GerarException(envio.Msg);
  // The mode the batch went in: an NFC-e is always synchronous.
  if (envio.Sincrono && (envio.Recibo().isEmpty() || envio.cStat() != 103)) return true;
  retorno.setRecibo(envio.Recibo());
  if (!retorno.Executar()) FVORuNFe.GerarException(retorno.Msg);
  return true;
}

} // namespace nfe
