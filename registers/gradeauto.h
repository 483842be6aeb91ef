#pragma once
// The automatic size grid of the product open in the register: one grid row
// per size ("Agrupado") or one new product per size ("Individual"), each with
// an opening balance.
#include "platform/ui/form.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class Connection;
class Query;
} // namespace db
namespace Ui {
class frmgradeauto;
}

// The sizes: the comma-separated clothes list (pieces trimmed, empty ones
// dropped), or first..last (each n, or "n/n+1" with double numbering).
QStringList TamanhosGradeAutomatica(bool roupa, const QString &lista, int inicial, int final, bool dupla);
// The bar code of a product made per size: a valid EAN-13 built on the code.
QString GeraEANGD(int Codigo);

class Tfrmgradeauto : public ui::Form {
  Q_OBJECT
public:
  // produto: the register's product record (kept in edit mode). gravarProduto
  // writes it through the register's own save, with its checks, and leaves it
  // in edit mode; false when a check refused it.
  Tfrmgradeauto(db::Connection &conexao, db::Query &produto, std::function<bool()> gravarProduto,
                QWidget *parent = nullptr);
  ~Tfrmgradeauto() override;

  void BitBtn1Click();
  void btnsairClick();
  // Sizes written by the last run.
  int Gerados() const { return gerados_; }

protected:
  void showEvent(QShowEvent *event) override;

private:
  bool GerarAgrupado(const QStringList &tamanhos, double qtd, bool atualizaSaldo);
  void GerarIndividual(const QStringList &tamanhos, double qtd);
  void AcertoSaldo(int produto, double qtd, const QString &transacao);

  std::unique_ptr<Ui::frmgradeauto> ui_;
  db::Connection &conexao_;
  db::Query &produto_;
  std::function<bool()> gravarProduto_;
  int gerados_ = 0;
};
