#pragma once
// "Tabela de ICMS": the interstate rate matrix, one row per state of origin
// and one column per destination. Rates are changed in place by users with
// the edit right; rows are never added or removed here.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace ui {
class DataSource;
class DBGrid;
} // namespace ui
namespace Ui {
class FrmICMS;
}
class QLineEdit;

class TFrmICMS : public ui::Form {
  Q_OBJECT
public:
  explicit TFrmICMS(QWidget *parent = nullptr);
  ~TFrmICMS() override;

  void FormShow();
  // Reopens the list with the rows whose origin starts with the search text.
  void edtLocChange();

  std::unique_ptr<db::Query> qryICMS;
  ui::DataSource *dsICMS = nullptr;
  ui::DBGrid *DBGrid1 = nullptr;
  QLineEdit *edtLoc = nullptr;

protected:
  void showEvent(QShowEvent *event) override;
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  bool previewKey(QObject *receiver, QKeyEvent *event) override;

private:
  std::unique_ptr<Ui::FrmICMS> ui_;
  bool mostrado_ = false;
};
