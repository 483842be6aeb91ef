#include "dfe/core/pcnconversao.h"

#include "platform/rtl/exception.h"

#include <algorithm>
#include <vector>

namespace pcn {

using namespace dfe;

namespace {

struct Lists {
  QStringList texts;
  QList<int> values;
};

QList<int> ordinals(int count) {
  QList<int> values;
  values.reserve(count);
  for (int i = 0; i < count; ++i)
    values << i;
  return values;
}

// The pairs of the shared module's code array, one per member in member order.
template <class E> const Lists &codeLists() {
  static const Lists l = [] {
    QStringList texts = CodigosDFe<E>();
    return Lists{texts, ordinals(int(texts.size()))};
  }();
  return l;
}

// The older ICMS lists stop at cst61 and add cstPart20; the reading texts
// tell the variants of a plain code apart.
const Lists &cstIcmsEscrita() {
  static const Lists l = [] {
    const QStringList all = CodigosDFe<TCSTIcms>();
    Lists r{all.mid(0, cst61 + 1), ordinals(cst61 + 1)};
    r.texts << all[cstPart20];
    r.values << cstPart20;
    return r;
  }();
  return l;
}

const Lists &cstIcmsLeitura() {
  static const Lists l = [] {
    Lists r = cstIcmsEscrita();
    r.texts[cstICMSOutraUF] = QStringLiteral("91");
    r.texts[cstPart10] = QStringLiteral("10part");
    r.texts[cstPart90] = QStringLiteral("90part");
    r.texts[cstRep41] = QStringLiteral("41rep");
    r.texts[cstRep60] = QStringLiteral("60rep");
    r.texts.last() = QStringLiteral("20part");
    return r;
  }();
  return l;
}

const Lists &listsTRegTrib() {
  static const Lists l{QStringList{"0", "1", "3"}, QList<int>{RTRegimeNormal, RTSimplesNacional, RTRegimeNormal}};
  return l;
}
const Lists &listsTRegTribISSQN() {
  static const Lists l{QStringList{"0", "1", "2", "3", "4", "5", "6"},
                       QList<int>{RTISSNenhum, RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais,
                                  RTISSCooperativa, RTISSMEI, RTISSMEEPP}};
  return l;
}
const Lists &listsTindRatISSQN() {
  static const Lists l{QStringList{"S", "N"}, QList<int>{irSim, irNao}};
  return l;
}
const Lists &listsTindRegra() {
  static const Lists l{QStringList{"A", "T"}, QList<int>{irArredondamento, irTruncamento}};
  return l;
}
const Lists &listsTCodigoMP() {
  static const Lists l{
      QStringList{"01", "02", "03", "04", "05", "10", "11", "12", "13", "15", "16", "17", "18", "19", "90", "99"},
      ordinals(16)};
  return l;
}
const Lists &listsTSituacaoDFe() {
  static const Lists l{QStringList{"1", "2", "3", "4"}, QList<int>{snAutorizado, snDenegado, snCancelado, snEncerrado}};
  return l;
}

} // namespace

namespace {
// QString::compare without case, in line for the ASCII codes of the lists.
// Case folding maps each character to one of the same length, so texts of
// another length never match.
bool igualSemCaixa(const QString &a, const QString &b) {
  if (a.size() != b.size()) return false;
  const auto minuscula = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  for (qsizetype i = 0; i < a.size(); ++i) {
    const char16_t x = a[i].unicode();
    const char16_t y = b[i].unicode();
    if (x == y) continue;
    if (x >= 0x80 || y >= 0x80) return QString::compare(a, b, Qt::CaseInsensitive) == 0;
    if (minuscula(x) != minuscula(y)) return false;
  }
  return true;
}
} // namespace

int StrToEnumerado(bool &ok, const QString &value, const QStringList &texts, const QList<int> &values) {
  // The last matching text wins: the first found from the end.
  int result = -1;
  for (qsizetype i = std::min(texts.size(), values.size()) - 1; i >= 0; --i)
    if (igualSemCaixa(value, texts[i])) {
      result = values[i];
      break;
    }
  ok = result != -1;
  if (!ok) result = values.isEmpty() ? -1 : values.first();
  return result;
}

QString EnumeradoToStr(int value, const QStringList &texts, const QList<int> &values) {
  return EnumeradoToStrDFe(value, texts, values);
}

QString TpImpToStr(TVORuTipoImpressao value) {
  return EnumeradoToStr(int(value), codeLists<TVORuTipoImpressao>().texts, codeLists<TVORuTipoImpressao>().values);
}
TVORuTipoImpressao StrToTpImp(bool &ok, const QString &value) {
  const Lists &l = codeLists<TVORuTipoImpressao>();
  return TVORuTipoImpressao(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TpEmisDFeToStr(TVORuTipoEmissao value) {
  return EnumeradoToStr(int(value), codeLists<TVORuTipoEmissao>().texts, codeLists<TVORuTipoEmissao>().values);
}
TVORuTipoEmissao StrToTpEmisDFe(bool &ok, const QString &value) {
  const Lists &l = codeLists<TVORuTipoEmissao>();
  return TVORuTipoEmissao(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TpAmbToStr(TVORuTipoAmbiente value) {
  return EnumeradoToStr(int(value), codeLists<TVORuTipoAmbiente>().texts, codeLists<TVORuTipoAmbiente>().values);
}
TVORuTipoAmbiente StrToTpAmb(bool &ok, const QString &value) {
  const Lists &l = codeLists<TVORuTipoAmbiente>();
  return TVORuTipoAmbiente(StrToEnumerado(ok, value, l.texts, l.values));
}
QString ProcEmiDFeToStr(TVORuProcessoEmissao value) {
  return EnumeradoToStr(int(value), codeLists<TVORuProcessoEmissao>().texts, codeLists<TVORuProcessoEmissao>().values);
}
TVORuProcessoEmissao StrToProcEmiDFe(bool &ok, const QString &value) {
  const Lists &l = codeLists<TVORuProcessoEmissao>();
  return TVORuProcessoEmissao(StrToEnumerado(ok, value, l.texts, l.values));
}
QString OrigToStr(TOrigemMercadoria value) {
  return EnumeradoToStr(int(value), codeLists<TOrigemMercadoria>().texts, codeLists<TOrigemMercadoria>().values);
}
TOrigemMercadoria StrToOrig(bool &ok, const QString &value) {
  const Lists &l = codeLists<TOrigemMercadoria>();
  return TOrigemMercadoria(StrToEnumerado(ok, value, l.texts, l.values));
}
QString CSOSNToStr(TCSOSNIcms value) {
  return EnumeradoToStr(int(value), codeLists<TCSOSNIcms>().texts, codeLists<TCSOSNIcms>().values);
}
TCSOSNIcms StrToCSOSN(bool &ok, const QString &value) {
  const Lists &l = codeLists<TCSOSNIcms>();
  return TCSOSNIcms(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TCSTIcmsToStr(TCSTIcms value) {
  return EnumeradoToStr(int(value), cstIcmsEscrita().texts, cstIcmsEscrita().values);
}
TCSTIcms StrToTCSTIcms(bool &ok, const QString &value) {
  const Lists &l = cstIcmsLeitura();
  return TCSTIcms(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TCSTPisToStr(TCSTPis value) {
  return EnumeradoToStr(int(value), codeLists<TCSTPis>().texts, codeLists<TCSTPis>().values);
}
TCSTPis StrToTCSTPis(bool &ok, const QString &value) {
  const Lists &l = codeLists<TCSTPis>();
  return TCSTPis(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TCSTCofinsToStr(TCSTCofins value) {
  return EnumeradoToStr(int(value), codeLists<TCSTCofins>().texts, codeLists<TCSTCofins>().values);
}
TCSTCofins StrToTCSTCofins(bool &ok, const QString &value) {
  const Lists &l = codeLists<TCSTCofins>();
  return TCSTCofins(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TpRodToStr(TTipoRodado value) {
  return EnumeradoToStr(int(value), codeLists<TTipoRodado>().texts, codeLists<TTipoRodado>().values);
}
TTipoRodado StrToTpRod(bool &ok, const QString &value) {
  const Lists &l = codeLists<TTipoRodado>();
  return TTipoRodado(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TpCarToStr(TTipoCarroceria value) {
  return EnumeradoToStr(int(value), codeLists<TTipoCarroceria>().texts, codeLists<TTipoCarroceria>().values);
}
TTipoCarroceria StrToTpCar(bool &ok, const QString &value) {
  const Lists &l = codeLists<TTipoCarroceria>();
  return TTipoCarroceria(StrToEnumerado(ok, value, l.texts, l.values));
}
QString RegTribToStr(TRegTrib value) {
  return EnumeradoToStr(int(value), listsTRegTrib().texts, listsTRegTrib().values);
}
TRegTrib StrToRegTrib(bool &ok, const QString &value) {
  const Lists &l = listsTRegTrib();
  return TRegTrib(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TRegTribISSQNToStr(TRegTribISSQN value) {
  return EnumeradoToStr(int(value), listsTRegTribISSQN().texts, listsTRegTribISSQN().values);
}
TRegTribISSQN StrToTRegTribISSQN(bool &ok, const QString &value) {
  const Lists &l = listsTRegTribISSQN();
  return TRegTribISSQN(StrToEnumerado(ok, value, l.texts, l.values));
}
QString IndRatISSQNToStr(TindRatISSQN value) {
  return EnumeradoToStr(int(value), listsTindRatISSQN().texts, listsTindRatISSQN().values);
}
TindRatISSQN StrToIndRatISSQN(bool &ok, const QString &value) {
  const Lists &l = listsTindRatISSQN();
  return TindRatISSQN(StrToEnumerado(ok, value, l.texts, l.values));
}
QString IndRegraToStr(TindRegra value) {
  return EnumeradoToStr(int(value), listsTindRegra().texts, listsTindRegra().values);
}
TindRegra StrToIndRegra(bool &ok, const QString &value) {
  const Lists &l = listsTindRegra();
  return TindRegra(StrToEnumerado(ok, value, l.texts, l.values));
}
QString CodigoMPToStr(TCodigoMP value) {
  return EnumeradoToStr(int(value), listsTCodigoMP().texts, listsTCodigoMP().values);
}
TCodigoMP StrToCodigoMP(bool &ok, const QString &value) {
  const Lists &l = listsTCodigoMP();
  return TCodigoMP(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TpUnidTranspToStr(TUnidTransp value) {
  return EnumeradoToStr(int(value), codeLists<TUnidTransp>().texts, codeLists<TUnidTransp>().values);
}
TUnidTransp StrToTpUnidTransp(bool &ok, const QString &value) {
  const Lists &l = codeLists<TUnidTransp>();
  return TUnidTransp(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TpUnidCargaToStr(TUnidCarga value) {
  return EnumeradoToStr(int(value), codeLists<TUnidCarga>().texts, codeLists<TUnidCarga>().values);
}
TUnidCarga StrToTpUnidCarga(bool &ok, const QString &value) {
  const Lists &l = codeLists<TUnidCarga>();
  return TUnidCarga(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TindIEDestToStr(TindIEDest value) {
  return EnumeradoToStr(int(value), codeLists<TindIEDest>().texts, codeLists<TindIEDest>().values);
}
TindIEDest StrToTindIEDest(bool &ok, const QString &value) {
  const Lists &l = codeLists<TindIEDest>();
  return TindIEDest(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TindIncentivoToStr(TindIncentivo value) {
  return EnumeradoToStr(int(value), codeLists<TindIncentivo>().texts, codeLists<TindIncentivo>().values);
}
TindIncentivo StrToTindIncentivo(bool &ok, const QString &value) {
  const Lists &l = codeLists<TindIncentivo>();
  return TindIncentivo(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TtpPropToStr(TtpProp value) {
  return EnumeradoToStr(int(value), codeLists<TtpProp>().texts, codeLists<TtpProp>().values);
}
TtpProp StrToTtpProp(bool &ok, const QString &value) {
  const Lists &l = codeLists<TtpProp>();
  return TtpProp(StrToEnumerado(ok, value, l.texts, l.values));
}
QString CUnidToStr(TUnidMed value) {
  return EnumeradoToStr(int(value), codeLists<TUnidMed>().texts, codeLists<TUnidMed>().values);
}
TUnidMed StrToCUnid(bool &ok, const QString &value) {
  const Lists &l = codeLists<TUnidMed>();
  return TUnidMed(StrToEnumerado(ok, value, l.texts, l.values));
}
TSituacaoDFe StrToSituacaoDFe(bool &ok, const QString &value) {
  const Lists &l = listsTSituacaoDFe();
  return TSituacaoDFe(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TModalToStr(TModal value) {
  return EnumeradoToStr(int(value), codeLists<TModal>().texts, codeLists<TModal>().values);
}
TModal StrToTModal(bool &ok, const QString &value) {
  const Lists &l = codeLists<TModal>();
  return TModal(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TpNavToStr(TTipoNavegacao value) {
  return EnumeradoToStr(int(value), codeLists<TTipoNavegacao>().texts, codeLists<TTipoNavegacao>().values);
}
TTipoNavegacao StrToTpNav(bool &ok, const QString &value) {
  const Lists &l = codeLists<TTipoNavegacao>();
  return TTipoNavegacao(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TtpIntegraToStr(TtpIntegra value) {
  return EnumeradoToStr(int(value), codeLists<TtpIntegra>().texts, codeLists<TtpIntegra>().values);
}
TtpIntegra StrToTtpIntegra(bool &ok, const QString &value) {
  const Lists &l = codeLists<TtpIntegra>();
  return TtpIntegra(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TIndicadorToStr(TIndicador value) {
  return EnumeradoToStr(int(value), codeLists<TIndicador>().texts, codeLists<TIndicador>().values);
}
TIndicador StrToTIndicador(bool &ok, const QString &value) {
  const Lists &l = codeLists<TIndicador>();
  return TIndicador(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TIndicadorExToStr(TIndicadorEx value) {
  return EnumeradoToStr(int(value), codeLists<TIndicadorEx>().texts, codeLists<TIndicadorEx>().values);
}
TIndicadorEx StrToTIndicadorEx(bool &ok, const QString &value) {
  const Lists &l = codeLists<TIndicadorEx>();
  return TIndicadorEx(StrToEnumerado(ok, value, l.texts, l.values));
}
QString TpNFToStr(TTipoNFe value) {
  return EnumeradoToStr(int(value), codeLists<TTipoNFe>().texts, codeLists<TTipoNFe>().values);
}
TTipoNFe StrToTpNF(bool &ok, const QString &value) {
  const Lists &l = codeLists<TTipoNFe>();
  return TTipoNFe(StrToEnumerado(ok, value, l.texts, l.values));
}

QString TpEventoDFeToStr(TVORuTipoEvento value) { return TipoEventoToStr(value); }

namespace {
const char *const kSchemaNames[] = {"schresNFe",  "schresEvento",     "schprocNFe",        "schprocEventoNFe",
                                    "schresCTe",  "schprocCTe",       "schprocCTeOS",      "schprocEventoCTe",
                                    "schresMDFe", "schprocMDFe",      "schprocEventoMDFe", "schresBPe",
                                    "schprocBPe", "schprocEventoBPe", "schprocGTVe",       "schprocCTeSimp"};
} // namespace

TSchemaDFe StrToSchemaDFe(const QString &value) {
  const int underscore = value.indexOf(QLatin1Char('_'));
  QString name = underscore < 0 ? value : value.left(underscore);
  if (!name.startsWith(QLatin1String("sch"))) name.prepend(QLatin1String("sch"));
  if (name.size() <= 255) {
    for (std::size_t i = 0; i < std::size(kSchemaNames); ++i)
      if (QString::compare(name, QLatin1String(kSchemaNames[i]), Qt::CaseInsensitive) == 0) return TSchemaDFe(i);
  }
  throw Exception(QLatin1Char('"') + name + QStringLiteral("\" não é um valor TSchemaDFe válido."));
}

int UFtoCUF(const QString &uf) {
  for (int i = 0; i < DFeUFCount; ++i)
    if (uf == QLatin1String(DFeUF[i])) return DFeUFCodigo[i];
  return -1;
}

QString CUFtoUF(int cuf) {
  for (int i = 0; i < DFeUFCount; ++i)
    if (DFeUFCodigo[i] == cuf) return QString::fromLatin1(DFeUF[i]);
  return QString();
}

namespace {

std::vector<TStrToTpEventoDFe> &registry() {
  static std::vector<TStrToTpEventoDFe> entries;
  return entries;
}

// Only the letters a to z change.
QString asciiUpper(const QString &s) {
  QString r = s;
  for (QChar &c : r)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  return r;
}

} // namespace

void RegisterStrToTpEventoDFe(TStrToTpEvento converter, const QString &dfe) {
  const QString key = asciiUpper(dfe);
  for (const auto &entry : registry())
    if (entry.NomeDFe == key) return;
  registry().push_back({converter, key});
}

TVORuTipoEvento StrToTpEventoDFe(bool &ok, const QString &value, const QString &dfe) {
  const QString key = asciiUpper(dfe);
  TVORuTipoEvento result = teNaoMapeado;
  ok = false;
  for (const auto &entry : registry())
    if (entry.NomeDFe == key) result = entry.StrToTpEventoMethod(ok, value);
  return result;
}

QString CSTICMSToDescricao(TCSTIcms value) {
  static const QStringList texts{
      QStringLiteral("VAZIO"),
      QStringLiteral("00 - TRIBUTAÇÃO NORMAL DO ICMS"),
      QStringLiteral("10 - TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"),
      QStringLiteral("20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS"),
      QStringLiteral("30 - TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"),
      QStringLiteral("40 - ICMS ISENÇÃO"),
      QStringLiteral("41 - ICMS NÃO TRIBUTADO"),
      QStringLiteral("45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO"),
      QStringLiteral("50 - ICMS SUSPENSÃO"),
      QStringLiteral("51 - ICMS DIFERIDO"),
      QStringLiteral("60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA"),
      QStringLiteral("70 - TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"),
      QStringLiteral("80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST"),
      QStringLiteral("81 - ICMS DEVIDO À OUTRA UF"),
      QStringLiteral("90 - ICMS OUTROS"),
      QStringLiteral("90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE"),
      QStringLiteral("90 - SIMPLES NACIONAL"),
      QStringLiteral("10 - TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA - PARTILHA"),
      QStringLiteral("90 - OUTROS - PARTILHA"),
      QStringLiteral("41 - NÃO TRIBUTADO - REPASSE"),
      QStringLiteral("60 - COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA - REPASSE"),
      QStringLiteral("02 - Tributação monofásica própria sobre combustíveis"),
      QStringLiteral("15 - Tributação monofásica própria e com responsabilidade pela retenção sobre combustíveis"),
      QStringLiteral("53 - Tributação monofásica sobre combustíveis com recolhimento diferido"),
      QStringLiteral("61 - Tributação monofásica sobre combustíveis cobrada anteriormente")};
  // cstVazio to cst61 in member order; the later members have no description.
  return EnumeradoToStr(int(value), texts, ordinals(int(texts.size())));
}

QString TModalToDescricao(TModal value) {
  static const QStringList texts{QStringLiteral("RODOVIÁRIO"), QStringLiteral("AÉREO"),
                                 QStringLiteral("AQUAVIÁRIO"), QStringLiteral("FERROVIÁRIO"),
                                 QStringLiteral("DUTOVIÁRIO"), QStringLiteral("MULTIMODAL")};
  return EnumeradoToStr(int(value), texts, ordinals(int(texts.size())));
}

QString UnidMedToDescricao(TUnidMed value) {
  switch (value) {
  case uM3:
    return QStringLiteral("M3");
  case uKG:
    return QStringLiteral("KG");
  case uTON:
    return QStringLiteral("TON");
  case uUNIDADE:
    return QStringLiteral("UND");
  case uLITROS:
    return QStringLiteral("LT");
  case uMMBTU:
    return QStringLiteral("MMBTU");
  }
  return QString();
}

QString CodigoMPToDescricao(TCodigoMP value) {
  static const QStringList texts{QStringLiteral("Dinheiro"),
                                 QStringLiteral("Cheque"),
                                 QStringLiteral("Cartão de Crédito"),
                                 QStringLiteral("Cartão de Débito"),
                                 QStringLiteral("Crédito Loja"),
                                 QStringLiteral("Vale Alimentação"),
                                 QStringLiteral("Vale Refeição"),
                                 QStringLiteral("Vale Presente"),
                                 QStringLiteral("Vale Combustível"),
                                 QStringLiteral("Boleto Bancário"),
                                 QStringLiteral("Depósito Bancário"),
                                 QStringLiteral("Pagamento Instantâneo (PIX)"),
                                 QStringLiteral("Transferência Bancária"),
                                 QStringLiteral("Programa de Fidelidade"),
                                 QStringLiteral("Sem Pagamento"),
                                 QStringLiteral("Outros")};
  return EnumeradoToStr(int(value), texts, ordinals(int(texts.size())));
}

QString TpEventoToNome(TVORuTipoEvento value) {
  static const Lists l = [] {
    Lists r;
    const char *const names[] = {"NaoMapeado",
                                 "CCe",
                                 "Cancelamento",
                                 "ManifDestConfirmacao",
                                 "ManifDestCiencia",
                                 "ManifDestDesconhecimento",
                                 "ManifDestOperNaoRealizada",
                                 "Encerramento",
                                 "EPEC",
                                 "InclusaoCondutor",
                                 "MultiModal",
                                 "RegistroPassagem",
                                 "RegistroPassagemBRId",
                                 "EPECNFe",
                                 "RegistroCTe",
                                 "RegistroPassagemNFeCancelado",
                                 "RegistroPassagemNFeRFID",
                                 "CTeCancelado",
                                 "MDFeCancelado",
                                 "VistoriaSuframa",
                                 "PedProrrog1",
                                 "PedProrrog2",
                                 "CanPedProrrog1",
                                 "CanPedProrrog2",
                                 "EventoFiscoPP1",
                                 "EventoFiscoPP2",
                                 "EventoFiscoCPP1",
                                 "EventoFiscoCPP2",
                                 "RegistroPassagemNFe",
                                 "ConfInternalizacao",
                                 "CTeAutorizado",
                                 "MDFeAutorizado",
                                 "PrestDesacordo",
                                 "GTV",
                                 "MDFeAutorizado2",
                                 "NaoEmbarque",
                                 "MDFeCancelado2",
                                 "MDFeAutorizadoComCTe",
                                 "RegPasNfeProMDFe",
                                 "RegPasNfeProMDFeCte",
                                 "RegPasAutMDFeComCte",
                                 "CancelamentoMDFeAutComCTe",
                                 "AverbacaoExportacao",
                                 "AutCteComplementar",
                                 "CancCteComplementar",
                                 "CTeSubstituicao",
                                 "CTeAnulacao",
                                 "LiberacaoEPEC",
                                 "LiberacaoPrazoCanc",
                                 "AutorizadoRedespacho",
                                 "AutorizadoRedespIntermed",
                                 "AutorizadoSubcontratacao",
                                 "AutorizadoServMultimodal",
                                 "CancelamentoPorSubstituicao",
                                 "AlteracaoPoltrona",
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 "ExcessoBagagem",
                                 "EncerramentoFisco",
                                 "ComprEntregaNFe",
                                 "CancComprEntregaNFe",
                                 "AtorInteressadoNFe",
                                 "ComprEntregaCTe",
                                 "CancComprEntregaCTe",
                                 nullptr,
                                 nullptr,
                                 "CancPrestDesacordo",
                                 "InsucessoEntregaCTe",
                                 "CancInsucessoEntregaCTe",
                                 nullptr,
                                 nullptr,
                                 "ConcFinanceira",
                                 "CancConcFinanceira",
                                 "RegistroPassagemMDFe",
                                 "CancGenerico",
                                 "PagIntegLibCredPresAdq",
                                 "ImporALCZFM",
                                 "PerecPerdaRouboFurtoTranspContratFornec",
                                 "FornecNaoRealizPagAntec",
                                 "SolicApropCredPres",
                                 "DestItemConsPessoal",
                                 "PerecPerdaRouboFurtoTranspContratAqu",
                                 "AceiteDebitoApuracaoNotaCredito",
                                 "ImobilizacaoItem",
                                 "SolicApropCredCombustivel",
                                 "SolicApropCredBensServicos",
                                 "ManifPedTransfCredIBSSucessao",
                                 "ManifPedTransfCredCBSSucessao",
                                 "AtualizacaoDataPrevisaoEntrega",
                                 "VinculoPagamento",
                                 "CancVinculoPgto"};
    // Eleven members have no folder name and are not listed.
    for (int i = 0; i < int(std::size(names)); ++i) {
      if (names[i]) {
        r.texts << QString::fromLatin1(names[i]);
        r.values << i;
      }
    }
    return r;
  }();
  return EnumeradoToStr(int(value), l.texts, l.values);
}

} // namespace pcn
