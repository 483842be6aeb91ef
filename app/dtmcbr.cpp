#include "dtmcbr.h"

TdtmCBR *dtmCBR = nullptr;

TdtmCBR::TdtmCBR(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("dtmCBR"));
  dtmCBR = this;
}

TdtmCBR::~TdtmCBR() {
  if (dtmCBR == this) dtmCBR = nullptr;
}
