#pragma once
// One page over a period: purchases and sales of the period and of the month
// before it, the payables situation, the number of sales with a pie of how
// they spread over the hours of the day, and the average ticket.
#include "platform/ui/form.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <memory>

class QLineEdit;
class QPieSeries;
namespace Ui {
class frmdashboard;
}

class Tfrmdashboard : public ui::Form {
  Q_OBJECT
public:
  explicit Tfrmdashboard(QWidget *parent = nullptr);
  ~Tfrmdashboard() override;

  void btncalcClick();
  void Card1();
  void Card2();
  void Card3();
  void Card4();
  void Card5();
  void cxImprimirClick();
  void cxSairClick();

  // The sales per hour of the last count: hour ("9", "14") and number of sales.
  QList<QPair<QString, double>> FDHoras;

protected:
  void showEvent(QShowEvent *event) override;

private:
  int contaCompras(QLineEdit *inicio, QLineEdit *fim);
  double somaVendas(QLineEdit *inicio, QLineEdit *fim);
  void desenhaGrafico();

  std::unique_ptr<Ui::frmdashboard> ui_;
  QPieSeries *PieSeries2 = nullptr;
};
