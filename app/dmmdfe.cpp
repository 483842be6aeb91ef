#include "dmmdfe.h"

TDmMDFe *DmMDFe = nullptr;

TDmMDFe::TDmMDFe(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("DmMDFe"));
  DmMDFe = this;
}

TDmMDFe::~TDmMDFe() {
  if (DmMDFe == this) DmMDFe = nullptr;
}
