// The group readers of infNFe: each fills its part of the model from the
// element the entry hands over, and does nothing for a missing element.
#include "dfe/core/pcnconversao.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/nfe/pcnnfexmlreader.h"

namespace nfe {

using namespace dfe;

namespace {

using No = const _xmlNode *;

// Element names are given as NomeXml, so that each keeps its interned
// pointer while a document is read; the few chosen at run time are compared.
No filho(No no, const char *nome) { return FilhoXml(no, nome); }
std::vector<No> filhos(No no, const char *nome) { return FilhosXml(no, nome); }
template <NomeXml N> No filho(No no) { return FilhoXml<N>(no); }
template <NomeXml N> std::vector<No> filhos(No no) { return FilhosXml<N>(no); }
No filhoNs(No no, const char *nome) { return FilhoXmlAnyNs(no, nome); }
std::vector<No> filhosNs(No no, const char *nome) { return FilhosXmlAnyNs(no, nome); }

template <NomeXml N> QString txt(No no) { return LerTextoXml(FilhoXml<N>(no)); }
template <NomeXml N> int inteiro(No no) { return LerInteiroXml(FilhoXml<N>(no)); }
template <NomeXml N> double dec(No no, TVORuTipoCampo t = tcDe2) { return LerDecimalXml(FilhoXml<N>(no), t); }
template <NomeXml N> Currency cur(No no, TVORuTipoCampo t = tcDe2) { return Currency::fromDouble(dec<N>(no, t)); }
// Dates as written; a missing one is not set.
template <NomeXml N> QDateTime data(No no, TVORuTipoCampo t = tcDat) {
  const QDateTime dt = LerConteudoXml(FilhoXml<N>(no), t).toDateTime();
  return !dt.isValid() || dt == DataZero() ? QDateTime() : dt;
}
template <NomeXml N> QDateTime hora(No no) {
  const QTime t = LerConteudoXml(FilhoXml<N>(no), tcHor).toTime();
  return t.isValid() && t != QTime(0, 0) ? QDateTime(DataZero().date(), t) : QDateTime();
}
QString atributo(No no, const char *nome, bool &existe) { return LerAtributoXml(no, nome, &existe); }

// Character references left in a text (an ampersand escaped twice).
QString decodificarEntidades(const QString &s) {
  if (!s.contains(QLatin1Char('&'))) return s;
  static const std::pair<const char *, QChar> nomes[] = {{"amp", QLatin1Char('&')},   {"lt", QLatin1Char('<')},
                                                         {"gt", QLatin1Char('>')},    {"quot", QLatin1Char('"')},
                                                         {"apos", QLatin1Char('\'')}, {"nbsp", QChar(0xA0)}};
  QString r;
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == QLatin1Char('&')) {
      const int fim = s.indexOf(QLatin1Char(';'), i);
      if (fim > i + 1 && fim - i <= 10) {
        const QString ent = s.mid(i + 1, fim - i - 1);
        bool ok = false;
        uint cp = 0;
        if (ent.startsWith(QLatin1String("#x")) || ent.startsWith(QLatin1String("#X")))
          cp = ent.mid(2).toUInt(&ok, 16);
        else if (ent.startsWith(QLatin1Char('#')))
          cp = ent.mid(1).toUInt(&ok, 10);
        if (ok && cp > 0 && cp <= 0x10FFFF) {
          r += QString::fromUcs4(reinterpret_cast<const char32_t *>(&cp), 1);
          i = fim;
          continue;
        }
        bool achou = false;
        for (const auto &[nome, c] : nomes)
          if (ent == QLatin1String(nome)) {
            r += c;
            i = fim;
            achou = true;
            break;
          }
        if (achou) continue;
      }
    }
    r += s[i];
  }
  return r;
}

template <class E, class F> E conv(F f, const QString &v) {
  bool ok = false;
  return f(ok, v);
}

// "yyyy-MM" of the tax-reform groups: the first day of that month.
QDateTime competencia(const QString &texto) {
  const QDate dt = QDate::fromString(texto + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
  if (!dt.isValid()) throw ZEDIvIzidireva(QStringLiteral("Competência de apuração inválida: ") + texto);
  return QDateTime(dt, QTime(0, 0));
}

} // namespace

// ---------------------------------------------------------------- ide

void TNFeXmlReader::LerIde(No n) {
  if (!n) return;
  TIde &ide = NFe->Ide;
  const double v = NFe->infNFe.Versao;
  ide.cUF = inteiro<"cUF">(n);
  ide.cNF = inteiro<"cNF">(n);
  // A code of zeros stays zeros when the document is written again.
  if (ide.cNF == 0) ide.cNF = -2;
  ide.natOp = txt<"natOp">(n);
  ide.indPag = StrToIndicadorPagamento(txt<"indPag">(n));
  ide.modelo = inteiro<"mod">(n);
  ide.serie = inteiro<"serie">(n);
  ide.nNF = inteiro<"nNF">(n);
  if (v >= 3.00) {
    ide.dEmi = data<"dhEmi">(n, tcDatHor);
    ide.dSaiEnt = data<"dhSaiEnt">(n, tcDatHor);
  } else {
    ide.dEmi = data<"dEmi">(n);
    ide.dSaiEnt = data<"dSaiEnt">(n);
    ide.hSaiEnt = hora<"hSaiEnt">(n);
  }
  ide.dPrevEntrega = data<"dPrevEntrega">(n);
  ide.tpNF = conv<TTipoNFe>(pcn::StrToTpNF, txt<"tpNF">(n));
  if (v >= 3.00) ide.idDest = conv<TpcnDestinoOperacao>(StrToIdDest, txt<"idDest">(n));
  ide.cMunFG = inteiro<"cMunFG">(n);
  ide.cMunFGIBS = inteiro<"cMunFGIBS">(n);
  ide.tpImp = conv<TVORuTipoImpressao>(pcn::StrToTpImp, txt<"tpImp">(n));
  ide.tpEmis = conv<TVORuTipoEmissao>(pcn::StrToTpEmisDFe, txt<"tpEmis">(n));
  ide.cDV = inteiro<"cDV">(n);
  ide.tpAmb = conv<TVORuTipoAmbiente>(pcn::StrToTpAmb, txt<"tpAmb">(n));
  ide.finNFe = conv<TpcnFinalidadeNFe>(StrToFinNFe, txt<"finNFe">(n));
  if (v >= 4.00) {
    ide.tpNFDebito = StrTotpNFDebito(txt<"tpNFDebito">(n));
    ide.tpNFCredito = StrTotpNFCredito(txt<"tpNFCredito">(n));
  }
  if (v >= 3.00) {
    ide.indFinal = conv<TpcnConsumidorFinal>(StrToTpcnConsumidorFinal, txt<"indFinal">(n));
    ide.indPres = conv<TpcnPresencaComprador>(StrToIndPres, txt<"indPres">(n));
  }
  if (v >= 4.00) {
    bool ok = false;
    const QString t = txt<"indIntermed">(n);
    ide.indIntermed = t.isEmpty() ? iiSemOperacao : StrToIndIntermed(ok, t);
  }
  ide.procEmi = conv<TVORuProcessoEmissao>(pcn::StrToProcEmiDFe, txt<"procEmi">(n));
  ide.verProc = txt<"verProc">(n);
  ide.dhCont = data<"dhCont">(n, tcDatHor);
  ide.xJust = txt<"xJust">(n);
  ide.cIndOp = txt<"cIndOp">(n);
  for (No r : filhos<"NFref">(n))
    LerNFref(r);
  LerCompraGov(filho<"gCompraGov">(n));
  LerPagAntecipado(filho<"gPagAntecipado">(n));
}

void TNFeXmlReader::LerNFref(No n) {
  TNFrefCollectionItem &r = NFe->Ide.NFref.New();
  r.refNFe = txt<"refNFe">(n);
  r.refNFeSig = txt<"refNFeSig">(n);
  r.refCTe = txt<"refCTe">(n);
  if (No f = filho<"refNF">(n)) {
    r.RefNF.cUF = inteiro<"cUF">(f);
    r.RefNF.AAMM = txt<"AAMM">(f);
    r.RefNF.CNPJ = txt<"CNPJ">(f);
    r.RefNF.modelo = inteiro<"mod">(f);
    r.RefNF.serie = inteiro<"serie">(f);
    r.RefNF.nNF = inteiro<"nNF">(f);
  }
  if (No f = filho<"refNFP">(n)) {
    r.RefNFP.cUF = inteiro<"cUF">(f);
    r.RefNFP.AAMM = txt<"AAMM">(f);
    r.RefNFP.CNPJCPF = LerCNPJCPFXml(f);
    r.RefNFP.IE = txt<"IE">(f);
    r.RefNFP.modelo = QString::number(inteiro<"mod">(f));
    r.RefNFP.serie = inteiro<"serie">(f);
    r.RefNFP.nNF = inteiro<"nNF">(f);
  }
  if (No f = filho<"refECF">(n)) {
    r.RefECF.modelo = conv<TpcnECFModRef>(StrToTpcnECFModRef, txt<"mod">(f));
    r.RefECF.nECF = txt<"nECF">(f);
    r.RefECF.nCOO = txt<"nCOO">(f);
  }
}

// ---------------------------------------------------------------- parties

void TNFeXmlReader::LerEmit(No n) {
  if (!n) return;
  TEmit &e = NFe->Emit;
  e.CNPJCPF = LerCNPJCPFXml(n);
  e.xNome = txt<"xNome">(n);
  e.xFant = txt<"xFant">(n);
  e.IE = txt<"IE">(n);
  e.IEST = txt<"IEST">(n);
  e.IM = txt<"IM">(n);
  e.CNAE = txt<"CNAE">(n);
  const QString crt = txt<"CRT">(n);
  e.CRT = crt.isEmpty() ? crtRegimeNormal : conv<TpcnCRT>(StrToCRT, crt);
  e.ISUFEmit = txt<"ISUFEmit">(n);
  LerEndereco(filho<"enderEmit">(n), e.EnderEmit);
}

void TNFeXmlReader::LerEndereco(No n, TEndereco &e) {
  if (!n) return;
  e.xLgr = txt<"xLgr">(n);
  e.nro = txt<"nro">(n);
  e.xCpl = txt<"xCpl">(n);
  e.xBairro = txt<"xBairro">(n);
  e.cMun = inteiro<"cMun">(n);
  e.xMun = txt<"xMun">(n);
  e.UF = txt<"UF">(n);
  e.CEP = inteiro<"CEP">(n);
  e.cPais = inteiro<"cPais">(n);
  if (e.cPais == 0) e.cPais = 1058;
  e.xPais = txt<"xPais">(n);
  if (e.xPais.isEmpty()) e.xPais = QStringLiteral("BRASIL");
  e.fone = txt<"fone">(n);
}

void TNFeXmlReader::LerAvulsa(No n) {
  if (!n) return;
  TAvulsa &a = NFe->Avulsa;
  a.CNPJ = txt<"CNPJ">(n);
  a.xOrgao = txt<"xOrgao">(n);
  a.matr = txt<"matr">(n);
  a.xAgente = txt<"xAgente">(n);
  a.fone = txt<"fone">(n);
  a.UF = txt<"UF">(n);
  a.nDAR = txt<"nDAR">(n);
  a.dEmi = data<"dEmi">(n);
  a.vDAR = cur<"vDAR">(n);
  a.repEmi = txt<"repEmi">(n);
  a.dPag = data<"dPag">(n);
}

void TNFeXmlReader::LerDest(No n) {
  TDest &d = NFe->Dest;
  if (!n) {
    d.indIEDest = inNaoContribuinte;
    return;
  }
  const double v = NFe->infNFe.Versao;
  d.CNPJCPF = LerCNPJCPFXml(n);
  if (v >= 3.00) d.idEstrangeiro = txt<"idEstrangeiro">(n);
  d.xNome = decodificarEntidades(txt<"xNome">(n));
  if (v >= 3.00) d.indIEDest = conv<TindIEDest>(pcn::StrToTindIEDest, txt<"indIEDest">(n));
  d.IE = txt<"IE">(n);
  d.ISUF = txt<"ISUF">(n);
  if (v >= 3.00) d.IM = txt<"IM">(n);
  d.Email = txt<"email">(n);
  LerEndereco(filho<"enderDest">(n), d.EnderDest);
}

void TNFeXmlReader::LerLocal(No n, TLocal &l) {
  if (!n) return;
  l.CNPJCPF = LerCNPJCPFXml(n);
  l.xNome = decodificarEntidades(txt<"xNome">(n));
  l.xLgr = txt<"xLgr">(n);
  l.nro = txt<"nro">(n);
  l.xCpl = txt<"xCpl">(n);
  l.xBairro = txt<"xBairro">(n);
  l.cMun = inteiro<"cMun">(n);
  l.xMun = txt<"xMun">(n);
  l.UF = txt<"UF">(n);
  l.CEP = inteiro<"CEP">(n);
  l.cPais = inteiro<"cPais">(n);
  l.xPais = txt<"xPais">(n);
  l.fone = txt<"fone">(n);
  l.Email = txt<"email">(n);
  l.IE = txt<"IE">(n);
}

// ---------------------------------------------------------------- items

void TNFeXmlReader::LerDet(No n) {
  TDetCollectionItem &det = NFe->Det.New();
  det.Prod.nItem = NFe->Det.Count();
  det.infAdProd = txt<"infAdProd">(n);
  LerProd(det, filho<"prod">(n));
  LerImposto(det, filho<"imposto">(n));
  if (No dv = filho<"impostoDevol">(n)) {
    det.pDevol = cur<"pDevol">(dv);
    if (No ipi = filho<"IPI">(dv)) det.vIPIDevol = cur<"vIPIDevol">(ipi);
  }
  if (No o = filho<"obsItem">(n)) {
    auto obs = [&](No x, TobsItem &item) {
      if (!x) return;
      bool existe = false;
      const QString campo = atributo(x, "xCampo", existe);
      if (existe) item.xCampo = campo;
      item.xTexto = txt<"xTexto">(x);
    };
    obs(filho<"obsCont">(o), det.obsCont);
    obs(filho<"obsFisco">(o), det.obsFisco);
  }
  det.vItem = cur<"vItem">(n);
  if (No r = filho<"DFeReferenciado">(n)) {
    det.DFeReferenciado.chaveAcesso = txt<"chaveAcesso">(r);
    det.DFeReferenciado.nItem = inteiro<"nItem">(r);
  }
}

void TNFeXmlReader::LerProd(TDetCollectionItem &item, No n) {
  if (!n) return;
  TProd &p = item.Prod;
  const double v = NFe->infNFe.Versao;
  p.cProd = txt<"cProd">(n);
  p.cEAN = txt<"cEAN">(n);
  p.cBarra = txt<"cBarra">(n);
  p.xProd = txt<"xProd">(n);
  p.NCM = txt<"NCM">(n);
  p.CEST = txt<"CEST">(n);
  if (v >= 4.00) {
    const QString esc = txt<"indEscala">(n);
    p.indEscala = esc.isEmpty() ? ieNenhum : conv<TpcnIndEscala>(StrToIndEscala, esc);
    p.CNPJFab = txt<"CNPJFab">(n);
    p.cBenef = txt<"cBenef">(n);
    for (No g : filhos<"gCred">(n)) {
      TCredPresumidoCollectionItem &c = p.CredPresumido.New();
      c.cCredPresumido = LerConteudoXml(filhoNs(g, "cCredPresumido"), tcStr).toString();
      c.pCredPresumido = LerConteudoXml(filhoNs(g, "pCredPresumido"), tcDe4).toDouble();
      c.vCredPresumido = LerConteudoXml(filhoNs(g, "vCredPresumido"), tcDe2).toDouble();
    }
  }
  p.tpCredPresIBSZFM = StrToTpCredPresIBSZFM(txt<"tpCredPresIBSZFM">(n));
  p.EXTIPI = txt<"EXTIPI">(n);
  p.CFOP = LerConteudoXml(filho<"CFOP">(n), tcEsp).toString();
  p.uCom = txt<"uCom">(n);
  p.qCom = cur<"qCom">(n, tcDe4);
  p.vUnCom = dec<"vUnCom">(n, tcDe10);
  p.vProd = cur<"vProd">(n);
  p.cEANTrib = txt<"cEANTrib">(n);
  p.cBarraTrib = txt<"cBarraTrib">(n);
  p.uTrib = txt<"uTrib">(n);
  p.qTrib = cur<"qTrib">(n, tcDe4);
  p.vUnTrib = dec<"vUnTrib">(n, tcDe10);
  p.vFrete = cur<"vFrete">(n);
  p.vSeg = cur<"vSeg">(n);
  p.vDesc = cur<"vDesc">(n);
  p.vOutro = cur<"vOutro">(n);
  {
    bool ok = false;
    const TpcnIndicadorTotal t = StrToIndTot(ok, txt<"indTot">(n));
    p.IndTot = ok ? t : itNaoSomaTotalNFe;
  }
  p.xPed = txt<"xPed">(n);
  p.nItemPed = txt<"nItemPed">(n);
  p.nRECOPI = txt<"nRECOPI">(n);
  p.nFCI = txt<"nFCI">(n);
  {
    const QString u = txt<"indBemMovelUsado">(n);
    p.indBemMovelUsado = u.isEmpty() ? tieNenhum : conv<TIndicadorEx>(pcn::StrToTIndicadorEx, u);
  }
  for (No x : filhos<"NVE">(n))
    p.NVE.New().NVE = LerConteudoXml(x, tcStr).toString();
  p.DI.Clear();
  for (No x : filhos<"DI">(n)) {
    TDICollectionItem &di = p.DI.New();
    di.nDi = txt<"nDI">(x);
    di.dDi = data<"dDI">(x);
    di.xLocDesemb = txt<"xLocDesemb">(x);
    di.UFDesemb = txt<"UFDesemb">(x);
    di.dDesemb = data<"dDesemb">(x);
    di.tpViaTransp = conv<TpcnTipoViaTransp>(StrToTpViaTransp, QString::number(inteiro<"tpViaTransp">(x)));
    di.vAFRMM = cur<"vAFRMM">(x);
    di.tpIntermedio = conv<TpcnTipoIntermedio>(StrToTpIntermedio, QString::number(inteiro<"tpIntermedio">(x)));
    di.CNPJ = LerCNPJCPFXml(x);
    di.UFTerceiro = txt<"UFTerceiro">(x);
    di.cExportador = txt<"cExportador">(x);
    di.adi.Clear();
    for (No a : filhos<"adi">(x)) {
      TAdiCollectionItem &ad = di.adi.New();
      ad.nAdicao = inteiro<"nAdicao">(a);
      ad.nSeqAdi = inteiro<"nSeqAdic">(a);
      ad.cFabricante = txt<"cFabricante">(a);
      ad.vDescDI = cur<"vDescDI">(a);
      ad.nDraw = txt<"nDraw">(a);
    }
  }
  p.detExport.Clear();
  for (No x : filhos<"detExport">(n)) {
    TdetExportCollectionItem &e = p.detExport.New();
    e.nDraw = txt<"nDraw">(x);
    if (No ind = filho<"exportInd">(x)) {
      e.nRE = txt<"nRE">(ind);
      e.chNFe = txt<"chNFe">(ind);
      e.qExport = cur<"qExport">(ind, tcDe4);
    }
  }
  p.rastro.Clear();
  for (No x : filhos<"rastro">(n)) {
    TRastroCollectionItem &r = p.rastro.New();
    r.nLote = txt<"nLote">(x);
    r.qLote = cur<"qLote">(x, tcDe3);
    r.dFab = data<"dFab">(x);
    r.dVal = data<"dVal">(x);
    r.cAgreg = txt<"cAgreg">(x);
  }
  LerVeicProd(item, filho<"veicProd">(n));
  p.med.Clear();
  for (No x : filhos<"med">(n)) {
    TMedCollectionItem &m = p.med.New();
    m.cProdANVISA = txt<"cProdANVISA">(x);
    m.xMotivoIsencao = txt<"xMotivoIsencao">(x);
    m.nLote = txt<"nLote">(x);
    m.qLote = cur<"qLote">(x, tcDe3);
    m.dFab = data<"dFab">(x);
    m.dVal = data<"dVal">(x);
    m.vPMC = cur<"vPMC">(x);
  }
  p.arma.Clear();
  for (No x : filhos<"arma">(n)) {
    TArmaCollectionItem &a = p.arma.New();
    a.tpArma = conv<TpcnTipoArma>(StrToTpArma, txt<"tpArma">(x));
    a.nSerie = txt<"nSerie">(x);
    a.nCano = txt<"nCano">(x);
    a.descr = txt<"descr">(x);
  }
  LerComb(item, filho<"comb">(n));
}

void TNFeXmlReader::LerVeicProd(TDetCollectionItem &item, No n) {
  if (!n) return;
  TveicProd &v = item.Prod.veicProd;
  v.tpOP = conv<TpcnTipoOperacao>(StrToTpOp, txt<"tpOp">(n));
  v.chassi = txt<"chassi">(n);
  v.cCor = txt<"cCor">(n);
  v.xCor = txt<"xCor">(n);
  v.pot = txt<"pot">(n);
  v.Cilin = txt<"cilin">(n);
  v.pesoL = txt<"pesoL">(n);
  v.pesoB = txt<"pesoB">(n);
  v.nSerie = txt<"nSerie">(n);
  v.tpComb = txt<"tpComb">(n);
  v.nMotor = txt<"nMotor">(n);
  v.CMT = txt<"CMT">(n);
  v.dist = txt<"dist">(n);
  v.anoMod = inteiro<"anoMod">(n);
  v.anoFab = inteiro<"anoFab">(n);
  v.tpPint = txt<"tpPint">(n);
  v.tpVeic = inteiro<"tpVeic">(n);
  v.espVeic = inteiro<"espVeic">(n);
  v.VIN = txt<"VIN">(n);
  v.condVeic = conv<TpcnCondicaoVeiculo>(StrToCondVeic, txt<"condVeic">(n));
  v.cMod = txt<"cMod">(n);
  v.cCorDENATRAN = txt<"cCorDENATRAN">(n);
  v.lota = inteiro<"lota">(n);
  v.tpRest = inteiro<"tpRest">(n);
}

void TNFeXmlReader::LerComb(TDetCollectionItem &item, No n) {
  if (!n) return;
  TComb &c = item.Prod.comb;
  c.cProdANP = inteiro<"cProdANP">(n);
  c.pMixGN = cur<"pMixGN">(n, tcDe4);
  c.descANP = txt<"descANP">(n);
  c.pGLP = cur<"pGLP">(n, tcDe4);
  c.pGNn = cur<"pGNn">(n, tcDe4);
  c.pGNi = cur<"pGNi">(n, tcDe4);
  c.vPart = cur<"vPart">(n);
  c.CODIF = LerConteudoXml(filho<"CODIF">(n), tcEsp).toString();
  c.qTemp = cur<"qTemp">(n, tcDe4);
  c.UFcons = txt<"UFCons">(n);
  if (No u = filho<"UFcons">(n)) c.ICMSCons.UFcons = LerConteudoXml(u, tcStr).toString();
  if (No x = filho<"CIDE">(n)) {
    c.CIDE.qBCProd = cur<"qBCProd">(x, tcDe4);
    c.CIDE.vAliqProd = cur<"vAliqProd">(x, tcDe4);
    c.CIDE.vCIDE = cur<"vCIDE">(x);
  }
  if (No x = filho<"encerrante">(n)) {
    c.encerrante.nBico = inteiro<"nBico">(x);
    c.encerrante.nBomba = inteiro<"nBomba">(x);
    c.encerrante.nTanque = inteiro<"nTanque">(x);
    c.encerrante.vEncIni = cur<"vEncIni">(x, tcDe3);
    c.encerrante.vEncFin = cur<"vEncFin">(x, tcDe3);
  }
  c.pBio = cur<"pBio">(n, tcDe4);
  for (No x : filhos<"origComb">(n)) {
    TorigCombCollectionItem &o = c.origComb.New();
    o.indImport = conv<TindImport>(StrToIndImport, txt<"indImport">(x));
    o.cUFOrig = inteiro<"cUFOrig">(x);
    o.pOrig = cur<"pOrig">(x, tcDe4);
  }
  if (No x = filho<"ICMSComb">(n)) {
    c.ICMS.vBCICMS = cur<"vBCICMS">(x);
    c.ICMS.vICMS = cur<"vICMS">(x);
    c.ICMS.vBCICMSST = cur<"vBCICMSST">(x);
    c.ICMS.vICMSST = cur<"vICMSST">(x);
  }
  if (No x = filho<"ICMSInter">(n)) {
    c.ICMSInter.vBCICMSSTDest = cur<"vBCICMSSTDest">(x);
    c.ICMSInter.vICMSSTDest = cur<"vICMSSTDest">(x);
  }
  if (No x = filho<"ICMSCons">(n)) {
    c.ICMSCons.vBCICMSSTCons = cur<"vBCICMSSTCons">(x);
    c.ICMSCons.vICMSSTCons = cur<"vICMSSTCons">(x);
    c.ICMSCons.UFcons = txt<"UFCons">(x);
  }
}

// ---------------------------------------------------------------- item taxes

void TNFeXmlReader::LerGrupoICMS(TICMS &c, No icms, const char *NomeGrupo) {
  No g = filho(icms, NomeGrupo);
  if (!g) return;
  bool ok = false;
  c.orig = pcn::StrToOrig(ok, txt<"orig">(g));
  c.CST = pcn::StrToTCSTIcms(ok, txt<"CST">(g));
  c.CSOSN = pcn::StrToCSOSN(ok, txt<"CSOSN">(g));
  c.modBC = StrToModBC(ok, txt<"modBC">(g));
  c.pRedBC = cur<"pRedBC">(g);
  c.cBenefRBC = txt<"cBenefRBC">(g);
  c.vBC = cur<"vBC">(g);
  c.pICMS = cur<"pICMS">(g);
  c.vICMSOp = cur<"vICMSOp">(g);
  c.pDif = cur<"pDif">(g, tcDe4);
  c.vICMSDif = cur<"vICMSDif">(g);
  c.vICMS = cur<"vICMS">(g);
  c.vBCFCP = cur<"vBCFCP">(g);
  c.pFCP = cur<"pFCP">(g);
  c.vFCP = cur<"vFCP">(g);
  c.pFCPDif = cur<"pFCPDif">(g, tcDe4);
  c.vFCPDif = cur<"vFCPDif">(g);
  c.vFCPEfet = cur<"vFCPEfet">(g);
  c.modBCST = StrToModBCST(ok, txt<"modBCST">(g));
  c.pMVAST = cur<"pMVAST">(g);
  c.pRedBCST = cur<"pRedBCST">(g);
  c.vBCST = cur<"vBCST">(g);
  c.pICMSST = cur<"pICMSST">(g);
  c.vICMSST = cur<"vICMSST">(g);
  c.vBCFCPST = cur<"vBCFCPST">(g);
  c.pFCPST = cur<"pFCPST">(g);
  c.vFCPST = cur<"vFCPST">(g);
  c.UFST = txt<"UFST">(g);
  c.pBCOp = cur<"pBCOp">(g);
  c.vBCSTRet = cur<"vBCSTRet">(g);
  c.pST = cur<"pST">(g, tcDe4);
  c.vICMSSubstituto = cur<"vICMSSubstituto">(g);
  c.vICMSSTRet = cur<"vICMSSTRet">(g);
  c.vBCFCPSTRet = cur<"vBCFCPSTRet">(g);
  c.pFCPSTRet = cur<"pFCPSTRet">(g);
  c.vFCPSTRet = cur<"vFCPSTRet">(g);
  c.motDesICMS = StrToMotDesICMS(ok, txt<"motDesICMS">(g));
  c.pCredSN = cur<"pCredSN">(g);
  c.vCredICMSSN = cur<"vCredICMSSN">(g);
  c.vBCSTDest = cur<"vBCSTDest">(g);
  c.vICMSSTDest = cur<"vICMSSTDest">(g);
  c.vICMSDeson = cur<"vICMSDeson">(g);
  c.pRedBCEfet = cur<"pRedBCEfet">(g);
  c.vBCEfet = cur<"vBCEfet">(g);
  c.pICMSEfet = cur<"pICMSEfet">(g);
  c.vICMSEfet = cur<"vICMSEfet">(g);
  c.vICMSSTDeson = cur<"vICMSSTDeson">(g);
  c.motDesICMSST = StrToMotDesICMS(ok, txt<"motDesICMSST">(g));
  c.adRemICMS = cur<"adRemICMS">(g, tcDe4);
  c.vICMSMono = cur<"vICMSMono">(g);
  c.qBCMono = cur<"qBCMono">(g);
  c.adRemICMSReten = cur<"adRemICMSReten">(g, tcDe4);
  c.vICMSMonoReten = cur<"vICMSMonoReten">(g);
  c.qBCMonoReten = cur<"qBCMonoReten">(g);
  c.pRedAdRem = cur<"pRedAdRem">(g);
  if (c.pRedAdRem != Currency()) c.motRedAdRem = StrToMotRedAdRem(ok, txt<"motRedAdRem">(g));
  c.vICMSMonoOp = cur<"vICMSMonoOp">(g);
  c.vICMSMonoDif = cur<"vICMSMonoDif">(g);
  c.adRemICMSRet = cur<"adRemICMSRet">(g, tcDe4);
  c.vICMSMonoRet = cur<"vICMSMonoRet">(g);
  c.qBCMonoRet = cur<"qBCMonoRet">(g);
  const QString ded = txt<"indDeduzDeson">(g);
  c.indDeduzDeson = ded == QLatin1String("1") ? tieSim : ded == QLatin1String("0") ? tieNao : tieNenhum;
}

void TNFeXmlReader::LerImposto(TDetCollectionItem &item, No n) {
  if (!n) return;
  TImposto &im = item.Imposto;
  bool ok = false;
  im.vTotTrib = cur<"vTotTrib">(n);
  if (No icms = filho<"ICMS">(n)) {
    static const char *const variantes[] = {
        "ICMS00",    "ICMS02",    "ICMS10",    "ICMS15",    "ICMS20",    "ICMS30",   "ICMS40",
        "ICMS51",    "ICMS53",    "ICMS60",    "ICMS61",    "ICMS70",    "ICMS90",   "ICMSSN101",
        "ICMSSN102", "ICMSSN201", "ICMSSN202", "ICMSSN500", "ICMSSN900", "ICMSPart", "ICMSST"};
    for (const char *nome : variantes)
      LerGrupoICMS(im.ICMS, icms, nome);
    if (filhoNs(icms, "ICMSPart")) {
      if (im.ICMS.CST == cst10) im.ICMS.CST = cstPart10;
      if (im.ICMS.CST == cst90) im.ICMS.CST = cstPart90;
    } else if (filhoNs(icms, "ICMSST")) {
      if (im.ICMS.CST == cst41) im.ICMS.CST = cstRep41;
      if (im.ICMS.CST == cst60) im.ICMS.CST = cstRep60;
    }
  }
  if (No u = filho<"ICMSUFDest">(n)) {
    TICMSUFDest &x = im.ICMSUFDest;
    x.vBCUFDest = cur<"vBCUFDest">(u);
    x.vBCFCPUFDest = cur<"vBCFCPUFDest">(u);
    x.pFCPUFDest = cur<"pFCPUFDest">(u, tcDe4);
    x.pICMSUFDest = cur<"pICMSUFDest">(u, tcDe4);
    x.pICMSInter = cur<"pICMSInter">(u);
    x.pICMSInterPart = cur<"pICMSInterPart">(u, tcDe4);
    x.vFCPUFDest = cur<"vFCPUFDest">(u);
    x.vICMSUFDest = cur<"vICMSUFDest">(u);
    x.vICMSUFRemet = cur<"vICMSUFRemet">(u);
  }
  if (No ipi = filho<"IPI">(n)) {
    TIPI &x = im.IPI;
    x.clEnq = txt<"clEnq">(ipi);
    x.CNPJProd = txt<"CNPJProd">(ipi);
    x.cSelo = txt<"cSelo">(ipi);
    x.qSelo = inteiro<"qSelo">(ipi);
    x.cEnq = txt<"cEnq">(ipi);
    x.CST = NFe->Ide.tpNF == tnEntrada ? ipi03 : ipi53;
    if (No t = filho<"IPITrib">(ipi)) {
      x.CST = StrToTpcnCstIpi(ok, txt<"CST">(t));
      x.vBC = cur<"vBC">(t);
      x.qUnid = cur<"qUnid">(t, tcDe4);
      x.vUnid = cur<"vUnid">(t, tcDe4);
      x.pIPI = cur<"pIPI">(t, tcDe4);
      x.vIPI = cur<"vIPI">(t);
    }
    if (No t = filho<"IPINT">(ipi)) x.CST = StrToTpcnCstIpi(ok, txt<"CST">(t));
  }
  if (No ii = filho<"II">(n)) {
    im.II.vBc = cur<"vBC">(ii);
    im.II.vDespAdu = cur<"vDespAdu">(ii);
    im.II.vII = cur<"vII">(ii);
    im.II.vIOF = cur<"vIOF">(ii);
  }
  if (No p = filho<"PIS">(n)) {
    for (const char *nome : {"PISAliq", "PISQtde", "PISNT", "PISOutr"}) {
      No g = filho(p, nome);
      if (!g) continue;
      im.PIS.CST = pcn::StrToTCSTPis(ok, txt<"CST">(g));
      if (filho<"vBC">(g)) im.PIS.vBC = cur<"vBC">(g);
      if (filho<"pPIS">(g)) im.PIS.pPIS = cur<"pPIS">(g, tcDe4);
      if (filho<"qBCProd">(g)) im.PIS.qBCProd = cur<"qBCProd">(g, tcDe4);
      if (filho<"vAliqProd">(g)) im.PIS.vAliqProd = cur<"vAliqProd">(g, tcDe4);
      if (filho<"vPIS">(g)) im.PIS.vPIS = cur<"vPIS">(g);
    }
  }
  if (No p = filho<"PISST">(n)) {
    im.PISST.vBc = cur<"vBC">(p);
    im.PISST.pPis = cur<"pPIS">(p, tcDe4);
    im.PISST.qBCProd = cur<"qBCProd">(p, tcDe4);
    im.PISST.vAliqProd = cur<"vAliqProd">(p, tcDe4);
    im.PISST.vPIS = cur<"vPIS">(p);
    im.PISST.indSomaPISST = StrToIndSomaPISST(ok, txt<"indSomaPISST">(p));
  }
  if (No p = filho<"COFINS">(n)) {
    for (const char *nome : {"COFINSAliq", "COFINSQtde", "COFINSNT", "COFINSOutr"}) {
      No g = filho(p, nome);
      if (!g) continue;
      im.COFINS.CST = pcn::StrToTCSTCofins(ok, txt<"CST">(g));
      if (filho<"vBC">(g)) im.COFINS.vBC = cur<"vBC">(g);
      if (filho<"pCOFINS">(g)) im.COFINS.pCOFINS = cur<"pCOFINS">(g, tcDe4);
      if (filho<"qBCProd">(g)) im.COFINS.qBCProd = cur<"qBCProd">(g, tcDe4);
      if (filho<"vAliqProd">(g)) im.COFINS.vAliqProd = cur<"vAliqProd">(g, tcDe4);
      if (filho<"vCOFINS">(g)) im.COFINS.vCOFINS = cur<"vCOFINS">(g);
    }
  }
  if (No p = filho<"COFINSST">(n)) {
    im.COFINSST.vBC = cur<"vBC">(p);
    im.COFINSST.pCOFINS = cur<"pCOFINS">(p, tcDe4);
    im.COFINSST.qBCProd = cur<"qBCProd">(p, tcDe4);
    im.COFINSST.vAliqProd = cur<"vAliqProd">(p, tcDe4);
    im.COFINSST.vCOFINS = cur<"vCOFINS">(p);
    im.COFINSST.indSomaCOFINSST = StrToIndSomaCOFINSST(ok, txt<"indSomaCOFINSST">(p));
  }
  if (No s = filho<"ISSQN">(n)) {
    TISSQN &x = im.ISSQN;
    x.vBC = cur<"vBC">(s);
    x.vAliq = cur<"vAliq">(s, tcDe4);
    x.vISSQN = cur<"vISSQN">(s);
    x.cMunFG = inteiro<"cMunFG">(s);
    x.cListServ = txt<"cListServ">(s);
    x.cSitTrib = StrToCSitTrib(ok, txt<"cSitTrib">(s));
    x.vDeducao = cur<"vDeducao">(s);
    x.vOutro = cur<"vOutro">(s);
    x.vDescIncond = cur<"vDescIncond">(s);
    x.vDescCond = cur<"vDescCond">(s);
    x.vISSRet = cur<"vISSRet">(s);
    x.indISS = StrToIndISS(ok, txt<"indISS">(s));
    x.cServico = txt<"cServico">(s);
    x.cMun = inteiro<"cMun">(s);
    x.cPais = inteiro<"cPais">(s);
    x.nProcesso = txt<"nProcesso">(s);
    x.indIncentivo = pcn::StrToTindIncentivo(ok, txt<"indIncentivo">(s));
  }
  LerIS(filho<"IS">(n), im.ISel);
  LerIBSCBS(filho<"IBSCBS">(n), im.IBSCBS);
}

void TNFeXmlReader::LerIS(No n, TgIS &s) {
  if (!n) return;
  s.CSTIS = txt<"CSTIS">(n);
  s.cClassTribIS = txt<"cClassTribIS">(n);
  s.vBCIS = dec<"vBCIS">(n);
  s.pIS = dec<"pIS">(n);
  s.adRemIS = dec<"adRemIS">(n);
  s.uTrib = txt<"uTrib">(n);
  s.qTrib = dec<"qTrib">(n, tcDe4);
  s.vIS = dec<"vIS">(n);
}

void TNFeXmlReader::LerIBSCBS(No n, TIBSCBS &s) {
  if (!n) return;
  s.CST = StrToCSTIBSCBS(txt<"CST">(n));
  s.cClassTrib = txt<"cClassTrib">(n);
  const QString doacao = txt<"indDoacao">(n);
  s.indDoacao = doacao.isEmpty() ? tieNenhum : StrToIndicadorEx(doacao);
  auto lerDif = [](No p, TgDif &g) {
    if (No x = filho<"gDif">(p)) {
      g.pDif = dec<"pDif">(x, tcDe4);
      g.vDif = dec<"vDif">(x);
    }
  };
  auto lerDev = [](No p, TgDevTrib &g) {
    if (No x = filho<"gDevTrib">(p)) {
      g.pDevTrib = dec<"pDevTrib">(x, tcDe4);
      g.vDevTrib = dec<"vDevTrib">(x);
    }
  };
  auto lerRed = [](No p, TgRed &g) {
    if (No x = filho<"gRed">(p)) {
      g.pRedAliq = dec<"pRedAliq">(x, tcDe4);
      g.pAliqEfet = dec<"pAliqEfet">(x, tcDe4);
    }
  };
  if (No x = filho<"gIBSCBS">(n)) {
    TgIBSCBS &g = s.gIBSCBS;
    g.vBC = dec<"vBC">(x);
    if (No uf = filho<"gIBSUF">(x)) {
      g.gIBSUF.pIBSUF = dec<"pIBSUF">(uf, tcDe4);
      lerDif(uf, g.gIBSUF.gDif);
      lerDev(uf, g.gIBSUF.gDevTrib);
      lerRed(uf, g.gIBSUF.gRed);
      g.gIBSUF.vIBSUF = dec<"vIBSUF">(uf);
    }
    if (No mun = filho<"gIBSMun">(x)) {
      g.gIBSMun.pIBSMun = dec<"pIBSMun">(mun, tcDe4);
      lerDif(mun, g.gIBSMun.gDif);
      lerDev(mun, g.gIBSMun.gDevTrib);
      lerRed(mun, g.gIBSMun.gRed);
      g.gIBSMun.vIBSMun = dec<"vIBSMun">(mun);
    }
    g.vIBS = dec<"vIBS">(x);
    if (No cbs = filho<"gCBS">(x)) {
      g.gCBS.pCBS = dec<"pCBS">(cbs, tcDe4);
      lerDif(cbs, g.gCBS.gDif);
      lerDev(cbs, g.gCBS.gDevTrib);
      lerRed(cbs, g.gCBS.gRed);
      if (No z = filho<"gALCZFMCBS">(cbs)) {
        g.gCBS.gALCZFMCBS.tpALCZFMCBS = StrTotpALCZFMCBS(txt<"tpALCZFMCBS">(z));
        g.gCBS.gALCZFMCBS.nProcSuframa = txt<"nProcSuframa">(z);
        g.gCBS.gALCZFMCBS.pAliqEfetRegCBS = dec<"pAliqEfetRegCBS">(z, tcDe4);
        g.gCBS.gALCZFMCBS.vTribRegCBS = dec<"vTribRegCBS">(z);
      }
      g.gCBS.vCBS = dec<"vCBS">(cbs);
    }
    if (No r = filho<"gTribRegular">(x)) {
      TgTribRegular &t = g.gTribRegular;
      t.CSTReg = StrToCSTIBSCBS(txt<"CSTReg">(r));
      t.cClassTribReg = txt<"cClassTribReg">(r);
      t.pAliqEfetRegIBSUF = dec<"pAliqEfetRegIBSUF">(r, tcDe4);
      t.vTribRegIBSUF = dec<"vTribRegIBSUF">(r);
      t.pAliqEfetRegIBSMun = dec<"pAliqEfetRegIBSMun">(r, tcDe4);
      t.vTribRegIBSMun = dec<"vTribRegIBSMun">(r);
      t.pAliqEfetRegCBS = dec<"pAliqEfetRegCBS">(r, tcDe4);
      t.vTribRegCBS = dec<"vTribRegCBS">(r);
    }
    if (No r = filho<"gTribCompraGov">(x)) {
      TgTribCompraGov &t = g.gTribCompraGov;
      t.pAliqIBSUF = dec<"pAliqIBSUF">(r, tcDe4);
      t.vTribIBSUF = dec<"vTribIBSUF">(r);
      t.pAliqIBSMun = dec<"pAliqIBSMun">(r, tcDe4);
      t.vTribIBSMun = dec<"vTribIBSMun">(r);
      t.pAliqCBS = dec<"pAliqCBS">(r, tcDe4);
      t.vTribCBS = dec<"vTribCBS">(r);
    }
  }
  if (No x = filho<"gIBSCBSMono">(n)) {
    TgIBSCBSMono &m = s.gIBSCBSMono;
    if (No g = filho<"gMonoPadrao">(x)) {
      m.gMonoPadrao.qBCMono = dec<"qBCMono">(g, tcDe4);
      m.gMonoPadrao.adRemIBS = dec<"adRemIBS">(g, tcDe4);
      m.gMonoPadrao.adRemCBS = dec<"adRemCBS">(g, tcDe4);
      m.gMonoPadrao.vIBSMono = dec<"vIBSMono">(g);
      m.gMonoPadrao.vCBSMono = dec<"vCBSMono">(g);
    }
    if (No g = filho<"gMonoReten">(x)) {
      m.gMonoReten.qBCMonoReten = dec<"qBCMonoReten">(g, tcDe4);
      m.gMonoReten.adRemIBSReten = dec<"adRemIBSReten">(g, tcDe4);
      m.gMonoReten.vIBSMonoReten = dec<"vIBSMonoReten">(g);
      m.gMonoReten.adRemCBSReten = dec<"adRemCBSReten">(g, tcDe4);
      m.gMonoReten.vCBSMonoReten = dec<"vCBSMonoReten">(g);
    }
    if (No g = filho<"gMonoRet">(x)) {
      m.gMonoRet.qBCMonoRet = dec<"qBCMonoRet">(g, tcDe4);
      m.gMonoRet.adRemIBSRet = dec<"adRemIBSRet">(g, tcDe4);
      m.gMonoRet.vIBSMonoRet = dec<"vIBSMonoRet">(g);
      m.gMonoRet.adRemCBSRet = dec<"adRemCBSRet">(g, tcDe4);
      m.gMonoRet.vCBSMonoRet = dec<"vCBSMonoRet">(g);
    }
    if (No g = filho<"gMonoDif">(x)) {
      m.gMonoDif.pDifIBS = dec<"pDifIBS">(g, tcDe4);
      m.gMonoDif.vIBSMonoDif = dec<"vIBSMonoDif">(g);
      m.gMonoDif.pDifCBS = dec<"pDifCBS">(g, tcDe4);
      m.gMonoDif.vCBSMonoDif = dec<"vCBSMonoDif">(g);
    }
    m.vTotIBSMonoItem = dec<"vTotIBSMonoItem">(x);
    m.vTotCBSMonoItem = dec<"vTotCBSMonoItem">(x);
  }
  if (No x = filho<"gTransfCred">(n)) {
    s.gTransfCred.vIBS = dec<"vIBS">(x);
    s.gTransfCred.vCBS = dec<"vCBS">(x);
  }
  if (No x = filho<"gAjusteCompet">(n)) {
    s.gAjusteCompet.competApur = competencia(txt<"competApur">(x));
    s.gAjusteCompet.vIBS = dec<"vIBS">(x);
    s.gAjusteCompet.vCBS = dec<"vCBS">(x);
  }
  if (No x = filho<"gEstornoCred">(n)) {
    s.dUzadanoCred.vIBSEstCred = dec<"vIBSEstCred">(x);
    s.dUzadanoCred.vCBSEstCred = dec<"vCBSEstCred">(x);
  }
  if (No x = filho<"gCredPresOper">(n)) {
    s.gCredPresOper.vBCCredPres = dec<"vBCCredPres">(x);
    s.gCredPresOper.cCredPres = StrTocCredPres(txt<"cCredPres">(x));
    auto credPres = [](No y, TgIBSCBSCredPres &g) {
      if (!y) return;
      g.pCredPres = dec<"pCredPres">(y, tcDe4);
      g.vCredPres = dec<"vCredPres">(y);
      g.vCredPresCondSus = dec<"vCredPresCondSus">(y);
    };
    credPres(filho<"gIBSCredPres">(x), s.gCredPresOper.gIBSCredPres);
    credPres(filho<"gCBSCredPres">(x), s.gCredPresOper.gCBSCredPres);
  }
  if (No x = filho<"gCredPresIBSZFM">(n)) {
    s.gCredPresIBSZFM.competApur = competencia(txt<"competApur">(x));
    s.gCredPresIBSZFM.tpCredPresIBSZFM = StrToTpCredPresIBSZFM(txt<"tpCredPresIBSZFM">(x));
    s.gCredPresIBSZFM.vCredPresIBSZFM = dec<"vCredPresIBSZFM">(x);
  }
}

void TNFeXmlReader::LerCompraGov(No n) {
  if (!n) return;
  TgCompraGov &g = NFe->Ide.gCompraGov;
  const QString ente = txt<"tpEnteGov">(n);
  g.tpEnteGov = ente.isEmpty() ? tcgNenhum : StrTotpEnteGov(ente);
  g.pRedutor = dec<"pRedutor">(n, tcDe4);
  const QString oper = txt<"tpOperGov">(n);
  g.tpOperGov = oper.isEmpty() ? togNenhum : StrTotpOperGov(oper);
  for (No r : filhos<"refDFeAnt">(n))
    g.refDFeAnt.New().refDFEChave = LerConteudoXml(r, tcStr).toString();
}

void TNFeXmlReader::LerPagAntecipado(No n) {
  if (!n) return;
  for (No r : filhos<"refNFe">(n))
    NFe->Ide.gPagAntecipado.refNFe.New().refDFEChave = LerConteudoXml(r, tcStr).toString();
}

// ---------------------------------------------------------------- totals

void TNFeXmlReader::LerTotal(No n) {
  if (!n) return;
  TTotal &t = NFe->Total;
  if (No i = filho<"ICMSTot">(n)) {
    TICMSTot &x = t.ICMSTot;
    x.vBC = cur<"vBC">(i);
    x.vICMS = cur<"vICMS">(i);
    x.vICMSDeson = cur<"vICMSDeson">(i);
    x.vFCPUFDest = cur<"vFCPUFDest">(i);
    x.vICMSUFDest = cur<"vICMSUFDest">(i);
    x.vICMSUFRemet = cur<"vICMSUFRemet">(i);
    x.vFCP = cur<"vFCP">(i);
    x.vBCST = cur<"vBCST">(i);
    x.vST = cur<"vST">(i);
    x.vFCPST = cur<"vFCPST">(i);
    x.vFCPSTRet = cur<"vFCPSTRet">(i);
    x.vProd = cur<"vProd">(i);
    x.vFrete = cur<"vFrete">(i);
    x.vSeg = cur<"vSeg">(i);
    x.vDesc = cur<"vDesc">(i);
    x.vII = cur<"vII">(i);
    x.vIPI = cur<"vIPI">(i);
    x.vIPIDevol = cur<"vIPIDevol">(i);
    x.vPIS = cur<"vPIS">(i);
    x.vCOFINS = cur<"vCOFINS">(i);
    x.vOutro = cur<"vOutro">(i);
    x.vNF = cur<"vNF">(i);
    x.vTotTrib = cur<"vTotTrib">(i);
    x.vICMSMono = cur<"vICMSMono">(i);
    x.vICMSMonoReten = cur<"vICMSMonoReten">(i);
    x.vICMSMonoRet = cur<"vICMSMonoRet">(i);
    x.qBCMono = cur<"qBCMono">(i);
    x.qBCMonoReten = cur<"qBCMonoReten">(i);
    x.qBCMonoRet = cur<"qBCMonoRet">(i);
  }
  if (No s = filho<"ISSQNtot">(n)) {
    TISSQNtot &x = t.ISSQNtot;
    x.vServ = cur<"vServ">(s);
    x.vBC = cur<"vBC">(s);
    x.vISS = cur<"vISS">(s);
    x.vPIS = cur<"vPIS">(s);
    x.vCOFINS = cur<"vCOFINS">(s);
    if (NFe->infNFe.Versao >= 3.00) {
      x.dCompet = data<"dCompet">(s);
      x.vDeducao = cur<"vDeducao">(s);
      x.vOutro = cur<"vOutro">(s);
      x.vDescIncond = cur<"vDescIncond">(s);
      x.vDescCond = cur<"vDescCond">(s);
      x.vISSRet = cur<"vISSRet">(s);
      QString reg = txt<"cRegTrib">(s);
      if (reg.isEmpty()) reg = QStringLiteral("0");
      bool ok = false;
      x.cRegTrib = pcn::StrToTRegTribISSQN(ok, reg);
    }
  }
  if (No r = filho<"retTrib">(n)) {
    TretTrib &x = t.retTrib;
    x.vRetPIS = cur<"vRetPIS">(r);
    x.vRetCOFINS = cur<"vRetCOFINS">(r);
    x.vRetCSLL = cur<"vRetCSLL">(r);
    x.vBCIRRF = cur<"vBCIRRF">(r);
    x.vIRRF = cur<"vIRRF">(r);
    x.vBCRetPrev = cur<"vBCRetPrev">(r);
    x.vRetPrev = cur<"vRetPrev">(r);
  }
  if (No s = filho<"ISTot">(n)) t.ISTot.vIS = dec<"vIS">(s);
  LerIBSCBSTot(filho<"IBSCBSTot">(n), t.IBSCBSTot);
  t.vNFTot = dec<"vNFTot">(n);
}

void TNFeXmlReader::LerIBSCBSTot(No n, TIBSCBSTot &t) {
  if (!n) return;
  t.vBCIBSCBS = dec<"vBCIBSCBS">(n);
  if (No g = filho<"gIBS">(n)) {
    if (No uf = filho<"gIBSUF">(g)) {
      t.gIBS.gIBSUFTot.vDif = dec<"vDif">(uf);
      t.gIBS.gIBSUFTot.vDevTrib = dec<"vDevTrib">(uf);
      t.gIBS.gIBSUFTot.vIBSUF = dec<"vIBSUF">(uf);
    }
    if (No mun = filho<"gIBSMun">(g)) {
      t.gIBS.gIBSMunTot.vDif = dec<"vDif">(mun);
      t.gIBS.gIBSMunTot.vDevTrib = dec<"vDevTrib">(mun);
      t.gIBS.gIBSMunTot.vIBSMun = dec<"vIBSMun">(mun);
    }
    t.gIBS.vIBS = dec<"vIBS">(g);
    t.gIBS.vCredPres = dec<"vCredPres">(g);
    t.gIBS.vCredPresCondSus = dec<"vCredPresCondSus">(g);
  }
  if (No g = filho<"gCBS">(n)) {
    t.gCBS.vDif = dec<"vDif">(g);
    t.gCBS.vDevTrib = dec<"vDevTrib">(g);
    t.gCBS.vCBS = dec<"vCBS">(g);
    t.gCBS.vCredPres = dec<"vCredPres">(g);
    t.gCBS.vCredPresCondSus = dec<"vCredPresCondSus">(g);
  }
  if (No g = filho<"gMono">(n)) {
    t.gMono.vIBSMono = dec<"vIBSMono">(g);
    t.gMono.vCBSMono = dec<"vCBSMono">(g);
    t.gMono.vIBSMonoReten = dec<"vIBSMonoReten">(g);
    t.gMono.vCBSMonoReten = dec<"vCBSMonoReten">(g);
    t.gMono.vIBSMonoRet = dec<"vIBSMonoRet">(g);
    t.gMono.vCBSMonoRet = dec<"vCBSMonoRet">(g);
  }
  if (No g = filho<"gEstornoCred">(n)) {
    t.dUzadanoCred.vIBSEstCred = dec<"vIBSEstCred">(g);
    t.dUzadanoCred.vCBSEstCred = dec<"vCBSEstCred">(g);
  }
}

// ---------------------------------------------------------------- transport

void TNFeXmlReader::LerTransp(No n) {
  if (!n) return;
  TTransp &t = NFe->Transp;
  t.modFrete = conv<TpcnModalidadeFrete>(StrToModFrete, txt<"modFrete">(n));
  t.vagao = txt<"vagao">(n);
  t.balsa = txt<"balsa">(n);
  if (No c = filho<"transporta">(n)) {
    t.Transporta.CNPJCPF = LerCNPJCPFXml(c);
    t.Transporta.xNome = decodificarEntidades(txt<"xNome">(c));
    t.Transporta.IE = txt<"IE">(c);
    t.Transporta.xEnder = txt<"xEnder">(c);
    t.Transporta.xMun = txt<"xMun">(c);
    t.Transporta.UF = txt<"UF">(c);
  }
  if (No r = filho<"retTransp">(n)) {
    t.retTransp.vServ = cur<"vServ">(r);
    t.retTransp.vBCRet = cur<"vBCRet">(r);
    t.retTransp.pICMSRet = cur<"pICMSRet">(r);
    t.retTransp.vICMSRet = cur<"vICMSRet">(r);
    t.retTransp.CFOP = LerConteudoXml(filho<"CFOP">(r), tcEsp).toString();
    t.retTransp.cMunFG = inteiro<"cMunFG">(r);
  }
  if (No v = filho<"veicTransp">(n)) {
    t.veicTransp.placa = txt<"placa">(v);
    t.veicTransp.UF = txt<"UF">(v);
    t.veicTransp.RNTC = txt<"RNTC">(v);
  }
  t.Reboque.Clear();
  for (No r : filhos<"reboque">(n)) {
    TReboqueCollectionItem &x = t.Reboque.New();
    x.placa = txt<"placa">(r);
    x.UF = txt<"UF">(r);
    x.RNTC = txt<"RNTC">(r);
  }
  t.Vol.Clear();
  for (No v : filhos<"vol">(n)) {
    TVolCollectionItem &x = t.Vol.New();
    x.qVol = inteiro<"qVol">(v);
    x.esp = txt<"esp">(v);
    x.marca = txt<"marca">(v);
    x.nVol = txt<"nVol">(v);
    x.pesoL = cur<"pesoL">(v, tcDe3);
    x.pesoB = cur<"pesoB">(v, tcDe3);
    x.Lacres.Clear();
    for (No l : filhos<"lacres">(v))
      x.Lacres.New().nLacre = txt<"nLacre">(l);
  }
}

// ---------------------------------------------------------------- billing and payment

void TNFeXmlReader::LerCobrPag(No inf) {
  if (No c = filhoNs(inf, "cobr")) {
    if (No f = filhoNs(c, "fat")) {
      NFe->Cobr.Fat.nFat = txt<"nFat">(f);
      NFe->Cobr.Fat.vOrig = cur<"vOrig">(f);
      NFe->Cobr.Fat.vDesc = cur<"vDesc">(f);
      NFe->Cobr.Fat.vLiq = cur<"vLiq">(f);
    }
    NFe->Cobr.Dup.Clear();
    for (No d : filhos<"dup">(c)) {
      TDupCollectionItem &x = NFe->Cobr.Dup.New();
      x.nDup = txt<"nDup">(d);
      x.dVenc = data<"dVenc">(d);
      x.vDup = cur<"vDup">(d);
    }
  }
  auto lerItem = [&](No p) {
    TpagCollectionItem &x = NFe->pag.New();
    bool ok = false;
    x.indPag = StrToIndicadorPagamento(txt<"indPag">(p));
    x.tPag = StrToTPag(ok, txt<"tPag">(p));
    x.xPag = txt<"xPag">(p);
    x.vPag = cur<"vPag">(p);
    x.dPag = data<"dPag">(p);
    x.CNPJPag = txt<"CNPJPag">(p);
    x.UFPag = txt<"UFPag">(p);
    if (No c = filho<"card">(p)) {
      x.tpIntegra = pcn::StrToTtpIntegra(ok, txt<"tpIntegra">(c));
      x.CNPJ = txt<"CNPJ">(c);
      const QString band = txt<"tBand">(c);
      if (!band.isEmpty()) x.tBand = StrToTBand(ok, band);
      x.cAut = txt<"cAut">(c);
      x.CNPJReceb = txt<"CNPJReceb">(c);
      x.idTermPag = txt<"idTermPag">(c);
    }
  };
  if (NFe->infNFe.Versao >= 4.00) {
    NFe->pag.Clear();
    if (No p = filhoNs(inf, "pag")) {
      NFe->pag.vTroco = cur<"vTroco">(p);
      for (No d : filhosNs(p, "detPag"))
        lerItem(d);
    }
  } else {
    for (No p : filhos<"pag">(inf))
      lerItem(p);
  }
}

void TNFeXmlReader::LerInfIntermed(No n) {
  if (!n) return;
  NFe->infIntermed.CNPJ = txt<"CNPJ">(n);
  NFe->infIntermed.idCadIntTran = txt<"idCadIntTran">(n);
}

// ---------------------------------------------------------------- additional information, export, purchase, cane

void TNFeXmlReader::LerInfAdic(No n) {
  if (!n) return;
  TInfAdic &a = NFe->InfAdic;
  a.infAdFisco = txt<"infAdFisco">(n);
  a.infCpl = txt<"infCpl">(n);
  auto obs = [&](TobsContCollection &l, const char *nome) {
    l.Clear();
    for (No o : filhos(n, nome)) {
      TobsContCollectionItem &x = l.New();
      bool existe = false;
      x.xCampo = atributo(o, "xCampo", existe);
      x.xTexto = txt<"xTexto">(o);
    }
  };
  obs(a.obsCont, "obsCont");
  obs(a.obsFisco, "obsFisco");
  a.procRef.Clear();
  for (No p : filhos<"procRef">(n)) {
    TprocRefCollectionItem &x = a.procRef.New();
    bool ok = false;
    x.nProc = txt<"nProc">(p);
    x.indProc = StrToIndProc(ok, txt<"indProc">(p));
    const QString ato = txt<"tpAto">(p);
    x.tpAto = ato.isEmpty() ? taNenhum : StrToTpAto(ok, ato);
  }
}

void TNFeXmlReader::LerExporta(No n) {
  if (!n) return;
  TExporta &e = NFe->exporta;
  e.UFembarq = txt<"UFEmbarq">(n);
  e.xLocEmbarq = txt<"xLocEmbarq">(n);
  e.UFSaidaPais = txt<"UFSaidaPais">(n);
  e.xLocExporta = txt<"xLocExporta">(n);
  e.xLocDespacho = txt<"xLocDespacho">(n);
}

void TNFeXmlReader::LerCompra(No n) {
  if (!n) return;
  NFe->compra.xNEmp = txt<"xNEmp">(n);
  NFe->compra.xPed = txt<"xPed">(n);
  NFe->compra.xCont = txt<"xCont">(n);
}

void TNFeXmlReader::LerCana(No n) {
  if (!n) return;
  Tcana &c = NFe->cana;
  c.safra = txt<"safra">(n);
  c.ref = txt<"ref">(n);
  c.qTotMes = dec<"qTotMes">(n, tcDe10);
  c.qTotAnt = dec<"qTotAnt">(n, tcDe10);
  c.qTotGer = dec<"qTotGer">(n, tcDe10);
  c.vFor = cur<"vFor">(n);
  c.vTotDed = cur<"vTotDed">(n);
  c.vLiqFor = cur<"vLiqFor">(n);
  c.fordia.Clear();
  for (No f : filhos<"forDia">(n)) {
    bool existe = false;
    const QString dia = atributo(f, "dia", existe);
    bool ok = false;
    const int d = dia.toInt(&ok);
    // A day that is not a whole number would silently become day 0.
    if (!ok)
      throw ZEDIvIzidireva(QStringLiteral("Valor inválido para o atributo dia de forDia: \"") + dia + QLatin1Char('"'));
    TForDiaCollectionItem &x = c.fordia.New();
    x.dia = d;
    x.qtde = cur<"qtde">(f, tcDe10);
  }
  c.deduc.Clear();
  for (No d : filhos<"deduc">(n)) {
    TDeducCollectionItem &x = c.deduc.New();
    x.xDed = txt<"xDed">(d);
    x.vDed = cur<"vDed">(d);
  }
}

void TNFeXmlReader::LerAgropecuario(No n) {
  if (!n) return;
  Tagropecuario &a = NFe->agropecuario;
  for (No d : filhos<"defensivo">(n)) {
    TdefensivoCollectionItem &x = a.defensivo.New();
    x.nReceituario = LerConteudoXml(filhoNs(d, "nReceituario"), tcStr).toString();
    x.CPFRespTec = LerConteudoXml(filhoNs(d, "CPFRespTec"), tcStr).toString();
  }
  if (No g = filhoNs(n, "guiaTransito")) {
    a.guiaTransito.UFGuia = txt<"UFGuia">(g);
    a.guiaTransito.tpGuia = StrTotpGuia(txt<"tpGuia">(g));
    a.guiaTransito.serieGuia = txt<"serieGuia">(g);
    a.guiaTransito.nGuia = QString::number(inteiro<"nGuia">(g));
  }
}

} // namespace nfe
