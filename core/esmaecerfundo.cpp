#include "esmaecerfundo.h"

Tform_esmaecer_fundo::Tform_esmaecer_fundo(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("form_esmaecer_fundo"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#form_esmaecer_fundo { background: black; }"));
  setWindowOpacity(210.0 / 255.0);
  setWindowState(Qt::WindowMaximized);
}
