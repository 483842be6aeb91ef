#pragma once
// The NF-e / NFC-e (layout 4.00, with the IBS/CBS groups of the tax reform)
// in memory: one plain class per group of the layout. Sub-groups are held by
// value, so they exist exactly as long as their owner and are never absent;
// lists own their items. Copying (Assign, or plain assignment) is deep, and
// == compares every field, so a copy can be checked field by field.
//
// Value types: text QString; int int; fixed4 Currency (exact sums); real
// double; date-time QDateTime (null: not set); flag bool.
#include "dfe/core/vorudfeconversao.h"
#include "dfe/core/vorusignature.h"
#include "dfe/nfe/pcnconversaonfe.h"
#include "dfe/nfe/pcnprocnfe.h"
#include "dfe/nfe/voruobjectlist.h"
#include "platform/rtl/currency.h"

#include <QDateTime>
#include <QString>

namespace nfe {

using dfe::TcCredPres;
using dfe::TCSOSNIcms;
using dfe::TCSTCofins;
using dfe::TCSTIBSCBS;
using dfe::TCSTIcms;
using dfe::TCSTPis;
using dfe::TIndicadorEx;
using dfe::TindIEDest;
using dfe::TindIncentivo;
using dfe::TOrigemMercadoria;
using dfe::TRegTribISSQN;
using dfe::TTipoNFe;
using dfe::TtpALCZFMCBS;
using dfe::TtpEnteGov;
using dfe::TtpIntegra;
using dfe::TtpOperGov;
using dfe::TVORuProcessoEmissao;
using dfe::TVORuTipoAmbiente;
using dfe::TVORuTipoEmissao;
using dfe::TVORuTipoImpressao;

// Deep copy and field-by-field comparison of a group.
#define NFE_GRUPO(T)                                                                                                   \
  void Assign(const T &Source) { *this = Source; }                                                                     \
  bool operator==(const T &) const = default;

// ---------------------------------------------------------------- identification

struct TinfNFe {
  QString ID;
  double Versao = 0;
  NFE_GRUPO(TinfNFe)
};

struct TRefNF {
  int cUF = 0;
  QString AAMM;
  QString CNPJ;
  int modelo = 0;
  int serie = 0;
  int nNF = 0;
  NFE_GRUPO(TRefNF)
};

struct TRefECF {
  TpcnECFModRef modelo = ECFModRefVazio;
  QString nECF;
  QString nCOO;
  NFE_GRUPO(TRefECF)
};

struct TRefNFP {
  int cUF = 0;
  QString AAMM;
  QString CNPJCPF;
  QString IE;
  QString modelo;
  int serie = 0;
  int nNF = 0;
  NFE_GRUPO(TRefNFP)
};

struct TNFrefCollectionItem {
  QString refNFe;
  QString refNFeSig;
  QString refCTe;
  TRefNF RefNF;
  TRefECF RefECF;
  TRefNFP RefNFP;
  NFE_GRUPO(TNFrefCollectionItem)
};
using TNFrefCollection = TVORuObjectList<TNFrefCollectionItem>;

struct TDFErefCollectionItem {
  QString refDFEChave;
  NFE_GRUPO(TDFErefCollectionItem)
};
// No Add on this list in the layout's model: New only.
class TDFErefCollection : public TVORuObjectList<TDFErefCollectionItem> {
public:
  TDFErefCollectionItem &Add() = delete;
};

struct TgCompraGov {
  TtpEnteGov tpEnteGov = dfe::tcgNenhum;
  double pRedutor = 0;
  TtpOperGov tpOperGov = dfe::togNenhum;
  TDFErefCollection refDFeAnt;
  NFE_GRUPO(TgCompraGov)
};

struct TgPagAntecipado {
  TDFErefCollection refNFe;
  NFE_GRUPO(TgPagAntecipado)
};

struct TIde {
  int cUF = 0;
  int cNF = 0;
  QString natOp;
  TpcnIndicadorPagamento indPag = ipVista;
  int modelo = 0;
  int serie = 0;
  int nNF = 0;
  QDateTime dEmi;
  QDateTime dSaiEnt;
  QDateTime hSaiEnt;
  TTipoNFe tpNF = dfe::tnEntrada;
  TpcnDestinoOperacao idDest = doInterna;
  int cMunFG = 0;
  TNFrefCollection NFref;
  TVORuTipoImpressao tpImp = dfe::tiSemGeracao;
  TVORuTipoEmissao tpEmis = dfe::teNormal;
  int cDV = 0;
  TVORuTipoAmbiente tpAmb = dfe::taProducao;
  TpcnFinalidadeNFe finNFe = fnNormal;
  TpcnConsumidorFinal indFinal = cfNao;
  TpcnPresencaComprador indPres = pcNao;
  TindIntermed indIntermed = iiSemOperacao;
  QString cIndOp;
  TVORuProcessoEmissao procEmi = dfe::peAplicativoContribuinte;
  QString verProc;
  QDateTime dhCont;
  QString xJust;
  QDateTime dPrevEntrega;
  int cMunFGIBS = 0;
  TtpNFDebito tpNFDebito = tdNenhum;
  TtpNFCredito tpNFCredito = tcNenhum;
  TgCompraGov gCompraGov;
  TgPagAntecipado gPagAntecipado;
  NFE_GRUPO(TIde)
};

// ---------------------------------------------------------------- parties

// The issuer's and the recipient's address share one shape.
struct TEndereco {
  QString xLgr;
  QString nro;
  QString xCpl;
  QString xBairro;
  int cMun = 0;
  QString xMun;
  QString UF;
  int CEP = 0;
  int cPais = 1058;
  QString xPais = QStringLiteral("BRASIL");
  QString fone;
  NFE_GRUPO(TEndereco)
};
using TenderEmit = TEndereco;
using TEnderDest = TEndereco;

struct TEmit {
  QString CNPJCPF;
  QString xNome;
  QString xFant;
  TenderEmit EnderEmit;
  QString IE;
  QString IEST;
  QString IM;
  QString CNAE;
  TpcnCRT CRT = crtRegimeNormal;
  QString ISUFEmit;
  NFE_GRUPO(TEmit)
};

struct TAvulsa {
  QString CNPJ;
  QString xOrgao;
  QString matr;
  QString xAgente;
  QString fone;
  QString UF;
  QString nDAR;
  QDateTime dEmi;
  Currency vDAR;
  QString repEmi;
  QDateTime dPag;
  NFE_GRUPO(TAvulsa)
};

struct TDest {
  QString CNPJCPF;
  QString idEstrangeiro;
  QString xNome;
  TEnderDest EnderDest;
  TindIEDest indIEDest = dfe::inContribuinte;
  QString IE;
  QString ISUF;
  QString IM;
  QString Email;
  NFE_GRUPO(TDest)
};

// The pick-up and delivery places share one shape; their country starts empty.
struct TLocal {
  QString CNPJCPF;
  QString xNome;
  QString xLgr;
  QString nro;
  QString xCpl;
  QString xBairro;
  int cMun = 0;
  QString xMun;
  QString UF;
  int CEP = 0;
  int cPais = 0;
  QString xPais;
  QString fone;
  QString Email;
  QString IE;
  NFE_GRUPO(TLocal)
};
using TRetirada = TLocal;
using TEntrega = TLocal;

struct TautXMLCollectionItem {
  QString CNPJCPF;
  NFE_GRUPO(TautXMLCollectionItem)
};
using TautXMLCollection = TVORuObjectList<TautXMLCollectionItem>;

// ---------------------------------------------------------------- item taxes

struct TICMS {
  TOrigemMercadoria orig = dfe::oeNacional;
  TCSTIcms CST = dfe::cstVazio;
  TCSOSNIcms CSOSN = dfe::csosnVazio;
  TpcnDeterminacaoBaseIcms modBC = dbiMargemValorAgregado;
  Currency pRedBC;
  Currency vBC;
  Currency pICMS;
  Currency vICMS;
  TpcnDeterminacaoBaseIcmsST modBCST = dbisPrecoTabelado;
  Currency pMVAST;
  Currency pRedBCST;
  Currency vBCST;
  Currency pICMSST;
  Currency vICMSST;
  QString UFST;
  Currency pBCOp;
  Currency vBCSTRet;
  Currency vICMSSTRet;
  TpcnMotivoDesoneracaoICMS motDesICMS = mdiTaxi;
  Currency pCredSN;
  Currency vCredICMSSN;
  Currency vBCSTDest;
  Currency vICMSSTDest;
  Currency vICMSDeson;
  Currency vICMSOp;
  Currency pDif;
  Currency vICMSDif;
  Currency vBCFCP;
  Currency pFCP;
  Currency vFCP;
  Currency vBCFCPST;
  Currency pFCPST;
  Currency vFCPST;
  Currency vBCFCPSTRet;
  Currency pFCPSTRet;
  Currency vFCPSTRet;
  Currency pST;
  Currency pRedBCEfet;
  Currency vBCEfet;
  Currency pICMSEfet;
  Currency vICMSEfet;
  Currency vICMSSubstituto;
  Currency vICMSSTDeson;
  TpcnMotivoDesoneracaoICMS motDesICMSST = mdiTaxi;
  Currency pFCPDif;
  Currency vFCPDif;
  Currency vFCPEfet;
  Currency adRemICMS;
  Currency vICMSMono;
  Currency qBCMono;
  Currency adRemICMSReten;
  Currency vICMSMonoReten;
  Currency qBCMonoReten;
  Currency pRedAdRem;
  TmotRedAdRem motRedAdRem = motTranspColetivo;
  Currency vICMSMonoOp;
  Currency vICMSMonoDif;
  Currency adRemICMSRet;
  Currency vICMSMonoRet;
  Currency qBCMonoRet;
  TIndicadorEx indDeduzDeson = dfe::tieNenhum;
  QString cBenefRBC;
  NFE_GRUPO(TICMS)
};

struct TICMSUFDest {
  Currency vBCUFDest;
  Currency vBCFCPUFDest;
  Currency pFCPUFDest;
  Currency pICMSUFDest;
  Currency pICMSInter;
  Currency pICMSInterPart;
  Currency vFCPUFDest;
  Currency vICMSUFDest;
  Currency vICMSUFRemet;
  NFE_GRUPO(TICMSUFDest)
};

struct TIPI {
  QString clEnq;
  QString CNPJProd;
  QString cSelo;
  int qSelo = 0;
  QString cEnq;
  TpcnCstIpi CST = ipi00;
  Currency vBC;
  Currency qUnid;
  Currency vUnid;
  Currency pIPI;
  Currency vIPI;
  NFE_GRUPO(TIPI)
};

struct TII {
  Currency vBc;
  Currency vDespAdu;
  Currency vII;
  Currency vIOF;
  NFE_GRUPO(TII)
};

struct TPIS {
  TCSTPis CST = dfe::pis01;
  Currency vBC;
  Currency pPIS;
  Currency vPIS;
  Currency qBCProd;
  Currency vAliqProd;
  NFE_GRUPO(TPIS)
};

struct TPISST {
  Currency vBc;
  Currency pPis;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vPIS;
  TIndSomaPISST indSomaPISST = ispNenhum;
  NFE_GRUPO(TPISST)
};

struct TCOFINS {
  TCSTCofins CST = dfe::cof01;
  Currency vBC;
  Currency pCOFINS;
  Currency vCOFINS;
  Currency vBCProd;
  Currency vAliqProd;
  Currency qBCProd;
  NFE_GRUPO(TCOFINS)
};

struct TCOFINSST {
  Currency vBC;
  Currency pCOFINS;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCOFINS;
  TIndSomaCOFINSST indSomaCOFINSST = iscNenhum;
  NFE_GRUPO(TCOFINSST)
};

struct TISSQN {
  Currency vBC;
  Currency vAliq;
  Currency vISSQN;
  int cMunFG = 0;
  QString cListServ;
  TpcnISSQNcSitTrib cSitTrib = ISSQNcSitTribVazio;
  Currency vDeducao;
  Currency vOutro;
  Currency vDescIncond;
  Currency vDescCond;
  TpcnindISSRet indISSRet = iirSim;
  Currency vISSRet;
  TpcnindISS indISS = iiExigivel;
  QString cServico;
  int cMun = 0;
  int cPais = 0;
  QString nProcesso;
  TindIncentivo indIncentivo = dfe::iiSim;
  NFE_GRUPO(TISSQN)
};

struct TgIS {
  QString CSTIS;
  QString cClassTribIS;
  double vBCIS = 0;
  double pIS = 0;
  double adRemIS = 0;
  QString uTrib;
  double qTrib = 0;
  double vIS = 0;
  NFE_GRUPO(TgIS)
};

struct TgDif {
  double pDif = 0;
  double vDif = 0;
  NFE_GRUPO(TgDif)
};

struct TgDevTrib {
  double pDevTrib = 0;
  double vDevTrib = 0;
  NFE_GRUPO(TgDevTrib)
};

struct TgRed {
  double pRedAliq = 0;
  double pAliqEfet = 0;
  NFE_GRUPO(TgRed)
};

struct TgIBSUF {
  double pIBSUF = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vIBSUF = 0;
  NFE_GRUPO(TgIBSUF)
};

struct TgIBSMun {
  double pIBSMun = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vIBSMun = 0;
  NFE_GRUPO(TgIBSMun)
};

struct TgALCZFMCBS {
  TtpALCZFMCBS tpALCZFMCBS = dfe::tpALCZFMCBSnOpInd;
  QString nProcSuframa;
  double pAliqEfetRegCBS = 0;
  double vTribRegCBS = 0;
  NFE_GRUPO(TgALCZFMCBS)
};

struct TgCBS {
  double pCBS = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vCBS = 0;
  TgALCZFMCBS gALCZFMCBS;
  NFE_GRUPO(TgCBS)
};

struct TgTribRegular {
  TCSTIBSCBS CSTReg = dfe::cstNenhum;
  QString cClassTribReg;
  double pAliqEfetRegIBSUF = 0;
  double vTribRegIBSUF = 0;
  double pAliqEfetRegIBSMun = 0;
  double vTribRegIBSMun = 0;
  double pAliqEfetRegCBS = 0;
  double vTribRegCBS = 0;
  NFE_GRUPO(TgTribRegular)
};

struct TgTribCompraGov {
  double pAliqIBSUF = 0;
  double vTribIBSUF = 0;
  double pAliqIBSMun = 0;
  double vTribIBSMun = 0;
  double pAliqCBS = 0;
  double vTribCBS = 0;
  NFE_GRUPO(TgTribCompraGov)
};

struct TgIBSCBS {
  double vBC = 0;
  double vIBS = 0;
  TgIBSUF gIBSUF;
  TgIBSMun gIBSMun;
  TgCBS gCBS;
  TgTribRegular gTribRegular;
  TgTribCompraGov gTribCompraGov;
  NFE_GRUPO(TgIBSCBS)
};

struct TgMonoPadrao {
  double qBCMono = 0;
  double adRemIBS = 0;
  double adRemCBS = 0;
  double vIBSMono = 0;
  double vCBSMono = 0;
  NFE_GRUPO(TgMonoPadrao)
};

struct TgMonoReten {
  double qBCMonoReten = 0;
  double adRemIBSReten = 0;
  double vIBSMonoReten = 0;
  double adRemCBSReten = 0;
  double vCBSMonoReten = 0;
  NFE_GRUPO(TgMonoReten)
};

struct TgMonoRet {
  double qBCMonoRet = 0;
  double adRemIBSRet = 0;
  double vIBSMonoRet = 0;
  double adRemCBSRet = 0;
  double vCBSMonoRet = 0;
  NFE_GRUPO(TgMonoRet)
};

struct TgMonoDif {
  double pDifIBS = 0;
  double vIBSMonoDif = 0;
  double pDifCBS = 0;
  double vCBSMonoDif = 0;
  NFE_GRUPO(TgMonoDif)
};

struct TgIBSCBSMono {
  TgMonoPadrao gMonoPadrao;
  TgMonoReten gMonoReten;
  TgMonoRet gMonoRet;
  TgMonoDif gMonoDif;
  double vTotIBSMonoItem = 0;
  double vTotCBSMonoItem = 0;
  NFE_GRUPO(TgIBSCBSMono)
};

struct TgTransfCred {
  double vIBS = 0;
  double vCBS = 0;
  NFE_GRUPO(TgTransfCred)
};

struct TgAjusteCompet {
  QDateTime competApur;
  double vIBS = 0;
  double vCBS = 0;
  NFE_GRUPO(TgAjusteCompet)
};

struct TdUzadanoCred {
  double vIBSEstCred = 0;
  double vCBSEstCred = 0;
  NFE_GRUPO(TdUzadanoCred)
};

struct TgIBSCBSCredPres {
  double pCredPres = 0;
  double vCredPres = 0;
  double vCredPresCondSus = 0;
  NFE_GRUPO(TgIBSCBSCredPres)
};

struct TgCredPresOper {
  double vBCCredPres = 0;
  TcCredPres cCredPres = dfe::cpNenhum;
  TgIBSCBSCredPres gIBSCredPres;
  TgIBSCBSCredPres gCBSCredPres;
  NFE_GRUPO(TgCredPresOper)
};

struct TCredPresIBSZFM {
  QDateTime competApur;
  TTpCredPresIBSZFM tpCredPresIBSZFM = tcpNenhum;
  double vCredPresIBSZFM = 0;
  NFE_GRUPO(TCredPresIBSZFM)
};

struct TIBSCBS {
  TCSTIBSCBS CST = dfe::cstNenhum;
  QString cClassTrib;
  TIndicadorEx indDoacao = dfe::tieNenhum;
  TgIBSCBS gIBSCBS;
  TgIBSCBSMono gIBSCBSMono;
  TgTransfCred gTransfCred;
  TgAjusteCompet gAjusteCompet;
  TdUzadanoCred dUzadanoCred;
  TgCredPresOper gCredPresOper;
  TCredPresIBSZFM gCredPresIBSZFM;
  NFE_GRUPO(TIBSCBS)
};

struct TImposto {
  Currency vTotTrib;
  TICMS ICMS;
  TIPI IPI;
  TII II;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TISSQN ISSQN;
  TICMSUFDest ICMSUFDest;
  TgIS ISel;
  TIBSCBS IBSCBS;
  NFE_GRUPO(TImposto)
};

// ---------------------------------------------------------------- items

struct TNVECollectionItem {
  QString NVE;
  NFE_GRUPO(TNVECollectionItem)
};
using TNVECollection = TVORuObjectList<TNVECollectionItem>;

struct TCredPresumidoCollectionItem {
  QString cCredPresumido;
  double pCredPresumido = 0;
  double vCredPresumido = 0;
  NFE_GRUPO(TCredPresumidoCollectionItem)
};
using TCredPresumidoCollection = TVORuObjectList<TCredPresumidoCollectionItem>;

struct TAdiCollectionItem {
  int nAdicao = 0;
  int nSeqAdi = 0;
  QString cFabricante;
  Currency vDescDI;
  QString nDraw;
  NFE_GRUPO(TAdiCollectionItem)
};
using TAdiCollection = TVORuObjectList<TAdiCollectionItem>;

struct TDICollectionItem {
  QString nDi;
  QDateTime dDi;
  QString xLocDesemb;
  QString UFDesemb;
  QDateTime dDesemb;
  TpcnTipoViaTransp tpViaTransp = tvMaritima;
  Currency vAFRMM;
  TpcnTipoIntermedio tpIntermedio = tiContaPropria;
  QString CNPJ;
  QString UFTerceiro;
  QString cExportador;
  TAdiCollection adi;
  NFE_GRUPO(TDICollectionItem)
};
using TDICollection = TVORuObjectList<TDICollectionItem>;

struct TdetExportCollectionItem {
  QString nDraw;
  QString nRE;
  QString chNFe;
  Currency qExport;
  NFE_GRUPO(TdetExportCollectionItem)
};
using TdetExportCollection = TVORuObjectList<TdetExportCollectionItem>;

struct TRastroCollectionItem {
  QString nLote;
  Currency qLote;
  QDateTime dFab;
  QDateTime dVal;
  QString cAgreg;
  NFE_GRUPO(TRastroCollectionItem)
};
using TRastroCollection = TVORuObjectList<TRastroCollectionItem>;

struct TveicProd {
  TpcnTipoOperacao tpOP = toVendaConcessionaria;
  QString chassi;
  QString cCor;
  QString xCor;
  QString pot;
  QString Cilin;
  QString pesoL;
  QString pesoB;
  QString nSerie;
  QString tpComb;
  QString nMotor;
  QString CMT;
  QString dist;
  int anoMod = 0;
  int anoFab = 0;
  QString tpPint;
  int tpVeic = 0;
  int espVeic = 0;
  QString VIN;
  TpcnCondicaoVeiculo condVeic = cvAcabado;
  QString cMod;
  QString cCorDENATRAN;
  int lota = 0;
  int tpRest = 0;
  // The fuel type's description; a code outside 1..18 gives tpComb itself.
  QString CombDescricao() const;
  NFE_GRUPO(TveicProd)
};

struct TMedCollectionItem {
  QString cProdANVISA;
  QString xMotivoIsencao;
  QString nLote;
  Currency qLote;
  QDateTime dFab;
  QDateTime dVal;
  Currency vPMC;
  NFE_GRUPO(TMedCollectionItem)
};
using TMedCollection = TVORuObjectList<TMedCollectionItem>;

struct TArmaCollectionItem {
  TpcnTipoArma tpArma = taUsoPermitido;
  QString nSerie;
  QString nCano;
  QString descr;
  NFE_GRUPO(TArmaCollectionItem)
};
using TArmaCollection = TVORuObjectList<TArmaCollectionItem>;

struct TCIDE {
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCIDE;
  NFE_GRUPO(TCIDE)
};

struct TICMSComb {
  Currency vBCICMS;
  Currency vICMS;
  Currency vBCICMSST;
  Currency vICMSST;
  NFE_GRUPO(TICMSComb)
};

struct TICMSInter {
  Currency vBCICMSSTDest;
  Currency vICMSSTDest;
  NFE_GRUPO(TICMSInter)
};

struct TICMSCons {
  Currency vBCICMSSTCons;
  Currency vICMSSTCons;
  QString UFcons;
  NFE_GRUPO(TICMSCons)
};

struct Tencerrante {
  int nBico = 0;
  int nBomba = 0;
  int nTanque = 0;
  Currency vEncIni;
  Currency vEncFin;
  NFE_GRUPO(Tencerrante)
};

struct TorigCombCollectionItem {
  TindImport indImport = iiNacional;
  int cUFOrig = 0;
  Currency pOrig;
  NFE_GRUPO(TorigCombCollectionItem)
};
using TorigCombCollection = TVORuObjectList<TorigCombCollectionItem>;

struct TComb {
  int cProdANP = 0;
  Currency pMixGN;
  QString descANP;
  Currency pGLP;
  Currency pGNn;
  Currency pGNi;
  Currency vPart;
  QString CODIF;
  Currency qTemp;
  QString UFcons;
  TCIDE CIDE;
  TICMSComb ICMS;
  TICMSInter ICMSInter;
  TICMSCons ICMSCons;
  Tencerrante encerrante;
  Currency pBio;
  TorigCombCollection origComb;
  NFE_GRUPO(TComb)
};

struct TProd {
  QString cProd;
  int nItem = 0;
  QString cEAN;
  QString cBarra;
  QString xProd;
  QString NCM;
  TNVECollection NVE;
  QString EXTIPI;
  QString CFOP;
  QString uCom;
  Currency qCom;
  double vUnCom = 0;
  Currency vProd;
  QString cEANTrib;
  QString cBarraTrib;
  QString uTrib;
  Currency qTrib;
  double vUnTrib = 0;
  Currency vFrete;
  Currency vSeg;
  Currency vDesc;
  Currency vOutro;
  TpcnIndicadorTotal IndTot = itSomaTotalNFe;
  TDICollection DI;
  QString xPed;
  QString nItemPed;
  TdetExportCollection detExport;
  TRastroCollection rastro;
  TveicProd veicProd;
  TMedCollection med;
  TArmaCollection arma;
  TComb comb;
  QString nRECOPI;
  QString nFCI;
  QString CEST;
  TpcnIndEscala indEscala = ieNenhum;
  QString CNPJFab;
  QString cBenef;
  TCredPresumidoCollection CredPresumido;
  TIndicadorEx indBemMovelUsado = dfe::tieNenhum;
  TTpCredPresIBSZFM tpCredPresIBSZFM = tcpNenhum;
  NFE_GRUPO(TProd)
};

struct TobsItem {
  QString xCampo;
  QString xTexto;
  NFE_GRUPO(TobsItem)
};

struct TDFeReferenciado {
  QString chaveAcesso;
  int nItem = 0;
  NFE_GRUPO(TDFeReferenciado)
};

struct TDetCollectionItem {
  TProd Prod;
  TImposto Imposto;
  Currency pDevol;
  Currency vIPIDevol;
  QString infAdProd;
  TobsItem obsCont;
  TobsItem obsFisco;
  Currency vItem;
  TDFeReferenciado DFeReferenciado;
  NFE_GRUPO(TDetCollectionItem)
};
using TDetCollection = TVORuObjectList<TDetCollectionItem>;

// ---------------------------------------------------------------- totals

struct TICMSTot {
  Currency vBC;
  Currency vICMS;
  Currency vICMSDeson;
  Currency vFCPUFDest;
  Currency vICMSUFDest;
  Currency vICMSUFRemet;
  Currency vFCP;
  Currency vBCST;
  Currency vST;
  Currency vFCPST;
  Currency vFCPSTRet;
  Currency vProd;
  Currency vFrete;
  Currency vSeg;
  Currency vDesc;
  Currency vII;
  Currency vIPI;
  Currency vIPIDevol;
  Currency vPIS;
  Currency vCOFINS;
  Currency vOutro;
  Currency vNF;
  Currency vTotTrib;
  Currency vICMSMono;
  Currency vICMSMonoReten;
  Currency vICMSMonoRet;
  Currency qBCMono;
  Currency qBCMonoReten;
  Currency qBCMonoRet;
  NFE_GRUPO(TICMSTot)
};

struct TISSQNtot {
  Currency vServ;
  Currency vBC;
  Currency vISS;
  Currency vPIS;
  Currency vCOFINS;
  QDateTime dCompet;
  Currency vDeducao;
  Currency vOutro;
  Currency vDescIncond;
  Currency vDescCond;
  Currency vISSRet;
  TRegTribISSQN cRegTrib = dfe::RTISSMicroempresaMunicipal;
  NFE_GRUPO(TISSQNtot)
};

struct TretTrib {
  Currency vRetPIS;
  Currency vRetCOFINS;
  Currency vRetCSLL;
  Currency vBCIRRF;
  Currency vIRRF;
  Currency vBCRetPrev;
  Currency vRetPrev;
  NFE_GRUPO(TretTrib)
};

struct TISTot {
  double vIS = 0;
  NFE_GRUPO(TISTot)
};

struct TgIBSUFTot {
  double vDif = 0;
  double vDevTrib = 0;
  double vIBSUF = 0;
  NFE_GRUPO(TgIBSUFTot)
};

struct TgIBSMunTot {
  double vDif = 0;
  double vDevTrib = 0;
  double vIBSMun = 0;
  NFE_GRUPO(TgIBSMunTot)
};

struct TgIBSTot {
  TgIBSUFTot gIBSUFTot;
  TgIBSMunTot gIBSMunTot;
  double vIBS = 0;
  double vCredPres = 0;
  double vCredPresCondSus = 0;
  NFE_GRUPO(TgIBSTot)
};

struct TgCBSTot {
  double vDif = 0;
  double vDevTrib = 0;
  double vCBS = 0;
  double vCredPres = 0;
  double vCredPresCondSus = 0;
  NFE_GRUPO(TgCBSTot)
};

struct TgMono {
  double vIBSMono = 0;
  double vCBSMono = 0;
  double vIBSMonoReten = 0;
  double vCBSMonoReten = 0;
  double vIBSMonoRet = 0;
  double vCBSMonoRet = 0;
  NFE_GRUPO(TgMono)
};

struct TIBSCBSTot {
  double vBCIBSCBS = 0;
  TgIBSTot gIBS;
  TgCBSTot gCBS;
  TgMono gMono;
  TdUzadanoCred dUzadanoCred;
  NFE_GRUPO(TIBSCBSTot)
};

struct TTotal {
  TICMSTot ICMSTot;
  TISSQNtot ISSQNtot;
  TretTrib retTrib;
  TISTot ISTot;
  TIBSCBSTot IBSCBSTot;
  double vNFTot = 0;
  NFE_GRUPO(TTotal)
};

// ---------------------------------------------------------------- transport

struct TTransporta {
  QString CNPJCPF;
  QString xNome;
  QString IE;
  QString xEnder;
  QString xMun;
  QString UF;
  NFE_GRUPO(TTransporta)
};

struct TretTransp {
  Currency vServ;
  Currency vBCRet;
  Currency pICMSRet;
  Currency vICMSRet;
  QString CFOP;
  int cMunFG = 0;
  NFE_GRUPO(TretTransp)
};

struct TveicTransp {
  QString placa;
  QString UF;
  QString RNTC;
  NFE_GRUPO(TveicTransp)
};
using TReboqueCollectionItem = TveicTransp;
using TReboqueCollection = TVORuObjectList<TReboqueCollectionItem>;

struct TLacresCollectionItem {
  QString nLacre;
  NFE_GRUPO(TLacresCollectionItem)
};
using TLacresCollection = TVORuObjectList<TLacresCollectionItem>;

struct TVolCollectionItem {
  int qVol = 0;
  QString esp;
  QString marca;
  QString nVol;
  Currency pesoL;
  Currency pesoB;
  TLacresCollection Lacres;
  NFE_GRUPO(TVolCollectionItem)
};
using TVolCollection = TVORuObjectList<TVolCollectionItem>;

struct TTransp {
  TpcnModalidadeFrete modFrete = mfContaEmitente;
  TTransporta Transporta;
  TretTransp retTransp;
  TveicTransp veicTransp;
  TVolCollection Vol;
  TReboqueCollection Reboque;
  QString vagao;
  QString balsa;
  NFE_GRUPO(TTransp)
};

// ---------------------------------------------------------------- billing and payment

struct TFat {
  QString nFat;
  Currency vOrig;
  Currency vDesc;
  Currency vLiq;
  NFE_GRUPO(TFat)
};

struct TDupCollectionItem {
  QString nDup;
  QDateTime dVenc;
  Currency vDup;
  NFE_GRUPO(TDupCollectionItem)
};
using TDupCollection = TVORuObjectList<TDupCollectionItem>;

struct TCobr {
  TFat Fat;
  TDupCollection Dup;
  NFE_GRUPO(TCobr)
};

struct TpagCollectionItem {
  TpcnIndicadorPagamento indPag = ipNenhum;
  TpcnFormaPagamento tPag = fpDinheiro;
  QString xPag;
  Currency vPag;
  TtpIntegra tpIntegra = dfe::tiNaoInformado;
  QString CNPJ;
  // No brand until one is set: a value outside the brands.
  TpcnBandeiraCartao tBand = TpcnBandeiraCartao(NaoInformado);
  QString cAut;
  QDateTime dPag;
  QString CNPJPag;
  QString UFPag;
  QString CNPJReceb;
  QString idTermPag;
  NFE_GRUPO(TpagCollectionItem)
};

class TpagCollection : public TVORuObjectList<TpagCollectionItem> {
public:
  Currency vTroco;
  void Assign(const TpagCollection &Source) {
    vTroco = Source.vTroco;
    TVORuObjectList<TpagCollectionItem>::Assign(Source);
  }
  bool operator==(const TpagCollection &) const = default;
};

struct TinfIntermed {
  QString CNPJ;
  QString idCadIntTran;
  NFE_GRUPO(TinfIntermed)
};

// ---------------------------------------------------------------- additional information and the rest

struct TobsContCollectionItem {
  QString xCampo;
  QString xTexto;
  NFE_GRUPO(TobsContCollectionItem)
};
using TobsContCollection = TVORuObjectList<TobsContCollectionItem>;
using TobsFiscoCollectionItem = TobsContCollectionItem;
using TobsFiscoCollection = TVORuObjectList<TobsFiscoCollectionItem>;

struct TprocRefCollectionItem {
  QString nProc;
  TpcnIndicadorProcesso indProc = ipSEFAZ;
  TtpAto tpAto = taNenhum;
  NFE_GRUPO(TprocRefCollectionItem)
};
using TprocRefCollection = TVORuObjectList<TprocRefCollectionItem>;

struct TInfAdic {
  QString infAdFisco;
  QString infCpl;
  TobsContCollection obsCont;
  TobsFiscoCollection obsFisco;
  TprocRefCollection procRef;
  NFE_GRUPO(TInfAdic)
};

struct TExporta {
  QString UFembarq;
  QString xLocEmbarq;
  QString UFSaidaPais;
  QString xLocExporta;
  QString xLocDespacho;
  NFE_GRUPO(TExporta)
};

struct TCompra {
  QString xNEmp;
  QString xPed;
  QString xCont;
  NFE_GRUPO(TCompra)
};

struct TForDiaCollectionItem {
  int dia = 0;
  Currency qtde;
  NFE_GRUPO(TForDiaCollectionItem)
};
using TForDiaCollection = TVORuObjectList<TForDiaCollectionItem>;

struct TDeducCollectionItem {
  QString xDed;
  Currency vDed;
  NFE_GRUPO(TDeducCollectionItem)
};
using TDeducCollection = TVORuObjectList<TDeducCollectionItem>;

struct Tcana {
  QString safra;
  QString ref;
  TForDiaCollection fordia;
  double qTotMes = 0;
  double qTotAnt = 0;
  double qTotGer = 0;
  TDeducCollection deduc;
  Currency vFor;
  Currency vTotDed;
  Currency vLiqFor;
  NFE_GRUPO(Tcana)
};

struct TinfNFeSupl {
  QString qrCode;
  QString urlChave;
  NFE_GRUPO(TinfNFeSupl)
};

struct TinfRespTec {
  QString CNPJ;
  QString xContato;
  QString email;
  QString fone;
  int idCSRT = 0;
  QString hashCSRT;
  NFE_GRUPO(TinfRespTec)
};

struct TdefensivoCollectionItem {
  QString nReceituario;
  QString CPFRespTec;
  NFE_GRUPO(TdefensivoCollectionItem)
};
using TdefensivoCollection = TVORuObjectList<TdefensivoCollectionItem>;

struct TguiaTransito {
  QString UFGuia;
  TtpGuia tpGuia = tpgNenhum;
  QString serieGuia;
  QString nGuia;
  NFE_GRUPO(TguiaTransito)
};

struct Tagropecuario {
  TdefensivoCollection defensivo;
  TguiaTransito guiaTransito;
  NFE_GRUPO(Tagropecuario)
};

struct TinfPAA {
  QString CNPJPAA;
  QString SignatureValue;
  QString Modulus;
  QString Exponent;
  NFE_GRUPO(TinfPAA)
};

// ---------------------------------------------------------------- the document

class TNFe {
public:
  TinfNFe infNFe;
  TIde Ide;
  TEmit Emit;
  TAvulsa Avulsa;
  TDest Dest;
  TRetirada Retirada;
  TEntrega Entrega;
  TautXMLCollection autXML;
  TDetCollection Det;
  TTotal Total;
  TTransp Transp;
  TCobr Cobr;
  TpagCollection pag;
  TinfIntermed infIntermed;
  TInfAdic InfAdic;
  TExporta exporta;
  TCompra compra;
  Tcana cana;
  TinfNFeSupl infNFeSupl;
  dfe::TSignature signature;
  TProcNFe procNFe;
  TinfRespTec infRespTec;
  Tagropecuario agropecuario;
  TinfPAA infPAA;

  void Assign(const TNFe &Source) { *this = Source; }
  bool operator==(const TNFe &) const = default;
};

#undef NFE_GRUPO

} // namespace nfe
