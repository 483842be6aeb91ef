// The terminal row of this computer and the TEF start from it.
#include "esquemacore.h"

#include "core/tef.h"
#include "core/terminal.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/ui/testing/scriptedmessages.h"

namespace {

class TerminalTest : public CoreDbTest {
protected:
  void SetUp() override {
    CoreDbTest::SetUp();
    qryTerminal = std::make_unique<db::Query>(conn());
    PreparaQryTerminal(*qryTerminal, [this] { return empresa; });
  }
  TEstacao estacao(const QDateTime &agora) const { return TEstacao{"CAIXA01", empresa, "10.0.0.5", "Tarvendo", agora}; }
  QString coluna(const char *c, const char *nome = "CAIXA01") {
    return valor(QStringLiteral("SELECT %1 FROM VENDAS_TERMINAIS WHERE NOME = '%2'").arg(c, nome));
  }
  std::optional<int> empresa = 3;
  std::unique_ptr<db::Query> qryTerminal;
  const QDateTime agora{QDate(2026, 12, 18), QTime(9, 30, 0)};
};

TEST_F(TerminalTest, TheFirstStartCreatesTheRowWithItsDefaults) {
  CriaTerminal(*qryTerminal, estacao(agora));
  EXPECT_EQ(valor("SELECT COUNT(*) FROM VENDAS_TERMINAIS"), "1");
  const QList<QPair<const char *, const char *>> esperado = {{"NOME", "CAIXA01"},
                                                             {"IP", "10.0.0.5"},
                                                             {"EMPRESA", "3"},
                                                             {"FLAG", "P"},
                                                             {"IMPRIME", "S"},
                                                             {"USAGAVETA", "N"},
                                                             {"EH_CAIXA", "S"},
                                                             {"SERIE", "1"},
                                                             {"NVIAS", "1"},
                                                             {"VERSAO", "1"},
                                                             {"NUMERACAO_INICIAL", "1"},
                                                             {"TIPOIMPRESSORA", "1"},
                                                             {"MODELO", "ELGIN"},
                                                             {"PORTA", "COM2"},
                                                             {"VELOCIDADE", "115200"},
                                                             {"COLUNAS", "42"},
                                                             {"L1", "32"},
                                                             {"L2", "32"},
                                                             {"L3", "1"},
                                                             {"L4", "1"},
                                                             {"MARGEM_ESQUERDA", "0,7"},
                                                             {"MARGEM_DIREITA", "0,7"},
                                                             {"MARGEM_INFERIOR", "0,7"},
                                                             {"MARGEM_SUPERIOR", "0,7"},
                                                             {"LARGURA_BOBINA", "302"},
                                                             {"TAMANHO_FONTE", "8"},
                                                             {"LINHAS_ENTRE_CUPOM", "5"},
                                                             {"ESPACO_ENTRE_LINHAS", "0"},
                                                             {"DATA_SISTEMA", "18/12/2026"},
                                                             {"DATA_VERSAO", "18/12/2026 09:30:00"},
                                                             // Left for the refresh and the login to fill.
                                                             {"TARVENDO", ""},
                                                             {"EMPRESA_ATIVA", ""},
                                                             {"DELIVERY", ""}};
  for (const auto &[c, v] : esperado)
    EXPECT_EQ(coluna(c), QString::fromUtf8(v)) << c;
  EXPECT_EQ(qryTerminal->FieldByName("NOME").AsString(), "CAIXA01") << "the query stands on the new row";
}

TEST_F(TerminalTest, LaterStartsRefreshOnlyAddressProgramAndSystemDate) {
  CriaTerminal(*qryTerminal, estacao(agora));
  exec("UPDATE VENDAS_TERMINAIS SET MODELO = 'EPSON', EMPRESA = 9, DATA_SISTEMA = '2026-12-01'");
  TEstacao outra = estacao(agora);
  outra.ip = "10.0.0.77";
  empresa = 4;
  CriaTerminal(*qryTerminal, outra);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM VENDAS_TERMINAIS"), "1");
  EXPECT_EQ(coluna("IP"), "10.0.0.77");
  EXPECT_EQ(coluna("TARVENDO"), "Tarvendo");
  EXPECT_EQ(coluna("MODELO"), "EPSON");
  EXPECT_EQ(coluna("EMPRESA"), "9");
  EXPECT_EQ(coluna("DATA_SISTEMA"), "18/12/2026");

  exec("UPDATE VENDAS_TERMINAIS SET TARVENDO = 'Outro'");
  CriaTerminal(*qryTerminal, estacao(agora));
  EXPECT_EQ(coluna("TARVENDO"), "Outro");
}

TEST_F(TerminalTest, ARowThatAlreadySaysItAllIsNotWrittenAgain) {
  CriaTerminal(*qryTerminal, estacao(agora));
  CriaTerminal(*qryTerminal, estacao(agora)); // fills the program's name
  const auto versao = [this] { return valor("SELECT RDB$RECORD_VERSION FROM VENDAS_TERMINAIS"); };
  const QString antes = versao();
  CriaTerminal(*qryTerminal, estacao(agora));
  EXPECT_EQ(versao(), antes);
  EXPECT_EQ(qryTerminal->FieldByName("NOME").AsString(), "CAIXA01");

  TEstacao outra = estacao(agora);
  outra.ip = "10.0.0.9";
  CriaTerminal(*qryTerminal, outra);
  EXPECT_NE(versao(), antes);
  EXPECT_EQ(coluna("IP"), "10.0.0.9");
}

TEST_F(TerminalTest, TheSystemDateMovesForwardOnly) {
  struct Caso {
    const char *gravada; // NULL: empty
    const char *depois;
  };
  const Caso casos[] = {{nullptr, "18/12/2026"},
                        {"2026-12-17", "18/12/2026"},
                        {"2026-12-18", "18/12/2026"},
                        {"2027-01-05", "05/01/2027"}};
  CriaTerminal(*qryTerminal, estacao(agora));
  for (const Caso &c : casos) {
    exec(c.gravada ? QStringLiteral("UPDATE VENDAS_TERMINAIS SET DATA_SISTEMA = '%1'").arg(c.gravada)
                   : QStringLiteral("UPDATE VENDAS_TERMINAIS SET DATA_SISTEMA = NULL"));
    CriaTerminal(*qryTerminal, estacao(agora));
    EXPECT_EQ(coluna("DATA_SISTEMA"), c.depois) << (c.gravada ? c.gravada : "NULL");
  }
}

TEST_F(TerminalTest, WithoutACompanyTheNewRowHasNone) {
  empresa.reset();
  CriaTerminal(*qryTerminal, estacao(agora));
  EXPECT_EQ(coluna("EMPRESA"), "");
  EXPECT_EQ(coluna("FLAG"), "P");
}

TEST_F(TerminalTest, KindOfPointOfSale) {
  struct Caso {
    const char *delivery, *restaurante, *tipo;
  };
  const Caso casos[] = {{"S", "S", "DELIVERY"},
                        {"S", "N", "DELIVERY"},
                        {"N", "S", "RESTAURANTE"},
                        {"N", "N", "PDV"},
                        {nullptr, nullptr, "PDV"}};
  CriaTerminal(*qryTerminal, estacao(agora));
  for (const Caso &c : casos) {
    const auto v = [](const char *s) { return s ? QStringLiteral("'%1'").arg(s) : QStringLiteral("NULL"); };
    exec(QStringLiteral("UPDATE VENDAS_TERMINAIS SET DELIVERY = %1, RESTAURANTE = %2")
             .arg(v(c.delivery), v(c.restaurante)));
    qryTerminal->Refresh();
    ASSERT_TRUE(AbreTerminal(*qryTerminal, "CAIXA01"));
    EXPECT_EQ(TipoPDV(*qryTerminal), c.tipo);
  }
}

TEST_F(TerminalTest, EachComputerWritesOnlyItsOwnRow) {
  exec("INSERT INTO EMPRESA (CODIGO, RAZAO) VALUES (1, 'LOJA')");
  exec("INSERT INTO VENDAS_TERMINAIS (NOME, MODELO) VALUES ('CAIXA01', 'ELGIN')");
  exec("INSERT INTO VENDAS_TERMINAIS (NOME, MODELO) VALUES ('CAIXA02', 'EPSON')");
  AtualizaTerminal(conn(), "CAIXA01", 7);
  EXPECT_EQ(coluna("EMPRESA_ATIVA"), "7");
  EXPECT_EQ(coluna("EMPRESA_ATIVA", "CAIXA02"), "");

  // A company exists: nothing goes, whatever the caller believed.
  EXPECT_EQ(LimpaTerminais(conn(), "CAIXA01"), 0);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM VENDAS_TERMINAIS"), "2");
  // No company: this computer's row goes, the other terminals keep theirs.
  exec("DELETE FROM EMPRESA");
  EXPECT_EQ(LimpaTerminais(conn(), "CAIXA01"), 1);
  EXPECT_EQ(valor("SELECT LIST(NOME) FROM VENDAS_TERMINAIS"), "CAIXA02");
}

TEST_F(TerminalTest, CardDataOfOneTransactionIsCleared) {
  exec("INSERT INTO VENDAS_FPG (CODIGO, NSU, INDICE, REDE, REDECNPJ, FEZ_TEF) VALUES (1, '123', '1', 'CIELO', '1', "
       "'S')");
  exec("INSERT INTO VENDAS_FPG (CODIGO, NSU, INDICE, REDE, REDECNPJ, FEZ_TEF) VALUES (2, '123', '2', 'CIELO', '1', "
       "'S')");
  exec(
      "INSERT INTO VENDAS_FPG (CODIGO, NSU, INDICE, REDE, REDECNPJ, FEZ_TEF) VALUES (3, '456', '1', 'REDE', '2', 'S')");
  LimpaTEF(conn(), "123");
  EXPECT_EQ(valor("SELECT LIST(CODIGO || ':' || COALESCE(NSU, '-') || COALESCE(INDICE, '-') || COALESCE(REDE, '-') "
                  "|| COALESCE(REDECNPJ, '-') || FEZ_TEF, ' ') FROM (SELECT * FROM VENDAS_FPG ORDER BY CODIGO)"),
            "1:----N 2:----N 3:4561REDE2S");
}

// A TEF form that records what it was told.
class TefDeTeste : public TFrmTef {
public:
  bool Iniciado() const override { return iniciado; }
  void ConfigurarTEF(const TConfiguracaoTEF &c) override { configuracao = c; }
  void AtivarTEF(int FTipo) override {
    ativacoes.append(FTipo);
    if (!falha.isEmpty()) throw Exception(falha);
    iniciado = true;
  }
  void Administrativo() override {}
  bool iniciado = false;
  QString falha;
  TConfiguracaoTEF configuracao;
  QList<int> ativacoes;
};

class InicializaTefTest : public TerminalTest {
protected:
  void SetUp() override {
    TerminalTest::SetUp();
    anterior_ = CriaFrmTef;
    FrmTef.reset();
    CriaFrmTef = [this] {
      auto f = std::make_unique<TefDeTeste>();
      tef = f.get();
      return f;
    };
    exec("INSERT INTO EMPRESA (CODIGO, RAZAO, CNPJ) VALUES (3, 'LOJA DA ESQUINA', '11.222.333/0001-81')");
    exec("UPDATE OR INSERT INTO CONFIG (CODIGO, EMPRESA, CNPJ) VALUES (1, 'SOFTWARE HOUSE', '99.888.777/0001-66')");
    CriaTerminal(*qryTerminal, estacao(agora));
    exec("UPDATE VENDAS_TERMINAIS SET TEF_LOG = '/tmp/tef.log', TEF_TERMINAL_AUTOATENDIMENTO = 'N', "
         "TEF_VIA_REDUZIDA = 'S', TEF_CONFIRMA_TRANS_AUTO = 'S', TEF_SUPORTA_DESCONTO = 'N', TEF_SUPORTA_SAQUE = 'S', "
         "TEF_APLICACAO = 'Tarvendo', TEF_VERSAO = '1.0', TEF_REGISTRO = 'T01', TEF_SERVIDOR_PROD = 'tef.local:4096', "
         "TEF_QRCODE = 2, TEF_VIA_CLIENTE = 1, TEF_TRANSACAO_PENDENTE = 3, TEF_PENDENCIA_INICIALIZACAO = 4, "
         "TEF_GERENCIADOR = 5");
    qryTerminal->Refresh();
    qryParametro = std::make_unique<db::Query>(conn());
    qryParametro->Open("SELECT * FROM CONFIG");
    qryEmpresa = std::make_unique<db::Query>(conn());
    qryEmpresa->Open("SELECT * FROM EMPRESA");
  }
  void TearDown() override {
    FrmTef.reset();
    CriaFrmTef = anterior_;
    TerminalTest::TearDown();
  }
  bool inicializa() { return InicializaTef(*qryTerminal, *qryParametro, *qryEmpresa); }
  TefDeTeste *tef = nullptr;
  std::unique_ptr<db::Query> qryParametro, qryEmpresa;

private:
  std::function<std::unique_ptr<TFrmTef>()> anterior_;
};

TEST_F(InicializaTefTest, TheFormIsConfiguredFromTheTerminalRowAndStartedOnce) {
  ui::testing::ScriptedMessages mensagens;
  ASSERT_TRUE(inicializa());
  ASSERT_NE(tef, nullptr);
  const TConfiguracaoTEF &c = tef->configuracao;
  EXPECT_EQ(c.Log, "/tmp/tef.log");
  EXPECT_FALSE(c.AutoAtendimento);
  EXPECT_TRUE(c.ImprimirViaReduzida);
  EXPECT_TRUE(c.ConfirmarAutomaticamente);
  EXPECT_FALSE(c.SuportaDesconto);
  EXPECT_TRUE(c.SuportaSaque);
  EXPECT_EQ(c.SwhRazaoSocial, "SOFTWARE HOUSE");
  EXPECT_EQ(c.SwhCNPJ, "99.888.777/0001-66");
  EXPECT_EQ(c.AplicacaoNome, "Tarvendo");
  EXPECT_EQ(c.AplicacaoVersao, "1.0");
  EXPECT_EQ(c.EstRazaoSocial, "LOJA DA ESQUINA");
  EXPECT_EQ(c.EstCNPJ, "11.222.333/0001-81");
  EXPECT_EQ(c.TermCodEmpresa, "3");
  EXPECT_EQ(c.TermCodFilial, "3");
  EXPECT_EQ(c.TermCodTerminal, "T01");
  EXPECT_EQ(c.TermPortaPinPad, "AUTO");
  EXPECT_EQ(c.TermServidor, "tef.local:4096");
  EXPECT_EQ(c.QRCodeItemIndex, 2);
  EXPECT_EQ(c.ImprimeViaItemIndex, 1);
  EXPECT_EQ(c.TratamentoPendenteItemIndex, 3);
  EXPECT_EQ(c.TratamentoInicializacaoItemIndex, 4);
  EXPECT_EQ(tef->ativacoes, QList<int>({5}));

  EXPECT_TRUE(inicializa());
  EXPECT_EQ(tef->ativacoes, QList<int>({5})) << "a started form is not started again";
}

TEST_F(InicializaTefTest, AFailedStartIsShownAndAnswersFalseAndTheFormStays) {
  ui::testing::ScriptedMessages mensagens;
  CriaFrmTef = [this] {
    auto f = std::make_unique<TefDeTeste>();
    f->falha = "pinpad ausente";
    tef = f.get();
    return f;
  };
  mensagens.expectError("Falha ao inicializar o TEF Digital: pinpad ausente");
  EXPECT_FALSE(inicializa());
  EXPECT_NE(FrmTef, nullptr);
  tef->falha.clear();
  EXPECT_TRUE(inicializa());
  EXPECT_EQ(tef->ativacoes.size(), 2);
}

TEST_F(InicializaTefTest, WithoutAPaymentLibraryTheStartFailsInsteadOfPretending) {
  ui::testing::ScriptedMessages mensagens;
  CriaFrmTef = [] { return std::make_unique<TFrmTefIndisponivel>(); };
  mensagens.expectError("Falha ao inicializar o TEF Digital: ");
  EXPECT_FALSE(inicializa());
  EXPECT_FALSE(FrmTef->Iniciado());
}

} // namespace
