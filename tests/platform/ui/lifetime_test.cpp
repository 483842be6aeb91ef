// A dataset, its data source, a grid, a control and a lookup list may be
// destroyed in any order: whoever stays behind must not touch the one gone.
// (The sanitizer build turns any such touch into a failure.)
#include "uidb.h"

#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QWidget>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {

enum Part { Dataset, Source, Grid, Edit, LookupList, PartCount };

class Lifetime : public UiDbTest {};

QString orderName(const std::array<int, PartCount> &order) {
  static const char *names[] = {"dataset", "source", "grid", "edit", "list"};
  QStringList r;
  for (int p : order)
    r << names[p];
  return r.join(" > ");
}

} // namespace

TEST_F(Lifetime, EveryOrderOfDestructionLeavesTheSurvivorsUsable) {
  std::array<int, PartCount> order{Dataset, Source, Grid, Edit, LookupList};
  int orders = 0;
  do {
    SCOPED_TRACE(orderName(order).toStdString());
    auto qry = std::make_unique<db::Query>(conn());
    qry->SetSQL("SELECT CODIGO, DESCRICAO FROM GRUPO ORDER BY CODIGO");
    auto list = std::make_unique<db::Query>(conn());
    list->SetSQL("SELECT CODIGO, DESCRICAO FROM GRUPO ORDER BY DESCRICAO");
    QWidget window;
    auto source = std::make_unique<ui::DataSource>(qry.get());
    auto grid = std::make_unique<ui::DBGrid>(source.get(), &window);
    ui::GridColumn codigo, descricao;
    codigo.field = "CODIGO";
    descricao.field = "DESCRICAO";
    grid->setColumns({codigo, descricao});
    auto edit = std::make_unique<ui::DBEdit>(source.get(), "DESCRICAO", &window);
    auto combo = std::make_unique<ui::DBLookupCombo>(source.get(), "CODIGO", &window);
    combo->setList(list.get(), "CODIGO", "DESCRICAO");
    qry->Open();
    ASSERT_EQ(grid->rowCount(), 2);
    ASSERT_EQ(edit->text(), "BEBIDAS");

    for (int p : order) {
      switch (p) {
      case Dataset:
        qry.reset();
        if (source) {
          EXPECT_EQ(source->dataSet(), nullptr);
        }
        if (grid) {
          EXPECT_EQ(grid->rowCount(), 0);
        }
        if (edit) {
          EXPECT_EQ(edit->field(), nullptr);
        }
        break;
      case Source:
        source.reset();
        if (grid) {
          EXPECT_EQ(grid->rowCount(), 0);
        }
        if (edit) {
          EXPECT_EQ(edit->dataSource(), nullptr);
        }
        if (qry) qry->Next(); // tells its observers: none may be the source gone
        break;
      case Grid:
        grid.reset();
        if (qry) qry->First();
        break;
      case Edit:
        edit.reset();
        if (qry) qry->Refresh();
        break;
      case LookupList:
        list.reset();
        if (combo) combo->reloadList(); // a list gone reads as an empty list
        EXPECT_EQ(combo->count(), 0);
        break;
      }
      // What is left still answers.
      if (grid) grid->cellText(0, 1);
      if (edit) edit->refresh();
      combo->refresh();
    }
    ++orders;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(orders, 120);
}

TEST_F(Lifetime, DetailOutlivesItsMasterAndAGuardedPointerTurnsNull) {
  auto detail = std::make_unique<db::Query>(conn());
  detail->SetSQL("SELECT NOME FROM PRODUTO WHERE FK_GRUPO = :CODIGO");
  db::QueryPointer guarded;
  {
    db::Query master(conn());
    master.SetSQL("SELECT CODIGO FROM GRUPO ORDER BY CODIGO");
    guarded = &master;
    EXPECT_EQ(guarded.get(), &master);
    master.Open();
    detail->SetMasterSource(&master, "CODIGO");
    detail->Open();
    EXPECT_FALSE(detail->IsEmpty());
  }
  EXPECT_FALSE(guarded);
  // The detail neither follows nor detaches from the master gone.
  detail->Close();
  detail->ParamByName("CODIGO").SetAsInteger(20);
  detail->Open();
  detail->SetMasterSource(nullptr, {});
  detail.reset();
}
