#include "dmcte.h"

TdmCTe *dmCTe = nullptr;

TdmCTe::TdmCTe(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("dmCTe"));
  dmCTe = this;
}

TdmCTe::~TdmCTe() {
  if (dmCTe == this) dmCTe = nullptr;
}
