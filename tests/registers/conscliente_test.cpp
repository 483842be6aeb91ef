#include "pessoasfixture.h"

#include "core/dados.h"
#include "platform/ui/testing/driver.h"
#include "registers/conscliente.h"
#include "ui_conscliente.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

using namespace ui::testing;

static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class ConsCliente : public PessoasTest {
protected:
  void SetUp() override {
    PessoasTest::SetUp();
    pessoa(1, "CONSUMIDOR FINAL");
    pessoa(2, "MARIA D'AVILA", "CNPJ, MUNICIPIO", "'111.444.777-35', 'SÃO PAULO'");
    pessoa(3, "JOSE DA SILVA", "MUNICIPIO", "'FORTALEZA'");
    pessoa(4, "INATIVO DA SILVA");
    executa("UPDATE PESSOA SET ATIVO = 'N' WHERE CODIGO = 4");
    pessoa(5, "FORNECEDOR SILVA");
    executa("UPDATE PESSOA SET CLI = 'N', FORN = 'S' WHERE CODIGO = 5");
    pessoa(6, "SILVA DE OUTRA EMPRESA");
    executa("UPDATE PESSOA SET EMPRESA = 2 WHERE CODIGO = 6");
  }
  void TearDown() override {
    tela.reset();
    PessoasTest::TearDown();
  }
  TfrmConsCliente &abre() {
    tela = std::make_unique<TfrmConsCliente>();
    showActive(tela.get());
    return *tela;
  }
  QStringList codigos() {
    QStringList r;
    for (int i = 0; i < tela->ui->grdClientes->rowCount(); ++i)
      r << tela->ui->grdClientes->item(i, 0)->text();
    return r;
  }
  void clicaTitulo(int coluna) {
    QHeaderView *h = tela->ui->grdClientes->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(coluna) + 5, 5));
  }
  void busca(const QString &texto) {
    tela->ui->edtLocalizar->selectAll();
    QTest::keyClick(tela->ui->edtLocalizar, Qt::Key_Backspace);
    typeText(tela->ui->edtLocalizar, texto);
  }
  std::unique_ptr<TfrmConsCliente> tela;
};

} // namespace

// Only the active customers of the logged-in company are listed; each column filters as typed.
TEST_F(ConsCliente, SearchesByTheChosenColumn) {
  abre();
  EXPECT_EQ(tela->ui->edtEmpresa->text(), "LOJA MATRIZ LTDA");
  EXPECT_EQ(tela->ui->grpLocalizar->title(), "F6 | Localizar <<Código>>");
  EXPECT_EQ(codigos(), (QStringList{"1", "2", "3"}));
  const struct {
    int coluna;
    const char *texto;
    QStringList esperados;
  } casos[] = {
      {0, "3", {"3"}},          {0, "ABC", {}},
      {0, "", {"1", "2", "3"}}, {1, "silva", {"3"}}, // typed in upper case, anywhere in the name
      {1, "D'AV", {"2"}},                            // an apostrophe is matched as it stands
      {1, "' OR 1=1 --", {}},   {2, "CONSUMIDOR", {"1"}},
      {3, "444.777", {"2"}},    {6, "FORTAL", {"3"}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.texto);
    if (tela->idx != c.coluna) clicaTitulo(c.coluna);
    busca(QString::fromUtf8(c.texto));
    EXPECT_EQ(codigos(), c.esperados);
  }
  clicaTitulo(1);
  EXPECT_EQ(tela->ui->grpLocalizar->title(), "F6 | Localizar <<Razão/Nome>>");
  EXPECT_EQ(tela->ui->grdClientes->horizontalHeaderItem(1)->text(), ">>Razão/Nome");
  EXPECT_TRUE(tela->ui->grdClientes->horizontalHeaderItem(1)->font().bold());
  EXPECT_EQ(tela->ui->edtLocalizar->text(), "");
  shotPoint(tela.get(), QStringLiteral("frmConsCliente"));
}

// Enter takes the current customer; Esc also answers the one under the cursor; an empty list answers 0.
TEST_F(ConsCliente, TheCustomerUnderTheCursorIsTheAnswer) {
  abre();
  clicaTitulo(1);
  busca("JOSE");
  pressKey(tela.get(), Qt::Key_Return);
  EXPECT_FALSE(tela->isVisible());
  EXPECT_EQ(tela->result(), QDialog::Accepted);
  EXPECT_EQ(tela->iCodCliente, 3);
  EXPECT_EQ(tela->sRazao, "JOSE DA SILVA");
  EXPECT_EQ(tela->sFantasia, "JOSE DA SILVA");

  abre();
  tela->ui->grdClientes->setCurrentCell(1, 0);
  pressKey(tela.get(), Qt::Key_Escape);
  EXPECT_FALSE(tela->isVisible());
  EXPECT_EQ(tela->iCodCliente, 2);

  abre();
  clicaTitulo(1);
  busca("NINGUEM");
  pressKey(tela.get(), Qt::Key_Escape);
  EXPECT_EQ(tela->iCodCliente, 0);
  EXPECT_EQ(tela->sRazao, "");
}
