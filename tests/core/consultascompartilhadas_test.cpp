// Handlers of the shared register and document queries on a migrated database:
// the key and defaults each new row gets, the commits, the label-field limit,
// the purchase-XML arithmetic and the display texts.
#include "esquemacore.h"

#include "core/consultascompartilhadas.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exception.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Q = TConsultasCompartilhadas;

// Opens with every parameter set: the company, carrier, label and import 1.
void abre(db::Query &q) {
  for (const auto &p : q.Params()) {
    if (p->Name() == QLatin1String("DESCRICAO"))
      p->SetAsString(QStringLiteral("%"));
    else if (p->Name() == QLatin1String("PLACA"))
      p->SetAsString(QStringLiteral("ABC1D23"));
    else
      p->SetAsInteger(1);
  }
  q.Open();
}

class ConsultasTest : public CoreDbTest {
protected:
  void SetUp() override {
    CoreDbTest::SetUp();
    exec("INSERT INTO EMPRESA (CODIGO, FANTASIA, UF, ID_CIDADE, CIDADE) VALUES (1, 'LOJA', 'MG', 3106200, "
         "'BELO HORIZONTE')");
    exec("INSERT INTO GRUPO (CODIGO, DESCRICAO) VALUES (40, 'BEBIDAS')");
    exec("INSERT INTO SABORES (CODIGO, DESCRICAO) VALUES (3, 'UVA')");
    exec("INSERT INTO PESSOA (CODIGO, RAZAO) VALUES (9, 'ANTIGO')");
    c = std::make_unique<Q>(conn(), 1, &codGrupo);
  }
  void TearDown() override {
    c.reset();
    CoreDbTest::TearDown();
  }
  // Whatever the handlers left uncommitted is invisible to a second connection.
  QString deFora(const QString &sql) {
    db::Connection outra;
    outra.Open(conn().Params());
    return valorDe(outra, sql);
  }
  int codGrupo = 0;
  std::unique_ptr<Q> c;
};

struct CasoNovaLinha {
  const char *nome;
  std::unique_ptr<db::Query> Q::*consulta;
  std::function<void(Q &)> antes; // master rows, when the detail needs one
  std::function<void(db::Query &)> preenche;
  const char *tabela;
  const char *colunas; // read from the row just posted, joined by '|'
  const char *esperado;
};

class ConsultasNovaLinha : public ConsultasTest, public ::testing::WithParamInterface<CasoNovaLinha> {};

TEST_P(ConsultasNovaLinha, GetsItsKeyAndDefaultsAndIsCommitted) {
  const CasoNovaLinha &caso = GetParam();
  if (caso.antes) caso.antes(*c);
  db::Query &q = *((*c).*caso.consulta);
  abre(q);
  q.Append();
  if (caso.preenche) caso.preenche(q);
  q.Post();
  const int codigo = q.FieldByName("CODIGO").AsInteger();
  EXPECT_GT(codigo, 0);
  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE CODIGO = %3")
                          .arg(QString::fromUtf8(caso.colunas), caso.tabela)
                          .arg(codigo);
  EXPECT_EQ(deFora(sql).toStdString(), caso.esperado);
}

db::Field &F(db::Query &q, const char *n) { return q.FieldByName(QLatin1String(n)); }

INSTANTIATE_TEST_SUITE_P(
    Consultas, ConsultasNovaLinha,
    ::testing::Values(
        CasoNovaLinha{"Pessoa", &Q::qryPessoas, {}, [](db::Query &q) { F(q, "RAZAO").SetAsString("MARIA"); }, "PESSOA",
                      "CODIGO || '|' || REFERENCIA || '|' || ATIVO || CLI || FORN || FAB || FUN || ADM || CCF || SPC || "
                      "TRAN || FATURA || CHEQUE || '|' || IE || '|' || LIMITE || '|' || SALARIO || '|' || ISENTO || '|' "
                      "|| UF || '|' || CODMUN || '|' || MUNICIPIO || '|' || EMPRESA || '|' || "
                      "IIF(DT_CADASTRO = CURRENT_DATE, 'S', 'N')",
                      "11|11|SSNNNNNNNNN||0.00|0.00|2|MG|3106200|BELO HORIZONTE|1|S"},
        CasoNovaLinha{"PessoaComReferencia", &Q::qryPessoas, {},
                      [](db::Query &q) { F(q, "REFERENCIA").SetAsString("REF-1"); }, "PESSOA", "CODIGO || '|' || REFERENCIA",
                      "11|REF-1"},
        CasoNovaLinha{"Grupo", &Q::qryGrupo, {}, [](db::Query &q) { F(q, "DESCRICAO").SetAsString("DOCES"); }, "GRUPO",
                      "CODIGO || '|' || DESCRICAO", "41|DOCES"},
        CasoNovaLinha{"SaborTemChaveDeSabores", &Q::qrySabores, {},
                      [](db::Query &q) { F(q, "DESCRICAO").SetAsString("MORANGO"); }, "SABORES", "CODIGO || '|' || DESCRICAO",
                      "4|MORANGO"},
        CasoNovaLinha{"Transportadora", &Q::qryTransp, {}, [](db::Query &q) { F(q, "NOME").SetAsString("RAPIDO"); },
                      "TRANSPORTADORA", "CODIGO || '|' || NOME", "1|RAPIDO"},
        CasoNovaLinha{"MotoristaDaTransportadoraEmEdicao", &Q::qryMotorista,
                      [](Q &c) {
                        abre(*c.qryTransp);
                        c.qryTransp->Append();
                        F(*c.qryTransp, "NOME").SetAsString("LENTO");
                        F(*c.qryTransp, "EMPRESA").SetAsInteger(1);
                      },
                      [](db::Query &q) { F(q, "NOME").SetAsString("JOSE"); }, "TRANSPORTADORA_MOTORISTA",
                      "CODIGO || '|' || NOME || '|' || FK_TRANSPORTADORA || '|' || "
                      "(SELECT NOME FROM TRANSPORTADORA T WHERE T.CODIGO = FK_TRANSPORTADORA)",
                      "1|JOSE|1|LENTO"},
        CasoNovaLinha{"Reboque", &Q::qryVeiculos_Reboque,
                      [](Q &c) {
                        c.qryVeiculos_cavalo->GetConnection().ExecSQL(
                            "INSERT INTO VEICULOS_CAVALO (CODIGO, PLACA) VALUES (1, 'ABC1D23')");
                        abre(*c.qryVeiculos_cavalo);
                      },
                      [](db::Query &q) { F(q, "PLACA").SetAsString("XYZ9K88"); }, "VEICULOS_REBOQUE",
                      "CODIGO || '|' || PLACA_CAVALO || '|' || PLACA", "1|ABC1D23|XYZ9K88"},
        CasoNovaLinha{"Etiqueta", &Q::qryEtiqueta, {}, [](db::Query &q) { F(q, "DESCRICAO").SetAsString("GONDOLA"); },
                      "ETIQUETAS", "CODIGO || '|' || DESCRICAO", "1|GONDOLA"},
        CasoNovaLinha{"CampoDeEtiqueta", &Q::qryEtq_Campos,
                      [](Q &c) {
                        abre(*c.qryEtiqueta);
                        c.qryEtiqueta->Append();
                        F(*c.qryEtiqueta, "DESCRICAO").SetAsString("GONDOLA");
                      },
                      [](db::Query &q) { F(q, "DESCRICAO").SetAsString("PREÇO ATACADO"); }, "ETIQUETA_CAMPOS",
                      "CODIGO || '|' || FK_ETIQUETAS || '|' || CAMPO || '|' || "
                      "(SELECT COUNT(*) FROM ETIQUETAS E WHERE E.CODIGO = FK_ETIQUETAS)",
                      "1|1|PRECO_ATACADO|1"},
        CasoNovaLinha{"ImpressaoDeEtiquetaTemChavePropria", &Q::qryEtq_impressao,
                      [](Q &c) {
                        c.qryEtiqueta->GetConnection().ExecSQL(
                            "INSERT INTO ETIQUETA_CAMPOS (CODIGO, FK_ETIQUETAS) VALUES (30, 1)");
                        c.qryEtiqueta->GetConnection().ExecSQL("INSERT INTO ETIQUETAS (CODIGO) VALUES (1)");
                        c.qryEtiqueta->GetConnection().Commit();
                        abre(*c.qryEtiqueta);
                        abre(*c.qryEtq_Campos);
                      },
                      [](db::Query &q) { F(q, "QUANTIDADE").SetAsInteger(3); }, "ETIQUETA_IMPRESSAO",
                      "CODIGO || '|' || FK_ETIQUETAS || '|' || QUANTIDADE", "1|1|3"},
        CasoNovaLinha{"Idioma", &Q::qryIdiomas, {}, [](db::Query &q) { F(q, "DESCRICAO").SetAsString("INGLES"); },
                      "IDIOMAS", "CODIGO || '|' || DESCRICAO", "1|INGLES"},
        CasoNovaLinha{"FormaDePagamentoVazia", &Q::qryFPG, {},
                      [](db::Query &q) {
                        F(q, "CODIGO").SetAsInteger(5);
                        F(q, "DESCRICAO").SetAsString("PIX");
                      },
                      "FORMA_PAGAMENTO", "INTERVALO || '|' || PARCELAS || '|' || DIAS", "0|1|0"},
        CasoNovaLinha{"FormaDePagamentoComIntervalo", &Q::qryFPG, {},
                      [](db::Query &q) {
                        F(q, "CODIGO").SetAsInteger(6);
                        F(q, "INTERVALO").SetAsInteger(30);
                        F(q, "PARCELAS").SetAsInteger(3);
                      },
                      "FORMA_PAGAMENTO", "INTERVALO || '|' || PARCELAS || '|' || DIAS", "30|3|30"},
        CasoNovaLinha{"NFCeMaster", &Q::qryNFCE_M, {}, [](db::Query &q) { F(q, "FK_VENDA").SetAsInteger(1); },
                      "NFCE_MASTER", "CODIGO || '|' || FK_VENDA", "1|1"},
        CasoNovaLinha{"NFCeDetalhe", &Q::QRYNFCE_D, {}, [](db::Query &q) { F(q, "NFE").SetAsInteger(1); },
                      "NFCE_DETALHE", "CODIGO || '|' || NFE", "1|1"},
        CasoNovaLinha{"XmlMaster", &Q::qryXmlMaster, {},
                      [](db::Query &q) {
                        F(q, "CODIGO").SetAsInteger(3);
                        F(q, "EMPRESA").SetAsInteger(1);
                        F(q, "FK_USUARIO").SetAsInteger(1);
                      },
                      "XML_MASTER", "CODIGO || '|' || EMPRESA", "3|1"},
        CasoNovaLinha{"LinhaDoXmlComDescricaoIgual", &Q::QryXmlDetail, {},
                      [](db::Query &q) {
                        F(q, "FK_XML_MASTER").SetAsInteger(1);
                        F(q, "DESCRICAO_LOCAL").SetAsString("CAFE");
                        F(q, "VIRTUAL_DESCRICAO").SetAsString("CAFE");
                        F(q, "CODBARRA").SetAsString("1");
                        F(q, "VIRTUAL_BARRA").SetAsString("2");
                        F(q, "FK_GRUPO").SetAsInteger(40);
                      },
                      "XML_DETAIL", "CODIGO || '|' || CHECAR", "1|N"},
        CasoNovaLinha{"LinhaDoXmlDiferente", &Q::QryXmlDetail, {},
                      [](db::Query &q) {
                        F(q, "DESCRICAO_LOCAL").SetAsString("CAFE");
                        F(q, "VIRTUAL_DESCRICAO").SetAsString("CAFE 500G");
                        F(q, "CODBARRA").SetAsString("1");
                        F(q, "VIRTUAL_BARRA").SetAsString("2");
                      },
                      "XML_DETAIL", "CODIGO || '|' || CHECAR", "1|S"}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(ConsultasTest, APersonKeyIsDrawnAgainAtPostingTime) {
  abre(*c->qryPessoas);
  c->qryPessoas->Append();
  EXPECT_EQ(c->qryPessoas->FieldByName("CODIGO").AsInteger(), 10);
  c->qryPessoas->Post();
  EXPECT_EQ(valor("SELECT LIST(CODIGO || ':' || REFERENCIA) FROM PESSOA WHERE CODIGO > 9"), "11:11");
}

TEST_F(ConsultasTest, ASixthLabelFieldIsRefusedSilentlyButPrintRowsAreNot) {
  exec("INSERT INTO ETIQUETAS (CODIGO, DESCRICAO) VALUES (1, 'GONDOLA')");
  for (int i = 1; i <= 4; ++i)
    exec(QStringLiteral("INSERT INTO ETIQUETA_CAMPOS (CODIGO, FK_ETIQUETAS, DESCRICAO) VALUES (%1, 1, 'X')").arg(i));
  abre(*c->qryEtiqueta);
  abre(*c->qryEtq_Campos);
  c->qryEtq_Campos->Append();
  F(*c->qryEtq_Campos, "DESCRICAO").SetAsString("GRUPO");
  c->qryEtq_Campos->Post();
  EXPECT_EQ(c->qryEtq_Campos->RecordCount(), 5);
  EXPECT_THROW(c->qryEtq_Campos->Append(), EAbort);
  EXPECT_EQ(c->qryEtq_Campos->State(), db::DatasetState::Browse);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM ETIQUETA_CAMPOS"), "5");
  abre(*c->qryEtq_impressao);
  c->qryEtq_impressao->Append();
  c->qryEtq_impressao->Post();
  EXPECT_EQ(valor("SELECT COUNT(*) FROM ETIQUETA_IMPRESSAO WHERE FK_ETIQUETAS = 1"), "1");
}

TEST_F(ConsultasTest, XmlLineQuantitiesAndPriceInExactDecimals) {
  abre(*c->QryXmlDetail);
  c->QryXmlDetail->Append();
  F(*c->QryXmlDetail, "VL_ITEM").SetAsCurrency(Currency::fromString("48"));
  F(*c->QryXmlDetail, "EMBALAGEM").SetAsCurrency(Currency::fromString("12"));
  F(*c->QryXmlDetail, "QUANT_S").SetAsCurrency(Currency::fromString("2"));
  EXPECT_EQ(F(*c->QryXmlDetail, "QTD_TOTAL").AsCurrency().toFixed(4), "24.0000");
  EXPECT_EQ(F(*c->QryXmlDetail, "PRECO_S").AsCurrency().toFixed(4), "2.0000");
  F(*c->QryXmlDetail, "VL_ITEM").SetAsCurrency(Currency::fromString("10"));
  F(*c->QryXmlDetail, "QUANT_S").SetAsCurrency(Currency::fromString("0.25"));
  EXPECT_EQ(F(*c->QryXmlDetail, "QTD_TOTAL").AsCurrency().toFixed(4), "3.0000");
  EXPECT_EQ(F(*c->QryXmlDetail, "PRECO_S").AsCurrency().toFixed(4), "3.3333");
  F(*c->QryXmlDetail, "FK_GRUPO").SetAsInteger(40);
  c->QryXmlDetail->Post();
  EXPECT_EQ(codGrupo, 40);
  // A line without a group takes the last one posted when edited.
  exec("INSERT INTO XML_DETAIL (CODIGO, FK_XML_MASTER) VALUES (50, 1)");
  c->QryXmlDetail->Close();
  abre(*c->QryXmlDetail);
  ASSERT_TRUE(c->QryXmlDetail->Locate("CODIGO", qint64(50)));
  c->QryXmlDetail->Edit();
  EXPECT_EQ(F(*c->QryXmlDetail, "FK_GRUPO").AsInteger(), 40);
}

TEST_F(ConsultasTest, ReceivablesAndPayablesKeepTheirSettlementsInStep) {
  exec("INSERT INTO CRECEBER (CODIGO, VALOR) VALUES (1, 10)");
  exec("INSERT INTO CRECEBER (CODIGO, VALOR) VALUES (2, 20)");
  exec("INSERT INTO CRRECEBIMENTO (CODIGO, FKRECEBER, VALOR) VALUES (1, 1, 4)");
  exec("INSERT INTO CRRECEBIMENTO (CODIGO, FKRECEBER, VALOR) VALUES (2, 2, 5)");
  exec("INSERT INTO CRRECEBIMENTO (CODIGO, FKRECEBER, VALOR) VALUES (3, 2, 6)");
  exec("INSERT INTO CPAGAR (CODIGO, VALOR) VALUES (7, 30)");
  exec("INSERT INTO CPPAGAMENTO (CODIGO, FKPAGAR, VALOR) VALUES (1, 7, 30)");
  for (auto [mestre, detalhe] :
       {std::pair{&Q::qryCR, &Q::qryCRRecebimento}, std::pair{&Q::qryContasReceberDash, &Q::qryCRRecebimento}}) {
    db::Query &cr = *((*c).*mestre);
    cr.Open();
    EXPECT_EQ(((*c).*detalhe)->RecordCount(), 1);
    cr.Next();
    cr.Edit();
    F(cr, "VALOR").SetAsCurrency(Currency::fromString("21"));
    cr.Post();
    EXPECT_EQ(((*c).*detalhe)->RecordCount(), 2);
    cr.Close();
  }
  EXPECT_EQ(deFora("SELECT VALOR FROM CRECEBER WHERE CODIGO = 2"), "21");
  c->qryCP->Open();
  EXPECT_EQ(c->qryCPPagamento->RecordCount(), 1);
  c->qryCP->Edit();
  F(*c->qryCP, "VALOR").SetAsCurrency(Currency::fromString("31"));
  c->qryCP->Post();
  EXPECT_EQ(deFora("SELECT VALOR FROM CPAGAR WHERE CODIGO = 7"), "31");
}

TEST_F(ConsultasTest, SupplierProductLinksAreCommitted) {
  abre(*c->qryXMLProduto);
  c->qryXMLProduto->Append();
  F(*c->qryXMLProduto, "ID_FORNECEDOR").SetAsInteger(9);
  F(*c->qryXMLProduto, "ID_PRODUTO_FORN").SetAsString("F-1");
  F(*c->qryXMLProduto, "ID_PRODUTO_LOCAL").SetAsInteger(4);
  F(*c->qryXMLProduto, "FKEMPRESA").SetAsInteger(1);
  c->qryXMLProduto->Post();
  EXPECT_EQ(deFora("SELECT ID_PRODUTO_FORN FROM XMLPRODUTO WHERE ID_FORNECEDOR = 9"), "F-1");
  c->qryXMLProduto->Delete();
  EXPECT_EQ(deFora("SELECT COUNT(*) FROM XMLPRODUTO"), "0");
}

TEST_F(ConsultasTest, AProductListReadsItsLookupsAgainWhenItOpens) {
  abre(*c->qryGrupo);
  EXPECT_EQ(c->qryGrupo->RecordCount(), 1);
  exec("INSERT INTO GRUPO (CODIGO, DESCRICAO) VALUES (41, 'DOCES')");
  exec("UPDATE PESSOA SET FORN = 'S' WHERE CODIGO = 9");
  abre(*c->qryProdutos);
  EXPECT_EQ(c->qryGrupo->RecordCount(), 2);
  EXPECT_TRUE(c->qryUnidade->Active());
  EXPECT_EQ(c->qryFornecedor->RecordCount(), 1);
}

TEST(ConsultasTextos, SituationsTablesAndLabelColumns) {
  EXPECT_EQ(SituacaoConta("A"), "ABERTO");
  EXPECT_EQ(SituacaoConta("F"), "FECHADO");
  EXPECT_EQ(SituacaoConta("C"), "");
  EXPECT_EQ(SituacaoOrcamento("C"), "CANCELADO");
  EXPECT_EQ(SituacaoOrcamento("A"), "ABERTO");
  EXPECT_EQ(SituacaoOrcamento("X"), "");
  EXPECT_EQ(SituacaoMesa("L"), "LIVRE");
  EXPECT_EQ(SituacaoMesa("O"), "OCUPADA");
  EXPECT_EQ(SituacaoMesa("A"), "");
  EXPECT_EQ(NomeMesa("MESA VARANDA", 7), "MESA 007");
  EXPECT_EQ(NomeMesa("MESA COMANDA", 1234), "COMANDA 1234");
  EXPECT_EQ(NomeMesa("BALCAO", 7), "");
  EXPECT_EQ(CampoDaEtiqueta("CÓDIGO", "X"), "FK_PRODUTO");
  EXPECT_EQ(CampoDaEtiqueta("CÓDIGO DE BARRA", "X"), "CODBARRA");
  EXPECT_EQ(CampoDaEtiqueta("LOCALIZAÇÃO", "X"), "LOCALIZACAO");
  EXPECT_EQ(CampoDaEtiqueta("OUTRA", "X"), "X");
}

} // namespace
