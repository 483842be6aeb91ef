#include "app/empresa.h"
#include "app/pixstatus.h"
#include "core/dados.h"
#include "core/segredos.h"
#include "fakes/fakehttpserver.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"
#include "registers/buscacep.h"
#include "registers/dmrotinas.h"
#include "support/migrado.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

using namespace ui::testing;

static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QByteArray RespostaCNPJ = R"({"razao_social": "Loja Exemplo Ltda", "nome_fantasia": "Exemplo",
  "descricao_tipo_de_logradouro": "Rua", "logradouro": "das Flores", "numero": "120", "bairro": "Centro",
  "municipio": "São Paulo", "uf": "SP", "cep": "01310-100", "email": "contato@exemplo.com.br",
  "complemento": "", "descricao_situacao_cadastral": "ATIVA", "descricao_identificador_matriz_filial": "MATRIZ",
  "porte": "ME", "ddd_telefone_1": "1133334444", "cnae_fiscal": 4751201, "codigo_municipio_ibge": 3550308})";

const QByteArray RespostaCEP = R"({"cep": "60115-170", "logradouro": "Avenida Santos Dumont", "complemento": "",
  "bairro": "Aldeota", "localidade": "Fortaleza", "uf": "CE", "ibge": "2304400"})";

class CompanyScreen : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }

  void SetUp() override {
    DbTest::SetUp();
    setProgramFolder(dir());
    writeFile(QStringLiteral("Banco.ini"),
              (QStringLiteral("[BD]\r\nUSER=SYSDBA\r\nPORT=3050\r\nIP=\r\nPath=") + databasePath() +
               QStringLiteral("\r\n[SERVICOS]\r\nURL_CNPJ=") + servidor.url("/cnpj/") + QStringLiteral("\r\nURL_CEP=") +
               servidor.url("/ws/") + QStringLiteral("\r\n"))
                  .toUtf8());
    executa("UPDATE OR INSERT INTO CIDADE (CODIGO, DESCRICAO, UF, CODUF) VALUES (3550308, 'SÃO PAULO', 'SP', 35) "
            "MATCHING (CODIGO)");
    executa("UPDATE OR INSERT INTO CIDADE (CODIGO, DESCRICAO, UF, CODUF) VALUES (2304400, 'FORTALEZA', 'CE', 23) "
            "MATCHING (CODIGO)");
    executa("INSERT INTO CONTADOR (CODIGO, NOME, CNPJ, EMAIL) VALUES (1, 'CONTABIL', '11222333000181', "
            "'contador@exemplo.com.br')");
    TDados::TemConexaoInternet = [] { return true; };
    msgs = std::make_unique<ScriptedMessages>();
    Dados = new TDados();
  }

  void TearDown() override {
    tela.reset();
    delete Dados;
    Dados = nullptr;
    msgs.reset();
    setProgramFolder(QCoreApplication::applicationDirPath());
    DbTest::TearDown();
  }

  void executa(const char *sql) {
    db::Query q(conn());
    q.ExecSQL(QString::fromUtf8(sql));
    conn().Commit();
  }

  QString lido(const QString &sql) {
    auto outra = newConnection();
    db::Query q(*outra);
    q.Open(sql);
    return q.IsEmpty() ? QStringLiteral("<nenhuma>") : q.Fields()[0]->AsString();
  }

  // As the start-up does for a new company: no row, then a new one with its code.
  TfrmEmpresa &novaEmpresa(int codigo = 1) {
    tela = std::make_unique<TfrmEmpresa>();
    tela->qryEmpresa->ParamByName("COD").SetAsInteger(-1);
    tela->qryEmpresa->Open();
    tela->qryEmpresa->Append();
    tela->qryEmpresa->FieldByName("CODIGO").SetAsInteger(codigo);
    showActive(tela.get());
    return *tela;
  }

  // As the company list does for an existing company.
  TfrmEmpresa &empresaExistente(int codigo) {
    tela = std::make_unique<TfrmEmpresa>();
    tela->qryEmpresa->ParamByName("COD").SetAsInteger(codigo);
    tela->qryEmpresa->Open();
    tela->qryEmpresa->Edit();
    showActive(tela.get());
    return *tela;
  }

  db::Field &campo(const char *nome) { return tela->qryEmpresa->FieldByName(QString::fromLatin1(nome)); }

  // A complete legal person, as valid as the save asks.
  void preencheJuridica() {
    const std::pair<const char *, const char *> valores[] = {{"TIPO", "JURÍDICA"},
                                                             {"CNPJ", "11222333000181"},
                                                             {"IE", "110042490114"},
                                                             {"RAZAO", "LOJA EXEMPLO LTDA"},
                                                             {"FANTASIA", "EXEMPLO"},
                                                             {"CEP", "01310100"},
                                                             {"ENDERECO", "RUA DAS FLORES"},
                                                             {"NUMERO", "120"},
                                                             {"BAIRRO", "CENTRO"},
                                                             {"CIDADE", "SÃO PAULO"},
                                                             {"UF", "SP"},
                                                             {"FONE", "1133334444"},
                                                             {"CNAE", "4751201"}};
    for (const auto &[nome, valor] : valores)
      campo(nome).SetAsString(QString::fromUtf8(valor));
  }

  fakes::FakeHttpServer servidor;
  std::unique_ptr<ScriptedMessages> msgs;
  std::unique_ptr<TfrmEmpresa> tela;
};

} // namespace

TEST_F(CompanyScreen, NewCompanyTypedAndSavedWithItsDefaults) {
  servidor.answer("GET", "/ws/60115170/json/", fakes::jsonAnswer(RespostaCEP));
  TfrmEmpresa &f = novaEmpresa(7);
  EXPECT_EQ(f.windowTitle(), "Dados da Empresa");
  EXPECT_EQ(f.pgcPrincipal->currentWidget(), f.tsDadosBasico);
  EXPECT_EQ(focused(&f)->objectName(), "TIPO");

  find<ui::DBComboBox>(&f, "TIPO")->setCurrentIndex(1);
  Q_EMIT find<ui::DBComboBox>(&f, "TIPO")->activated(1);
  typeInto(&f, "CNPJ", "11.222.333/0001-81"); // the punctuation is not accepted
  EXPECT_EQ(f.edtCNPJ->text(), "11222333000181");
  typeInto(&f, "IE", "ISENTO");
  typeInto(&f, "RAZAO", "Padaria Boa Vista Ltda");
  // Leaving the trade name empty takes the legal name.
  f.edtFantasia->setFocus();
  typeInto(&f, "NUMERO", "1500");
  EXPECT_EQ(campo("FANTASIA").AsString(), "Padaria Boa Vista Ltda");
  typeInto(&f, "CEP", "60115170");
  pressKey(f.edtCEP, Qt::Key_F2);
  EXPECT_EQ(campo("ENDERECO").AsString(), "AVENIDA SANTOS DUMONT");
  EXPECT_EQ(campo("BAIRRO").AsString(), "ALDEOTA");
  EXPECT_EQ(campo("CIDADE").AsString(), "FORTALEZA");
  EXPECT_EQ(campo("UF").AsString(), "CE");
  EXPECT_EQ(campo("ID_CIDADE").AsInteger(), 2304400);
  typeInto(&f, "FONE", "8532221100");
  typeInto(&f, "CNAE", "1091102");
  shotPoint(&f, "frmEmpresa");
  pressKey(&f, Qt::Key_F5);

  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(msgs->shown().size(), 0);
  const std::pair<const char *, const char *> gravados[] = {
      {"RAZAO", "Padaria Boa Vista Ltda"},
      {"FANTASIA", "Padaria Boa Vista Ltda"},
      {"TIPO", "JURÍDICA"},
      {"CNPJ", "11222333000181"},
      {"ENDERECO", "AVENIDA SANTOS DUMONT"},
      {"NUMERO", "1500"},
      {"CEP", "60115170"},
      {"ID_CIDADE", "2304400"},
      {"CNPJ_REPRESENTANTE", "00000000000000"},
      // Defaults of a new company.
      {"CRT", "1"},
      {"CODIGO_PAIS", "1058"},
      {"CFOP", "5102"},
      {"CFOP_EXTERNO", "6102"},
      {"CSOSN", "102"},
      {"CST_ICMS", "041"},
      {"CST_ENTRADA", "07"},
      {"CST_IPI", "53"},
      {"ID_PLANO_BOLETO", "16"},
      {"ID_PLANO_ABERTURA", "14"},
      {"DIFAL_DESTINO", "100"},
      {"ULTIMONSU", "0"},
      {"OBS_CARNE", "OBRIGADO PELA PREFERÊNCIA!"},
      {"USA_PDV", "S"},
      {"PAGAMENTO_DINHEIRO", "S"},
      {"TABELA_PRECO", "N"},
      {"LOJA_ROUPA", "N"},
      {"ATIVAR_REFORMA", "True"},
  };
  for (const auto &[coluna, valor] : gravados)
    EXPECT_EQ(lido(QStringLiteral("SELECT %1 FROM EMPRESA WHERE CODIGO = 7").arg(QString::fromLatin1(coluna))),
              QString::fromUtf8(valor))
        << coluna;
}

// Each refusal of the save: its message, and nothing posted.
TEST_F(CompanyScreen, SaveRefusesIncompleteOrInvalidDocuments) {
  const struct {
    const char *coluna;
    const char *valor;
    const char *mensagem; // empty: saved
  } casos[] = {
      {"RAZAO", " ", "Digite o Nome ou Razão Social!"},
      {"FANTASIA", "", "Digite o Apelido ou Nome Fantasia!"},
      {"ENDERECO", "", "Digite o Endereço!"},
      {"NUMERO", "", "Digite o Número do endereço!"},
      {"BAIRRO", "", "Digite o Bairro!"},
      {"CIDADE", "", "Digite o Cidade!"},
      {"CNPJ", "", "Digite o CPF ou CNPJ!"},
      {"FONE", "", "Digite o Telefone!"},
      {"CNAE", "", "Digite o CNAE!"},
      {"CNPJ", "11222333000182", "CNPJ inválido."},
      {"CNPJ", "22222222222222", "CNPJ inválido."},
      {"CNPJ", "11111111111111", ""}, // accepted without a check
      {"CNPJ", "12ABC34501DE35", ""}, // alphanumeric form
      {"IE", "110042490115", "Inscrição Estadual inválida para SP."},
      {"IE", "111111111111", ""}, // accepted without a check
      {"IE", "", ""},
  };
  int codigo = 1;
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.coluna) + "=" + c.valor);
    TfrmEmpresa &f = novaEmpresa(codigo);
    preencheJuridica();
    campo(c.coluna).SetAsString(QString::fromUtf8(c.valor));
    // Missing fields are warned of; a document the validator refuses is an error.
    const bool documento = QString::fromUtf8(c.mensagem).contains(QStringLiteral("inválid"));
    if (*c.mensagem && documento)
      msgs->expectError(QString::fromUtf8(c.mensagem));
    else if (*c.mensagem)
      msgs->expectWarning(QString::fromUtf8(c.mensagem));
    pressKey(&f, Qt::Key_F5);
    if (*c.mensagem) {
      EXPECT_EQ(f.qryEmpresa->State(), db::DatasetState::Insert);
      EXPECT_EQ(lido(QStringLiteral("SELECT CODIGO FROM EMPRESA WHERE CODIGO = %1").arg(codigo)), "<nenhuma>");
      EXPECT_EQ(f.pgcPrincipal->currentWidget(), f.tsDadosBasico);
      ASSERT_FALSE(msgs->shown().isEmpty());
      EXPECT_EQ(msgs->shown().back().text, QString::fromUtf8(c.mensagem));
      f.qryEmpresa->Cancel();
    } else {
      EXPECT_EQ(lido(QStringLiteral("SELECT CODIGO FROM EMPRESA WHERE CODIGO = %1").arg(codigo)),
                QString::number(codigo));
    }
    ++codigo;
  }
}

TEST_F(CompanyScreen, NaturalPersonNeedsAValidCPFAndNoCNAE) {
  const struct {
    const char *cpf;
    const char *mensagem;
  } casos[] = {{"11144477735", ""}, {"11144477736", "CPF inválido."}, {"11111111111", "CPF inválido."}};
  int codigo = 1;
  for (const auto &c : casos) {
    SCOPED_TRACE(c.cpf);
    TfrmEmpresa &f = novaEmpresa(codigo);
    preencheJuridica();
    campo("TIPO").SetAsString("FÍSICA");
    campo("CNAE").Clear();
    campo("IE").SetAsString("123"); // an RG: not checked for a natural person
    campo("CNPJ").SetAsString(QString::fromLatin1(c.cpf));
    if (*c.mensagem) msgs->expectError(QString::fromUtf8(c.mensagem));
    pressKey(&f, Qt::Key_F5);
    EXPECT_EQ(lido(QStringLiteral("SELECT CNPJ FROM EMPRESA WHERE CODIGO = %1").arg(codigo)),
              *c.mensagem ? QStringLiteral("<nenhuma>") : QString::fromLatin1(c.cpf));
    if (*c.mensagem) f.qryEmpresa->Cancel();
    ++codigo;
  }
}

TEST_F(CompanyScreen, ExistingCompanyIsSavedWithoutPunctuationAndTheSharedQueryFollows) {
  executa("INSERT INTO EMPRESA (CODIGO, RAZAO) VALUES (3, 'ANTIGA')");
  Dados->idEmpresa = 3;
  TfrmEmpresa &f = empresaExistente(3);
  preencheJuridica();
  campo("CNPJ").SetAsString("11.222.333/0001-81");
  campo("CNAE").SetAsString("4751201");
  typeInto(&f, "RAZAO", " NOVA");
  pressKey(&f, Qt::Key_F5);
  EXPECT_EQ(lido("SELECT CNPJ FROM EMPRESA WHERE CODIGO = 3"), "11222333000181");
  EXPECT_EQ(lido("SELECT RAZAO FROM EMPRESA WHERE CODIGO = 3"), "LOJA EXEMPLO LTDA NOVA");
  ASSERT_TRUE(Dados->qryEmpresa->Active());
  EXPECT_EQ(Dados->qryEmpresa->FieldByName("CODIGO").AsInteger(), 3);
  EXPECT_EQ(Dados->qryEmpresa->FieldByName("RAZAO").AsString(), "LOJA EXEMPLO LTDA NOVA");
}

TEST_F(CompanyScreen, CNAEOfAnotherLengthIsRefused) {
  TfrmEmpresa &f = novaEmpresa();
  preencheJuridica();
  campo("CNAE").Clear();
  typeInto(&f, "CNAE", "475120");
  msgs->expectError("Tamanho do CNAE inválido!");
  f.edtFantasia->setFocus();
  msgs->expectError("Tamanho do CNAE inválido!");
  pressKey(&f, Qt::Key_F5);
  EXPECT_EQ(f.qryEmpresa->State(), db::DatasetState::Insert);
  EXPECT_EQ(lido("SELECT COUNT(*) FROM EMPRESA"), "0");
  typeInto(&f, "CNAE", "1");
  pressKey(&f, Qt::Key_F5);
  EXPECT_EQ(lido("SELECT CNAE FROM EMPRESA"), "4751201");
}

TEST_F(CompanyScreen, DocumentLookupFillsTheFormInCapitals) {
  servidor.answer("GET", "/cnpj/11222333000181", fakes::jsonAnswer(RespostaCNPJ));
  TfrmEmpresa &f = novaEmpresa();
  campo("TIPO").SetAsString("JURÍDICA");
  typeInto(&f, "CNPJ", "11222333000181");
  pressKey(f.edtCNPJ, Qt::Key_F2);
  const std::pair<const char *, const char *> esperados[] = {
      {"RAZAO", "LOJA EXEMPLO LTDA"},
      {"FANTASIA", "EXEMPLO"},
      {"ENDERECO", "RUA DAS FLORES"},
      {"NUMERO", "120"},
      {"BAIRRO", "CENTRO"},
      {"CIDADE", "SÃO PAULO"},
      {"UF", "SP"},
      {"CEP", "01310100"},
      {"EMAIL", "CONTATO@EXEMPLO.COM.BR"},
      {"ID_CIDADE", "3550308"}, // the town found without regard to case
  };
  for (const auto &[nome, valor] : esperados)
    EXPECT_EQ(campo(nome).AsString(), QString::fromUtf8(valor)) << nome;
  EXPECT_EQ(find<QLineEdit>(&f, "RAZAO")->text(), "LOJA EXEMPLO LTDA");
}

TEST_F(CompanyScreen, DocumentLookupFailuresChangeNothing) {
  servidor.answer("GET", "/cnpj/11222333000181", fakes::jsonAnswer(""));
  TfrmEmpresa &f = novaEmpresa();
  campo("RAZAO").SetAsString("MINHA RAZAO");
  const struct {
    const char *tipo;
    const char *cnpj;
    ui::MessageKind tipoMensagem;
    const char *mensagem;
  } casos[] = {
      {"FÍSICA", "11144477735", ui::MessageKind::Warning, "Não é possivel buscar informações de pessoas físicas!"},
      {"JURÍDICA", "11222333000180", ui::MessageKind::Error, "CNPJ inválido."},
      {"JURÍDICA", "1122233300018", ui::MessageKind::Error, "CNPJ deve ter 14 caracteres."},
      {"JURÍDICA", "11222333000181", ui::MessageKind::Warning, "A resposta da API está vazia."},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.mensagem);
    campo("TIPO").SetAsString(QString::fromUtf8(c.tipo));
    campo("CNPJ").SetAsString(QString::fromLatin1(c.cnpj));
    if (c.tipoMensagem == ui::MessageKind::Warning)
      msgs->expectWarning(QString::fromUtf8(c.mensagem));
    else
      msgs->expectError(QString::fromUtf8(c.mensagem));
    f.edtCNPJ->setFocus();
    pressKey(f.edtCNPJ, Qt::Key_F2);
    ASSERT_FALSE(msgs->shown().isEmpty());
    EXPECT_EQ(msgs->shown().back().text, QString::fromUtf8(c.mensagem));
    EXPECT_EQ(campo("RAZAO").AsString(), "MINHA RAZAO");
  }
  // A failed transfer is shown with its reason.
  TDMRotinas rotinas;
  rotinas.Servicos.UrlCNPJ = QStringLiteral("http://127.0.0.1:1/cnpj/");
  campo("TIPO").SetAsString("JURÍDICA");
  campo("CNPJ").SetAsString("11222333000181");
  msgs->expectError();
  f.edtCNPJ->setFocus();
  pressKey(f.edtCNPJ, Qt::Key_F2);
  EXPECT_EQ(msgs->shown().size(), 5);
  EXPECT_EQ(campo("RAZAO").AsString(), "MINHA RAZAO");
}

TEST_F(CompanyScreen, PostalCodeLookupFailures) {
  servidor.answer("GET", "/ws/99999999/json/", fakes::jsonAnswer(R"({"erro": true})"));
  servidor.answer("GET", "/ws/88888888/json/", fakes::jsonAnswer("<html>manutencao</html>"));
  TfrmEmpresa &f = novaEmpresa();
  campo("ENDERECO").SetAsString("RUA ANTIGA");
  const struct {
    const char *cep;
    ui::MessageKind tipo;
    const char *mensagem;
  } casos[] = {
      {"99999999", ui::MessageKind::Warning, "Nenhum Endereço encontrado"},
      {"88888888", ui::MessageKind::Error, "A consulta do CEP trouxe uma resposta que não é JSON."},
      {"8888", ui::MessageKind::Error, "CEP inválido: informe os 8 dígitos do CEP."},
  };
  for (const auto &c : casos) {
    campo("CEP").SetAsString(QString::fromLatin1(c.cep));
    if (c.tipo == ui::MessageKind::Warning)
      msgs->expectWarning(QString::fromUtf8(c.mensagem));
    else
      msgs->expectError(QString::fromUtf8(c.mensagem));
    find<QPushButton>(&f, "btnBuscaCEP")->click();
    ASSERT_FALSE(msgs->shown().isEmpty());
    EXPECT_EQ(msgs->shown().back().text, QString::fromUtf8(c.mensagem));
    EXPECT_EQ(campo("ENDERECO").AsString(), "RUA ANTIGA");
  }
}

TEST_F(CompanyScreen, SoftwareHouseCNPJIsCheckedOnLeaving) {
  const struct {
    const char *valor;
    bool valido;
  } casos[] = {{"12ABC34501DE35", true},     {"12abc34501de35", true},  {"11222333000181", true},
               {"00000000000000", false},    {"11111111111111", false}, {"12ABC34501DE36", false},
               {"12.ABC.345/01DE-35", false}};
  for (const auto &c : casos)
    EXPECT_EQ(TfrmEmpresa::ValidaCNPJ(QString::fromLatin1(c.valor)), c.valido) << c.valor;

  TfrmEmpresa &f = novaEmpresa();
  typeInto(&f, "CNPJ_REPRESENTANTE", "11111111111111");
  msgs->expectWarning("CNPJ inválido.");
  f.edtFantasia->setFocus();
  EXPECT_EQ(f.edtCNPJRepresentante->text(), "");
  EXPECT_TRUE(campo("CNPJ_REPRESENTANTE").IsNull());
  typeInto(&f, "CNPJ_REPRESENTANTE", "12ABC34501DE35");
  f.edtFantasia->setFocus();
  EXPECT_EQ(msgs->shown().size(), 1);
  EXPECT_EQ(campo("CNPJ_REPRESENTANTE").AsString(), "12ABC34501DE35");
}

TEST_F(CompanyScreen, AccountantIsLookedUpByEmailOnLeaving) {
  TfrmEmpresa &f = novaEmpresa();
  typeInto(&f, "EMAIL_CONTADOR", "contador@exemplo.com.br");
  f.edtFantasia->setFocus();
  EXPECT_EQ(Dados->CNPJcontador, "11222333000181");
  f.edtEmailContador->clear();
  typeInto(&f, "EMAIL_CONTADOR", "' OR 1=1 --");
  msgs->expectWarning("Contador nao Cadastrado !");
  f.edtFantasia->setFocus();
  EXPECT_EQ(Dados->CNPJcontador, "");
}

TEST_F(CompanyScreen, TaxationTypeRowsAreCreatedOnceAndTheirCodesChecked) {
  executa("INSERT INTO EMPRESA (CODIGO, RAZAO) VALUES (2, 'OUTRA')");
  TfrmEmpresa &f = empresaExistente(2);
  auto abre = [&] {
    f.pgcPrincipal->setCurrentIndex(1);
    f.pgcParametros->setCurrentWidget(f.pgcImpostos);
    f.pgcImpostos->setCurrentWidget(f.tsNormal);
    f.pgcImpostos->setCurrentWidget(f.tsTributacao);
  };
  abre();
  const QString linhas = QStringLiteral("SELECT LIST(CODIGO || SIGLA || DESCRICAO, ';') FROM "
                                        "(SELECT * FROM PRODUTO_IMPOSTOS_PADRAO WHERE EMPRESA = 2 ORDER BY CODIGO)");
  EXPECT_EQ(lido(linhas), QString::fromUtf8("1TTRIBUTADO;2FSUBSTITUIÇÃO TRIBUTARIA;3IISENTO;4NNÃO TRIBUTADO"));
  abre();
  EXPECT_EQ(lido("SELECT COUNT(*) FROM PRODUTO_IMPOSTOS_PADRAO"), "4");
  // After the page "Config. PDV" the taxes open on "Normal" once.
  f.pgcParametros->setCurrentWidget(f.tsConfigPDV);
  f.pgcParametros->setCurrentWidget(f.pgcImpostos);
  EXPECT_EQ(f.pgcImpostos->currentWidget(), f.tsNormal);
  shotPoint(&f, "frmEmpresaImpostos");
  f.pgcImpostos->setCurrentWidget(f.tsTributacao);
  EXPECT_EQ(f.grdTributacao->rowCount(), 4);

  const struct {
    const char *campo;
    const char *valor;
    const char *inicio; // empty: accepted
  } casos[] = {
      {"CST_DENTRO", "0", "CST Inválido.\r\nSegue a lista de CSTs válidos\r\n000 Tributada integralmente"},
      {"CST_FORA", "060", ""},
      {"CSOSN_DENTRO", "10", "CSOSN Inválido.\r\nSegue a lista de CSOSNs válidos\r\n101 Tributada"},
      {"CSOSN_FORA", "102", ""},
      {"CSTIPI", "5", "IPI Inválido.\r\nSegue a lista de IPIs válidos\r\n00\tEntrada com Recuperação de Crédito"},
      {"CSTIPI", "53", ""},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.campo);
    auto *edit = find<QLineEdit>(f.tsTributacao, QString::fromLatin1(c.campo));
    edit->clear();
    typeInto(f.tsTributacao, QString::fromLatin1(c.campo), QString::fromLatin1(c.valor) + "x"); // letters refused
    if (*c.inicio) msgs->expectWarning(QString::fromUtf8(c.inicio));
    pressKey(edit, Qt::Key_Tab);
    EXPECT_EQ(edit->text(), *c.inicio ? QString() : QString::fromLatin1(c.valor));
  }
  EXPECT_TRUE(msgs->shown().back().text.endsWith("99\tOutras Saídas\r\n"));
}

TEST_F(CompanyScreen, BindingStatusLine) {
  const struct {
    const char *exigir;
    QDate vigencia;
    const char *texto;
  } casos[] = {
      {"N", QDate(2026, 12, 30), "Vinculação desativada nesta empresa"},
      {" ", QDate(), "Vinculação desativada nesta empresa"},
      {"S", QDate(), "ATIVA: exigida nas vendas de cartão a partir de agora"},
      {"S", QDate(2026, 6, 1), "ATIVA: exigida nas vendas de cartão a partir de agora"},
      {"S", QDate(2026, 6, 10), "ATIVA: exigida nas vendas de cartão a partir de agora"},
      {"S", QDate(2026, 6, 11), "Agendada: passa a valer em 11/06/2026"},
  };
  TfrmEmpresa &f = novaEmpresa();
  f.Hoje = QDate(2026, 6, 10);
  for (const auto &c : casos) {
    campo("OBRIG_VINC_PAG").SetAsString(QString::fromLatin1(c.exigir));
    if (c.vigencia.isValid())
      campo("DT_VIGENCIA_VINC_PAG").SetAsDate(c.vigencia);
    else
      campo("DT_VIGENCIA_VINC_PAG").Clear();
    f.AtualizaStatusVinculacao();
    EXPECT_EQ(f.lblStatusVinculacao->text(), QString::fromUtf8(c.texto));
  }
  // Clicking the box refreshes the line.
  f.pgcPrincipal->setCurrentWidget(f.tsVinculacao);
  campo("DT_VIGENCIA_VINC_PAG").Clear();
  campo("OBRIG_VINC_PAG").SetAsString("N");
  find<QCheckBox>(&f, "OBRIG_VINC_PAG")->click();
  EXPECT_EQ(campo("OBRIG_VINC_PAG").AsString(), "S");
  EXPECT_EQ(f.lblStatusVinculacao->text(), "ATIVA: exigida nas vendas de cartão a partir de agora");
}

namespace {
class PixConfigurado : public TPixStatus {
public:
  bool ConfiguracaoValida(int codigo, QString &mensagem) override {
    if (codigo == 5) {
      mensagem = QStringLiteral("Informe a Chave PIX estatica em \"Configurar credenciais\".");
      return false;
    }
    if (codigo == 9) throw Exception(QStringLiteral("certificado ilegível"));
    return true;
  }
  QString NomePSP(int codigo) override { return codigo == 3 ? QStringLiteral("SICOOB") : QStringLiteral("OUTRO"); }
  void ConfigurarCredenciais(int codigo) override { aberto = codigo; }
  int aberto = -1;
};
} // namespace

TEST_F(CompanyScreen, PixStatusFollowsTheInstitution) {
  TfrmEmpresa &f = novaEmpresa();
  EXPECT_TRUE(f.lblStatusPix->text().startsWith("Pix não configurado"));
  EXPECT_EQ(f.lblStatusPix->palette().color(QPalette::WindowText), QColor(Qt::darkRed));
  EXPECT_TRUE(f.findChild<QLabel *>("lblExplicacaoPix")->text().startsWith("Como funciona:"));

  PixConfigurado pix;
  SetPixStatus(&pix);
  const struct {
    int codigo;
    const char *texto;
    Qt::GlobalColor cor;
  } casos[] = {
      {3, "Credenciais OK para SICOOB.", Qt::darkGreen},
      {5, "Informe a Chave PIX estatica em \"Configurar credenciais\".", Qt::darkRed},
      {9, "certificado ilegível", Qt::darkRed},
  };
  auto *banco = find<ui::DBComboBox>(&f, "API_PIX_BANCO");
  for (const auto &c : casos) {
    banco->setCurrentIndex(c.codigo);
    Q_EMIT banco->activated(c.codigo);
    EXPECT_EQ(f.lblStatusPix->text(), QString::fromUtf8(c.texto));
    EXPECT_EQ(f.lblStatusPix->palette().color(QPalette::WindowText), QColor(c.cor));
  }
  f.pgcPrincipal->setCurrentIndex(1);
  f.pgcParametros->setCurrentIndex(4);
  clickButton(&f, "Configurar credenciais...");
  EXPECT_EQ(pix.aberto, 9);
  SetPixStatus(nullptr);
}

TEST_F(CompanyScreen, PairedBoxesLoyaltyAndOrderNumberReset) {
  TfrmEmpresa &f = novaEmpresa();
  f.pgcPrincipal->setCurrentIndex(1);
  f.pgcParametros->setCurrentIndex(5);
  auto *valores = find<QCheckBox>(&f, "FIDELVQ_V");
  auto *quantidade = find<QCheckBox>(&f, "FIDELVQ_Q");
  valores->click();
  EXPECT_EQ(campo("FIDELVQ").AsString(), "V");
  EXPECT_FALSE(quantidade->isChecked());
  quantidade->click();
  EXPECT_EQ(campo("FIDELVQ").AsString(), "Q");
  EXPECT_FALSE(valores->isChecked());
  quantidade->click(); // unticking one ticks the other
  EXPECT_EQ(campo("FIDELVQ").AsString(), "V");
  EXPECT_TRUE(valores->isChecked());
  find<QCheckBox>(&f, "FIDEL_PERVAL_V")->click();
  EXPECT_EQ(campo("FIDEL_PERVAL").AsString(), "V");
  EXPECT_FALSE(find<QCheckBox>(&f, "FIDEL_PERVAL_P")->isChecked());

  campo("SENHADIA").SetAsInteger(57);
  f.pgcParametros->setCurrentIndex(6);
  clickButton(&f, "Reiniciar senha");
  EXPECT_EQ(campo("SENHADIA").AsInteger(), 0);
}

TEST_F(CompanyScreen, TokensAreMaskedNeverShownAndKeptWhenLeftEmpty) {
  executa("INSERT INTO EMPRESA (CODIGO, RAZAO, TOKEN_COSMOS, SUPER_TEF_CLIENTKEY) VALUES (4, 'X', 'antigo', 'tef')");
  {
    TfrmEmpresa &f = empresaExistente(4);
    EXPECT_EQ(f.edtTokenCosmos->text(), "");
    EXPECT_EQ(f.edtTokenCosmos->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.edtTokenTEF->echoMode(), QLineEdit::Password);
    preencheJuridica();
    f.edtTokenCosmos->setText("novo-token");
    pressKey(&f, Qt::Key_F5);
  }
  const QString guardado = lido("SELECT TOKEN_COSMOS FROM EMPRESA WHERE CODIGO = 4");
  EXPECT_NE(guardado, "novo-token"); // never stored as typed
  EXPECT_EQ(DecifraSegredo(guardado), "novo-token");
  EXPECT_EQ(lido("SELECT SUPER_TEF_CLIENTKEY FROM EMPRESA WHERE CODIGO = 4"), "tef");
}

TEST_F(CompanyScreen, LeavingAsksAndCancels) {
  TfrmEmpresa &f = novaEmpresa();
  campo("RAZAO").SetAsString("NAO GRAVAR");
  msgs->answerConfirmation(false, "Deseja Sair da Tela?");
  pressKey(&f, Qt::Key_Escape);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.qryEmpresa->State(), db::DatasetState::Insert);
  EXPECT_EQ(msgs->shown().back().title, "Confirmação");
  // F5 and Esc stay with the collection-message memo.
  f.pgcPrincipal->setCurrentIndex(5);
  auto *memo = find<ui::DBMemo>(&f, "MENSAGEM_COBRANCA");
  memo->setFocus();
  pressKey(memo, Qt::Key_F5);
  pressKey(memo, Qt::Key_Escape);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(msgs->shown().size(), 1);
  msgs->answerConfirmation(true, "Deseja Sair da Tela?");
  clickButton(&f, "Sair");
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), QDialog::Rejected);
  EXPECT_EQ(f.qryEmpresa->State(), db::DatasetState::Browse);
  EXPECT_EQ(lido("SELECT COUNT(*) FROM EMPRESA"), "0");
}

TEST_F(CompanyScreen, TheCityIsPickedOfflineByNameOrByItsIbgeCode) {
  TfrmEmpresa &f = novaEmpresa();
  const struct {
    const char *digitado, *lista, *cidade, *uf;
    int codigo;
  } casos[] = {
      {"Fortal", "FORTALEZA - CE", "FORTALEZA", "CE", 2304400},
      {"3550308", "SÃO PAULO - SP", "SÃO PAULO", "SP", 3550308},
      {"1501402", "Belém - PA", "Belém", "PA", 1501402},
  };
  for (const auto &c : casos) {
    f.cbxCidade->setFocus();
    QTest::keyClicks(f.cbxCidade, QString::fromUtf8(c.digitado));
    EXPECT_EQ(f.cbxCidade->currentText(), QString::fromUtf8(c.lista)) << c.digitado;
    f.edtFantasia->setFocus(); // leaving the list copies the city's name and state
    EXPECT_EQ(campo("ID_CIDADE").AsInteger(), c.codigo) << c.digitado;
    EXPECT_EQ(campo("CIDADE").AsString(), QString::fromUtf8(c.cidade)) << c.digitado;
    EXPECT_EQ(campo("UF").AsString(), QString::fromUtf8(c.uf)) << c.digitado;
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
  }
  EXPECT_TRUE(msgs->shown().isEmpty());
}

TEST_F(CompanyScreen, LookupsFillOnlyWhatTheyFind) {
  // Answers without street or district, with a town the city table lacks.
  servidor.answer("GET", "/cnpj/11222333000181",
                  fakes::jsonAnswer(R"({"razao_social": "Loja Exemplo Ltda", "nome_fantasia": "",
    "descricao_tipo_de_logradouro": "", "logradouro": "", "numero": "", "bairro": "",
    "municipio": "Cidade Que Nao Existe", "uf": "SP", "cep": "", "email": "", "complemento": "",
    "descricao_situacao_cadastral": "ATIVA", "descricao_identificador_matriz_filial": "MATRIZ", "porte": "",
    "ddd_telefone_1": "", "cnae_fiscal": null, "codigo_municipio_ibge": null})"));
  servidor.answer("GET", "/ws/60115170/json/", fakes::jsonAnswer(R"({"cep": "60115-170", "logradouro": "",
    "complemento": "", "bairro": "", "localidade": "Fortaleza", "uf": "CE", "ibge": ""})"));
  TfrmEmpresa &f = novaEmpresa();
  const std::pair<const char *, const char *> digitados[] = {{"TIPO", "JURÍDICA"},       {"FANTASIA", "MINHA LOJA"},
                                                             {"ENDERECO", "RUA TIPADA"}, {"NUMERO", "12"},
                                                             {"BAIRRO", "CENTRO"},       {"CEP", "60115170"}};
  for (const auto &[nome, valor] : digitados)
    campo(nome).SetAsString(QString::fromUtf8(valor));
  campo("ID_CIDADE").SetAsInteger(2304400);
  typeInto(&f, "CNPJ", "11222333000181");
  pressKey(f.edtCNPJ, Qt::Key_F2);
  find<QPushButton>(&f, "btnBuscaCEP")->click();
  EXPECT_EQ(campo("RAZAO").AsString(), "LOJA EXEMPLO LTDA"); // found: filled
  for (const char *nome : {"FANTASIA", "ENDERECO", "NUMERO", "BAIRRO", "CEP"})
    EXPECT_EQ(campo(nome).AsString(),
              QString::fromUtf8(std::find_if(std::begin(digitados), std::end(digitados),
                                             [&](const auto &d) { return QByteArray(d.first) == nome; })
                                    ->second))
        << nome;
  EXPECT_EQ(campo("ID_CIDADE").AsInteger(), 2304400); // neither answer names a known city code
  EXPECT_TRUE(msgs->shown().isEmpty());
}
