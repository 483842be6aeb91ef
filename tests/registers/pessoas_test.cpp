#include "pessoasfixture.h"

#include "core/dados.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/testing/driver.h"
#include "registers/cadpessoa.h"
#include "registers/pessoas.h"
#include "support/tempdir.h"
#include "ui_cadpessoa.h"
#include "ui_pessoas.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

using namespace ui::testing;

static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The text of a PDF, as pdftotext reads it.
QString textoDoPdf(const QString &pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Copies the program's report templates into the test's program folder.
void copiaModelos(const QString &destino) {
  QDir().mkpath(destino + QStringLiteral("/Relatorio"));
  const QDir origem(testSourcePath(QStringLiteral("../resources/Relatorio")));
  for (const QString &f : origem.entryList({QStringLiteral("*.trep")}))
    QFile::copy(origem.filePath(f), destino + QStringLiteral("/Relatorio/") + f);
}

class ListaPessoas : public PessoasTest {
protected:
  void SetUp() override {
    PessoasTest::SetUp();
    ui::setRightCheck({});
    copiaModelos(dir());
  }
  void TearDown() override {
    tela.reset();
    TfrmPessoas::MostraCadastro = [](TfrmCadPessoa &f) { f.showModal(); };
    TfrmPessoas::MostraRelatorio = {};
    TfrmPessoas::AbrirCreditos = {};
    PessoasTest::TearDown();
  }
  void semeia() {
    pessoa(1, "CONSUMIDOR FINAL");
    pessoa(2, "ANA CLIENTE", "CNPJ, MUNICIPIO, UF", "'111.444.777-35', 'SÃO PAULO', 'SP'");
    pessoa(3, "BRUNO FUNCIONARIO");
    executa("UPDATE PESSOA SET CLI = 'N', FUN = 'S' WHERE CODIGO = 3");
    pessoa(4, "CARLOS FORNECEDOR", "MUNICIPIO, UF", "'FORTALEZA', 'CE'");
    executa("UPDATE PESSOA SET CLI = 'N', FORN = 'S' WHERE CODIGO = 4");
    pessoa(5, "DORA ADMINISTRADORA");
    executa("UPDATE PESSOA SET CLI = 'N', ADM = 'S' WHERE CODIGO = 5");
    pessoa(6, "EVA PARCEIRA");
    executa("UPDATE PESSOA SET PARC = 'S' WHERE CODIGO = 6");
    pessoa(7, "IVO INATIVO");
    executa("UPDATE PESSOA SET ATIVO = 'N' WHERE CODIGO = 7");
    pessoa(8, "ANA DE OUTRA EMPRESA");
    executa("UPDATE PESSOA SET EMPRESA = 2 WHERE CODIGO = 8");
    pessoa(9, "JOANA D'ARC CLIENTE");
  }
  TfrmPessoas &abre() {
    tela = std::make_unique<TfrmPessoas>();
    showActive(tela.get());
    return *tela;
  }
  QStringList codigos() {
    QStringList r;
    for (int i = 0; i < tela->ui->grdPessoas->rowCount(); ++i)
      r << tela->ui->grdPessoas->item(i, 0)->text();
    return r;
  }
  void clicaTitulo(int coluna) {
    QHeaderView *h = tela->ui->grdPessoas->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(coluna) + 5, 5));
  }
  void busca(const QString &texto) {
    QLineEdit *e = tela->ui->edtLocalizar;
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    typeText(e, texto);
  }
  std::unique_ptr<TfrmPessoas> tela;
};

} // namespace

// The kind and situation tabs and the search find the company's people, newest first on opening.
TEST_F(ListaPessoas, TabsAndSearchFindTheExpectedCodes) {
  semeia();
  abre();
  EXPECT_EQ(tela->windowTitle(), "Contatos");
  EXPECT_EQ(tela->vOrdem, " DESC");
  EXPECT_EQ(codigos(), (QStringList{"9", "6", "2", "1"}));
  clicaTitulo(0); // ascending now
  const struct {
    int tipo, situacao, coluna;
    const char *texto;
    QStringList esperados;
  } casos[] = {
      {0, 0, 0, "", {"1", "2", "6", "9"}},
      {1, 0, 0, "", {"3"}},
      {2, 0, 0, "", {"4"}},
      {3, 0, 0, "", {"5"}},
      {4, 0, 0, "", {"6"}},
      {5, 0, 0, "", {"1", "2", "3", "4", "5", "6", "9"}},
      {0, 1, 0, "", {"7"}},
      {5, 2, 0, "", {"1", "2", "3", "4", "5", "6", "7", "9"}},
      {5, 2, 0, "4", {"4"}},
      {5, 2, 0, "A4", {"4"}}, // only digits go into the box while searching by code
      {5, 2, 1, "ANA", {"2"}},
      {5, 2, 1, "ana", {"2"}},
      {5, 2, 1, "CLIENTE", {}}, // names match from the start
      {5, 2, 1, "JOANA D'", {"9"}},
      {5, 2, 1, "' OR ''='", {}},
      {5, 2, 3, "111.444", {"2"}},
      {5, 2, 6, "FORT", {"4"}},
      {5, 2, 7, "CE", {"4"}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(QString(QString::fromUtf8(c.texto) + QStringLiteral(" / ") + QString::number(c.tipo)).toStdString());
    tela->ui->tbsTipo->setCurrentIndex(c.tipo);
    tela->ui->tbsSituacao->setCurrentIndex(c.situacao);
    if (tela->idx != c.coluna) clicaTitulo(c.coluna);
    busca(QString::fromUtf8(c.texto));
    EXPECT_EQ(codigos(), c.esperados);
  }
  // With the company's search-anywhere setting, names match in the middle too.
  executa("UPDATE EMPRESA SET PESQUISA_POR_PARTE = 'S' WHERE CODIGO = 1");
  clicaTitulo(1);
  busca("CLIENTE");
  EXPECT_EQ(codigos(), (QStringList{"2", "9"}));
  shotPoint(tela.get(), QStringLiteral("frmPessoas"));
}

// The same title twice turns the order around; another title starts ascending.
TEST_F(ListaPessoas, TitlesSortTheList) {
  semeia();
  abre();
  clicaTitulo(1);
  EXPECT_EQ(tela->vOrdem, " ASC");
  EXPECT_EQ(codigos().first(), "2");
  EXPECT_EQ(tela->ui->grpLocalizar->title(), "F6 | Localizar <<Nome/Razão>>");
  EXPECT_EQ(tela->ui->grdPessoas->horizontalHeaderItem(1)->text(), ">>Nome/Razão");
  clicaTitulo(1);
  EXPECT_EQ(tela->vOrdem, " DESC");
  EXPECT_EQ(codigos().first(), "9");
  clicaTitulo(2);
  EXPECT_EQ(tela->vOrdem, " ASC");
  EXPECT_EQ(tela->ui->grdPessoas->horizontalHeaderItem(1)->text(), "Nome/Razão");
}

// An empty register gets the final consumer when the list opens.
TEST_F(ListaPessoas, EmptyRegisterGetsTheFinalConsumer) {
  abre();
  EXPECT_EQ(codigos(), QStringList{"1"});
  EXPECT_EQ(lido("SELECT RAZAO FROM PESSOA WHERE CODIGO = 1"), "CONSUMIDOR FINAL");
  EXPECT_EQ(lido("SELECT CLI || ATIVO || ISENTO || TIPO FROM PESSOA WHERE CODIGO = 1"), "SS2FÍSICA");
  EXPECT_EQ(lido("SELECT EMPRESA FROM PESSOA WHERE CODIGO = 1"), "1");
}

// F2 registers a person through the register window; F3 changes the current one; F5 keeps the cursor.
TEST_F(ListaPessoas, NewChangeAndRefresh) {
  semeia();
  abre();
  TfrmPessoas::MostraCadastro = [this](TfrmCadPessoa &f) {
    showActive(&f);
    auto digita = [](QLineEdit *e, const QString &t) {
      e->setFocus();
      e->selectAll();
      typeText(e, t);
    };
    digita(f.ui->edtRazao, "NOVA PESSOA");
    digita(f.ui->edtEndereco, "RUA B");
    digita(f.ui->edtNumero, "5");
    digita(f.ui->edtBairro, "CENTRO");
    digita(f.ui->edtCEP, "01310100");
    msgs->expectWarning("ATENÇÃO ! O xml da nfe é enviado por e-mail");
    pressKey(&f, Qt::Key_F5);
  };
  pressKey(tela.get(), Qt::Key_F2);
  EXPECT_EQ(lido("SELECT CODIGO FROM PESSOA WHERE RAZAO = 'NOVA PESSOA'"), "10");
  EXPECT_EQ(lido("SELECT REGIME_TRIBUTARIO || TECNICO || ATENDENTE FROM PESSOA WHERE CODIGO = 10"), "SIMPLESNN");
  EXPECT_TRUE(codigos().contains("10"));

  // Change the person under the cursor.
  executa("UPDATE PESSOA SET ENDERECO = 'RUA C', NUMERO = '1', BAIRRO = 'SE', CEP = '01001000', CODMUN = 3550308, "
          "ISENTO = '2', REGIME_TRIBUTARIO = 'SIMPLES', EMAIL1 = 'ana@exemplo.com.br' WHERE CODIGO = 2");
  pressKey(tela.get(), Qt::Key_F5);
  const int linha = int(codigos().indexOf("2"));
  tela->ui->grdPessoas->setCurrentCell(linha, 0);
  TfrmPessoas::MostraCadastro = [](TfrmCadPessoa &f) {
    showActive(&f);
    f.ui->edtFantasia->setFocus();
    f.ui->edtFantasia->selectAll();
    typeText(f.ui->edtFantasia, "ANINHA");
    pressKey(&f, Qt::Key_F5);
  };
  pressKey(tela.get(), Qt::Key_F3);
  EXPECT_EQ(lido("SELECT FANTASIA FROM PESSOA WHERE CODIGO = 2"), "ANINHA");
  EXPECT_EQ(tela->ui->grdPessoas->item(tela->ui->grdPessoas->currentRow(), 2)->text(), "ANINHA");

  executa("UPDATE PESSOA SET RAZAO = 'ANA ALTERADA' WHERE CODIGO = 2");
  pressKey(tela.get(), Qt::Key_F5);
  const int atual = tela->ui->grdPessoas->currentRow();
  EXPECT_EQ(tela->ui->grdPessoas->item(atual, 0)->text(), "2");
  EXPECT_EQ(tela->ui->grdPessoas->item(atual, 1)->text(), "ANA ALTERADA");
}

// Without the rights the new and change buttons are hidden, and so are their keys.
TEST_F(ListaPessoas, RightsHideNewAndChange) {
  semeia();
  ui::setRightCheck(
      [](const QString &direito) { return direito != QLatin1String("INCLUIR") && direito != QLatin1String("EDITAR"); });
  abre();
  EXPECT_FALSE(tela->actionButton("btnNovo")->isVisible());
  EXPECT_FALSE(tela->actionButton("btnAlterar")->isVisible());
  bool aberto = false;
  TfrmPessoas::MostraCadastro = [&aberto](TfrmCadPessoa &) { aberto = true; };
  pressKey(tela.get(), Qt::Key_F2);
  pressKey(tela.get(), Qt::Key_F3);
  QTest::mouseDClick(tela->ui->grdPessoas->viewport(), Qt::LeftButton, {},
                     tela->ui->grdPessoas->visualItemRect(tela->ui->grdPessoas->item(0, 1)).center());
  EXPECT_FALSE(aberto);
  ui::setRightCheck({});
}

// Delete asks, needs a supervisor, and refuses the final consumer and customers with sales.
TEST_F(ListaPessoas, DeleteIsGuarded) {
  semeia();
  executa("INSERT INTO VENDAS_MASTER (CODIGO, ID_CLIENTE, SITUACAO, TOTAL) VALUES (1, 6, 'F', 10)");
  abre();
  clicaTitulo(0);
  auto vaiPara = [this](const char *codigo) {
    tela->ui->grdPessoas->setCurrentCell(int(codigos().indexOf(QString::fromLatin1(codigo))), 0);
    tela->ui->grdPessoas->setFocus();
  };
  vaiPara("2");
  msgs->answerConfirmation(false, "Tem certeza que deseja excluir esse registro?");
  pressKey(tela.get(), Qt::Key_Delete);
  EXPECT_EQ(lido("SELECT COUNT(*) FROM PESSOA WHERE CODIGO = 2"), "1");

  vaiPara("1");
  msgs->answerConfirmation(true, "Tem certeza");
  msgs->expectWarning(
      "Para o sistema funcionar de forma correta,\no cliente \"Consumidor Final\" não pode ser excluído!");
  pressKey(tela.get(), Qt::Key_Delete);
  vaiPara("6");
  msgs->answerConfirmation(true, "Tem certeza");
  msgs->expectWarning("Esse cliente possui movimentações e não pode ser excluído!");
  pressKey(tela.get(), Qt::Key_Delete);
  EXPECT_EQ(lido("SELECT COUNT(*) FROM PESSOA WHERE CODIGO IN (1, 6)"), "2");

  vaiPara("2");
  msgs->answerConfirmation(true, "Tem certeza");
  pressKey(tela.get(), Qt::Key_Delete);
  EXPECT_EQ(lido("SELECT COUNT(*) FROM PESSOA WHERE CODIGO = 2"), "0");
  EXPECT_FALSE(codigos().contains("2"));
}

// F7 tells when the customer has no credit movements; otherwise the credit window opens.
TEST_F(ListaPessoas, CreditsKey) {
  semeia();
  executa("INSERT INTO CLIENTE_CREDITO (CODIGO, FK_CLIENTE, TIPO, VALOR) VALUES (1, 2, 'C', 15)");
  abre();
  clicaTitulo(0);
  tela->ui->grdPessoas->setCurrentCell(0, 0);
  msgs->expectInformation("Cliente sem movimentação de crédito.");
  pressKey(tela.get(), Qt::Key_F7);
  int aberto = 0;
  TfrmPessoas::AbrirCreditos = [&aberto](int cliente, QWidget *) { aberto = cliente; };
  tela->ui->grdPessoas->setCurrentCell(1, 0);
  pressKey(tela.get(), Qt::Key_F7);
  EXPECT_EQ(aberto, 2);
}

// F4 prints the list through its template with the choices as PARAMETRO; an empty list or a missing template is told.
TEST_F(ListaPessoas, PrintsTheList) {
  semeia();
  abre();
  QString texto;
  TfrmPessoas::MostraRelatorio = [&texto](const QString &arquivo, QWidget *) { texto = textoDoPdf(arquivo); };
  clicaTitulo(1);
  busca("ANA");
  pressKey(tela.get(), Qt::Key_F4);
  ASSERT_FALSE(texto.isEmpty());
  EXPECT_TRUE(texto.contains("LOJA MATRIZ LTDA")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("TIPO:Clientes | SITUAÇÃO:Ativos | FILTRO:ANA | ORDENADO: Nome/Razão"))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains("ANA CLIENTE"));
  EXPECT_TRUE(texto.contains("111.444.777-35"));
  EXPECT_FALSE(texto.contains("EVA PARCEIRA"));

  busca("NINGUEM");
  msgs->expectWarning("Informações não encontradas!");
  pressKey(tela.get(), Qt::Key_F4);

  busca("");
  QFile::remove(dir() + QStringLiteral("/Relatorio/RelPessoas.trep"));
  msgs->expectError("Arquivo Relatório não encontrado!");
  pressKey(tela.get(), Qt::Key_F4);
}
