#pragma once
// The pre-sale customer search: the active customers of the logged-in
// company, filtered by one column as the person types; the customer on which
// the list stands when the window closes is the answer.
#include "platform/ui/form.h"

#include <QStringList>
#include <memory>

namespace Ui {
class TfrmConsCliente;
}
namespace db {
class Query;
}

class TfrmConsCliente : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmConsCliente(QWidget *parent = nullptr);
  ~TfrmConsCliente() override;

  void Pesquisa();
  void EscolheColuna(int coluna);
  // Takes the current customer when its code is above 0, which closes the window.
  void Escolhe();

  std::unique_ptr<Ui::TfrmConsCliente> ui;
  std::unique_ptr<db::Query> qryClientes;
  QString sSQL;
  int idx = 0;
  int iCodCliente = 0;
  QString sRazao;
  QString sFantasia;

  static const QStringList Campos;
  static const QStringList Legendas;

protected:
  bool previewKey(QObject *receiver, QKeyEvent *event) override;
  void done(int r) override;

private:
  void Lista();
};

// Shows the customer search modally and answers the chosen customer's code
// (0 when none), name and trade name; errors are swallowed.
void ConsultaCliente(int &Codigo, QString &Razao, QString &Fantasia, QWidget *parent = nullptr);
