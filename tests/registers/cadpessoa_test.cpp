#include "pessoasfixture.h"

#include "core/dados.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/testing/driver.h"
#include "registers/cadpessoa.h"
#include "registers/regraspessoas.h"
#include "ui_cadpessoa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

using namespace ui::testing;

static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QByteArray RespostaCNPJ = R"({"razao_social": "Loja Exemplo Ltda", "nome_fantasia": "",
  "descricao_tipo_de_logradouro": "Rua", "logradouro": "das Flores", "numero": "120", "bairro": "Centro",
  "municipio": "Rio de Janeiro", "uf": "RJ", "cep": "20040-002", "email": "contato@exemplo.com.br",
  "complemento": "", "descricao_situacao_cadastral": "ATIVA", "descricao_identificador_matriz_filial": "MATRIZ",
  "porte": "ME", "ddd_telefone_1": "2133334444", "cnae_fiscal": 4751201, "codigo_municipio_ibge": 3304557})";

const QByteArray RespostaCEP = R"({"cep": "20040-002", "logradouro": "Avenida Rio Branco", "complemento": "lado par",
  "bairro": "Centro", "localidade": "Rio de Janeiro", "uf": "RJ", "ibge": "3304557"})";

class CadPessoa : public PessoasTest {
public:
  void TearDown() override {
    tela.reset();
    q.reset();
    PessoasTest::TearDown();
  }

  TfrmCadPessoa &nova() {
    q = CriaQryPessoas(*Dados->Conexao, 1);
    q->Open();
    IniciaNovaPessoa(*q);
    return abre();
  }
  TfrmCadPessoa &altera(int codigo) {
    q = CriaQryPessoas(*Dados->Conexao, 1);
    q->Open();
    EXPECT_TRUE(q->Locate(QStringLiteral("CODIGO"), codigo));
    q->Edit();
    return abre();
  }
  TfrmCadPessoa &abre() {
    tela = std::make_unique<TfrmCadPessoa>(*q);
    showActive(tela.get());
    return *tela;
  }
  Ui::TfrmCadPessoa &u() { return *tela->ui; }

  void digita(QLineEdit *e, const QString &texto) {
    e->setFocus();
    e->selectAll();
    if (texto.isEmpty())
      QTest::keyClick(e, Qt::Key_Backspace);
    else
      typeText(e, texto);
  }
  // An individual with every field the save asks for.
  void preencheFisica(const QString &nome = QStringLiteral("JOAO DA SILVA")) {
    digita(u().edtRazao, nome);
    digita(u().edtCNPJ, QStringLiteral("11144477735"));
    digita(u().edtEndereco, QStringLiteral("RUA A"));
    digita(u().edtNumero, QStringLiteral("10"));
    digita(u().edtBairro, QStringLiteral("CENTRO"));
    digita(u().edtCEP, QStringLiteral("01310100"));
    digita(u().edtEmail, QStringLiteral("joao@exemplo.com.br"));
  }
  void f5() { pressKey(tela.get(), Qt::Key_F5); }
  int pessoas() { return lido(QStringLiteral("SELECT COUNT(*) FROM PESSOA")).toInt(); }

  std::unique_ptr<db::Query> q;
  std::unique_ptr<TfrmCadPessoa> tela;
};

} // namespace

// A person of each kind is saved with its final code from the numbering and read back.
TEST_F(CadPessoa, EachKindIsSavedAndReadBack) {
  const struct {
    const char *kind;
    const char *campo;
    bool juridica;
  } casos[] = {
      {"chkCli", "CLI", false},
      {"chkFun", "FUN", false},
      {"chkForn", "FORN", true},
      {"chkAdm", "ADM", true},
      {"chkParc", "PARC", false},
      {"chkTecnico", "TECNICO", false},
      {"chkAtendente", "ATENDENTE", false},
  };
  int n = 0;
  for (const auto &c : casos) {
    SCOPED_TRACE(c.campo);
    nova();
    EXPECT_EQ(u().edtMunicipio->text(), "SÃO PAULO");
    EXPECT_EQ(u().cbxCidade->currentData().toInt(), 3550308);
    const QString nome = QStringLiteral("PESSOA %1").arg(++n);
    if (c.juridica) {
      u().cbxTipo->setCurrentText(QStringLiteral("JURÍDICA"));
      preencheFisica(nome);
      digita(u().edtCNPJ, n == 3 ? QStringLiteral("11222333000181") : QStringLiteral("12abc34501de35"));
      digita(u().edtIE, n == 3 ? QStringLiteral("110042490114") : QString());
      u().edtRazao->setFocus(); // leaving the IE box sets the taxpayer type
    } else {
      preencheFisica(nome);
      digita(u().edtCNPJ, n == 1 ? QStringLiteral("11144477735") : QString());
    }
    auto *kind = find<QCheckBox>(tela.get(), QString::fromLatin1(c.kind));
    if (!kind->isChecked()) kind->click();
    f5();
    EXPECT_FALSE(tela->isVisible());
    const QString onde = QStringLiteral(" FROM PESSOA WHERE RAZAO = '%1'").arg(nome);
    EXPECT_EQ(lido(QStringLiteral("SELECT ") + QString::fromLatin1(c.campo) + onde), "S");
    EXPECT_EQ(lido(QStringLiteral("SELECT CODIGO") + onde), QString::number(n));
    EXPECT_EQ(lido(QStringLiteral("SELECT REFERENCIA") + onde), QString::number(n));
    EXPECT_EQ(lido(QStringLiteral("SELECT EMPRESA") + onde), "1");
    EXPECT_EQ(lido(QStringLiteral("SELECT CODMUN") + onde), "3550308");
    EXPECT_EQ(lido(QStringLiteral("SELECT TIPO") + onde), c.juridica ? "JURÍDICA" : "FÍSICA");
    EXPECT_EQ(lido(QStringLiteral("SELECT DT_CADASTRO") + onde), QDate::currentDate().toString("dd/MM/yyyy"));
  }
  EXPECT_EQ(lido("SELECT CNPJ FROM PESSOA WHERE CODIGO = 1"), "111.444.777-35");
  EXPECT_EQ(lido("SELECT CNPJ FROM PESSOA WHERE CODIGO = 2"), "");
  EXPECT_EQ(lido("SELECT CNPJ FROM PESSOA WHERE CODIGO = 3"), "11.222.333/0001-81");
  EXPECT_EQ(lido("SELECT ISENTO FROM PESSOA WHERE CODIGO = 3"), "0");
  EXPECT_EQ(lido("SELECT IE FROM PESSOA WHERE CODIGO = 3"), "110042490114");
  // The alphanumeric CNPJ is typed in lower case and kept upper-cased.
  EXPECT_EQ(lido("SELECT CNPJ FROM PESSOA WHERE CODIGO = 4"), "12.ABC.345/01DE-35");
  EXPECT_EQ(lido("SELECT FUN FROM PESSOA WHERE CODIGO = 1"), "N");

  // Read back into the window: the fields show what was stored.
  altera(3);
  EXPECT_EQ(u().edtRazao->text(), "PESSOA 3");
  EXPECT_EQ(u().cbxTipo->currentText(), "JURÍDICA");
  EXPECT_EQ(u().cbxIsento->currentText(), "CONTRIBUINTE");
  EXPECT_TRUE(u().chkForn->isChecked());
  EXPECT_FALSE(u().chkFun->isEnabled());
  EXPECT_EQ(u().lblDtNasc->text(), "DT.Abertura");
  shotPoint(tela.get(), QStringLiteral("frmCadPessoa"));
  // Changing a saved person keeps its code.
  digita(u().edtFantasia, QStringLiteral("FANTASIA NOVA"));
  f5();
  EXPECT_EQ(lido("SELECT FANTASIA FROM PESSOA WHERE CODIGO = 3"), "FANTASIA NOVA");
  EXPECT_EQ(pessoas(), 7);
}

// Every refusal of the save, with its box, leaves nothing saved and the window open.
TEST_F(CadPessoa, EachRefusalLeavesThePersonUnsaved) {
  const struct {
    const char *caso;
    std::function<void(CadPessoa &)> prepara;
    ui::MessageKind tipo;
    const char *mensagem;
  } casos[] = {
      {"contribuinte sem IE", [](CadPessoa &t) { t.u().cbxIsento->setCurrentIndex(0); }, ui::MessageKind::Error,
       "Para cadastro marcado como CONTRIBUINTE, a Inscrição Estadual é obrigatória."},
      {"isento com IE",
       [](CadPessoa &t) {
         t.digita(t.u().edtIE, "110042490114");
         t.u().cbxIsento->setCurrentIndex(1);
       },
       ui::MessageKind::Error,
       "Para cadastro ISENTO ou NÃO CONTRIBUINTE, o campo Inscrição Estadual deve ficar vazio.\nApague a IE ou mude o "
       "tipo para Contribuinte."},
      {"sem tipo", [](CadPessoa &t) { t.u().cbxTipo->setCurrentIndex(-1); }, ui::MessageKind::Warning,
       "Digite o Tipo de Pessoa!"},
      {"CPF inválido", [](CadPessoa &t) { t.digita(t.u().edtCNPJ, "11144477736"); }, ui::MessageKind::Error,
       "CPF inválido."},
      {"CNPJ inválido",
       [](CadPessoa &t) {
         t.u().cbxTipo->setCurrentText("JURÍDICA");
         t.digita(t.u().edtCNPJ, "11222333000180");
       },
       ui::MessageKind::Error, "CNPJ inválido."},
      {"sem nome", [](CadPessoa &t) { t.digita(t.u().edtRazao, ""); }, ui::MessageKind::Warning,
       "Informe o Nome/ Razão Social"},
      {"sem cidade", [](CadPessoa &t) { t.u().cbxCidade->setCurrentIndex(-1); }, ui::MessageKind::Warning,
       "Informe uma Cidade Valida"},
      {"sem endereço", [](CadPessoa &t) { t.digita(t.u().edtEndereco, ""); }, ui::MessageKind::Warning,
       "Informe o Endereço"},
      {"sem número", [](CadPessoa &t) { t.digita(t.u().edtNumero, ""); }, ui::MessageKind::Warning,
       "Por Favor, Informe o Numero"},
      {"sem bairro", [](CadPessoa &t) { t.digita(t.u().edtBairro, ""); }, ui::MessageKind::Warning,
       "Por Favor, Informe o Bairro"},
      {"sem município", [](CadPessoa &t) { t.digita(t.u().edtMunicipio, ""); }, ui::MessageKind::Warning,
       "Por Favor, Informe o Municipio"},
      {"sem CEP", [](CadPessoa &t) { t.digita(t.u().edtCEP, ""); }, ui::MessageKind::Warning,
       "Por Favor, Informe o Cep"},
      {"sem estado", [](CadPessoa &t) { t.u().cbxUF->setCurrentIndex(0); }, ui::MessageKind::Warning,
       "Informe o estado"},
      {"sem regime", [](CadPessoa &t) { t.u().cbxRegime->setCurrentIndex(-1); }, ui::MessageKind::Warning,
       "Por Favor, Informe o Regime Tributário"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.caso);
    nova();
    preencheFisica();
    c.prepara(*this);
    if (c.tipo == ui::MessageKind::Error)
      msgs->expectError(QString::fromUtf8(c.mensagem));
    else
      msgs->expectWarning(QString::fromUtf8(c.mensagem));
    f5();
    ASSERT_FALSE(msgs->shown().isEmpty());
    EXPECT_EQ(msgs->shown().back().text, QString::fromUtf8(c.mensagem));
    EXPECT_EQ(msgs->shown().back().title,
              c.tipo == ui::MessageKind::Warning && QString::fromUtf8(c.mensagem) != "Informe o estado"
                  ? QStringLiteral("Mensagem ")
                  : ui::messageTitle(c.tipo));
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(pessoas(), 0);
    EXPECT_EQ(q->State(), db::DatasetState::Insert);
    tela.reset();
  }
  // Without e-mail the person is saved after the warning.
  nova();
  preencheFisica();
  digita(u().edtEmail, "");
  msgs->expectWarning("ATENÇÃO ! O xml da nfe é enviado por e-mail,caso não informe, será preciso enviar Manualmente");
  f5();
  EXPECT_EQ(pessoas(), 1);
}

// The taxpayer type follows the IE box when it is left.
TEST_F(CadPessoa, TaxpayerTypeFollowsTheIE) {
  nova();
  EXPECT_EQ(u().cbxIsento->currentText(), "NÃO CONTRIBUINTE");
  digita(u().edtIE, "110042490114");
  u().edtRazao->setFocus();
  EXPECT_EQ(u().cbxIsento->currentText(), "CONTRIBUINTE");
  digita(u().edtIE, "");
  u().edtRazao->setFocus();
  EXPECT_EQ(u().cbxIsento->currentText(), "NÃO CONTRIBUINTE");
  u().cbxIsento->setCurrentIndex(1);
  digita(u().edtIE, "");
  u().edtRazao->setFocus();
  EXPECT_EQ(u().cbxIsento->currentText(), "ISENTO ");
  // The nickname takes the name when left empty.
  digita(u().edtRazao, "MARIA");
  digita(u().edtFantasia, "");
  u().edtRazao->setFocus();
  EXPECT_EQ(u().edtFantasia->text(), "MARIA");
}

// The same name asks; the same document (punctuation ignored) asks or, with the company's block, refuses.
TEST_F(CadPessoa, DuplicatesAreAskedOrRefused) {
  pessoa(50, "JOSE JA CADASTRADO", "CNPJ", "'11144477735'");
  // The same name: "Não" stops, "Sim" goes on.
  nova();
  preencheFisica("JOSE JA CADASTRADO");
  digita(u().edtCNPJ, "");
  msgs->answerConfirmation(false, "Já existe pessoa cadastrada com este NOME!\nDeseja Continuar?");
  f5();
  EXPECT_EQ(pessoas(), 1);
  msgs->answerConfirmation(true, "Já existe pessoa cadastrada com este NOME!");
  f5();
  EXPECT_EQ(pessoas(), 2);
  tela.reset();

  // The same CPF typed with its mask is found although stored without punctuation.
  nova();
  preencheFisica("OUTRO JOSE");
  msgs->answerConfirmation(false, "Já existe pessoa cadastrada com este CPF/CNPJ!\nDeseja Continuar?");
  f5();
  EXPECT_EQ(pessoas(), 2);
  executa("UPDATE EMPRESA SET BLOQUEAR_CPF = 'S' WHERE CODIGO = 1");
  msgs->expectError("Já existe pessoa cadastrada com este CPF/CNPJ: \nJOSE JA CADASTRADO");
  f5();
  EXPECT_EQ(pessoas(), 2);
  // All zeros is no document: no check.
  digita(u().edtCNPJ, "00000000000");
  f5();
  EXPECT_EQ(pessoas(), 3);
}

// The CNPJ lookup fills the record from the service and the CEP; a 500 answer fills nothing.
TEST_F(CadPessoa, CNPJLookupFillsTheFields) {
  servidor.answer("GET", "/cnpj/11222333000181", fakes::jsonAnswer(RespostaCNPJ));
  servidor.answer("GET", "/ws/20040002/json/", fakes::jsonAnswer(RespostaCEP));
  nova();
  u().cbxTipo->setCurrentText("JURÍDICA");
  digita(u().edtCNPJ, "11222333000181");
  pressKey(u().edtCNPJ, Qt::Key_F2);
  EXPECT_EQ(u().edtRazao->text(), "LOJA EXEMPLO LTDA");
  EXPECT_EQ(u().edtFantasia->text(), "LOJA EXEMPLO LTDA");
  EXPECT_EQ(u().edtNumero->text(), "120");
  EXPECT_EQ(u().edtCEP->text(), "20040002");
  EXPECT_EQ(u().edtEmail->text(), "CONTATO@EXEMPLO.COM.BR");
  // The CEP's address replaces the registry's.
  EXPECT_EQ(u().edtEndereco->text(), "AVENIDA RIO BRANCO");
  EXPECT_EQ(u().edtComplemento->text(), "LADO PAR");
  EXPECT_EQ(u().edtMunicipio->text(), "RIO DE JANEIRO");
  EXPECT_EQ(u().cbxUF->currentText(), "RJ");
  EXPECT_EQ(u().cbxCidade->currentData().toInt(), 3304557);

  // An individual is not looked up; a server error fills nothing.
  tela.reset();
  nova();
  digita(u().edtRazao, "ANTES");
  msgs->expectWarning("Não é possivel buscar informações de pessoas físicas!");
  u().btnBuscaCNPJ->click();
  servidor.answer("GET", "/cnpj/11222333000181", fakes::jsonAnswer(RespostaCNPJ, 500));
  u().cbxTipo->setCurrentText("JURÍDICA");
  digita(u().edtCNPJ, "11222333000181");
  msgs->expectError("Falha na consulta do CNPJ (HTTP 500).");
  pressKey(u().edtCNPJ, Qt::Key_F2);
  EXPECT_EQ(u().edtRazao->text(), "ANTES");
  EXPECT_EQ(u().edtMunicipio->text(), "SÃO PAULO");
  EXPECT_EQ(msgs->shown().size(), 2);
}

// Contacts and special sizes are saved with the person as their owner.
TEST_F(CadPessoa, ContactsAndSizes) {
  nova();
  preencheFisica();
  u().btnContatoIncluir->click();
  // The person was saved first so that the contact has an owner.
  EXPECT_EQ(lido("SELECT RAZAO FROM PESSOA WHERE CODIGO = 1"), "JOAO DA SILVA");
  EXPECT_EQ(u().pgcPessoa->currentWidget(), u().tsContatos);
  digita(u().edtContatoRetorno, "20/01/2027");
  digita(u().edtContatoTitulo, "RETORNAR ORCAMENTO");
  u().btnContatoGravar->click();
  EXPECT_EQ(lido("SELECT FK_PESSOA FROM PESSOA_CONTATO WHERE CODIGO = 1"), "1");
  EXPECT_EQ(lido("SELECT TITULO FROM PESSOA_CONTATO WHERE CODIGO = 1"), "RETORNAR ORCAMENTO");
  EXPECT_EQ(lido("SELECT DATA_RETORNO FROM PESSOA_CONTATO WHERE CODIGO = 1"), "20/01/2027");
  EXPECT_EQ(lido("SELECT FK_USUARIO FROM PESSOA_CONTATO WHERE CODIGO = 1"), "7");
  EXPECT_EQ(u().grdContatos->rowCount(), 1);

  u().btnTamIncluir->click();
  u().cbxTamanho->setCurrentText("GG");
  u().cbxCor->setEditText("AZUL MARINHO");
  u().btnTamGravar->click();
  u().btnTamIncluir->click();
  u().cbxTamanho->setCurrentText("48");
  u().btnTamGravar->click();
  EXPECT_EQ(lido("SELECT COUNT(*) FROM TAM_ESPECIAL WHERE FKCLIENTE = 1"), "2");
  EXPECT_EQ(lido("SELECT COR_PREF FROM TAM_ESPECIAL WHERE FKCLIENTE = 1 AND TAMANHO = 'GG'"), "AZUL MARINHO");
  // Deleting a size is confirmed (and needs a supervisor, which this user is).
  msgs->answerConfirmation(true, "Tem certeza que deseja excluir esse registro?");
  u().btnTamExcluir->click();
  EXPECT_EQ(lido("SELECT COUNT(*) FROM TAM_ESPECIAL WHERE FKCLIENTE = 1"), "1");

  // A photo is kept as a bitmap.
  QImage foto(8, 6, QImage::Format_RGB32);
  foto.fill(Qt::red);
  const QString arquivo = dir() + QStringLiteral("/foto.jpg");
  ASSERT_TRUE(foto.save(arquivo, "JPG"));
  tela->CarregarFoto(arquivo);
  f5();
  EXPECT_TRUE(lido("SELECT FOTO FROM PESSOA WHERE CODIGO = 1").startsWith("BM"));
  EXPECT_EQ(pessoas(), 1);
}

// Esc asks before leaving and leaving drops unsaved changes; F5 with nothing in edit just closes.
TEST_F(CadPessoa, LeavingDropsUnsavedChanges) {
  pessoa(5, "ANTIGO");
  altera(5);
  digita(u().edtRazao, "NOVO NOME");
  msgs->answerConfirmation(false, "Tem Certeza de que deseja sair da tela?");
  pressKey(tela.get(), Qt::Key_Escape);
  EXPECT_TRUE(tela->isVisible());
  msgs->answerConfirmation(true, "Tem Certeza de que deseja sair da tela?");
  pressKey(tela.get(), Qt::Key_Escape);
  EXPECT_FALSE(tela->isVisible());
  EXPECT_EQ(q->State(), db::DatasetState::Browse);
  EXPECT_EQ(lido("SELECT RAZAO FROM PESSOA WHERE CODIGO = 5"), "ANTIGO");
  EXPECT_TRUE(Dados->habilita_menu);

  tela = std::make_unique<TfrmCadPessoa>(*q);
  showActive(tela.get());
  f5();
  EXPECT_FALSE(tela->isVisible());
}
