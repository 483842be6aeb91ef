#pragma once
// The older conversion module: the shared enumerations through fixed pairs of
// lists, compared ignoring case, never raising (success comes back in ok);
// also the state-code table, the per-family event-code converters, and the
// display texts and event folder names.
#include "dfe/core/vorudfeconversao.h"

namespace pcn {

// Last matching text wins; no match gives ok false and the first listed value.
int StrToEnumerado(bool &ok, const QString &value, const QStringList &texts, const QList<int> &values);
// Last equal value wins; an unlisted value gives the empty text.
QString EnumeradoToStr(int value, const QStringList &texts, const QList<int> &values);

QString TpImpToStr(dfe::TVORuTipoImpressao value);
dfe::TVORuTipoImpressao StrToTpImp(bool &ok, const QString &value);
QString TpEmisDFeToStr(dfe::TVORuTipoEmissao value);
dfe::TVORuTipoEmissao StrToTpEmisDFe(bool &ok, const QString &value);
QString TpAmbToStr(dfe::TVORuTipoAmbiente value);
dfe::TVORuTipoAmbiente StrToTpAmb(bool &ok, const QString &value);
QString ProcEmiDFeToStr(dfe::TVORuProcessoEmissao value);
dfe::TVORuProcessoEmissao StrToProcEmiDFe(bool &ok, const QString &value);
QString OrigToStr(dfe::TOrigemMercadoria value);
dfe::TOrigemMercadoria StrToOrig(bool &ok, const QString &value);
QString CSOSNToStr(dfe::TCSOSNIcms value);
dfe::TCSOSNIcms StrToCSOSN(bool &ok, const QString &value);
QString TCSTIcmsToStr(dfe::TCSTIcms value);
dfe::TCSTIcms StrToTCSTIcms(bool &ok, const QString &value);
QString TCSTPisToStr(dfe::TCSTPis value);
dfe::TCSTPis StrToTCSTPis(bool &ok, const QString &value);
QString TCSTCofinsToStr(dfe::TCSTCofins value);
dfe::TCSTCofins StrToTCSTCofins(bool &ok, const QString &value);
QString TpRodToStr(dfe::TTipoRodado value);
dfe::TTipoRodado StrToTpRod(bool &ok, const QString &value);
QString TpCarToStr(dfe::TTipoCarroceria value);
dfe::TTipoCarroceria StrToTpCar(bool &ok, const QString &value);
QString RegTribToStr(dfe::TRegTrib value);
dfe::TRegTrib StrToRegTrib(bool &ok, const QString &value);
QString TRegTribISSQNToStr(dfe::TRegTribISSQN value);
dfe::TRegTribISSQN StrToTRegTribISSQN(bool &ok, const QString &value);
QString IndRatISSQNToStr(dfe::TindRatISSQN value);
dfe::TindRatISSQN StrToIndRatISSQN(bool &ok, const QString &value);
QString IndRegraToStr(dfe::TindRegra value);
dfe::TindRegra StrToIndRegra(bool &ok, const QString &value);
QString CodigoMPToStr(dfe::TCodigoMP value);
dfe::TCodigoMP StrToCodigoMP(bool &ok, const QString &value);
QString TpUnidTranspToStr(dfe::TUnidTransp value);
dfe::TUnidTransp StrToTpUnidTransp(bool &ok, const QString &value);
QString TpUnidCargaToStr(dfe::TUnidCarga value);
dfe::TUnidCarga StrToTpUnidCarga(bool &ok, const QString &value);
QString TindIEDestToStr(dfe::TindIEDest value);
dfe::TindIEDest StrToTindIEDest(bool &ok, const QString &value);
QString TindIncentivoToStr(dfe::TindIncentivo value);
dfe::TindIncentivo StrToTindIncentivo(bool &ok, const QString &value);
QString TtpPropToStr(dfe::TtpProp value);
dfe::TtpProp StrToTtpProp(bool &ok, const QString &value);
QString CUnidToStr(dfe::TUnidMed value);
dfe::TUnidMed StrToCUnid(bool &ok, const QString &value);
dfe::TSituacaoDFe StrToSituacaoDFe(bool &ok, const QString &value);
QString TModalToStr(dfe::TModal value);
dfe::TModal StrToTModal(bool &ok, const QString &value);
QString TpNavToStr(dfe::TTipoNavegacao value);
dfe::TTipoNavegacao StrToTpNav(bool &ok, const QString &value);
QString TtpIntegraToStr(dfe::TtpIntegra value);
dfe::TtpIntegra StrToTtpIntegra(bool &ok, const QString &value);
QString TIndicadorToStr(dfe::TIndicador value);
dfe::TIndicador StrToTIndicador(bool &ok, const QString &value);
QString TIndicadorExToStr(dfe::TIndicadorEx value);
dfe::TIndicadorEx StrToTIndicadorEx(bool &ok, const QString &value);
QString TpNFToStr(dfe::TTipoNFe value);
dfe::TTipoNFe StrToTpNF(bool &ok, const QString &value);

// Six-digit event code by position.
QString TpEventoDFeToStr(dfe::TVORuTipoEvento value);
// The schema attribute of a distribution answer ("resNFe_1.01") to its schema.
dfe::TSchemaDFe StrToSchemaDFe(const QString &value);

// -1 and the empty text for what is not in the state table.
int UFtoCUF(const QString &uf);
QString CUFtoUF(int cuf);

// Each document family reads its own event codes through the converter it
// registered at start-up; the first registration of a kind stays.
using TStrToTpEvento = dfe::TVORuTipoEvento (*)(bool &ok, const QString &s);
struct TStrToTpEventoDFe {
  TStrToTpEvento StrToTpEventoMethod;
  QString NomeDFe;
};
void RegisterStrToTpEventoDFe(TStrToTpEvento converter, const QString &dfe);
dfe::TVORuTipoEvento StrToTpEventoDFe(bool &ok, const QString &value, const QString &dfe);

// Texts for people and folder names.
QString CSTICMSToDescricao(dfe::TCSTIcms value);
QString TModalToDescricao(dfe::TModal value);
QString UnidMedToDescricao(dfe::TUnidMed value);
QString CodigoMPToDescricao(dfe::TCodigoMP value);
QString TpEventoToNome(dfe::TVORuTipoEvento value);

} // namespace pcn
