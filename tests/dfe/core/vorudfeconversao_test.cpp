#include "dfe/core/vorudfeconversao.h"
#include "dfe/core/voruutil.h"

#include "qstringprint.h"

#include <functional>
#include <gtest/gtest.h>

using namespace dfe;

namespace {

// One enumeration of the shared module: its codes by ordinal ("_" is the
// empty code) and its conversions, erased to ordinals so one loop walks all.
struct EnumRow {
  const char *type;
  QStringList written;
  QStringList read;
  std::function<QString(int)> toStr;
  std::function<bool(const QString &, int &)> tryRead;
  std::function<int(const QString &)> raisingRead;
};

QStringList codes(const char *spaced) {
  QStringList list = QString::fromLatin1(spaced).split(QLatin1Char(' '));
  for (auto &c : list)
    if (c == QLatin1String("_")) c.clear();
  return list;
}

template <class E>
EnumRow row(const char *type, const char *written, QString (*w)(E), bool (*t)(const QString &, E &),
            E (*r)(const QString &), const char *read = nullptr) {
  EnumRow e{type, codes(written), codes(read ? read : written), {}, {}, {}};
  if (w) e.toStr = [w](int k) { return w(E(k)); };
  if (t)
    e.tryRead = [t](const QString &s, int &k) {
      E v{};
      const bool ok = t(s, v);
      if (ok) k = int(v);
      return ok;
    };
  if (r) e.raisingRead = [r](const QString &s) { return int(r(s)); };
  return e;
}

const char *const kPis =
    "01 02 03 04 05 06 07 08 09 49 50 51 52 53 54 55 56 60 61 62 63 64 65 66 67 70 71 72 73 74 75 98 99";

std::vector<EnumRow> rows() {
  return {
      row<TVORuTipoImpressao>("TVORuTipoImpressao", "0 1 2 3 4 5 6", TipoImpressaoToStr, TryStrToTipoImpressao,
                              StrToTipoImpressao),
      row<TVORuTipoAmbiente>("TVORuTipoAmbiente", "1 2", TipoAmbienteToStr, TryStrToTipoAmbiente, StrToTipoAmbiente),
      row<TVORuTipoEmissao>("TVORuTipoEmissao", "1 2 3 4 5 6 7 8 9", nullptr, TryStrToTipoEmissaoDFe,
                            StrToTipoEmissaoDFe),
      row<TVORuProcessoEmissao>("TVORuProcessoEmissao", "0 1 2 3 4", ProcessoEmissaoToStr, TryStrToProcessoEmissao,
                                StrToProcessoEmissao),
      row<TModal>("TModal", "01 02 03 04 05 06", ModalToStr, TryStrToModal, StrToModal),
      row<TIndicador>("TIndicador", "1 0", IndicadorToStr, TryStrToIndicador, StrToIndicador),
      row<TIndicadorEx>("TIndicadorEx", "_ 1 0", IndicadorExToStr, TryStrToIndicadorEx, StrToIndicadorEx),
      row<TTipoNFe>("TTipoNFe", "0 1", TipoNFeToStr, nullptr, nullptr),
      row<TOrigemMercadoria>("TOrigemMercadoria", "0 1 2 3 4 5 6 7 8 9 _", OrigemMercadoriaToStr, nullptr, nullptr),
      row<TCSTIcms>(
          "TCSTIcms",
          "_ 00 10 20 30 40 41 45 50 51 60 70 80 81 90 90 SN 10 90 41 60 02 15 53 61 01 12 13 14 21 72 73 74 20",
          CSTIcmsToStr, TryStrToCSTIcms, StrToCSTIcms,
          "_ 00 10 20 30 40 41 45 50 51 60 70 80 81 90 91 SN 10part 90part 41rep 60rep 02 15 53 61 01 12 13 14 21 72 "
          "73 74 20part"),
      row<TCSOSNIcms>("TCSOSNIcms", "_ 101 102 103 201 202 203 300 400 500 900", CSOSNIcmsToStr, nullptr, nullptr),
      row<TCSTPis>("TCSTPis", kPis, CSTPisDFeToStr, nullptr, nullptr),
      row<TCSTCofins>("TCSTCofins", kPis, CSTCofinsDFeToStr, nullptr, nullptr),
      row<TTipoRodado>("TTipoRodado", "00 01 02 03 04 05 06", TipoRodadoToStr, TryStrToTipoRodado, StrToTipoRodado),
      row<TTipoCarroceria>("TTipoCarroceria", "00 01 02 03 04 05", TipoCarroceriaToStr, TryStrToTipoCarroceria,
                           StrToTipoCarroceria),
      row<TtpIntegra>("TtpIntegra", "_ 1 2", tpIntegraToStr, nullptr, nullptr),
      row<TUnidTransp>("TUnidTransp", "1 2 3 4 5 6 7", UnidTranspToStr, TryStrToUnidTransp, StrToUnidTransp),
      row<TUnidCarga>("TUnidCarga", "1 2 3 4", UnidCargaToStr, TryStrToUnidCarga, StrToUnidCarga),
      row<TtpProp>("TtpProp", "0 1 2", tpPropToStr, TryStrTotpProp, StrTotpProp),
      row<TUnidMed>("TUnidMed", "00 01 02 03 04 05", UnidMedToStr, TryStrToUnidMed, StrToUnidMed),
      row<TTipoNavegacao>("TTipoNavegacao", "0 1", TipoNavegacaoToStr, TryStrToTipoNavegacao, StrToTipoNavegacao),
      row<TindIEDest>("TindIEDest", "1 2 9", indIEDestToStr, TryStrToindIEDest, StrToindIEDest),
      row<TRegTribISSQN>("TRegTribISSQN", "1 2 3 4 5 6 0", RegTribISSQNToStr, nullptr, nullptr),
      row<TindIncentivo>("TindIncentivo", "1 2", indIncentivoToStr, nullptr, nullptr),
      row<TtpEnteGov>("TtpEnteGov", "_ 1 2 3 4 5 6", tpEnteGovToStr, TryStrTotpEnteGov, StrTotpEnteGov),
      row<TtpOperGov>("TtpOperGov", "_ 1 2 3 4", tpOperGovToStr, TryStrTotpOperGov, StrTotpOperGov),
      row<TCSTIBSCBS>("TCSTIBSCBS", "_ 000 010 011 200 220 221 222 400 410 510 515 550 620 800 810 811 820 830",
                      CSTIBSCBSToStr, TryStrToCSTIBSCBS, StrToCSTIBSCBS),
      row<TcCredPres>("TcCredPres", "_ 01 02 03 04 05 06 07 08 09 10 11 12 13", cCredPresToStr, TryStrTocCredPres,
                      StrTocCredPres),
      row<TIndAceitacao>("TIndAceitacao", "0 1", IndAceitacaoToStr, TryStrToIndAceitacao, StrToIndAceitacao),
      row<TtpALCZFMCBS>("TtpALCZFMCBS", "1 2", tpALCZFMCBSToStr, TryStrTotpALCZFMCBS, StrTotpALCZFMCBS),
  };
}

QString raisedMessage(const std::function<int(const QString &)> &read, const QString &text) {
  try {
    read(text);
  } catch (const ZEDIvIzidireva &e) {
    return e.message();
  }
  return QStringLiteral("<no exception>");
}

} // namespace

TEST(VORuDFeConversao, EveryCodeWritesAndReadsBack) {
  for (const auto &r : rows()) {
    SCOPED_TRACE(r.type);
    ASSERT_EQ(r.written.size(), r.read.size());
    for (int k = 0; k < r.written.size(); ++k) {
      if (r.toStr) {
        EXPECT_EQ(r.toStr(k), r.written[k]) << "ordinal " << k;
      }
      // The first member with the code wins.
      const int expected = int(r.read.indexOf(r.read[k]));
      if (r.tryRead) {
        int got = -1;
        EXPECT_TRUE(r.tryRead(r.read[k], got));
        EXPECT_EQ(got, expected) << r.read[k].toStdString();
      }
      if (r.raisingRead) {
        EXPECT_EQ(r.raisingRead(r.read[k]), expected) << r.read[k].toStdString();
      }
    }
  }
  EXPECT_EQ(CodigosDFe<TCSTIcms>()[cstICMSOutraUF], QStringLiteral("90"));
}

TEST(VORuDFeConversao, InvalidTextsRaiseWithTheTypeName) {
  for (const auto &r : rows()) {
    if (!r.tryRead) continue;
    SCOPED_TRACE(r.type);
    const QString code = r.read.last().isEmpty() ? r.read.first() : r.read.last();
    const QStringList invalid{QStringLiteral(" ") + code, code + QStringLiteral(" "), QStringLiteral("X"),
                              QStringLiteral("99x"), QStringLiteral("PART")};
    for (const auto &text : invalid) {
      int untouched = 1234;
      EXPECT_FALSE(r.tryRead(text, untouched)) << text.toStdString();
      EXPECT_EQ(untouched, 1234);
      EXPECT_EQ(raisedMessage(r.raisingRead, text),
                QStringLiteral("Valor string inválido para ") + QLatin1String(r.type) + QStringLiteral(": ") + text);
    }
  }
}

TEST(VORuDFeConversao, WorkedExamples) {
  TCSTIcms cst = cstVazio;
  EXPECT_TRUE(TryStrToCSTIcms(QStringLiteral("10part"), cst));
  EXPECT_EQ(cst, cstPart10);
  EXPECT_FALSE(TryStrToCSTIcms(QStringLiteral("10PART"), cst));
  EXPECT_EQ(CSTIcmsToStr(cstPart10), QStringLiteral("10"));
  EXPECT_EQ(StrToCSTIcms(QStringLiteral("90")), cst90);
  EXPECT_EQ(StrToCSTIcms(QStringLiteral("91")), cstICMSOutraUF);
  EXPECT_EQ(StrToCSTIcms(QString()), cstVazio);
  EXPECT_EQ(raisedMessage([](const QString &s) { return int(StrToTipoAmbiente(s)); }, QStringLiteral(" 2")),
            QStringLiteral("Valor string inválido para TVORuTipoAmbiente:  2"));
  EXPECT_EQ(StrToTipoAmbiente(QStringLiteral("2")), taHomologacao);
}

TEST(VORuDFeConversao, EventCodesByMember) {
  // Member ordinal and code, every tenth member and each shared code.
  const std::pair<TVORuTipoEvento, const char *> cases[] = {
      {teNaoMapeado, "-99999"},          {teCCe, "110110"},
      {teEncerramento, "110112"},        {teCancSubst, "110112"},
      {teNaoEmbarque, "110115"},         {teInclusaoDFe, "110115"},
      {teAlteracaoPoltrona, "110116"},   {tePagamentoOperacao, "110116"},
      {teExcessoBagagem, "110117"},      {teConfirmaServMDFe, "110117"},
      {teCTeSubstituicao, "240140"},     {teAutorizadoSubstituicao, "240140"},
      {teCTeAnulacao, "240150"},         {teAutorizadoAjuste, "240150"},
      {teLiberacaoPrazoCanc, "240170"},  {teLiberacaoPrazoCancelado, "240170"},
      {teCTeAutorizado, "000000"},       {teVistoriaSuframa, "990900"},
      {teRegistroPassagemNFe, "610500"}, {teCancCteComplementar, "240131"},
      {teEncerramentoFisco, "310112"},   {teInsucessoEntregaCTe, "110190"},
      {teCancGenerico, "110001"},        {tePerecPerdaRouboFurtoTranspContratAqu, "211124"},
      {teVinculoPgto, "110300"},         {teCancVinculoPgto, "110301"}};
  for (const auto &[member, code] : cases)
    EXPECT_EQ(TipoEventoToStr(member), QLatin1String(code)) << int(member);
  EXPECT_EQ(int(teCancVinculoPgto), 95);
  EXPECT_EQ(int(teCancSubst), 53);
  EXPECT_EQ(int(teInsucessoEntregaNFe), 74);
}

TEST(VORuDFeConversao, SimplesNacionalGroupSuffix) {
  const std::pair<TCSOSNIcms, const char *> cases[] = {
      {csosnVazio, ""},  {csosn101, "101"}, {csosn102, "102"}, {csosn103, "102"}, {csosn201, "201"}, {csosn202, "202"},
      {csosn203, "202"}, {csosn300, "102"}, {csosn400, "102"}, {csosn500, "500"}, {csosn900, "900"}};
  for (const auto &[member, suffix] : cases)
    EXPECT_EQ(CSOSNIcmsToGrupoICMSSN(member), QLatin1String(suffix)) << int(member);
}

TEST(VORuDFeConversao, GenericListsFirstMatchIgnoringCase) {
  const QStringList texts{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("Ç")};
  const QList<int> values{7, 3, 5, 9};
  struct Case {
    const char *input;
    bool ok;
    int value;
  };
  const Case cases[] = {{"a", true, 7}, {"A", true, 7},  {"b", true, 3},
                        {"ç", true, 9}, {"x", false, 7}, {"", false, 7}};
  for (const auto &c : cases) {
    bool ok = !c.ok;
    EXPECT_EQ(StrToEnumeradoDFe(ok, QString::fromUtf8(c.input), texts, values), c.value) << c.input;
    EXPECT_EQ(ok, c.ok) << c.input;
  }
  // The last equal value names the text; an unlisted value has none.
  EXPECT_EQ(EnumeradoToStrDFe(3, {QStringLiteral("x"), QStringLiteral("y")}, {3, 3}), QStringLiteral("y"));
  EXPECT_EQ(EnumeradoToStrDFe(4, texts, values), QString());
}

TEST(VORuDFeConversao, StateTable) {
  const char *const expected = "AC12 AL27 AP16 AM13 BA29 CE23 DF53 ES32 GO52 MA21 MT51 MS50 MG31 PA15 PB25 PR41 PE26 "
                               "PI22 RJ33 RN24 RS43 RO11 RR14 "
                               "SC42 SP35 SE28 TO17";
  QStringList got;
  for (int i = 0; i < DFeUFCount; ++i)
    got << QLatin1String(DFeUF[i]) + QString::number(DFeUFCodigo[i]);
  EXPECT_EQ(got.join(QLatin1Char(' ')), QLatin1String(expected));
}
