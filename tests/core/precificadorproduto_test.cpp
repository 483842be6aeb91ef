// Cost, margin and sale price arithmetic, with its rounding and its floors.
#include "core/precificadorproduto.h"

#include <gtest/gtest.h>

TEST(PrecificadorProduto, TheFourRoutines) {
  enum Rotina { CustoFinal, PrecoVenda, PercentualCusto, Margem };
  struct {
    Rotina rotina;
    double a, b, esperado;
  } casos[] = {
      {CustoFinal, 10.00, 10, 11.00},    // cost plus 10 % of extra costs
      {PrecoVenda, 11.00, 50, 16.50},    // then a margin of 50
      {Margem, 11.00, 20.00, 81.82},     // a typed price gives the margin back
      {Margem, 11.00, 9.00, 0},          // a price below cost never gives a negative margin
      {Margem, 0, 20.00, 0},             // no final cost: no margin
      {PercentualCusto, 10.00, 11.00, 10.00},
      {PercentualCusto, 10.00, 9.00, 0}, // a final cost below the purchase cost
      {PercentualCusto, 0, 11.00, 0},
      {CustoFinal, 0.05, 50, 0.08},      // 0.075: halves go away from zero
      {PrecoVenda, 0.01, 50, 0.02},      // 0.015
      {PrecoVenda, -0.01, 50, -0.02},    // -0.015, away from zero too
      {PrecoVenda, 25.00, 20, 30.00},
      {CustoFinal, 3.33, 0, 3.33},
  };
  for (const auto &c : casos) {
    double r = 0;
    switch (c.rotina) {
    case CustoFinal: r = CalcularCustoFinal(c.a, c.b); break;
    case PrecoVenda: r = CalcularPrecoVenda(c.a, c.b); break;
    case PercentualCusto: r = CalcularPercentualCusto(c.a, c.b); break;
    case Margem: r = CalcularMargem(c.a, c.b); break;
    }
    EXPECT_DOUBLE_EQ(r, c.esperado) << "routine " << c.rotina << " (" << c.a << ", " << c.b << ")";
  }
}
