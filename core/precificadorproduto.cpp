#include "precificadorproduto.h"

#include "produtos.h"

double CalcularCustoFinal(double ACusto, double APercentual) { return R2(ACusto + ACusto * APercentual / 100); }

double CalcularPrecoVenda(double ACustoFinal, double AMargem) { return R2(ACustoFinal + ACustoFinal * AMargem / 100); }

double CalcularPercentualCusto(double ACusto, double ACustoFinal) {
  if (ACusto == 0) return 0;
  const double r = R2((ACustoFinal / ACusto - 1) * 100);
  return r < 0 ? 0 : r;
}

double CalcularMargem(double ACustoFinal, double APrecoVenda) {
  if (ACustoFinal == 0) return 0;
  const double r = R2((APrecoVenda / ACustoFinal - 1) * 100);
  return r < 0 ? 0 : r;
}
