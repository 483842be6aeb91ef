#include "dfe/core/vorudfeconversao.h"

#include "dfe/core/voruutil.h"

namespace dfe {

namespace {

template <std::size_t N> QStringList toList(const char *const (&codes)[N]) {
  QStringList list;
  list.reserve(int(N));
  for (const char *c : codes)
    list << QString::fromLatin1(c);
  return list;
}

// First exactly equal code wins; the result is left alone when none is.
template <class E, std::size_t N> bool tryRead(const char *const (&codes)[N], const QString &value, E &result) {
  for (std::size_t i = 0; i < N; ++i) {
    if (value == QLatin1String(codes[i])) {
      result = E(i);
      return true;
    }
  }
  return false;
}

template <class E, std::size_t N>
E readOrRaise(const char *const (&codes)[N], const QString &value, const char *typeName) {
  E result{};
  if (!tryRead(codes, value, result))
    throw ZEDIvIzidireva(QStringLiteral("Valor string inválido para %1: %2").arg(QLatin1String(typeName), value));
  return result;
}

} // namespace

const char *const DFeUF[DFeUFCount] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                       "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                                       "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
const int DFeUFCodigo[DFeUFCount] = {12, 27, 16, 13, 29, 23, 53, 32, 52, 21, 51, 50, 31, 15,
                                     25, 41, 26, 22, 33, 24, 43, 11, 14, 42, 35, 28, 17};

const char *const kTVORuTipoAmbiente[] = {"1", "2"};
template <> QStringList CodigosDFe<TVORuTipoAmbiente>() { return toList(kTVORuTipoAmbiente); }
const char *const kTVORuTipoEmissao[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
template <> QStringList CodigosDFe<TVORuTipoEmissao>() { return toList(kTVORuTipoEmissao); }
const char *const kTVORuTipoImpressao[] = {"0", "1", "2", "3", "4", "5", "6"};
template <> QStringList CodigosDFe<TVORuTipoImpressao>() { return toList(kTVORuTipoImpressao); }
const char *const kTVORuProcessoEmissao[] = {"0", "1", "2", "3", "4"};
template <> QStringList CodigosDFe<TVORuProcessoEmissao>() { return toList(kTVORuProcessoEmissao); }
const char *const kTTipoNFe[] = {"0", "1"};
template <> QStringList CodigosDFe<TTipoNFe>() { return toList(kTTipoNFe); }
const char *const kTIndicador[] = {"1", "0"};
template <> QStringList CodigosDFe<TIndicador>() { return toList(kTIndicador); }
const char *const kTIndicadorEx[] = {"", "1", "0"};
template <> QStringList CodigosDFe<TIndicadorEx>() { return toList(kTIndicadorEx); }
const char *const kTVORuTipoEvento[] = {
    "-99999", "110110", "110111", "210200", "210210", "210220", "210240", "110112", "110113", "110114", "110160",
    "310620", "510620", "110140", "610600", "610501", "610550", "610601", "610611", "990900", "111500", "111501",
    "111502", "111503", "411500", "411501", "411502", "411503", "610500", "990910", "000000", "610610", "610110",
    "110170", "310610", "110115", "310611", "610614", "610510", "610514", "610554", "610615", "790700", "240130",
    "240131", "240140", "240150", "240160", "240170", "440130", "440140", "440150", "440160", "110112", "110116",
    "110180", "110181", "110115", "240140", "240150", "240170", "110116", "110117", "310112", "110130", "110131",
    "110150", "610130", "610131", "110117", "110118", "610111", "110190", "110191", "110192", "110193", "110750",
    "110751", "510630", "110001", "112110", "112120", "112130", "112140", "211110", "211120", "211124", "211128",
    "211130", "211140", "211150", "212110", "212120", "112150", "110300", "110301"};
template <> QStringList CodigosDFe<TVORuTipoEvento>() { return toList(kTVORuTipoEvento); }
const char *const kTOrigemMercadoria[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ""};
template <> QStringList CodigosDFe<TOrigemMercadoria>() { return toList(kTOrigemMercadoria); }
const char *const kTCSTIcmsEscrita[] = {"",   "00", "10", "20", "30", "40", "41", "45", "50", "51", "60", "70",
                                        "80", "81", "90", "90", "SN", "10", "90", "41", "60", "02", "15", "53",
                                        "61", "01", "12", "13", "14", "21", "72", "73", "74", "20"};
const char *const kTCSTIcmsLeitura[] = {"",       "00",    "10",    "20", "30", "40", "41",    "45", "50",
                                        "51",     "60",    "70",    "80", "81", "90", "91",    "SN", "10part",
                                        "90part", "41rep", "60rep", "02", "15", "53", "61",    "01", "12",
                                        "13",     "14",    "21",    "72", "73", "74", "20part"};
template <> QStringList CodigosDFe<TCSTIcms>() { return toList(kTCSTIcmsEscrita); }
const char *const kTCSOSNIcms[] = {"", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"};
template <> QStringList CodigosDFe<TCSOSNIcms>() { return toList(kTCSOSNIcms); }
const char *const kTCSTPis[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50",
                                "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64",
                                "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};
template <> QStringList CodigosDFe<TCSTPis>() { return toList(kTCSTPis); }
const char *const kTCSTCofins[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50",
                                   "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64",
                                   "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};
template <> QStringList CodigosDFe<TCSTCofins>() { return toList(kTCSTCofins); }
const char *const kTRegTribISSQN[] = {"1", "2", "3", "4", "5", "6", "0"};
template <> QStringList CodigosDFe<TRegTribISSQN>() { return toList(kTRegTribISSQN); }
const char *const kTindIncentivo[] = {"1", "2"};
template <> QStringList CodigosDFe<TindIncentivo>() { return toList(kTindIncentivo); }
const char *const kTindIEDest[] = {"1", "2", "9"};
template <> QStringList CodigosDFe<TindIEDest>() { return toList(kTindIEDest); }
const char *const kTCSTIBSCBS[] = {"",    "000", "010", "011", "200", "220", "221", "222", "400", "410",
                                   "510", "515", "550", "620", "800", "810", "811", "820", "830"};
template <> QStringList CodigosDFe<TCSTIBSCBS>() { return toList(kTCSTIBSCBS); }
const char *const kTcCredPres[] = {"", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13"};
template <> QStringList CodigosDFe<TcCredPres>() { return toList(kTcCredPres); }
const char *const kTtpEnteGov[] = {"", "1", "2", "3", "4", "5", "6"};
template <> QStringList CodigosDFe<TtpEnteGov>() { return toList(kTtpEnteGov); }
const char *const kTtpOperGov[] = {"", "1", "2", "3", "4"};
template <> QStringList CodigosDFe<TtpOperGov>() { return toList(kTtpOperGov); }
const char *const kTIndAceitacao[] = {"0", "1"};
template <> QStringList CodigosDFe<TIndAceitacao>() { return toList(kTIndAceitacao); }
const char *const kTtpALCZFMCBS[] = {"1", "2"};
template <> QStringList CodigosDFe<TtpALCZFMCBS>() { return toList(kTtpALCZFMCBS); }
const char *const kTModal[] = {"01", "02", "03", "04", "05", "06"};
template <> QStringList CodigosDFe<TModal>() { return toList(kTModal); }
const char *const kTTipoRodado[] = {"00", "01", "02", "03", "04", "05", "06"};
template <> QStringList CodigosDFe<TTipoRodado>() { return toList(kTTipoRodado); }
const char *const kTTipoCarroceria[] = {"00", "01", "02", "03", "04", "05"};
template <> QStringList CodigosDFe<TTipoCarroceria>() { return toList(kTTipoCarroceria); }
const char *const kTUnidTransp[] = {"1", "2", "3", "4", "5", "6", "7"};
template <> QStringList CodigosDFe<TUnidTransp>() { return toList(kTUnidTransp); }
const char *const kTUnidCarga[] = {"1", "2", "3", "4"};
template <> QStringList CodigosDFe<TUnidCarga>() { return toList(kTUnidCarga); }
const char *const kTtpProp[] = {"0", "1", "2"};
template <> QStringList CodigosDFe<TtpProp>() { return toList(kTtpProp); }
const char *const kTUnidMed[] = {"00", "01", "02", "03", "04", "05"};
template <> QStringList CodigosDFe<TUnidMed>() { return toList(kTUnidMed); }
const char *const kTTipoNavegacao[] = {"0", "1"};
template <> QStringList CodigosDFe<TTipoNavegacao>() { return toList(kTTipoNavegacao); }
const char *const kTtpIntegra[] = {"", "1", "2"};
template <> QStringList CodigosDFe<TtpIntegra>() { return toList(kTtpIntegra); }
QString TipoImpressaoToStr(TVORuTipoImpressao value) { return QString::fromLatin1(kTVORuTipoImpressao[value]); }
bool TryStrToTipoImpressao(const QString &value, TVORuTipoImpressao &result) {
  return tryRead(kTVORuTipoImpressao, value, result);
}
TVORuTipoImpressao StrToTipoImpressao(const QString &value) {
  return readOrRaise<TVORuTipoImpressao>(kTVORuTipoImpressao, value, "TVORuTipoImpressao");
}
QString TipoAmbienteToStr(TVORuTipoAmbiente value) { return QString::fromLatin1(kTVORuTipoAmbiente[value]); }
bool TryStrToTipoAmbiente(const QString &value, TVORuTipoAmbiente &result) {
  return tryRead(kTVORuTipoAmbiente, value, result);
}
TVORuTipoAmbiente StrToTipoAmbiente(const QString &value) {
  return readOrRaise<TVORuTipoAmbiente>(kTVORuTipoAmbiente, value, "TVORuTipoAmbiente");
}
bool TryStrToTipoEmissaoDFe(const QString &value, TVORuTipoEmissao &result) {
  return tryRead(kTVORuTipoEmissao, value, result);
}
TVORuTipoEmissao StrToTipoEmissaoDFe(const QString &value) {
  return readOrRaise<TVORuTipoEmissao>(kTVORuTipoEmissao, value, "TVORuTipoEmissao");
}
QString ProcessoEmissaoToStr(TVORuProcessoEmissao value) { return QString::fromLatin1(kTVORuProcessoEmissao[value]); }
bool TryStrToProcessoEmissao(const QString &value, TVORuProcessoEmissao &result) {
  return tryRead(kTVORuProcessoEmissao, value, result);
}
TVORuProcessoEmissao StrToProcessoEmissao(const QString &value) {
  return readOrRaise<TVORuProcessoEmissao>(kTVORuProcessoEmissao, value, "TVORuProcessoEmissao");
}
QString TipoEventoToStr(TVORuTipoEvento value) { return QString::fromLatin1(kTVORuTipoEvento[value]); }
QString ModalToStr(TModal value) { return QString::fromLatin1(kTModal[value]); }
bool TryStrToModal(const QString &value, TModal &result) { return tryRead(kTModal, value, result); }
TModal StrToModal(const QString &value) { return readOrRaise<TModal>(kTModal, value, "TModal"); }
QString IndicadorToStr(TIndicador value) { return QString::fromLatin1(kTIndicador[value]); }
bool TryStrToIndicador(const QString &value, TIndicador &result) { return tryRead(kTIndicador, value, result); }
TIndicador StrToIndicador(const QString &value) { return readOrRaise<TIndicador>(kTIndicador, value, "TIndicador"); }
QString IndicadorExToStr(TIndicadorEx value) { return QString::fromLatin1(kTIndicadorEx[value]); }
bool TryStrToIndicadorEx(const QString &value, TIndicadorEx &result) { return tryRead(kTIndicadorEx, value, result); }
TIndicadorEx StrToIndicadorEx(const QString &value) {
  return readOrRaise<TIndicadorEx>(kTIndicadorEx, value, "TIndicadorEx");
}
QString TipoNFeToStr(TTipoNFe value) { return QString::fromLatin1(kTTipoNFe[value]); }
QString OrigemMercadoriaToStr(TOrigemMercadoria value) { return QString::fromLatin1(kTOrigemMercadoria[value]); }
QString CSTIcmsToStr(TCSTIcms value) { return QString::fromLatin1(kTCSTIcmsEscrita[value]); }
bool TryStrToCSTIcms(const QString &value, TCSTIcms &result) { return tryRead(kTCSTIcmsLeitura, value, result); }
TCSTIcms StrToCSTIcms(const QString &value) { return readOrRaise<TCSTIcms>(kTCSTIcmsLeitura, value, "TCSTIcms"); }
QString CSOSNIcmsToStr(TCSOSNIcms value) { return QString::fromLatin1(kTCSOSNIcms[value]); }
QString CSTPisDFeToStr(TCSTPis value) { return QString::fromLatin1(kTCSTPis[value]); }
QString CSTCofinsDFeToStr(TCSTCofins value) { return QString::fromLatin1(kTCSTCofins[value]); }
QString TipoRodadoToStr(TTipoRodado value) { return QString::fromLatin1(kTTipoRodado[value]); }
bool TryStrToTipoRodado(const QString &value, TTipoRodado &result) { return tryRead(kTTipoRodado, value, result); }
TTipoRodado StrToTipoRodado(const QString &value) {
  return readOrRaise<TTipoRodado>(kTTipoRodado, value, "TTipoRodado");
}
QString TipoCarroceriaToStr(TTipoCarroceria value) { return QString::fromLatin1(kTTipoCarroceria[value]); }
bool TryStrToTipoCarroceria(const QString &value, TTipoCarroceria &result) {
  return tryRead(kTTipoCarroceria, value, result);
}
TTipoCarroceria StrToTipoCarroceria(const QString &value) {
  return readOrRaise<TTipoCarroceria>(kTTipoCarroceria, value, "TTipoCarroceria");
}
QString tpIntegraToStr(TtpIntegra value) { return QString::fromLatin1(kTtpIntegra[value]); }
QString UnidTranspToStr(TUnidTransp value) { return QString::fromLatin1(kTUnidTransp[value]); }
bool TryStrToUnidTransp(const QString &value, TUnidTransp &result) { return tryRead(kTUnidTransp, value, result); }
TUnidTransp StrToUnidTransp(const QString &value) {
  return readOrRaise<TUnidTransp>(kTUnidTransp, value, "TUnidTransp");
}
QString UnidCargaToStr(TUnidCarga value) { return QString::fromLatin1(kTUnidCarga[value]); }
bool TryStrToUnidCarga(const QString &value, TUnidCarga &result) { return tryRead(kTUnidCarga, value, result); }
TUnidCarga StrToUnidCarga(const QString &value) { return readOrRaise<TUnidCarga>(kTUnidCarga, value, "TUnidCarga"); }
QString tpPropToStr(TtpProp value) { return QString::fromLatin1(kTtpProp[value]); }
bool TryStrTotpProp(const QString &value, TtpProp &result) { return tryRead(kTtpProp, value, result); }
TtpProp StrTotpProp(const QString &value) { return readOrRaise<TtpProp>(kTtpProp, value, "TtpProp"); }
QString UnidMedToStr(TUnidMed value) { return QString::fromLatin1(kTUnidMed[value]); }
bool TryStrToUnidMed(const QString &value, TUnidMed &result) { return tryRead(kTUnidMed, value, result); }
TUnidMed StrToUnidMed(const QString &value) { return readOrRaise<TUnidMed>(kTUnidMed, value, "TUnidMed"); }
QString TipoNavegacaoToStr(TTipoNavegacao value) { return QString::fromLatin1(kTTipoNavegacao[value]); }
bool TryStrToTipoNavegacao(const QString &value, TTipoNavegacao &result) {
  return tryRead(kTTipoNavegacao, value, result);
}
TTipoNavegacao StrToTipoNavegacao(const QString &value) {
  return readOrRaise<TTipoNavegacao>(kTTipoNavegacao, value, "TTipoNavegacao");
}
QString indIEDestToStr(TindIEDest value) { return QString::fromLatin1(kTindIEDest[value]); }
bool TryStrToindIEDest(const QString &value, TindIEDest &result) { return tryRead(kTindIEDest, value, result); }
TindIEDest StrToindIEDest(const QString &value) { return readOrRaise<TindIEDest>(kTindIEDest, value, "TindIEDest"); }
QString RegTribISSQNToStr(TRegTribISSQN value) { return QString::fromLatin1(kTRegTribISSQN[value]); }
QString indIncentivoToStr(TindIncentivo value) { return QString::fromLatin1(kTindIncentivo[value]); }
QString tpEnteGovToStr(TtpEnteGov value) { return QString::fromLatin1(kTtpEnteGov[value]); }
bool TryStrTotpEnteGov(const QString &value, TtpEnteGov &result) { return tryRead(kTtpEnteGov, value, result); }
TtpEnteGov StrTotpEnteGov(const QString &value) { return readOrRaise<TtpEnteGov>(kTtpEnteGov, value, "TtpEnteGov"); }
QString tpOperGovToStr(TtpOperGov value) { return QString::fromLatin1(kTtpOperGov[value]); }
bool TryStrTotpOperGov(const QString &value, TtpOperGov &result) { return tryRead(kTtpOperGov, value, result); }
TtpOperGov StrTotpOperGov(const QString &value) { return readOrRaise<TtpOperGov>(kTtpOperGov, value, "TtpOperGov"); }
QString CSTIBSCBSToStr(TCSTIBSCBS value) { return QString::fromLatin1(kTCSTIBSCBS[value]); }
bool TryStrToCSTIBSCBS(const QString &value, TCSTIBSCBS &result) { return tryRead(kTCSTIBSCBS, value, result); }
TCSTIBSCBS StrToCSTIBSCBS(const QString &value) { return readOrRaise<TCSTIBSCBS>(kTCSTIBSCBS, value, "TCSTIBSCBS"); }
QString cCredPresToStr(TcCredPres value) { return QString::fromLatin1(kTcCredPres[value]); }
bool TryStrTocCredPres(const QString &value, TcCredPres &result) { return tryRead(kTcCredPres, value, result); }
TcCredPres StrTocCredPres(const QString &value) { return readOrRaise<TcCredPres>(kTcCredPres, value, "TcCredPres"); }
QString IndAceitacaoToStr(TIndAceitacao value) { return QString::fromLatin1(kTIndAceitacao[value]); }
bool TryStrToIndAceitacao(const QString &value, TIndAceitacao &result) {
  return tryRead(kTIndAceitacao, value, result);
}
TIndAceitacao StrToIndAceitacao(const QString &value) {
  return readOrRaise<TIndAceitacao>(kTIndAceitacao, value, "TIndAceitacao");
}
QString tpALCZFMCBSToStr(TtpALCZFMCBS value) { return QString::fromLatin1(kTtpALCZFMCBS[value]); }
bool TryStrTotpALCZFMCBS(const QString &value, TtpALCZFMCBS &result) { return tryRead(kTtpALCZFMCBS, value, result); }
TtpALCZFMCBS StrTotpALCZFMCBS(const QString &value) {
  return readOrRaise<TtpALCZFMCBS>(kTtpALCZFMCBS, value, "TtpALCZFMCBS");
}

QString CSOSNIcmsToGrupoICMSSN(TCSOSNIcms value) {
  switch (value) {
  case csosn101:
    return QStringLiteral("101");
  case csosn102:
  case csosn103:
  case csosn300:
  case csosn400:
    return QStringLiteral("102");
  case csosn201:
    return QStringLiteral("201");
  case csosn202:
  case csosn203:
    return QStringLiteral("202");
  case csosn500:
    return QStringLiteral("500");
  case csosn900:
    return QStringLiteral("900");
  case csosnVazio:
    break;
  }
  return QString();
}

int StrToEnumeradoDFe(bool &ok, const QString &value, const QStringList &texts, const QList<int> &values) {
  ok = false;
  for (int i = 0; i < texts.size() && i < values.size(); ++i) {
    if (QString::compare(value, texts[i], Qt::CaseInsensitive) == 0) {
      ok = true;
      return values[i];
    }
  }
  return values.isEmpty() ? -1 : values.first();
}

QString EnumeradoToStrDFe(int value, const QStringList &texts, const QList<int> &values) {
  QString result;
  for (int i = 0; i < texts.size() && i < values.size(); ++i)
    if (values[i] == value) result = texts[i];
  return result;
}

} // namespace dfe
