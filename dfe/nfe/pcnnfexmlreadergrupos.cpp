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

No filho(No no, const char *nome) { return FilhoXml(no, nome); }
No filhoNs(No no, const char *nome) { return FilhoXmlAnyNs(no, nome); }
std::vector<No> filhos(No no, const char *nome) { return FilhosXml(no, nome); }
std::vector<No> filhosNs(No no, const char *nome) { return FilhosXmlAnyNs(no, nome); }

QString txt(No no, const char *nome) { return LerTextoXml(filho(no, nome)); }
int inteiro(No no, const char *nome) { return LerInteiroXml(filho(no, nome)); }
double dec(No no, const char *nome, TVORuTipoCampo t = tcDe2) { return LerDecimalXml(filho(no, nome), t); }
Currency cur(No no, const char *nome, TVORuTipoCampo t = tcDe2) { return Currency::fromDouble(dec(no, nome, t)); }
// Dates as written; a missing one is not set.
QDateTime data(No no, const char *nome, TVORuTipoCampo t = tcDat) {
  const QDateTime dt = LerConteudoXml(filho(no, nome), t).toDateTime();
  return !dt.isValid() || dt == DataZero() ? QDateTime() : dt;
}
QDateTime hora(No no, const char *nome) {
  const QTime t = LerConteudoXml(filho(no, nome), tcHor).toTime();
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
  ide.cUF = inteiro(n, "cUF");
  ide.cNF = inteiro(n, "cNF");
  // A code of zeros stays zeros when the document is written again.
  if (ide.cNF == 0) ide.cNF = -2;
  ide.natOp = txt(n, "natOp");
  ide.indPag = StrToIndicadorPagamento(txt(n, "indPag"));
  ide.modelo = inteiro(n, "mod");
  ide.serie = inteiro(n, "serie");
  ide.nNF = inteiro(n, "nNF");
  if (v >= 3.00) {
    ide.dEmi = data(n, "dhEmi", tcDatHor);
    ide.dSaiEnt = data(n, "dhSaiEnt", tcDatHor);
  } else {
    ide.dEmi = data(n, "dEmi");
    ide.dSaiEnt = data(n, "dSaiEnt");
    ide.hSaiEnt = hora(n, "hSaiEnt");
  }
  ide.dPrevEntrega = data(n, "dPrevEntrega");
  ide.tpNF = conv<TTipoNFe>(pcn::StrToTpNF, txt(n, "tpNF"));
  if (v >= 3.00) ide.idDest = conv<TpcnDestinoOperacao>(StrToIdDest, txt(n, "idDest"));
  ide.cMunFG = inteiro(n, "cMunFG");
  ide.cMunFGIBS = inteiro(n, "cMunFGIBS");
  ide.tpImp = conv<TVORuTipoImpressao>(pcn::StrToTpImp, txt(n, "tpImp"));
  ide.tpEmis = conv<TVORuTipoEmissao>(pcn::StrToTpEmisDFe, txt(n, "tpEmis"));
  ide.cDV = inteiro(n, "cDV");
  ide.tpAmb = conv<TVORuTipoAmbiente>(pcn::StrToTpAmb, txt(n, "tpAmb"));
  ide.finNFe = conv<TpcnFinalidadeNFe>(StrToFinNFe, txt(n, "finNFe"));
  if (v >= 4.00) {
    ide.tpNFDebito = StrTotpNFDebito(txt(n, "tpNFDebito"));
    ide.tpNFCredito = StrTotpNFCredito(txt(n, "tpNFCredito"));
  }
  if (v >= 3.00) {
    ide.indFinal = conv<TpcnConsumidorFinal>(StrToTpcnConsumidorFinal, txt(n, "indFinal"));
    ide.indPres = conv<TpcnPresencaComprador>(StrToIndPres, txt(n, "indPres"));
  }
  if (v >= 4.00) {
    bool ok = false;
    const QString t = txt(n, "indIntermed");
    ide.indIntermed = t.isEmpty() ? iiSemOperacao : StrToIndIntermed(ok, t);
  }
  ide.procEmi = conv<TVORuProcessoEmissao>(pcn::StrToProcEmiDFe, txt(n, "procEmi"));
  ide.verProc = txt(n, "verProc");
  ide.dhCont = data(n, "dhCont", tcDatHor);
  ide.xJust = txt(n, "xJust");
  ide.cIndOp = txt(n, "cIndOp");
  for (No r : filhos(n, "NFref"))
    LerNFref(r);
  LerCompraGov(filho(n, "gCompraGov"));
  LerPagAntecipado(filho(n, "gPagAntecipado"));
}

void TNFeXmlReader::LerNFref(No n) {
  TNFrefCollectionItem &r = NFe->Ide.NFref.New();
  r.refNFe = txt(n, "refNFe");
  r.refNFeSig = txt(n, "refNFeSig");
  r.refCTe = txt(n, "refCTe");
  if (No f = filho(n, "refNF")) {
    r.RefNF.cUF = inteiro(f, "cUF");
    r.RefNF.AAMM = txt(f, "AAMM");
    r.RefNF.CNPJ = txt(f, "CNPJ");
    r.RefNF.modelo = inteiro(f, "mod");
    r.RefNF.serie = inteiro(f, "serie");
    r.RefNF.nNF = inteiro(f, "nNF");
  }
  if (No f = filho(n, "refNFP")) {
    r.RefNFP.cUF = inteiro(f, "cUF");
    r.RefNFP.AAMM = txt(f, "AAMM");
    r.RefNFP.CNPJCPF = LerCNPJCPFXml(f);
    r.RefNFP.IE = txt(f, "IE");
    r.RefNFP.modelo = QString::number(inteiro(f, "mod"));
    r.RefNFP.serie = inteiro(f, "serie");
    r.RefNFP.nNF = inteiro(f, "nNF");
  }
  if (No f = filho(n, "refECF")) {
    r.RefECF.modelo = conv<TpcnECFModRef>(StrToTpcnECFModRef, txt(f, "mod"));
    r.RefECF.nECF = txt(f, "nECF");
    r.RefECF.nCOO = txt(f, "nCOO");
  }
}

// ---------------------------------------------------------------- parties

void TNFeXmlReader::LerEmit(No n) {
  if (!n) return;
  TEmit &e = NFe->Emit;
  e.CNPJCPF = LerCNPJCPFXml(n);
  e.xNome = txt(n, "xNome");
  e.xFant = txt(n, "xFant");
  e.IE = txt(n, "IE");
  e.IEST = txt(n, "IEST");
  e.IM = txt(n, "IM");
  e.CNAE = txt(n, "CNAE");
  const QString crt = txt(n, "CRT");
  e.CRT = crt.isEmpty() ? crtRegimeNormal : conv<TpcnCRT>(StrToCRT, crt);
  e.ISUFEmit = txt(n, "ISUFEmit");
  LerEndereco(filho(n, "enderEmit"), e.EnderEmit);
}

void TNFeXmlReader::LerEndereco(No n, TEndereco &e) {
  if (!n) return;
  e.xLgr = txt(n, "xLgr");
  e.nro = txt(n, "nro");
  e.xCpl = txt(n, "xCpl");
  e.xBairro = txt(n, "xBairro");
  e.cMun = inteiro(n, "cMun");
  e.xMun = txt(n, "xMun");
  e.UF = txt(n, "UF");
  e.CEP = inteiro(n, "CEP");
  e.cPais = inteiro(n, "cPais");
  if (e.cPais == 0) e.cPais = 1058;
  e.xPais = txt(n, "xPais");
  if (e.xPais.isEmpty()) e.xPais = QStringLiteral("BRASIL");
  e.fone = txt(n, "fone");
}

void TNFeXmlReader::LerAvulsa(No n) {
  if (!n) return;
  TAvulsa &a = NFe->Avulsa;
  a.CNPJ = txt(n, "CNPJ");
  a.xOrgao = txt(n, "xOrgao");
  a.matr = txt(n, "matr");
  a.xAgente = txt(n, "xAgente");
  a.fone = txt(n, "fone");
  a.UF = txt(n, "UF");
  a.nDAR = txt(n, "nDAR");
  a.dEmi = data(n, "dEmi");
  a.vDAR = cur(n, "vDAR");
  a.repEmi = txt(n, "repEmi");
  a.dPag = data(n, "dPag");
}

void TNFeXmlReader::LerDest(No n) {
  TDest &d = NFe->Dest;
  if (!n) {
    d.indIEDest = inNaoContribuinte;
    return;
  }
  const double v = NFe->infNFe.Versao;
  d.CNPJCPF = LerCNPJCPFXml(n);
  if (v >= 3.00) d.idEstrangeiro = txt(n, "idEstrangeiro");
  d.xNome = decodificarEntidades(txt(n, "xNome"));
  if (v >= 3.00) d.indIEDest = conv<TindIEDest>(pcn::StrToTindIEDest, txt(n, "indIEDest"));
  d.IE = txt(n, "IE");
  d.ISUF = txt(n, "ISUF");
  if (v >= 3.00) d.IM = txt(n, "IM");
  d.Email = txt(n, "email");
  LerEndereco(filho(n, "enderDest"), d.EnderDest);
}

void TNFeXmlReader::LerLocal(No n, TLocal &l) {
  if (!n) return;
  l.CNPJCPF = LerCNPJCPFXml(n);
  l.xNome = decodificarEntidades(txt(n, "xNome"));
  l.xLgr = txt(n, "xLgr");
  l.nro = txt(n, "nro");
  l.xCpl = txt(n, "xCpl");
  l.xBairro = txt(n, "xBairro");
  l.cMun = inteiro(n, "cMun");
  l.xMun = txt(n, "xMun");
  l.UF = txt(n, "UF");
  l.CEP = inteiro(n, "CEP");
  l.cPais = inteiro(n, "cPais");
  l.xPais = txt(n, "xPais");
  l.fone = txt(n, "fone");
  l.Email = txt(n, "email");
  l.IE = txt(n, "IE");
}

// ---------------------------------------------------------------- items

void TNFeXmlReader::LerDet(No n) {
  TDetCollectionItem &det = NFe->Det.New();
  det.Prod.nItem = NFe->Det.Count();
  det.infAdProd = txt(n, "infAdProd");
  LerProd(det, filho(n, "prod"));
  LerImposto(det, filho(n, "imposto"));
  if (No dv = filho(n, "impostoDevol")) {
    det.pDevol = cur(dv, "pDevol");
    if (No ipi = filho(dv, "IPI")) det.vIPIDevol = cur(ipi, "vIPIDevol");
  }
  if (No o = filho(n, "obsItem")) {
    auto obs = [&](No x, TobsItem &item) {
      if (!x) return;
      bool existe = false;
      const QString campo = atributo(x, "xCampo", existe);
      if (existe) item.xCampo = campo;
      item.xTexto = txt(x, "xTexto");
    };
    obs(filho(o, "obsCont"), det.obsCont);
    obs(filho(o, "obsFisco"), det.obsFisco);
  }
  det.vItem = cur(n, "vItem");
  if (No r = filho(n, "DFeReferenciado")) {
    det.DFeReferenciado.chaveAcesso = txt(r, "chaveAcesso");
    det.DFeReferenciado.nItem = inteiro(r, "nItem");
  }
}

void TNFeXmlReader::LerProd(TDetCollectionItem &item, No n) {
  if (!n) return;
  TProd &p = item.Prod;
  const double v = NFe->infNFe.Versao;
  p.cProd = txt(n, "cProd");
  p.cEAN = txt(n, "cEAN");
  p.cBarra = txt(n, "cBarra");
  p.xProd = txt(n, "xProd");
  p.NCM = txt(n, "NCM");
  p.CEST = txt(n, "CEST");
  if (v >= 4.00) {
    const QString esc = txt(n, "indEscala");
    p.indEscala = esc.isEmpty() ? ieNenhum : conv<TpcnIndEscala>(StrToIndEscala, esc);
    p.CNPJFab = txt(n, "CNPJFab");
    p.cBenef = txt(n, "cBenef");
    for (No g : filhos(n, "gCred")) {
      TCredPresumidoCollectionItem &c = p.CredPresumido.New();
      c.cCredPresumido = LerConteudoXml(filhoNs(g, "cCredPresumido"), tcStr).toString();
      c.pCredPresumido = LerConteudoXml(filhoNs(g, "pCredPresumido"), tcDe4).toDouble();
      c.vCredPresumido = LerConteudoXml(filhoNs(g, "vCredPresumido"), tcDe2).toDouble();
    }
  }
  p.tpCredPresIBSZFM = StrToTpCredPresIBSZFM(txt(n, "tpCredPresIBSZFM"));
  p.EXTIPI = txt(n, "EXTIPI");
  p.CFOP = LerConteudoXml(filho(n, "CFOP"), tcEsp).toString();
  p.uCom = txt(n, "uCom");
  p.qCom = cur(n, "qCom", tcDe4);
  p.vUnCom = dec(n, "vUnCom", tcDe10);
  p.vProd = cur(n, "vProd");
  p.cEANTrib = txt(n, "cEANTrib");
  p.cBarraTrib = txt(n, "cBarraTrib");
  p.uTrib = txt(n, "uTrib");
  p.qTrib = cur(n, "qTrib", tcDe4);
  p.vUnTrib = dec(n, "vUnTrib", tcDe10);
  p.vFrete = cur(n, "vFrete");
  p.vSeg = cur(n, "vSeg");
  p.vDesc = cur(n, "vDesc");
  p.vOutro = cur(n, "vOutro");
  {
    bool ok = false;
    const TpcnIndicadorTotal t = StrToIndTot(ok, txt(n, "indTot"));
    p.IndTot = ok ? t : itNaoSomaTotalNFe;
  }
  p.xPed = txt(n, "xPed");
  p.nItemPed = txt(n, "nItemPed");
  p.nRECOPI = txt(n, "nRECOPI");
  p.nFCI = txt(n, "nFCI");
  {
    const QString u = txt(n, "indBemMovelUsado");
    p.indBemMovelUsado = u.isEmpty() ? tieNenhum : conv<TIndicadorEx>(pcn::StrToTIndicadorEx, u);
  }
  for (No x : filhos(n, "NVE"))
    p.NVE.New().NVE = LerConteudoXml(x, tcStr).toString();
  p.DI.Clear();
  for (No x : filhos(n, "DI")) {
    TDICollectionItem &di = p.DI.New();
    di.nDi = txt(x, "nDI");
    di.dDi = data(x, "dDI");
    di.xLocDesemb = txt(x, "xLocDesemb");
    di.UFDesemb = txt(x, "UFDesemb");
    di.dDesemb = data(x, "dDesemb");
    di.tpViaTransp = conv<TpcnTipoViaTransp>(StrToTpViaTransp, QString::number(inteiro(x, "tpViaTransp")));
    di.vAFRMM = cur(x, "vAFRMM");
    di.tpIntermedio = conv<TpcnTipoIntermedio>(StrToTpIntermedio, QString::number(inteiro(x, "tpIntermedio")));
    di.CNPJ = LerCNPJCPFXml(x);
    di.UFTerceiro = txt(x, "UFTerceiro");
    di.cExportador = txt(x, "cExportador");
    di.adi.Clear();
    for (No a : filhos(x, "adi")) {
      TAdiCollectionItem &ad = di.adi.New();
      ad.nAdicao = inteiro(a, "nAdicao");
      ad.nSeqAdi = inteiro(a, "nSeqAdic");
      ad.cFabricante = txt(a, "cFabricante");
      ad.vDescDI = cur(a, "vDescDI");
      ad.nDraw = txt(a, "nDraw");
    }
  }
  p.detExport.Clear();
  for (No x : filhos(n, "detExport")) {
    TdetExportCollectionItem &e = p.detExport.New();
    e.nDraw = txt(x, "nDraw");
    if (No ind = filho(x, "exportInd")) {
      e.nRE = txt(ind, "nRE");
      e.chNFe = txt(ind, "chNFe");
      e.qExport = cur(ind, "qExport", tcDe4);
    }
  }
  p.rastro.Clear();
  for (No x : filhos(n, "rastro")) {
    TRastroCollectionItem &r = p.rastro.New();
    r.nLote = txt(x, "nLote");
    r.qLote = cur(x, "qLote", tcDe3);
    r.dFab = data(x, "dFab");
    r.dVal = data(x, "dVal");
    r.cAgreg = txt(x, "cAgreg");
  }
  LerVeicProd(item, filho(n, "veicProd"));
  p.med.Clear();
  for (No x : filhos(n, "med")) {
    TMedCollectionItem &m = p.med.New();
    m.cProdANVISA = txt(x, "cProdANVISA");
    m.xMotivoIsencao = txt(x, "xMotivoIsencao");
    m.nLote = txt(x, "nLote");
    m.qLote = cur(x, "qLote", tcDe3);
    m.dFab = data(x, "dFab");
    m.dVal = data(x, "dVal");
    m.vPMC = cur(x, "vPMC");
  }
  p.arma.Clear();
  for (No x : filhos(n, "arma")) {
    TArmaCollectionItem &a = p.arma.New();
    a.tpArma = conv<TpcnTipoArma>(StrToTpArma, txt(x, "tpArma"));
    a.nSerie = txt(x, "nSerie");
    a.nCano = txt(x, "nCano");
    a.descr = txt(x, "descr");
  }
  LerComb(item, filho(n, "comb"));
}

void TNFeXmlReader::LerVeicProd(TDetCollectionItem &item, No n) {
  if (!n) return;
  TveicProd &v = item.Prod.veicProd;
  v.tpOP = conv<TpcnTipoOperacao>(StrToTpOp, txt(n, "tpOp"));
  v.chassi = txt(n, "chassi");
  v.cCor = txt(n, "cCor");
  v.xCor = txt(n, "xCor");
  v.pot = txt(n, "pot");
  v.Cilin = txt(n, "cilin");
  v.pesoL = txt(n, "pesoL");
  v.pesoB = txt(n, "pesoB");
  v.nSerie = txt(n, "nSerie");
  v.tpComb = txt(n, "tpComb");
  v.nMotor = txt(n, "nMotor");
  v.CMT = txt(n, "CMT");
  v.dist = txt(n, "dist");
  v.anoMod = inteiro(n, "anoMod");
  v.anoFab = inteiro(n, "anoFab");
  v.tpPint = txt(n, "tpPint");
  v.tpVeic = inteiro(n, "tpVeic");
  v.espVeic = inteiro(n, "espVeic");
  v.VIN = txt(n, "VIN");
  v.condVeic = conv<TpcnCondicaoVeiculo>(StrToCondVeic, txt(n, "condVeic"));
  v.cMod = txt(n, "cMod");
  v.cCorDENATRAN = txt(n, "cCorDENATRAN");
  v.lota = inteiro(n, "lota");
  v.tpRest = inteiro(n, "tpRest");
}

void TNFeXmlReader::LerComb(TDetCollectionItem &item, No n) {
  if (!n) return;
  TComb &c = item.Prod.comb;
  c.cProdANP = inteiro(n, "cProdANP");
  c.pMixGN = cur(n, "pMixGN", tcDe4);
  c.descANP = txt(n, "descANP");
  c.pGLP = cur(n, "pGLP", tcDe4);
  c.pGNn = cur(n, "pGNn", tcDe4);
  c.pGNi = cur(n, "pGNi", tcDe4);
  c.vPart = cur(n, "vPart");
  c.CODIF = LerConteudoXml(filho(n, "CODIF"), tcEsp).toString();
  c.qTemp = cur(n, "qTemp", tcDe4);
  c.UFcons = txt(n, "UFCons");
  if (No u = filho(n, "UFcons")) c.ICMSCons.UFcons = LerConteudoXml(u, tcStr).toString();
  if (No x = filho(n, "CIDE")) {
    c.CIDE.qBCProd = cur(x, "qBCProd", tcDe4);
    c.CIDE.vAliqProd = cur(x, "vAliqProd", tcDe4);
    c.CIDE.vCIDE = cur(x, "vCIDE");
  }
  if (No x = filho(n, "encerrante")) {
    c.encerrante.nBico = inteiro(x, "nBico");
    c.encerrante.nBomba = inteiro(x, "nBomba");
    c.encerrante.nTanque = inteiro(x, "nTanque");
    c.encerrante.vEncIni = cur(x, "vEncIni", tcDe3);
    c.encerrante.vEncFin = cur(x, "vEncFin", tcDe3);
  }
  c.pBio = cur(n, "pBio", tcDe4);
  for (No x : filhos(n, "origComb")) {
    TorigCombCollectionItem &o = c.origComb.New();
    o.indImport = conv<TindImport>(StrToIndImport, txt(x, "indImport"));
    o.cUFOrig = inteiro(x, "cUFOrig");
    o.pOrig = cur(x, "pOrig", tcDe4);
  }
  if (No x = filho(n, "ICMSComb")) {
    c.ICMS.vBCICMS = cur(x, "vBCICMS");
    c.ICMS.vICMS = cur(x, "vICMS");
    c.ICMS.vBCICMSST = cur(x, "vBCICMSST");
    c.ICMS.vICMSST = cur(x, "vICMSST");
  }
  if (No x = filho(n, "ICMSInter")) {
    c.ICMSInter.vBCICMSSTDest = cur(x, "vBCICMSSTDest");
    c.ICMSInter.vICMSSTDest = cur(x, "vICMSSTDest");
  }
  if (No x = filho(n, "ICMSCons")) {
    c.ICMSCons.vBCICMSSTCons = cur(x, "vBCICMSSTCons");
    c.ICMSCons.vICMSSTCons = cur(x, "vICMSSTCons");
    c.ICMSCons.UFcons = txt(x, "UFCons");
  }
}

// ---------------------------------------------------------------- item taxes

void TNFeXmlReader::LerGrupoICMS(TICMS &c, No icms, const char *NomeGrupo) {
  No g = filho(icms, NomeGrupo);
  if (!g) return;
  bool ok = false;
  c.orig = pcn::StrToOrig(ok, txt(g, "orig"));
  c.CST = pcn::StrToTCSTIcms(ok, txt(g, "CST"));
  c.CSOSN = pcn::StrToCSOSN(ok, txt(g, "CSOSN"));
  c.modBC = StrToModBC(ok, txt(g, "modBC"));
  c.pRedBC = cur(g, "pRedBC");
  c.cBenefRBC = txt(g, "cBenefRBC");
  c.vBC = cur(g, "vBC");
  c.pICMS = cur(g, "pICMS");
  c.vICMSOp = cur(g, "vICMSOp");
  c.pDif = cur(g, "pDif", tcDe4);
  c.vICMSDif = cur(g, "vICMSDif");
  c.vICMS = cur(g, "vICMS");
  c.vBCFCP = cur(g, "vBCFCP");
  c.pFCP = cur(g, "pFCP");
  c.vFCP = cur(g, "vFCP");
  c.pFCPDif = cur(g, "pFCPDif", tcDe4);
  c.vFCPDif = cur(g, "vFCPDif");
  c.vFCPEfet = cur(g, "vFCPEfet");
  c.modBCST = StrToModBCST(ok, txt(g, "modBCST"));
  c.pMVAST = cur(g, "pMVAST");
  c.pRedBCST = cur(g, "pRedBCST");
  c.vBCST = cur(g, "vBCST");
  c.pICMSST = cur(g, "pICMSST");
  c.vICMSST = cur(g, "vICMSST");
  c.vBCFCPST = cur(g, "vBCFCPST");
  c.pFCPST = cur(g, "pFCPST");
  c.vFCPST = cur(g, "vFCPST");
  c.UFST = txt(g, "UFST");
  c.pBCOp = cur(g, "pBCOp");
  c.vBCSTRet = cur(g, "vBCSTRet");
  c.pST = cur(g, "pST", tcDe4);
  c.vICMSSubstituto = cur(g, "vICMSSubstituto");
  c.vICMSSTRet = cur(g, "vICMSSTRet");
  c.vBCFCPSTRet = cur(g, "vBCFCPSTRet");
  c.pFCPSTRet = cur(g, "pFCPSTRet");
  c.vFCPSTRet = cur(g, "vFCPSTRet");
  c.motDesICMS = StrToMotDesICMS(ok, txt(g, "motDesICMS"));
  c.pCredSN = cur(g, "pCredSN");
  c.vCredICMSSN = cur(g, "vCredICMSSN");
  c.vBCSTDest = cur(g, "vBCSTDest");
  c.vICMSSTDest = cur(g, "vICMSSTDest");
  c.vICMSDeson = cur(g, "vICMSDeson");
  c.pRedBCEfet = cur(g, "pRedBCEfet");
  c.vBCEfet = cur(g, "vBCEfet");
  c.pICMSEfet = cur(g, "pICMSEfet");
  c.vICMSEfet = cur(g, "vICMSEfet");
  c.vICMSSTDeson = cur(g, "vICMSSTDeson");
  c.motDesICMSST = StrToMotDesICMS(ok, txt(g, "motDesICMSST"));
  c.adRemICMS = cur(g, "adRemICMS", tcDe4);
  c.vICMSMono = cur(g, "vICMSMono");
  c.qBCMono = cur(g, "qBCMono");
  c.adRemICMSReten = cur(g, "adRemICMSReten", tcDe4);
  c.vICMSMonoReten = cur(g, "vICMSMonoReten");
  c.qBCMonoReten = cur(g, "qBCMonoReten");
  c.pRedAdRem = cur(g, "pRedAdRem");
  if (c.pRedAdRem != Currency()) c.motRedAdRem = StrToMotRedAdRem(ok, txt(g, "motRedAdRem"));
  c.vICMSMonoOp = cur(g, "vICMSMonoOp");
  c.vICMSMonoDif = cur(g, "vICMSMonoDif");
  c.adRemICMSRet = cur(g, "adRemICMSRet", tcDe4);
  c.vICMSMonoRet = cur(g, "vICMSMonoRet");
  c.qBCMonoRet = cur(g, "qBCMonoRet");
  const QString ded = txt(g, "indDeduzDeson");
  c.indDeduzDeson = ded == QLatin1String("1") ? tieSim : ded == QLatin1String("0") ? tieNao : tieNenhum;
}

void TNFeXmlReader::LerImposto(TDetCollectionItem &item, No n) {
  if (!n) return;
  TImposto &im = item.Imposto;
  bool ok = false;
  im.vTotTrib = cur(n, "vTotTrib");
  if (No icms = filho(n, "ICMS")) {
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
  if (No u = filho(n, "ICMSUFDest")) {
    TICMSUFDest &x = im.ICMSUFDest;
    x.vBCUFDest = cur(u, "vBCUFDest");
    x.vBCFCPUFDest = cur(u, "vBCFCPUFDest");
    x.pFCPUFDest = cur(u, "pFCPUFDest", tcDe4);
    x.pICMSUFDest = cur(u, "pICMSUFDest", tcDe4);
    x.pICMSInter = cur(u, "pICMSInter");
    x.pICMSInterPart = cur(u, "pICMSInterPart", tcDe4);
    x.vFCPUFDest = cur(u, "vFCPUFDest");
    x.vICMSUFDest = cur(u, "vICMSUFDest");
    x.vICMSUFRemet = cur(u, "vICMSUFRemet");
  }
  if (No ipi = filho(n, "IPI")) {
    TIPI &x = im.IPI;
    x.clEnq = txt(ipi, "clEnq");
    x.CNPJProd = txt(ipi, "CNPJProd");
    x.cSelo = txt(ipi, "cSelo");
    x.qSelo = inteiro(ipi, "qSelo");
    x.cEnq = txt(ipi, "cEnq");
    x.CST = NFe->Ide.tpNF == tnEntrada ? ipi03 : ipi53;
    if (No t = filho(ipi, "IPITrib")) {
      x.CST = StrToTpcnCstIpi(ok, txt(t, "CST"));
      x.vBC = cur(t, "vBC");
      x.qUnid = cur(t, "qUnid", tcDe4);
      x.vUnid = cur(t, "vUnid", tcDe4);
      x.pIPI = cur(t, "pIPI", tcDe4);
      x.vIPI = cur(t, "vIPI");
    }
    if (No t = filho(ipi, "IPINT")) x.CST = StrToTpcnCstIpi(ok, txt(t, "CST"));
  }
  if (No ii = filho(n, "II")) {
    im.II.vBc = cur(ii, "vBC");
    im.II.vDespAdu = cur(ii, "vDespAdu");
    im.II.vII = cur(ii, "vII");
    im.II.vIOF = cur(ii, "vIOF");
  }
  if (No p = filho(n, "PIS")) {
    for (const char *nome : {"PISAliq", "PISQtde", "PISNT", "PISOutr"}) {
      No g = filho(p, nome);
      if (!g) continue;
      im.PIS.CST = pcn::StrToTCSTPis(ok, txt(g, "CST"));
      if (filho(g, "vBC")) im.PIS.vBC = cur(g, "vBC");
      if (filho(g, "pPIS")) im.PIS.pPIS = cur(g, "pPIS", tcDe4);
      if (filho(g, "qBCProd")) im.PIS.qBCProd = cur(g, "qBCProd", tcDe4);
      if (filho(g, "vAliqProd")) im.PIS.vAliqProd = cur(g, "vAliqProd", tcDe4);
      if (filho(g, "vPIS")) im.PIS.vPIS = cur(g, "vPIS");
    }
  }
  if (No p = filho(n, "PISST")) {
    im.PISST.vBc = cur(p, "vBC");
    im.PISST.pPis = cur(p, "pPIS", tcDe4);
    im.PISST.qBCProd = cur(p, "qBCProd", tcDe4);
    im.PISST.vAliqProd = cur(p, "vAliqProd", tcDe4);
    im.PISST.vPIS = cur(p, "vPIS");
    im.PISST.indSomaPISST = StrToIndSomaPISST(ok, txt(p, "indSomaPISST"));
  }
  if (No p = filho(n, "COFINS")) {
    for (const char *nome : {"COFINSAliq", "COFINSQtde", "COFINSNT", "COFINSOutr"}) {
      No g = filho(p, nome);
      if (!g) continue;
      im.COFINS.CST = pcn::StrToTCSTCofins(ok, txt(g, "CST"));
      if (filho(g, "vBC")) im.COFINS.vBC = cur(g, "vBC");
      if (filho(g, "pCOFINS")) im.COFINS.pCOFINS = cur(g, "pCOFINS", tcDe4);
      if (filho(g, "qBCProd")) im.COFINS.qBCProd = cur(g, "qBCProd", tcDe4);
      if (filho(g, "vAliqProd")) im.COFINS.vAliqProd = cur(g, "vAliqProd", tcDe4);
      if (filho(g, "vCOFINS")) im.COFINS.vCOFINS = cur(g, "vCOFINS");
    }
  }
  if (No p = filho(n, "COFINSST")) {
    im.COFINSST.vBC = cur(p, "vBC");
    im.COFINSST.pCOFINS = cur(p, "pCOFINS", tcDe4);
    im.COFINSST.qBCProd = cur(p, "qBCProd", tcDe4);
    im.COFINSST.vAliqProd = cur(p, "vAliqProd", tcDe4);
    im.COFINSST.vCOFINS = cur(p, "vCOFINS");
    im.COFINSST.indSomaCOFINSST = StrToIndSomaCOFINSST(ok, txt(p, "indSomaCOFINSST"));
  }
  if (No s = filho(n, "ISSQN")) {
    TISSQN &x = im.ISSQN;
    x.vBC = cur(s, "vBC");
    x.vAliq = cur(s, "vAliq", tcDe4);
    x.vISSQN = cur(s, "vISSQN");
    x.cMunFG = inteiro(s, "cMunFG");
    x.cListServ = txt(s, "cListServ");
    x.cSitTrib = StrToCSitTrib(ok, txt(s, "cSitTrib"));
    x.vDeducao = cur(s, "vDeducao");
    x.vOutro = cur(s, "vOutro");
    x.vDescIncond = cur(s, "vDescIncond");
    x.vDescCond = cur(s, "vDescCond");
    x.vISSRet = cur(s, "vISSRet");
    x.indISS = StrToIndISS(ok, txt(s, "indISS"));
    x.cServico = txt(s, "cServico");
    x.cMun = inteiro(s, "cMun");
    x.cPais = inteiro(s, "cPais");
    x.nProcesso = txt(s, "nProcesso");
    x.indIncentivo = pcn::StrToTindIncentivo(ok, txt(s, "indIncentivo"));
  }
  LerIS(filho(n, "IS"), im.ISel);
  LerIBSCBS(filho(n, "IBSCBS"), im.IBSCBS);
}

void TNFeXmlReader::LerIS(No n, TgIS &s) {
  if (!n) return;
  s.CSTIS = txt(n, "CSTIS");
  s.cClassTribIS = txt(n, "cClassTribIS");
  s.vBCIS = dec(n, "vBCIS");
  s.pIS = dec(n, "pIS");
  s.adRemIS = dec(n, "adRemIS");
  s.uTrib = txt(n, "uTrib");
  s.qTrib = dec(n, "qTrib", tcDe4);
  s.vIS = dec(n, "vIS");
}

void TNFeXmlReader::LerIBSCBS(No n, TIBSCBS &s) {
  if (!n) return;
  s.CST = StrToCSTIBSCBS(txt(n, "CST"));
  s.cClassTrib = txt(n, "cClassTrib");
  const QString doacao = txt(n, "indDoacao");
  s.indDoacao = doacao.isEmpty() ? tieNenhum : StrToIndicadorEx(doacao);
  auto lerDif = [](No p, TgDif &g) {
    if (No x = filho(p, "gDif")) {
      g.pDif = dec(x, "pDif", tcDe4);
      g.vDif = dec(x, "vDif");
    }
  };
  auto lerDev = [](No p, TgDevTrib &g) {
    if (No x = filho(p, "gDevTrib")) {
      g.pDevTrib = dec(x, "pDevTrib", tcDe4);
      g.vDevTrib = dec(x, "vDevTrib");
    }
  };
  auto lerRed = [](No p, TgRed &g) {
    if (No x = filho(p, "gRed")) {
      g.pRedAliq = dec(x, "pRedAliq", tcDe4);
      g.pAliqEfet = dec(x, "pAliqEfet", tcDe4);
    }
  };
  if (No x = filho(n, "gIBSCBS")) {
    TgIBSCBS &g = s.gIBSCBS;
    g.vBC = dec(x, "vBC");
    if (No uf = filho(x, "gIBSUF")) {
      g.gIBSUF.pIBSUF = dec(uf, "pIBSUF", tcDe4);
      lerDif(uf, g.gIBSUF.gDif);
      lerDev(uf, g.gIBSUF.gDevTrib);
      lerRed(uf, g.gIBSUF.gRed);
      g.gIBSUF.vIBSUF = dec(uf, "vIBSUF");
    }
    if (No mun = filho(x, "gIBSMun")) {
      g.gIBSMun.pIBSMun = dec(mun, "pIBSMun", tcDe4);
      lerDif(mun, g.gIBSMun.gDif);
      lerDev(mun, g.gIBSMun.gDevTrib);
      lerRed(mun, g.gIBSMun.gRed);
      g.gIBSMun.vIBSMun = dec(mun, "vIBSMun");
    }
    g.vIBS = dec(x, "vIBS");
    if (No cbs = filho(x, "gCBS")) {
      g.gCBS.pCBS = dec(cbs, "pCBS", tcDe4);
      lerDif(cbs, g.gCBS.gDif);
      lerDev(cbs, g.gCBS.gDevTrib);
      lerRed(cbs, g.gCBS.gRed);
      if (No z = filho(cbs, "gALCZFMCBS")) {
        g.gCBS.gALCZFMCBS.tpALCZFMCBS = StrTotpALCZFMCBS(txt(z, "tpALCZFMCBS"));
        g.gCBS.gALCZFMCBS.nProcSuframa = txt(z, "nProcSuframa");
        g.gCBS.gALCZFMCBS.pAliqEfetRegCBS = dec(z, "pAliqEfetRegCBS", tcDe4);
        g.gCBS.gALCZFMCBS.vTribRegCBS = dec(z, "vTribRegCBS");
      }
      g.gCBS.vCBS = dec(cbs, "vCBS");
    }
    if (No r = filho(x, "gTribRegular")) {
      TgTribRegular &t = g.gTribRegular;
      t.CSTReg = StrToCSTIBSCBS(txt(r, "CSTReg"));
      t.cClassTribReg = txt(r, "cClassTribReg");
      t.pAliqEfetRegIBSUF = dec(r, "pAliqEfetRegIBSUF", tcDe4);
      t.vTribRegIBSUF = dec(r, "vTribRegIBSUF");
      t.pAliqEfetRegIBSMun = dec(r, "pAliqEfetRegIBSMun", tcDe4);
      t.vTribRegIBSMun = dec(r, "vTribRegIBSMun");
      t.pAliqEfetRegCBS = dec(r, "pAliqEfetRegCBS", tcDe4);
      t.vTribRegCBS = dec(r, "vTribRegCBS");
    }
    if (No r = filho(x, "gTribCompraGov")) {
      TgTribCompraGov &t = g.gTribCompraGov;
      t.pAliqIBSUF = dec(r, "pAliqIBSUF", tcDe4);
      t.vTribIBSUF = dec(r, "vTribIBSUF");
      t.pAliqIBSMun = dec(r, "pAliqIBSMun", tcDe4);
      t.vTribIBSMun = dec(r, "vTribIBSMun");
      t.pAliqCBS = dec(r, "pAliqCBS", tcDe4);
      t.vTribCBS = dec(r, "vTribCBS");
    }
  }
  if (No x = filho(n, "gIBSCBSMono")) {
    TgIBSCBSMono &m = s.gIBSCBSMono;
    if (No g = filho(x, "gMonoPadrao")) {
      m.gMonoPadrao.qBCMono = dec(g, "qBCMono", tcDe4);
      m.gMonoPadrao.adRemIBS = dec(g, "adRemIBS", tcDe4);
      m.gMonoPadrao.adRemCBS = dec(g, "adRemCBS", tcDe4);
      m.gMonoPadrao.vIBSMono = dec(g, "vIBSMono");
      m.gMonoPadrao.vCBSMono = dec(g, "vCBSMono");
    }
    if (No g = filho(x, "gMonoReten")) {
      m.gMonoReten.qBCMonoReten = dec(g, "qBCMonoReten", tcDe4);
      m.gMonoReten.adRemIBSReten = dec(g, "adRemIBSReten", tcDe4);
      m.gMonoReten.vIBSMonoReten = dec(g, "vIBSMonoReten");
      m.gMonoReten.adRemCBSReten = dec(g, "adRemCBSReten", tcDe4);
      m.gMonoReten.vCBSMonoReten = dec(g, "vCBSMonoReten");
    }
    if (No g = filho(x, "gMonoRet")) {
      m.gMonoRet.qBCMonoRet = dec(g, "qBCMonoRet", tcDe4);
      m.gMonoRet.adRemIBSRet = dec(g, "adRemIBSRet", tcDe4);
      m.gMonoRet.vIBSMonoRet = dec(g, "vIBSMonoRet");
      m.gMonoRet.adRemCBSRet = dec(g, "adRemCBSRet", tcDe4);
      m.gMonoRet.vCBSMonoRet = dec(g, "vCBSMonoRet");
    }
    if (No g = filho(x, "gMonoDif")) {
      m.gMonoDif.pDifIBS = dec(g, "pDifIBS", tcDe4);
      m.gMonoDif.vIBSMonoDif = dec(g, "vIBSMonoDif");
      m.gMonoDif.pDifCBS = dec(g, "pDifCBS", tcDe4);
      m.gMonoDif.vCBSMonoDif = dec(g, "vCBSMonoDif");
    }
    m.vTotIBSMonoItem = dec(x, "vTotIBSMonoItem");
    m.vTotCBSMonoItem = dec(x, "vTotCBSMonoItem");
  }
  if (No x = filho(n, "gTransfCred")) {
    s.gTransfCred.vIBS = dec(x, "vIBS");
    s.gTransfCred.vCBS = dec(x, "vCBS");
  }
  if (No x = filho(n, "gAjusteCompet")) {
    s.gAjusteCompet.competApur = competencia(txt(x, "competApur"));
    s.gAjusteCompet.vIBS = dec(x, "vIBS");
    s.gAjusteCompet.vCBS = dec(x, "vCBS");
  }
  if (No x = filho(n, "gEstornoCred")) {
    s.dUzadanoCred.vIBSEstCred = dec(x, "vIBSEstCred");
    s.dUzadanoCred.vCBSEstCred = dec(x, "vCBSEstCred");
  }
  if (No x = filho(n, "gCredPresOper")) {
    s.gCredPresOper.vBCCredPres = dec(x, "vBCCredPres");
    s.gCredPresOper.cCredPres = StrTocCredPres(txt(x, "cCredPres"));
    auto credPres = [](No y, TgIBSCBSCredPres &g) {
      if (!y) return;
      g.pCredPres = dec(y, "pCredPres", tcDe4);
      g.vCredPres = dec(y, "vCredPres");
      g.vCredPresCondSus = dec(y, "vCredPresCondSus");
    };
    credPres(filho(x, "gIBSCredPres"), s.gCredPresOper.gIBSCredPres);
    credPres(filho(x, "gCBSCredPres"), s.gCredPresOper.gCBSCredPres);
  }
  if (No x = filho(n, "gCredPresIBSZFM")) {
    s.gCredPresIBSZFM.competApur = competencia(txt(x, "competApur"));
    s.gCredPresIBSZFM.tpCredPresIBSZFM = StrToTpCredPresIBSZFM(txt(x, "tpCredPresIBSZFM"));
    s.gCredPresIBSZFM.vCredPresIBSZFM = dec(x, "vCredPresIBSZFM");
  }
}

void TNFeXmlReader::LerCompraGov(No n) {
  if (!n) return;
  TgCompraGov &g = NFe->Ide.gCompraGov;
  const QString ente = txt(n, "tpEnteGov");
  g.tpEnteGov = ente.isEmpty() ? tcgNenhum : StrTotpEnteGov(ente);
  g.pRedutor = dec(n, "pRedutor", tcDe4);
  const QString oper = txt(n, "tpOperGov");
  g.tpOperGov = oper.isEmpty() ? togNenhum : StrTotpOperGov(oper);
  for (No r : filhos(n, "refDFeAnt"))
    g.refDFeAnt.New().refDFEChave = LerConteudoXml(r, tcStr).toString();
}

void TNFeXmlReader::LerPagAntecipado(No n) {
  if (!n) return;
  for (No r : filhos(n, "refNFe"))
    NFe->Ide.gPagAntecipado.refNFe.New().refDFEChave = LerConteudoXml(r, tcStr).toString();
}

// ---------------------------------------------------------------- totals

void TNFeXmlReader::LerTotal(No n) {
  if (!n) return;
  TTotal &t = NFe->Total;
  if (No i = filho(n, "ICMSTot")) {
    TICMSTot &x = t.ICMSTot;
    x.vBC = cur(i, "vBC");
    x.vICMS = cur(i, "vICMS");
    x.vICMSDeson = cur(i, "vICMSDeson");
    x.vFCPUFDest = cur(i, "vFCPUFDest");
    x.vICMSUFDest = cur(i, "vICMSUFDest");
    x.vICMSUFRemet = cur(i, "vICMSUFRemet");
    x.vFCP = cur(i, "vFCP");
    x.vBCST = cur(i, "vBCST");
    x.vST = cur(i, "vST");
    x.vFCPST = cur(i, "vFCPST");
    x.vFCPSTRet = cur(i, "vFCPSTRet");
    x.vProd = cur(i, "vProd");
    x.vFrete = cur(i, "vFrete");
    x.vSeg = cur(i, "vSeg");
    x.vDesc = cur(i, "vDesc");
    x.vII = cur(i, "vII");
    x.vIPI = cur(i, "vIPI");
    x.vIPIDevol = cur(i, "vIPIDevol");
    x.vPIS = cur(i, "vPIS");
    x.vCOFINS = cur(i, "vCOFINS");
    x.vOutro = cur(i, "vOutro");
    x.vNF = cur(i, "vNF");
    x.vTotTrib = cur(i, "vTotTrib");
    x.vICMSMono = cur(i, "vICMSMono");
    x.vICMSMonoReten = cur(i, "vICMSMonoReten");
    x.vICMSMonoRet = cur(i, "vICMSMonoRet");
    x.qBCMono = cur(i, "qBCMono");
    x.qBCMonoReten = cur(i, "qBCMonoReten");
    x.qBCMonoRet = cur(i, "qBCMonoRet");
  }
  if (No s = filho(n, "ISSQNtot")) {
    TISSQNtot &x = t.ISSQNtot;
    x.vServ = cur(s, "vServ");
    x.vBC = cur(s, "vBC");
    x.vISS = cur(s, "vISS");
    x.vPIS = cur(s, "vPIS");
    x.vCOFINS = cur(s, "vCOFINS");
    if (NFe->infNFe.Versao >= 3.00) {
      x.dCompet = data(s, "dCompet");
      x.vDeducao = cur(s, "vDeducao");
      x.vOutro = cur(s, "vOutro");
      x.vDescIncond = cur(s, "vDescIncond");
      x.vDescCond = cur(s, "vDescCond");
      x.vISSRet = cur(s, "vISSRet");
      QString reg = txt(s, "cRegTrib");
      if (reg.isEmpty()) reg = QStringLiteral("0");
      bool ok = false;
      x.cRegTrib = pcn::StrToTRegTribISSQN(ok, reg);
    }
  }
  if (No r = filho(n, "retTrib")) {
    TretTrib &x = t.retTrib;
    x.vRetPIS = cur(r, "vRetPIS");
    x.vRetCOFINS = cur(r, "vRetCOFINS");
    x.vRetCSLL = cur(r, "vRetCSLL");
    x.vBCIRRF = cur(r, "vBCIRRF");
    x.vIRRF = cur(r, "vIRRF");
    x.vBCRetPrev = cur(r, "vBCRetPrev");
    x.vRetPrev = cur(r, "vRetPrev");
  }
  if (No s = filho(n, "ISTot")) t.ISTot.vIS = dec(s, "vIS");
  LerIBSCBSTot(filho(n, "IBSCBSTot"), t.IBSCBSTot);
  t.vNFTot = dec(n, "vNFTot");
}

void TNFeXmlReader::LerIBSCBSTot(No n, TIBSCBSTot &t) {
  if (!n) return;
  t.vBCIBSCBS = dec(n, "vBCIBSCBS");
  if (No g = filho(n, "gIBS")) {
    if (No uf = filho(g, "gIBSUF")) {
      t.gIBS.gIBSUFTot.vDif = dec(uf, "vDif");
      t.gIBS.gIBSUFTot.vDevTrib = dec(uf, "vDevTrib");
      t.gIBS.gIBSUFTot.vIBSUF = dec(uf, "vIBSUF");
    }
    if (No mun = filho(g, "gIBSMun")) {
      t.gIBS.gIBSMunTot.vDif = dec(mun, "vDif");
      t.gIBS.gIBSMunTot.vDevTrib = dec(mun, "vDevTrib");
      t.gIBS.gIBSMunTot.vIBSMun = dec(mun, "vIBSMun");
    }
    t.gIBS.vIBS = dec(g, "vIBS");
    t.gIBS.vCredPres = dec(g, "vCredPres");
    t.gIBS.vCredPresCondSus = dec(g, "vCredPresCondSus");
  }
  if (No g = filho(n, "gCBS")) {
    t.gCBS.vDif = dec(g, "vDif");
    t.gCBS.vDevTrib = dec(g, "vDevTrib");
    t.gCBS.vCBS = dec(g, "vCBS");
    t.gCBS.vCredPres = dec(g, "vCredPres");
    t.gCBS.vCredPresCondSus = dec(g, "vCredPresCondSus");
  }
  if (No g = filho(n, "gMono")) {
    t.gMono.vIBSMono = dec(g, "vIBSMono");
    t.gMono.vCBSMono = dec(g, "vCBSMono");
    t.gMono.vIBSMonoReten = dec(g, "vIBSMonoReten");
    t.gMono.vCBSMonoReten = dec(g, "vCBSMonoReten");
    t.gMono.vIBSMonoRet = dec(g, "vIBSMonoRet");
    t.gMono.vCBSMonoRet = dec(g, "vCBSMonoRet");
  }
  if (No g = filho(n, "gEstornoCred")) {
    t.dUzadanoCred.vIBSEstCred = dec(g, "vIBSEstCred");
    t.dUzadanoCred.vCBSEstCred = dec(g, "vCBSEstCred");
  }
}

// ---------------------------------------------------------------- transport

void TNFeXmlReader::LerTransp(No n) {
  if (!n) return;
  TTransp &t = NFe->Transp;
  t.modFrete = conv<TpcnModalidadeFrete>(StrToModFrete, txt(n, "modFrete"));
  t.vagao = txt(n, "vagao");
  t.balsa = txt(n, "balsa");
  if (No c = filho(n, "transporta")) {
    t.Transporta.CNPJCPF = LerCNPJCPFXml(c);
    t.Transporta.xNome = decodificarEntidades(txt(c, "xNome"));
    t.Transporta.IE = txt(c, "IE");
    t.Transporta.xEnder = txt(c, "xEnder");
    t.Transporta.xMun = txt(c, "xMun");
    t.Transporta.UF = txt(c, "UF");
  }
  if (No r = filho(n, "retTransp")) {
    t.retTransp.vServ = cur(r, "vServ");
    t.retTransp.vBCRet = cur(r, "vBCRet");
    t.retTransp.pICMSRet = cur(r, "pICMSRet");
    t.retTransp.vICMSRet = cur(r, "vICMSRet");
    t.retTransp.CFOP = LerConteudoXml(filho(r, "CFOP"), tcEsp).toString();
    t.retTransp.cMunFG = inteiro(r, "cMunFG");
  }
  if (No v = filho(n, "veicTransp")) {
    t.veicTransp.placa = txt(v, "placa");
    t.veicTransp.UF = txt(v, "UF");
    t.veicTransp.RNTC = txt(v, "RNTC");
  }
  t.Reboque.Clear();
  for (No r : filhos(n, "reboque")) {
    TReboqueCollectionItem &x = t.Reboque.New();
    x.placa = txt(r, "placa");
    x.UF = txt(r, "UF");
    x.RNTC = txt(r, "RNTC");
  }
  t.Vol.Clear();
  for (No v : filhos(n, "vol")) {
    TVolCollectionItem &x = t.Vol.New();
    x.qVol = inteiro(v, "qVol");
    x.esp = txt(v, "esp");
    x.marca = txt(v, "marca");
    x.nVol = txt(v, "nVol");
    x.pesoL = cur(v, "pesoL", tcDe3);
    x.pesoB = cur(v, "pesoB", tcDe3);
    x.Lacres.Clear();
    for (No l : filhos(v, "lacres"))
      x.Lacres.New().nLacre = txt(l, "nLacre");
  }
}

// ---------------------------------------------------------------- billing and payment

void TNFeXmlReader::LerCobrPag(No inf) {
  if (No c = filhoNs(inf, "cobr")) {
    if (No f = filhoNs(c, "fat")) {
      NFe->Cobr.Fat.nFat = txt(f, "nFat");
      NFe->Cobr.Fat.vOrig = cur(f, "vOrig");
      NFe->Cobr.Fat.vDesc = cur(f, "vDesc");
      NFe->Cobr.Fat.vLiq = cur(f, "vLiq");
    }
    NFe->Cobr.Dup.Clear();
    for (No d : filhos(c, "dup")) {
      TDupCollectionItem &x = NFe->Cobr.Dup.New();
      x.nDup = txt(d, "nDup");
      x.dVenc = data(d, "dVenc");
      x.vDup = cur(d, "vDup");
    }
  }
  auto lerItem = [&](No p) {
    TpagCollectionItem &x = NFe->pag.New();
    bool ok = false;
    x.indPag = StrToIndicadorPagamento(txt(p, "indPag"));
    x.tPag = StrToTPag(ok, txt(p, "tPag"));
    x.xPag = txt(p, "xPag");
    x.vPag = cur(p, "vPag");
    x.dPag = data(p, "dPag");
    x.CNPJPag = txt(p, "CNPJPag");
    x.UFPag = txt(p, "UFPag");
    if (No c = filho(p, "card")) {
      x.tpIntegra = pcn::StrToTtpIntegra(ok, txt(c, "tpIntegra"));
      x.CNPJ = txt(c, "CNPJ");
      const QString band = txt(c, "tBand");
      if (!band.isEmpty()) x.tBand = StrToTBand(ok, band);
      x.cAut = txt(c, "cAut");
      x.CNPJReceb = txt(c, "CNPJReceb");
      x.idTermPag = txt(c, "idTermPag");
    }
  };
  if (NFe->infNFe.Versao >= 4.00) {
    NFe->pag.Clear();
    if (No p = filhoNs(inf, "pag")) {
      NFe->pag.vTroco = cur(p, "vTroco");
      for (No d : filhosNs(p, "detPag"))
        lerItem(d);
    }
  } else {
    for (No p : filhos(inf, "pag"))
      lerItem(p);
  }
}

void TNFeXmlReader::LerInfIntermed(No n) {
  if (!n) return;
  NFe->infIntermed.CNPJ = txt(n, "CNPJ");
  NFe->infIntermed.idCadIntTran = txt(n, "idCadIntTran");
}

// ---------------------------------------------------------------- additional information, export, purchase, cane

void TNFeXmlReader::LerInfAdic(No n) {
  if (!n) return;
  TInfAdic &a = NFe->InfAdic;
  a.infAdFisco = txt(n, "infAdFisco");
  a.infCpl = txt(n, "infCpl");
  auto obs = [&](TobsContCollection &l, const char *nome) {
    l.Clear();
    for (No o : filhos(n, nome)) {
      TobsContCollectionItem &x = l.New();
      bool existe = false;
      x.xCampo = atributo(o, "xCampo", existe);
      x.xTexto = txt(o, "xTexto");
    }
  };
  obs(a.obsCont, "obsCont");
  obs(a.obsFisco, "obsFisco");
  a.procRef.Clear();
  for (No p : filhos(n, "procRef")) {
    TprocRefCollectionItem &x = a.procRef.New();
    bool ok = false;
    x.nProc = txt(p, "nProc");
    x.indProc = StrToIndProc(ok, txt(p, "indProc"));
    const QString ato = txt(p, "tpAto");
    x.tpAto = ato.isEmpty() ? taNenhum : StrToTpAto(ok, ato);
  }
}

void TNFeXmlReader::LerExporta(No n) {
  if (!n) return;
  TExporta &e = NFe->exporta;
  e.UFembarq = txt(n, "UFEmbarq");
  e.xLocEmbarq = txt(n, "xLocEmbarq");
  e.UFSaidaPais = txt(n, "UFSaidaPais");
  e.xLocExporta = txt(n, "xLocExporta");
  e.xLocDespacho = txt(n, "xLocDespacho");
}

void TNFeXmlReader::LerCompra(No n) {
  if (!n) return;
  NFe->compra.xNEmp = txt(n, "xNEmp");
  NFe->compra.xPed = txt(n, "xPed");
  NFe->compra.xCont = txt(n, "xCont");
}

void TNFeXmlReader::LerCana(No n) {
  if (!n) return;
  Tcana &c = NFe->cana;
  c.safra = txt(n, "safra");
  c.ref = txt(n, "ref");
  c.qTotMes = dec(n, "qTotMes", tcDe10);
  c.qTotAnt = dec(n, "qTotAnt", tcDe10);
  c.qTotGer = dec(n, "qTotGer", tcDe10);
  c.vFor = cur(n, "vFor");
  c.vTotDed = cur(n, "vTotDed");
  c.vLiqFor = cur(n, "vLiqFor");
  c.fordia.Clear();
  for (No f : filhos(n, "forDia")) {
    bool existe = false;
    const QString dia = atributo(f, "dia", existe);
    bool ok = false;
    const int d = dia.toInt(&ok);
    // A day that is not a whole number would silently become day 0.
    if (!ok)
      throw ZEDIvIzidireva(QStringLiteral("Valor inválido para o atributo dia de forDia: \"") + dia + QLatin1Char('"'));
    TForDiaCollectionItem &x = c.fordia.New();
    x.dia = d;
    x.qtde = cur(f, "qtde", tcDe10);
  }
  c.deduc.Clear();
  for (No d : filhos(n, "deduc")) {
    TDeducCollectionItem &x = c.deduc.New();
    x.xDed = txt(d, "xDed");
    x.vDed = cur(d, "vDed");
  }
}

void TNFeXmlReader::LerAgropecuario(No n) {
  if (!n) return;
  Tagropecuario &a = NFe->agropecuario;
  for (No d : filhos(n, "defensivo")) {
    TdefensivoCollectionItem &x = a.defensivo.New();
    x.nReceituario = LerConteudoXml(filhoNs(d, "nReceituario"), tcStr).toString();
    x.CPFRespTec = LerConteudoXml(filhoNs(d, "CPFRespTec"), tcStr).toString();
  }
  if (No g = filhoNs(n, "guiaTransito")) {
    a.guiaTransito.UFGuia = txt(g, "UFGuia");
    a.guiaTransito.tpGuia = StrTotpGuia(txt(g, "tpGuia"));
    a.guiaTransito.serieGuia = txt(g, "serieGuia");
    a.guiaTransito.nGuia = QString::number(inteiro(g, "nGuia"));
  }
}

} // namespace nfe
