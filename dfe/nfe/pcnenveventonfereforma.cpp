// The detail groups of the IBS/CBS tax-reform events and of the generic
// cancellation, written inside the envEvento frame.
#include "dfe/core/voruxmldocument.h"
#include "dfe/nfe/pcnenveventonfe.h"

namespace nfe {

using namespace dfe;

void TEventoNFe::GerarCabecalhoReforma(TVORuXmlNode *p, const TDetEvento &de, const char *IdOrgao, const char *IdAutor,
                                       const char *IdVerAplic) {
  Campo(p, tcInt, IdOrgao, "cOrgaoAutor", 1, 2, 1, de.cOrgaoAutor);
  if (IdAutor) Campo(p, tcStr, IdAutor, "tpAutor", 1, 1, 1, TpAutorToStr(de.tpAutor));
  Campo(p, tcStr, IdVerAplic, "verAplic", 1, 20, 1, de.verAplic);
}

bool TEventoNFe::GerarDetalheReforma(TVORuXmlNode *p, const TInfEvento &ev) {
  const TDetEvento &de = ev.detEvento;
  const TVORuTipoEvento tp = ev.tpEvento;
  if (!EventoReformaTributaria(tp)) return false;

  Campo(p, tcStr, tp == teCancGenerico ? "HP19" : "P19", "descEvento", 4, 60, 1, ev.DescEvento());
  // The layout numbers the header elements differently by event.
  switch (tp) {
  case teCancGenerico:
    GerarCabecalhoReforma(p, de, "HP20", nullptr, "P21");
    break;
  case teImporALCZFM:
  case tePerecPerdaRouboFurtoTranspContratFornec:
  case teFornecNaoRealizPagAntec:
  case teAtualizacaoDataPrevisaoEntrega:
  case teManifPedTransfCredIBSSucessao:
  case teManifPedTransfCredCBSSucessao:
    GerarCabecalhoReforma(p, de, "P20", "P21", "P22");
    break;
  default:
    GerarCabecalhoReforma(p, de, "HP20", "HP21", "P22");
    break;
  }

  // One element per item, named by the group, with the item's number.
  auto grupo = [&](TVORuXmlNode *pai, const char *nome, int nItem) {
    TVORuXmlNode *no = pai->AppendChild(CreateElement(QString::fromUtf8(nome)));
    no->SetAttribute(QStringLiteral("nItem"), QString::number(nItem));
    return no;
  };
  auto sub = [&](TVORuXmlNode *pai, const char *nome) {
    return pai->AppendChild(CreateElement(QString::fromUtf8(nome)));
  };
  auto limite = [&](int n, const char *tag) {
    if (n > 990) AlertaMaximo(tag, 990);
  };

  switch (tp) {
  case teCancGenerico:
    Campo(p, tcStr, "HP22", "tpEventoAut", 6, 6, 1, de.tpEventoAut);
    Campo(p, tcStr, "HP23", "nProtEvento", 15, 17, 1, de.nProtEvento);
    break;
  case tePagIntegLibCredPresAdq:
    Campo(p, tcStr, "P23", "indQuitacao", 1, 1, 1, QStringLiteral("1"));
    break;
  case teImporALCZFM:
    for (const auto &i : de.gConsumoZFM) {
      TVORuXmlNode *g = grupo(p, "gConsumo", i.nItem);
      Campo(g, tcDe2, "P25", "vIBS", 1, 15, 1, i.vIBS);
      Campo(g, tcDe2, "P26", "vCBS", 1, 15, 1, i.vCBS);
      TVORuXmlNode *c = sub(g, "gControleEstoque");
      Campo(c, tcDe4, "P28", "qtde", 1, 15, 1, i.gControleEstoque.qtde);
      Campo(c, tcStr, "P29", "unidade", 1, 6, 1, i.gControleEstoque.unidade);
    }
    limite(de.gConsumoZFM.Count(), "gConsumo");
    break;
  case tePerecPerdaRouboFurtoTranspContratFornec:
    for (const auto &i : de.gPerecimentoForn) {
      TVORuXmlNode *g = grupo(p, "gPerecimento", i.nItem);
      Campo(g, tcDe2, "P25", "vIBS", 1, 15, 1, i.vIBS);
      Campo(g, tcDe2, "P26", "vCBS", 1, 15, 1, i.vCBS);
      TVORuXmlNode *c = sub(g, "gControleEstoque");
      Campo(c, tcDe4, "P28", "qPerecimento", 1, 15, 1, i.gControleEstoque.qPerecimento);
      Campo(c, tcStr, "P29", "uPerecimento", 1, 6, 1, i.gControleEstoque.uPerecimento);
      Campo(c, tcDe2, "P31", "vIBS", 1, 15, 1, i.gControleEstoque.vIBS);
      Campo(c, tcDe2, "P32", "vCBS", 1, 15, 1, i.gControleEstoque.vCBS);
    }
    limite(de.gPerecimentoForn.Count(), "gPerecimento");
    break;
  case teFornecNaoRealizPagAntec:
    for (const auto &i : de.gItemNaoFornecido) {
      TVORuXmlNode *g = grupo(p, "gItemNaoFornecido", i.nItem);
      Campo(g, tcDe2, "P24", "vIBS", 1, 15, 1, i.vIBS);
      Campo(g, tcDe2, "P25", "vCBS", 1, 15, 1, i.vCBS);
      TVORuXmlNode *c = sub(g, "gControleEstoque");
      Campo(c, tcDe4, "P28", "qNaoFornecida", 1, 14, 1, i.gControleEstoque.qNaoFornecida);
      Campo(c, tcStr, "P29", "uNaoFornecida", 1, 6, 1, i.gControleEstoque.uNaoFornecida);
    }
    limite(de.gItemNaoFornecido.Count(), "gItemNaoFornecido");
    break;
  case teAtualizacaoDataPrevisaoEntrega:
    Campo(p, tcDat, "P23", "dPrevEntrega", 10, 10, 1, de.dPrevEntrega);
    break;
  case teSolicApropCredPres:
    // The published event schema names the item group gCredPres with vBC,
    // and the classification code inside each of gIBS and gCBS.
    for (const auto &i : de.gCredPres) {
      TVORuXmlNode *g = grupo(p, "gCredPres", i.nItem);
      Campo(g, tcDe2, "HP22", "vBC", 1, 15, 1, i.vBCCredPres);
      for (const auto &[nome, cred] : {std::pair{"gIBS", &i.gIBSCredPres}, std::pair{"gCBS", &i.gCBSCredPres}}) {
        TVORuXmlNode *c = sub(g, nome);
        Campo(c, tcStr, "P25a", "cCredPres", 2, 2, 1, cCredPresToStr(i.cCredPres));
        Campo(c, tcDe2, "HP28", "pCredPres", 1, 7, 1, cred->pCredPres);
        Campo(c, tcDe2, "HP29", "vCredPres", 1, 15, 1, cred->vCredPres);
      }
    }
    limite(de.gCredPres.Count(), "gCredPres");
    break;
  case teDestItemConsPessoal:
    for (const auto &i : de.gConsumo) {
      TVORuXmlNode *g = grupo(p, "gConsumo", i.nItem);
      Campo(g, tcDe2, "HP25", "vIBS", 1, 15, 1, i.vIBS);
      Campo(g, tcDe2, "HP26", "vCBS", 1, 15, 1, i.vCBS);
      TVORuXmlNode *c = sub(g, "gControleEstoque");
      Campo(c, tcDe4, "HP28", "qConsumo", 1, 15, 1, i.gControleEstoque.qConsumo);
      Campo(c, tcStr, "HP29", "uConsumo", 1, 6, 1, i.gControleEstoque.uConsumo);
      TVORuXmlNode *r = sub(g, "DFeReferenciado");
      Campo(r, tcStr, "HP31", "chaveAcesso", 1, 44, 1, i.DFeReferenciado.chaveAcesso);
      Campo(r, tcInt, "HP32", "nItem", 1, 3, 1, i.DFeReferenciado.nItem);
    }
    limite(de.gConsumo.Count(), "gConsumo");
    break;
  case tePerecPerdaRouboFurtoTranspContratAqu:
    for (const auto &i : de.gPerecimento) {
      TVORuXmlNode *g = grupo(p, "gPerecimento", i.nItem);
      Campo(g, tcDe2, "HP25", "vIBS", 1, 15, 1, i.vIBS);
      Campo(g, tcDe2, "HP26", "vCBS", 1, 15, 1, i.vCBS);
      TVORuXmlNode *c = sub(g, "gControleEstoque");
      Campo(c, tcDe4, "HP28", "qPerecimento", 1, 15, 1, i.gControleEstoque.qPerecimento);
      Campo(c, tcStr, "HP29", "uPerecimento", 1, 6, 1, i.gControleEstoque.uPerecimento);
    }
    limite(de.gPerecimento.Count(), "gPerecimento");
    break;
  case teAceiteDebitoApuracaoNotaCredito:
    Campo(p, tcInt, "P23", "indAceitacao", 1, 2, 1, int(de.indAceitacao()));
    break;
  case teImobilizacaoItem:
    for (const auto &i : de.gImobilizacao) {
      TVORuXmlNode *g = grupo(p, "gImobilizacao", i.nItem);
      Campo(g, tcDe2, "HP25", "vIBS", 1, 15, 1, i.vIBS);
      Campo(g, tcDe2, "HP26", "vCBS", 1, 15, 1, i.vCBS);
      TVORuXmlNode *c = sub(g, "gControleEstoque");
      Campo(c, tcDe4, "HP28", "qImobilizado", 1, 15, 1, i.gControleEstoque.qImobilizado);
      Campo(c, tcStr, "HP29", "uImobilizado", 1, 6, 1, i.gControleEstoque.uImobilizado);
    }
    limite(de.gImobilizacao.Count(), "gImobilizacao");
    break;
  case teSolicApropCredCombustivel:
    for (const auto &i : de.gConsumoComb) {
      TVORuXmlNode *g = grupo(p, "gConsumoComb", i.nItem);
      Campo(g, tcDe2, "HP25", "vIBS", 1, 15, 1, i.vIBS);
      Campo(g, tcDe2, "HP26", "vCBS", 1, 15, 1, i.vCBS);
      TVORuXmlNode *c = sub(g, "gControleEstoque");
      Campo(c, tcDe4, "HP28", "qComb", 1, 15, 1, i.gControleEstoque.qComb);
      Campo(c, tcStr, "HP29", "uComb", 1, 6, 1, i.gControleEstoque.uComb);
    }
    limite(de.gConsumoComb.Count(), "gConsumoComb");
    break;
  case teSolicApropCredBensServicos:
    for (const auto &i : de.gCredito) {
      TVORuXmlNode *g = grupo(p, "gCredito", i.nItem);
      Campo(g, tcDe2, "HP25", "vCredIBS", 1, 15, 1, i.vCredIBS);
      Campo(g, tcDe2, "HP26", "vCredCBS", 1, 15, 1, i.vCredCBS);
    }
    limite(de.gCredito.Count(), "gCredito");
    break;
  case teManifPedTransfCredIBSSucessao:
  case teManifPedTransfCredCBSSucessao:
    Campo(p, tcStr, "P23", "indAceitacao", 8, 8, 1, IndAceitacaoToStr(de.indAceitacao()));
    break;
  default:
    break;
  }
  return true;
}

} // namespace nfe
