#include "dfe/core/pcnconversao.h"
#include "dfe/nfe/pcnenvevento.h"
#include "dfe/nfe/vorunfeeventoscarga.h"
#include "dfe/nfe/vorunfeeventostexto.h"
#include "platform/rtl/exception.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace nfe {

using namespace eventostexto;

namespace {

QString texto(const QJsonObject &o, const QString &k) {
  const QJsonValue v = o.value(k);
  if (v.isString()) return v.toString();
  if (v.isDouble()) {
    const double d = v.toDouble();
    // Whole numbers (codes, batch numbers, documents written as numbers) keep every digit.
    if (d == std::floor(d) && std::fabs(d) < 9.0e15) return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
  }
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return QString();
}

int inteiro(const QJsonObject &o, const QString &k) {
  const QJsonValue v = o.value(k);
  if (v.isDouble()) return v.toInt();
  return v.toString().trimmed().toInt();
}

double decimal(const QJsonObject &o, const QString &k) {
  const QJsonValue v = o.value(k);
  if (v.isDouble()) return v.toDouble();
  return LerDecimal(v.toString());
}

Currency moeda(const QJsonObject &o, const QString &k) {
  const QJsonValue v = o.value(k);
  if (v.isDouble()) return Currency::fromDouble(v.toDouble());
  const QString n = NormalizarDecimal(v.toString());
  return n.isEmpty() ? Currency() : Currency::fromString(n, Currency());
}

// ISO 8601; the date and time as written, any offset ignored.
QDateTime dataHora(const QJsonObject &o, const QString &k) {
  const QString t = texto(o, k).trimmed();
  if (t.size() >= 19) {
    const QDateTime d = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (d.isValid()) return d;
  }
  const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
  return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

TpcnTipoAutor tpAutor(const QJsonObject &o) {
  bool ok = false;
  return StrToTpAutor(ok, texto(o, QStringLiteral("tpAutor")));
}

void comuns(const QJsonObject &o, TDetEvento &d) {
  d.cOrgaoAutor = inteiro(o, QStringLiteral("cOrgaoAutor"));
  d.tpAutor = tpAutor(o);
  d.verAplic = texto(o, QStringLiteral("verAplic"));
}

template <class F> void itens(const QJsonObject &o, const QString &k, F ALer) {
  for (const QJsonValue v : o.value(k).toArray())
    if (v.isObject()) ALer(v.toObject());
}

void lerDetalhe(const QJsonObject &o, TVORuTipoEvento tipo, TDetEvento &d) {
  bool ok = false;
  d.versao = texto(o, QStringLiteral("versao"));
  d.descEvento = texto(o, QStringLiteral("descEvento"));
  const QString ge = QStringLiteral("gControleEstoque");
  switch (tipo) {
  case dfe::teCCe:
    d.xCorrecao = texto(o, QStringLiteral("xCorrecao"));
    d.setxCondUso(texto(o, QStringLiteral("xCondUso")));
    break;
  case dfe::teCancelamento:
    d.nProt = texto(o, QStringLiteral("nProt"));
    d.xJust = texto(o, QStringLiteral("xJust"));
    break;
  case dfe::teManifDestDesconhecimento:
  case dfe::teManifDestOperNaoRealizada:
    d.xJust = texto(o, QStringLiteral("xJust"));
    break;
  case dfe::teEPECNFe: {
    d.cOrgaoAutor = inteiro(o, QStringLiteral("cOrgaoAutor"));
    d.tpAutor = tpAutor(o);
    d.verAplic = texto(o, QStringLiteral("verAplic"));
    d.dhEmi = dataHora(o, QStringLiteral("dhEmi"));
    d.tpNF = pcn::StrToTpNF(ok, texto(o, QStringLiteral("tpNF")));
    d.IE = texto(o, QStringLiteral("IE"));
    d.vNF = moeda(o, QStringLiteral("vNF"));
    d.vICMS = moeda(o, QStringLiteral("vICMS"));
    if (o.value(QStringLiteral("dest")).isObject()) {
      const QJsonObject dest = o.value(QStringLiteral("dest")).toObject();
      d.dest.UF = texto(dest, QStringLiteral("UF"));
      d.dest.CNPJCPF = texto(dest, QStringLiteral("CNPJCPF"));
      d.dest.idEstrangeiro = texto(dest, QStringLiteral("idEstrangeiro"));
      d.dest.IE = texto(dest, QStringLiteral("IE"));
      if (d.vNF == Currency() && d.vICMS == Currency()) {
        d.vNF = moeda(dest, QStringLiteral("vNF"));
        d.vICMS = moeda(dest, QStringLiteral("vICMS"));
        d.vST = moeda(dest, QStringLiteral("vST"));
      }
    }
    break;
  }
  case dfe::tePedProrrog1:
  case dfe::tePedProrrog2:
    d.nProt = texto(o, QStringLiteral("nProt"));
    itens(o, QStringLiteral("itemPedido"), [&](const QJsonObject &i) {
      TitemPedidoCollectionItem &n = d.itemPedido.New();
      n.numItem = inteiro(i, QStringLiteral("numItem"));
      n.qtdeItem = moeda(i, QStringLiteral("qtdeItem"));
    });
    break;
  case dfe::teCanPedProrrog1:
  case dfe::teCanPedProrrog2:
    d.idPedidoCancelado = texto(o, QStringLiteral("idPedidoCancelado"));
    d.nProt = texto(o, QStringLiteral("nProt"));
    break;
  case dfe::teCancSubst:
    comuns(o, d);
    d.xJust = texto(o, QStringLiteral("xJust"));
    d.chNFeRef = texto(o, QStringLiteral("chNFeRef"));
    break;
  case dfe::teComprEntregaNFe:
    comuns(o, d);
    d.dhEntrega = dataHora(o, QStringLiteral("dhEntrega"));
    d.nDoc = texto(o, QStringLiteral("nDoc"));
    d.xNome = texto(o, QStringLiteral("xNome"));
    d.latGPS = decimal(o, QStringLiteral("latGPS"));
    d.longGPS = decimal(o, QStringLiteral("longGPS"));
    d.hashComprovante = texto(o, QStringLiteral("hashComprovante"));
    d.dhHashComprovante = dataHora(o, QStringLiteral("dhHashComprovante"));
    break;
  case dfe::teCancComprEntregaNFe:
    comuns(o, d);
    d.nProtEvento = texto(o, QStringLiteral("nProtEvento"));
    break;
  case dfe::teAtorInteressadoNFe:
    comuns(o, d);
    d.tpAutorizacao = StrToTpAutorizacao(ok, texto(o, QStringLiteral("tpAutorizacao")));
    d.setxCondUso(texto(o, QStringLiteral("xCondUso")));
    if (o.value(QStringLiteral("autXML")).isObject())
      d.autXML.New().CNPJCPF = texto(o.value(QStringLiteral("autXML")).toObject(), QStringLiteral("CNPJCPF"));
    break;
  case dfe::teInsucessoEntregaNFe:
    d.cOrgaoAutor = inteiro(o, QStringLiteral("cOrgaoAutor"));
    d.verAplic = texto(o, QStringLiteral("verAplic"));
    d.dhTentativaEntrega = dataHora(o, QStringLiteral("dhTentativaEntrega"));
    d.nTentativa = inteiro(o, QStringLiteral("nTentativa"));
    d.tpMotivo = StrToTpMotivo(ok, texto(o, QStringLiteral("tpMotivo")));
    d.xJustMotivo = texto(o, QStringLiteral("xJustMotivo"));
    d.latGPS = decimal(o, QStringLiteral("latGPS"));
    d.longGPS = decimal(o, QStringLiteral("longGPS"));
    d.hashTentativaEntrega = texto(o, QStringLiteral("hashTentativaEntrega"));
    d.dhHashTentativaEntrega = dataHora(o, QStringLiteral("dhHashTentativaEntrega"));
    break;
  case dfe::teCancInsucessoEntregaNFe:
    d.cOrgaoAutor = inteiro(o, QStringLiteral("cOrgaoAutor"));
    d.verAplic = texto(o, QStringLiteral("verAplic"));
    d.nProtEvento = texto(o, QStringLiteral("nProtEvento"));
    break;
  case dfe::teConcFinanceira:
    itens(o, QStringLiteral("detPag"), [&](const QJsonObject &i) {
      TdetPagCollectionItem &p = d.detPag.New();
      p.indPag = StrToIndicadorPagamento(texto(i, QStringLiteral("indPag")));
      p.tPag = StrToTPag(ok, texto(i, QStringLiteral("tPag")));
      p.xPag = texto(i, QStringLiteral("xPag"));
      p.vPag = moeda(i, QStringLiteral("vPag"));
      p.dPag = dataHora(i, QStringLiteral("dPag"));
      p.CNPJPag = texto(i, QStringLiteral("CNPJPag"));
      p.UFPag = texto(i, QStringLiteral("UFPag"));
      p.CNPJIF = texto(i, QStringLiteral("CNPJIF"));
      p.tBand = StrToTBand(ok, texto(i, QStringLiteral("tBand")));
      p.cAut = texto(i, QStringLiteral("cAut"));
      p.CNPJReceb = texto(i, QStringLiteral("CNPJReceb"));
      p.UFReceb = texto(i, QStringLiteral("UFReceb"));
    });
    break;
  case dfe::teCancConcFinanceira:
    d.verAplic = texto(o, QStringLiteral("verAplic"));
    d.nProtEvento = texto(o, QStringLiteral("nProtEvento"));
    break;
  case dfe::teCancGenerico:
    d.cOrgaoAutor = inteiro(o, QStringLiteral("cOrgaoAutor"));
    d.verAplic = texto(o, QStringLiteral("verAplic"));
    d.nProtEvento = texto(o, QStringLiteral("nProtEvento"));
    d.tpEventoAut = texto(o, QStringLiteral("tpEventoAut"));
    break;
  case dfe::tePagIntegLibCredPresAdq:
    comuns(o, d);
    break;
  case dfe::teImporALCZFM:
    comuns(o, d);
    itens(o, QStringLiteral("gConsumo"), [&](const QJsonObject &i) {
      TgConsumoZFMCollectionItem &n = d.gConsumoZFM.New();
      n.nItem = inteiro(i, QStringLiteral("nItem"));
      n.vIBS = decimal(i, QStringLiteral("vIBS"));
      n.vCBS = decimal(i, QStringLiteral("vCBS"));
      const QJsonObject g = i.value(ge).toObject();
      n.gControleEstoque.qtde = decimal(g, QStringLiteral("qtde"));
      n.gControleEstoque.unidade = texto(g, QStringLiteral("unidade"));
    });
    break;
  case dfe::tePerecPerdaRouboFurtoTranspContratFornec:
    comuns(o, d);
    itens(o, QStringLiteral("gPerecimento"), [&](const QJsonObject &i) {
      TgPerecimentoFornCollectionItem &n = d.gPerecimentoForn.New();
      n.nItem = inteiro(i, QStringLiteral("nItem"));
      n.vIBS = decimal(i, QStringLiteral("vIBS"));
      n.vCBS = decimal(i, QStringLiteral("vCBS"));
      const QJsonObject g = i.value(ge).toObject();
      n.gControleEstoque.qPerecimento = decimal(g, QStringLiteral("qPerecimento"));
      n.gControleEstoque.uPerecimento = texto(g, QStringLiteral("uPerecimento"));
      n.gControleEstoque.vIBS = decimal(g, QStringLiteral("vIBS"));
      n.gControleEstoque.vCBS = decimal(g, QStringLiteral("vCBS"));
    });
    break;
  case dfe::teFornecNaoRealizPagAntec:
    comuns(o, d);
    itens(o, QStringLiteral("gItemNaoFornecido"), [&](const QJsonObject &i) {
      TgItemNaoFornecidoCollectionItem &n = d.gItemNaoFornecido.New();
      n.nItem = inteiro(i, QStringLiteral("nItem"));
      n.vIBS = decimal(i, QStringLiteral("vIBS"));
      n.vCBS = decimal(i, QStringLiteral("vCBS"));
      const QJsonObject g = i.value(ge).toObject();
      n.gControleEstoque.qNaoFornecida = decimal(g, QStringLiteral("qNaoFornecida"));
      n.gControleEstoque.uNaoFornecida = texto(g, QStringLiteral("uNaoFornecida"));
    });
    break;
  case dfe::teSolicApropCredPres:
    comuns(o, d);
    itens(o, QStringLiteral("gCredPresOper"), [&](const QJsonObject &i) {
      TgCredPresCollectionItem &n = d.gCredPres.New();
      n.nItem = inteiro(i, QStringLiteral("nItem"));
      n.vBCCredPres = decimal(i, QStringLiteral("vBCCredPres"));
      const QJsonObject ibs = i.value(QStringLiteral("gIBSCredPres")).toObject();
      n.gIBSCredPres.pCredPres = decimal(ibs, QStringLiteral("pCredPres"));
      n.gIBSCredPres.vCredPres = decimal(ibs, QStringLiteral("vCredPres"));
      const QJsonObject cbs = i.value(QStringLiteral("gCBSCredPres")).toObject();
      n.gCBSCredPres.pCredPres = decimal(cbs, QStringLiteral("pCredPres"));
      n.gCBSCredPres.vCredPres = decimal(cbs, QStringLiteral("vCredPres"));
    });
    break;
  case dfe::teDestItemConsPessoal:
    comuns(o, d);
    itens(o, QStringLiteral("gConsumo"), [&](const QJsonObject &i) {
      TgConsumoCollectionItem &n = d.gConsumo.New();
      n.nItem = inteiro(i, QStringLiteral("nItem"));
      n.vIBS = decimal(i, QStringLiteral("vIBS"));
      n.vCBS = decimal(i, QStringLiteral("vCBS"));
      if (!i.value(ge).isObject()) return;
      const QJsonObject g = i.value(ge).toObject();
      n.gControleEstoque.qConsumo = decimal(g, QStringLiteral("qConsumo"));
      n.gControleEstoque.uConsumo = texto(g, QStringLiteral("uConsumo"));
      const QJsonObject r = i.value(QStringLiteral("DFeReferenciado")).toObject();
      n.DFeReferenciado.nItem = inteiro(r, QStringLiteral("nItem"));
      n.DFeReferenciado.chaveAcesso = texto(r, QStringLiteral("chaveAcesso"));
    });
    break;
  case dfe::tePerecPerdaRouboFurtoTranspContratAqu:
    comuns(o, d);
    itens(o, QStringLiteral("gPerecimento"), [&](const QJsonObject &i) {
      TgPerecimentoCollectionItem &n = d.gPerecimento.New();
      n.nItem = inteiro(i, QStringLiteral("nItem"));
      n.vIBS = decimal(i, QStringLiteral("vIBS"));
      n.vCBS = decimal(i, QStringLiteral("vCBS"));
      const QJsonObject g = i.value(ge).toObject();
      n.gControleEstoque.qPerecimento = decimal(g, QStringLiteral("qPerecimento"));
      n.gControleEstoque.uPerecimento = texto(g, QStringLiteral("uPerecimento"));
    });
    break;
  case dfe::teAceiteDebitoApuracaoNotaCredito:
  case dfe::teManifPedTransfCredIBSSucessao:
  case dfe::teManifPedTransfCredCBSSucessao:
    comuns(o, d);
    d.setindAceitacao(dfe::StrToIndAceitacao(texto(o, QStringLiteral("indAceitacao"))));
    break;
  case dfe::teImobilizacaoItem:
    comuns(o, d);
    itens(o, QStringLiteral("gImobilizacao"), [&](const QJsonObject &i) {
      TgImobilizacaoCollectionItem &n = d.gImobilizacao.New();
      n.nItem = inteiro(i, QStringLiteral("nItem"));
      n.vIBS = decimal(i, QStringLiteral("vIBS"));
      n.vCBS = decimal(i, QStringLiteral("vCBS"));
      const QJsonObject g = i.value(ge).toObject();
      n.gControleEstoque.qImobilizado = decimal(g, QStringLiteral("qImobilizado"));
      n.gControleEstoque.uImobilizado = texto(g, QStringLiteral("uImobilizado"));
    });
    break;
  case dfe::teSolicApropCredCombustivel:
    comuns(o, d);
    itens(o, QStringLiteral("gConsumoComb"), [&](const QJsonObject &i) {
      TgConsumoCombCollectionItem &n = d.gConsumoComb.New();
      n.nItem = inteiro(i, QStringLiteral("nItem"));
      n.vIBS = decimal(i, QStringLiteral("vIBS"));
      n.vCBS = decimal(i, QStringLiteral("vCBS"));
      const QJsonObject g = i.value(ge).toObject();
      n.gControleEstoque.qComb = decimal(g, QStringLiteral("qComb"));
      n.gControleEstoque.uComb = texto(g, QStringLiteral("uComb"));
    });
    break;
  case dfe::teSolicApropCredBensServicos:
    comuns(o, d);
    itens(o, QStringLiteral("gCredito"), [&](const QJsonObject &i) {
      TgCreditoCollectionItem &n = d.gCredito.New();
      n.nItem = inteiro(i, QStringLiteral("nItem"));
      n.vCredIBS = decimal(i, QStringLiteral("vCredIBS"));
      n.vCredCBS = decimal(i, QStringLiteral("vCredCBS"));
    });
    break;
  case dfe::teAtualizacaoDataPrevisaoEntrega:
    comuns(o, d);
    d.dPrevEntrega = dataHora(o, QStringLiteral("dPrevEntrega"));
    break;
  default:
    break;
  }
}

void lerInfEvento(const QJsonObject &o, TInfEvento &e) {
  e.setcOrgao(inteiro(o, QStringLiteral("cOrgao")));
  e.CNPJ = texto(o, QStringLiteral("CNPJ"));
  e.chNFe = texto(o, QStringLiteral("chNFe"));
  e.dhEvento = dataHora(o, QStringLiteral("dhEvento"));
  bool ok = false;
  e.tpEvento = StrToTpEventoNFe(ok, texto(o, QStringLiteral("tpEvento")));
  const int seq = texto(o, QStringLiteral("nSeqEvento")).trimmed().toInt(&ok);
  e.nSeqEvento = ok ? seq : 1;
  e.versaoEvento = texto(o, QStringLiteral("versaoEvento")).trimmed();
  if (e.versaoEvento.isEmpty()) e.versaoEvento = QStringLiteral("1.00");
  if (o.value(QStringLiteral("detEvento")).isObject())
    lerDetalhe(o.value(QStringLiteral("detEvento")).toObject(), e.tpEvento, e.detEvento);
}

QString textoJSON(const QString &AJSONString) {
  if (!PodeSerArquivo(AJSONString)) return AJSONString;
  QFile f(AJSONString);
  if (!QFileInfo(AJSONString).isFile() || !f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

} // namespace

bool CarregarEventosJSON(TEventoNFe &AEventos, const QString &AJSONString) {
  const QString t = textoJSON(AJSONString).trimmed();
  if (!EhTextoJSON(t)) throw Exception(QStringLiteral("String JSON informada não é válida"));
  const QJsonDocument doc = QJsonDocument::fromJson(t.toUtf8());
  if (!doc.isObject()) throw Exception(QStringLiteral("Objeto JSON incorreto ou inválido"));
  const QJsonObject raiz = doc.object();
  if (!raiz.value(QStringLiteral("envEvento")).isObject())
    throw Exception(QStringLiteral("Objeto JSON incorreto. Chave \"envEvento\" não encontrada"));
  const QJsonObject env = raiz.value(QStringLiteral("envEvento")).toObject();
  if (!env.value(QStringLiteral("evento")).isArray())
    throw Exception(QStringLiteral("Objeto JSON incorreto. Chave \"evento\" não encontrada"));

  bool ok = false;
  AEventos.idLote = texto(env, QStringLiteral("idLote")).trimmed().toLongLong(&ok);
  if (!ok) AEventos.idLote = 0;
  AEventos.Evento.Clear();
  for (const QJsonValue v : env.value(QStringLiteral("evento")).toArray()) {
    if (!v.isObject()) continue;
    const QJsonObject ev = v.toObject();
    AEventos.Versao = texto(ev, QStringLiteral("versao"));
    if (ev.value(QStringLiteral("infEvento")).isObject())
      lerInfEvento(ev.value(QStringLiteral("infEvento")).toObject(), AEventos.Evento.New().InfEvento);
  }
  return true;
}

bool TEventoNFe::LerFromJSON(const QString &AJSONString) { return CarregarEventosJSON(*this, AJSONString); }

} // namespace nfe
