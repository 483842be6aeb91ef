#pragma once
// The logged-in user replaces his own password.
#include "platform/ui/form.h"

#include <memory>

class TCampoSenha;
namespace Ui {
class FrmTrocaSenha;
}

class TFrmTrocaSenha : public ui::Form {
  Q_OBJECT
public:
  explicit TFrmTrocaSenha(QWidget *parent = nullptr);
  ~TFrmTrocaSenha() override;

  void btnGravarClick();
  void btnSairClick();

  TCampoSenha *edtSenhaAtual;
  TCampoSenha *edtNovaSenha;
  TCampoSenha *edtConfirmar;

private:
  std::unique_ptr<Ui::FrmTrocaSenha> ui_;
};
