#pragma once
// The sellers of the current company: a list searched and ordered by code or
// name, a record page for a new or changed seller with his two commission
// percentages, deletion under a supervisor's authorisation and the printed list.
#include "platform/ui/form.h"

#include <functional>
#include <memory>

namespace db {
class Query;
}
namespace ui {
class DataSource;
}
namespace Ui {
class frmVendedor;
}

class TfrmVendedor : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmVendedor(QWidget *parent = nullptr);
  ~TfrmVendedor() override;

  db::Query &qryVendedor() { return *qryVendedor_; }
  int idx = 0;                    // the column that orders and searches the list
  QString vOrdem = QStringLiteral("ASC");

  void cxNovoClick();
  void cxAlterarClick();
  void cxGravarClick();
  void cxSairClick();
  void cxImprimirClick();
  void Excluir();
  void DBGrid1TitleClick(int coluna);
  void Consulta();

  // The supervisor's authorisation before a deletion: shows the supervisor
  // box modally; tests replace it. Sets the data module's vAutorizar.
  static std::function<void()> &AutorizarSupervisor();

  bool previewKey(QObject *receiver, QKeyEvent *event) override;

protected:
  void showEvent(QShowEvent *event) override;

private:
  void mostraPagina(int pagina);
  std::unique_ptr<Ui::frmVendedor> ui_;
  std::unique_ptr<db::Query> qryVendedor_;
  ui::DataSource *dsVendedor_ = nullptr;
  bool podeIncluir_ = false;
  bool podeEditar_ = false;
};
