#include "dfe/core/pcnconversao.h"
#include "dfe/core/voruutil.h"
#include "dfe/nfe/pcnenvevento.h"
#include "dfe/nfe/vorunfeeventoscarga.h"
#include "dfe/nfe/vorunfeeventostexto.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/inifile.h"

#include <QFileInfo>
#include <functional>

namespace nfe {

using namespace eventostexto;

namespace {

QString secao(const QString &ANome, int n, int digitos = 3) {
  return ANome + QStringLiteral("%1").arg(n, digitos, 10, QLatin1Char('0'));
}

bool temDigito(const QString &t) {
  for (const QChar c : t)
    if (c.isDigit()) return true;
  return false;
}

// Reading one event's section (and its companion sections) of the INI.
class LeitorIni {
public:
  explicit LeitorIni(const IniFile &AIni) : ini(AIni) {}
  const IniFile &ini;

  QString texto(const QString &s, const QString &k, const QString &def = QString()) const {
    return ini.ReadString(s, k, def);
  }
  int inteiro(const QString &s, const QString &k, int def) const { return ini.ReadInteger(s, k, def); }
  double decimal(const QString &s, const QString &k) const { return LerDecimal(texto(s, k)); }
  Currency moeda(const QString &s, const QString &k) const {
    const QString n = NormalizarDecimal(texto(s, k));
    return n.isEmpty() ? Currency() : Currency::fromString(n, Currency());
  }
  double decimalIni(const QString &s, const QString &k) const { return ini.ReadFloat(s, k, 0); }
  QDateTime dataHora(const QString &s, const QString &k) const { return LerDataHora(texto(s, k)); }
  QDateTime dataIni(const QString &s, const QString &k) const { return ini.ReadDateTime(s, k, QDateTime()); }
  TpcnTipoAutor tpAutor(const QString &s, const QString &def = QStringLiteral("1")) const {
    bool ok = false;
    return StrToTpAutor(ok, texto(s, QStringLiteral("tpAutor"), def));
  }

  // Item sections X001, X002 ... up to the first whose nItem is "FIM" or empty.
  void itens(const QString &ANome, const std::function<void(const QString &secao, int n, int nItem)> &ALer) const {
    for (int n = 1;; ++n) {
      const QString s = secao(ANome, n);
      const QString nItem = texto(s, QStringLiteral("nItem"), QStringLiteral("FIM"));
      if (nItem == QLatin1String("FIM") || nItem.isEmpty()) return;
      ALer(s, n, nItem.toInt());
    }
  }

  void lerEvento(const QString &s, TInfEvento &e, bool CCe) const;

private:
  void lerEPEC(const QString &s, TDetEvento &d) const;
  void lerPorTipo(const QString &s, TVORuTipoEvento tipo, TDetEvento &d) const;
};

void LeitorIni::lerEvento(const QString &s, TInfEvento &e, bool CCe) const {
  e.chNFe = texto(s, QStringLiteral("chNFe"), QStringLiteral("FIM"));
  e.setcOrgao(inteiro(s, QStringLiteral("cOrgao"), 0));
  e.CNPJ = texto(s, QStringLiteral("CNPJ"));
  e.dhEvento = dataHora(s, QStringLiteral("dhEvento"));
  if (CCe) {
    e.tpEvento = dfe::teCCe;
  } else {
    bool ok = false;
    e.tpEvento = StrToTpEventoNFe(ok, texto(s, QStringLiteral("tpEvento")));
  }
  e.nSeqEvento = inteiro(s, QStringLiteral("nSeqEvento"), 1);
  e.versaoEvento = texto(s, QStringLiteral("versaoEvento"), QStringLiteral("1.00"));
  TDetEvento &d = e.detEvento;
  d.cOrgaoAutor = inteiro(s, QStringLiteral("cOrgaoAutor"), 0);
  d.verAplic = texto(s, QStringLiteral("verAplic"), QStringLiteral("1.0"));
  if (e.tpEvento == dfe::teEPECNFe) {
    lerEPEC(s, d);
    return;
  }
  d.xCorrecao = texto(s, QStringLiteral("xCorrecao"));
  d.setxCondUso(texto(s, QStringLiteral("xCondUso")));
  d.nProt = texto(s, QStringLiteral("nProt"));
  d.xJust = texto(s, QStringLiteral("xJust"));
  d.chNFeRef = texto(s, QStringLiteral("chNFeRef"));
  d.nProtEvento = texto(s, QStringLiteral("nProtEvento"));
  lerPorTipo(s, e.tpEvento, d);
}

void LeitorIni::lerEPEC(const QString &s, TDetEvento &d) const {
  bool ok = false;
  d.tpAutor = tpAutor(s);
  d.dhEmi = dataHora(s, QStringLiteral("dhEmi"));
  d.tpNF = pcn::StrToTpNF(ok, texto(s, QStringLiteral("tpNF"), QStringLiteral("1")));
  d.IE = texto(s, QStringLiteral("IE"));
  d.vNF = moeda(s, QStringLiteral("vNF"));
  d.vICMS = moeda(s, QStringLiteral("vICMS"));
  d.vST = moeda(s, QStringLiteral("vST"));
  // One recipient section for the whole file.
  const QString dest = QStringLiteral("DEST");
  d.dest.UF = texto(dest, QStringLiteral("DestUF"));
  d.dest.CNPJCPF = texto(dest, QStringLiteral("DestCNPJCPF"));
  d.dest.IE = texto(dest, QStringLiteral("DestIE"));
}

void LeitorIni::lerPorTipo(const QString &s, TVORuTipoEvento tipo, TDetEvento &d) const {
  bool ok = false;
  const QString ge = QStringLiteral("gControleEstoque");
  switch (tipo) {
  case dfe::tePedProrrog1:
  case dfe::tePedProrrog2:
    for (int n = 1;; ++n) {
      const QString si = secao(QStringLiteral("itemPedido"), n);
      const QString qtde = texto(si, QStringLiteral("qtdeItem"), QStringLiteral("FIM"));
      if (!temDigito(qtde)) break;
      TitemPedidoCollectionItem &i = d.itemPedido.New();
      i.qtdeItem = moeda(si, QStringLiteral("qtdeItem"));
      i.numItem = inteiro(si, QStringLiteral("numItem"), 0);
    }
    break;
  case dfe::teCanPedProrrog1:
  case dfe::teCanPedProrrog2:
    d.idPedidoCancelado = texto(s, QStringLiteral("idPedidoCancelado"));
    break;
  case dfe::teComprEntregaNFe:
    d.tpAutor = tpAutor(s);
    d.dhEntrega = dataHora(s, QStringLiteral("dhEntrega"));
    d.nDoc = texto(s, QStringLiteral("nDoc"));
    d.xNome = texto(s, QStringLiteral("xNome"));
    d.latGPS = decimal(s, QStringLiteral("latGPS"));
    d.longGPS = decimal(s, QStringLiteral("longGPS"));
    d.hashComprovante = texto(s, QStringLiteral("hashComprovante"));
    d.dhHashComprovante = dataHora(s, QStringLiteral("dhHashComprovante"));
    break;
  case dfe::teCancComprEntregaNFe:
  case dfe::tePagIntegLibCredPresAdq:
    d.tpAutor = tpAutor(s);
    break;
  case dfe::teAtorInteressadoNFe:
    d.tpAutor = tpAutor(s);
    d.tpAutorizacao = StrToTpAutorizacao(ok, texto(s, QStringLiteral("tpAutorizacao")));
    for (int n = 1;; ++n) {
      const QString doc = dfe::OnlyAlphaNum(texto(secao(QStringLiteral("autXML"), n, 2), QStringLiteral("CNPJCPF"),
                                                  QStringLiteral("FIM")))
                              .toUpper();
      if (doc.isEmpty() || doc == QLatin1String("FIM")) break;
      d.autXML.New().CNPJCPF = doc;
    }
    break;
  case dfe::teInsucessoEntregaNFe:
    d.cOrgaoAutor = inteiro(s, QStringLiteral("cOrgaoAutor"), 92);
    d.dhTentativaEntrega = dataHora(s, QStringLiteral("dhTentativaEntrega"));
    d.nTentativa = inteiro(s, QStringLiteral("nTentativa"), 1);
    d.tpMotivo = StrToTpMotivo(ok, texto(s, QStringLiteral("tpMotivo"), QStringLiteral("1")));
    d.xJustMotivo = texto(s, QStringLiteral("xJustMotivo"));
    d.latGPS = decimal(s, QStringLiteral("latGPS"));
    d.longGPS = decimal(s, QStringLiteral("longGPS"));
    d.hashTentativaEntrega = texto(s, QStringLiteral("hashTentativaEntrega"));
    d.dhHashTentativaEntrega = dataHora(s, QStringLiteral("dhHashTentativaEntrega"));
    d.UF = texto(s, QStringLiteral("UF"));
    break;
  case dfe::teCancInsucessoEntregaNFe:
    d.cOrgaoAutor = inteiro(s, QStringLiteral("cOrgaoAutor"), 92);
    break;
  case dfe::teConcFinanceira:
    for (int n = 1;; ++n) {
      const QString sp = secao(QStringLiteral("detPag"), n);
      if (!temDigito(texto(sp, QStringLiteral("vPag")))) break;
      TdetPagCollectionItem &p = d.detPag.New();
      p.indPag = StrToIndPag(ok, texto(sp, QStringLiteral("indPag")));
      p.tPag = StrToTPag(ok, texto(sp, QStringLiteral("tPag"), QStringLiteral("01")));
      p.xPag = texto(sp, QStringLiteral("xPag"));
      p.vPag = moeda(sp, QStringLiteral("vPag"));
      p.dPag = dataHora(sp, QStringLiteral("dPag"));
      p.CNPJPag = texto(sp, QStringLiteral("CNPJPag"));
      p.UFPag = texto(sp, QStringLiteral("UFPag"));
      p.CNPJIF = texto(sp, QStringLiteral("CNPJIF"));
      p.tBand = StrToTBand(ok, texto(sp, QStringLiteral("tBand")));
      p.cAut = texto(sp, QStringLiteral("cAut"));
      p.CNPJReceb = texto(sp, QStringLiteral("CNPJReceb"));
      p.UFReceb = texto(sp, QStringLiteral("UFReceb"));
    }
    break;
  case dfe::teCancGenerico:
    d.tpEventoAut = texto(s, QStringLiteral("tpEventoAut"));
    break;
  case dfe::teImporALCZFM:
    d.tpAutor = tpAutor(s);
    itens(QStringLiteral("gConsumo"), [&](const QString &si, int n, int nItem) {
      TgConsumoZFMCollectionItem &i = d.gConsumoZFM.New();
      i.nItem = nItem;
      i.vIBS = decimalIni(si, QStringLiteral("vIBS"));
      i.vCBS = decimalIni(si, QStringLiteral("vCBS"));
      i.gControleEstoque.qtde = decimalIni(secao(ge, n), QStringLiteral("qtde"));
      i.gControleEstoque.unidade = texto(secao(ge, n), QStringLiteral("unidade"));
    });
    break;
  case dfe::tePerecPerdaRouboFurtoTranspContratFornec:
    d.tpAutor = tpAutor(s);
    itens(QStringLiteral("gPerecimento"), [&](const QString &si, int n, int nItem) {
      TgPerecimentoFornCollectionItem &i = d.gPerecimentoForn.New();
      i.nItem = nItem;
      i.vIBS = decimalIni(si, QStringLiteral("vIBS"));
      i.vCBS = decimalIni(si, QStringLiteral("vCBS"));
      const QString sg = secao(ge, n);
      i.gControleEstoque.qPerecimento = decimalIni(sg, QStringLiteral("qPerecimento"));
      i.gControleEstoque.uPerecimento = texto(sg, QStringLiteral("uPerecimento"));
      i.gControleEstoque.vIBS = decimalIni(sg, QStringLiteral("vIBS"));
      i.gControleEstoque.vCBS = decimalIni(sg, QStringLiteral("vCBS"));
    });
    break;
  case dfe::teFornecNaoRealizPagAntec:
    d.tpAutor = tpAutor(s);
    itens(QStringLiteral("gItemNaoFornecido"), [&](const QString &si, int n, int nItem) {
      TgItemNaoFornecidoCollectionItem &i = d.gItemNaoFornecido.New();
      i.nItem = nItem;
      i.vIBS = decimalIni(si, QStringLiteral("vIBS"));
      i.vCBS = decimalIni(si, QStringLiteral("vCBS"));
      i.gControleEstoque.qNaoFornecida = decimalIni(secao(ge, n), QStringLiteral("qNaoFornecida"));
      i.gControleEstoque.uNaoFornecida = texto(secao(ge, n), QStringLiteral("uNaoFornecida"));
    });
    break;
  case dfe::teSolicApropCredPres:
    d.tpAutor = tpAutor(s);
    itens(QStringLiteral("gCredPresOper"), [&](const QString &si, int n, int nItem) {
      TgCredPresCollectionItem &i = d.gCredPres.New();
      i.nItem = nItem;
      i.vBCCredPres = decimalIni(si, QStringLiteral("vBCCredPres"));
      const QString sIBS = secao(QStringLiteral("gIBSCredPres"), n);
      if (ini.SectionExists(sIBS)) {
        i.gIBSCredPres.pCredPres = decimalIni(sIBS, QStringLiteral("pCredPres"));
        i.gIBSCredPres.vCredPres = decimalIni(sIBS, QStringLiteral("vCredPres"));
      }
      const QString sCBS = secao(QStringLiteral("gCBSCredPres"), n);
      if (ini.SectionExists(sCBS)) {
        i.gCBSCredPres.pCredPres = decimalIni(sCBS, QStringLiteral("pCredPres"));
        i.gCBSCredPres.vCredPres = decimalIni(sCBS, QStringLiteral("vCredPres"));
      }
    });
    break;
  case dfe::teDestItemConsPessoal:
    d.tpAutor = tpAutor(s);
    itens(QStringLiteral("gConsumo"), [&](const QString &si, int n, int nItem) {
      TgConsumoCollectionItem &i = d.gConsumo.New();
      i.nItem = nItem;
      i.vIBS = decimalIni(si, QStringLiteral("vIBS"));
      i.vCBS = decimalIni(si, QStringLiteral("vCBS"));
      i.gControleEstoque.qConsumo = decimalIni(secao(ge, n), QStringLiteral("qConsumo"));
      i.gControleEstoque.uConsumo = texto(secao(ge, n), QStringLiteral("uConsumo"));
      const QString sr = secao(QStringLiteral("DFeReferenciado"), n);
      i.DFeReferenciado.nItem = inteiro(sr, QStringLiteral("nItem"), 0);
      i.DFeReferenciado.chaveAcesso = texto(sr, QStringLiteral("chaveAcesso"));
    });
    break;
  case dfe::tePerecPerdaRouboFurtoTranspContratAqu:
    d.tpAutor = tpAutor(s);
    itens(QStringLiteral("gPerecimento"), [&](const QString &si, int n, int nItem) {
      TgPerecimentoCollectionItem &i = d.gPerecimento.New();
      i.nItem = nItem;
      i.vIBS = decimalIni(si, QStringLiteral("vIBS"));
      i.vCBS = decimalIni(si, QStringLiteral("vCBS"));
      i.gControleEstoque.qPerecimento = decimalIni(secao(ge, n), QStringLiteral("qPerecimento"));
      i.gControleEstoque.uPerecimento = texto(secao(ge, n), QStringLiteral("uPerecimento"));
    });
    break;
  case dfe::teAceiteDebitoApuracaoNotaCredito:
    d.tpAutor = tpAutor(s);
    d.setindAceitacao(dfe::StrToIndAceitacao(texto(s, QStringLiteral("indAceitacao"), QStringLiteral("0"))));
    break;
  case dfe::teImobilizacaoItem:
    d.tpAutor = tpAutor(s);
    itens(QStringLiteral("gImobilizacao"), [&](const QString &si, int n, int nItem) {
      TgImobilizacaoCollectionItem &i = d.gImobilizacao.New();
      i.nItem = nItem;
      i.vIBS = decimalIni(si, QStringLiteral("vIBS"));
      i.vCBS = decimalIni(si, QStringLiteral("vCBS"));
      i.gControleEstoque.qImobilizado = decimalIni(secao(ge, n), QStringLiteral("qImobilizado"));
      i.gControleEstoque.uImobilizado = texto(secao(ge, n), QStringLiteral("uImobilizado"));
    });
    break;
  case dfe::teSolicApropCredCombustivel:
    d.tpAutor = tpAutor(s);
    itens(QStringLiteral("gConsumoComb"), [&](const QString &si, int n, int nItem) {
      TgConsumoCombCollectionItem &i = d.gConsumoComb.New();
      i.nItem = nItem;
      i.vIBS = decimalIni(si, QStringLiteral("vIBS"));
      i.vCBS = decimalIni(si, QStringLiteral("vCBS"));
      i.gControleEstoque.qComb = decimalIni(secao(ge, n), QStringLiteral("qComb"));
      i.gControleEstoque.uComb = texto(secao(ge, n), QStringLiteral("uComb"));
    });
    break;
  case dfe::teSolicApropCredBensServicos:
    d.tpAutor = tpAutor(s);
    itens(QStringLiteral("gCredito"), [&](const QString &si, int, int nItem) {
      TgCreditoCollectionItem &i = d.gCredito.New();
      i.nItem = nItem;
      i.vCredIBS = decimalIni(si, QStringLiteral("vCredIBS"));
      i.vCredCBS = decimalIni(si, QStringLiteral("vCredCBS"));
    });
    break;
  case dfe::teManifPedTransfCredIBSSucessao:
  case dfe::teManifPedTransfCredCBSSucessao:
    d.tpAutor = tpAutor(s, QStringLiteral("8"));
    d.setindAceitacao(dfe::StrToIndAceitacao(texto(s, QStringLiteral("indAceitacao"))));
    break;
  case dfe::teAtualizacaoDataPrevisaoEntrega:
    d.tpAutor = tpAutor(s);
    d.dPrevEntrega = dataIni(s, QStringLiteral("dPrevEntrega"));
    break;
  default:
    break;
  }
}

IniFile carregarIni(const QString &AIniString) {
  if (EhTextoIni(AIniString)) return IniFile::fromText(DecodificarHex(AIniString));
  if (PodeSerArquivo(AIniString)) {
    if (!QFileInfo(AIniString).isFile()) throw Exception(QStringLiteral("Arquivo: %1 não encontrado.").arg(AIniString));
    return IniFile(AIniString, false);
  }
  throw Exception(QStringLiteral("String INI informada não é válida."));
}

} // namespace

bool CarregarEventosIni(TEventoNFe &AEventos, const QString &AIniString, bool CCe) {
  const IniFile ini = carregarIni(AIniString);
  const LeitorIni leitor(ini);
  AEventos.Evento.Clear();

  QString lote = QStringLiteral("0");
  if (ini.ValueExists(QStringLiteral("EVENTO"), QStringLiteral("idLote")))
    lote = ini.ReadString(QStringLiteral("EVENTO"), QStringLiteral("idLote"), QString());
  else if (ini.ValueExists(QStringLiteral("CCE"), QStringLiteral("idLote")))
    lote = ini.ReadString(QStringLiteral("CCE"), QStringLiteral("idLote"), QString());
  bool ok = false;
  AEventos.idLote = lote.trimmed().toLongLong(&ok);
  if (!ok) AEventos.idLote = 0;

  for (int n = 1;; ++n) {
    const QString s = secao(QStringLiteral("EVENTO"), n);
    const QString chave = ini.ReadString(s, QStringLiteral("chNFe"), QStringLiteral("FIM"));
    if (chave == QLatin1String("FIM") || chave.isEmpty()) break;
    leitor.lerEvento(s, AEventos.Evento.New().InfEvento, CCe);
  }
  return true;
}

bool TEventoNFe::LerFromIni(const QString &AIniString, bool CCe) { return CarregarEventosIni(*this, AIniString, CCe); }

} // namespace nfe
