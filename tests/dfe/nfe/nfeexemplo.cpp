#include "nfeexemplo.h"

#include "dfe/core/vorudfeutil.h"

using namespace nfe;

namespace {
Currency c(const char *s) { return Currency::fromString(QString::fromLatin1(s)); }
QDateTime dt(int y, int m, int d, int h = 10, int n = 0, int s = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, n, s));
}

void preencherItem(TDetCollectionItem &det, int n) {
  TProd &p = det.Prod;
  p.cProd = QStringLiteral("P%1").arg(n);
  p.nItem = n;
  p.cEAN = QStringLiteral("7891000100103");
  p.cBarra = QStringLiteral("ABC123");
  p.xProd = QStringLiteral("PRODUTO %1").arg(n);
  p.NCM = QStringLiteral("22030000");
  p.NVE.New().NVE = QStringLiteral("AA0001");
  p.EXTIPI = QStringLiteral("01");
  p.CFOP = QStringLiteral("5102");
  p.uCom = QStringLiteral("UN");
  p.qCom = c("2.5");
  p.vUnCom = 4.1;
  p.vProd = c("10.25");
  p.cEANTrib = QStringLiteral("7891000100103");
  p.cBarraTrib = QStringLiteral("ABC124");
  p.uTrib = QStringLiteral("CX");
  p.qTrib = c("1");
  p.vUnTrib = 10.25;
  p.vFrete = c("1.1");
  p.vSeg = c("0.2");
  p.vDesc = c("0.3");
  p.vOutro = c("0.4");
  p.IndTot = itNaoSomaTotalNFe;
  TDICollectionItem &di = p.DI.New();
  di.nDi = QStringLiteral("DI123");
  di.dDi = dt(2024, 1, 2);
  di.xLocDesemb = QStringLiteral("SANTOS");
  di.UFDesemb = QStringLiteral("SP");
  di.dDesemb = dt(2024, 1, 3);
  di.tpViaTransp = tvAerea;
  di.vAFRMM = c("12.34");
  di.tpIntermedio = tiContaOrdem;
  di.CNPJ = QStringLiteral("11222333000181");
  di.UFTerceiro = QStringLiteral("RJ");
  di.cExportador = QStringLiteral("EXP1");
  for (int a = 1; a <= 2; ++a) {
    TAdiCollectionItem &adi = di.adi.New();
    adi.nAdicao = a;
    adi.nSeqAdi = a + 10;
    adi.cFabricante = QStringLiteral("FAB%1").arg(a);
    adi.vDescDI = c("0.5");
    adi.nDraw = QStringLiteral("20240000001");
  }
  TdetExportCollectionItem &ex = p.detExport.New();
  ex.nDraw = QStringLiteral("20240000002");
  ex.nRE = QStringLiteral("123456789012");
  ex.chNFe = QString(44, QLatin1Char('1'));
  ex.qExport = c("3");
  TRastroCollectionItem &r = p.rastro.New();
  r.nLote = QStringLiteral("L1");
  r.qLote = c("4");
  r.dFab = dt(2024, 2, 1);
  r.dVal = dt(2025, 2, 1);
  r.cAgreg = QStringLiteral("AG1");
  TveicProd &v = p.veicProd;
  v.tpOP = toVendaDireta;
  v.chassi = QStringLiteral("9BWZZZ377VT004251");
  v.cCor = QStringLiteral("1");
  v.xCor = QStringLiteral("AZUL");
  v.pot = QStringLiteral("100");
  v.Cilin = QStringLiteral("1600");
  v.pesoL = QStringLiteral("1000");
  v.pesoB = QStringLiteral("1100");
  v.nSerie = QStringLiteral("S1");
  v.tpComb = QStringLiteral("02");
  v.nMotor = QStringLiteral("M1");
  v.CMT = QStringLiteral("2000");
  v.dist = QStringLiteral("2500");
  v.anoMod = 2024;
  v.anoFab = 2023;
  v.tpPint = QStringLiteral("S");
  v.tpVeic = 6;
  v.espVeic = 1;
  v.VIN = QStringLiteral("N");
  v.condVeic = cvInacabado;
  v.cMod = QStringLiteral("123456");
  v.cCorDENATRAN = QStringLiteral("02");
  v.lota = 5;
  v.tpRest = 1;
  TMedCollectionItem &m = p.med.New();
  m.cProdANVISA = QStringLiteral("1234567890123");
  m.xMotivoIsencao = QStringLiteral("ISENTO");
  m.nLote = QStringLiteral("LM1");
  m.qLote = c("2");
  m.dFab = dt(2024, 3, 1);
  m.dVal = dt(2026, 3, 1);
  m.vPMC = c("99.9");
  TArmaCollectionItem &ar = p.arma.New();
  ar.tpArma = taUsoRestrito;
  ar.nSerie = QStringLiteral("A1");
  ar.nCano = QStringLiteral("C1");
  ar.descr = QStringLiteral("ARMA");
  TComb &cb = p.comb;
  cb.cProdANP = 210203001;
  cb.pMixGN = c("1.5");
  cb.descANP = QStringLiteral("GLP");
  cb.pGLP = c("50");
  cb.pGNn = c("30");
  cb.pGNi = c("20");
  cb.vPart = c("5");
  cb.CODIF = QStringLiteral("CODIF1");
  cb.qTemp = c("10");
  cb.UFcons = QStringLiteral("SP");
  cb.CIDE = {c("1"), c("2"), c("3")};
  cb.ICMS = {c("4"), c("5"), c("6"), c("7")};
  cb.ICMSInter = {c("8"), c("9")};
  cb.ICMSCons = {c("10"), c("11"), QStringLiteral("MG")};
  cb.encerrante = {1, 2, 3, c("100"), c("200")};
  cb.pBio = c("12");
  cb.origComb.New() = {iiImportado, 35, c("100")};
  p.nRECOPI = QStringLiteral("20240101000000000001");
  p.nFCI = QStringLiteral("B01F70AF-10BF-4B1F-848C-65FF57F616FE");
  p.CEST = QStringLiteral("0300100");
  p.indEscala = ieRelevante;
  p.CNPJFab = QStringLiteral("11222333000181");
  p.cBenef = QStringLiteral("SP000001");
  p.CredPresumido.New() = {QStringLiteral("CP0001"), 1.5, 0.15};
  p.indBemMovelUsado = dfe::tieSim;
  p.tpCredPresIBSZFM = tcpBensCapital;

  TImposto &im = det.Imposto;
  im.vTotTrib = c("2.22");
  TICMS &ic = im.ICMS;
  ic.orig = dfe::oeEstrangeiraImportacaoDireta;
  ic.CST = dfe::cst10;
  ic.CSOSN = dfe::csosn900;
  ic.modBC = dbiValorOperacao;
  ic.pRedBC = c("10");
  ic.vBC = c("10.25");
  ic.pICMS = c("18");
  ic.vICMS = c("1.85");
  ic.modBCST = dbisMargemValorAgregado;
  ic.pMVAST = c("40");
  ic.vBCST = c("14.35");
  ic.pICMSST = c("18");
  ic.vICMSST = c("0.73");
  ic.UFST = QStringLiteral("SP");
  ic.motDesICMS = mdiOutros;
  ic.vICMSDeson = c("0.1");
  ic.vBCFCP = c("10.25");
  ic.pFCP = c("2");
  ic.vFCP = c("0.21");
  ic.pFCPST = c("2");
  ic.vFCPST = c("0.08");
  ic.motRedAdRem = motOutros;
  ic.qBCMono = c("3");
  ic.indDeduzDeson = dfe::tieNao;
  ic.cBenefRBC = QStringLiteral("SP000002");
  im.IPI = {QStringLiteral("1"),
            QStringLiteral("11222333000181"),
            QStringLiteral("S1"),
            2,
            QStringLiteral("999"),
            ipi50,
            c("10.25"),
            c("1"),
            c("1"),
            c("10"),
            c("1.03")};
  im.II = {c("10"), c("1"), c("2"), c("0.5")};
  im.PIS = {dfe::pis02, c("10.25"), c("1.65"), c("0.17"), c("1"), c("0.1")};
  im.PISST = {c("1"), c("2"), c("3"), c("4"), c("5"), ispPISSTCompoe};
  im.COFINS = {dfe::cof02, c("10.25"), c("7.6"), c("0.78"), c("1"), c("0.2"), c("3")};
  im.COFINSST = {c("1"), c("2"), c("3"), c("4"), c("5"), iscCOFINSSTNaoCompoe};
  TISSQN &is = im.ISSQN;
  is.vBC = c("100");
  is.vAliq = c("5");
  is.vISSQN = c("5");
  is.cMunFG = 3550308;
  is.cListServ = QStringLiteral("14.01");
  is.cSitTrib = ISSQNcSitTribRETIDA;
  is.indISSRet = iirNao;
  is.indISS = iiIsencao;
  is.cServico = QStringLiteral("1401");
  is.cMun = 3550308;
  is.cPais = 1058;
  is.nProcesso = QStringLiteral("PROC1");
  is.indIncentivo = dfe::iiNao;
  im.ICMSUFDest = {c("1"), c("2"), c("3"), c("4"), c("5"), c("6"), c("7"), c("8"), c("9")};
  im.ISel = {QStringLiteral("000"), QStringLiteral("000001"), 10, 1, 0.5, QStringLiteral("UN"), 2, 0.1};
  TIBSCBS &ib = im.IBSCBS;
  ib.CST = dfe::cst200;
  ib.cClassTrib = QStringLiteral("200001");
  ib.indDoacao = dfe::tieSim;
  ib.gIBSCBS.vBC = 10.25;
  ib.gIBSCBS.vIBS = 0.01;
  ib.gIBSCBS.gIBSUF = {0.1, {1, 2}, {3, 4}, {5, 6}, 0.01};
  ib.gIBSCBS.gIBSMun = {0.2, {7, 8}, {9, 10}, {11, 12}, 0.02};
  ib.gIBSCBS.gCBS = {0.9, {13, 14}, {15, 16}, {17, 18}, 0.09, {dfe::tpALCZFMCBSOpInd, QStringLiteral("P1"), 1, 2}};
  ib.gIBSCBS.gTribRegular = {dfe::cst000, QStringLiteral("000001"), 1, 2, 3, 4, 5, 6};
  ib.gIBSCBS.gTribCompraGov = {1, 2, 3, 4, 5, 6};
  ib.gIBSCBSMono.gMonoPadrao = {1, 2, 3, 4, 5};
  ib.gIBSCBSMono.gMonoReten = {6, 7, 8, 9, 10};
  ib.gIBSCBSMono.gMonoRet = {11, 12, 13, 14, 15};
  ib.gIBSCBSMono.gMonoDif = {16, 17, 18, 19};
  ib.gIBSCBSMono.vTotIBSMonoItem = 20;
  ib.gIBSCBSMono.vTotCBSMonoItem = 21;
  ib.gTransfCred = {1, 2};
  ib.gAjusteCompet = {dt(2026, 1, 1, 0), 3, 4};
  ib.dUzadanoCred = {5, 6};
  ib.gCredPresOper = {7, dfe::cp03, {1, 2, 3}, {4, 5, 6}};
  ib.gCredPresIBSZFM = {dt(2026, 2, 1, 0), tcpBensIntermediarios, 8};

  det.pDevol = c("50");
  det.vIPIDevol = c("0.5");
  det.infAdProd = QStringLiteral("INFO %1").arg(n);
  det.obsCont = {QStringLiteral("campo"), QStringLiteral("texto")};
  det.obsFisco = {QStringLiteral("campoF"), QStringLiteral("textoF")};
  det.vItem = c("10.25");
  det.DFeReferenciado = {QString(44, QLatin1Char('2')), 3};
}
} // namespace

void PreencherNFeCompleta(TNFe &NFe) {
  NFe.infNFe = {QStringLiteral("NFe") + QString(44, QLatin1Char('3')), 4.0};
  TIde &ide = NFe.Ide;
  ide.cUF = 35;
  ide.cNF = 12345678;
  ide.natOp = QStringLiteral("VENDA");
  ide.indPag = ipPrazo;
  ide.modelo = 55;
  ide.serie = 1;
  ide.nNF = 1001;
  ide.dEmi = dt(2024, 5, 17, 14, 3, 59);
  ide.dSaiEnt = dt(2024, 5, 17, 15);
  ide.hSaiEnt = dt(2024, 5, 17, 15);
  ide.tpNF = dfe::tnSaida;
  ide.idDest = doInterestadual;
  ide.cMunFG = 3550308;
  for (int i = 0; i < 2; ++i) {
    TNFrefCollectionItem &r = ide.NFref.New();
    r.refNFe = QString(44, QLatin1Char('4'));
    r.refNFeSig = QString(44, QLatin1Char('5'));
    r.refCTe = QString(44, QLatin1Char('6'));
    r.RefNF = {35, QStringLiteral("2401"), QStringLiteral("11222333000181"), 1, 2, 3 + i};
    r.RefECF = {ECFModRef2D, QStringLiteral("001"), QStringLiteral("000123")};
    r.RefNFP = {
        35, QStringLiteral("2402"), QStringLiteral("12345678909"), QStringLiteral("ISENTO"), QStringLiteral("04"), 0,
        9};
  }
  ide.tpImp = dfe::tiRetrato;
  ide.tpEmis = dfe::teSVCAN;
  ide.cDV = 7;
  ide.tpAmb = dfe::taHomologacao;
  ide.finNFe = fnDevolucao;
  ide.indFinal = cfConsumidorFinal;
  ide.indPres = pcInternet;
  ide.indIntermed = iiOperacaoComIntermediador;
  ide.cIndOp = QStringLiteral("0101");
  ide.procEmi = dfe::peAvulsaFisco;
  ide.verProc = QStringLiteral("Tarvendo 7.4");
  ide.dhCont = dt(2024, 5, 17, 13);
  ide.xJust = QStringLiteral("SEFAZ FORA DO AR POR MAIS DE UMA HORA");
  ide.dPrevEntrega = dt(2024, 5, 20, 0);
  ide.cMunFGIBS = 3304557;
  ide.tpNFDebito = tdMultaJuros;
  ide.tpNFCredito = tcRetorno;
  ide.gCompraGov.tpEnteGov = dfe::tcgEstados;
  ide.gCompraGov.pRedutor = 10;
  ide.gCompraGov.tpOperGov = dfe::togFornecimento;
  ide.gCompraGov.refDFeAnt.New().refDFEChave = QString(44, QLatin1Char('7'));
  ide.gPagAntecipado.refNFe.New().refDFEChave = QString(44, QLatin1Char('8'));

  TEmit &e = NFe.Emit;
  e.CNPJCPF = QStringLiteral("11222333000181");
  e.xNome = QStringLiteral("EMITENTE LTDA");
  e.xFant = QStringLiteral("EMITENTE");
  e.EnderEmit = {QStringLiteral("RUA A"),
                 QStringLiteral("10"),
                 QStringLiteral("SALA 1"),
                 QStringLiteral("CENTRO"),
                 3550308,
                 QStringLiteral("SAO PAULO"),
                 QStringLiteral("SP"),
                 1001000,
                 1058,
                 QStringLiteral("BRASIL"),
                 QStringLiteral("1133334444")};
  e.IE = QStringLiteral("111111111111");
  e.IEST = QStringLiteral("222222222222");
  e.IM = QStringLiteral("12345");
  e.CNAE = QStringLiteral("4711302");
  e.CRT = crtSimplesNacional;
  e.ISUFEmit = QStringLiteral("123456789");
  NFe.Avulsa = {QStringLiteral("11222333000181"), QStringLiteral("SEFAZ"), QStringLiteral("M1"),
                QStringLiteral("AGENTE"),         QStringLiteral("1133"),  QStringLiteral("SP"),
                QStringLiteral("DAR1"),           dt(2024, 5, 1),          c("12.5"),
                QStringLiteral("POSTO 1"),        dt(2024, 5, 2)};
  TDest &d = NFe.Dest;
  d.CNPJCPF = QStringLiteral("12345678909");
  d.idEstrangeiro = QStringLiteral("EX1");
  d.xNome = QStringLiteral("DESTINATARIO");
  d.EnderDest = {QStringLiteral("RUA B"),
                 QStringLiteral("20"),
                 QString(),
                 QStringLiteral("BAIRRO"),
                 3304557,
                 QStringLiteral("RIO DE JANEIRO"),
                 QStringLiteral("RJ"),
                 20000000,
                 1058,
                 QStringLiteral("BRASIL"),
                 QStringLiteral("2122223333")};
  d.indIEDest = dfe::inNaoContribuinte;
  d.IE = QStringLiteral("ISENTO");
  d.ISUF = QStringLiteral("987654321");
  d.IM = QStringLiteral("999");
  d.Email = QStringLiteral("dest@exemplo.com.br");
  NFe.Retirada = {QStringLiteral("11222333000181"),
                  QStringLiteral("RETIRADA"),
                  QStringLiteral("RUA C"),
                  QStringLiteral("1"),
                  QStringLiteral("FUNDOS"),
                  QStringLiteral("VILA"),
                  3550308,
                  QStringLiteral("SAO PAULO"),
                  QStringLiteral("SP"),
                  1002000,
                  1058,
                  QStringLiteral("BRASIL"),
                  QStringLiteral("11"),
                  QStringLiteral("r@x.com"),
                  QStringLiteral("333")};
  NFe.Entrega = NFe.Retirada;
  NFe.Entrega.xNome = QStringLiteral("ENTREGA");
  for (int i = 0; i < 3; ++i)
    NFe.autXML.New().CNPJCPF = QStringLiteral("1122233300018%1").arg(i);

  for (int n = 1; n <= 2; ++n)
    preencherItem(NFe.Det.New(), n);

  TTotal &t = NFe.Total;
  t.ICMSTot.vBC = c("20.5");
  t.ICMSTot.vICMS = c("3.7");
  t.ICMSTot.vProd = c("20.5");
  t.ICMSTot.vNF = c("21.3");
  t.ICMSTot.vTotTrib = c("4.44");
  t.ICMSTot.qBCMonoRet = c("1");
  t.ISSQNtot.vServ = c("100");
  t.ISSQNtot.dCompet = dt(2024, 5, 17, 0);
  t.ISSQNtot.cRegTrib = dfe::RTISSCooperativa;
  t.retTrib = {c("1"), c("2"), c("3"), c("4"), c("5"), c("6"), c("7")};
  t.ISTot.vIS = 0.2;
  t.IBSCBSTot.vBCIBSCBS = 20.5;
  t.IBSCBSTot.gIBS = {{1, 2, 3}, {4, 5, 6}, 7, 8, 9};
  t.IBSCBSTot.gCBS = {1, 2, 3, 4, 5};
  t.IBSCBSTot.gMono = {1, 2, 3, 4, 5, 6};
  t.IBSCBSTot.dUzadanoCred = {7, 8};
  t.vNFTot = 21.5;

  TTransp &tr = NFe.Transp;
  tr.modFrete = mfContaTerceiros;
  tr.Transporta = {QStringLiteral("11222333000181"), QStringLiteral("TRANSPORTADORA"), QStringLiteral("444"),
                   QStringLiteral("RUA D, 1"),       QStringLiteral("CAMPINAS"),       QStringLiteral("SP")};
  tr.retTransp = {c("100"), c("100"), c("12"), c("12"), QStringLiteral("5353"), 3509502};
  tr.veicTransp = {QStringLiteral("ABC1234"), QStringLiteral("SP"), QStringLiteral("RNTC1")};
  tr.Reboque.New() = {QStringLiteral("XYZ9876"), QStringLiteral("MG"), QStringLiteral("RNTC2")};
  TVolCollectionItem &vol = tr.Vol.New();
  vol.qVol = 2;
  vol.esp = QStringLiteral("CAIXA");
  vol.marca = QStringLiteral("MARCA");
  vol.nVol = QStringLiteral("1-2");
  vol.pesoL = c("10.5");
  vol.pesoB = c("11");
  vol.Lacres.New().nLacre = QStringLiteral("LACRE1");
  vol.Lacres.New().nLacre = QStringLiteral("LACRE2");
  tr.vagao = QStringLiteral("VAGAO1");
  tr.balsa = QStringLiteral("BALSA1");

  NFe.Cobr.Fat = {QStringLiteral("FAT1"), c("21.3"), c("0"), c("21.3")};
  NFe.Cobr.Dup.New() = {QStringLiteral("001"), dt(2024, 6, 17, 0), c("21.3")};

  NFe.pag.vTroco = c("5");
  TpagCollectionItem &pg = NFe.pag.New();
  pg.indPag = ipVista;
  pg.tPag = fpCartaoCredito;
  pg.xPag = QStringLiteral("CARTAO");
  pg.vPag = c("26.3");
  pg.tpIntegra = dfe::tiPagIntegrado;
  pg.CNPJ = QStringLiteral("11222333000181");
  pg.tBand = bcElo;
  pg.cAut = QStringLiteral("AUT1");
  pg.dPag = dt(2024, 5, 17, 0);
  pg.CNPJPag = QStringLiteral("11222333000181");
  pg.UFPag = QStringLiteral("SP");
  pg.CNPJReceb = QStringLiteral("11222333000181");
  pg.idTermPag = QStringLiteral("TERM1");
  NFe.infIntermed = {QStringLiteral("11222333000181"), QStringLiteral("LOJA1")};
  NFe.InfAdic.infAdFisco = QStringLiteral("FISCO");
  NFe.InfAdic.infCpl = QStringLiteral("COMPLEMENTAR");
  NFe.InfAdic.obsCont.New() = {QStringLiteral("C1"), QStringLiteral("T1")};
  NFe.InfAdic.obsFisco.New() = {QStringLiteral("F1"), QStringLiteral("T2")};
  NFe.InfAdic.procRef.New() = {QStringLiteral("PROC1"), ipJusticaFederal, taConvenioICMS};
  NFe.exporta = {QStringLiteral("SP"), QStringLiteral("PORTO"), QStringLiteral("SP"), QStringLiteral("SANTOS"),
                 QStringLiteral("DESPACHO")};
  NFe.compra = {QStringLiteral("EMP1"), QStringLiteral("PED1"), QStringLiteral("CONT1")};
  NFe.cana.safra = QStringLiteral("2023/2024");
  NFe.cana.ref = QStringLiteral("05/2024");
  NFe.cana.fordia.New() = {1, c("10")};
  NFe.cana.qTotMes = 10;
  NFe.cana.qTotAnt = 20;
  NFe.cana.qTotGer = 30;
  NFe.cana.deduc.New() = {QStringLiteral("DEDUCAO"), c("1")};
  NFe.cana.vFor = c("100");
  NFe.cana.vTotDed = c("1");
  NFe.cana.vLiqFor = c("99");
  NFe.infNFeSupl = {QStringLiteral("https://qr?p=1"), QStringLiteral("https://consulta")};
  NFe.signature.URI = QStringLiteral("#NFe") + QString(44, QLatin1Char('3'));
  NFe.signature.DigestValue = QStringLiteral("ZGlnZXN0");
  NFe.signature.SignatureValue = QStringLiteral("c2lnbmF0dXJl");
  NFe.signature.X509Certificate = QStringLiteral("Y2VydA==");
  NFe.procNFe.tpAmb = dfe::taHomologacao;
  NFe.procNFe.verAplic = QStringLiteral("SP_NFE_PL009_V4");
  NFe.procNFe.chNFe = QString(44, QLatin1Char('3'));
  NFe.procNFe.dhRecbto = dt(2024, 5, 17, 14, 5, 0);
  NFe.procNFe.nProt = QStringLiteral("135240000000001");
  NFe.procNFe.digVal = QStringLiteral("ZGlnZXN0");
  NFe.procNFe.cStat = 100;
  NFe.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
  NFe.procNFe.Versao = QStringLiteral("4.00");
  NFe.infRespTec = {
      QStringLiteral("11222333000181"), QStringLiteral("CONTATO"), QStringLiteral("a@b.com"), QStringLiteral("1133"), 1,
      QStringLiteral("aGFzaA==")};
  NFe.agropecuario.defensivo.New() = {QStringLiteral("REC1"), QStringLiteral("12345678909")};
  NFe.agropecuario.guiaTransito = {QStringLiteral("SP"), tpgGTA, QStringLiteral("1"), QStringLiteral("123")};
  NFe.infPAA = {QStringLiteral("11222333000181"), QStringLiteral("c2ln"), QStringLiteral("bW9k"),
                QStringLiteral("AQAB")};
}

void MontarNFeValida(TNFe &NFe, int itens, int modelo, const QDateTime &agora) {
  TIde &ide = NFe.Ide;
  ide.cUF = 35;
  ide.cNF = 20240517;
  ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
  ide.modelo = modelo;
  ide.serie = 1;
  ide.nNF = 1001;
  ide.dEmi = agora.addSecs(-60);
  ide.tpNF = dfe::tnSaida;
  ide.idDest = doInterna;
  ide.cMunFG = 3550308;
  ide.tpImp = modelo == 65 ? dfe::tiNFCe : dfe::tiRetrato;
  ide.tpEmis = dfe::teNormal;
  ide.tpAmb = dfe::taHomologacao;
  ide.finNFe = fnNormal;
  ide.indFinal = cfConsumidorFinal;
  ide.indPres = pcPresencial;
  ide.procEmi = dfe::peAplicativoContribuinte;
  ide.verProc = QStringLiteral("Tarvendo");
  NFe.infNFe.Versao = 4.00;
  NFe.infNFe.ID = QStringLiteral("NFe") + dfe::GerarChaveAcesso(35, ide.dEmi.date(), QStringLiteral("11222333000181"),
                                                                ide.serie, ide.nNF, 1, ide.cNF, modelo);

  TEmit &e = NFe.Emit;
  e.CNPJCPF = QStringLiteral("11222333000181");
  e.xNome = QStringLiteral("LOJA EXEMPLO LTDA");
  e.EnderEmit.xLgr = QStringLiteral("RUA A");
  e.EnderEmit.nro = QStringLiteral("100");
  e.EnderEmit.xBairro = QStringLiteral("CENTRO");
  e.EnderEmit.cMun = 3550308;
  e.EnderEmit.xMun = QStringLiteral("SAO PAULO");
  e.EnderEmit.UF = QStringLiteral("SP");
  e.EnderEmit.CEP = 1001000;
  e.IE = QStringLiteral("110042490114");
  e.IM = QStringLiteral("12345");
  e.CRT = crtRegimeNormal;

  TDest &d = NFe.Dest;
  d.CNPJCPF = QStringLiteral("12345678909");
  d.xNome = QStringLiteral("CONSUMIDOR");
  d.EnderDest.xLgr = QStringLiteral("RUA B");
  d.EnderDest.nro = QStringLiteral("1");
  d.EnderDest.xBairro = QStringLiteral("CENTRO");
  d.EnderDest.cMun = 3550308;
  d.EnderDest.xMun = QStringLiteral("SAO PAULO");
  d.EnderDest.UF = QStringLiteral("SP");
  d.indIEDest = dfe::inNaoContribuinte;

  TICMSTot &t = NFe.Total.ICMSTot;
  for (int i = 1; i <= itens; ++i) {
    TDetCollectionItem &det = NFe.Det.New();
    TProd &p = det.Prod;
    p.nItem = i;
    p.cProd = QString::number(i);
    p.cEAN = QStringLiteral("7891000315507");
    p.xProd = QStringLiteral("PRODUTO %1").arg(i);
    p.NCM = QStringLiteral("21069090");
    p.CFOP = QStringLiteral("5102");
    p.uCom = QStringLiteral("UN");
    p.qCom = Currency(2);
    p.vUnCom = 5;
    p.vProd = Currency(10);
    p.cEANTrib = QStringLiteral("7891000315507");
    p.uTrib = QStringLiteral("UN");
    p.qTrib = Currency(2);
    p.vUnTrib = 5;
    p.IndTot = itSomaTotalNFe;
    TImposto &im = det.Imposto;
    im.vTotTrib = Currency::fromString(QStringLiteral("1.5"));
    im.ICMS.orig = dfe::oeNacional;
    im.ICMS.CST = dfe::cst00;
    im.ICMS.modBC = dbiValorOperacao;
    im.ICMS.vBC = Currency(10);
    im.ICMS.pICMS = Currency(18);
    im.ICMS.vICMS = Currency::fromString(QStringLiteral("1.8"));
    im.PIS.CST = dfe::pis01;
    im.PIS.vBC = Currency(10);
    im.PIS.pPIS = Currency::fromString(QStringLiteral("1.65"));
    im.PIS.vPIS = Currency::fromString(QStringLiteral("0.17"));
    im.COFINS.CST = dfe::cof01;
    im.COFINS.vBC = Currency(10);
    im.COFINS.pCOFINS = Currency::fromString(QStringLiteral("7.6"));
    im.COFINS.vCOFINS = Currency::fromString(QStringLiteral("0.76"));
    t.vBC += im.ICMS.vBC;
    t.vICMS += im.ICMS.vICMS;
    t.vProd += p.vProd;
    t.vPIS += im.PIS.vPIS;
    t.vCOFINS += im.COFINS.vCOFINS;
    t.vTotTrib += im.vTotTrib;
  }
  t.vNF = t.vProd;
  NFe.Transp.modFrete = mfSemFrete;
  TpagCollectionItem &pg = NFe.pag.New();
  pg.indPag = ipVista;
  pg.tPag = fpDinheiro;
  pg.vPag = t.vNF;
}
