#pragma once
// Manual stock movement of one product: entry, output, loss, or a re-price of
// cost and sale with an optional balance entry. The product row, its
// ACERTA_ESTOQUE row and (for a re-price) the activity log are written in one
// transaction: all of them land or none does.
#include "platform/rtl/currency.h"
#include "platform/ui/form.h"

#include <QString>
#include <memory>

namespace db {
class Connection;
}
namespace Ui {
class FrmMovManual;
}

enum class TTipoMovManual { Entrada = 0, Saida = 1, Perdas = 2, AjustePreco = 3 };

struct TMovManual {
  int produto = 0;
  TTipoMovManual tipo = TTipoMovManual::Entrada;
  QString quantidade; // as typed (comma or point decimals)
  QString custo;      // new cost price, as typed
  QString venda;      // new sale price, as typed (re-price only; blank keeps it)
  QString observacao;
  int fornecedor = 0; // last supplier; 0 keeps the product's
  int usuario = 0;
  QString nomeUsuario;
  int empresa = 0;
};

// Average cost after an entry of q at c1 on a balance s0 at c0, four places
// with ties to even. A zero average, and a resulting balance of zero (which
// has no average), give c1.
Currency CustoMedio(Currency s0, Currency c0, Currency q, Currency c1);

// Runs the movement; answers the message to show. Refuses (Exception with the
// message to show) a quantity or amount that is not a number and a negative
// quantity, before anything is written.
QString GravarMovimentacaoManual(db::Connection &conexao, const TMovManual &mov);

class TFrmMovManual : public ui::Form {
  Q_OBJECT
public:
  TFrmMovManual(db::Connection &conexao, int produto, QWidget *parent = nullptr);
  ~TFrmMovManual() override;

  void RadioGroup1Click(int tipo);
  void SpeedButton1Click();
  void SpeedButton2Click();
  TTipoMovManual Tipo() const;
  // Fills the information panel (last purchase and output, days since, losses).
  void MostrarInformacoes(const struct TInformacoesMovimentacao &info);

  std::unique_ptr<Ui::FrmMovManual> ui;

private:
  db::Connection &fConexao;
  int fProduto;
};
