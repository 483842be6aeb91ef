#pragma once
// The quote history of a period, by seller, client and company.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmParOrcamento;
}

class TfrmParOrcamento : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParOrcamento(QWidget *parent = nullptr);
  ~TfrmParOrcamento() override;

  void btnImpClick();
  QString Parametro() const;

private:
  std::unique_ptr<Ui::frmParOrcamento> ui_;
  std::unique_ptr<db::Query> qryOrcamento_;
};
