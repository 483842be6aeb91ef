#include "dfe/nfe/vorunfewseventos.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/voruintegrador.h"
#include "dfe/core/voruservicos.h"
#include "dfe/core/voruutil.h"
#include "dfe/nfe/pcnenvevento.h"
#include "dfe/nfe/pcnretenvevento.h"
#include "dfe/nfe/vorunfe.h"
#include "dfe/nfe/vorunfeconfiguracoes.h"
#include "dfe/nfe/vorunfenotasfiscais.h"
#include "platform/rtl/files.h"

#include <QRegularExpression>

namespace nfe {

using namespace dfe;

namespace {

const QString kNamespaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

QString semDeclaracao(const QString &AXML) {
  static const QRegularExpression decl(QStringLiteral("<\\?xml[^>]*\\?>"));
  return QString(AXML).remove(decl);
}

// The first whole element of that local name (any prefix), tags included.
QString elementoInteiro(const QString &AXML, const QString &ANome, int ADesde = 0) {
  const QRegularExpression re(QStringLiteral("<(?:[\\w.-]+:)?") + ANome + QStringLiteral("[\\s>].*?</(?:[\\w.-]+:)?") +
                                  ANome + QStringLiteral("\\s*>"),
                              QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = re.match(AXML, ADesde);
  return m.hasMatch() ? m.captured(0) : QString();
}

// The content of the first element of that local name (any prefix).
QString conteudo(const QString &AXML, const QString &ANome) {
  const QRegularExpression re(QStringLiteral("<(?:[\\w.-]+:)?") + ANome +
                                  QStringLiteral("(?:\\s[^>]*)?>(.*)</(?:[\\w.-]+:)?") + ANome +
                                  QStringLiteral("\\s*>"),
                              QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = re.match(AXML);
  return m.hasMatch() ? m.captured(1) : QString();
}

bool eventoClassicoDaUF(TVORuTipoEvento t) {
  switch (t) {
  case teCCe:
  case teCancelamento:
  case teCancSubst:
  case tePedProrrog1:
  case tePedProrrog2:
  case teCanPedProrrog1:
  case teCanPedProrrog2:
    return true;
  default:
    return false;
  }
}

} // namespace

TRotaEvento RotaDoEvento(TVORuTipoEvento APrimeiro, const QString &AChave, TpcnModeloDF AModeloConfigurado,
                         TVORuTipoEmissao AFormaEmissao, int AUFCodigo) {
  TRotaEvento r;
  const QString chave = ObterChaveSemPrefixo(AChave.trimmed());
  const QString modelo = chave.mid(20, 2);
  r.Modelo = modelo == QLatin1String("55") ? moNFe : modelo == QLatin1String("65") ? moNFCe : AModeloConfigurado;
  const QString ufChave = pcn::CUFtoUF(chave.left(2).toInt());
  r.UF = AFormaEmissao == teSVCAN   ? QStringLiteral("SVC-AN")
         : AFormaEmissao == teSVCRS ? QStringLiteral("SVC-RS")
                                    : ufChave;
  if (APrimeiro == teEPECNFe && AUFCodigo == 35 && AModeloConfigurado == moNFCe) {
    r.Layout = LayNFCeEPEC;
    return r;
  }
  if (!eventoClassicoDaUF(APrimeiro)) {
    r.Layout = LayNFeEventoAN;
    r.UF = QStringLiteral("AN");
  }
  switch (APrimeiro) {
  case teInsucessoEntregaNFe:
  case teCancInsucessoEntregaNFe:
    r.Layout = LayNFeEvento;
    r.UF = QStringLiteral("SVRS");
    break;
  case teConcFinanceira:
  case teCancConcFinanceira:
    // The reconciliation of an NF-e goes to SVRS, of an NFC-e to its state:
    // the document's own model decides.
    r.Layout = LayNFeEvento;
    r.UF = r.Modelo == moNFe ? QStringLiteral("SVRS") : ufChave;
    break;
  default:
    if (APrimeiro >= teCancGenerico && APrimeiro <= teAtualizacaoDataPrevisaoEntrega) {
      r.Layout = LayNFeEvento;
      r.UF = QStringLiteral("SVRS");
    }
    break;
  }
  return r;
}

TSchemaNFe SchemaDoEvento(TVORuTipoEvento t) {
  switch (t) {
  case teCCe:
    return schEnvCCe;
  case teCancelamento:
    return schcancNFe;
  case teCancSubst:
    return schCancSubst;
  case teEPECNFe:
    return schEnvEPEC;
  case tePedProrrog1:
    return schPedProrrog1;
  case tePedProrrog2:
    return schPedProrrog2;
  case teCanPedProrrog1:
    return schCanPedProrrog1;
  case teCanPedProrrog2:
    return schCanPedProrrog2;
  case teManifDestConfirmacao:
    return schManifDestConfirmacao;
  case teManifDestCiencia:
    return schManifDestCiencia;
  case teManifDestDesconhecimento:
    return schManifDestDesconhecimento;
  case teManifDestOperNaoRealizada:
    return schManifDestOperNaoRealizada;
  case teComprEntregaNFe:
    return schCompEntrega;
  case teCancComprEntregaNFe:
    return schCancCompEntrega;
  case teAtorInteressadoNFe:
    return schAtorInteressadoNFe;
  case teInsucessoEntregaNFe:
    return schInsucessoEntregaNFe;
  case teCancInsucessoEntregaNFe:
    return schCancInsucessoEntregaNFe;
  case teConcFinanceira:
    return schConcFinanceira;
  case teCancConcFinanceira:
    return schCancConcFinanceira;
  case teCancGenerico:
    return schCancGenerico;
  case tePagIntegLibCredPresAdq:
    return schPagIntegLibCredPresAdq;
  case teImporALCZFM:
    return schImporALCZFM;
  case tePerecPerdaRouboFurtoTranspContratFornec:
    return schPerecPerdaRouboFurtoTranspContratFornec;
  case teFornecNaoRealizPagAntec:
    return schFornecNaoRealizPagAntec;
  case teSolicApropCredPres:
    return schSolicApropCredPres;
  case teDestItemConsPessoal:
    return schDestItemConsPessoal;
  case tePerecPerdaRouboFurtoTranspContratAqu:
    return schPerecPerdaRouboFurtoTranspContratAqu;
  case teAceiteDebitoApuracaoNotaCredito:
    return schAceiteDebitoApuracaoNotaCredito;
  case teImobilizacaoItem:
    return schImobilizacaoItem;
  case teSolicApropCredCombustivel:
    return schSolicApropCredCombustivel;
  case teSolicApropCredBensServicos:
    return schSolicApropCredBensServicos;
  case teManifPedTransfCredIBSSucessao:
    return schManifPedTransfCredIBSSucessao;
  case teManifPedTransfCredCBSSucessao:
    return schManifPedTransfCredCBSSucessao;
  case teAtualizacaoDataPrevisaoEntrega:
    return schAtualizacaoDataPrevisaoEntrega;
  default:
    return schErro;
  }
}

TNFeEnvEvento::TNFeEnvEvento(TVORuNFe &AOwner, TEventoNFe &AEvento)
    : TNFeWebService(AOwner), Evento(AEvento), FEventoRetorno(std::make_unique<TRetEventoNFe>()) {
  Clear();
}

TNFeEnvEvento::~TNFeEnvEvento() = default;

void TNFeEnvEvento::Clear() {
  TNFeWebService::Clear();
  FPStatus = stNFeEvento;
  FPLayout = LayNFeEvento;
  ArqEnv = QStringLiteral("ped-eve");
  ArqResp = QStringLiteral("eve");
  cStat = 0;
  xMotivo.clear();
  CNPJ.clear();
  TpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
  FEventoRetorno = std::make_unique<TRetEventoNFe>();
  FEventosAssinados.clear();
}

QString TNFeEnvEvento::GerarPathEvento(const QString &ACNPJ, const QString &AIE) {
  const TVORuTipoEvento tipo = Evento.Evento.Count() > 0 ? Evento.Evento[0].InfEvento.tpEvento : teNaoMapeado;
  return FPConfiguracoesNFe.Arquivos().GetPathEvento(tipo, ACNPJ, AIE);
}

QString TNFeEnvEvento::GerarPrefixoArquivo() { return QString::number(idLote); }

void TNFeEnvEvento::DefinirURL() {
  if (Evento.Evento.Count() == 0) throw EVORuNFeException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
  const TInfEvento &primeiro = Evento.Evento[0].InfEvento;
  CNPJ = primeiro.CNPJ;
  TpAmb = primeiro.tpAmb;
  IE = primeiro.detEvento.IE;
  const TGeralConfNFe &g = FPConfiguracoesNFe.Geral();
  const TRotaEvento rota = RotaDoEvento(primeiro.tpEvento, primeiro.chNFe, g.ModeloDF(), g.FormaEmissao,
                                        FPConfiguracoesNFe.WebServices().UFCodigo());
  FPLayout = rota.Layout;
  FModelo = rota.Modelo;
  VersaoServico.clear();
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  double versao = VersaoDFToDbl(g.VersaoDF());
  FPVORuNFe.LerServicoDeParams(ModeloDFToNome(rota.Modelo), rota.UF, TpAmb, LayOutToServico(FPLayout), versao, URL,
                               Servico, SoapAction);
  VersaoServico = FormatarVersaoDFe(versao);
}

void TNFeEnvEvento::DefinirServicoEAction() {
  if (FPConfiguracoesNFe.Geral().VersaoDF() < ve400) {
    Servico = GetUrlWsd() + QStringLiteral("RecepcaoEvento");
    SoapAction = Servico;
    return;
  }
  if (Servico.isEmpty()) Servico = GetUrlWsd() + QStringLiteral("NFeRecepcaoEvento4");
  if (SoapAction.isEmpty()) SoapAction = Servico + QStringLiteral("/nfeRecepcaoEvento");
}

void TNFeEnvEvento::DefinirDadosMsg() {
  TEventoNFe req;
  req.idLote = idLote;
  QList<TSchemaNFe> schemas;
  for (const auto &origem : Evento.Evento) {
    const TInfEvento &s = origem.InfEvento;
    TInfEvento &d = req.Evento.New().InfEvento;
    d.tpAmb = TpAmb;
    d.CNPJ = s.CNPJ;
    d.setcOrgao(s.cOrgao());
    d.chNFe = s.chNFe;
    d.dhEvento = s.dhEvento;
    d.tpEvento = s.tpEvento;
    d.nSeqEvento = s.nSeqEvento;
    d.versaoEvento = s.versaoEvento;
    // The writer reads only the fields of each kind; the conditions of use
    // go through their setter, which never leaves them empty.
    d.detEvento = s.detEvento;
    d.detEvento.setxCondUso(s.detEvento.xCondUso());
    schemas << SchemaDoEvento(s.tpEvento);
  }
  req.Versao = VersaoServico;
  ConfigurarOpcoesWriter(req.Opcoes());
  req.GerarXml();
  const QString xml = req.XmlEnvio;

  // Every evento is signed on its own, then the batch is put back together.
  const int inicio = xml.indexOf(QLatin1String("<evento "));
  const QString cabecalho = inicio < 0 ? QString() : xml.left(inicio);
  static const QRegularExpression fechaLote(QStringLiteral("</(?:[\\w.-]+:)?envEvento\\s*>"),
                                            QRegularExpression::CaseInsensitiveOption);
  const int fim = xml.indexOf(fechaLote);
  QString corpo = inicio < 0 ? QString() : xml.mid(inicio, (fim < 0 ? xml.size() : fim) - inicio);
  QStringList eventos;
  while (!corpo.isEmpty()) {
    const int f = corpo.indexOf(QLatin1String("</evento>"));
    if (f < 0) break;
    eventos << corpo.left(f + 9);
    corpo = corpo.mid(f + 9);
  }
  FEventosAssinados.clear();
  for (const QString &evento : std::as_const(eventos)) {
    DadosMsg.clear();
    AssinarXML(evento, QStringLiteral("evento"), QStringLiteral("infEvento"),
               QStringLiteral("Falha ao assinar o Envio de Evento "));
    // A signing failure a log handler took still sends nothing.
    if (DadosMsg.isEmpty()) throw EVORuNFeException(QStringLiteral("Falha ao assinar o Envio de Evento "));
    // A declaration kept by the signer would break the batch it goes into.
    FEventosAssinados << semDeclaracao(DadosMsg);
  }
  DadosMsg = cabecalho + FEventosAssinados.join(QString()) + QStringLiteral("</envEvento>");

  QString erro;
  const bool valido =
      FPDFeOwner.SSL().Validar(DadosMsg, FPVORuNFe.GerarNomeArqSchema(FPLayout, VersaoServico.toDouble()), erro);
  const bool semSchema = schemas.contains(schErro);
  if (!valido || semSchema) {
    if (semSchema && erro.isEmpty()) erro = QStringLiteral("Schema do Evento não foi definido");
    throw EVORuNFeException(QStringLiteral("Falha na validação da Mensagem do Evento: ") + erro);
  }
  ValidarDetalhes(eventos, schemas);

  for (int i = 0; i < Evento.Evento.Count() && i < req.Evento.Count(); ++i)
    Evento.Evento[i].InfEvento.id = req.Evento[i].InfEvento.id;
}

// Each event's detail against the schema of its own kind, so a correction
// letter sent with a cancellation is checked as a correction letter.
void TNFeEnvEvento::ValidarDetalhes(const QStringList &AEventos, const QList<TSchemaNFe> &ASchemas) {
  for (int i = 0; i < AEventos.size() && i < ASchemas.size(); ++i) {
    const QString detalhe = QStringLiteral("<detEvento versao=\"") + VersaoServico + QStringLiteral("\" xmlns=\"") +
                            kNamespaceNFe + QStringLiteral("\">") + conteudo(AEventos[i], QStringLiteral("detEvento")) +
                            QStringLiteral("</detEvento>");
    QString erro;
    if (!FPDFeOwner.SSL().Validar(detalhe, FPVORuNFe.GerarNomeArqSchemaEvento(ASchemas[i], VersaoServico.toDouble()),
                                  erro))
      throw EVORuNFeException(QStringLiteral("Falha na validação dos dados do Evento: ") + erro);
  }
}

void TNFeEnvEvento::DefinirDadosIntegrador() {
  TNFeWebService::DefinirDadosIntegrador();
  TVORuIntegrador *i = FPDFeOwner.Integrador();
  if (!i) return;
  if (Evento.Evento.Count() > 0 && Evento.Evento[0].InfEvento.tpEvento == teCancelamento &&
      FPVORuNFe.NotasFiscais().Count() > 0) {
    const TNFe &n = FPVORuNFe.NotasFiscais().Items(0).NFe();
    i->SetParametro(QStringLiteral("versaoDados"), QString::number(n.infNFe.Versao, 'f', 2));
    i->SetParametro(QStringLiteral("NumeroNFCe"), ObterChaveSemPrefixo(n.infNFe.ID));
    i->SetParametro(QStringLiteral("DataHoraNFCeGerado"), n.Ide.dEmi.toString(QStringLiteral("yyyyMMddHHmmss")));
    i->SetParametro(QStringLiteral("ValorNFCe"), QString::number(n.Total.ICMSTot.vNF.toDouble(), 'f', 2));
  }
  i->SetNomeMetodo(QStringLiteral("RecepcaoEvento"), FPConfiguracoesNFe.WebServices().Ambiente == taHomologacao);
}

bool TNFeEnvEvento::TratarResposta() {
  Evento.idLote = idLote;
  RetWS = ExtrairResultado({QStringLiteral("nfeRecepcaoEventoResult"), QStringLiteral("nfeRecepcaoEventoNFResult"),
                            QStringLiteral("nfeResultMsg")});
  VerificarSemResposta();
  FEventoRetorno->XmlRetorno = RetWS;
  FEventoRetorno->LerXml();
  cStat = FEventoRetorno->cStat;
  xMotivo = FEventoRetorno->xMotivo;
  Msg = xMotivo;
  TpAmb = FEventoRetorno->tpAmb;
  if (cStat != 128) return false;

  TRetInfEventoCollection &resultados = FEventoRetorno->retEvento;
  QList<bool> usado(resultados.Count(), false);
  for (int i = 0; i < Evento.Evento.Count(); ++i) {
    TInfEventoCollectionItem &item = Evento.Evento[i];
    const TInfEvento &ev = item.InfEvento;
    // Several events of one key (a correction letter and a cancellation,
    // two correction letters) each take the result of their own type and
    // sequence; a result that names neither goes to the first event left.
    int j = -1;
    for (int k = 0; k < resultados.Count() && j < 0; ++k) {
      const TRetInfEvento &r = resultados[k].RetInfEvento;
      if (!usado[k] && r.chNFe == ev.chNFe && r.tpEvento == ev.tpEvento && r.nSeqEvento == ev.nSeqEvento) j = k;
    }
    for (int k = 0; k < resultados.Count() && j < 0; ++k)
      if (!usado[k] && resultados[k].RetInfEvento.chNFe == ev.chNFe) j = k;
    if (j < 0) continue;
    usado[j] = true;
    TRetInfEvento &r = resultados[j].RetInfEvento;
    item.RetInfEvento.tpAmb = r.tpAmb;
    item.RetInfEvento.nProt = r.nProt;
    item.RetInfEvento.dhRegEvento = r.dhRegEvento;
    item.RetInfEvento.cStat = r.cStat;
    item.RetInfEvento.xMotivo = r.xMotivo;
    if (r.cStat != 135 && r.cStat != 136 && r.cStat != 155) continue;

    const QString texto = GerarProcEvento(i, j);
    if (FPConfiguracoesNFe.Arquivos().SalvarEvento) {
      const QString pasta = includeTrailingPathDelimiter(GerarPathEvento(ev.CNPJ, ev.detEvento.IE));
      const QString nome = ObterChaveSemPrefixo(ev.id) + QStringLiteral("-procEventoNFe.xml");
      FPDFeOwner.Gravar(nome, texto, pasta, true);
      r.NomeArquivo = pasta + nome;
      item.RetInfEvento.NomeArquivo = pasta + nome;
    }
    QString xml = texto;
    if (!xml.left(50).contains(QRegularExpression(QStringLiteral("encoding\\s*=\\s*[\"']utf-8"),
                                                  QRegularExpression::CaseInsensitiveOption)))
      xml.prepend(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    r.XML = xml.toUtf8();
    item.RetInfEvento.XML = r.XML;
  }
  return true;
}

QString TNFeEnvEvento::GerarProcEvento(int AEvento, int ARetorno) const {
  const QString v = FPVORuNFe.LerVersaoDeParams(LayNFeEvento);
  const QString enviado = FEventosAssinados.value(AEvento);
  // The j-th retEvento of the answer.
  QString retorno;
  int desde = 0;
  for (int k = 0; k <= ARetorno; ++k) {
    retorno = elementoInteiro(RetWS, QStringLiteral("retEvento"), desde);
    if (retorno.isEmpty()) break;
    desde = RetWS.indexOf(retorno, desde) + retorno.size();
  }
  QString infRetorno = elementoInteiro(retorno, QStringLiteral("infEvento"));
  // A prefixed answer loses its prefix declaration once cut out; its
  // elements are the NF-e namespace the wrapper declares.
  static const QRegularExpression prefixo(QStringLiteral("<(/?)[\\w.-]+:"));
  infRetorno.replace(prefixo, QStringLiteral("<\\1"));
  return QStringLiteral("<procEventoNFe versao=\"") + v + QStringLiteral("\" xmlns=\"") + kNamespaceNFe +
         QStringLiteral("\"><evento versao=\"") + v + QStringLiteral("\">") +
         elementoInteiro(enviado, QStringLiteral("infEvento")) + QStringLiteral("<Signature xmlns=\"") +
         QLatin1String(NAME_SPACE_DSIG) + QStringLiteral("\">") + conteudo(enviado, QStringLiteral("Signature")) +
         QStringLiteral("</Signature></evento><retEvento versao=\"") + v + QStringLiteral("\">") + infRetorno +
         QStringLiteral("</retEvento></procEventoNFe>");
}

QString TNFeEnvEvento::GerarMsgLog() {
  const TRetEventoNFe &r = *FEventoRetorno;
  QString s = QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 "
                             "\r\nStatus Descrição: %5 \r\n")
                  .arg(r.versao, pcn::TpAmbToStr(r.tpAmb), r.verAplic, QString::number(r.cStat), r.xMotivo);
  if (r.retEvento.Count() > 0) {
    const QDateTime dh = r.retEvento[0].RetInfEvento.dhRegEvento;
    s += QStringLiteral("Recebimento: %1 \r\n")
             .arg(dh.isValid() && dh != DataZero() ? dh.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString());
  }
  return s;
}

} // namespace nfe
