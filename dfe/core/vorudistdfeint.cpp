#include "dfe/core/vorudistdfeint.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfe.h"
#include "dfe/core/vorudfeconfiguracoes.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/core/voruxmlreader.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <zlib.h>

namespace dfe {

namespace {

QDateTime dataHora(const TVORuXmlNode *ANode, const QString &ANome) {
  return LerConteudoFilho(ANode, ANome, tcDatHor).toDateTime();
}
double decimal(const TVORuXmlNode *ANode, const QString &ANome, TVORuTipoCampo ATipo) {
  return LerConteudoFilho(ANode, ANome, ATipo).toDouble();
}
QString cnpjCpf(const TVORuXmlNode *ANode) { return ANode ? LerCNPJCPF(ANode) : QString(); }
TVORuTipoAmbiente ambiente(const QString &ACodigo) {
  bool ok = false;
  const TVORuTipoAmbiente a = pcn::StrToTpAmb(ok, ACodigo);
  return ok ? a : taProducao;
}
bool dataVazia(const QDateTime &d) { return !d.isValid() || d == DataZero(); }

// A NSU as 15 digits; anything but a number of up to 15 digits counts as 0.
QString formatarNSU(const QString &ANSU) {
  static const QRegularExpression numero(QStringLiteral("^\\d{1,15}$"));
  const QString n = ANSU.trimmed();
  return (numero.match(n).hasMatch() ? n : QStringLiteral("0")).rightJustified(15, QLatin1Char('0'));
}

QString comDeclaracao(const QString &AXml) {
  return AXml.startsWith(QLatin1String("<?xml")) ? AXml
                                                 : QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + AXml;
}

} // namespace

QByteArray DescompactarGZip(const QByteArray &ADados, qsizetype ALimite) {
  z_stream z{};
  // 16 + MAX_WBITS: a gzip header and trailer around the deflate stream.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) throw EVORuDFeException(QStringLiteral("Erro ao descompactar"));
  z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(ADados.constData()));
  z.avail_in = uInt(ADados.size());
  QByteArray saida;
  char bloco[16384];
  int r = Z_OK;
  do {
    z.next_out = reinterpret_cast<Bytef *>(bloco);
    z.avail_out = sizeof bloco;
    r = inflate(&z, Z_NO_FLUSH);
    if (r != Z_OK && r != Z_STREAM_END) break;
    saida.append(bloco, qsizetype(sizeof bloco - z.avail_out));
    if (saida.size() > ALimite) {
      r = Z_MEM_ERROR;
      break;
    }
  } while (r != Z_STREAM_END && (z.avail_in > 0 || z.avail_out == 0));
  inflateEnd(&z);
  if (r != Z_STREAM_END) throw EVORuDFeException(QStringLiteral("Erro ao descompactar o documento"));
  return saida;
}

QByteArray CompactarGZip(const QByteArray &ADados) {
  z_stream z{};
  // 16 + MAX_WBITS: a gzip header and trailer around the deflate stream.
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw EVORuDFeException(QStringLiteral("Erro ao compactar"));
  QByteArray saida;
  saida.resize(qsizetype(deflateBound(&z, uLong(ADados.size()))) + 32);
  z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(ADados.constData()));
  z.avail_in = uInt(ADados.size());
  z.next_out = reinterpret_cast<Bytef *>(saida.data());
  z.avail_out = uInt(saida.size());
  const int r = deflate(&z, Z_FINISH);
  const qsizetype total = qsizetype(z.total_out);
  deflateEnd(&z);
  if (r != Z_STREAM_END) throw EVORuDFeException(QStringLiteral("Erro ao compactar"));
  saida.resize(total);
  return saida;
}

// ---- request ----

TDistDFeInt::TDistDFeInt(const QString &AVersao, const QString &ANameSpace, const QString &AtagGrupoMsg,
                         const QString &AtagconsChDFe, const QString &AtagchDFe, bool AGerarcUFAutor)
    : versao_(AVersao), nameSpace_(ANameSpace), tagGrupoMsg_(AtagGrupoMsg), tagconsChDFe_(AtagconsChDFe),
      tagchDFe_(AtagchDFe), gerarcUFAutor_(AGerarcUFAutor) {}

QString TDistDFeInt::GerarXML() {
  QString doc;
  for (const QChar c : CNPJCPF.trimmed())
    if (c.unicode() < 128 && c.isLetterOrNumber()) doc += c.toUpper();
  if (!doc.isEmpty() && doc.size() <= 11)
    doc = doc.rightJustified(11, QLatin1Char('0'));
  else if (!doc.isEmpty() && doc.size() != 14)
    doc = doc.rightJustified(14, QLatin1Char('0'), true);
  CNPJCPF = doc;
  const QString identificacao = doc.size() == 14 ? QStringLiteral("<CNPJ>") + doc + QStringLiteral("</CNPJ>")
                                                 : QStringLiteral("<CPF>") + doc + QStringLiteral("</CPF>");
  const QString uf = gerarcUFAutor_ && cUFAutor > 0
                         ? QStringLiteral("<cUFAutor>") + QString::number(cUFAutor) + QStringLiteral("</cUFAutor>")
                         : QString();
  QString consulta;
  if (!NSU.isEmpty())
    consulta = QStringLiteral("<consNSU><NSU>") + formatarNSU(NSU) + QStringLiteral("</NSU></consNSU>");
  else if (!Chave.isEmpty())
    consulta = QLatin1Char('<') + tagconsChDFe_ + QStringLiteral("><") + tagchDFe_ + QLatin1Char('>') +
               EscaparXml(Chave) + QStringLiteral("</") + tagchDFe_ + QStringLiteral("></") + tagconsChDFe_ +
               QLatin1Char('>');
  else
    consulta = QStringLiteral("<distNSU><ultNSU>") + formatarNSU(ultNSU) + QStringLiteral("</ultNSU></distNSU>");
  QString t = QStringLiteral("<distDFeInt ") + nameSpace_ + QStringLiteral(" versao=\"") + versao_ +
              QStringLiteral("\"><tpAmb>") + pcn::TpAmbToStr(tpAmb) + QStringLiteral("</tpAmb>") + uf + identificacao +
              consulta + QStringLiteral("</distDFeInt>");
  if (!tagGrupoMsg_.isEmpty())
    t = QLatin1Char('<') + tagGrupoMsg_ + QLatin1Char('>') + t + QStringLiteral("</") + tagGrupoMsg_ + QLatin1Char('>');
  return t;
}

QString TDistDFeInt::ObterNomeArquivo() {
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral("-con-dist-dfe.xml");
}

// ---- answer ----

TRetDistDFeInt::TRetDistDFeInt(TVORuDFe &AOwner, const QString &AtpDFe) : owner_(AOwner), tpDFe_(AtpDFe) {}

TRetDistDFeInt::~TRetDistDFeInt() = default;

TVORuTipoEvento TRetDistDFeInt::tipoEvento(const QString &ACodigo) const {
  bool ok = false;
  return pcn::StrToTpEventoDFe(ok, ACodigo, tpDFe_);
}

bool TRetDistDFeInt::LerXml() {
  if (XmlRetorno.isEmpty()) return false;
  try {
    XML = XmlRetorno;
    TVORuXmlDocument doc;
    doc.LoadFromXml(XML);
    const TVORuXmlNode *r = doc.Root();
    if (r) {
      versao = LerAtributoNo(r, QStringLiteral("versao"));
      tpAmb = ambiente(LerTextoFilho(r, QStringLiteral("tpAmb")));
      verAplic = LerTextoFilho(r, QStringLiteral("verAplic"));
      cStat = LerInteiroFilho(r, QStringLiteral("cStat"));
      xMotivo = LerTextoFilho(r, QStringLiteral("xMotivo"));
      dhResp = dataHora(r, QStringLiteral("dhResp"));
      ultNSU = LerTextoFilho(r, QStringLiteral("ultNSU"));
      maxNSU = LerTextoFilho(r, QStringLiteral("maxNSU"));
      if (const TVORuXmlNode *lote = FilhoNo(r, QStringLiteral("loteDistDFeInt"))) LerLoteDistDFeInt(lote);
    }
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

void TRetDistDFeInt::LerLoteDistDFeInt(const TVORuXmlNode *ANode) {
  docZip.clear();
  for (const TVORuXmlNode *z : ANode->Childrens().FindAllAnyNs(QStringLiteral("docZip"))) {
    docZip.push_back(std::make_unique<TdocZipCollectionItem>());
    TdocZipCollectionItem &item = *docZip.back();
    item.NSU = LerAtributoNo(z, QStringLiteral("NSU"));
    item.schema = pcn::StrToSchemaDFe(LerAtributoNo(z, QStringLiteral("schema")));
    item.InfZip = z->Content().trimmed();
    const QByteArray zip = QByteArray::fromBase64(item.InfZip.toLatin1());
    LerDocumentoDecodificado(QString::fromUtf8(DescompactarGZip(zip)), item);
    const QString pasta = GerarPathDistribuicao(item);
    const QString nome = GerarNomeArquivo(item);
    // An item with no file name of its own is not saved anywhere.
    item.NomeArq = nome.isEmpty() ? QString() : QDir(pasta).filePath(nome);
  }
}

void TRetDistDFeInt::LerDocumentoDecodificado(const QString &ATexto, TdocZipCollectionItem &AItem) {
  XML = ATexto;
  TVORuXmlDocument doc;
  doc.LoadFromXml(ATexto);
  const TVORuXmlNode *r = doc.Root();
  if (!r) return;
  const QString &F = tpDFe_;
  const QString f = F.toLower();
  const QString nome = r->LocalName();
  if (nome == QStringLiteral("res") + F)
    LerResumo(r, AItem);
  else if (nome == QLatin1String("resEvento"))
    LerResumoEvento(r, AItem);
  else if (nome == f + QStringLiteral("Proc") || nome == f + QStringLiteral("OSProc") ||
           nome == f + QStringLiteral("SimpProc") || nome == QLatin1String("GTVeProc"))
    LerDocumento(r, AItem);
  else if (nome == QStringLiteral("procEvento") + F) {
    LerEvento(r, AItem);
    const TVORuXmlNode *evento = FilhoNo(r, QStringLiteral("evento"));
    if (!evento) evento = FilhoNo(r, QStringLiteral("evento") + F);
    LerGrupo_detEvento(FilhoNo(FilhoNo(evento, QStringLiteral("infEvento")), QStringLiteral("detEvento")), AItem);
    LerGrupo_retEvento(FilhoNo(r, QStringLiteral("retEvento")), AItem);
    LerGrupo_retEvento(FilhoNo(r, QStringLiteral("retEvento") + F), AItem);
  }
}

void TRetDistDFeInt::LerResumo(const TVORuXmlNode *ANode, TdocZipCollectionItem &AItem) {
  AItem.XML = comDeclaracao(ANode->OuterXml());
  TresDFe &d = AItem.resDFe;
  d.chDFe = LerTextoFilho(ANode, QStringLiteral("ch") + tpDFe_);
  d.CNPJCPF = cnpjCpf(ANode);
  d.xNome = LerTextoFilho(ANode, QStringLiteral("xNome"));
  d.IE = LerTextoFilho(ANode, QStringLiteral("IE"));
  d.dhEmi = dataHora(ANode, QStringLiteral("dhEmi"));
  bool ok = false;
  const TTipoNFe tp = pcn::StrToTpNF(ok, LerTextoFilho(ANode, QStringLiteral("tpNF")));
  d.tpNF = ok ? tp : tnEntrada;
  d.vNF = Currency::fromDouble(decimal(ANode, QStringLiteral("vNF"), tcDe2));
  d.digVal = LerTextoFilho(ANode, QStringLiteral("digVal"));
  d.dhRecbto = dataHora(ANode, QStringLiteral("dhRecbto"));
  d.nProt = LerTextoFilho(ANode, QStringLiteral("nProt"));
  const TSituacaoDFe s = pcn::StrToSituacaoDFe(ok, LerTextoFilho(ANode, QStringLiteral("cSitNFe")));
  if (ok) d.cSitDFe = s;
}

void TRetDistDFeInt::LerResumoEvento(const TVORuXmlNode *ANode, TdocZipCollectionItem &AItem) {
  AItem.XML = comDeclaracao(ANode->OuterXml());
  TresEvento &e = AItem.resEvento;
  e.chDFe = LerTextoFilho(ANode, QStringLiteral("ch") + tpDFe_);
  e.CNPJCPF = cnpjCpf(ANode);
  e.cOrgao = LerInteiroFilho(ANode, QStringLiteral("cOrgao"));
  e.dhEvento = dataHora(ANode, QStringLiteral("dhEvento"));
  e.tpEvento = tipoEvento(LerTextoFilho(ANode, QStringLiteral("tpEvento")));
  e.nSeqEvento = short(LerInteiroFilho(ANode, QStringLiteral("nSeqEvento")));
  e.xEvento = LerTextoFilho(ANode, QStringLiteral("xEvento"));
  e.dhRecbto = dataHora(ANode, QStringLiteral("dhRecbto"));
  e.nProt = LerTextoFilho(ANode, QStringLiteral("nProt"));
}

void TRetDistDFeInt::LerDocumento(const TVORuXmlNode *ANode, TdocZipCollectionItem &AItem) {
  AItem.XML = comDeclaracao(ANode->OuterXml());
  const QString &F = tpDFe_;
  const TVORuXmlNode *documento = FilhoNo(ANode, F);
  if (!documento && F == QLatin1String("CTe")) documento = FilhoNo(ANode, QStringLiteral("CTeOS"));
  if (!documento && F == QLatin1String("CTe")) documento = FilhoNo(ANode, QStringLiteral("CTeSimp"));
  if (!documento && F == QLatin1String("CTe")) documento = FilhoNo(ANode, QStringLiteral("GTVe"));
  const QString grupo = F == QLatin1String("CTe") ? QStringLiteral("infCte") : QStringLiteral("inf") + F;
  const TVORuXmlNode *inf = FilhoNo(documento, grupo);
  TresDFe &d = AItem.resDFe;
  d.chDFe = LerAtributoNo(inf, QStringLiteral("Id")).right(44);
  const TVORuXmlNode *ide = FilhoNo(inf, QStringLiteral("ide"));
  d.dhEmi = dataHora(ide, QStringLiteral("dhEmi"));
  if (dataVazia(d.dhEmi)) d.dhEmi = LerConteudoNode(FilhoNo(ide, QStringLiteral("dEmi")), tcDat).toDateTime();
  bool ok = false;
  const TTipoNFe tp = pcn::StrToTpNF(ok, LerTextoFilho(ide, QStringLiteral("tpNF")));
  d.tpNF = ok ? tp : tnEntrada;
  const TVORuXmlNode *emit = FilhoNo(inf, QStringLiteral("emit"));
  d.CNPJCPF = cnpjCpf(emit);
  d.xNome = LerTextoFilho(emit, QStringLiteral("xNome"));
  d.IE = LerTextoFilho(emit, QStringLiteral("IE"));
  if (const TVORuXmlNode *tot = FilhoNo(FilhoNo(inf, QStringLiteral("total")), QStringLiteral("ICMSTot")))
    d.vNF = Currency::fromDouble(decimal(tot, QStringLiteral("vNF"), tcDe2));
  if (const TVORuXmlNode *prest = FilhoNo(inf, QStringLiteral("vPrest")))
    d.vNF = Currency::fromDouble(decimal(prest, QStringLiteral("vTPrest"), tcDe2));
  const TVORuXmlNode *infProt = FilhoNo(FilhoNo(ANode, QStringLiteral("prot") + F), QStringLiteral("infProt"));
  if (infProt) {
    d.digVal = LerTextoFilho(infProt, QStringLiteral("digVal"));
    d.dhRecbto = dataHora(infProt, QStringLiteral("dhRecbto"));
    d.nProt = LerTextoFilho(infProt, QStringLiteral("nProt"));
    switch (LerInteiroFilho(infProt, QStringLiteral("cStat"))) {
    case 100:
      d.cSitDFe = snAutorizado;
      break;
    case 110:
      d.cSitDFe = snDenegado;
      break;
    case 101:
      d.cSitDFe = snCancelado;
      break;
    case 132:
      d.cSitDFe = snEncerrado;
      break;
    default:
      break;
    }
  }
}

void TRetDistDFeInt::LerEvento(const TVORuXmlNode *ANode, TdocZipCollectionItem &AItem) {
  AItem.XML = comDeclaracao(ANode->OuterXml());
  const TVORuXmlNode *evento = FilhoNo(ANode, QStringLiteral("evento"));
  if (!evento) evento = FilhoNo(ANode, QStringLiteral("evento") + tpDFe_);
  const TVORuXmlNode *inf = FilhoNo(evento, QStringLiteral("infEvento"));
  TprocEvento &p = AItem.procEvento;
  p.Id = LerAtributoNo(inf, QStringLiteral("Id"));
  p.tpAmb = ambiente(LerTextoFilho(inf, QStringLiteral("tpAmb")));
  p.CNPJ = cnpjCpf(inf);
  p.chDFe = LerTextoFilho(inf, QStringLiteral("ch") + tpDFe_);
  p.dhEvento = dataHora(inf, QStringLiteral("dhEvento"));
  p.tpEvento = tipoEvento(LerTextoFilho(inf, QStringLiteral("tpEvento")));
  p.nSeqEvento = LerInteiroFilho(inf, QStringLiteral("nSeqEvento"));
  p.verEvento = LerTextoFilho(inf, QStringLiteral("verEvento"));
}

void TRetDistDFeInt::LerGrupo_detEvento(const TVORuXmlNode *ANode, TdocZipCollectionItem &AItem) {
  if (!ANode) return;
  TprocEvento_DetEvento &d = AItem.procEvento.detEvento;
  d.versao = LerAtributoNo(ANode, QStringLiteral("versao"));
  d.nProt = LerTextoFilho(ANode, QStringLiteral("nProt"));
  d.xJust = LerTextoFilho(ANode, QStringLiteral("xJust"));
  d.xCorrecao = LerTextoFilho(ANode, QStringLiteral("xCorrecao"));
  d.descEvento = LerTextoFilho(ANode, QStringLiteral("descEvento"));
  d.tpAutor = LerInteiroFilho(ANode, QStringLiteral("tpAutor"));
  d.verAplic = LerTextoFilho(ANode, QStringLiteral("verAplic"));
  if (const TVORuXmlNode *c = FilhoNo(ANode, QStringLiteral("CTe"))) {
    d.CTe.chCTe = LerTextoFilho(c, QStringLiteral("chCTe"));
    bool ok = false;
    const TModal m = pcn::StrToTModal(ok, LerTextoFilho(c, QStringLiteral("modal")));
    if (ok) d.CTe.modal = m;
    d.CTe.dhEmi = dataHora(c, QStringLiteral("dhEmi"));
    d.CTe.nProt = LerTextoFilho(c, QStringLiteral("nProt"));
    d.CTe.dhRecbto = dataHora(c, QStringLiteral("dhRecbto"));
  }
  if (const TVORuXmlNode *e = FilhoNo(ANode, QStringLiteral("emit"))) {
    d.emit.CNPJ = LerTextoFilho(e, QStringLiteral("CNPJ"));
    d.emit.IE = LerTextoFilho(e, QStringLiteral("IE"));
    d.emit.xNome = LerTextoFilho(e, QStringLiteral("xNome"));
  }
  d.itensAverbados.clear();
  for (const TVORuXmlNode *i : ANode->Childrens().FindAllAnyNs(QStringLiteral("itensAverbados"))) {
    TitensAverbadosCollectionItem it;
    it.dhEmbarque = dataHora(i, QStringLiteral("dhEmbarque"));
    it.dhAverbacao = dataHora(i, QStringLiteral("dhAverbacao"));
    it.nDue = LerInteiroFilho(i, QStringLiteral("nDue"));
    it.nItem = LerInteiroFilho(i, QStringLiteral("nItem"));
    it.nItemDue = LerInteiroFilho(i, QStringLiteral("nItemDue"));
    it.qItem = decimal(i, QStringLiteral("qItem"), tcDe4);
    it.motAlteracao = LerInteiroFilho(i, QStringLiteral("motAlteracao"));
    d.itensAverbados.push_back(it);
  }
}

void TRetDistDFeInt::LerGrupo_retEvento(const TVORuXmlNode *ANode, TdocZipCollectionItem &AItem) {
  const TVORuXmlNode *inf = FilhoNo(ANode, QStringLiteral("infEvento"));
  if (!inf) return;
  TprocEvento_RetInfEvento &r = AItem.procEvento.RetinfEvento;
  r.Id = LerAtributoNo(inf, QStringLiteral("Id"));
  r.tpAmb = ambiente(LerTextoFilho(inf, QStringLiteral("tpAmb")));
  r.verAplic = LerTextoFilho(inf, QStringLiteral("verAplic"));
  r.cOrgao = LerInteiroFilho(inf, QStringLiteral("cOrgao"));
  r.cStat = LerInteiroFilho(inf, QStringLiteral("cStat"));
  r.xMotivo = LerTextoFilho(inf, QStringLiteral("xMotivo"));
  r.chDFe = LerTextoFilho(inf, QStringLiteral("ch") + tpDFe_);
  r.tpEvento = tipoEvento(LerTextoFilho(inf, QStringLiteral("tpEvento")));
  r.xEvento = LerTextoFilho(inf, QStringLiteral("xEvento"));
  r.nSeqEvento = LerInteiroFilho(inf, QStringLiteral("nSeqEvento"));
  r.CNPJDest = LerTextoFilho(inf, QStringLiteral("CNPJDest"));
  r.dhRegEvento = dataHora(inf, QStringLiteral("dhRegEvento"));
  r.nProt = LerTextoFilho(inf, QStringLiteral("nProt"));
}

QString TRetDistDFeInt::GerarPathDistribuicao(const TdocZipCollectionItem &AItem) {
  TArquivosConf &a = owner_.Configuracoes().Arquivos();
  const TresDFe &d = AItem.resDFe;
  switch (AItem.schema) {
  case schresNFe:
  case schresCTe: // a CT-e summary is kept like the NF-e one
  case schprocNFe:
  case schprocCTe:
  case schprocCTeOS:
  case schprocMDFe:
  case schprocGTVe:
  case schprocCTeSimp:
    return a.GetPathDownload(d.xNome, d.CNPJCPF, d.IE, d.dhEmi);
  case schresEvento:
    return a.GetPathDownloadEvento(AItem.resEvento.tpEvento, d.xNome, AItem.resEvento.CNPJCPF, d.IE,
                                   AItem.resEvento.dhEvento);
  case schprocEventoNFe:
  case schprocEventoCTe:
  case schprocEventoMDFe:
    return a.GetPathDownloadEvento(AItem.procEvento.tpEvento, d.xNome, AItem.procEvento.CNPJ, d.IE,
                                   AItem.procEvento.dhEvento);
  default:
    return QString();
  }
}

QString TRetDistDFeInt::GerarNomeArquivo(const TdocZipCollectionItem &AItem) const {
  const TresDFe &d = AItem.resDFe;
  switch (AItem.schema) {
  case schresNFe:
    return d.chDFe + QStringLiteral("-resNFe.xml");
  case schresCTe:
    return d.chDFe + QStringLiteral("-resCTe.xml");
  case schresEvento:
    return OnlyNumber(TipoEventoToStr(AItem.resEvento.tpEvento) + AItem.resEvento.chDFe +
                      QStringLiteral("%1").arg(AItem.resEvento.nSeqEvento, 2, 10, QLatin1Char('0'))) +
           QStringLiteral("-resEventoNFe.xml");
  case schprocNFe:
    return d.chDFe + QStringLiteral("-nfe.xml");
  case schprocEventoNFe:
    return ObterChaveSemPrefixo(AItem.procEvento.Id) + QStringLiteral("-procEventoNFe.xml");
  case schprocCTe:
  case schprocCTeOS:
  case schprocGTVe:
  case schprocCTeSimp:
    return d.chDFe + QStringLiteral("-cte.xml");
  case schprocEventoCTe:
    return ObterChaveSemPrefixo(AItem.procEvento.Id) + QStringLiteral("-procEventoCTe.xml");
  case schprocMDFe:
    return d.chDFe + QStringLiteral("-mdfe.xml");
  case schprocEventoMDFe:
    return ObterChaveSemPrefixo(AItem.procEvento.Id) + QStringLiteral("-procEventoMDFe.xml");
  default:
    return QString();
  }
}

void TRetDistDFeInt::CarregarArquivo(const QString &CaminhoArquivo) {
  QFile f(CaminhoArquivo);
  if (!f.exists() || !f.open(QIODevice::ReadOnly))
    throw EVORuDFeException(QStringLiteral("Arquivo: %1 não encontrado.").arg(CaminhoArquivo));
  XmlRetorno = QString::fromUtf8(f.readAll());
}

bool TRetDistDFeInt::LerXMLFromFile(const QString &CaminhoArquivo, const QString &AtpDFe) {
  tpDFe_ = AtpDFe;
  CarregarArquivo(CaminhoArquivo);
  XmlRetorno = XmlRetorno.split(QRegularExpression(QStringLiteral("\r?\n"))).join(QStringLiteral("\r\n"));
  const bool ok = LerXml();
  if (owner_.Configuracoes().Arquivos().Salvar)
    for (const auto &item : docZip)
      if (!item->XML.isEmpty() && !item->NomeArq.isEmpty()) owner_.Gravar(item->NomeArq, item->XML);
  return ok;
}

} // namespace dfe
