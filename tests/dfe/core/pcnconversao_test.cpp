#include "dfe/core/pcnconversao.h"
#include "dfe/core/voruutil.h"

#include "qstringprint.h"

#include <functional>
#include <gtest/gtest.h>

#include <tuple>

using namespace dfe;

namespace {

// One reader/writer pair of the older module, erased to ordinals.
struct PcnRow {
  const char *name;
  std::function<QString(int)> toStr;
  std::function<int(bool &, const QString &)> read;
  // text=ordinal pairs in list order, as written by the writer and read by the reader
  std::vector<std::pair<const char *, int>> pairs;
  int firstListed;
};

template <class E>
PcnRow row(const char *name, QString (*w)(E), E (*r)(bool &, const QString &),
           std::vector<std::pair<const char *, int>> pairs, int firstListed = 0) {
  PcnRow p{name, {}, [r](bool &ok, const QString &s) { return int(r(ok, s)); }, std::move(pairs), firstListed};
  if (w) p.toStr = [w](int k) { return w(E(k)); };
  return p;
}

std::vector<std::pair<const char *, int>> seq(std::initializer_list<const char *> texts) {
  std::vector<std::pair<const char *, int>> pairs;
  int k = 0;
  for (const char *t : texts)
    pairs.emplace_back(t, k++);
  return pairs;
}

std::vector<PcnRow> rows() {
  using namespace pcn;
  return {
      row<TVORuTipoImpressao>("TpImp", TpImpToStr, StrToTpImp, seq({"0", "1", "2", "3", "4", "5", "6"})),
      row<TVORuTipoEmissao>("TpEmisDFe", TpEmisDFeToStr, StrToTpEmisDFe,
                            seq({"1", "2", "3", "4", "5", "6", "7", "8", "9"})),
      row<TVORuTipoAmbiente>("TpAmb", TpAmbToStr, StrToTpAmb, seq({"1", "2"})),
      row<TVORuProcessoEmissao>("ProcEmiDFe", ProcEmiDFeToStr, StrToProcEmiDFe, seq({"0", "1", "2", "3", "4"})),
      row<TOrigemMercadoria>("Orig", OrigToStr, StrToOrig, seq({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ""})),
      row<TCSOSNIcms>("CSOSN", CSOSNToStr, StrToCSOSN,
                      seq({"", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"})),
      row<TCSTPis>(
          "TCSTPis", TCSTPisToStr, StrToTCSTPis,
          seq({"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56",
               "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"})),
      row<TCSTCofins>(
          "TCSTCofins", TCSTCofinsToStr, StrToTCSTCofins,
          seq({"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56",
               "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"})),
      row<TTipoRodado>("TpRod", TpRodToStr, StrToTpRod, seq({"00", "01", "02", "03", "04", "05", "06"})),
      row<TTipoCarroceria>("TpCar", TpCarToStr, StrToTpCar, seq({"00", "01", "02", "03", "04", "05"})),
      row<TRegTribISSQN>("TRegTribISSQN", TRegTribISSQNToStr, StrToTRegTribISSQN,
                         {{"0", RTISSNenhum},
                          {"1", RTISSMicroempresaMunicipal},
                          {"2", RTISSEstimativa},
                          {"3", RTISSSociedadeProfissionais},
                          {"4", RTISSCooperativa},
                          {"5", RTISSMEI},
                          {"6", RTISSMEEPP}},
                         RTISSNenhum),
      row<TindRatISSQN>("IndRatISSQN", IndRatISSQNToStr, StrToIndRatISSQN, {{"S", irSim}, {"N", irNao}}),
      row<TindRegra>("IndRegra", IndRegraToStr, StrToIndRegra, {{"A", irArredondamento}, {"T", irTruncamento}}),
      row<TCodigoMP>(
          "CodigoMP", CodigoMPToStr, StrToCodigoMP,
          seq({"01", "02", "03", "04", "05", "10", "11", "12", "13", "15", "16", "17", "18", "19", "90", "99"})),
      row<TUnidTransp>("TpUnidTransp", TpUnidTranspToStr, StrToTpUnidTransp, seq({"1", "2", "3", "4", "5", "6", "7"})),
      row<TUnidCarga>("TpUnidCarga", TpUnidCargaToStr, StrToTpUnidCarga, seq({"1", "2", "3", "4"})),
      row<TindIEDest>("TindIEDest", TindIEDestToStr, StrToTindIEDest, seq({"1", "2", "9"})),
      row<TindIncentivo>("TindIncentivo", TindIncentivoToStr, StrToTindIncentivo, seq({"1", "2"})),
      row<TtpProp>("TtpProp", TtpPropToStr, StrToTtpProp, seq({"0", "1", "2"})),
      row<TUnidMed>("CUnid", CUnidToStr, StrToCUnid, seq({"00", "01", "02", "03", "04", "05"})),
      row<TSituacaoDFe>("SituacaoDFe", nullptr, StrToSituacaoDFe, seq({"1", "2", "3", "4"})),
      row<TModal>("TModal", TModalToStr, StrToTModal, seq({"01", "02", "03", "04", "05", "06"})),
      row<TTipoNavegacao>("TpNav", TpNavToStr, StrToTpNav, seq({"0", "1"})),
      row<TtpIntegra>("TtpIntegra", TtpIntegraToStr, StrToTtpIntegra, seq({"", "1", "2"})),
      row<TIndicador>("TIndicador", TIndicadorToStr, StrToTIndicador, seq({"1", "0"})),
      row<TIndicadorEx>("TIndicadorEx", TIndicadorExToStr, StrToTIndicadorEx, seq({"", "1", "0"})),
      row<TTipoNFe>("TpNF", TpNFToStr, StrToTpNF, seq({"0", "1"})),
  };
}

} // namespace

TEST(PcnConversao, EveryListedPairBothWaysAndUnlistedTexts) {
  for (const auto &r : rows()) {
    SCOPED_TRACE(r.name);
    for (const auto &[text, member] : r.pairs) {
      if (r.toStr) {
        EXPECT_EQ(r.toStr(member), QLatin1String(text)) << member;
      }
      bool ok = false;
      EXPECT_EQ(r.read(ok, QLatin1String(text)), member) << text;
      EXPECT_TRUE(ok) << text;
      // Case never matters to these readers.
      ok = false;
      EXPECT_EQ(r.read(ok, QString::fromLatin1(text).toLower()), member) << text;
      EXPECT_TRUE(ok);
    }
    for (const char *bad : {" 1", "x", "77", "1 "}) {
      bool ok = true;
      EXPECT_EQ(r.read(ok, QLatin1String(bad)), r.firstListed) << bad;
      EXPECT_FALSE(ok) << bad;
    }
  }
}

TEST(PcnConversao, IcmsListsReadVariantsAndSkipTheNewerCodes) {
  using namespace pcn;
  const std::tuple<TCSTIcms, const char *, const char *> listed[] = {
      {cstVazio, "", ""},        {cst00, "00", "00"},         {cst10, "10", "10"},         {cst20, "20", "20"},
      {cst30, "30", "30"},       {cst40, "40", "40"},         {cst41, "41", "41"},         {cst45, "45", "45"},
      {cst50, "50", "50"},       {cst51, "51", "51"},         {cst60, "60", "60"},         {cst70, "70", "70"},
      {cst80, "80", "80"},       {cst81, "81", "81"},         {cst90, "90", "90"},         {cstICMSOutraUF, "90", "91"},
      {cstICMSSN, "SN", "SN"},   {cstPart10, "10", "10part"}, {cstPart90, "90", "90part"}, {cstRep41, "41", "41rep"},
      {cstRep60, "60", "60rep"}, {cst02, "02", "02"},         {cst15, "15", "15"},         {cst53, "53", "53"},
      {cst61, "61", "61"},       {cstPart20, "20", "20part"}};
  for (const auto &[member, written, read] : listed) {
    EXPECT_EQ(TCSTIcmsToStr(member), QLatin1String(written)) << int(member);
    bool ok = false;
    EXPECT_EQ(StrToTCSTIcms(ok, QLatin1String(read)), member) << read;
    EXPECT_TRUE(ok);
  }
  bool ok = false;
  EXPECT_EQ(StrToTCSTIcms(ok, QStringLiteral("10PART")), cstPart10);
  EXPECT_TRUE(ok);
  for (TCSTIcms unlisted : {cst01, cst12, cst13, cst14, cst21, cst72, cst73, cst74})
    EXPECT_EQ(TCSTIcmsToStr(unlisted), QString()) << int(unlisted);
  ok = true;
  EXPECT_EQ(StrToTCSTIcms(ok, QStringLiteral("72")), cstVazio);
  EXPECT_FALSE(ok);
}

TEST(PcnConversao, RegimeListsWithRepeatedMembers) {
  using namespace pcn;
  EXPECT_EQ(RegTribToStr(RTRegimeNormal), QStringLiteral("3"));
  EXPECT_EQ(RegTribToStr(RTSimplesNacional), QStringLiteral("1"));
  for (const auto &[text, member] : {std::pair{"0", RTRegimeNormal}, {"3", RTRegimeNormal}, {"1", RTSimplesNacional}}) {
    bool ok = false;
    EXPECT_EQ(StrToRegTrib(ok, QLatin1String(text)), member) << text;
    EXPECT_TRUE(ok);
  }
  bool ok = true;
  EXPECT_EQ(StrToTRegTribISSQN(ok, QStringLiteral("7")), RTISSNenhum);
  EXPECT_FALSE(ok);
  ok = true;
  EXPECT_EQ(StrToTpAmb(ok, QString()), taProducao);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToCSOSN(ok, QString()), csosnVazio);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToCodigoMP(ok, QStringLiteral("14")), mpDinheiro);
  EXPECT_FALSE(ok);
  EXPECT_EQ(CodigoMPToStr(mpPagamentoInstantaneo), QStringLiteral("17"));
}

TEST(PcnConversao, GenericListsLastMatchWins) {
  const QStringList texts{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("b")};
  const QList<int> values{7, 3, 5};
  bool ok = false;
  EXPECT_EQ(pcn::StrToEnumerado(ok, QStringLiteral("b"), texts, values), 5);
  EXPECT_TRUE(ok);
  EXPECT_EQ(pcn::StrToEnumerado(ok, QStringLiteral("z"), texts, values), 7);
  EXPECT_FALSE(ok);
  // Only whole texts match, in any case.
  const QStringList codigos{QStringLiteral("0"), QStringLiteral("01"), QStringLiteral("1a"), QStringLiteral("ék")};
  const QList<int> valores{0, 1, 2, 3};
  for (const auto &[texto, valor, achou] :
       {std::tuple{"01", 1, true}, std::tuple{"1A", 2, true}, std::tuple{"1", 0, false}, std::tuple{"01 ", 0, false},
        std::tuple{"ÉK", 3, true}, std::tuple{"éK", 3, true}, std::tuple{"ek", 0, false}}) {
    EXPECT_EQ(pcn::StrToEnumerado(ok, QString::fromUtf8(texto), codigos, valores), valor) << texto;
    EXPECT_EQ(ok, achou) << texto;
  }
  bool dfeOk = false;
  EXPECT_EQ(StrToEnumeradoDFe(dfeOk, QStringLiteral("b"), texts, values), 3);
  EXPECT_EQ(pcn::EnumeradoToStr(5, texts, values), QStringLiteral("b"));
  EXPECT_EQ(pcn::EnumeradoToStr(6, texts, values), QString());
}

TEST(PcnConversao, StateCodes) {
  const std::pair<const char *, int> cases[] = {{"SP", 35}, {"sp", -1}, {"DF", 53}, {"AC", 12},
                                                {"TO", 17}, {"", -1},   {"XX", -1}};
  for (const auto &[uf, code] : cases)
    EXPECT_EQ(pcn::UFtoCUF(QLatin1String(uf)), code) << uf;
  EXPECT_EQ(pcn::CUFtoUF(53), QStringLiteral("DF"));
  EXPECT_EQ(pcn::CUFtoUF(43), QStringLiteral("RS"));
  EXPECT_EQ(pcn::CUFtoUF(99), QString());
  for (int i = 0; i < DFeUFCount; ++i)
    EXPECT_EQ(pcn::CUFtoUF(pcn::UFtoCUF(QLatin1String(DFeUF[i]))), QLatin1String(DFeUF[i]));
}

namespace {
TVORuTipoEvento firstConverter(bool &ok, const QString &s) {
  ok = s == QLatin1String("110110");
  return ok ? teCCe : teNaoMapeado;
}
TVORuTipoEvento secondConverter(bool &ok, const QString &) {
  ok = true;
  return teCancelamento;
}
} // namespace

TEST(PcnConversao, EventConverterRegistryKeepsTheFirstRegistration) {
  pcn::RegisterStrToTpEventoDFe(firstConverter, QStringLiteral("TstKind"));
  pcn::RegisterStrToTpEventoDFe(secondConverter, QStringLiteral("tstkind"));
  for (const char *kind : {"TstKind", "TSTKIND", "tstKIND"}) {
    bool ok = false;
    EXPECT_EQ(pcn::StrToTpEventoDFe(ok, QStringLiteral("110110"), QLatin1String(kind)), teCCe) << kind;
    EXPECT_TRUE(ok);
    EXPECT_EQ(pcn::StrToTpEventoDFe(ok, QStringLiteral("999999"), QLatin1String(kind)), teNaoMapeado);
    EXPECT_FALSE(ok);
  }
  bool ok = true;
  EXPECT_EQ(pcn::StrToTpEventoDFe(ok, QStringLiteral("110110"), QStringLiteral("NobodyRegistered")), teNaoMapeado);
}

TEST(PcnConversao, SchemaNames) {
  const std::pair<const char *, TSchemaDFe> cases[] = {{"resNFe_v1.01.xsd", schresNFe},
                                                       {"procEventoNFe_v1.00.xsd", schprocEventoNFe},
                                                       {"RESNFE_V1.01", schresNFe},
                                                       {"schprocCTeOS_v3.00", schprocCTeOS},
                                                       {"procGTVe", schprocGTVe},
                                                       {"resEvento_1.01", schresEvento},
                                                       {"procCTeSimp_v4.00.xsd", schprocCTeSimp},
                                                       {"procEventoBPe_1.00", schprocEventoBPe}};
  for (const auto &[text, member] : cases)
    EXPECT_EQ(pcn::StrToSchemaDFe(QLatin1String(text)), member) << text;
  const std::pair<const char *, const char *> failures[] = {
      {"SCHresNFe_v1.01", "\"schSCHresNFe\" não é um valor TSchemaDFe válido."},
      {"desconhecido_1.00", "\"schdesconhecido\" não é um valor TSchemaDFe válido."},
      {"", "\"sch\" não é um valor TSchemaDFe válido."}};
  for (const auto &[text, message] : failures) {
    try {
      pcn::StrToSchemaDFe(QLatin1String(text));
      ADD_FAILURE() << text;
    } catch (const ZEDIvIzidireva &) {
      ADD_FAILURE() << "must be the plain base exception: " << text;
    } catch (const Exception &e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(message));
    }
  }
  EXPECT_EQ(pcn::TpEventoDFeToStr(teCCe), QStringLiteral("110110"));
}

TEST(PcnConversao, DisplayTexts) {
  using namespace pcn;
  EXPECT_EQ(CSTICMSToDescricao(cst72), QString());
  EXPECT_EQ(CSTICMSToDescricao(cstICMSSN), QStringLiteral("90 - SIMPLES NACIONAL"));
  EXPECT_EQ(CSTICMSToDescricao(cstVazio), QStringLiteral("VAZIO"));
  EXPECT_EQ(CSTICMSToDescricao(cst80),
            QStringLiteral("80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST"));
  EXPECT_EQ(CSTICMSToDescricao(cst61),
            QStringLiteral("61 - Tributação monofásica sobre combustíveis cobrada anteriormente"));
  EXPECT_EQ(CSTICMSToDescricao(cstPart20), QString());
  const char *const modais[] = {"RODOVIÁRIO", "AÉREO", "AQUAVIÁRIO", "FERROVIÁRIO", "DUTOVIÁRIO", "MULTIMODAL"};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(TModalToDescricao(TModal(i)), QString::fromUtf8(modais[i]));
  const char *const unidades[] = {"M3", "KG", "TON", "UND", "LT", "MMBTU"};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(UnidMedToDescricao(TUnidMed(i)), QLatin1String(unidades[i]));
  const char *const meios[] = {"Dinheiro",
                               "Cheque",
                               "Cartão de Crédito",
                               "Cartão de Débito",
                               "Crédito Loja",
                               "Vale Alimentação",
                               "Vale Refeição",
                               "Vale Presente",
                               "Vale Combustível",
                               "Boleto Bancário",
                               "Depósito Bancário",
                               "Pagamento Instantâneo (PIX)",
                               "Transferência Bancária",
                               "Programa de Fidelidade",
                               "Sem Pagamento",
                               "Outros"};
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(CodigoMPToDescricao(TCodigoMP(i)), QString::fromUtf8(meios[i]));
}

TEST(PcnConversao, EventFolderNames) {
  const std::pair<TVORuTipoEvento, const char *> cases[] = {
      {teNaoMapeado, "NaoMapeado"},
      {teCCe, "CCe"},
      {teManifDestCiencia, "ManifDestCiencia"},
      {teEventoFiscoCPP2, "EventoFiscoCPP2"},
      {teautorizadoRedespIntermed, "AutorizadoRedespIntermed"},
      {teautorizadoServMultimodal, "AutorizadoServMultimodal"},
      {teCancSubst, "CancelamentoPorSubstituicao"},
      {teVinculoPgto, "VinculoPagamento"},
      {teCancVinculoPgto, "CancVinculoPgto"},
      {teCTeAutorizado, "CTeAutorizado"},
      {teEncerramento, "Encerramento"},
      {teAtualizacaoDataPrevisaoEntrega, "AtualizacaoDataPrevisaoEntrega"},
      {teComprEntrega, ""},
      {teCancComprEntrega, ""},
      {teInclusaoDFe, ""},
      {teAutorizadoSubstituicao, ""},
      {teAutorizadoAjuste, ""},
      {teLiberacaoPrazoCancelado, ""},
      {tePagamentoOperacao, ""},
      {teConfirmaServMDFe, ""},
      {teAlteracaoPagtoServMDFe, ""},
      {teInsucessoEntregaNFe, ""},
      {teCancInsucessoEntregaNFe, ""},
  };
  for (const auto &[member, name] : cases)
    EXPECT_EQ(pcn::TpEventoToNome(member), QLatin1String(name)) << int(member);
}
