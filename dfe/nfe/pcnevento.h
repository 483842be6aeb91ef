#pragma once
// NF-e events in memory: one event (TInfEvento) with its detail
// (TDetEvento, the fields of every event kind side by side), the
// authority's answer for one event (TRetInfEvento) and the item lists of
// the IBS/CBS events. Lists own their items; copying is deep.
#include "dfe/core/vorudfeconversao.h"
#include "dfe/core/vorusignature.h"
#include "dfe/nfe/pcnconversaonfe.h"
#include "dfe/nfe/pcnnfe.h"
#include "dfe/nfe/voruobjectlist.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exception.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace nfe {

using dfe::TIndAceitacao;
using dfe::TVORuTipoEvento;

// Deep copy and field-by-field comparison, as the document model's groups.
#define EVENTO_GRUPO(T)                                                                                                \
  void Assign(const T &Source) { *this = Source; }                                                                     \
  bool operator==(const T &) const = default;

// The error of the event classes.
class EventoException : public Exception {
public:
  using Exception::Exception;
};

// ---------------------------------------------------------------- small groups

struct TDestinatario {
  QString UF;
  QString CNPJCPF;
  QString idEstrangeiro;
  QString IE;
  EVENTO_GRUPO(TDestinatario)
};

struct TitemPedidoCollectionItem {
  Currency qtdeItem;
  int numItem = 0;
  EVENTO_GRUPO(TitemPedidoCollectionItem)
};
using TitemPedidoCollection = TVORuObjectList<TitemPedidoCollectionItem>;

struct TdetPagCollectionItem {
  TpcnIndicadorPagamento indPag = ipVista;
  TpcnFormaPagamento tPag = TpcnFormaPagamento(0);
  QString xPag;
  Currency vPag;
  QDateTime dPag;
  QString CNPJPag;
  QString UFPag;
  QString CNPJIF;
  TpcnBandeiraCartao tBand = TpcnBandeiraCartao(0);
  QString cAut;
  QString CNPJReceb;
  QString UFReceb;
  EVENTO_GRUPO(TdetPagCollectionItem)
};
using TdetPagCollection = TVORuObjectList<TdetPagCollectionItem>;

struct TRetchNFePendCollectionItem {
  QString ChavePend;
  EVENTO_GRUPO(TRetchNFePendCollectionItem)
};
using TRetchNFePendCollection = TVORuObjectList<TRetchNFePendCollectionItem>;

// ---------------------------------------------------------------- IBS/CBS item lists

struct TgIBSgCBS_CredPres {
  double pCredPres = 0;
  double vCredPres = 0;
  EVENTO_GRUPO(TgIBSgCBS_CredPres)
};

struct TgCredPresCollectionItem {
  int nItem = 0;
  double vBCCredPres = 0;
  TgIBSgCBS_CredPres gIBSCredPres;
  TgIBSgCBS_CredPres gCBSCredPres;
  TcCredPres cCredPres = dfe::cpNenhum;
  EVENTO_GRUPO(TgCredPresCollectionItem)
};
using TgCredPresCollection = TVORuObjectList<TgCredPresCollectionItem>;

struct TgControleEstoque {
  double qConsumo = 0;
  QString uConsumo;
  EVENTO_GRUPO(TgControleEstoque)
};

struct TgConsumoCollectionItem {
  int nItem = 0;
  double vIBS = 0;
  double vCBS = 0;
  TgControleEstoque gControleEstoque;
  TDFeReferenciado DFeReferenciado;
  EVENTO_GRUPO(TgConsumoCollectionItem)
};
using TgConsumoCollection = TVORuObjectList<TgConsumoCollectionItem>;

struct TgControleEstoqueZFM {
  double qtde = 0;
  QString unidade;
  EVENTO_GRUPO(TgControleEstoqueZFM)
};

struct TgConsumoZFMCollectionItem {
  int nItem = 0;
  double vIBS = 0;
  double vCBS = 0;
  TgControleEstoqueZFM gControleEstoque;
  EVENTO_GRUPO(TgConsumoZFMCollectionItem)
};
using TgConsumoZFMCollection = TVORuObjectList<TgConsumoZFMCollectionItem>;

struct TgControleEstoquePerecimento {
  double qPerecimento = 0;
  QString uPerecimento;
  EVENTO_GRUPO(TgControleEstoquePerecimento)
};

struct TgPerecimentoCollectionItem {
  int nItem = 0;
  double vIBS = 0;
  double vCBS = 0;
  TgControleEstoquePerecimento gControleEstoque;
  EVENTO_GRUPO(TgPerecimentoCollectionItem)
};
using TgPerecimentoCollection = TVORuObjectList<TgPerecimentoCollectionItem>;

struct TgControleEstoquePerecimentoForn {
  double qPerecimento = 0;
  QString uPerecimento;
  double vCBS = 0;
  double vIBS = 0;
  EVENTO_GRUPO(TgControleEstoquePerecimentoForn)
};

struct TgPerecimentoFornCollectionItem {
  int nItem = 0;
  double vIBS = 0;
  double vCBS = 0;
  TgControleEstoquePerecimentoForn gControleEstoque;
  EVENTO_GRUPO(TgPerecimentoFornCollectionItem)
};
using TgPerecimentoFornCollection = TVORuObjectList<TgPerecimentoFornCollectionItem>;

struct TgControleEstoqueImobilizacao {
  double qImobilizado = 0;
  QString uImobilizado;
  EVENTO_GRUPO(TgControleEstoqueImobilizacao)
};

struct TgImobilizacaoCollectionItem {
  int nItem = 0;
  double vIBS = 0;
  double vCBS = 0;
  TgControleEstoqueImobilizacao gControleEstoque;
  EVENTO_GRUPO(TgImobilizacaoCollectionItem)
};
using TgImobilizacaoCollection = TVORuObjectList<TgImobilizacaoCollectionItem>;

struct TgControleEstoqueComb {
  double qComb = 0;
  QString uComb;
  EVENTO_GRUPO(TgControleEstoqueComb)
};

struct TgConsumoCombCollectionItem {
  int nItem = 0;
  double vIBS = 0;
  double vCBS = 0;
  TgControleEstoqueComb gControleEstoque;
  EVENTO_GRUPO(TgConsumoCombCollectionItem)
};
using TgConsumoCombCollection = TVORuObjectList<TgConsumoCombCollectionItem>;

struct TgCreditoCollectionItem {
  int nItem = 0;
  double vCredIBS = 0;
  double vCredCBS = 0;
  EVENTO_GRUPO(TgCreditoCollectionItem)
};
using TgCreditoCollection = TVORuObjectList<TgCreditoCollectionItem>;

struct TgControleEstoqueItemNaoFornecido {
  double qNaoFornecida = 0;
  QString uNaoFornecida;
  EVENTO_GRUPO(TgControleEstoqueItemNaoFornecido)
};

struct TgItemNaoFornecidoCollectionItem {
  int nItem = 0;
  double vIBS = 0;
  double vCBS = 0;
  TgControleEstoqueItemNaoFornecido gControleEstoque;
  EVENTO_GRUPO(TgItemNaoFornecidoCollectionItem)
};
using TgItemNaoFornecidoCollection = TVORuObjectList<TgItemNaoFornecidoCollectionItem>;

// ---------------------------------------------------------------- the detail

class TDetEvento {
public:
  QString versao;
  QString descEvento;
  QString xCorrecao;
  // Assigning an empty text stores the legal text of the correction letter.
  const QString &xCondUso() const { return xCondUso_; }
  void setxCondUso(const QString &AValue);
  QString nProt;
  QString xJust;
  int cOrgaoAutor = 0;
  TpcnTipoAutor tpAutor = taEmpresaEmitente;
  QString verAplic;
  QDateTime dhEmi;
  TTipoNFe tpNF = dfe::tnEntrada;
  QString IE;
  TDestinatario dest;
  Currency vNF;
  Currency vICMS;
  Currency vST;
  TitemPedidoCollection itemPedido;
  QString idPedidoCancelado;
  QString chNFeRef;
  QDateTime dhEntrega;
  QString nDoc;
  QString xNome;
  double latGPS = 0;
  double longGPS = 0;
  QString hashComprovante;
  QDateTime dhHashComprovante;
  QString nProtEvento;
  TautXMLCollection autXML;
  TAutorizacao tpAutorizacao = taNaoPermite;
  QDateTime dhTentativaEntrega;
  int nTentativa = 0;
  TtpMotivo tpMotivo = tmNaoEncontrado;
  QString xJustMotivo;
  QString hashTentativaEntrega;
  QDateTime dhHashTentativaEntrega;
  QString UF;
  TdetPagCollection detPag;
  QString tpEventoAut;
  TgCredPresCollection gCredPres;
  TgConsumoCollection gConsumo;
  TgPerecimentoCollection gPerecimento;
  TgImobilizacaoCollection gImobilizacao;
  TgConsumoCombCollection gConsumoComb;
  TgCreditoCollection gCredito;
  TIndAceitacao indAceitacao() const { return indAceitacao_; }
  void setindAceitacao(TIndAceitacao AValue) { indAceitacao_ = AValue; }
  TgConsumoZFMCollection gConsumoZFM;
  TgPerecimentoFornCollection gPerecimentoForn;
  TgItemNaoFornecidoCollection gItemNaoFornecido;
  QDateTime dPrevEntrega;

  EVENTO_GRUPO(TDetEvento)

private:
  QString xCondUso_;
  TIndAceitacao indAceitacao_ = dfe::iaNaoAceite;
};

// The fixed conditions-of-use text of the correction letter.
extern const QString XCondUsoCCe;

// ---------------------------------------------------------------- one event

class TInfEvento {
public:
  QString id;
  dfe::TVORuTipoAmbiente tpAmb = dfe::taProducao;
  QString CNPJ;
  // While 0 it reads as the state code in the first two characters of chNFe.
  int cOrgao() const;
  void setcOrgao(int AValue) { cOrgao_ = AValue; }
  QString chNFe;
  QDateTime dhEvento;
  TVORuTipoEvento tpEvento = dfe::teNaoMapeado;
  int nSeqEvento = 0;
  QString versaoEvento;
  TDetEvento detEvento;

  // The six-digit code of tpEvento; empty when it has none.
  QString TipoEvento() const;
  // The descEvento text of tpEvento.
  QString DescEvento() const;
  // The printed title of any event type.
  static QString DescricaoTipoEvento(TVORuTipoEvento ATipoEvento);

  EVENTO_GRUPO(TInfEvento)

private:
  int cOrgao_ = 0;
};

// descEvento text of an event type ("" for a type without one).
QString DescEventoDoTipo(TVORuTipoEvento ATipoEvento);

// ---------------------------------------------------------------- the answer for one event

class TRetInfEvento {
public:
  QString Id;
  QString NomeArquivo;
  dfe::TVORuTipoAmbiente tpAmb = dfe::taProducao;
  QString verAplic;
  int cOrgao = 0;
  int cStat = 0;
  QString xMotivo;
  QString chNFe;
  TVORuTipoEvento tpEvento = dfe::teNaoMapeado;
  QString xEvento;
  int nSeqEvento = 0;
  QString CNPJDest;
  QString emailDest;
  int cOrgaoAutor = 0;
  QDateTime dhRegEvento;
  QString nProt;
  TRetchNFePendCollection chNFePend;
  QByteArray XML;
  EVENTO_GRUPO(TRetInfEvento)
};

// ---------------------------------------------------------------- a batch of events

struct TInfEventoCollectionItem {
  TInfEvento InfEvento;
  dfe::TSignature signature;
  TRetInfEvento RetInfEvento;
  QString XML;
  EVENTO_GRUPO(TInfEventoCollectionItem)
};
using TInfEventoCollection = TVORuObjectList<TInfEventoCollectionItem>;

} // namespace nfe
