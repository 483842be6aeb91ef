#include "dmsat.h"

TDMSat *DMSat = nullptr;

TDMSat::TDMSat(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("DMSat"));
  DMSat = this;
}

TDMSat::~TDMSat() {
  if (DMSat == this) DMSat = nullptr;
}
