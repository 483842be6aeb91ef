// The meta-object of TNavegadorHtml (its signals) lives here, once.
#include "registers/navegadorhtml.h"
