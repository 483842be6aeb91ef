#pragma once
// The till journal of one day: the movements of the till accounts, by till
// and user.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmParDiario;
}

class TfrmParDiario : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParDiario(QWidget *parent = nullptr);
  ~TfrmParDiario() override;

  db::Query &qryDiario() { return *qryDiario_; }
  void btnImpClick();
  QString Parametro() const;

protected:
  void showEvent(QShowEvent *event) override;

private:
  std::unique_ptr<Ui::frmParDiario> ui_;
  std::unique_ptr<db::Query> qryDiario_;
};
