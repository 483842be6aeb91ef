#pragma once
// The supervisor authorisation box: an active supervisor chooses himself and
// types his password; on a match the data module records who authorised.
#include "platform/ui/form.h"

#include <memory>

class QComboBox;
class QLineEdit;

namespace db {
class Query;
}
namespace Ui {
class FrmSupervisor;
}

class TFrmSupervisor : public ui::Form {
  Q_OBJECT
public:
  explicit TFrmSupervisor(QWidget *parent = nullptr);
  ~TFrmSupervisor() override;

  void LiberarClick();
  void FecharClick();

  QComboBox *cbUsuario;
  QLineEdit *Edit2;

protected:
  void changeEvent(QEvent *event) override;

private:
  std::unique_ptr<Ui::FrmSupervisor> ui_;
  std::unique_ptr<db::Query> qrySupervisores;
};
