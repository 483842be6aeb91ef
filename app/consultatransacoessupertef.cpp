#include "consultatransacoessupertef.h"

TfrmConsultaTransacoesSuperTEF *frmConsultaTransacoesSuperTEF = nullptr;

TfrmConsultaTransacoesSuperTEF::TfrmConsultaTransacoesSuperTEF(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmConsultaTransacoesSuperTEF"));
  frmConsultaTransacoesSuperTEF = this;
}

TfrmConsultaTransacoesSuperTEF::~TfrmConsultaTransacoesSuperTEF() {
  if (frmConsultaTransacoesSuperTEF == this) frmConsultaTransacoesSuperTEF = nullptr;
}
