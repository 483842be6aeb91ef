#include "frmgrupo.h"
#include "uidb.h"

#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class RegisterForm : public UiDbTest {
protected:
  // The groups as another terminal reads them from the database.
  QStringList stored() {
    auto other = newConnection();
    db::Query q(*other);
    q.Open("SELECT CODIGO, DESCRICAO FROM GRUPO ORDER BY CODIGO");
    QStringList rows;
    for (; !q.Eof(); q.Next())
      rows << q.FieldByName("CODIGO").AsString() + "=" + q.FieldByName("DESCRICAO").AsString();
    return rows;
  }

  QStringList gridColumn(TfrmGrupo &f, int column) {
    QStringList out;
    for (int r = 0; r < f.DBGrid->rowCount(); ++r)
      out << f.DBGrid->cellText(r, column);
    return out;
  }

  void clickTitle(TfrmGrupo &f, int column) {
    QHeaderView *h = f.DBGrid->view()->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(column) + 10, h->height() / 2));
  }

  void selectRow(TfrmGrupo &f, int row) {
    QTableView *v = f.DBGrid->view();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(row, 1)).center());
  }
};

} // namespace

TEST_F(RegisterForm, NewTypeSaveEditSortAndDeleteWithConfirmation) {
  TfrmGrupo f(conn());
  showActive(&f);
  ScriptedMessages messages;
  ASSERT_EQ(gridColumn(f, 1), (QStringList{"BEBIDAS", "LIMPEZA"}));
  EXPECT_EQ(f.DBGrid->footerText(0), "2");

  // New, typed in lower case, saved with F5.
  pressKey(&f, Qt::Key_F2);
  EXPECT_EQ(focused(&f), f.edtDescricao);
  QTest::keyClicks(f.edtDescricao, "ferragens");
  EXPECT_EQ(f.edtDescricao->text(), "FERRAGENS");
  pressKey(&f, Qt::Key_F5);
  EXPECT_EQ(stored(), (QStringList{"1=FERRAGENS", "10=BEBIDAS", "20=LIMPEZA"}));
  EXPECT_EQ(f.qryGrupo().State(), db::DatasetState::Browse);
  EXPECT_EQ(f.DBGrid->rowCount(), 3);
  EXPECT_EQ(f.DBGrid->footerText(0), "3");

  // Saving without a description is refused with a message, and Esc cancels.
  clickButton(&f, "Novo");
  messages.expectWarning("Informe a descrição");
  pressKey(&f, Qt::Key_F5);
  EXPECT_EQ(f.qryGrupo().State(), db::DatasetState::Insert);
  pressKey(&f, Qt::Key_Escape);
  EXPECT_EQ(f.qryGrupo().State(), db::DatasetState::Browse);
  EXPECT_EQ(stored().size(), 3);
  EXPECT_TRUE(f.isVisible());

  // Edit the row picked in the grid.
  const int limpeza = gridColumn(f, 1).indexOf("LIMPEZA");
  selectRow(f, limpeza);
  EXPECT_EQ(f.edtDescricao->text(), "LIMPEZA");
  pressKey(&f, Qt::Key_F3);
  f.edtDescricao->selectAll();
  QTest::keyClicks(f.edtDescricao, "limpeza pesada");
  EXPECT_EQ(f.DBGrid->cellText(limpeza, 1), "LIMPEZA PESADA"); // the grid shows the row being typed
  pressKey(&f, Qt::Key_F5);
  EXPECT_EQ(stored(), (QStringList{"1=FERRAGENS", "10=BEBIDAS", "20=LIMPEZA PESADA"}));

  // A click on a title sorts by that column; a second click reverses it.
  clickTitle(f, 1);
  EXPECT_EQ(gridColumn(f, 1), (QStringList{"BEBIDAS", "FERRAGENS", "LIMPEZA PESADA"}));
  EXPECT_TRUE(f.qryGrupo().FinalSQL().contains("ORDER BY DESCRICAO"));
  clickTitle(f, 1);
  EXPECT_EQ(gridColumn(f, 1), (QStringList{"LIMPEZA PESADA", "FERRAGENS", "BEBIDAS"}));
  EXPECT_TRUE(f.qryGrupo().FinalSQL().contains("ORDER BY DESCRICAO DESC"));
  clickTitle(f, 0);
  EXPECT_EQ(gridColumn(f, 0), (QStringList{"1", "10", "20"}));
  EXPECT_EQ(f.DBGrid->sortColumn(), 0);
  EXPECT_FALSE(f.DBGrid->sortDescending());

  shotPoint(&f, "frmGrupo");

  // Delete asks first: "Não" keeps the row, "Sim" removes it.
  selectRow(f, 1);
  ASSERT_EQ(f.edtDescricao->text(), "BEBIDAS");
  messages.answerConfirmation(false, "Deseja excluir o grupo BEBIDAS?");
  pressKey(&f, Qt::Key_F4);
  EXPECT_EQ(stored().size(), 3);
  messages.answerConfirmation(true, "Deseja excluir o grupo BEBIDAS?");
  pressKey(&f, Qt::Key_F4);
  EXPECT_EQ(stored(), (QStringList{"1=FERRAGENS", "20=LIMPEZA PESADA"}));
  EXPECT_EQ(gridColumn(f, 1), (QStringList{"FERRAGENS", "LIMPEZA PESADA"}));

  // Esc while browsing closes the screen.
  pressKey(&f, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
}

TEST_F(RegisterForm, DeleteIsHiddenWithoutTheRightAndItsKeyDoesNothing) {
  ui::setRightCheck([](const QString &right) { return right != "EXCLUIR_GRUPO"; });
  TfrmGrupo f(conn());
  ui::setRightCheck({});
  showActive(&f);
  ScriptedMessages messages; // any box would fail the test
  EXPECT_FALSE(f.actionButton("btnExcluir")->isVisible());
  pressKey(&f, Qt::Key_F4);
  EXPECT_EQ(stored().size(), 2);
}
