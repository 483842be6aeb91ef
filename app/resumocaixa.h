#pragma once
// What an operator's till shift took in and paid out, by history and payment
// type, staged in RESUMO_CAIXA. Closing mode ("Tag" 1) takes the counted cash,
// records it, posts the shift's totals to the cash ledger and prints the
// closing report; any other "Tag" only shows and prints the summary.
#include "platform/ui/form.h"

#include "platform/rtl/currency.h"

#include <QDateTime>
#include <memory>

namespace db {
class Connection;
class Query;
class Transaction;
} // namespace db
namespace Ui {
class frmResumoCaixa;
}
namespace report {
class Report;
}

// One staging line being built and the routines that keep the staging rows of
// a shift and operator. Every change of those rows runs in one transaction, and
// keys come from a sequence, so terminals working at once never mix their rows.
class TResumo {
public:
  explicit TResumo(db::Connection &conexao) : conexao_(conexao) {}

  int Codigo = 0, Lote = 0, Usuario = 0, Fpg = 0, Caixa = 0, FkEmpresa = 0;
  QDateTime Data;
  QString Flag, Historico, Tipo;
  Currency Entrada, Saida;

  // Rebuilds the summary lines of the shift and operator in one transaction.
  void Reconstroi(int lote, int usuario);
  void LimpaResumo(int lote, int usuario, db::Transaction &tr);
  // Fills the record from the current summary line of linha.
  void GetResumo(int lote, int usuario, db::Query &linha, db::Transaction &tr);
  void InsereResumo(db::Transaction &tr);
  void LimpaFechamento(int lote, int usuario, db::Transaction &tr);
  void FechaCaixa(int lote, int usuario, Currency contado, db::Transaction &tr);
  // The expected cash: entries less exits of the summary lines of type 'D'.
  Currency Dinheiro(int lote, int usuario);
  // Posts the shift's totals per payment method to the cash ledger.
  void GeraCaixa(int lote, int usuario);

private:
  int proximoCodigo(db::Transaction &tr);
  db::Connection &conexao_;
};

class TfrmResumoCaixa : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmResumoCaixa(QWidget *parent = nullptr);
  ~TfrmResumoCaixa() override;

  int FLote = 0;
  int FUsuario = 0;
  bool VwResumo = false;

  void ExecutaSql();
  void OpenTabela();
  Currency Dinheiro();
  void btnFinalizarClick();
  void btnImprimirClick();
  void btnReciboClick();
  // Shows the closing report of the terminal's layout.
  void Imprime();
  // The report variables, recomputed on each request.
  QString Variavel(const QString &nome);

protected:
  void showEvent(QShowEvent *event) override;

private:
  int modo() const;
  Currency valorContado() const;
  // Check 1 of the closing, then the closing line with the counted cash.
  void registraFechamento();
  void publicaVariaveis(report::Report &rel);

  std::unique_ptr<Ui::frmResumoCaixa> ui_;
  TResumo Resumo;
  Currency vDinheiro;
  bool mostrado_ = false;
};
