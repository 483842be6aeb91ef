#pragma once
// Documents the NF-e tests share.
#include "dfe/nfe/pcnnfe.h"

// Every group of the document, with every list holding at least one item,
// filled with values other than the defaults.
void PreencherNFeCompleta(nfe::TNFe &NFe);

// A document that breaks none of the business rules when validated at
// `agora` by a validator for state 35 in homologation, normal emission:
// model 55 or 65, layout 4.00, `itens` goods items with their totals and one
// cash payment of the note total.
void MontarNFeValida(nfe::TNFe &NFe, int itens, int modelo, const QDateTime &agora);
