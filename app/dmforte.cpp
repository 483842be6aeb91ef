#include "dmforte.h"

TdmForte *dmForte = nullptr;

TdmForte::TdmForte(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("dmForte"));
  dmForte = this;
}

TdmForte::~TdmForte() {
  if (dmForte == this) dmForte = nullptr;
}
