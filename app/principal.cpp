#include "principal.h"

#include <QApplication>

TfrmPrincipal *frmPrincipal = nullptr;

TfrmPrincipal::TfrmPrincipal(QWidget *parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmPrincipal"));
  setWindowTitle(QApplication::applicationDisplayName());
  resize(1024, 700);
  frmPrincipal = this;
}

TfrmPrincipal::~TfrmPrincipal() {
  if (frmPrincipal == this) frmPrincipal = nullptr;
}
