#include "dmsupertef.h"

TDMSuperTEF *DMSuperTEF = nullptr;

TDMSuperTEF::TDMSuperTEF(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("DMSuperTEF"));
  DMSuperTEF = this;
}

TDMSuperTEF::~TDMSuperTEF() {
  if (DMSuperTEF == this) DMSuperTEF = nullptr;
}
