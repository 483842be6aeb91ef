#include "dfe/core/pcnconversao.h"
#include "dfe/core/voruutil.h"
#include "dfe/nfe/pcnconversaonfe.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace nfe;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Linha {
  const char *tipo;
  std::vector<const char *> codigos; // one per member, in member order
  std::function<QString(int)> toStr;
  std::function<int(bool &, const QString &)> strTo; // table form
};

template <class E>
Linha linha(const char *tipo, std::vector<const char *> codigos, QString (*w)(E), E (*r)(bool &, const QString &)) {
  return {tipo, std::move(codigos), [w](int k) { return w(E(k)); },
          [r](bool &ok, const QString &s) { return int(r(ok, s)); }};
}

} // namespace

// Every table-form enumeration, member by member, to its code and back; a
// code without an entry answers ok false and the table's first value.
TEST(ConversaoNFe, TabelasIdaEVolta) {
  const std::vector<Linha> linhas = {
      linha("IndPag", {"0", "1", "2", ""}, &IndPagToStr, &StrToIndPag),
      linha("ModBC", {"0", "1", "2", "3", ""}, &ModBCToStr, &StrToModBC),
      linha("ModBCST", {"0", "1", "2", "3", "4", "5", "6"}, &ModBCSTToStr, &StrToModBCST),
      linha("MotDesICMS", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16", "90"}, &MotDesICMSToStr,
            &StrToMotDesICMS),
      linha("CstIpi", {"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"},
            &TpcnCstIpiToStr, &StrToTpcnCstIpi),
      linha("IndProc", {"0", "1", "2", "3", "4", "9"}, &IndProcToStr, &StrToIndProc),
      linha("CRT", {"1", "2", "3", "4"}, &CRTToStr, &StrToCRT),
      linha("IndTot", {"1", "0"}, &IndTotToStr, &StrToIndTot),
      linha("ECFModRef", {"", "2B", "2C", "2D"}, &TpcnECFModRefToStr, &StrToTpcnECFModRef),
      linha("CSitTrib", {"", "N", "R", "S", "I"}, &CSitTribToStr, &StrToCSitTrib),
      linha("IdDest", {"1", "2", "3"}, &IdDestToStr, &StrToIdDest),
      linha("ConsumidorFinal", {"0", "1"}, &TpcnConsumidorFinalToStr, &StrToTpcnConsumidorFinal),
      linha("IndPres", {"0", "1", "2", "3", "4", "5", "9"}, &IndPresToStr, &StrToIndPres),
      linha("TPag", {"01", "02", "03", "04", "05", "10", "11", "12", "13", "14", "15", "16",
                     "17", "18", "19", "90", "98", "99", "20", "21", "22", "91", "23", "24"},
            &TPagToStr, &StrToTPag),
      linha("TBand", {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14",
                      "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "99"},
            &TBandToStr, &StrToTBand),
      linha("TpViaTransp", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}, &TpViaTranspToStr,
            &StrToTpViaTransp),
      linha("TpIntermedio", {"1", "2", "3"}, &TpIntermedioToStr, &StrToTpIntermedio),
      linha("IndISS", {"1", "2", "3", "4", "5", "6", "7"}, &IndISSToStr, &StrToIndISS),
      linha("TpAutor", {"1", "2", "3", "5", "6", "9", "8"}, &TpAutorToStr, &StrToTpAutor),
      linha("IndOp", {"1", "2", "3"}, &IndOpToStr, &StrToIndOp),
      linha("IndSomaPISST", {"", "0", "1"}, &IndSomaPISSTToStr, &StrToIndSomaPISST),
      linha("IndSomaCOFINSST", {"", "0", "1"}, &IndSomaCOFINSSTToStr, &StrToIndSomaCOFINSST),
      linha("FinNFe", {"1", "2", "3", "4", "5", "6"}, &FinNFeToStr, &StrToFinNFe),
      linha("ModeloDF", {"55", "65"}, &TpcnModeloDFToStr, &StrToTpcnModeloDF),
      linha("TpOp", {"1", "2", "3", "0"}, &TpOpToStr, &StrToTpOp),
      linha("CondVeic", {"1", "2", "3"}, &CondVeicToStr, &StrToCondVeic),
      linha("TpArma", {"0", "1"}, &TpArmaToStr, &StrToTpArma),
      linha("IndEscala", {"S", "N", ""}, &IndEscalaToStr, &StrToIndEscala),
      linha("ModFrete", {"0", "1", "2", "3", "4", "9"}, &ModFreteToStr, &StrToModFrete),
      linha("TpAutorizacao", {"0", "1", ""}, &TpAutorizacaoToStr, &StrToTpAutorizacao),
      linha("IndIntermed", {"", "0", "1"}, &IndIntermedToStr, &StrToIndIntermed),
      linha("TpAto", {"", "08", "10", "12", "14", "15"}, &TpAtoToStr, &StrToTpAto),
      linha("IndImport", {"0", "1"}, &IndImportToStr, &StrToIndImport),
      linha("MotRedAdRem", {"1", "9"}, &MotRedAdRemToStr, &StrToMotRedAdRem),
      linha("TpMotivo", {"1", "2", "3", "4"}, &TpMotivoToStr, &StrToTpMotivo),
  };
  for (const Linha &l : linhas) {
    SCOPED_TRACE(l.tipo);
    // CRT and IndTot have irregular tables; their first entry is not member 0.
    const bool crt = QLatin1String(l.tipo) == QLatin1String("CRT");
    const bool indTot = QLatin1String(l.tipo) == QLatin1String("IndTot");
    for (int k = 0; k < int(l.codigos.size()); ++k) {
      const int membro = k;
      const QString codigo = QString::fromLatin1(l.codigos[std::size_t(k)]);
      EXPECT_EQ(l.toStr(membro), codigo) << "member " << membro;
      bool ok = false;
      EXPECT_EQ(l.strTo(ok, codigo), membro) << "code " << codigo.toStdString();
      EXPECT_TRUE(ok);
    }
    bool ok = true;
    const int primeiro = l.strTo(ok, QStringLiteral("zz#"));
    EXPECT_FALSE(ok);
    // The first entry's value: member 0, except CRT (regime normal first) and IndTot.
    const int esperado = crt ? crtRegimeNormal : indTot ? itNaoSomaTotalNFe : 0;
    EXPECT_EQ(primeiro, esperado);
  }
  EXPECT_EQ(VersaoQrCodeToStr(veqr000), "0");
  EXPECT_EQ(VersaoQrCodeToStr(veqr300), "3");
  EXPECT_EQ(VersaoDFToStr(ve200), "2.00");
  EXPECT_EQ(VersaoDFToStr(ve300), "3.00");
  EXPECT_EQ(VersaoDFToStr(ve310), "3.10");
  EXPECT_EQ(VersaoDFToStr(ve400), "4.00");
}

// The array-form conversions compare exactly and raise with their type's name.
TEST(ConversaoNFe, ArraysIdaEVoltaELevantam) {
  struct Arr {
    const char *tipo;
    std::vector<const char *> codigos;
    std::function<QString(int)> toStr;
    std::function<int(const QString &)> strTo;
  };
  const std::vector<Arr> linhas = {
      {"TpcnIndicadorPagamento",
       {"0", "1", "2", ""},
       [](int k) { return IndicadorPagamentoToStr(TpcnIndicadorPagamento(k)); },
       [](const QString &s) { return int(StrToIndicadorPagamento(s)); }},
      {"TtpGuia",
       {"", "1", "2", "3", "4", "5", "6", "7"},
       [](int k) { return tpGuiaToStr(TtpGuia(k)); },
       [](const QString &s) { return int(StrTotpGuia(s)); }},
      {"TtpNFDebito",
       {"", "01", "02", "03", "04", "05", "06", "07", "08"},
       [](int k) { return tpNFDebitoToStr(TtpNFDebito(k)); },
       [](const QString &s) { return int(StrTotpNFDebito(s)); }},
      {"TtpNFCredito",
       {"", "01", "02", "03", "04", "05", "06"},
       [](int k) { return tpNFCreditoToStr(TtpNFCredito(k)); },
       [](const QString &s) { return int(StrTotpNFCredito(s)); }},
      {"TTpCredPresIBSZFM",
       {"", "0", "1", "2", "3", "4"},
       [](int k) { return TpCredPresIBSZFMToStr(TTpCredPresIBSZFM(k)); },
       [](const QString &s) { return int(StrToTpCredPresIBSZFM(s)); }},
  };
  for (const Arr &l : linhas) {
    SCOPED_TRACE(l.tipo);
    for (int k = 0; k < int(l.codigos.size()); ++k) {
      const QString codigo = QString::fromLatin1(l.codigos[std::size_t(k)]);
      EXPECT_EQ(l.toStr(k), codigo);
      EXPECT_EQ(l.strTo(codigo), k);
    }
    try {
      l.strTo(QStringLiteral("9z"));
      ADD_FAILURE() << "no exception";
    } catch (const dfe::ZEDIvIzidireva &e) {
      EXPECT_EQ(e.message(), QStringLiteral("Valor string inválido para %1: 9z").arg(QLatin1String(l.tipo)));
    }
  }
  // Exact comparison: " 1" is no code of TtpGuia.
  EXPECT_THROW(StrTotpGuia(QStringLiteral(" 1")), dfe::ZEDIvIzidireva);
}

TEST(ConversaoNFe, CasosDaTabela) {
  bool ok = false;
  EXPECT_EQ(StrToCRT(ok, QString()), crtRegimeNormal);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToCRT(ok, QStringLiteral("3")), crtRegimeNormal);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToCRT(ok, QStringLiteral("7")), crtRegimeNormal);
  EXPECT_FALSE(ok);
  EXPECT_EQ(CRTToStr(crtRegimeNormal), "3");
  EXPECT_EQ(IndTotToStr(itSomaTotalNFe), "1");
  EXPECT_EQ(StrToIndTot(ok, QStringLiteral("x")), itNaoSomaTotalNFe);
  EXPECT_FALSE(ok);
  EXPECT_EQ(int(StrToModBCST(ok, QString())), 255);
  EXPECT_TRUE(ok);
  EXPECT_EQ(int(StrToMotDesICMS(ok, QString())), 255);
  EXPECT_TRUE(ok);
  EXPECT_EQ(int(StrToTBand(ok, QString())), 255);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TBandToStr(TpcnBandeiraCartao(NaoInformado)), "");
  EXPECT_EQ(StrToTPag(ok, QStringLiteral("99")), fpOutro);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToTPag(ok, QStringLiteral("0a")), fpDinheiro);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToTpcnECFModRef(ok, QStringLiteral("2b")), ECFModRef2B);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToIndicadorPagamento(QString()), ipNenhum);
  EXPECT_THROW(StrToIndicadorPagamento(QStringLiteral("3")), dfe::ZEDIvIzidireva);
}

TEST(ConversaoNFe, ServicosEsquemasVersoes) {
  bool ok = false;
  EXPECT_EQ(ServicoToLayOut(ok, QStringLiteral("recepcaoevento")), LayNFeEventoAN);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ServicoToLayOut(ok, QStringLiteral("Nada")), LayNfeRecepcao);
  EXPECT_FALSE(ok);
  const struct {
    TLayOut lay;
    const char *servico;
    TSchemaNFe schema;
  } servicos[] = {
      {LayNfeRecepcao, "NfeRecepcao", schNfe},
      {LayNfeRetRecepcao, "NfeRetRecepcao", schconsReciNFe},
      {LayNfeCancelamento, "NfeCancelamento", schcancNFe},
      {LayNfeInutilizacao, "NfeInutilizacao", schInutNFe},
      {LayNfeConsulta, "NfeConsultaProtocolo", schconsSitNFe},
      {LayNfeStatusServico, "NfeStatusServico", schconsStatServ},
      {LayNfeCadastro, "NfeConsultaCadastro", schconsCad},
      {LayNFeCCe, "RecepcaoEvento", schenvEvento},
      {LayNFeEvento, "RecepcaoEvento", schenvEvento},
      {LayNFeEventoAN, "RecepcaoEvento", schenvEvento},
      {LayNFeConsNFeDest, "NfeConsultaDest", schconsNFeDest},
      {LayNFeDownloadNFe, "NfeDownloadNF", schdownloadNFe},
      {LayNfeAutorizacao, "NfeAutorizacao", schNfe},
      {LayNfeRetAutorizacao, "NfeRetAutorizacao", schretEnviNFe},
      {LayAdministrarCSCNFCe, "AdministrarCSCNFCe", schadmCscNFCe},
      {LayDistDFeInt, "NFeDistribuicaoDFe", schdistDFeInt},
      {LayNFCeEPEC, "EventoEPEC", scheventoEPEC},
      {LayNFeURLQRCode, "", schErro},
      {LayURLConsultaNFe, "", schErro},
      {LayURLConsultaNFCe, "", schErro},
  };
  for (const auto &s : servicos) {
    SCOPED_TRACE(int(s.lay));
    EXPECT_EQ(LayOutToServico(s.lay), QLatin1String(s.servico));
    EXPECT_EQ(LayOutToSchema(s.lay), s.schema);
    if (*s.servico && s.lay != LayNFeCCe && s.lay != LayNFeEvento) {
      EXPECT_EQ(ServicoToLayOut(ok, QLatin1String(s.servico)), s.lay);
      EXPECT_TRUE(ok);
    }
  }
  EXPECT_EQ(SchemaNFeToStr(schNfe), "Nfe");
  EXPECT_EQ(SchemaNFeToStr(schconsReciNFe), "consReciNFe");
  EXPECT_EQ(SchemaNFeToStr(schAtualizacaoDataPrevisaoEntrega), "AtualizacaoDataPrevisaoEntrega");
  for (int k = 0; k <= schAtualizacaoDataPrevisaoEntrega; ++k) {
    EXPECT_EQ(StrToSchemaNFe(ok, SchemaNFeToStr(TSchemaNFe(k))), TSchemaNFe(k));
    EXPECT_TRUE(ok);
  }
  EXPECT_EQ(SchemaEventoToStr(schcancNFe), "e110111");
  EXPECT_EQ(SchemaEventoToStr(schEnvCCe), "e110110");
  EXPECT_EQ(SchemaEventoToStr(schAtualizacaoDataPrevisaoEntrega), "e112150");
  EXPECT_EQ(SchemaEventoToStr(schManifPedTransfCredCBSSucessao), "e212120");
  EXPECT_EQ(SchemaEventoToStr(schNfe), "");

  EXPECT_EQ(DblToVersaoDF(ok, 3.1), ve310);
  EXPECT_EQ(DblToVersaoDF(ok, 3.09), ve300);
  EXPECT_EQ(DblToVersaoDF(ok, 1), ve200);
  EXPECT_EQ(DblToVersaoDF(ok, 5), ve400);
  EXPECT_TRUE(ok);
  EXPECT_EQ(DblToVersaoDF(ok, std::numeric_limits<double>::quiet_NaN()), ve310);
  EXPECT_FALSE(ok);
  for (int k = ve200; k <= ve400; ++k)
    EXPECT_EQ(DblToVersaoDF(ok, VersaoDFToDbl(TpcnVersaoDF(k))), TpcnVersaoDF(k));
  EXPECT_EQ(VersaoQrCodeToDbl(veqr200), 2.0);
  EXPECT_EQ(ModeloDFToNome(moNFCe), "NFCe");
  EXPECT_EQ(ModeloDFToNome(moNFe), "NFe");
}

TEST(ConversaoNFe, EventosPeloRegistro) {
  const struct {
    const char *codigo;
    dfe::TVORuTipoEvento evento;
  } eventos[] = {{"110110", dfe::teCCe},
                 {"110111", dfe::teCancelamento},
                 {"110140", dfe::teEPECNFe},
                 {"210240", dfe::teManifDestOperNaoRealizada},
                 {"110192", dfe::teInsucessoEntregaNFe},
                 {"112150", dfe::teAtualizacaoDataPrevisaoEntrega},
                 {"212120", dfe::teManifPedTransfCredCBSSucessao}};
  for (const auto &e : eventos) {
    bool ok = false;
    EXPECT_EQ(StrToTpEventoNFe(ok, QLatin1String(e.codigo)), e.evento);
    EXPECT_TRUE(ok);
    ok = false;
    // Shared code reaches the NF-e converter through the registry, in any letter case.
    EXPECT_EQ(pcn::StrToTpEventoDFe(ok, QLatin1String(e.codigo), QStringLiteral("nfe")), e.evento);
    EXPECT_TRUE(ok);
  }
  bool ok = true;
  EXPECT_EQ(StrToTpEventoNFe(ok, QStringLiteral("123456")), dfe::teNaoMapeado);
  EXPECT_FALSE(ok);
}

TEST(ConversaoNFe, TextosImpressos) {
  EXPECT_EQ(IndProcToDescricao(ipSecexRFB), "SECEX / RFB");
  EXPECT_EQ(TPagToDescricao(fpOutro, QStringLiteral("Vale da casa")), "Vale da casa");
  EXPECT_EQ(TPagToDescricao(fpOutro), "Outro");
  EXPECT_EQ(TPagToDescricao(fpPagamentoInstantaneo), "PIX - Dinâmico");
  EXPECT_EQ(TPagToDescricao(fpTEFBookTransfer), "TEF - Book Transfer");
  EXPECT_EQ(TBandToDescricao(bcDinersClub), "Diners Club");
  EXPECT_EQ(TBandToDescricao(bcOutros), "Outros");
  EXPECT_EQ(TBandToDescricao(TpcnBandeiraCartao(NaoInformado)), "");
  EXPECT_EQ(TpRestToDescricao(9), "9-OUTRAS");
  EXPECT_EQ(TpRestToDescricao(5), "5NÃO DEFINIDO");
  EXPECT_EQ(CCorDENATRANToDescricao(QStringLiteral("07")), "07-GRENÁ");
  EXPECT_EQ(CCorDENATRANToDescricao(QStringLiteral("AZ")), "AZNÃO DEFINIDA");
  EXPECT_EQ(CondVeicToDescricao(cvSemiAcabado), "3-SEMI-ACABADO");
  EXPECT_EQ(VINToDescricao(QStringLiteral("R")), "R-REMARCADO");
  EXPECT_EQ(VINToDescricao(QStringLiteral("x")), "NÃO DEFINIDA");
  EXPECT_EQ(EspVeicToDescricao(5), "05-TRAÇÃO");
  EXPECT_EQ(EspVeicToDescricao(8), "8NÃO DEFINIDA");
  EXPECT_EQ(TpVeicToDescricao(26), "26-MOTOR-CASA");
  EXPECT_EQ(TpVeicToDescricao(30), "30NÃO DEFINIDO");
  EXPECT_EQ(TpCombToDescricao(QStringLiteral("27")), "27-ETANOL/ELÉTRICO");
  EXPECT_EQ(TpCombToDescricao(QStringLiteral("GNV")), "GNVNÃO DEFINIDO");
  EXPECT_EQ(TpOpToDescricao(toOutros), "0-OUTROS");
  EXPECT_EQ(TpArmaToDescricao(taUsoRestrito), "1-USO RESTRITO");
  EXPECT_EQ(ModFreteToDescricao(mfContaEmitente, ve310), "0 - EMITENTE");
  EXPECT_EQ(ModFreteToDescricao(mfContaEmitente, ve400), "0 - REMETENTE");
  EXPECT_EQ(ModFreteToDescricao(mfContaDestinatario, ve310), "1 - DEST/REM");
  EXPECT_EQ(ModFreteToDescricao(mfContaDestinatario, ve400), "1 - DESTINATARIO");
  EXPECT_EQ(ModFreteToDescricao(mfSemFrete, ve400), "9 - SEM FRETE");
}
