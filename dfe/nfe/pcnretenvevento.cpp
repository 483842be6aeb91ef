#include "dfe/nfe/pcnretenvevento.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/core/voruxmlreader.h"

namespace nfe {

using namespace dfe;

namespace {

using No = const TVORuXmlNode *;

// Single elements are found whatever their namespace prefix.
No filho(No no, const char *nome) {
  return no ? const_cast<TVORuXmlNode *>(no)->Childrens().FindAnyNs(QLatin1String(nome)) : nullptr;
}

// Repeated elements too: a prefixed retEvento is an answer like any other.
TVORuXmlNodeArray todos(No no, const char *nome) {
  return no ? const_cast<TVORuXmlNode *>(no)->Childrens().FindAllAnyNs(QLatin1String(nome)) : TVORuXmlNodeArray();
}

QString txt(No no, const char *nome) { return LerConteudoNode(filho(no, nome), tcStr).toString(); }
int inteiro(No no, const char *nome) { return LerConteudoNode(filho(no, nome), tcInt).toInt(); }
double decimal(No no, const char *nome, TVORuTipoCampo tipo) {
  return LerConteudoNode(filho(no, nome), tipo).toDouble();
}
Currency dinheiro(No no, const char *nome, TVORuTipoCampo tipo) {
  return Currency::fromDouble(decimal(no, nome, tipo));
}
QDateTime dataHora(No no, const char *nome, TVORuTipoCampo tipo = tcDatHor) {
  const QDateTime dt = LerConteudoNode(filho(no, nome), tipo).toDateTime();
  return !dt.isValid() || dt == DataZero() ? QDateTime() : dt;
}

QString atributo(No no, const char *nome) {
  TVORuXmlAttribute *a = const_cast<TVORuXmlNode *>(no)->Attributes()[QLatin1String(nome)];
  return a ? LerConteudoAtributo(a) : QString();
}

// Text conversions of the layout: a code outside the table gives the first member.
template <class T> T conv(T (*f)(bool &, const QString &), const QString &v) {
  bool ok = false;
  return f(ok, v);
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
      versao = atributo(raiz, "versao");
      No evento = filho(raiz, "evento");
      if (!evento) throw FalhaLeitura();
      LerInfEvento(filho(evento, "infEvento"));
      LerRetEnvEvento(raiz);
    }
    if (nome == QLatin1String("NFeDFe")) {
      conhecida = true;
      No p = filho(filho(raiz, "procEventoNFe"), "procEventoNFe");
      if (!p) throw FalhaLeitura();
      versao = atributo(p, "versao");
      No evento = filho(p, "evento");
      if (!evento) throw FalhaLeitura();
      LerInfEvento(filho(evento, "infEvento"));
      LerRetEnvEvento(p);
    }
    if (nome == QLatin1String("retEnvEvento")) {
      conhecida = true;
      LerRetEnvEvento(raiz);
    }
    if (nome == QLatin1String("evento")) {
      conhecida = true;
      LerInfEvento(filho(raiz, "infEvento"));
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
  versao = atributo(ANode, "versao");
  idLote = LerConteudoNode(filho(ANode, "idLote"), tcInt64).toLongLong();
  const QString amb = txt(ANode, "tpAmb");
  if (!amb.isEmpty()) tpAmb = conv(pcn::StrToTpAmb, amb);
  verAplic = txt(ANode, "verAplic");
  cOrgao = inteiro(ANode, "cOrgao");
  cStat = inteiro(ANode, "cStat");
  xMotivo = txt(ANode, "xMotivo");
  for (No ret : todos(ANode, "retEvento"))
    LerRetInfEvento(filho(ret, "infEvento"));
}

void TRetEventoNFe::LerRetInfEvento(No ANode) {
  if (!ANode) return;
  TRetInfEvento &r = retEvento.New().RetInfEvento;
  r.XML = ANode->OuterXml().toUtf8();
  r.Id = atributo(ANode, "Id");
  r.tpAmb = conv(pcn::StrToTpAmb, txt(ANode, "tpAmb"));
  r.verAplic = txt(ANode, "verAplic");
  r.cOrgao = inteiro(ANode, "cOrgao");
  r.cStat = inteiro(ANode, "cStat");
  r.xMotivo = txt(ANode, "xMotivo");
  r.chNFe = txt(ANode, "chNFe");
  r.tpEvento = conv(StrToTpEventoNFe, txt(ANode, "tpEvento"));
  r.xEvento = txt(ANode, "xEvento");
  r.nSeqEvento = inteiro(ANode, "nSeqEvento");
  r.CNPJDest = txt(ANode, "CNPJDest");
  if (r.CNPJDest.isEmpty()) r.CNPJDest = txt(ANode, "CPFDest");
  r.emailDest = txt(ANode, "emailDest");
  r.cOrgaoAutor = inteiro(ANode, "cOrgaoAutor");
  r.dhRegEvento = dataHora(ANode, "dhRegEvento");
  r.nProt = txt(ANode, "nProt");
  LerchNFePend(ANode, r);
}

void TRetEventoNFe::LerchNFePend(No ANode, TRetInfEvento &ARetInfEvento) {
  for (No p : todos(ANode, "chNFePend"))
    ARetInfEvento.chNFePend.New().ChavePend = LerConteudoNode(p, tcStr).toString();
}

void TRetEventoNFe::LerInfEvento(No ANode) {
  if (!ANode) return;
  TInfEvento &e = InfEvento;
  e.id = atributo(ANode, "Id");
  e.setcOrgao(inteiro(ANode, "cOrgao"));
  e.tpAmb = conv(pcn::StrToTpAmb, txt(ANode, "tpAmb"));
  e.CNPJ = LerCNPJCPF(ANode);
  e.chNFe = txt(ANode, "chNFe");
  e.dhEvento = dataHora(ANode, "dhEvento");
  e.tpEvento = conv(StrToTpEventoNFe, txt(ANode, "tpEvento"));
  e.nSeqEvento = inteiro(ANode, "nSeqEvento");
  e.versaoEvento = txt(ANode, "verEvento");
  LerDetEvento(filho(ANode, "detEvento"));
}

void TRetEventoNFe::LerDetEvento(No ANode) {
  if (!ANode) return;
  TDetEvento &d = InfEvento.detEvento;
  d.versao = atributo(ANode, "versao");
  d.descEvento = txt(ANode, "descEvento");
  d.xCorrecao = txt(ANode, "xCorrecao");
  d.setxCondUso(txt(ANode, "xCondUso"));
  d.nProt = txt(ANode, "nProt");
  d.xJust = txt(ANode, "xJust");
  d.cOrgaoAutor = inteiro(ANode, "cOrgaoAutor");
  const QString autor = txt(ANode, "tpAutor");
  if (!autor.isEmpty()) d.tpAutor = conv(StrToTpAutor, autor);
  d.verAplic = txt(ANode, "verAplic");
  d.dhEmi = dataHora(ANode, "dhEmi");
  const QString tpNF = txt(ANode, "tpNF");
  if (!tpNF.isEmpty()) d.tpNF = conv(pcn::StrToTpNF, tpNF);
  d.IE = txt(ANode, "IE");
  d.dhEntrega = dataHora(ANode, "dhEntrega");
  d.nDoc = txt(ANode, "nDoc");
  d.xNome = txt(ANode, "xNome");
  d.latGPS = decimal(ANode, "latGPS", tcDe6);
  d.longGPS = decimal(ANode, "longGPS", tcDe6);
  d.hashComprovante = txt(ANode, "hashComprovante");
  d.dhHashComprovante = dataHora(ANode, "dhHashComprovante");
  d.nProtEvento = txt(ANode, "nProtEvento");
  d.idPedidoCancelado = txt(ANode, "idPedidoCancelado");
  const QString aut = txt(ANode, "tpAutorizacao");
  if (!aut.isEmpty()) d.tpAutorizacao = conv(StrToTpAutorizacao, aut);
  d.dhTentativaEntrega = dataHora(ANode, "dhTentativaEntrega");
  d.nTentativa = inteiro(ANode, "nTentativa");
  d.tpMotivo = conv(StrToTpMotivo, txt(ANode, "tpMotivo"));
  d.xJustMotivo = txt(ANode, "xJustMotivo");
  d.hashTentativaEntrega = txt(ANode, "hashTentativaEntrega");
  d.dhHashTentativaEntrega = dataHora(ANode, "dhHashTentativaEntrega");
  LerDest(filho(ANode, "dest"));
  LerautXML(filho(ANode, "autXML"));
  for (No n : todos(ANode, "itemPedido"))
    LeritemPedido(n);
  for (No n : todos(ANode, "detPag"))
    LerdetPag(n);

  // Item numbers are the position among the groups of that name.
  // Each group names the item of the referenced document it is about (nItem);
  // its position stands in only when the attribute is missing or not a number.
  auto grupos = [&](const char *nomeGrupo, void (TRetEventoNFe::*ler)(No, int)) {
    int i = 0;
    for (No n : todos(ANode, nomeGrupo)) {
      ++i;
      bool ok = false;
      const TVORuXmlAttribute *a = n->Attributes().Items(QStringLiteral("nItem"));
      const int nItem = a ? a->Content().trimmed().toInt(&ok) : 0;
      (this->*ler)(n, ok && nItem > 0 ? nItem : i);
    }
  };
  switch (InfEvento.tpEvento) {
  case teCancSubst:
    d.chNFeRef = txt(ANode, "chNFeRef");
    break;
  case teCancGenerico:
    d.tpEventoAut = txt(ANode, "tpEventoAut");
    d.nProtEvento = txt(ANode, "nProtEvento");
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
    d.setindAceitacao(StrToIndAceitacao(txt(ANode, "indAceitacao")));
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
  d.dest.UF = txt(ANode, "UF");
  d.dest.CNPJCPF = LerCNPJCPF(ANode);
  d.dest.idEstrangeiro = txt(ANode, "idEstrangeiro");
  d.dest.IE = txt(ANode, "IE");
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
  i.numItem = inteiro(ANode, "numItem");
  i.qtdeItem = dinheiro(ANode, "qtdeItem", tcDe4);
}

void TRetEventoNFe::LerdetPag(No ANode) {
  TdetPagCollectionItem &p = InfEvento.detEvento.detPag.New();
  p.indPag = StrToIndicadorPagamento(txt(ANode, "indPag"));
  const QString tPag = txt(ANode, "tPag");
  if (!tPag.isEmpty()) p.tPag = conv(StrToTPag, tPag);
  p.xPag = txt(ANode, "xPag");
  p.vPag = dinheiro(ANode, "vPag", tcDe2);
  p.dPag = dataHora(ANode, "dPag", tcDat);
  p.CNPJPag = txt(ANode, "CNPJPag");
  p.UFPag = txt(ANode, "UFPag");
  p.CNPJIF = txt(ANode, "CNPJIF");
  const QString tBand = txt(ANode, "tBand");
  if (!tBand.isEmpty()) p.tBand = conv(StrToTBand, tBand);
  p.cAut = txt(ANode, "cAut");
  p.CNPJReceb = txt(ANode, "CNPJReceb");
  p.UFReceb = txt(ANode, "UFReceb");
}

void TRetEventoNFe::LergCredPres(No ANode, int AItem) {
  TgCredPresCollectionItem &i = InfEvento.detEvento.gCredPres.New();
  i.nItem = AItem;
  const bool esquema = filho(ANode, "vBC") != nullptr;
  i.vBCCredPres = decimal(ANode, esquema ? "vBC" : "vBCCredPres", tcDe2);
  i.cCredPres = StrTocCredPres(txt(ANode, "cCredPres"));
  for (const auto &[nome, antigo, destino] :
       {std::tuple{"gIBS", "gIBSCredPres", &i.gIBSCredPres}, std::tuple{"gCBS", "gCBSCredPres", &i.gCBSCredPres}}) {
    No g = filho(ANode, esquema ? nome : antigo);
    if (!g) continue;
    if (esquema && i.cCredPres == cpNenhum) i.cCredPres = StrTocCredPres(txt(g, "cCredPres"));
    destino->pCredPres = decimal(g, "pCredPres", tcDe2);
    destino->vCredPres = decimal(g, "vCredPres", tcDe2);
  }
}

void TRetEventoNFe::LergConsumo(No ANode, int AItem) {
  TgConsumoCollectionItem &i = InfEvento.detEvento.gConsumo.New();
  i.nItem = AItem;
  i.vIBS = decimal(ANode, "vIBS", tcDe2);
  i.vCBS = decimal(ANode, "vCBS", tcDe2);
  if (No g = filho(ANode, "gControleEstoque")) {
    i.gControleEstoque.qConsumo = decimal(g, "qConsumo", tcDe4);
    i.gControleEstoque.uConsumo = txt(g, "uConsumo");
  }
  if (No g = filho(ANode, "DFeReferenciado")) {
    i.DFeReferenciado.nItem = inteiro(g, "nItem");
    i.DFeReferenciado.chaveAcesso = txt(g, "chaveAcesso");
  }
}

void TRetEventoNFe::LergConsumoZFM(No ANode, int AItem) {
  TgConsumoZFMCollectionItem &i = InfEvento.detEvento.gConsumoZFM.New();
  i.nItem = AItem;
  i.vIBS = decimal(ANode, "vIBS", tcDe2);
  i.vCBS = decimal(ANode, "vCBS", tcDe2);
  if (No g = filho(ANode, "gControleEstoque")) {
    i.gControleEstoque.qtde = decimal(g, "qtde", tcDe4);
    i.gControleEstoque.unidade = txt(g, "unidade");
  }
}

void TRetEventoNFe::LergPerecimento(No ANode, int AItem) {
  TgPerecimentoCollectionItem &i = InfEvento.detEvento.gPerecimento.New();
  i.nItem = AItem;
  i.vIBS = decimal(ANode, "vIBS", tcDe2);
  i.vCBS = decimal(ANode, "vCBS", tcDe2);
  if (No g = filho(ANode, "gControleEstoque")) {
    i.gControleEstoque.qPerecimento = decimal(g, "qPerecimento", tcDe4);
    i.gControleEstoque.uPerecimento = txt(g, "uPerecimento");
  }
}

void TRetEventoNFe::LergPerecimentoForn(No ANode, int AItem) {
  TgPerecimentoFornCollectionItem &i = InfEvento.detEvento.gPerecimentoForn.New();
  i.nItem = AItem;
  i.vIBS = decimal(ANode, "vIBS", tcDe2);
  i.vCBS = decimal(ANode, "vCBS", tcDe2);
  if (No g = filho(ANode, "gControleEstoque")) {
    i.gControleEstoque.qPerecimento = decimal(g, "qPerecimento", tcDe4);
    i.gControleEstoque.uPerecimento = txt(g, "uPerecimento");
    i.gControleEstoque.vIBS = decimal(g, "vIBS", tcDe2);
    i.gControleEstoque.vCBS = decimal(g, "vCBS", tcDe2);
  }
}

void TRetEventoNFe::LergItemNaoFornecido(No ANode, int AItem) {
  TgItemNaoFornecidoCollectionItem &i = InfEvento.detEvento.gItemNaoFornecido.New();
  i.nItem = AItem;
  i.vIBS = decimal(ANode, "vIBS", tcDe2);
  i.vCBS = decimal(ANode, "vCBS", tcDe2);
  if (No g = filho(ANode, "gControleEstoque")) {
    i.gControleEstoque.qNaoFornecida = decimal(g, "qNaoFornecida", tcDe4);
    i.gControleEstoque.uNaoFornecida = txt(g, "uNaoFornecida");
  }
}

void TRetEventoNFe::LergImobilizacao(No ANode, int AItem) {
  TgImobilizacaoCollectionItem &i = InfEvento.detEvento.gImobilizacao.New();
  i.nItem = AItem;
  i.vIBS = decimal(ANode, "vIBS", tcDe2);
  i.vCBS = decimal(ANode, "vCBS", tcDe2);
  if (No g = filho(ANode, "gControleEstoque")) {
    i.gControleEstoque.qImobilizado = decimal(g, "qImobilizado", tcDe4);
    i.gControleEstoque.uImobilizado = txt(g, "uImobilizado");
  }
}

void TRetEventoNFe::LergConsumoComb(No ANode, int AItem) {
  TgConsumoCombCollectionItem &i = InfEvento.detEvento.gConsumoComb.New();
  i.nItem = AItem;
  i.vIBS = decimal(ANode, "vIBS", tcDe2);
  i.vCBS = decimal(ANode, "vCBS", tcDe2);
  if (No g = filho(ANode, "gControleEstoque")) {
    i.gControleEstoque.qComb = decimal(g, "qComb", tcDe4);
    i.gControleEstoque.uComb = txt(g, "uComb");
  }
}

void TRetEventoNFe::LergCredito(No ANode, int AItem) {
  TgCreditoCollectionItem &i = InfEvento.detEvento.gCredito.New();
  i.nItem = AItem;
  i.vCredIBS = decimal(ANode, "vCredIBS", tcDe2);
  i.vCredCBS = decimal(ANode, "vCredCBS", tcDe2);
}

} // namespace nfe
