#pragma once
// The company list: the companies kept in the database, searched by the chosen
// column, and the way into the company screen for a new or an existing one.
// Opened from "Configurações ▸ Empresa", embedded in the main window.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace ui {
class DataSource;
}
namespace Ui {
class frmConsEmpresa;
}
class TfrmEmpresa;

class TfrmConsEmpresa : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmConsEmpresa(QWidget *parent = nullptr);
  ~TfrmConsEmpresa() override;

  db::Query &qryEmpresas() { return *qryEmpresas_; }
  int idx = 0;  // the search column
  QString vSql; // the list's statement

  void cxNovoClick();
  void bbAlterarClick();
  void DBGrid1TitleClick(int coluna);
  void Consulta();

  // How the company screen runs; the program shows it modally, tests drive it.
  static std::function<void(TfrmEmpresa &)> &MostrarEmpresa();

  bool previewKey(QObject *receiver, QKeyEvent *event) override;

protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  void FormShow();
  void AjustaColunas();
  std::unique_ptr<Ui::frmConsEmpresa> ui_;
  std::unique_ptr<db::Query> qryEmpresas_;
  ui::DataSource *dtsEmpresas_ = nullptr;
};
