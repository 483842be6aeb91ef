#pragma once
// The enumerations of the NF-e and NFC-e alone and their codes in the NF-e
// layout. Most conversions follow the older table rules (codes compared
// ignoring case, the last matching entry wins, a failed read answers ok
// false and the table's first value); the few array-form readers compare
// exactly and raise ZEDIvIzidireva. Also the component's services, schema
// names, layout and QR-code versions, NF-e event codes and DANFE texts.
#include "dfe/core/vorudfeconversao.h"

#include <QString>
#include <cstdint>

namespace nfe {

enum TpcnIndicadorPagamento : std::uint8_t { ipVista, ipPrazo, ipOutras, ipNenhum };
enum TpcnPercentualTributos : std::uint8_t { ptValorProdutos, ptValorNF, ptPersonalizado };
enum TpcnDeterminacaoBaseIcms : std::uint8_t {
  dbiMargemValorAgregado,
  dbiPauta,
  dbiPrecoTabelado,
  dbiValorOperacao,
  dbiNenhum
};
enum TpcnDeterminacaoBaseIcmsST : std::uint8_t {
  dbisPrecoTabelado,
  dbisListaNegativa,
  dbisListaPositiva,
  dbisListaNeutra,
  dbisMargemValorAgregado,
  dbisPauta,
  dbisValordaOperacao
};
enum TpcnMotivoDesoneracaoICMS : std::uint8_t {
  mdiTaxi,
  mdiDeficienteFisico,
  mdiProdutorAgropecuario,
  mdiFrotistaLocadora,
  mdiDiplomaticoConsular,
  mdiAmazoniaLivreComercio,
  mdiSuframa,
  mdiVendaOrgaosPublicos,
  mdiOutros,
  mdiDeficienteCondutor,
  mdiDeficienteNaoCondutor,
  mdiOrgaoFomento,
  mdiOlimpiadaRio2016,
  mdiSolicitadoFisco
};
enum TpcnCstIpi : std::uint8_t {
  ipi00,
  ipi49,
  ipi50,
  ipi99,
  ipi01,
  ipi02,
  ipi03,
  ipi04,
  ipi05,
  ipi51,
  ipi52,
  ipi53,
  ipi54,
  ipi55
};
enum TpcnIndicadorProcesso : std::uint8_t {
  ipSEFAZ,
  ipJusticaFederal,
  ipJusticaEstadual,
  ipSecexRFB,
  ipCONFAZ,
  ipOutros
};
enum TpcnCRT : std::uint8_t { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal, crtMEI };
enum TpcnIndicadorTotal : std::uint8_t { itSomaTotalNFe, itNaoSomaTotalNFe };
enum TpcnECFModRef : std::uint8_t { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
enum TpcnISSQNcSitTrib : std::uint8_t {
  ISSQNcSitTribVazio,
  ISSQNcSitTribNORMAL,
  ISSQNcSitTribRETIDA,
  ISSQNcSitTribSUBSTITUTA,
  ISSQNcSitTribISENTA
};
enum TpcnImprimeDescAcrescItem : std::uint8_t { idaiSempre, idaiNunca, idaiComValor };
enum TImprimirUnidQtdeValor : std::uint8_t { iuComercial, iuTributavel, iuComercialETributavel };
enum TpcnDestinoOperacao : std::uint8_t { doInterna, doInterestadual, doExterior };
enum TpcnConsumidorFinal : std::uint8_t { cfNao, cfConsumidorFinal };
enum TpcnPresencaComprador : std::uint8_t {
  pcNao,
  pcPresencial,
  pcInternet,
  pcTeleatendimento,
  pcEntregaDomicilio,
  pcPresencialForaEstabelecimento,
  pcOutros
};
enum TpcnFormaPagamento : std::uint8_t {
  fpDinheiro,
  fpCheque,
  fpCartaoCredito,
  fpCartaoDebito,
  fpCreditoLoja,
  fpValeAlimentacao,
  fpValeRefeicao,
  fpValePresente,
  fpValeCombustivel,
  fpDuplicataMercantil,
  fpBoletoBancario,
  fpDepositoBancario,
  fpPagamentoInstantaneo,
  fpTransfBancario,
  fpProgramaFidelidade,
  fpSemPagamento,
  fpRegimeEspecial,
  fpOutro,
  fpPagamentoInstantaneoEstatico,
  fpCreditoEmLojaPorDevolucao,
  fpFalhaHardware,
  fpPagamentoPosterior,
  fpPagInstantaneoPIXAutomatico,
  fpTEFBookTransfer
};
enum TpcnBandeiraCartao : std::uint8_t {
  bcVisa,
  bcMasterCard,
  bcAmericanExpress,
  bcSorocred,
  bcDinersClub,
  bcElo,
  bcHipercard,
  bcAura,
  bcCabal,
  bcAlelo,
  bcBanesCard,
  bcCalCard,
  bcCredz,
  bcDiscover,
  bcGoodCard,
  bcGreenCard,
  bcHiper,
  bcJcB,
  bcMais,
  bcMaxVan,
  bcPolicard,
  bcRedeCompras,
  bcSodexo,
  bcValeCard,
  bcVerocheque,
  bcVR,
  bcTicket,
  bcOutros
};
enum TpcnTipoViaTransp : std::uint8_t {
  tvMaritima,
  tvFluvial,
  tvLacustre,
  tvAerea,
  tvPostal,
  tvFerroviaria,
  tvRodoviaria,
  tvConduto,
  tvMeiosProprios,
  tvEntradaSaidaFicta,
  tvCourier,
  tvEmMaos,
  tvPorReboque
};
enum TpcnTipoIntermedio : std::uint8_t { tiContaPropria, tiContaOrdem, tiEncomenda };
enum TpcnindISSRet : std::uint8_t { iirSim, iirNao };
enum TpcnindISS : std::uint8_t {
  iiExigivel,
  iiNaoIncidencia,
  iiIsencao,
  iiExportacao,
  iiImunidade,
  iiExigSuspDecisaoJudicial,
  iiExigSuspProcessoAdm
};
enum TpcnTipoAutor : std::uint8_t {
  taEmpresaEmitente,
  taEmpresaDestinataria,
  taEmpresa,
  taFisco,
  taRFB,
  taOutros,
  taEmpresaSucessora
};
enum TpcnIndOperacao : std::uint8_t { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };
enum TForcarGeracaoTag : std::uint8_t { fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre };
enum TIndSomaPISST : std::uint8_t { ispNenhum, ispPISSTNaoCompoe, ispPISSTCompoe };
enum TIndSomaCOFINSST : std::uint8_t { iscNenhum, iscCOFINSSTNaoCompoe, iscCOFINSSTCompoe };
enum TStatusVORuNFe : std::uint8_t {
  stIdle,
  stNFeStatusServico,
  stNFeRecepcao,
  stNFeRetRecepcao,
  stNFeConsulta,
  stNFeCancelamento,
  stNFeInutilizacao,
  stNFeRecibo,
  stNFeCadastro,
  stNFeEmail,
  stNFeCCe,
  stNFeEvento,
  stConsNFeDest,
  stDownloadNFe,
  stAdmCSCNFCe,
  stDistDFeInt,
  stEnvioWebService
};
enum TpcnInformacoesDePagamento : std::uint8_t { eipNunca, eipAdicionais, eipQuadro };
enum TpcnVersaoDF : std::uint8_t { ve200, ve300, ve310, ve400 };
enum TpcnFinalidadeNFe : std::uint8_t { fnNormal, fnComplementar, fnAjuste, fnDevolucao, fnCredito, fnDebito };
enum TpcnModeloDF : std::uint8_t { moNFe, moNFCe };
enum TpcnVersaoQrCode : std::uint8_t { veqr000, veqr100, veqr200, veqr300 };
enum TpcnTipoOperacao : std::uint8_t { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
enum TpcnCondicaoVeiculo : std::uint8_t { cvAcabado, cvInacabado, cvSemiAcabado };
enum TpcnTipoArma : std::uint8_t { taUsoPermitido, taUsoRestrito };
enum TpcnIndEscala : std::uint8_t { ieRelevante, ieNaoRelevante, ieNenhum };
enum TpcnModalidadeFrete : std::uint8_t {
  mfContaEmitente,
  mfContaDestinatario,
  mfContaTerceiros,
  mfProprioRemetente,
  mfProprioDestinatario,
  mfSemFrete
};
enum TAutorizacao : std::uint8_t { taNaoPermite, taPermite, taNaoInformar };
enum TindIntermed : std::uint8_t { iiSemOperacao, iiOperacaoSemIntermediador, iiOperacaoComIntermediador };
enum TtpAto : std::uint8_t {
  taNenhum,
  taTermoAcordo,
  taRegimeEspecial,
  taAutorizacaoEspecifica,
  taAjusteSNIEF,
  taConvenioICMS
};
enum TindImport : std::uint8_t { iiNacional, iiImportado };
enum TmotRedAdRem : std::uint8_t { motTranspColetivo, motOutros };
enum TtpMotivo : std::uint8_t { tmNaoEncontrado, tmRecusa, tmInexistente, tmOutro };
enum TtpGuia : std::uint8_t { tpgNenhum, tpgGTA, tpgTTA, tpgDTA, tpgATV, tpgPTV, tpgGTV, tpgGuiaFlorestal };
enum TtpNFDebito : std::uint8_t {
  tdNenhum,
  tdTransferenciaCreditoCooperativa,
  tdAnulacao,
  tdDebitosNaoProcessadas,
  tdMultaJuros,
  tdTransferenciaCreditoSucessao,
  tdPagamentoAntecipado,
  tdPerdaEmEstoque,
  tdDesenquadramentodoSN
};
enum TtpNFCredito : std::uint8_t {
  tcNenhum,
  tcMultaJuros,
  tcApropriacaoCreditoPresumido,
  tcRetorno,
  tcReducaoValores,
  tcTransferenciaCreditoSucessao,
  tcRetornoRecusaParcial
};
enum TTpCredPresIBSZFM : std::uint8_t {
  tcpNenhum,
  tcpSemCredito,
  tcpBensConsumoFinal,
  tcpBensCapital,
  tcpBensIntermediarios,
  tcpBensInformaticaOutros
};

enum TLayOut : std::uint8_t {
  LayNfeRecepcao,
  LayNfeRetRecepcao,
  LayNfeCancelamento,
  LayNfeInutilizacao,
  LayNfeConsulta,
  LayNfeStatusServico,
  LayNfeCadastro,
  LayNFeCCe,
  LayNFeEvento,
  LayNFeEventoAN,
  LayNFeConsNFeDest,
  LayNFeDownloadNFe,
  LayNfeAutorizacao,
  LayNfeRetAutorizacao,
  LayAdministrarCSCNFCe,
  LayDistDFeInt,
  LayNFCeEPEC,
  LayNFeURLQRCode,
  LayURLConsultaNFe,
  LayURLConsultaNFCe
};

enum TSchemaNFe : std::uint8_t {
  schErro,
  schNfe,
  schcancNFe,
  schInutNFe,
  schEnvCCe,
  schEnvEventoCancNFe,
  schEnvConfRecebto,
  schEnvEPEC,
  schconsReciNFe,
  schconsSitNFe,
  schconsStatServ,
  schconsCad,
  schenvEvento,
  schconsNFeDest,
  schdownloadNFe,
  schretEnviNFe,
  schadmCscNFCe,
  schdistDFeInt,
  scheventoEPEC,
  schCancSubst,
  schPedProrrog1,
  schPedProrrog2,
  schCanPedProrrog1,
  schCanPedProrrog2,
  schManifDestConfirmacao,
  schManifDestCiencia,
  schManifDestDesconhecimento,
  schManifDestOperNaoRealizada,
  schCompEntrega,
  schCancCompEntrega,
  schAtorInteressadoNFe,
  schInsucessoEntregaNFe,
  schCancInsucessoEntregaNFe,
  schConcFinanceira,
  schCancConcFinanceira,
  schCancGenerico,
  schPagIntegLibCredPresAdq,
  schImporALCZFM,
  schPerecPerdaRouboFurtoTranspContratFornec,
  schFornecNaoRealizPagAntec,
  schSolicApropCredPres,
  schDestItemConsPessoal,
  schPerecPerdaRouboFurtoTranspContratAqu,
  schAceiteDebitoApuracaoNotaCredito,
  schImobilizacaoItem,
  schSolicApropCredCombustivel,
  schSolicApropCredBensServicos,
  schManifPedTransfCredIBSSucessao,
  schManifPedTransfCredCBSSucessao,
  schAtualizacaoDataPrevisaoEntrega
};

// The value a few tables carry for "not informed": no member of its type.
inline constexpr std::uint8_t NaoInformado = 255;

// Table form: writer and reader (ok false and the first entry's value when no code matches).
QString IndPagToStr(TpcnIndicadorPagamento value);
TpcnIndicadorPagamento StrToIndPag(bool &ok, const QString &value);
QString ModBCToStr(TpcnDeterminacaoBaseIcms value);
TpcnDeterminacaoBaseIcms StrToModBC(bool &ok, const QString &value);
QString ModBCSTToStr(TpcnDeterminacaoBaseIcmsST value);
TpcnDeterminacaoBaseIcmsST StrToModBCST(bool &ok, const QString &value);
QString MotDesICMSToStr(TpcnMotivoDesoneracaoICMS value);
TpcnMotivoDesoneracaoICMS StrToMotDesICMS(bool &ok, const QString &value);
QString TpcnCstIpiToStr(TpcnCstIpi value);
TpcnCstIpi StrToTpcnCstIpi(bool &ok, const QString &value);
QString IndProcToStr(TpcnIndicadorProcesso value);
TpcnIndicadorProcesso StrToIndProc(bool &ok, const QString &value);
QString CRTToStr(TpcnCRT value);
TpcnCRT StrToCRT(bool &ok, const QString &value);
QString IndTotToStr(TpcnIndicadorTotal value);
TpcnIndicadorTotal StrToIndTot(bool &ok, const QString &value);
QString TpcnECFModRefToStr(TpcnECFModRef value);
TpcnECFModRef StrToTpcnECFModRef(bool &ok, const QString &value);
QString CSitTribToStr(TpcnISSQNcSitTrib value);
TpcnISSQNcSitTrib StrToCSitTrib(bool &ok, const QString &value);
QString IdDestToStr(TpcnDestinoOperacao value);
TpcnDestinoOperacao StrToIdDest(bool &ok, const QString &value);
QString TpcnConsumidorFinalToStr(TpcnConsumidorFinal value);
TpcnConsumidorFinal StrToTpcnConsumidorFinal(bool &ok, const QString &value);
QString IndPresToStr(TpcnPresencaComprador value);
TpcnPresencaComprador StrToIndPres(bool &ok, const QString &value);
QString TPagToStr(TpcnFormaPagamento value);
TpcnFormaPagamento StrToTPag(bool &ok, const QString &value);
QString TBandToStr(TpcnBandeiraCartao value);
TpcnBandeiraCartao StrToTBand(bool &ok, const QString &value);
QString TpViaTranspToStr(TpcnTipoViaTransp value);
TpcnTipoViaTransp StrToTpViaTransp(bool &ok, const QString &value);
QString TpIntermedioToStr(TpcnTipoIntermedio value);
TpcnTipoIntermedio StrToTpIntermedio(bool &ok, const QString &value);
QString IndISSToStr(TpcnindISS value);
TpcnindISS StrToIndISS(bool &ok, const QString &value);
QString TpAutorToStr(TpcnTipoAutor value);
TpcnTipoAutor StrToTpAutor(bool &ok, const QString &value);
QString IndOpToStr(TpcnIndOperacao value);
TpcnIndOperacao StrToIndOp(bool &ok, const QString &value);
QString IndSomaPISSTToStr(TIndSomaPISST value);
TIndSomaPISST StrToIndSomaPISST(bool &ok, const QString &value);
QString IndSomaCOFINSSTToStr(TIndSomaCOFINSST value);
TIndSomaCOFINSST StrToIndSomaCOFINSST(bool &ok, const QString &value);
QString FinNFeToStr(TpcnFinalidadeNFe value);
TpcnFinalidadeNFe StrToFinNFe(bool &ok, const QString &value);
QString VersaoQrCodeToStr(TpcnVersaoQrCode value);
QString TpcnModeloDFToStr(TpcnModeloDF value);
TpcnModeloDF StrToTpcnModeloDF(bool &ok, const QString &value);
QString VersaoDFToStr(TpcnVersaoDF value);
QString TpOpToStr(TpcnTipoOperacao value);
TpcnTipoOperacao StrToTpOp(bool &ok, const QString &value);
QString CondVeicToStr(TpcnCondicaoVeiculo value);
TpcnCondicaoVeiculo StrToCondVeic(bool &ok, const QString &value);
QString TpArmaToStr(TpcnTipoArma value);
TpcnTipoArma StrToTpArma(bool &ok, const QString &value);
QString IndEscalaToStr(TpcnIndEscala value);
TpcnIndEscala StrToIndEscala(bool &ok, const QString &value);
QString ModFreteToStr(TpcnModalidadeFrete value);
TpcnModalidadeFrete StrToModFrete(bool &ok, const QString &value);
QString TpAutorizacaoToStr(TAutorizacao value);
TAutorizacao StrToTpAutorizacao(bool &ok, const QString &value);
QString IndIntermedToStr(TindIntermed value);
TindIntermed StrToIndIntermed(bool &ok, const QString &value);
QString TpAtoToStr(TtpAto value);
TtpAto StrToTpAto(bool &ok, const QString &value);
QString IndImportToStr(TindImport value);
TindImport StrToIndImport(bool &ok, const QString &value);
QString MotRedAdRemToStr(TmotRedAdRem value);
TmotRedAdRem StrToMotRedAdRem(bool &ok, const QString &value);
QString TpMotivoToStr(TtpMotivo value);
TtpMotivo StrToTpMotivo(bool &ok, const QString &value);

// Array form: the reader compares exactly and raises ZEDIvIzidireva
// ("Valor string inválido para <type>: <text>").
QString IndicadorPagamentoToStr(TpcnIndicadorPagamento value);
TpcnIndicadorPagamento StrToIndicadorPagamento(const QString &value);
QString tpGuiaToStr(TtpGuia value);
TtpGuia StrTotpGuia(const QString &value);
QString tpNFDebitoToStr(TtpNFDebito value);
TtpNFDebito StrTotpNFDebito(const QString &value);
QString tpNFCreditoToStr(TtpNFCredito value);
TtpNFCredito StrTotpNFCredito(const QString &value);
QString TpCredPresIBSZFMToStr(TTpCredPresIBSZFM value);
TTpCredPresIBSZFM StrToTpCredPresIBSZFM(const QString &value);

// Services: names (the keys of the service-address table) and schemas.
QString LayOutToServico(TLayOut value);
TLayOut ServicoToLayOut(bool &ok, const QString &value);
TSchemaNFe LayOutToSchema(TLayOut value);
// The member name without "sch": schNfe -> "Nfe".
QString SchemaNFeToStr(TSchemaNFe value);
// The member name without "sch" back to the member; ok false and schErro when none matches.
TSchemaNFe StrToSchemaNFe(bool &ok, const QString &value);
// "e" + event code for the event schemas, empty for the others.
QString SchemaEventoToStr(TSchemaNFe value);

double VersaoDFToDbl(TpcnVersaoDF value);
TpcnVersaoDF DblToVersaoDF(bool &ok, double value);
double VersaoQrCodeToDbl(TpcnVersaoQrCode value);
QString ModeloDFToNome(TpcnModeloDF value);

// NF-e event codes; registered for the kind "NFe" when the library loads.
dfe::TVORuTipoEvento StrToTpEventoNFe(bool &ok, const QString &value);

// Printed texts of the DANFE.
QString IndProcToDescricao(TpcnIndicadorProcesso value);
QString TPagToDescricao(TpcnFormaPagamento value, const QString &xPag = QString());
QString TBandToDescricao(TpcnBandeiraCartao value);
QString TpRestToDescricao(int value);
QString CCorDENATRANToDescricao(const QString &value);
QString CondVeicToDescricao(TpcnCondicaoVeiculo value);
QString VINToDescricao(const QString &value);
QString EspVeicToDescricao(int value);
QString TpVeicToDescricao(int value);
QString TpCombToDescricao(const QString &value);
QString TpOpToDescricao(TpcnTipoOperacao value);
QString TpArmaToDescricao(TpcnTipoArma value);
QString ModFreteToDescricao(TpcnModalidadeFrete value, TpcnVersaoDF versao);

} // namespace nfe
