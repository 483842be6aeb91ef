#include "embalagem.h"

TfrmEmbalagem *frmEmbalagem = nullptr;

TfrmEmbalagem::TfrmEmbalagem(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmEmbalagem"));
  frmEmbalagem = this;
}

TfrmEmbalagem::~TfrmEmbalagem() {
  if (frmEmbalagem == this) frmEmbalagem = nullptr;
}
