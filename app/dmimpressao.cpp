#include "dmimpressao.h"

TDMImpressao *DMImpressao = nullptr;

TDMImpressao::TDMImpressao(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("DMImpressao"));
  DMImpressao = this;
}

TDMImpressao::~TDMImpressao() {
  if (DMImpressao == this) DMImpressao = nullptr;
}
