#include "dmpdv.h"

TdmPDV *dmPDV = nullptr;

TdmPDV::TdmPDV(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("dmPDV"));
  dmPDV = this;
}

TdmPDV::~TdmPDV() {
  if (dmPDV == this) dmPDV = nullptr;
}
