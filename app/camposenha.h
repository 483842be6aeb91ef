#pragma once
// A password box as the login, users and password-change screens use it:
// masked, typed in upper case, never filled from what is stored.
#include "core/senhas.h"

#include <QLineEdit>

class TCampoSenha : public QLineEdit {
  Q_OBJECT
public:
  explicit TCampoSenha(const QString &name, int maxLength = TamanhoMaximoSenha, QWidget *parent = nullptr);
  // As a Designer form places it (its object name and length come from the form).
  explicit TCampoSenha(QWidget *parent = nullptr);
  // Shows or masks what has been typed.
  void setExibir(bool exibir) { setEchoMode(exibir ? QLineEdit::Normal : QLineEdit::Password); }
};
