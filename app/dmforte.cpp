#include "dmforte.h"

TdmForte *dmForte = nullptr;

TdmForte::TdmForte(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("dmForte"));
  // As designed: our-number of up to 10 digits, interest with 2 decimals,
  // registration by the include operation, version 1.2.
  VORuBoleto.Banco.TamanhoMaximoNossoNum = 10;
  VORuBoleto.Banco.CasasDecimaisMoraJuros = 2;
  VORuBoleto.Configuracoes.WebService.Operacao = boleto::tpInclui;
  VORuBoleto.Configuracoes.WebService.Versao = QStringLiteral("1.2");
  dmForte = this;
}

TdmForte::~TdmForte() {
  if (dmForte == this) dmForte = nullptr;
}
