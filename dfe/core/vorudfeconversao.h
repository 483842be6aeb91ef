#pragma once
// The enumerations that every fiscal-document family shares and their code
// texts in the XML schemas. A writer (…ToStr) indexes a code array by the
// member; a trying reader (TryStrTo…) finds the first exactly equal code; a
// raising reader (StrTo…) raises ZEDIvIzidireva naming the enumeration.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace dfe {

enum TVORuTipoAmbiente : std::uint8_t { taProducao, taHomologacao };
enum TVORuTipoEmissao : std::uint8_t {
  teNormal,
  teContingencia,
  teSCAN,
  teDPEC,
  teFSDA,
  teSVCAN,
  teSVCRS,
  teSVCSP,
  teOffLine
};
enum TVORuTipoImpressao : std::uint8_t {
  tiSemGeracao,
  tiRetrato,
  tiPaisagem,
  tiSimplificado,
  tiNFCe,
  tiMsgEletronica,
  tiSimplificadoTipo2
};
enum TVORuProcessoEmissao : std::uint8_t {
  peAplicativoContribuinte,
  peAvulsaFisco,
  peAvulsaContribuinte,
  peContribuinteAplicativoFisco,
  peProvedorAssinaturaAutorizacao
};
enum TTipoNFe : std::uint8_t { tnEntrada, tnSaida };
enum TSituacaoDFe : std::uint8_t { snAutorizado, snDenegado, snCancelado, snEncerrado };
enum TIndicador : std::uint8_t { tiSim, tiNao };
enum TIndicadorEx : std::uint8_t { tieNenhum, tieSim, tieNao };
enum TSchemaDFe : std::uint8_t {
  schresNFe,
  schresEvento,
  schprocNFe,
  schprocEventoNFe,
  schresCTe,
  schprocCTe,
  schprocCTeOS,
  schprocEventoCTe,
  schresMDFe,
  schprocMDFe,
  schprocEventoMDFe,
  schresBPe,
  schprocBPe,
  schprocEventoBPe,
  schprocGTVe,
  schprocCTeSimp
};
enum TVORuTipoEvento : std::uint8_t {
  teNaoMapeado,
  teCCe,
  teCancelamento,
  teManifDestConfirmacao,
  teManifDestCiencia,
  teManifDestDesconhecimento,
  teManifDestOperNaoRealizada,
  teEncerramento,
  teEPEC,
  teInclusaoCondutor,
  teMultiModal,
  teRegistroPassagem,
  teRegistroPassagemBRId,
  teEPECNFe,
  teRegistroCTe,
  teRegistroPassagemNFeCancelado,
  teRegistroPassagemNFeRFID,
  teCTeCancelado,
  teMDFeCancelado,
  teVistoriaSuframa,
  tePedProrrog1,
  tePedProrrog2,
  teCanPedProrrog1,
  teCanPedProrrog2,
  teEventoFiscoPP1,
  teEventoFiscoPP2,
  teEventoFiscoCPP1,
  teEventoFiscoCPP2,
  teRegistroPassagemNFe,
  teConfInternalizacao,
  teCTeAutorizado,
  teMDFeAutorizado,
  tePrestDesacordo,
  teGTV,
  teMDFeAutorizado2,
  teNaoEmbarque,
  teMDFeCancelado2,
  teMDFeAutorizadoComCTe,
  teRegPasNfeProMDFe,
  teRegPasNfeProMDFeCte,
  teRegPasAutMDFeComCte,
  teCancelamentoMDFeAutComCTe,
  teAverbacaoExportacao,
  teAutCteComplementar,
  teCancCteComplementar,
  teCTeSubstituicao,
  teCTeAnulacao,
  teLiberacaoEPEC,
  teLiberacaoPrazoCanc,
  teAutorizadoRedespacho,
  teautorizadoRedespIntermed,
  teAutorizadoSubcontratacao,
  teautorizadoServMultimodal,
  teCancSubst,
  teAlteracaoPoltrona,
  teComprEntrega,
  teCancComprEntrega,
  teInclusaoDFe,
  teAutorizadoSubstituicao,
  teAutorizadoAjuste,
  teLiberacaoPrazoCancelado,
  tePagamentoOperacao,
  teExcessoBagagem,
  teEncerramentoFisco,
  teComprEntregaNFe,
  teCancComprEntregaNFe,
  teAtorInteressadoNFe,
  teComprEntregaCTe,
  teCancComprEntregaCTe,
  teConfirmaServMDFe,
  teAlteracaoPagtoServMDFe,
  teCancPrestDesacordo,
  teInsucessoEntregaCTe,
  teCancInsucessoEntregaCTe,
  teInsucessoEntregaNFe,
  teCancInsucessoEntregaNFe,
  teConcFinanceira,
  teCancConcFinanceira,
  teRegistroPassagemMDFe,
  teCancGenerico,
  tePagIntegLibCredPresAdq,
  teImporALCZFM,
  tePerecPerdaRouboFurtoTranspContratFornec,
  teFornecNaoRealizPagAntec,
  teSolicApropCredPres,
  teDestItemConsPessoal,
  tePerecPerdaRouboFurtoTranspContratAqu,
  teAceiteDebitoApuracaoNotaCredito,
  teImobilizacaoItem,
  teSolicApropCredCombustivel,
  teSolicApropCredBensServicos,
  teManifPedTransfCredIBSSucessao,
  teManifPedTransfCredCBSSucessao,
  teAtualizacaoDataPrevisaoEntrega,
  teVinculoPgto,
  teCancVinculoPgto
};
enum TOrigemMercadoria : std::uint8_t {
  oeNacional,
  oeEstrangeiraImportacaoDireta,
  oeEstrangeiraAdquiridaBrasil,
  oeNacionalConteudoImportacaoSuperior40,
  oeNacionalProcessosBasicos,
  oeNacionalConteudoImportacaoInferiorIgual40,
  oeEstrangeiraImportacaoDiretaSemSimilar,
  oeEstrangeiraAdquiridaBrasilSemSimilar,
  oeNacionalConteudoImportacaoSuperior70,
  oeReservadoParaUsoFuturo,
  oeVazio
};
enum TCSTIcms : std::uint8_t {
  cstVazio,
  cst00,
  cst10,
  cst20,
  cst30,
  cst40,
  cst41,
  cst45,
  cst50,
  cst51,
  cst60,
  cst70,
  cst80,
  cst81,
  cst90,
  cstICMSOutraUF,
  cstICMSSN,
  cstPart10,
  cstPart90,
  cstRep41,
  cstRep60,
  cst02,
  cst15,
  cst53,
  cst61,
  cst01,
  cst12,
  cst13,
  cst14,
  cst21,
  cst72,
  cst73,
  cst74,
  cstPart20
};
enum TCSOSNIcms : std::uint8_t {
  csosnVazio,
  csosn101,
  csosn102,
  csosn103,
  csosn201,
  csosn202,
  csosn203,
  csosn300,
  csosn400,
  csosn500,
  csosn900
};
enum TCSTPis : std::uint8_t {
  pis01,
  pis02,
  pis03,
  pis04,
  pis05,
  pis06,
  pis07,
  pis08,
  pis09,
  pis49,
  pis50,
  pis51,
  pis52,
  pis53,
  pis54,
  pis55,
  pis56,
  pis60,
  pis61,
  pis62,
  pis63,
  pis64,
  pis65,
  pis66,
  pis67,
  pis70,
  pis71,
  pis72,
  pis73,
  pis74,
  pis75,
  pis98,
  pis99
};
enum TCSTCofins : std::uint8_t {
  cof01,
  cof02,
  cof03,
  cof04,
  cof05,
  cof06,
  cof07,
  cof08,
  cof09,
  cof49,
  cof50,
  cof51,
  cof52,
  cof53,
  cof54,
  cof55,
  cof56,
  cof60,
  cof61,
  cof62,
  cof63,
  cof64,
  cof65,
  cof66,
  cof67,
  cof70,
  cof71,
  cof72,
  cof73,
  cof74,
  cof75,
  cof98,
  cof99
};
enum TRegTrib : std::uint8_t { RTRegimeNormal, RTSimplesNacional };
enum TRegTribISSQN : std::uint8_t {
  RTISSMicroempresaMunicipal,
  RTISSEstimativa,
  RTISSSociedadeProfissionais,
  RTISSCooperativa,
  RTISSMEI,
  RTISSMEEPP,
  RTISSNenhum
};
enum TindRatISSQN : std::uint8_t { irSim, irNao };
enum TindRegra : std::uint8_t { irArredondamento, irTruncamento };
enum TindIncentivo : std::uint8_t { iiSim, iiNao };
enum TindIEDest : std::uint8_t { inContribuinte, inIsento, inNaoContribuinte };
enum TCSTIBSCBS : std::uint8_t {
  cstNenhum,
  cst000,
  cst010,
  cst011,
  cst200,
  cst220,
  cst221,
  cst222,
  cst400,
  cst410,
  cst510,
  cst515,
  cst550,
  cst620,
  cst800,
  cst810,
  cst811,
  cst820,
  cst830
};
enum TcCredPres : std::uint8_t {
  cpNenhum,
  cp01,
  cp02,
  cp03,
  cp04,
  cp05,
  cp06,
  cp07,
  cp08,
  cp09,
  cp10,
  cp11,
  cp12,
  cp13
};
enum TtpEnteGov : std::uint8_t {
  tcgNenhum,
  tcgUniao,
  tcgEstados,
  tcgDistritoFederal,
  tcgMunicipios,
  tcgConsorcioPublico,
  tcgComiteDuzadaIBS
};
enum TtpOperGov : std::uint8_t {
  togNenhum,
  togFornecimento,
  togRecebimentoPag,
  togFornecimentoPagRealizado,
  togRecebimentoPagFornecPosterior
};
enum TIndAceitacao : std::uint8_t { iaNaoAceite, iaAceite };
enum TtpALCZFMCBS : std::uint8_t { tpALCZFMCBSnOpInd, tpALCZFMCBSOpInd };
enum TModal : std::uint8_t { mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal };
enum TTipoRodado : std::uint8_t { trNaoAplicavel, trTruck, trToco, trCavaloMecanico, trVAN, trUtilitario, trOutros };
enum TTipoCarroceria : std::uint8_t { tcNaoAplicavel, tcAberta, tcFechada, tcGraneleira, tcPortaContainer, tcSider };
enum TUnidTransp : std::uint8_t { utRodoTracao, utRodoReboque, utNavio, utBalsa, utAeronave, utVagao, utOutros };
enum TUnidCarga : std::uint8_t { ucContainer, ucULD, ucPallet, ucOutros };
enum TtpProp : std::uint8_t { tpTACAgregado, tpTACIndependente, tpOutros };
enum TUnidMed : std::uint8_t { uM3, uKG, uTON, uUNIDADE, uLITROS, uMMBTU };
enum TTipoNavegacao : std::uint8_t { tnInterior, tnCabotagem };
enum TtpIntegra : std::uint8_t { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
enum TCodigoMP : std::uint8_t {
  mpDinheiro,
  mpCheque,
  mpCartaodeCredito,
  mpCartaodeDebito,
  mpCreditoLoja,
  mpValeAlimentacao,
  mpValeRefeicao,
  mpValePresente,
  mpValeCombustivel,
  mpBoletoBancario,
  mpDepositoBancario,
  mpPagamentoInstantaneo,
  mpTransfBancario,
  mpProgramaFidelidade,
  mpSemPagamento,
  mpOutros
};
enum TVORuTipoCampo : std::uint8_t {
  tcStr,
  tcInt,
  tcInt64,
  tcDat,
  tcDatHor,
  tcEsp,
  tcDe1,
  tcDe2,
  tcDe3,
  tcDe4,
  tcDe5,
  tcDe6,
  tcDe7,
  tcDe8,
  tcDe10,
  tcHor,
  tcDatCFe,
  tcHorCFe,
  tcDatVcto,
  tcDatHorCFe,
  tcBool,
  tcStrOrig,
  tcNumStr,
  tcDatUSA,
  tcBoolStr,
  tcDatBol
};
// Decimals of the tcDe* field types; -1 for every other type.
constexpr int DecimaisDoTipo(TVORuTipoCampo tipo) {
  if (tipo == tcDe10) return 10;
  return tipo >= tcDe1 && tipo <= tcDe8 ? int(tipo - tcDe1) + 1 : -1;
}
enum TVORuTagAssinatura : std::uint8_t { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
enum TPosRecibo : std::uint8_t { prCabecalho, prRodape, prEsquerda };
enum TPosReciboLayout : std::uint8_t { prlPadrao, prlBarra };

// Writers, trying readers and raising readers, by enumeration.
QString TipoImpressaoToStr(TVORuTipoImpressao value);
bool TryStrToTipoImpressao(const QString &value, TVORuTipoImpressao &result);
TVORuTipoImpressao StrToTipoImpressao(const QString &value);
QString TipoAmbienteToStr(TVORuTipoAmbiente value);
bool TryStrToTipoAmbiente(const QString &value, TVORuTipoAmbiente &result);
TVORuTipoAmbiente StrToTipoAmbiente(const QString &value);
bool TryStrToTipoEmissaoDFe(const QString &value, TVORuTipoEmissao &result);
TVORuTipoEmissao StrToTipoEmissaoDFe(const QString &value);
QString ProcessoEmissaoToStr(TVORuProcessoEmissao value);
bool TryStrToProcessoEmissao(const QString &value, TVORuProcessoEmissao &result);
TVORuProcessoEmissao StrToProcessoEmissao(const QString &value);
QString TipoEventoToStr(TVORuTipoEvento value);
QString ModalToStr(TModal value);
bool TryStrToModal(const QString &value, TModal &result);
TModal StrToModal(const QString &value);
QString IndicadorToStr(TIndicador value);
bool TryStrToIndicador(const QString &value, TIndicador &result);
TIndicador StrToIndicador(const QString &value);
QString IndicadorExToStr(TIndicadorEx value);
bool TryStrToIndicadorEx(const QString &value, TIndicadorEx &result);
TIndicadorEx StrToIndicadorEx(const QString &value);
QString TipoNFeToStr(TTipoNFe value);
QString OrigemMercadoriaToStr(TOrigemMercadoria value);
QString CSTIcmsToStr(TCSTIcms value);
bool TryStrToCSTIcms(const QString &value, TCSTIcms &result);
TCSTIcms StrToCSTIcms(const QString &value);
QString CSOSNIcmsToStr(TCSOSNIcms value);
QString CSTPisDFeToStr(TCSTPis value);
QString CSTCofinsDFeToStr(TCSTCofins value);
QString TipoRodadoToStr(TTipoRodado value);
bool TryStrToTipoRodado(const QString &value, TTipoRodado &result);
TTipoRodado StrToTipoRodado(const QString &value);
QString TipoCarroceriaToStr(TTipoCarroceria value);
bool TryStrToTipoCarroceria(const QString &value, TTipoCarroceria &result);
TTipoCarroceria StrToTipoCarroceria(const QString &value);
QString tpIntegraToStr(TtpIntegra value);
QString UnidTranspToStr(TUnidTransp value);
bool TryStrToUnidTransp(const QString &value, TUnidTransp &result);
TUnidTransp StrToUnidTransp(const QString &value);
QString UnidCargaToStr(TUnidCarga value);
bool TryStrToUnidCarga(const QString &value, TUnidCarga &result);
TUnidCarga StrToUnidCarga(const QString &value);
QString tpPropToStr(TtpProp value);
bool TryStrTotpProp(const QString &value, TtpProp &result);
TtpProp StrTotpProp(const QString &value);
QString UnidMedToStr(TUnidMed value);
bool TryStrToUnidMed(const QString &value, TUnidMed &result);
TUnidMed StrToUnidMed(const QString &value);
QString TipoNavegacaoToStr(TTipoNavegacao value);
bool TryStrToTipoNavegacao(const QString &value, TTipoNavegacao &result);
TTipoNavegacao StrToTipoNavegacao(const QString &value);
QString indIEDestToStr(TindIEDest value);
bool TryStrToindIEDest(const QString &value, TindIEDest &result);
TindIEDest StrToindIEDest(const QString &value);
QString RegTribISSQNToStr(TRegTribISSQN value);
QString indIncentivoToStr(TindIncentivo value);
QString tpEnteGovToStr(TtpEnteGov value);
bool TryStrTotpEnteGov(const QString &value, TtpEnteGov &result);
TtpEnteGov StrTotpEnteGov(const QString &value);
QString tpOperGovToStr(TtpOperGov value);
bool TryStrTotpOperGov(const QString &value, TtpOperGov &result);
TtpOperGov StrTotpOperGov(const QString &value);
QString CSTIBSCBSToStr(TCSTIBSCBS value);
bool TryStrToCSTIBSCBS(const QString &value, TCSTIBSCBS &result);
TCSTIBSCBS StrToCSTIBSCBS(const QString &value);
QString cCredPresToStr(TcCredPres value);
bool TryStrTocCredPres(const QString &value, TcCredPres &result);
TcCredPres StrTocCredPres(const QString &value);
QString IndAceitacaoToStr(TIndAceitacao value);
bool TryStrToIndAceitacao(const QString &value, TIndAceitacao &result);
TIndAceitacao StrToIndAceitacao(const QString &value);
QString tpALCZFMCBSToStr(TtpALCZFMCBS value);
bool TryStrTotpALCZFMCBS(const QString &value, TtpALCZFMCBS &result);
TtpALCZFMCBS StrTotpALCZFMCBS(const QString &value);

// The suffix that names an item's Simples Nacional group ("ICMSSN" + suffix).
QString CSOSNIcmsToGrupoICMSSN(TCSOSNIcms value);

// Generic lookups over parallel lists given by the caller: the first text
// equal ignoring case wins; a value's last listed text is its text.
int StrToEnumeradoDFe(bool &ok, const QString &value, const QStringList &texts, const QList<int> &values);
QString EnumeradoToStrDFe(int value, const QStringList &texts, const QList<int> &values);

// The code texts of an enumeration, entry k for the member of ordinal k
// (the writing codes for TCSTIcms); the older conversions list them too.
template <class E> QStringList CodigosDFe();
template <> QStringList CodigosDFe<TVORuTipoAmbiente>();
template <> QStringList CodigosDFe<TVORuTipoEmissao>();
template <> QStringList CodigosDFe<TVORuTipoImpressao>();
template <> QStringList CodigosDFe<TVORuProcessoEmissao>();
template <> QStringList CodigosDFe<TTipoNFe>();
template <> QStringList CodigosDFe<TIndicador>();
template <> QStringList CodigosDFe<TIndicadorEx>();
template <> QStringList CodigosDFe<TVORuTipoEvento>();
template <> QStringList CodigosDFe<TOrigemMercadoria>();
template <> QStringList CodigosDFe<TCSTIcms>();
template <> QStringList CodigosDFe<TCSOSNIcms>();
template <> QStringList CodigosDFe<TCSTPis>();
template <> QStringList CodigosDFe<TCSTCofins>();
template <> QStringList CodigosDFe<TRegTribISSQN>();
template <> QStringList CodigosDFe<TindIncentivo>();
template <> QStringList CodigosDFe<TindIEDest>();
template <> QStringList CodigosDFe<TCSTIBSCBS>();
template <> QStringList CodigosDFe<TcCredPres>();
template <> QStringList CodigosDFe<TtpEnteGov>();
template <> QStringList CodigosDFe<TtpOperGov>();
template <> QStringList CodigosDFe<TIndAceitacao>();
template <> QStringList CodigosDFe<TtpALCZFMCBS>();
template <> QStringList CodigosDFe<TModal>();
template <> QStringList CodigosDFe<TTipoRodado>();
template <> QStringList CodigosDFe<TTipoCarroceria>();
template <> QStringList CodigosDFe<TUnidTransp>();
template <> QStringList CodigosDFe<TUnidCarga>();
template <> QStringList CodigosDFe<TtpProp>();
template <> QStringList CodigosDFe<TUnidMed>();
template <> QStringList CodigosDFe<TTipoNavegacao>();
template <> QStringList CodigosDFe<TtpIntegra>();

// The 27 states in table order: abbreviation and IBGE code.
inline constexpr int DFeUFCount = 27;
extern const char *const DFeUF[DFeUFCount];
extern const int DFeUFCodigo[DFeUFCount];

} // namespace dfe
