#include "dadosweb.h"

TDadosWeb *DadosWeb = nullptr;

TDadosWeb::TDadosWeb(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("DadosWeb"));
  DadosWeb = this;
}

TDadosWeb::~TDadosWeb() {
  if (DadosWeb == this) DadosWeb = nullptr;
}
