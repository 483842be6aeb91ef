#pragma once
// Picks an operator's till shift of a day and opens its summary for viewing.
#include "platform/ui/form.h"

#include <memory>

namespace Ui {
class frmParResumoCaixa;
}

class TfrmParResumoCaixa : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParResumoCaixa(QWidget *parent = nullptr);
  ~TfrmParResumoCaixa() override;

  void btnImpClick();
  // Reloads the shifts of the chosen user on the chosen date.
  void CbUsuarioExit();

private:
  std::unique_ptr<Ui::frmParResumoCaixa> ui_;
};
