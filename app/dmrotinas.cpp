#include "dmrotinas.h"

TDMRotinas *DMRotinas = nullptr;

TDMRotinas::TDMRotinas(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("DMRotinas"));
  DMRotinas = this;
}

TDMRotinas::~TDMRotinas() {
  if (DMRotinas == this) DMRotinas = nullptr;
}
