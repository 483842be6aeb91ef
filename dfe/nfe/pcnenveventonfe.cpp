#include "dfe/nfe/pcnenveventonfe.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/nfe/pcnprocnfe.h"

namespace nfe {

using dfe::TVORuTipoEvento;
using dfe::TVORuXmlNode;
using namespace dfe;

namespace {

const QString kNamespaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

const QString kCondUsoAtorInteressado = QStringLiteral(
    "O emitente ou destinatário da NF-e, declara que permite o transportador declarado no campo CNPJ/CPF deste "
    "evento a autorizar os transportadores subcontratados ou redespachados a terem acesso ao download da NF-e");

QString maximo(int n) {
  return QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ") + QString::number(n);
}

double d(const Currency &c) { return c.toDouble(); }

bool manifestacaoDestinatario(TVORuTipoEvento t) {
  return t == teManifDestConfirmacao || t == teManifDestCiencia || t == teManifDestDesconhecimento ||
         t == teManifDestOperNaoRealizada;
}

// The state whose offset dates a field: 90 and 91 are the national
// authorities, in Brasília.
QString ufDoOrgao(int cUF) {
  if (cUF == 90 || cUF == 91) return QStringLiteral("DF");
  return pcn::CUFtoUF(cUF);
}

QString dataHoraUF(const QDateTime &ADataHora, const QString &UF) {
  const QDateTime m = ADataHora.isValid() ? ADataHora : DataZero();
  return m.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + OffsetFusoConfigurado(UF, m);
}

} // namespace

bool EventoReformaTributaria(TVORuTipoEvento t) { return t >= teCancGenerico && t <= teAtualizacaoDataPrevisaoEntrega; }

bool EventoMantemAcentos(TVORuTipoEvento t) {
  return t == teAtorInteressadoNFe || t == teCancConcFinanceira || (EventoReformaTributaria(t) && t != teCancGenerico);
}

QString DataHoraEventoComFuso(const QDateTime &ADataHora, int cUF) { return dataHoraUF(ADataHora, ufDoOrgao(cUF)); }

TEventoNFe::TEventoNFe() { Opcoes(); }

std::unique_ptr<TVORuXmlWriterOptions> TEventoNFe::CreateOptions() { return std::make_unique<TVORuXmlWriterOptions>(); }

void TEventoNFe::Campo(TVORuXmlNode *Pai, TVORuTipoCampo Tipo, const char *ID, const char *TAG, int min, int max,
                       int ocorrencias, const QVariant &valor, const char *Descricao) {
  Pai->AppendChild(AddNode(Tipo, QString::fromUtf8(ID), QString::fromUtf8(TAG), short(min), short(max),
                           short(ocorrencias), valor, QString::fromUtf8(Descricao)));
}

void TEventoNFe::AlertaMaximo(const char *TAG, int Maximo) {
  wAlerta(QStringLiteral("#1"), QString::fromUtf8(TAG), QString(), maximo(Maximo));
}

QString TEventoNFe::ObterNomeArquivo(TVORuTipoEvento tpEvento) const {
  const QString lote = QString::number(idLote);
  const auto chave = [this] { return Evento.Count() > 0 ? Evento.Items(0).InfEvento.chNFe : QString(); };
  switch (tpEvento) {
  case teCCe:
    return lote + QStringLiteral("-cce.xml");
  case teCancelamento:
  case teCancSubst:
    return lote + QStringLiteral("-can-eve.xml");
  case teManifDestConfirmacao:
  case teManifDestCiencia:
  case teManifDestDesconhecimento:
  case teManifDestOperNaoRealizada:
    return lote + QStringLiteral("-man-des.xml");
  case teEPECNFe:
    return chave() + QStringLiteral("-ped-epec.xml");
  case tePedProrrog1:
  case tePedProrrog2:
    return chave() + QStringLiteral("-ped-prorr.xml");
  case teCanPedProrrog1:
  case teCanPedProrrog2:
    return chave() + QStringLiteral("-can-prorr.xml");
  case teComprEntregaNFe:
    return chave() + QStringLiteral("-comp-entr.xml");
  case teCancComprEntregaNFe:
    return chave() + QStringLiteral("-can-entr.xml");
  case teAtorInteressadoNFe:
    return chave() + QStringLiteral("-ator-inter.xml");
  default:
    // Every other kind is saved under the batch's request name, so saving a
    // delivery failure or a tax-reform event never fails.
    return lote + QStringLiteral("-ped-eve.xml");
  }
}

bool TEventoNFe::GerarXml() {
  ListaDeAlertas.clear();
  TVORuXmlDocument &doc = *Document();
  doc.Clear();
  auto raiz = CreateElement(QStringLiteral("envEvento"), kNamespaceNFe);
  raiz->SetAttribute(QStringLiteral("versao"), Versao);
  raiz->AppendChild(AddNode(tcInt64, QStringLiteral("#1"), QStringLiteral("idLote"), 1, 15, 1, idLote,
                            QStringLiteral("Numero do Lote")));
  for (auto &item : Evento)
    raiz->AppendChild(GerarEvento(item));
  if (Evento.Count() > 20) AlertaMaximo("evento", 20);
  doc.SetRoot(std::move(raiz));
  doc.SetSaveOptions(TSaveOptions(soNoDecl) | soAsXml);
  QString xml = QString::fromUtf8(doc.Xml());
  xml.remove(QLatin1Char('\r'));
  xml.remove(QLatin1Char('\n'));
  XmlEnvio = xml;
  return true;
}

TEventoNFe::No TEventoNFe::GerarEvento(TInfEventoCollectionItem &AItem) {
  TInfEvento &ev = AItem.InfEvento;
  const int seq = ev.nSeqEvento;
  ev.id = QStringLiteral("ID") + ev.TipoEvento() + ObterChaveSemPrefixo(ev.chNFe) +
          (seq >= 0 && seq < 10 ? QStringLiteral("0") + QString::number(seq) : QString::number(seq));
  if (ev.id.size() < 54)
    wAlerta(QStringLiteral("HP07"), QStringLiteral("ID"), QString(), QStringLiteral("ID de Evento inválido"));
  auto evento = CreateElement(QStringLiteral("evento"), kNamespaceNFe);
  evento->SetAttribute(QStringLiteral("versao"), Versao);
  evento->AppendChild(GerarInfEvento(ev));
  if (!AItem.signature.URI.isEmpty()) evento->AppendChild(GerarSignature(AItem.signature));
  return evento;
}

TEventoNFe::No TEventoNFe::GerarInfEvento(TInfEvento &ev) {
  auto inf = CreateElement(QStringLiteral("infEvento"));
  inf->SetAttribute(QStringLiteral("Id"), ev.id);
  TVORuXmlNode *p = inf.get();
  Campo(p, tcInt, "HP08", "cOrgao", 1, 2, 1, ev.cOrgao());
  Campo(p, tcStr, "HP09", "tpAmb", 1, 1, 1, pcn::TpAmbToStr(ev.tpAmb), "Identificação do Ambiente");

  QString autor = OnlyAlphaNum(ev.CNPJ).toUpper();
  if (autor.isEmpty()) autor = ExtrairCNPJChaveAcesso(ev.chNFe);
  const int serie = ExtrairSerieChaveAcesso(ev.chNFe);
  // Series 910-969 are issued by natural persons: the CPF sits in the last
  // eleven places of the document of the key.
  if (autor.size() == 14 && serie >= 910 && serie <= 969 && !manifestacaoDestinatario(ev.tpEvento))
    autor = autor.mid(3);
  if (autor.size() == 14) {
    Campo(p, tcStr, "HP10", "CNPJ", 14, 14, 1, autor, "CNPJ(MF)");
    if (!ValidarCNPJBool(autor))
      wAlerta(QStringLiteral("HP10"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), ERR_MSG_INVALIDO());
  } else {
    Campo(p, tcStr, "HP11", "CPF", 11, 11, 1, autor, "CPF");
    if (!ValidarCPFBool(autor))
      wAlerta(QStringLiteral("HP11"), QStringLiteral("CPF"), QStringLiteral("CPF"), ERR_MSG_INVALIDO());
  }

  Campo(p, tcStr, "HP12", "chNFe", 44, 44, 1, ev.chNFe, "Chave do DFe");
  if (!ValidarChaveAcesso(ev.chNFe))
    wAlerta(QStringLiteral("HP12"), QStringLiteral("chNFe"), QString(), QStringLiteral("Chave de NF-e inválida"));
  Campo(p, tcStr, "HP13", "dhEvento", 1, 50, 1, DataHoraEventoComFuso(ev.dhEvento, ev.cOrgao()));
  Campo(p, tcInt, "HP14", "tpEvento", 6, 6, 1, ev.TipoEvento().toInt());
  Campo(p, tcInt, "HP15", "nSeqEvento", 1, 2, 1, ev.nSeqEvento);
  Campo(p, tcStr, "HP16", "verEvento", 1, 4, 1, Versao);

  // These kinds carry accented texts the authority expects as they are; the
  // switch stays off for the rest of this writer's life.
  if (EventoMantemAcentos(ev.tpEvento)) Opcoes().RetirarAcentos = false;
  inf->AppendChild(GerarDetEvento(ev));
  return inf;
}

TEventoNFe::No TEventoNFe::GerarDetEvento(const TInfEvento &ev) {
  auto det = CreateElement(QStringLiteral("detEvento"));
  det->SetAttribute(QStringLiteral("versao"), Versao);
  if (GerarDetalheClassico(det.get(), ev) || GerarDetalheReforma(det.get(), ev)) return det;
  return nullptr;
}

bool TEventoNFe::GerarDetalheClassico(TVORuXmlNode *p, const TInfEvento &ev) {
  const TDetEvento &de = ev.detEvento;
  const QString desc = ev.DescEvento();
  auto descricao = [&](const char *id) { Campo(p, tcStr, id, "descEvento", 4, 60, 1, desc); };
  auto autorFixo = [&] {
    Campo(p, tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, de.cOrgaoAutor);
    Campo(p, tcStr, "HP21", "tpAutor", 1, 1, 1, QStringLiteral("1"));
    Campo(p, tcStr, "HP22", "verAplic", 1, 20, 1, de.verAplic);
  };
  switch (ev.tpEvento) {
  case teCCe:
    descricao("HP19");
    Campo(p, tcStr, "HP20", "xCorrecao", 15, 1000, 1, de.xCorrecao);
    Campo(p, tcStr, "HP20a", "xCondUso", 1, 5000, 1, de.xCondUso());
    return true;
  case teCancelamento:
    descricao("HP19");
    Campo(p, tcStr, "HP20", "nProt", 15, 17, 1, de.nProt);
    Campo(p, tcStr, "HP21", "xJust", 15, 255, 1, de.xJust);
    return true;
  case teCancSubst:
    descricao("HP19");
    autorFixo();
    Campo(p, tcStr, "HP23", "nProt", 15, 17, 1, de.nProt);
    Campo(p, tcStr, "HP24", "xJust", 15, 255, 1, de.xJust);
    Campo(p, tcStr, "HP25", "chNFeRef", 44, 44, 1, de.chNFeRef, "Chave do DFe");
    if (!ValidarChaveAcesso(de.chNFeRef))
      wAlerta(QStringLiteral("HP31"), QStringLiteral("chNFeRef"), QString(),
              QStringLiteral("Chave de NF-e Refenciada inválida"));
    return true;
  case teEPECNFe:
    descricao("HP19");
    autorFixo();
    Campo(p, tcStr, "HP23", "dhEmi", 1, 50, 1, DataHoraEventoComFuso(de.dhEmi, de.cOrgaoAutor));
    Campo(p, tcStr, "HP24", "tpNF", 1, 1, 1, pcn::TpNFToStr(de.tpNF));
    Campo(p, tcStr, "HP25", "IE", 2, 14, 1, de.IE);
    GerarDestEPEC(p, ev);
    return true;
  case tePedProrrog1:
  case tePedProrrog2:
    descricao("HP19");
    Campo(p, tcStr, "HP20", "nProt", 15, 17, 1, de.nProt);
    for (const auto &item : de.itemPedido) {
      TVORuXmlNode *no = p->AppendChild(CreateElement(QStringLiteral("itemPedido")));
      no->SetAttribute(QStringLiteral("numItem"), QString::number(item.numItem));
      Campo(no, tcDe2, "HP22", "qtdeItem", 1, 15, 1, d(item.qtdeItem));
    }
    if (de.itemPedido.Count() > 990) AlertaMaximo("itemPedido", 990);
    return true;
  case teCanPedProrrog1:
  case teCanPedProrrog2:
    descricao("HP19");
    Campo(p, tcStr, "HP20", "idPedidoCancelado", 54, 54, 1, de.idPedidoCancelado);
    Campo(p, tcStr, "HP21", "nProt", 15, 17, 1, de.nProt);
    return true;
  case teManifDestConfirmacao:
  case teManifDestCiencia:
    descricao("HP19");
    return true;
  case teManifDestDesconhecimento:
    descricao("HP19");
    Campo(p, tcStr, "HP20", "xJust", 15, 255, 0, de.xJust);
    return true;
  case teManifDestOperNaoRealizada:
    descricao("HP19");
    Campo(p, tcStr, "HP20", "xJust", 15, 255, 1, de.xJust);
    return true;
  case teComprEntregaNFe:
    descricao("HP19");
    autorFixo();
    Campo(p, tcStr, "HP23", "dhEntrega", 25, 25, 1, DataHoraEventoComFuso(de.dhEntrega, de.cOrgaoAutor),
          "Data de emissão");
    Campo(p, tcStr, "HP24", "nDoc", 2, 20, 1, de.nDoc);
    Campo(p, tcStr, "HP25", "xNome", 2, 60, 1, de.xNome);
    Campo(p, tcDe6, "HP26", "latGPS", 1, 10, 0, de.latGPS);
    Campo(p, tcDe6, "HP27", "longGPS", 1, 11, 0, de.longGPS);
    Campo(p, tcStr, "HP28", "hashComprovante", 28, 28, 1, de.hashComprovante);
    Campo(p, tcStr, "HP29", "dhHashComprovante", 25, 25, 1, DataHoraEventoComFuso(de.dhHashComprovante, de.cOrgaoAutor),
          "Data de emissão");
    return true;
  case teCancComprEntregaNFe:
    descricao("HP19");
    autorFixo();
    Campo(p, tcStr, "HP23", "nProtEvento", 15, 17, 1, de.nProtEvento);
    return true;
  case teAtorInteressadoNFe:
    descricao("HP19");
    Campo(p, tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, de.cOrgaoAutor);
    Campo(p, tcStr, "HP21", "tpAutor", 1, 1, 1, TpAutorToStr(de.tpAutor));
    Campo(p, tcStr, "HP22", "verAplic", 1, 20, 1, de.verAplic);
    for (const auto &aut : de.autXML) {
      TVORuXmlNode *no = p->AppendChild(CreateElement(QStringLiteral("autXML")));
      no->AppendChild(AddNodeCNPJCPF(QStringLiteral("HP24"), QStringLiteral("HP25"), aut.CNPJCPF, true, true));
    }
    if (de.autXML.Count() > 1) AlertaMaximo("autXML", 1);
    Campo(p, tcStr, "HP27", "tpAutorizacao", 1, 1, 0, TpAutorizacaoToStr(de.tpAutorizacao));
    if (de.tpAutorizacao == taPermite) Campo(p, tcStr, "HP28", "xCondUso", 1, 255, 1, kCondUsoAtorInteressado);
    return true;
  case teInsucessoEntregaNFe:
    descricao("HP19");
    Campo(p, tcInt, "P20", "cOrgaoAutor", 1, 2, 1, de.cOrgaoAutor);
    Campo(p, tcStr, "P21", "verAplic", 1, 20, 1, de.verAplic);
    Campo(p, tcStr, "P30", "dhTentativaEntrega", 1, 50, 1, dataHoraUF(de.dhTentativaEntrega, de.UF));
    Campo(p, tcInt, "P31", "nTentativa", 3, 3, 0, de.nTentativa);
    Campo(p, tcStr, "P32", "tpMotivo", 1, 1, 1, TpMotivoToStr(de.tpMotivo));
    if (de.tpMotivo == tmOutro) Campo(p, tcStr, "P33", "xJustMotivo", 25, 250, 0, de.xJustMotivo);
    Campo(p, tcDe6, "P34", "latGPS", 1, 10, 0, de.latGPS);
    Campo(p, tcDe6, "P35", "longGPS", 1, 11, 0, de.longGPS);
    Campo(p, tcStr, "P36", "hashTentativaEntrega", 20, 20, 1, de.hashTentativaEntrega);
    Campo(p, tcStr, "P37", "dhHashTentativaEntrega", 25, 25, 0, dataHoraUF(de.dhHashTentativaEntrega, de.UF));
    return true;
  case teCancInsucessoEntregaNFe:
    descricao("HP19");
    Campo(p, tcInt, "P20", "cOrgaoAutor", 1, 2, 1, de.cOrgaoAutor);
    Campo(p, tcStr, "P21", "verAplic", 1, 20, 1, de.verAplic);
    Campo(p, tcStr, "HP23", "nProtEvento", 15, 17, 1, de.nProtEvento);
    return true;
  case teConcFinanceira:
    descricao("P19");
    Campo(p, tcStr, "P20", "verAplic", 1, 20, 1, de.verAplic);
    GerarDetPag(p, de);
    return true;
  case teCancConcFinanceira:
    descricao("P19");
    Campo(p, tcStr, "P22", "verAplic", 1, 20, 1, de.verAplic);
    Campo(p, tcStr, "P23", "nProtEvento", 15, 17, 1, de.nProtEvento);
    return true;
  default:
    return false;
  }
}

void TEventoNFe::GerarDestEPEC(TVORuXmlNode *p, const TInfEvento &ev) {
  const TDetEvento &de = ev.detEvento;
  const TDestinatario &dest = de.dest;
  const QString modelo = ObterChaveSemPrefixo(ev.chNFe).mid(20, 2);
  auto identificacao = [&](TVORuXmlNode *no) {
    Campo(no, tcStr, "HP27", "UF", 2, 2, 1, dest.UF);
    if (!dest.idEstrangeiro.isEmpty() || dest.UF == QLatin1String("EX")) {
      Campo(no, tcStr, "HP30", "idEstrangeiro", 5, 20, 1, dest.idEstrangeiro);
      return;
    }
    const QString doc = OnlyAlphaNum(dest.CNPJCPF).toUpper();
    if (doc.size() == 14) {
      Campo(no, tcStr, "HP28", "CNPJ", 14, 14, 1, doc, "CNPJ(MF)");
      if (!ValidarCNPJBool(doc))
        wAlerta(QStringLiteral("HP28"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), ERR_MSG_INVALIDO());
    } else {
      Campo(no, tcStr, "HP29", "CPF", 11, 11, 1, doc, "CPF");
      if (!ValidarCPFBool(doc))
        wAlerta(QStringLiteral("HP29"), QStringLiteral("CPF"), QStringLiteral("CPF"), ERR_MSG_INVALIDO());
    }
  };
  if (modelo == QLatin1String("55")) {
    TVORuXmlNode *no = p->AppendChild(CreateElement(QStringLiteral("dest")));
    identificacao(no);
    Campo(no, tcStr, "HP31", "IE", 2, 14, 0, dest.IE);
    Campo(no, tcDe2, "HP32", "vNF", 1, 15, 1, d(de.vNF), "Valor Total do DF-e");
    Campo(no, tcDe2, "HP33", "vICMS", 1, 15, 1, d(de.vICMS), "Valor do ICMS");
    Campo(no, tcDe2, "HP34", "vST", 1, 15, 1, d(de.vST), "Valor TOTAL Icms substituição Tributária");
    return;
  }
  if (!dest.UF.isEmpty() && (!dest.CNPJCPF.isEmpty() || !dest.idEstrangeiro.isEmpty()))
    identificacao(p->AppendChild(CreateElement(QStringLiteral("dest"))));
  Campo(p, tcDe2, "HP32", "vNF", 1, 15, 1, d(de.vNF), "Valor Total do DF-e");
  Campo(p, tcDe2, "HP33", "vICMS", 1, 15, 1, d(de.vICMS), "Valor do ICMS");
}

void TEventoNFe::GerarDetPag(TVORuXmlNode *p, const TDetEvento &de) {
  for (const auto &pag : de.detPag) {
    TVORuXmlNode *no = p->AppendChild(CreateElement(QStringLiteral("detPag")));
    Campo(no, tcStr, "P22", "indPag", 1, 1, 0, IndPagToStr(pag.indPag), "Indicador da forma de pagamento");
    Campo(no, tcStr, "P23", "tPag", 2, 2, 1, TPagToStr(pag.tPag), "Forma de Pagamento");
    Campo(no, tcStr, "P24", "xPag", 2, 60, 0, pag.xPag, "Descrição da forma de Pagamento");
    Campo(no, tcDe2, "P25", "vPag", 1, 15, 1, d(pag.vPag), "Valor do Pagamento");
    Campo(no, tcDat, "P26", "dPag", 10, 10, 1, pag.dPag, "Data de pagamento do Documento de Arrecadação");
    if (!pag.CNPJPag.isEmpty() || !pag.UFPag.isEmpty()) {
      Campo(no, tcStr, "P28", "CNPJPag", 14, 14, 1, pag.CNPJPag, "CNPJ Transacional do Pagamento");
      Campo(no, tcStr, "P29", "UFPag", 2, 2, 1, pag.UFPag,
            "UF do CNPJ do estabelecimento onde o pagamento foi processado/transacionado/recebido");
      Campo(no, tcStr, "P30", "CNPJIF", 14, 14, 0, pag.CNPJIF,
            "CNPJ da instituição financeira, de pagamento, adquirente ou subadquirente.");
      Campo(no, tcStr, "P31", "tBand", 2, 2, 0, TBandToStr(pag.tBand), "Bandeira da Operadora de Cartão");
      Campo(no, tcStr, "P32", "cAut", 1, 128, 0, pag.cAut, "Número da Autorização");
    }
    if (!pag.CNPJReceb.isEmpty() || !pag.UFReceb.isEmpty()) {
      Campo(no, tcStr, "P28", "CNPJReceb", 14, 14, 1, pag.CNPJReceb, "CNPJ do beneficiário do pagamento");
      Campo(no, tcStr, "P29", "UFReceb", 2, 2, 1, pag.UFReceb,
            "UF do CNPJ do estabelecimento beneficiário do pagamento.");
    }
  }
  if (de.detPag.Count() > 100) AlertaMaximo("dePag", 100);
}

} // namespace nfe
