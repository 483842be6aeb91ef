#pragma once
// Cost, margin and sale price of a product: whichever of them is typed, the
// others follow. Every result is rounded half away from zero to 2 decimals.

// ACusto plus APercentual % of extra costs (freight, taxes).
double CalcularCustoFinal(double ACusto, double APercentual);
// ACustoFinal plus AMargem % of profit.
double CalcularPrecoVenda(double ACustoFinal, double AMargem);
// The extra-cost percentage between ACusto and ACustoFinal; 0 when ACusto is 0
// or the result is negative.
double CalcularPercentualCusto(double ACusto, double ACustoFinal);
// The profit percentage of APrecoVenda over ACustoFinal; 0 when ACustoFinal is
// 0 or the price is below it.
double CalcularMargem(double ACustoFinal, double APrecoVenda);
