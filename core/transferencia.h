#pragma once
// Transfer between two cash or bank accounts: the balance an account had at a
// date, and the two linked cash-book entries of one transfer.
#include "platform/rtl/currency.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// Sum of ENTRADA minus SAIDA of the account's cash-book rows dated up to Ate;
// 0 when there are none.
Currency SaldoConta(db::Connection &conexao, int Conta, const QDate &Ate);

struct TTransferencia {
  int Empresa = 0;
  int Usuario = 0;
  int ContaOrigem = 0;
  QString TextoOrigem;
  int ContaDestino = 0;
  QString TextoDestino;
  QDate Emissao;
  Currency Valor;
};

// Writes the outgoing entry on the origin account and the incoming one on the
// destination, both in one transaction committed after the second; on any error
// the transaction is rolled back (neither entry remains) and the error raised.
// Returns the outgoing entry's CODIGO, which both entries carry in TRANSFERENCIA.
int GravaTransferencia(db::Connection &conexao, const TTransferencia &t);
