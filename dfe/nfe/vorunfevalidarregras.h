#pragma once
// The offline check of an NF-e or NFC-e against the authorities' rejection
// rules: each broken rule adds one line, beginning with its rejection code,
// to Erros. The document is never changed.
#include "dfe/nfe/pcnnfe.h"

#include <QDateTime>
#include <QString>

namespace nfe {

class TNFeValidarRegras {
public:
  explicit TNFeValidarRegras(const TNFe &AOwner) : NFe(AOwner) {}

  const TNFe &NFe;
  TpcnVersaoDF VersaoDF = ve400;
  dfe::TVORuTipoAmbiente Ambiente = dfe::taHomologacao;
  // The component's emission-form code: 1 normal, 6 and 7 the SVC contingencies.
  int tpEmis = 1;
  int CodigoUF = 0;
  QString UF;
  QString Erros;

  // Agora: the moment the date rules are judged against. True when no rule is broken.
  bool Validar(const QDateTime &Agora);

private:
  class Verificacao;
};

} // namespace nfe
