// The fiscal operation code register on a migrated database: searching,
// ordering by a title, editing with its check, and the edit right.
#include "registers/cfop.h"

#include "support/migrado.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class CFOPTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    DbTest::SetUp();
    exec("INSERT INTO EMPRESA (CODIGO, PESQUISA_POR_PARTE) VALUES (1, 'N')");
    exec("INSERT INTO EMPRESA (CODIGO, PESQUISA_POR_PARTE) VALUES (2, 'S')");
    exec("INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, MOV_ES, ATIVO, OPERACAO) VALUES "
         "(0, 'NENHUM', 'S', 'N', 'S', 'I')");
    exec("INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, MOV_ES, ATIVO, OPERACAO) VALUES "
         "(5102, 'VENDA DE MERCADORIA', 'S', 'S', 'S', 'I')");
    exec("INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, MOV_ES, ATIVO, OPERACAO) VALUES "
         "(6102, 'VENDA FORA DO ESTADO', 'S', 'S', 'S', 'E')");
    exec("INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, MOV_ES, ATIVO, OPERACAO) VALUES "
         "(1102, 'COMPRA PARA COMERCIALIZACAO', 'E', 'S', 'N', 'I')");
  }
  void TearDown() override {
    ui::setRightCheck({});
    DbTest::TearDown();
  }
  static QStringList codigos(TfrmCFOP &f) {
    QStringList r;
    db::Query &q = f.qryCFOP();
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName("CODIGO").AsString();
    q.First();
    return r;
  }
  static void procura(TfrmCFOP &f, const QString &texto) {
    auto *loc = find<QLineEdit>(&f, "edtLoc");
    loc->clear();
    QTest::keyClicks(loc, texto);
  }
  QString lido(const QString &sql) {
    auto outra = newConnection();
    db::Query q(*outra);
    q.Open(sql);
    const QString v = q.IsEmpty() ? QString() : q.Fields()[0]->AsString();
    q.Close();
    if (outra->InTransaction()) outra->Commit();
    return v;
  }
};

TEST_F(CFOPTest, SearchTabsAndTitleOrdering) {
  struct {
    int empresa;
    int titulo; // -1: none clicked
    const char *texto;
    int aba;
    QStringList esperado;
  } casos[] = {
      {1, -1, "", 0, {"1102", "5102", "6102"}}, // code 0 never shows
      {1, -1, "5102", 0, {"5102"}},
      {1, -1, "51", 0, {}},                     // the code is matched whole
      {1, -1, "", 1, {"5102", "6102"}},
      {1, -1, "", 2, {"1102"}},
      {1, 1, "VENDA", 0, {"5102", "6102"}},
      {1, 1, "FORA", 0, {}},                    // starts with, by default
      {2, 1, "FORA", 0, {"6102"}},              // contains, with search by part
      {2, 1, "venda", 2, {}},
  };
  for (const auto &c : casos) {
    TfrmCFOP f(conn(), c.empresa);
    showActive(&f);
    if (c.titulo >= 0) f.DBGrid1TitleClick(c.titulo);
    find<QTabWidget>(&f, "tabAtivos")->setCurrentIndex(c.aba);
    procura(f, QString::fromUtf8(c.texto));
    EXPECT_EQ(codigos(f), c.esperado) << c.texto << " aba " << c.aba;
  }

  TfrmCFOP f(conn(), 1);
  showActive(&f);
  auto *titulos = find<ui::DBGrid>(&f, "DBGrid1")->view()->horizontalHeader();
  auto clica = [&](int coluna) {
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(coluna) + 5, titulos->height() / 2));
  };
  clica(1);
  EXPECT_EQ(codigos(f), (QStringList{"1102", "5102", "6102"}));
  EXPECT_EQ(find<QGroupBox>(&f, "gbLocalizar")->title(), "F6 | Localizar <<Descrição>>");
  EXPECT_EQ(find<ui::DBGrid>(&f, "DBGrid1")->columns()[1].title, ">>Descrição");
  clica(1);
  EXPECT_EQ(codigos(f), (QStringList{"6102", "5102", "1102"}));
  clica(0);
  EXPECT_EQ(codigos(f), (QStringList{"1102", "5102", "6102"}));
  EXPECT_EQ(find<ui::DBGrid>(&f, "DBGrid1")->columns()[0].title, ">>Código");
  // Searching by code takes digits only.
  procura(f, "5a1b02");
  EXPECT_EQ(find<QLineEdit>(&f, "edtLoc")->text(), "5102");
}

TEST_F(CFOPTest, F3EditsAndF5SavesWithTheDescriptionCheck) {
  ScriptedMessages m;
  TfrmCFOP f(conn(), 1);
  runModal(&f, [&](ui::Form *form) {
    auto *paginas = find<QStackedWidget>(form, "pgcCFOP");
    procura(f, "6102");
    // Esc on the list does nothing.
    pressKey(form, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    pressKey(form, Qt::Key_F3);
    EXPECT_EQ(paginas->currentWidget()->objectName(), "tsCadastro");
    EXPECT_EQ(focused(form)->objectName(), "DESCRICAO");
    auto *descricao = find<QLineEdit>(form, "DESCRICAO");
    descricao->selectAll();
    QTest::keyClick(descricao, Qt::Key_Backspace);
    QTest::keyClicks(descricao, "   ");
    m.expectWarning("Digite o Descrição!");
    pressKey(form, Qt::Key_F5);
    EXPECT_EQ(paginas->currentWidget()->objectName(), "tsCadastro");
    EXPECT_EQ(focused(form)->objectName(), "DESCRICAO");
    descricao->selectAll();
    QTest::keyClicks(descricao, "venda interestadual");
    // From "SAÍDA" to "ENTRADA" and from "FORA DO ESTADO" to "DENTRO DO ESTADO".
    EXPECT_EQ(find<ui::DBComboBox>(form, "OPERACAO")->currentText(), "FORA DO ESTADO");
    QTest::keyClick(find<ui::DBComboBox>(form, "TIPO"), Qt::Key_Up);
    QTest::keyClick(find<ui::DBComboBox>(form, "OPERACAO"), Qt::Key_Up);
    find<ui::DBCheckBox>(form, "MOV_ES")->click();
    find<ui::DBCheckBox>(form, "ATIVO")->click();
    pressKey(form, Qt::Key_F5);
    EXPECT_EQ(paginas->currentWidget()->objectName(), "tsLista");
    EXPECT_EQ(focused(form)->objectName(), "edtLoc");
    // Esc on the edit page asks; No stays, Yes leaves without writing.
    pressKey(form, Qt::Key_F3);
    descricao->selectAll();
    QTest::keyClicks(descricao, "NAO GRAVAR");
    m.answerConfirmation(false, "");
    pressKey(form, Qt::Key_Escape);
    EXPECT_EQ(paginas->currentWidget()->objectName(), "tsCadastro");
    m.answerConfirmation(true, "");
    pressKey(form, Qt::Key_Escape);
    EXPECT_EQ(paginas->currentWidget()->objectName(), "tsLista");
    form->close();
  });
  EXPECT_EQ(lido("SELECT DESCRICAO || '|' || TIPO || '|' || OPERACAO || '|' || MOV_ES || '|' || ATIVO FROM CFOP "
                 "WHERE CODIGO = 6102"),
            "VENDA INTERESTADUAL|E|I|N|N");
  EXPECT_EQ(m.pending(), 0);
}

TEST_F(CFOPTest, WithoutTheEditRightNothingOpensTheEditPage) {
  ui::setRightCheck([](const QString &direito) { return direito != QLatin1String("EDITAR"); });
  TfrmCFOP f(conn(), 1);
  runModal(&f, [&](ui::Form *form) {
    EXPECT_TRUE(find<QPushButton>(form, "cxAlterar")->isHidden());
    pressKey(form, Qt::Key_F3);
    auto *grade = find<ui::DBGrid>(form, "DBGrid1")->view();
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(0, 1)).center());
    EXPECT_EQ(find<QStackedWidget>(form, "pgcCFOP")->currentWidget()->objectName(), "tsLista");
    form->close();
  });
}

} // namespace
