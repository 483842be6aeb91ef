#pragma once
// The logged-in user replaces his own password.
#include "platform/ui/form.h"

class TCampoSenha;

class TFrmTrocaSenha : public ui::Form {
  Q_OBJECT
public:
  explicit TFrmTrocaSenha(QWidget *parent = nullptr);

  void btnGravarClick();
  void btnSairClick();

  TCampoSenha *edtSenhaAtual;
  TCampoSenha *edtNovaSenha;
  TCampoSenha *edtConfirmar;
};
