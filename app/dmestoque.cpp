#include "dmestoque.h"

TDMEstoque *DMEstoque = nullptr;

TDMEstoque::TDMEstoque(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("DMEstoque"));
  DMEstoque = this;
}

TDMEstoque::~TDMEstoque() {
  if (DMEstoque == this) DMEstoque = nullptr;
}
