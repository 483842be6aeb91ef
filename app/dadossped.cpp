#include "dadossped.h"

TDadosSped *DadosSped = nullptr;

TDadosSped::TDadosSped(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("DadosSped"));
  DadosSped = this;
}

TDadosSped::~TDadosSped() {
  if (DadosSped == this) DadosSped = nullptr;
}
