#pragma once
// The people whose birthday (day and month, any year) falls in a span of
// calendar days, listed with their phones and address, and the printed list.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace ui {
class DataSource;
}
namespace Ui {
class FrmAniversariante;
}

class TFrmAniversariante : public ui::Form {
  Q_OBJECT
public:
  explicit TFrmAniversariante(QWidget *parent = nullptr);
  ~TFrmAniversariante() override;

  db::Query &QryCons() { return *qryCons_; }
  void btnFiltrarClick();
  void btnImpClick();

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  std::unique_ptr<Ui::FrmAniversariante> ui_;
  std::unique_ptr<db::Query> qryCons_;
  ui::DataSource *dsCons_ = nullptr;
};
