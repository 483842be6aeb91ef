#pragma once
// The current company's products whose sale price changed in a period, by
// shelf location, for relabelling.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmPrecoAlterado;
}

class TfrmPrecoAlterado : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmPrecoAlterado(QWidget *parent = nullptr);
  ~TfrmPrecoAlterado() override;

  void btnImpClick();
  QString Parametro() const;

private:
  std::unique_ptr<Ui::frmPrecoAlterado> ui_;
  std::unique_ptr<db::Query> qryProduto_;
};
