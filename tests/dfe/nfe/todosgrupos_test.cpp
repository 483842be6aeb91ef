// A document with every group of infNFe written: the tax-reform schema
// package accepts it and the reader gives back the same model.
#include "dfe/core/vorutimezone.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/nfe/pcnnfexmlreader.h"
#include "dfe/nfe/pcnnfexmlwriter.h"
#include "nfeexemplo.h"

#include <QFile>
#include <gtest/gtest.h>

#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorudfeutil.h"
#include "fakes/testpki.h"

using namespace nfe;

namespace {

Currency c(const char *v) { return Currency::fromString(QString::fromLatin1(v)); }
QDateTime dia(int a, int m, int d) { return QDateTime(QDate(a, m, d), QTime(0, 0)); }

const QString kChave =
    dfe::GerarChaveAcesso(35, QDate(2026, 3, 1), QStringLiteral("11222333000181"), 1, 2002, 1, 12345678, 55);

// A RECOPI number whose two check digits hold.
QString recopi() {
  const QString base = QStringLiteral("202603201234567890");
  for (int a = 0; a < 10; ++a)
    for (int b = 0; b < 10; ++b) {
      const QString n = base + QString::number(a) + QString::number(b);
      if (dfe::ValidarNRECOPI(n)) return n;
    }
  return QString();
}

std::unique_ptr<dfe::TDFeSSL> assinador() {
  auto ssl = std::make_unique<dfe::TDFeSSL>();
  ssl->SetSSLCryptLib(dfe::cryOpenSSL);
  ssl->SetSSLXmlSignLib(dfe::xsLibXml2);
  const fakes::CompanyCertificateOptions o;
  ssl->SetDadosPFX(fakes::TestPki::shared().companyPkcs12(o));
  ssl->SetSenha(o.password.toUtf8());
  return ssl;
}

// One item per kind of specific product (the layout lets an item carry one),
// a service item, and every optional group of the document.
void MontarTodosGrupos(TNFe &n) {
  MontarNFeValida(n, 6, 55, QDateTime(QDate(2026, 3, 20), QTime(9, 30)));
  TIde &ide = n.Ide;
  ide.indPag = ipNenhum;
  ide.dSaiEnt = QDateTime(QDate(2026, 3, 20), QTime(11, 0));
  ide.dPrevEntrega = dia(2026, 3, 25);
  ide.cMunFGIBS = 3550308;
  ide.indIntermed = iiOperacaoComIntermediador;
  TNFrefCollectionItem &r1 = ide.NFref.New();
  r1.refNFe = kChave;
  TNFrefCollectionItem &r2 = ide.NFref.New();
  r2.RefNF = {35, QStringLiteral("2403"), QStringLiteral("11222333000181"), 1, 2, 345};
  TNFrefCollectionItem &r3 = ide.NFref.New();
  r3.RefNFP.cUF = 35;
  r3.RefNFP.AAMM = QStringLiteral("2403");
  r3.RefNFP.CNPJCPF = QStringLiteral("12345678909");
  r3.RefNFP.IE = QStringLiteral("110042490114");
  r3.RefNFP.modelo = QStringLiteral("4");
  r3.RefNFP.serie = 1;
  r3.RefNFP.nNF = 77;
  TNFrefCollectionItem &r4 = ide.NFref.New();
  r4.RefECF = {ECFModRef2D, QStringLiteral("001"), QStringLiteral("000123")};
  ide.gCompraGov.tpEnteGov = dfe::tcgUniao;
  ide.gCompraGov.pRedutor = 10;
  ide.gCompraGov.tpOperGov = dfe::togFornecimento;
  ide.gPagAntecipado.refNFe.New().refDFEChave = kChave;

  n.Emit.xFant = QStringLiteral("LOJA");
  n.Emit.EnderEmit.fone = QStringLiteral("1133334444");
  n.Emit.IEST = QStringLiteral("123456789");
  n.Emit.CNAE = QStringLiteral("4751201");
  n.Dest.Email = QStringLiteral("cliente@exemplo.com.br");

  TLocal &ret = n.Retirada;
  ret.CNPJCPF = QStringLiteral("11222333000181");
  ret.xNome = QStringLiteral("DEPOSITO");
  ret.xLgr = QStringLiteral("RUA C");
  ret.nro = QStringLiteral("5");
  ret.xBairro = QStringLiteral("CENTRO");
  ret.cMun = 3550308;
  ret.xMun = QStringLiteral("SAO PAULO");
  ret.UF = QStringLiteral("SP");
  ret.CEP = 1001000;
  ret.cPais = 1058;
  ret.xPais = QStringLiteral("BRASIL");
  n.Entrega = ret;
  n.Entrega.xNome = QStringLiteral("CLIENTE");
  n.autXML.New().CNPJCPF = QStringLiteral("11222333000181");

  // Item 1: vehicle, import, export, traceability, ICMS 10, IPI taxed, II.
  TDetCollectionItem &i1 = n.Det.Items(0);
  i1.Prod.CFOP = QStringLiteral("5102");
  i1.Prod.CEST = QStringLiteral("0100300");
  i1.Prod.indEscala = ieRelevante;
  i1.Prod.cBenef = QStringLiteral("SP123456");
  TCredPresumidoCollectionItem &cp = i1.Prod.CredPresumido.New();
  cp.cCredPresumido = QStringLiteral("SP654321");
  cp.pCredPresumido = 3;
  cp.vCredPresumido = 0.3;
  i1.Prod.NVE.New().NVE = QStringLiteral("AA0001");
  i1.Prod.vFrete = c("1.00");
  i1.Prod.vDesc = c("0.50");
  TDICollectionItem &di = i1.Prod.DI.New();
  di.nDi = QStringLiteral("2400001");
  di.dDi = dia(2026, 3, 1);
  di.xLocDesemb = QStringLiteral("SANTOS");
  di.UFDesemb = QStringLiteral("SP");
  di.dDesemb = dia(2026, 3, 2);
  di.tpViaTransp = tvMaritima;
  di.vAFRMM = c("12.34");
  di.tpIntermedio = tiContaPropria;
  di.cExportador = QStringLiteral("EXP01");
  TAdiCollectionItem &ad = di.adi.New();
  ad.nAdicao = 1;
  ad.nSeqAdi = 1;
  ad.cFabricante = QStringLiteral("FAB01");
  TdetExportCollectionItem &ex = i1.Prod.detExport.New();
  ex.nRE = QStringLiteral("000000000000");
  ex.chNFe = kChave;
  ex.qExport = c("2.0000");
  i1.Prod.xPed = QStringLiteral("PED1");
  i1.Prod.nItemPed = QStringLiteral("1");
  TRastroCollectionItem &ra = i1.Prod.rastro.New();
  ra.nLote = QStringLiteral("L1");
  ra.qLote = c("2.000");
  ra.dFab = dia(2026, 1, 1);
  ra.dVal = dia(2027, 1, 1);
  TveicProd &v = i1.Prod.veicProd;
  v.chassi = QStringLiteral("9BWZZZ377VT004251");
  v.cCor = QStringLiteral("1");
  v.xCor = QStringLiteral("PRATA");
  v.pot = QStringLiteral("100");
  v.Cilin = QStringLiteral("1600");
  v.pesoL = QStringLiteral("1000");
  v.pesoB = QStringLiteral("1100");
  v.nSerie = QStringLiteral("123");
  v.tpComb = QStringLiteral("16");
  v.nMotor = QStringLiteral("MOTOR1");
  v.CMT = QStringLiteral("1500.0000");
  v.dist = QStringLiteral("2500");
  v.anoMod = 2026;
  v.anoFab = 2025;
  v.tpPint = QStringLiteral("S");
  v.tpVeic = 6;
  v.espVeic = 1;
  v.VIN = QStringLiteral("N");
  v.cMod = QStringLiteral("123456");
  v.cCorDENATRAN = QStringLiteral("10");
  v.lota = 5;
  v.tpRest = 0;
  TICMS &ic1 = i1.Imposto.ICMS;
  ic1.CST = dfe::cst10;
  ic1.modBCST = dbisMargemValorAgregado;
  ic1.pMVAST = c("40");
  ic1.vBCST = c("14");
  ic1.pICMSST = c("18");
  ic1.vICMSST = c("0.72");
  ic1.motDesICMS = TpcnMotivoDesoneracaoICMS(NaoInformado);
  ic1.motDesICMSST = TpcnMotivoDesoneracaoICMS(NaoInformado);
  TIPI &ipi = i1.Imposto.IPI;
  ipi.cEnq = QStringLiteral("999");
  ipi.CST = ipi50;
  ipi.vBC = c("10");
  ipi.pIPI = c("5");
  ipi.vIPI = c("0.50");
  i1.Imposto.II = {c("10"), c("1"), c("2"), c("0.5")};
  i1.Imposto.PISST = {c("10"), c("1.65"), Currency(), Currency(), c("0.17"), ispPISSTCompoe};
  i1.Imposto.COFINSST.vBC = c("10");
  i1.Imposto.COFINSST.pCOFINS = c("7.6");
  i1.Imposto.COFINSST.vCOFINS = c("0.76");
  i1.Imposto.COFINSST.indSomaCOFINSST = iscCOFINSSTCompoe;
  i1.Imposto.ICMSUFDest = {c("10"), c("10"), c("2"), c("18"), c("12"), c("100"), c("0.2"), c("0.6"), Currency()};
  i1.Imposto.ISel = {QStringLiteral("000"), QStringLiteral("000001"), 10, 1, 0, QStringLiteral("UN"), 2, 0.1};
  TIBSCBS &ib = i1.Imposto.IBSCBS;
  ib.CST = dfe::cst000;
  ib.cClassTrib = QStringLiteral("000001");
  ib.gIBSCBS.vBC = 10;
  ib.gIBSCBS.gIBSUF = {0.1, {}, {}, {10, 0.09}, 0.01};
  ib.gIBSCBS.gIBSMun = {0.05, {}, {}, {10, 0.045}, 0.01};
  ib.gIBSCBS.vIBS = 0.02;
  ib.gIBSCBS.gCBS.pCBS = 0.9;
  ib.gIBSCBS.gCBS.gRed = {10, 0.81};
  ib.gIBSCBS.gCBS.vCBS = 0.08;
  ib.gIBSCBS.gTribCompraGov = {0.1, 0.01, 0.05, 0.01, 0.9, 0.09};
  ib.gCredPresOper.vBCCredPres = 10;
  ib.gCredPresOper.cCredPres = dfe::cp01;
  ib.gCredPresOper.gIBSCredPres.pCredPres = 1;
  ib.gCredPresOper.gIBSCredPres.vCredPres = 0.1;
  i1.infAdProd = QStringLiteral("ITEM COM VEICULO");
  i1.obsCont = {QStringLiteral("CAMPO"), QStringLiteral("TEXTO")};
  i1.obsFisco = {QStringLiteral("FISCO"), QStringLiteral("TEXTO FISCO")};
  i1.vItem = c("10.00");
  i1.DFeReferenciado = {kChave, 1};

  // Item 2: medicine, ICMS 20 with relief, PIS and COFINS by quantity.
  TDetCollectionItem &i2 = n.Det.Items(1);
  TMedCollectionItem &m = i2.Prod.med.New();
  m.cProdANVISA = QStringLiteral("1234567890123");
  m.vPMC = c("12.00");
  TICMS &ic2 = i2.Imposto.ICMS;
  ic2.CST = dfe::cst20;
  ic2.pRedBC = c("10");
  ic2.vICMSDeson = c("0.20");
  ic2.motDesICMS = mdiOutros;
  ic2.indDeduzDeson = dfe::tieSim;
  ic2.modBCST = TpcnDeterminacaoBaseIcmsST(NaoInformado);
  ic2.motDesICMSST = TpcnMotivoDesoneracaoICMS(NaoInformado);
  i2.Imposto.PIS = {dfe::pis03, Currency(), Currency(), c("0.17"), c("2"), c("0.085")};
  i2.Imposto.COFINS = TCOFINS();
  i2.Imposto.COFINS.CST = dfe::cof03;
  i2.Imposto.COFINS.qBCProd = c("2");
  i2.Imposto.COFINS.vAliqProd = c("0.38");
  i2.Imposto.COFINS.vCOFINS = c("0.76");
  i2.pDevol = c("50");
  i2.vIPIDevol = c("0.25");

  // Item 3: weapon, ICMS 60 retained.
  TDetCollectionItem &i3 = n.Det.Items(2);
  i3.Prod.arma.New() = {taUsoPermitido, QStringLiteral("S1"), QStringLiteral("C1"), QStringLiteral("PISTOLA")};
  TICMS &ic3 = i3.Imposto.ICMS;
  ic3 = TICMS();
  ic3.CST = dfe::cst60;
  ic3.vBCSTRet = c("10");
  ic3.pST = c("18");
  ic3.vICMSSubstituto = c("1");
  ic3.vICMSSTRet = c("0.8");
  ic3.modBC = TpcnDeterminacaoBaseIcms(dbiNenhum);
  ic3.modBCST = TpcnDeterminacaoBaseIcmsST(NaoInformado);
  ic3.motDesICMS = ic3.motDesICMSST = TpcnMotivoDesoneracaoICMS(NaoInformado);
  ic3.orig = dfe::oeNacional;

  // Item 4: fuel with its meter, monophasic ICMS 61 and IBS/CBS 620.
  TDetCollectionItem &i4 = n.Det.Items(3);
  TComb &cb = i4.Prod.comb;
  cb.cProdANP = 210203001;
  cb.descANP = QStringLiteral("GLP");
  cb.pGLP = c("100");
  cb.pGNn = Currency();
  cb.pGNi = Currency();
  cb.vPart = c("5");
  cb.CODIF = QStringLiteral("123");
  cb.qTemp = c("2");
  cb.UFcons = QStringLiteral("SP");
  cb.CIDE = {c("2"), c("0.1"), c("0.2")};
  cb.encerrante = {1, 2, 3, c("100.000"), c("102.000")};
  cb.pBio = c("10");
  cb.origComb.New() = {iiNacional, 35, c("100")};
  TICMS &ic4 = i4.Imposto.ICMS;
  ic4 = TICMS();
  ic4.CST = dfe::cst61;
  ic4.qBCMonoRet = c("2");
  ic4.adRemICMSRet = c("1.2");
  ic4.vICMSMonoRet = c("2.40");
  ic4.modBC = TpcnDeterminacaoBaseIcms(dbiNenhum);
  ic4.modBCST = TpcnDeterminacaoBaseIcmsST(NaoInformado);
  ic4.motDesICMS = ic4.motDesICMSST = TpcnMotivoDesoneracaoICMS(NaoInformado);
  TIBSCBS &ib4 = i4.Imposto.IBSCBS;
  ib4.CST = dfe::cst620;
  ib4.cClassTrib = QStringLiteral("620001");
  ib4.gIBSCBSMono.gMonoPadrao = {2, 0.1, 0.2, 0.2, 0.4};
  ib4.gIBSCBSMono.vTotIBSMonoItem = 0.2;
  ib4.gIBSCBSMono.vTotCBSMonoItem = 0.4;

  // Item 5: RECOPI paper, Simples Nacional 900 path not used: ICMS 90.
  TDetCollectionItem &i5 = n.Det.Items(4);
  i5.Prod.nRECOPI = recopi();
  TICMS &ic5 = i5.Imposto.ICMS;
  ic5.CST = dfe::cst90;
  ic5.cBenefRBC = QStringLiteral("SP000001");
  ic5.modBCST = TpcnDeterminacaoBaseIcmsST(NaoInformado);
  ic5.motDesICMS = ic5.motDesICMSST = TpcnMotivoDesoneracaoICMS(NaoInformado);
  TIBSCBS &ib5 = i5.Imposto.IBSCBS;
  ib5.CST = dfe::cst811;
  ib5.cClassTrib = QStringLiteral("811001");
  ib5.gAjusteCompet = {dia(2026, 3, 1), 1, 2};

  // Item 6: a service under ISSQN.
  TDetCollectionItem &i6 = n.Det.Items(5);
  i6.Prod.CFOP = QStringLiteral("5933");
  i6.Prod.NCM = QStringLiteral("00");
  i6.Imposto.ICMS = TICMS(); // a service item carries no ICMS
  TISSQN &s = i6.Imposto.ISSQN;
  s.vBC = c("10");
  s.vAliq = c("5");
  s.vISSQN = c("0.5");
  s.cMunFG = 3550308;
  s.cListServ = QStringLiteral("14.01");
  s.vDeducao = c("1");
  s.indISS = iiExigivel;
  s.cServico = QStringLiteral("1401");
  s.cMun = 3550308;
  s.cPais = 1058;
  s.indIncentivo = dfe::iiNao;

  TTotal &t = n.Total;
  t.ICMSTot.vFCPUFDest = c("0.20");
  t.ICMSTot.vICMSUFDest = c("0.60");
  t.ICMSTot.qBCMonoRet = c("2");
  t.ICMSTot.vICMSMonoRet = c("2.40");
  t.ICMSTot.vII = c("2");
  t.ICMSTot.vIPI = c("0.5");
  t.ICMSTot.vIPIDevol = c("0.25");
  t.ISSQNtot.vServ = c("10");
  t.ISSQNtot.vBC = c("10");
  t.ISSQNtot.vISS = c("0.5");
  t.ISSQNtot.dCompet = dia(2026, 3, 20);
  t.ISSQNtot.cRegTrib = dfe::RTISSMEEPP;
  t.retTrib.vRetPIS = c("0.65");
  t.retTrib.vIRRF = c("1.5");
  t.ISTot.vIS = 0.1;
  t.IBSCBSTot.vBCIBSCBS = 10;
  t.IBSCBSTot.gIBS.gIBSUFTot.vIBSUF = 0.01;
  t.IBSCBSTot.gIBS.gIBSMunTot.vIBSMun = 0.01;
  t.IBSCBSTot.gIBS.vIBS = 0.02;
  t.IBSCBSTot.gCBS.vCBS = 0.08;
  t.IBSCBSTot.gMono.vIBSMono = 0.2;
  t.IBSCBSTot.gMono.vCBSMono = 0.4;
  t.vNFTot = 60.5;

  TTransp &tr = n.Transp;
  tr.modFrete = mfContaDestinatario;
  tr.Transporta = {QStringLiteral("11222333000181"), QStringLiteral("TRANSPORTES"), QStringLiteral("ISENTO"),
                   QStringLiteral("RUA D, 1"),       QStringLiteral("SAO PAULO"),   QStringLiteral("SP")};
  tr.retTransp = {c("100"), c("100"), c("12"), c("12"), QStringLiteral("5353"), 3550308};
  tr.veicTransp = {QStringLiteral("ABC1234"), QStringLiteral("SP"), QStringLiteral("RNTC1")};
  tr.Reboque.New() = {QStringLiteral("XYZ9876"), QStringLiteral("SP"), QString()};
  TVolCollectionItem &vol = tr.Vol.New();
  vol.qVol = 2;
  vol.esp = QStringLiteral("CAIXA");
  vol.marca = QStringLiteral("MARCA");
  vol.nVol = QStringLiteral("1-2");
  vol.pesoL = c("12.5");
  vol.pesoB = c("13");
  vol.Lacres.New().nLacre = QStringLiteral("LACRE1");

  n.Cobr.Fat = {QStringLiteral("FAT1"), c("60"), Currency(), c("60")};
  n.Cobr.Dup.New() = {QStringLiteral("001"), dia(2026, 4, 20), c("60")};
  TpagCollectionItem &pg = n.pag.Items(0);
  pg.indPag = ipVista;
  TpagCollectionItem &cartao = n.pag.New();
  cartao.indPag = ipVista;
  cartao.tPag = fpCartaoCredito;
  cartao.vPag = c("5");
  cartao.tpIntegra = dfe::tiPagNaoIntegrado;
  cartao.CNPJ = QStringLiteral("11222333000181");
  cartao.tBand = bcVisa;
  cartao.cAut = QStringLiteral("AUT1");
  n.pag.vTroco = c("5");
  n.infIntermed = {QStringLiteral("11222333000181"), QStringLiteral("LOJA-ONLINE")};
  n.InfAdic.infAdFisco = QStringLiteral("FISCO");
  n.InfAdic.infCpl = QStringLiteral("COMPLEMENTO");
  n.InfAdic.obsCont.New() = {QStringLiteral("CAMPO"), QStringLiteral("TEXTO")};
  n.InfAdic.obsFisco.New() = {QStringLiteral("CAMPOF"), QStringLiteral("TEXTOF")};
  n.InfAdic.procRef.New() = {QStringLiteral("PROC1"), ipSEFAZ, taTermoAcordo};
  n.exporta.UFSaidaPais = QStringLiteral("SP");
  n.exporta.xLocExporta = QStringLiteral("PORTO DE SANTOS");
  n.exporta.xLocDespacho = QStringLiteral("SANTOS");
  n.compra = {QStringLiteral("EMP1"), QStringLiteral("PED1"), QStringLiteral("CONT1")};
  n.cana.safra = QStringLiteral("2025/2026");
  n.cana.ref = QStringLiteral("03/2026");
  n.cana.fordia.New() = {1, c("10")};
  n.cana.qTotMes = 10;
  n.cana.qTotGer = 10;
  n.cana.deduc.New() = {QStringLiteral("TAXA"), c("1")};
  n.cana.vFor = c("100");
  n.cana.vTotDed = c("1");
  n.cana.vLiqFor = c("99");
  n.infRespTec = {QStringLiteral("11222333000181"),
                  QStringLiteral("SUPORTE"),
                  QStringLiteral("a@b.com.br"),
                  QStringLiteral("1133334444"),
                  0,
                  QString()};
  n.agropecuario.defensivo.New() = {QStringLiteral("REC1"), QStringLiteral("12345678909")};
}

} // namespace

TEST(TodosOsGrupos, EsquemaDaReformaAceitaELidoDeVoltaIgual) {
  dfe::TTimeZoneConf fuso = dfe::TimeZoneConfGlobal();
  dfe::TimeZoneConfGlobal().setModoDeteccao(dfe::tzManual);
  dfe::TimeZoneConfGlobal().setTimeZoneStr(QStringLiteral("-03:00"));

  TNFe n;
  MontarTodosGrupos(n);
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_TRUE(w.ListaDeAlertas.isEmpty()) << w.ListaDeAlertas.join(QLatin1Char('\n')).toStdString();
  const QString xml = QString::fromUtf8(w.Document()->Xml());
  // The document's text is libxml2's own serialisation of its tree (with
  // an option that changes nothing in an XML document, the document hands
  // the writing to libxml2).
  {
    dfe::TVORuXmlDocument &doc = *w.Document();
    const dfe::TSaveOptions proprias = doc.SaveOptions();
    doc.SetSaveOptions(proprias | dfe::soAsXml);
    EXPECT_EQ(QString::fromUtf8(doc.Xml()), xml);
    doc.SetSaveOptions(proprias);
  }
  for (const char *grupo : {"<NFref>",
                            "<refNF>",
                            "<refNFP>",
                            "<refECF>",
                            "<gCompraGov>",
                            "<gPagAntecipado>",
                            "<retirada>",
                            "<entrega>",
                            "<autXML>",
                            "<gCred>",
                            "<DI>",
                            "<adi>",
                            "<detExport>",
                            "<exportInd>",
                            "<rastro>",
                            "<veicProd>",
                            "<med>",
                            "<arma>",
                            "<comb>",
                            "<encerrante>",
                            "<origComb>",
                            "<nRECOPI>",
                            "<ICMS10>",
                            "<ICMS20>",
                            "<ICMS60>",
                            "<ICMS61>",
                            "<ICMS90>",
                            "<IPITrib>",
                            "<II>",
                            "<PISST>",
                            "<COFINSST>",
                            "<ICMSUFDest>",
                            "<ISSQN>",
                            "<IS>",
                            "<IBSCBS>",
                            "<gIBSCBS>",
                            "<gTribCompraGov>",
                            "<gIBSCBSMono>",
                            "<gAjusteCompet>",
                            "<gCredPresOper>",
                            "<impostoDevol>",
                            "<obsItem>",
                            "<DFeReferenciado>",
                            "<ISSQNtot>",
                            "<retTrib>",
                            "<ISTot>",
                            "<IBSCBSTot>",
                            "<vNFTot>",
                            "<transporta>",
                            "<retTransp>",
                            "<veicTransp>",
                            "<reboque>",
                            "<lacres>",
                            "<fat>",
                            "<dup>",
                            "<card>",
                            "<vTroco>",
                            "<infIntermed>",
                            "<procRef>",
                            "<exporta>",
                            "<compra>",
                            "<forDia",
                            "<deduc>",
                            "<infRespTec>",
                            "<agropecuario>"})
    EXPECT_TRUE(xml.contains(QLatin1String(grupo))) << grupo;

  auto ssl = assinador();
  QString erro;
  EXPECT_TRUE(ssl->Validar(ssl->Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe")),
                           QStringLiteral(TARVENDO_SCHEMAS_DIR "/NFe_PL_010/nfe_v4.00.xsd"), erro))
      << erro.toStdString() << "\n"
      << xml.toStdString();

  TNFe lido;
  TNFeXmlReader r(&lido);
  r.Arquivo = xml;
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(lido.Ide, n.Ide);
  EXPECT_EQ(lido.Emit, n.Emit);
  EXPECT_EQ(lido.Dest, n.Dest);
  EXPECT_EQ(lido.Retirada, n.Retirada);
  EXPECT_EQ(lido.Entrega, n.Entrega);
  EXPECT_EQ(lido.autXML, n.autXML);
  ASSERT_EQ(lido.Det.Count(), n.Det.Count());
  for (int i = 0; i < n.Det.Count(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(lido.Det.Items(i).Prod, n.Det.Items(i).Prod);
    EXPECT_EQ(lido.Det.Items(i).Imposto.ICMS, n.Det.Items(i).Imposto.ICMS);
    EXPECT_EQ(lido.Det.Items(i).Imposto, n.Det.Items(i).Imposto);
    EXPECT_EQ(lido.Det.Items(i), n.Det.Items(i));
  }
  EXPECT_EQ(lido.Total, n.Total);
  EXPECT_EQ(lido.Transp, n.Transp);
  EXPECT_EQ(lido.Cobr, n.Cobr);
  EXPECT_EQ(lido.pag, n.pag);
  EXPECT_EQ(lido.infIntermed, n.infIntermed);
  EXPECT_EQ(lido.InfAdic, n.InfAdic);
  EXPECT_EQ(lido.exporta, n.exporta);
  EXPECT_EQ(lido.compra, n.compra);
  EXPECT_EQ(lido.cana, n.cana);
  EXPECT_EQ(lido.agropecuario, n.agropecuario);
  EXPECT_EQ(lido, n);

  // Written again from what was read, the document is the same text.
  TNFeXmlWriter w2(lido);
  w2.GerarXml();
  EXPECT_EQ(QString::fromUtf8(w2.Document()->Xml()), xml);

  dfe::TimeZoneConfGlobal() = fuso;
}
