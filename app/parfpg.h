#pragma once
// Sales per payment method of a period: the totals per method, or every
// payment with its sale, till and operator.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmParFPG;
}

class TfrmParFPG : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParFPG(QWidget *parent = nullptr);
  ~TfrmParFPG() override;

  void btnImpClick();
  QString Parametro() const;

protected:
  void showEvent(QShowEvent *event) override;

private:
  std::unique_ptr<Ui::frmParFPG> ui_;
  std::unique_ptr<db::Query> qryFPG_;
};
