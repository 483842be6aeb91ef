#include "dfe/nfe/pcnconversaonfe.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/voruutil.h"

#include <initializer_list>
#include <utility>

namespace nfe {

namespace {

struct Tabela {
  QStringList texts;
  QList<int> values;
};

// One code per member, in member order.
Tabela porMembro(std::initializer_list<const char *> codes) {
  Tabela t;
  int k = 0;
  for (const char *c : codes) {
    t.texts << QString::fromUtf8(c);
    t.values << k++;
  }
  return t;
}

// Irregular tables: (code, value) pairs in order.
Tabela porPares(std::initializer_list<std::pair<const char *, int>> pairs) {
  Tabela t;
  for (const auto &[c, v] : pairs) {
    t.texts << QString::fromUtf8(c);
    t.values << v;
  }
  return t;
}

Tabela comNaoInformado(Tabela t) {
  t.texts << QString();
  t.values << NaoInformado;
  return t;
}

template <std::size_t N> bool lerExato(const char *const (&codes)[N], const QString &value, int &result) {
  for (std::size_t i = 0; i < N; ++i)
    if (value == QLatin1String(codes[i])) {
      result = int(i);
      return true;
    }
  return false;
}

template <std::size_t N> int lerOuFalhar(const char *const (&codes)[N], const QString &value, const char *typeName) {
  int result = 0;
  if (!lerExato(codes, value, result))
    throw dfe::ZEDIvIzidireva(QStringLiteral("Valor string inválido para %1: %2").arg(QLatin1String(typeName), value));
  return result;
}

} // namespace

#define NFE_CONVERSAO_TABELA(Tipo, ToStr, StrTo, ...)                                                                  \
  static const Tabela &tabela##Tipo() {                                                                                \
    static const Tabela t = __VA_ARGS__;                                                                               \
    return t;                                                                                                          \
  }                                                                                                                    \
  QString ToStr(Tipo value) { return pcn::EnumeradoToStr(int(value), tabela##Tipo().texts, tabela##Tipo().values); }   \
  Tipo StrTo(bool &ok, const QString &value) {                                                                         \
    return Tipo(pcn::StrToEnumerado(ok, value, tabela##Tipo().texts, tabela##Tipo().values));                          \
  }

NFE_CONVERSAO_TABELA(TpcnIndicadorPagamento, IndPagToStr, StrToIndPag, porMembro({"0", "1", "2", ""}))
NFE_CONVERSAO_TABELA(TpcnDeterminacaoBaseIcms, ModBCToStr, StrToModBC, porMembro({"0", "1", "2", "3", ""}))
NFE_CONVERSAO_TABELA(TpcnDeterminacaoBaseIcmsST, ModBCSTToStr, StrToModBCST,
                     comNaoInformado(porMembro({"0", "1", "2", "3", "4", "5", "6"})))
NFE_CONVERSAO_TABELA(TpcnMotivoDesoneracaoICMS, MotDesICMSToStr, StrToMotDesICMS,
                     comNaoInformado(porMembro({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16",
                                                "90"})))
NFE_CONVERSAO_TABELA(TpcnCstIpi, TpcnCstIpiToStr, StrToTpcnCstIpi,
                     porMembro({"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"}))
NFE_CONVERSAO_TABELA(TpcnIndicadorProcesso, IndProcToStr, StrToIndProc, porMembro({"0", "1", "2", "3", "4", "9"}))
NFE_CONVERSAO_TABELA(TpcnCRT, CRTToStr, StrToCRT,
                     porPares({{"", crtRegimeNormal},
                               {"1", crtSimplesNacional},
                               {"2", crtSimplesExcessoReceita},
                               {"3", crtRegimeNormal},
                               {"4", crtMEI}}))
NFE_CONVERSAO_TABELA(TpcnIndicadorTotal, IndTotToStr, StrToIndTot,
                     porPares({{"0", itNaoSomaTotalNFe}, {"1", itSomaTotalNFe}}))
NFE_CONVERSAO_TABELA(TpcnECFModRef, TpcnECFModRefToStr, StrToTpcnECFModRef, porMembro({"", "2B", "2C", "2D"}))
NFE_CONVERSAO_TABELA(TpcnISSQNcSitTrib, CSitTribToStr, StrToCSitTrib, porMembro({"", "N", "R", "S", "I"}))
NFE_CONVERSAO_TABELA(TpcnDestinoOperacao, IdDestToStr, StrToIdDest, porMembro({"1", "2", "3"}))
NFE_CONVERSAO_TABELA(TpcnConsumidorFinal, TpcnConsumidorFinalToStr, StrToTpcnConsumidorFinal, porMembro({"0", "1"}))
NFE_CONVERSAO_TABELA(TpcnPresencaComprador, IndPresToStr, StrToIndPres, porMembro({"0", "1", "2", "3", "4", "5", "9"}))
NFE_CONVERSAO_TABELA(TpcnFormaPagamento, TPagToStr, StrToTPag,
                     porMembro({"01", "02", "03", "04", "05", "10", "11", "12", "13", "14", "15", "16",
                                "17", "18", "19", "90", "98", "99", "20", "21", "22", "91", "23", "24"}))
NFE_CONVERSAO_TABELA(TpcnBandeiraCartao, TBandToStr, StrToTBand,
                     comNaoInformado(porMembro({"01", "02", "03", "04", "05", "06", "07", "08", "09", "10",
                                                "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
                                                "21", "22", "23", "24", "25", "26", "27", "99"})))
NFE_CONVERSAO_TABELA(TpcnTipoViaTransp, TpViaTranspToStr, StrToTpViaTransp,
                     porMembro({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}))
NFE_CONVERSAO_TABELA(TpcnTipoIntermedio, TpIntermedioToStr, StrToTpIntermedio, porMembro({"1", "2", "3"}))
NFE_CONVERSAO_TABELA(TpcnindISS, IndISSToStr, StrToIndISS, porMembro({"1", "2", "3", "4", "5", "6", "7"}))
NFE_CONVERSAO_TABELA(TpcnTipoAutor, TpAutorToStr, StrToTpAutor, porMembro({"1", "2", "3", "5", "6", "9", "8"}))
NFE_CONVERSAO_TABELA(TpcnIndOperacao, IndOpToStr, StrToIndOp, porMembro({"1", "2", "3"}))
NFE_CONVERSAO_TABELA(TIndSomaPISST, IndSomaPISSTToStr, StrToIndSomaPISST, porMembro({"", "0", "1"}))
NFE_CONVERSAO_TABELA(TIndSomaCOFINSST, IndSomaCOFINSSTToStr, StrToIndSomaCOFINSST, porMembro({"", "0", "1"}))
NFE_CONVERSAO_TABELA(TpcnFinalidadeNFe, FinNFeToStr, StrToFinNFe, porMembro({"1", "2", "3", "4", "5", "6"}))
NFE_CONVERSAO_TABELA(TpcnModeloDF, TpcnModeloDFToStr, StrToTpcnModeloDF, porMembro({"55", "65"}))
NFE_CONVERSAO_TABELA(TpcnTipoOperacao, TpOpToStr, StrToTpOp, porMembro({"1", "2", "3", "0"}))
NFE_CONVERSAO_TABELA(TpcnCondicaoVeiculo, CondVeicToStr, StrToCondVeic, porMembro({"1", "2", "3"}))
NFE_CONVERSAO_TABELA(TpcnTipoArma, TpArmaToStr, StrToTpArma, porMembro({"0", "1"}))
NFE_CONVERSAO_TABELA(TpcnIndEscala, IndEscalaToStr, StrToIndEscala, porMembro({"S", "N", ""}))
NFE_CONVERSAO_TABELA(TpcnModalidadeFrete, ModFreteToStr, StrToModFrete, porMembro({"0", "1", "2", "3", "4", "9"}))
NFE_CONVERSAO_TABELA(TAutorizacao, TpAutorizacaoToStr, StrToTpAutorizacao, porMembro({"0", "1", ""}))
NFE_CONVERSAO_TABELA(TindIntermed, IndIntermedToStr, StrToIndIntermed, porMembro({"", "0", "1"}))
NFE_CONVERSAO_TABELA(TtpAto, TpAtoToStr, StrToTpAto, porMembro({"", "08", "10", "12", "14", "15"}))
NFE_CONVERSAO_TABELA(TindImport, IndImportToStr, StrToIndImport, porMembro({"0", "1"}))
NFE_CONVERSAO_TABELA(TmotRedAdRem, MotRedAdRemToStr, StrToMotRedAdRem, porMembro({"1", "9"}))
NFE_CONVERSAO_TABELA(TtpMotivo, TpMotivoToStr, StrToTpMotivo, porMembro({"1", "2", "3", "4"}))

#undef NFE_CONVERSAO_TABELA

QString VersaoQrCodeToStr(TpcnVersaoQrCode value) {
  static const Tabela t = porMembro({"0", "1", "2", "3"});
  return pcn::EnumeradoToStr(int(value), t.texts, t.values);
}

QString VersaoDFToStr(TpcnVersaoDF value) {
  static const Tabela t = porMembro({"2.00", "3.00", "3.10", "4.00"});
  return pcn::EnumeradoToStr(int(value), t.texts, t.values);
}

// Array form.
static const char *const kIndicadorPagamento[] = {"0", "1", "2", ""};
static const char *const ktpGuia[] = {"", "1", "2", "3", "4", "5", "6", "7"};
static const char *const ktpNFDebito[] = {"", "01", "02", "03", "04", "05", "06", "07", "08"};
static const char *const ktpNFCredito[] = {"", "01", "02", "03", "04", "05", "06"};
static const char *const kTpCredPresIBSZFM[] = {"", "0", "1", "2", "3", "4"};

QString IndicadorPagamentoToStr(TpcnIndicadorPagamento value) {
  return QString::fromLatin1(kIndicadorPagamento[value]);
}
TpcnIndicadorPagamento StrToIndicadorPagamento(const QString &value) {
  return TpcnIndicadorPagamento(lerOuFalhar(kIndicadorPagamento, value, "TpcnIndicadorPagamento"));
}
QString tpGuiaToStr(TtpGuia value) { return QString::fromLatin1(ktpGuia[value]); }
TtpGuia StrTotpGuia(const QString &value) { return TtpGuia(lerOuFalhar(ktpGuia, value, "TtpGuia")); }
QString tpNFDebitoToStr(TtpNFDebito value) { return QString::fromLatin1(ktpNFDebito[value]); }
TtpNFDebito StrTotpNFDebito(const QString &value) {
  return TtpNFDebito(lerOuFalhar(ktpNFDebito, value, "TtpNFDebito"));
}
QString tpNFCreditoToStr(TtpNFCredito value) { return QString::fromLatin1(ktpNFCredito[value]); }
TtpNFCredito StrTotpNFCredito(const QString &value) {
  return TtpNFCredito(lerOuFalhar(ktpNFCredito, value, "TtpNFCredito"));
}
QString TpCredPresIBSZFMToStr(TTpCredPresIBSZFM value) { return QString::fromLatin1(kTpCredPresIBSZFM[value]); }
TTpCredPresIBSZFM StrToTpCredPresIBSZFM(const QString &value) {
  return TTpCredPresIBSZFM(lerOuFalhar(kTpCredPresIBSZFM, value, "TTpCredPresIBSZFM"));
}

// Services.
static const Tabela &tabelaServicos() {
  static const Tabela t = porPares({{"NfeRecepcao", LayNfeRecepcao},
                                    {"NfeRetRecepcao", LayNfeRetRecepcao},
                                    {"NfeCancelamento", LayNfeCancelamento},
                                    {"NfeInutilizacao", LayNfeInutilizacao},
                                    {"NfeConsultaProtocolo", LayNfeConsulta},
                                    {"NfeStatusServico", LayNfeStatusServico},
                                    {"NfeConsultaCadastro", LayNfeCadastro},
                                    {"RecepcaoEvento", LayNFeCCe},
                                    {"RecepcaoEvento", LayNFeEvento},
                                    {"RecepcaoEvento", LayNFeEventoAN},
                                    {"NfeConsultaDest", LayNFeConsNFeDest},
                                    {"NfeDownloadNF", LayNFeDownloadNFe},
                                    {"NfeAutorizacao", LayNfeAutorizacao},
                                    {"NfeRetAutorizacao", LayNfeRetAutorizacao},
                                    {"AdministrarCSCNFCe", LayAdministrarCSCNFCe},
                                    {"NFeDistribuicaoDFe", LayDistDFeInt},
                                    {"EventoEPEC", LayNFCeEPEC}});
  return t;
}
QString LayOutToServico(TLayOut value) {
  return pcn::EnumeradoToStr(int(value), tabelaServicos().texts, tabelaServicos().values);
}
TLayOut ServicoToLayOut(bool &ok, const QString &value) {
  return TLayOut(pcn::StrToEnumerado(ok, value, tabelaServicos().texts, tabelaServicos().values));
}

TSchemaNFe LayOutToSchema(TLayOut value) {
  switch (value) {
  case LayNfeRecepcao:
  case LayNfeAutorizacao:
    return schNfe;
  case LayNfeRetRecepcao:
    return schconsReciNFe;
  case LayNfeCancelamento:
    return schcancNFe;
  case LayNfeInutilizacao:
    return schInutNFe;
  case LayNfeConsulta:
    return schconsSitNFe;
  case LayNfeStatusServico:
    return schconsStatServ;
  case LayNfeCadastro:
    return schconsCad;
  case LayNFeCCe:
  case LayNFeEvento:
  case LayNFeEventoAN:
    return schenvEvento;
  case LayNFeConsNFeDest:
    return schconsNFeDest;
  case LayNFeDownloadNFe:
    return schdownloadNFe;
  case LayNfeRetAutorizacao:
    return schretEnviNFe;
  case LayAdministrarCSCNFCe:
    return schadmCscNFCe;
  case LayDistDFeInt:
    return schdistDFeInt;
  case LayNFCeEPEC:
    return scheventoEPEC;
  case LayNFeURLQRCode:
  case LayURLConsultaNFe:
  case LayURLConsultaNFCe:
    return schErro;
  }
  return schErro;
}

// The member names, which the schema-name conversion uses as text.
static const char *const kSchemaNFe[] = {"schErro",
                                         "schNfe",
                                         "schcancNFe",
                                         "schInutNFe",
                                         "schEnvCCe",
                                         "schEnvEventoCancNFe",
                                         "schEnvConfRecebto",
                                         "schEnvEPEC",
                                         "schconsReciNFe",
                                         "schconsSitNFe",
                                         "schconsStatServ",
                                         "schconsCad",
                                         "schenvEvento",
                                         "schconsNFeDest",
                                         "schdownloadNFe",
                                         "schretEnviNFe",
                                         "schadmCscNFCe",
                                         "schdistDFeInt",
                                         "scheventoEPEC",
                                         "schCancSubst",
                                         "schPedProrrog1",
                                         "schPedProrrog2",
                                         "schCanPedProrrog1",
                                         "schCanPedProrrog2",
                                         "schManifDestConfirmacao",
                                         "schManifDestCiencia",
                                         "schManifDestDesconhecimento",
                                         "schManifDestOperNaoRealizada",
                                         "schCompEntrega",
                                         "schCancCompEntrega",
                                         "schAtorInteressadoNFe",
                                         "schInsucessoEntregaNFe",
                                         "schCancInsucessoEntregaNFe",
                                         "schConcFinanceira",
                                         "schCancConcFinanceira",
                                         "schCancGenerico",
                                         "schPagIntegLibCredPresAdq",
                                         "schImporALCZFM",
                                         "schPerecPerdaRouboFurtoTranspContratFornec",
                                         "schFornecNaoRealizPagAntec",
                                         "schSolicApropCredPres",
                                         "schDestItemConsPessoal",
                                         "schPerecPerdaRouboFurtoTranspContratAqu",
                                         "schAceiteDebitoApuracaoNotaCredito",
                                         "schImobilizacaoItem",
                                         "schSolicApropCredCombustivel",
                                         "schSolicApropCredBensServicos",
                                         "schManifPedTransfCredIBSSucessao",
                                         "schManifPedTransfCredCBSSucessao",
                                         "schAtualizacaoDataPrevisaoEntrega"};
static_assert(sizeof(kSchemaNFe) / sizeof(kSchemaNFe[0]) == schAtualizacaoDataPrevisaoEntrega + 1);

QString SchemaNFeToStr(TSchemaNFe value) { return QString::fromLatin1(kSchemaNFe[value]).mid(3); }

TSchemaNFe StrToSchemaNFe(bool &ok, const QString &value) {
  for (int i = 0; i <= schAtualizacaoDataPrevisaoEntrega; ++i)
    if (QString::compare(QString::fromLatin1(kSchemaNFe[i]).mid(3), value, Qt::CaseInsensitive) == 0) {
      ok = true;
      return TSchemaNFe(i);
    }
  ok = false;
  return schErro;
}

QString SchemaEventoToStr(TSchemaNFe value) {
  static const Tabela t = porPares({{"e110001", schCancGenerico},
                                    {"e110110", schEnvCCe},
                                    {"e110111", schcancNFe},
                                    {"e110112", schCancSubst},
                                    {"e110140", schEnvEPEC},
                                    {"e111500", schPedProrrog1},
                                    {"e111501", schPedProrrog2},
                                    {"e111502", schCanPedProrrog1},
                                    {"e111503", schCanPedProrrog2},
                                    {"e210200", schManifDestConfirmacao},
                                    {"e210210", schManifDestCiencia},
                                    {"e210220", schManifDestDesconhecimento},
                                    {"e210240", schManifDestOperNaoRealizada},
                                    {"e110130", schCompEntrega},
                                    {"e110131", schCancCompEntrega},
                                    {"e110150", schAtorInteressadoNFe},
                                    {"e110192", schInsucessoEntregaNFe},
                                    {"e110193", schCancInsucessoEntregaNFe},
                                    {"e110750", schConcFinanceira},
                                    {"e110751", schCancConcFinanceira},
                                    {"e112110", schPagIntegLibCredPresAdq},
                                    {"e112120", schImporALCZFM},
                                    {"e112130", schPerecPerdaRouboFurtoTranspContratFornec},
                                    {"e112140", schFornecNaoRealizPagAntec},
                                    {"e211110", schSolicApropCredPres},
                                    {"e211120", schDestItemConsPessoal},
                                    {"e211124", schPerecPerdaRouboFurtoTranspContratAqu},
                                    {"e211128", schAceiteDebitoApuracaoNotaCredito},
                                    {"e211130", schImobilizacaoItem},
                                    {"e211140", schSolicApropCredCombustivel},
                                    {"e211150", schSolicApropCredBensServicos},
                                    {"e212110", schManifPedTransfCredIBSSucessao},
                                    {"e212120", schManifPedTransfCredCBSSucessao},
                                    {"e112150", schAtualizacaoDataPrevisaoEntrega}});
  return pcn::EnumeradoToStr(int(value), t.texts, t.values);
}

double VersaoDFToDbl(TpcnVersaoDF value) {
  switch (value) {
  case ve200:
    return 2;
  case ve300:
    return 3;
  case ve310:
    return 3.1;
  case ve400:
    return 4;
  }
  return 0;
}

TpcnVersaoDF DblToVersaoDF(bool &ok, double value) {
  ok = true;
  if (value < 3) return ve200;
  if (value >= 3 && value < 3.1) return ve300;
  if (value >= 3.1 && value < 4) return ve310;
  if (value >= 4) return ve400;
  ok = false; // NaN fits nowhere
  return ve310;
}

double VersaoQrCodeToDbl(TpcnVersaoQrCode value) { return double(value); }

QString ModeloDFToNome(TpcnModeloDF value) { return value == moNFCe ? QStringLiteral("NFCe") : QStringLiteral("NFe"); }

dfe::TVORuTipoEvento StrToTpEventoNFe(bool &ok, const QString &value) {
  using namespace dfe;
  static const Tabela t = porPares({{"-99999", teNaoMapeado},
                                    {"110110", teCCe},
                                    {"110111", teCancelamento},
                                    {"110112", teCancSubst},
                                    {"110140", teEPECNFe},
                                    {"111500", tePedProrrog1},
                                    {"111501", tePedProrrog2},
                                    {"111502", teCanPedProrrog1},
                                    {"111503", teCanPedProrrog2},
                                    {"210200", teManifDestConfirmacao},
                                    {"210210", teManifDestCiencia},
                                    {"210220", teManifDestDesconhecimento},
                                    {"210240", teManifDestOperNaoRealizada},
                                    {"610600", teRegistroCTe},
                                    {"610614", teMDFeAutorizadoComCTe},
                                    {"790700", teAverbacaoExportacao},
                                    {"990900", teVistoriaSuframa},
                                    {"990910", teConfInternalizacao},
                                    {"110180", teComprEntrega},
                                    {"610554", teRegPasAutMDFeComCte},
                                    {"610510", teRegPasNfeProMDFe},
                                    {"610615", teCancelamentoMDFeAutComCTe},
                                    {"610610", teMDFeAutorizado},
                                    {"110130", teComprEntregaNFe},
                                    {"110131", teCancComprEntregaNFe},
                                    {"110150", teAtorInteressadoNFe},
                                    {"610130", teComprEntregaCTe},
                                    {"610131", teCancComprEntregaCTe},
                                    {"610601", teCTeCancelado},
                                    {"110192", teInsucessoEntregaNFe},
                                    {"110193", teCancInsucessoEntregaNFe},
                                    {"610514", teRegPasNfeProMDFeCte},
                                    {"610500", teRegistroPassagemNFe},
                                    {"110750", teConcFinanceira},
                                    {"110751", teCancConcFinanceira},
                                    {"510630", teRegistroPassagemMDFe},
                                    {"110001", teCancGenerico},
                                    {"112110", tePagIntegLibCredPresAdq},
                                    {"112120", teImporALCZFM},
                                    {"112130", tePerecPerdaRouboFurtoTranspContratFornec},
                                    {"112140", teFornecNaoRealizPagAntec},
                                    {"211110", teSolicApropCredPres},
                                    {"211120", teDestItemConsPessoal},
                                    {"211124", tePerecPerdaRouboFurtoTranspContratAqu},
                                    {"211128", teAceiteDebitoApuracaoNotaCredito},
                                    {"211130", teImobilizacaoItem},
                                    {"211140", teSolicApropCredCombustivel},
                                    {"211150", teSolicApropCredBensServicos},
                                    {"212110", teManifPedTransfCredIBSSucessao},
                                    {"212120", teManifPedTransfCredCBSSucessao},
                                    {"112150", teAtualizacaoDataPrevisaoEntrega}});
  return TVORuTipoEvento(pcn::StrToEnumerado(ok, value, t.texts, t.values));
}

namespace {
// Registered once when the library is loaded; the first registration of a kind stays.
const bool registrado = [] {
  pcn::RegisterStrToTpEventoDFe(&StrToTpEventoNFe, QStringLiteral("NFe"));
  return true;
}();

QString porPosicao(std::initializer_list<const char *> texts, int index) {
  if (index < 0 || index >= int(texts.size())) return QString();
  return QString::fromUtf8(texts.begin()[index]);
}
} // namespace

QString IndProcToDescricao(TpcnIndicadorProcesso value) {
  return porPosicao({"SEFAZ", "JUSTIÇA FEDERAL", "JUSTIÇA ESTADUAL", "SECEX / RFB", "CONFAZ", "OUTROS"}, value);
}

QString TPagToDescricao(TpcnFormaPagamento value, const QString &xPag) {
  if (value == fpOutro && !xPag.isEmpty()) return xPag;
  return porPosicao({"Dinheiro",
                     "Cheque",
                     "Cartão de Crédito",
                     "Cartão de Débito",
                     "Cartão da Loja (Private Label)",
                     "Vale Alimentação",
                     "Vale Refeição",
                     "Vale Presente",
                     "Vale Combustível",
                     "Duplicata Mercantil",
                     "Boleto Bancário",
                     "Deposito Bancário",
                     "PIX - Dinâmico",
                     "Transferência Bancária",
                     "Programa Fidelidade",
                     "Sem Pagamento",
                     "Regime Especial NFF",
                     "Outro",
                     "PIX - Estático",
                     "Crédito em Loja",
                     "Falha de hardware do sistema emissor",
                     "Pagamento Posterior",
                     "PIX - Automatico",
                     "TEF - Book Transfer"},
                    value);
}

QString TBandToDescricao(TpcnBandeiraCartao value) {
  return porPosicao({"Visa",        "MasterCard", "AmericanExpress", "Sorocred",   "Diners Club", "Elo",    "Hipercard",
                     "Aura",        "Cabal",      "Alelo",           "BanesCard",  "CalCard",     "Credz",  "Discover",
                     "GoodCard",    "GreenCard",  "Hiper",           "JcB",        "Mais",        "MaxVan", "Policard",
                     "RedeCompras", "Sodexo",     "ValeCard",        "Verocheque", "VR",          "Ticket", "Outros"},
                    value);
}

QString TpRestToDescricao(int value) {
  switch (value) {
  case 0:
    return QStringLiteral("0-NÃO HÁ");
  case 1:
    return QStringLiteral("1-ALIENAÇÃO FIDUCIÁRIA");
  case 2:
    return QStringLiteral("2-RESERVA DE DOMICÍLIO");
  case 3:
    return QStringLiteral("3-RESERVA DE DOMÍNIO");
  case 4:
    return QStringLiteral("4-PENHOR DE VEÍCULOS");
  case 9:
    return QStringLiteral("9-OUTRAS");
  }
  return QString::number(value) + QStringLiteral("NÃO DEFINIDO");
}

QString CCorDENATRANToDescricao(const QString &value) {
  const QString t = porPosicao({"", "01-AMARELO", "02-AZUL", "03-BEGE", "04-BRANCA", "05-CINZA", "06-DOURADA",
                                "07-GRENÁ", "08-LARANJA", "09-MARROM", "10-PRATA", "11-PRETA", "12-ROSA", "13-ROXA",
                                "14-VERDE", "15-VERMELHA", "16-FANTASIA"},
                               value.toInt());
  return t.isEmpty() ? value + QStringLiteral("NÃO DEFINIDA") : t;
}

QString CondVeicToDescricao(TpcnCondicaoVeiculo value) {
  return porPosicao({"1-ACABADO", "2-INACABADO", "3-SEMI-ACABADO"}, value);
}

QString VINToDescricao(const QString &value) {
  if (value == QLatin1String("R")) return QStringLiteral("R-REMARCADO");
  if (value == QLatin1String("N")) return QStringLiteral("N-NORMAL");
  return QStringLiteral("NÃO DEFINIDA");
}

QString EspVeicToDescricao(int value) {
  const QString t = porPosicao(
      {"", "01-PASSAGEIRO", "02-CARGA", "03-MISTO", "04-CORRIDA", "05-TRAÇÃO", "06-ESPECIAL", "07-COLEÇÃO"}, value);
  return t.isEmpty() ? QString::number(value) + QStringLiteral("NÃO DEFINIDA") : t;
}

QString TpVeicToDescricao(int value) {
  const QString t = porPosicao({"",
                                "01-BICICLETA",
                                "02-CICLOMOTOR",
                                "03-MOTONETA",
                                "04-MOTOCICLETA",
                                "05-TRICICLO",
                                "06-AUTOMÓVEL",
                                "07-MICROONIBUS",
                                "08-ONIBUS",
                                "09-BONDE",
                                "10-REBOQUE",
                                "11-SEMI-REBOQUE",
                                "12-CHARRETE",
                                "13-CAMIONETA",
                                "14-CAMINHÃO",
                                "15-CARROÇA",
                                "16-CARRO DE MÃO",
                                "17-CAMINHÃO TRATOR",
                                "18-TRATOR DE RODAS",
                                "19-TRATOR DE ESTEIRAS",
                                "20-TRATOR MISTO",
                                "21-QUADRICICLO",
                                "22-CHASSI/PLATAFORMA",
                                "23-CAMINHONETE",
                                "24-SIDE-CAR",
                                "25-UTILITÁRIO",
                                "26-MOTOR-CASA"},
                               value);
  return t.isEmpty() ? QString::number(value) + QStringLiteral("NÃO DEFINIDO") : t;
}

QString TpCombToDescricao(const QString &value) {
  const QString t = porPosicao({"",
                                "01-ÁLCOOL",
                                "02-GASOLINA",
                                "03-DIESEL",
                                "04-GASOGÊNIO",
                                "05-GÁS METANO",
                                "06-ELETRICO/F INTERNA",
                                "07-ELETRICO/F EXTERNA",
                                "08-GASOLINA/GNC",
                                "09-ÁLCOOL/GNC",
                                "10-DIESEL / GNC",
                                "11-VIDE CAMPO OBSERVAÇÃO",
                                "12-ÁLCOOL/GNV",
                                "13-GASOLINA/GNV",
                                "14-DIESEL/GNV",
                                "15-GÁS NATURAL VEICULAR",
                                "16-ÁLCOOL/GASOLINA",
                                "17-GASOLINA/ÁLCOOL/GNV",
                                "18-GASOLINA/ELÉTRICO",
                                "19-GASOLINA/ÁLCOOL/ELÉTRICO",
                                "20-GÁS/NATURAL/LIQUEFEITO",
                                "21-DIESEL/ELÉTRICO",
                                "22-HÍBRIDO",
                                "23-HÍBRIDO PLUG-IN",
                                "24-ELÉTRICO",
                                "25-CÉLULA COMBUSTÍVEL",
                                "26-HÍBRIDO/GÁS NATURAL VEICULAR",
                                "27-ETANOL/ELÉTRICO"},
                               value.toInt());
  return t.isEmpty() ? value + QStringLiteral("NÃO DEFINIDO") : t;
}

QString TpOpToDescricao(TpcnTipoOperacao value) {
  return porPosicao({"1-VENDA CONCESSIONÁRIA", "2-FAT. DIRETO CONS. FINAL", "3-VENDA DIRETA", "0-OUTROS"}, value);
}

QString TpArmaToDescricao(TpcnTipoArma value) { return porPosicao({"0-USO PERMITIDO", "1-USO RESTRITO"}, value); }

QString ModFreteToDescricao(TpcnModalidadeFrete value, TpcnVersaoDF versao) {
  if (value == mfContaEmitente)
    return versao == ve400 ? QStringLiteral("0 - REMETENTE") : QStringLiteral("0 - EMITENTE");
  if (value == mfContaDestinatario)
    return versao == ve400 ? QStringLiteral("1 - DESTINATARIO") : QStringLiteral("1 - DEST/REM");
  return porPosicao({"", "", "2 - TERCEIROS", "3 - PROP/REMT", "4 - PROP/DEST", "9 - SEM FRETE"}, value);
}

} // namespace nfe
