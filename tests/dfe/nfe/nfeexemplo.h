#pragma once
// Documents the NF-e tests share.
#include "dfe/nfe/pcnnfe.h"

// Every group of the document, with every list holding at least one item,
// filled with values other than the defaults.
void PreencherNFeCompleta(nfe::TNFe &NFe);
