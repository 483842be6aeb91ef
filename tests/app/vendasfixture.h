#pragma once
// A seeded sales history for the sales, product, fiscal and history reports:
// two companies, clients, sellers, products in groups, finished, cancelled
// and earlier sales with their items and payments, and issued NF-e.
#include "relatoriofixture.h"

class VendasTest : public RelatorioTest {
protected:
  void SetUp() override;
};
