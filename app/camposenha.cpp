#include "camposenha.h"

TCampoSenha::TCampoSenha(const QString &name, int maxLength, QWidget *parent) : TCampoSenha(parent) {
  setObjectName(name);
  setMaxLength(maxLength);
}

TCampoSenha::TCampoSenha(QWidget *parent) : QLineEdit(parent) {
  setMaxLength(TamanhoMaximoSenha);
  setEchoMode(QLineEdit::Password);
  connect(this, &QLineEdit::textEdited, this, [this](const QString &t) {
    const QString upper = t.toUpper();
    if (upper == t) return;
    const int pos = cursorPosition();
    setText(upper);
    setCursorPosition(pos);
  });
}
