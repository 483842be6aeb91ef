#include "dfe/nfe/pcnenvevento.h"
#include "dfe/nfe/pcnretenvevento.h"
#include "dfe/nfe/vorunfeeventoscarga.h"

namespace nfe {

namespace {

void copiarDetalhe(const TDetEvento &o, TDetEvento &d, TVORuTipoEvento tipo) {
  d.descEvento = o.descEvento;
  d.xCorrecao = o.xCorrecao;
  d.setxCondUso(o.xCondUso());
  d.nProt = o.nProt;
  d.xJust = o.xJust;
  d.chNFeRef = o.chNFeRef;
  d.cOrgaoAutor = o.cOrgaoAutor;
  d.tpAutor = o.tpAutor;
  d.verAplic = o.verAplic;
  d.dhEmi = o.dhEmi;
  d.tpNF = o.tpNF;
  d.IE = o.IE;
  d.dest = o.dest;
  d.vNF = o.vNF;
  d.vICMS = o.vICMS;
  d.vST = o.vST;
  d.itemPedido = o.itemPedido;
  d.idPedidoCancelado = o.idPedidoCancelado;
  d.dhEntrega = o.dhEntrega;
  d.nDoc = o.nDoc;
  d.xNome = o.xNome;
  d.latGPS = o.latGPS;
  d.longGPS = o.longGPS;
  d.hashComprovante = o.hashComprovante;
  d.dhHashComprovante = o.dhHashComprovante;
  d.nProtEvento = o.nProtEvento;
  d.tpAutorizacao = o.tpAutorizacao;
  if (o.autXML.Count() > 0) d.autXML.New() = o.autXML[0];
  d.dhTentativaEntrega = o.dhTentativaEntrega;
  d.nTentativa = o.nTentativa;
  d.tpMotivo = o.tpMotivo;
  d.xJustMotivo = o.xJustMotivo;
  d.hashTentativaEntrega = o.hashTentativaEntrega;
  d.dhHashTentativaEntrega = o.dhHashTentativaEntrega;
  d.UF = o.UF;
  d.detPag = o.detPag;

  switch (tipo) {
  case dfe::teCancGenerico:
    d.tpEventoAut = o.tpEventoAut;
    d.nProtEvento = o.nProtEvento;
    break;
  case dfe::teImporALCZFM:
    d.gConsumoZFM = o.gConsumoZFM;
    break;
  case dfe::tePerecPerdaRouboFurtoTranspContratFornec:
    d.gPerecimentoForn = o.gPerecimentoForn;
    break;
  case dfe::teFornecNaoRealizPagAntec:
    d.gItemNaoFornecido = o.gItemNaoFornecido;
    break;
  case dfe::teSolicApropCredPres:
    for (const TgCredPresCollectionItem &i : o.gCredPres) {
      TgCredPresCollectionItem &n = d.gCredPres.New();
      n.nItem = i.nItem;
      n.vBCCredPres = i.vBCCredPres;
      n.gIBSCredPres = i.gIBSCredPres;
      n.gCBSCredPres = i.gCBSCredPres;
    }
    break;
  case dfe::teDestItemConsPessoal:
    d.gConsumo = o.gConsumo;
    break;
  case dfe::tePerecPerdaRouboFurtoTranspContratAqu:
    d.gPerecimento = o.gPerecimento;
    break;
  case dfe::teAceiteDebitoApuracaoNotaCredito:
  case dfe::teManifPedTransfCredIBSSucessao:
  case dfe::teManifPedTransfCredCBSSucessao:
    d.setindAceitacao(o.indAceitacao());
    break;
  case dfe::teImobilizacaoItem:
    d.gImobilizacao = o.gImobilizacao;
    break;
  case dfe::teSolicApropCredCombustivel:
    d.gConsumoComb = o.gConsumoComb;
    break;
  case dfe::teSolicApropCredBensServicos:
    d.gCredito = o.gCredito;
    break;
  case dfe::teAtualizacaoDataPrevisaoEntrega:
    d.dPrevEntrega = o.dPrevEntrega;
    break;
  default:
    break;
  }
}

} // namespace

bool CarregarEventoXML(TEventoNFe &AEventos, const QString &AXML) {
  TRetEventoNFe leitor;
  leitor.XmlRetorno = AXML;
  // A text that cannot be read adds nothing: an empty event in the batch
  // would only be sent and rejected later.
  if (!leitor.LerXml()) return false;

  TInfEventoCollectionItem &item = AEventos.Evento.New();
  item.XML = AXML;
  const TInfEvento &o = leitor.InfEvento;
  TInfEvento &e = item.InfEvento;
  e.id = o.id;
  e.setcOrgao(o.cOrgao());
  e.tpAmb = o.tpAmb;
  e.CNPJ = o.CNPJ;
  e.chNFe = o.chNFe;
  e.dhEvento = o.dhEvento;
  e.tpEvento = o.tpEvento;
  e.nSeqEvento = o.nSeqEvento;
  e.versaoEvento = o.versaoEvento;
  copiarDetalhe(o.detEvento, e.detEvento, o.tpEvento);

  item.signature.URI = leitor.signature.URI;
  item.signature.DigestValue = leitor.signature.DigestValue;
  item.signature.SignatureValue = leitor.signature.SignatureValue;
  item.signature.X509Certificate = leitor.signature.X509Certificate;

  if (leitor.retEvento.Count() > 0) {
    const TRetInfEvento &r = leitor.retEvento[0].RetInfEvento;
    TRetInfEvento &d = item.RetInfEvento;
    d.Id = r.Id;
    d.tpAmb = r.tpAmb;
    d.verAplic = r.verAplic;
    d.cOrgao = r.cOrgao;
    d.cStat = r.cStat;
    d.xMotivo = r.xMotivo;
    d.chNFe = r.chNFe;
    d.tpEvento = r.tpEvento;
    d.xEvento = r.xEvento;
    d.nSeqEvento = r.nSeqEvento;
    d.cOrgaoAutor = r.cOrgaoAutor;
    d.CNPJDest = r.CNPJDest;
    d.emailDest = r.emailDest;
    d.dhRegEvento = r.dhRegEvento;
    d.nProt = r.nProt;
    d.XML = r.XML;
  }
  return true;
}

bool TEventoNFe::LerXMLFromString(const QString &AXML) { return CarregarEventoXML(*this, AXML); }

} // namespace nfe
