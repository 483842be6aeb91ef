#include "dfe/nfe/pcnretenvevento.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/core/voruxmlreader.h"

namespace nfe {

using namespace dfe;

namespace {

using No = const TVORuXmlNode *;

// Elements single or repeated are found whatever their namespace prefix: a
// prefixed retEvento is an answer like any other.
double decimal(No no, const char *nome, TVORuTipoCampo tipo) {
  return LerConteudoFilho(no, QLatin1String(nome), tipo).toDouble();
}
Currency dinheiro(No no, const char *nome, TVORuTipoCampo tipo) {
  return Currency::fromDouble(decimal(no, nome, tipo));
}
QDateTime dataHora(No no, const char *nome, TVORuTipoCampo tipo = tcDatHor) {
  const QDateTime dt = LerConteudoFilho(no, QLatin1String(nome), tipo).toDateTime();
  return !dt.isValid() || dt == DataZero() ? QDateTime() : dt;
}

// Text conversions of the layout: a code outside the table gives the first member.
template <class T> T conv(T (*f)(bool &, const QString &), const QString &v) {
  bool ok = false;
  return f(ok, v);
}

// A new item of `lista` with its number and the IBS and CBS values every
// item group of these events carries.
template <class Lista> auto &novoItemIBSCBS(Lista &lista, No n, int item) {
  auto &i = lista.New();
  i.nItem = item;
  i.vIBS = decimal(n, "vIBS", tcDe2);
  i.vCBS = decimal(n, "vCBS", tcDe2);
  return i;
}

// The reader's failures end LerXml with False.
struct FalhaLeitura {};

} // namespace

bool TRetEventoNFe::LerXml() {
  if (XmlRetorno.isEmpty()) return false;
  try {
    TVORuXmlDocument doc;
    doc.LoadFromXml(XmlRetorno);
    No raiz = doc.Root();
    if (!raiz) return false;
    const QString nome = raiz->LocalName();
    bool conhecida = false;
    if (nome == QLatin1String("procEventoNFe") || nome == QLatin1String("envEvento")) {
      conhecida = true;
      versao = LerAtributoNo(raiz, "versao");
      No evento = FilhoNo(raiz, "evento");
      if (!evento) throw FalhaLeitura();
      LerInfEvento(FilhoNo(evento, "infEvento"));
      LerRetEnvEvento(raiz);
    }
    if (nome == QLatin1String("NFeDFe")) {
      conhecida = true;
      No p = FilhoNo(FilhoNo(raiz, "procEventoNFe"), "procEventoNFe");
      if (!p) throw FalhaLeitura();
      versao = LerAtributoNo(p, "versao");
      No evento = FilhoNo(p, "evento");
      if (!evento) throw FalhaLeitura();
      LerInfEvento(FilhoNo(evento, "infEvento"));
      LerRetEnvEvento(p);
    }
    if (nome == QLatin1String("retEnvEvento")) {
      conhecida = true;
      LerRetEnvEvento(raiz);
    }
    if (nome == QLatin1String("evento")) {
      conhecida = true;
      LerInfEvento(FilhoNo(raiz, "infEvento"));
    }
    // Any other document is not an event answer: reading it as an empty
    // success would let a wrong answer pass for an accepted one.
    if (!conhecida) return false;
    if (No sig = const_cast<TVORuXmlNode *>(raiz)->Childrens().Find(QStringLiteral("Signature")))
      LerSignature(sig, signature);
    return true;
  } catch (...) {
    return false;
  }
}

void TRetEventoNFe::LerRetEnvEvento(No ANode) {
  if (!ANode) return;
  versao = LerAtributoNo(ANode, "versao");
  idLote = LerConteudoNode(FilhoNo(ANode, "idLote"), tcInt64).toLongLong();
  const QString amb = LerTextoFilho(ANode, "tpAmb");
  if (!amb.isEmpty()) tpAmb = conv(pcn::StrToTpAmb, amb);
  verAplic = LerTextoFilho(ANode, "verAplic");
  cOrgao = LerInteiroFilho(ANode, "cOrgao");
  cStat = LerInteiroFilho(ANode, "cStat");
  xMotivo = LerTextoFilho(ANode, "xMotivo");
  for (No ret : FilhosNo(ANode, "retEvento"))
    LerRetInfEvento(FilhoNo(ret, "infEvento"));
}

void TRetEventoNFe::LerRetInfEvento(No ANode) {
  if (!ANode) return;
  TRetInfEvento &r = retEvento.New().RetInfEvento;
  r.XML = ANode->OuterXml().toUtf8();
  r.Id = LerAtributoNo(ANode, "Id");
  r.tpAmb = conv(pcn::StrToTpAmb, LerTextoFilho(ANode, "tpAmb"));
  r.verAplic = LerTextoFilho(ANode, "verAplic");
  r.cOrgao = LerInteiroFilho(ANode, "cOrgao");
  r.cStat = LerInteiroFilho(ANode, "cStat");
  r.xMotivo = LerTextoFilho(ANode, "xMotivo");
  r.chNFe = LerTextoFilho(ANode, "chNFe");
  r.tpEvento = conv(StrToTpEventoNFe, LerTextoFilho(ANode, "tpEvento"));
  r.xEvento = LerTextoFilho(ANode, "xEvento");
  r.nSeqEvento = LerInteiroFilho(ANode, "nSeqEvento");
  r.CNPJDest = LerTextoFilho(ANode, "CNPJDest");
  if (r.CNPJDest.isEmpty()) r.CNPJDest = LerTextoFilho(ANode, "CPFDest");
  r.emailDest = LerTextoFilho(ANode, "emailDest");
  r.cOrgaoAutor = LerInteiroFilho(ANode, "cOrgaoAutor");
  r.dhRegEvento = dataHora(ANode, "dhRegEvento");
  r.nProt = LerTextoFilho(ANode, "nProt");
  LerchNFePend(ANode, r);
}

void TRetEventoNFe::LerchNFePend(No ANode, TRetInfEvento &ARetInfEvento) {
  for (No p : FilhosNo(ANode, "chNFePend"))
    ARetInfEvento.chNFePend.New().ChavePend = LerConteudoNode(p, tcStr).toString();
}

void TRetEventoNFe::LerInfEvento(No ANode) {
  if (!ANode) return;
  TInfEvento &e = InfEvento;
  e.id = LerAtributoNo(ANode, "Id");
  e.setcOrgao(LerInteiroFilho(ANode, "cOrgao"));
  e.tpAmb = conv(pcn::StrToTpAmb, LerTextoFilho(ANode, "tpAmb"));
  e.CNPJ = LerCNPJCPF(ANode);
  e.chNFe = LerTextoFilho(ANode, "chNFe");
  e.dhEvento = dataHora(ANode, "dhEvento");
  e.tpEvento = conv(StrToTpEventoNFe, LerTextoFilho(ANode, "tpEvento"));
  e.nSeqEvento = LerInteiroFilho(ANode, "nSeqEvento");
  e.versaoEvento = LerTextoFilho(ANode, "verEvento");
  LerDetEvento(FilhoNo(ANode, "detEvento"));
}

void TRetEventoNFe::LerDetEvento(No ANode) {
  if (!ANode) return;
  TDetEvento &d = InfEvento.detEvento;
  d.versao = LerAtributoNo(ANode, "versao");
  d.descEvento = LerTextoFilho(ANode, "descEvento");
  d.xCorrecao = LerTextoFilho(ANode, "xCorrecao");
  d.setxCondUso(LerTextoFilho(ANode, "xCondUso"));
  d.nProt = LerTextoFilho(ANode, "nProt");
  d.xJust = LerTextoFilho(ANode, "xJust");
  d.cOrgaoAutor = LerInteiroFilho(ANode, "cOrgaoAutor");
  const QString autor = LerTextoFilho(ANode, "tpAutor");
  if (!autor.isEmpty()) d.tpAutor = conv(StrToTpAutor, autor);
  d.verAplic = LerTextoFilho(ANode, "verAplic");
  d.dhEmi = dataHora(ANode, "dhEmi");
  const QString tpNF = LerTextoFilho(ANode, "tpNF");
  if (!tpNF.isEmpty()) d.tpNF = conv(pcn::StrToTpNF, tpNF);
  d.IE = LerTextoFilho(ANode, "IE");
  d.dhEntrega = dataHora(ANode, "dhEntrega");
  d.nDoc = LerTextoFilho(ANode, "nDoc");
  d.xNome = LerTextoFilho(ANode, "xNome");
  d.latGPS = decimal(ANode, "latGPS", tcDe6);
  d.longGPS = decimal(ANode, "longGPS", tcDe6);
  d.hashComprovante = LerTextoFilho(ANode, "hashComprovante");
  d.dhHashComprovante = dataHora(ANode, "dhHashComprovante");
  d.nProtEvento = LerTextoFilho(ANode, "nProtEvento");
  d.idPedidoCancelado = LerTextoFilho(ANode, "idPedidoCancelado");
  const QString aut = LerTextoFilho(ANode, "tpAutorizacao");
  if (!aut.isEmpty()) d.tpAutorizacao = conv(StrToTpAutorizacao, aut);
  d.dhTentativaEntrega = dataHora(ANode, "dhTentativaEntrega");
  d.nTentativa = LerInteiroFilho(ANode, "nTentativa");
  d.tpMotivo = conv(StrToTpMotivo, LerTextoFilho(ANode, "tpMotivo"));
  d.xJustMotivo = LerTextoFilho(ANode, "xJustMotivo");
  d.hashTentativaEntrega = LerTextoFilho(ANode, "hashTentativaEntrega");
  d.dhHashTentativaEntrega = dataHora(ANode, "dhHashTentativaEntrega");
  LerDest(FilhoNo(ANode, "dest"));
  LerautXML(FilhoNo(ANode, "autXML"));
  for (No n : FilhosNo(ANode, "itemPedido"))
    LeritemPedido(n);
  for (No n : FilhosNo(ANode, "detPag"))
    LerdetPag(n);

  // Item numbers are the position among the groups of that name.
  // Each group names the item of the referenced document it is about (nItem);
  // its position stands in only when the attribute is missing or not a number.
  auto grupos = [&](const char *nomeGrupo, void (TRetEventoNFe::*ler)(No, int)) {
    int i = 0;
    for (No n : FilhosNo(ANode, nomeGrupo)) {
      ++i;
      bool ok = false;
      const TVORuXmlAttribute *a = n->Attributes().Items(QStringLiteral("nItem"));
      const int nItem = a ? a->Content().trimmed().toInt(&ok) : 0;
      (this->*ler)(n, ok && nItem > 0 ? nItem : i);
    }
  };
  switch (InfEvento.tpEvento) {
  case teCancSubst:
    d.chNFeRef = LerTextoFilho(ANode, "chNFeRef");
    break;
  case teCancGenerico:
    d.tpEventoAut = LerTextoFilho(ANode, "tpEventoAut");
    d.nProtEvento = LerTextoFilho(ANode, "nProtEvento");
    break;
  case teImporALCZFM:
    grupos("gConsumo", &TRetEventoNFe::LergConsumoZFM);
    break;
  case tePerecPerdaRouboFurtoTranspContratFornec:
    grupos("gPerecimento", &TRetEventoNFe::LergPerecimentoForn);
    break;
  case teFornecNaoRealizPagAntec:
    grupos("gItemNaoFornecido", &TRetEventoNFe::LergItemNaoFornecido);
    break;
  case teSolicApropCredPres:
    // The schema's gCredPres; gCredPresOper as older requests wrote it.
    grupos("gCredPres", &TRetEventoNFe::LergCredPres);
    grupos("gCredPresOper", &TRetEventoNFe::LergCredPres);
    break;
  case teDestItemConsPessoal:
    grupos("gConsumo", &TRetEventoNFe::LergConsumo);
    break;
  case tePerecPerdaRouboFurtoTranspContratAqu:
    grupos("gPerecimento", &TRetEventoNFe::LergPerecimento);
    break;
  case teAceiteDebitoApuracaoNotaCredito:
  case teManifPedTransfCredIBSSucessao:
  case teManifPedTransfCredCBSSucessao:
    d.setindAceitacao(StrToIndAceitacao(LerTextoFilho(ANode, "indAceitacao")));
    break;
  case teImobilizacaoItem:
    grupos("gImobilizacao", &TRetEventoNFe::LergImobilizacao);
    break;
  case teSolicApropCredCombustivel:
    grupos("gConsumoComb", &TRetEventoNFe::LergConsumoComb);
    break;
  case teSolicApropCredBensServicos:
    grupos("gCredito", &TRetEventoNFe::LergCredito);
    break;
  case teAtualizacaoDataPrevisaoEntrega:
    d.dPrevEntrega = dataHora(ANode, "dPrevEntrega", tcDat);
    break;
  default:
    break;
  }
}

void TRetEventoNFe::LerDest(No ANode) {
  if (!ANode) return;
  TDetEvento &d = InfEvento.detEvento;
  d.dest.UF = LerTextoFilho(ANode, "UF");
  d.dest.CNPJCPF = LerCNPJCPF(ANode);
  d.dest.idEstrangeiro = LerTextoFilho(ANode, "idEstrangeiro");
  d.dest.IE = LerTextoFilho(ANode, "IE");
  d.vNF = dinheiro(ANode, "vNF", tcDe2);
  d.vICMS = dinheiro(ANode, "vICMS", tcDe2);
  d.vST = dinheiro(ANode, "vST", tcDe2);
}

void TRetEventoNFe::LerautXML(No ANode) {
  if (!ANode) return;
  InfEvento.detEvento.autXML.New().CNPJCPF = LerCNPJCPF(ANode);
}

void TRetEventoNFe::LeritemPedido(No ANode) {
  TitemPedidoCollectionItem &i = InfEvento.detEvento.itemPedido.New();
  i.numItem = LerInteiroFilho(ANode, "numItem");
  i.qtdeItem = dinheiro(ANode, "qtdeItem", tcDe4);
}

void TRetEventoNFe::LerdetPag(No ANode) {
  TdetPagCollectionItem &p = InfEvento.detEvento.detPag.New();
  p.indPag = StrToIndicadorPagamento(LerTextoFilho(ANode, "indPag"));
  const QString tPag = LerTextoFilho(ANode, "tPag");
  if (!tPag.isEmpty()) p.tPag = conv(StrToTPag, tPag);
  p.xPag = LerTextoFilho(ANode, "xPag");
  p.vPag = dinheiro(ANode, "vPag", tcDe2);
  p.dPag = dataHora(ANode, "dPag", tcDat);
  p.CNPJPag = LerTextoFilho(ANode, "CNPJPag");
  p.UFPag = LerTextoFilho(ANode, "UFPag");
  p.CNPJIF = LerTextoFilho(ANode, "CNPJIF");
  const QString tBand = LerTextoFilho(ANode, "tBand");
  if (!tBand.isEmpty()) p.tBand = conv(StrToTBand, tBand);
  p.cAut = LerTextoFilho(ANode, "cAut");
  p.CNPJReceb = LerTextoFilho(ANode, "CNPJReceb");
  p.UFReceb = LerTextoFilho(ANode, "UFReceb");
}

void TRetEventoNFe::LergCredPres(No ANode, int AItem) {
  TgCredPresCollectionItem &i = InfEvento.detEvento.gCredPres.New();
  i.nItem = AItem;
  const bool esquema = FilhoNo(ANode, "vBC") != nullptr;
  i.vBCCredPres = decimal(ANode, esquema ? "vBC" : "vBCCredPres", tcDe2);
  i.cCredPres = StrTocCredPres(LerTextoFilho(ANode, "cCredPres"));
  for (const auto &[nome, antigo, destino] :
       {std::tuple{"gIBS", "gIBSCredPres", &i.gIBSCredPres}, std::tuple{"gCBS", "gCBSCredPres", &i.gCBSCredPres}}) {
    No g = FilhoNo(ANode, esquema ? nome : antigo);
    if (!g) continue;
    if (esquema && i.cCredPres == cpNenhum) i.cCredPres = StrTocCredPres(LerTextoFilho(g, "cCredPres"));
    destino->pCredPres = decimal(g, "pCredPres", tcDe2);
    destino->vCredPres = decimal(g, "vCredPres", tcDe2);
  }
}

void TRetEventoNFe::LergConsumo(No ANode, int AItem) {
  TgConsumoCollectionItem &i = novoItemIBSCBS(InfEvento.detEvento.gConsumo, ANode, AItem);
  if (No g = FilhoNo(ANode, "gControleEstoque")) {
    i.gControleEstoque.qConsumo = decimal(g, "qConsumo", tcDe4);
    i.gControleEstoque.uConsumo = LerTextoFilho(g, "uConsumo");
  }
  if (No g = FilhoNo(ANode, "DFeReferenciado")) {
    i.DFeReferenciado.nItem = LerInteiroFilho(g, "nItem");
    i.DFeReferenciado.chaveAcesso = LerTextoFilho(g, "chaveAcesso");
  }
}

void TRetEventoNFe::LergConsumoZFM(No ANode, int AItem) {
  TgConsumoZFMCollectionItem &i = novoItemIBSCBS(InfEvento.detEvento.gConsumoZFM, ANode, AItem);
  if (No g = FilhoNo(ANode, "gControleEstoque")) {
    i.gControleEstoque.qtde = decimal(g, "qtde", tcDe4);
    i.gControleEstoque.unidade = LerTextoFilho(g, "unidade");
  }
}

void TRetEventoNFe::LergPerecimento(No ANode, int AItem) {
  TgPerecimentoCollectionItem &i = novoItemIBSCBS(InfEvento.detEvento.gPerecimento, ANode, AItem);
  if (No g = FilhoNo(ANode, "gControleEstoque")) {
    i.gControleEstoque.qPerecimento = decimal(g, "qPerecimento", tcDe4);
    i.gControleEstoque.uPerecimento = LerTextoFilho(g, "uPerecimento");
  }
}

void TRetEventoNFe::LergPerecimentoForn(No ANode, int AItem) {
  TgPerecimentoFornCollectionItem &i = novoItemIBSCBS(InfEvento.detEvento.gPerecimentoForn, ANode, AItem);
  if (No g = FilhoNo(ANode, "gControleEstoque")) {
    i.gControleEstoque.qPerecimento = decimal(g, "qPerecimento", tcDe4);
    i.gControleEstoque.uPerecimento = LerTextoFilho(g, "uPerecimento");
    i.gControleEstoque.vIBS = decimal(g, "vIBS", tcDe2);
    i.gControleEstoque.vCBS = decimal(g, "vCBS", tcDe2);
  }
}

void TRetEventoNFe::LergItemNaoFornecido(No ANode, int AItem) {
  TgItemNaoFornecidoCollectionItem &i = novoItemIBSCBS(InfEvento.detEvento.gItemNaoFornecido, ANode, AItem);
  if (No g = FilhoNo(ANode, "gControleEstoque")) {
    i.gControleEstoque.qNaoFornecida = decimal(g, "qNaoFornecida", tcDe4);
    i.gControleEstoque.uNaoFornecida = LerTextoFilho(g, "uNaoFornecida");
  }
}

void TRetEventoNFe::LergImobilizacao(No ANode, int AItem) {
  TgImobilizacaoCollectionItem &i = novoItemIBSCBS(InfEvento.detEvento.gImobilizacao, ANode, AItem);
  if (No g = FilhoNo(ANode, "gControleEstoque")) {
    i.gControleEstoque.qImobilizado = decimal(g, "qImobilizado", tcDe4);
    i.gControleEstoque.uImobilizado = LerTextoFilho(g, "uImobilizado");
  }
}

void TRetEventoNFe::LergConsumoComb(No ANode, int AItem) {
  TgConsumoCombCollectionItem &i = novoItemIBSCBS(InfEvento.detEvento.gConsumoComb, ANode, AItem);
  if (No g = FilhoNo(ANode, "gControleEstoque")) {
    i.gControleEstoque.qComb = decimal(g, "qComb", tcDe4);
    i.gControleEstoque.uComb = LerTextoFilho(g, "uComb");
  }
}

void TRetEventoNFe::LergCredito(No ANode, int AItem) {
  TgCreditoCollectionItem &i = InfEvento.detEvento.gCredito.New();
  i.nItem = AItem;
  i.vCredIBS = decimal(ANode, "vCredIBS", tcDe2);
  i.vCredCBS = decimal(ANode, "vCredCBS", tcDe2);
}

} // namespace nfe
