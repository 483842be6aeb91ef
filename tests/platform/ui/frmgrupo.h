#pragma once
// The example register: product groups, a grid over them and the two fields of
// the current group, with new, edit, save, delete and Esc.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Connection;
class Query;
} // namespace db
namespace ui {
class DataSource;
class DBEdit;
class DBGrid;
} // namespace ui
namespace Ui {
class frmGrupo;
}

class TfrmGrupo : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmGrupo(db::Connection &conexao, QWidget *parent = nullptr);
  ~TfrmGrupo() override;

  db::Query &qryGrupo() { return *qryGrupo_; }
  ui::DBGrid *DBGrid;
  ui::DBEdit *edtCodigo;
  ui::DBEdit *edtDescricao;

protected:
  void escapePressed() override;

private:
  void btnNovoClick();
  void btnAlterarClick();
  void btnExcluirClick();
  void btnGravarClick();
  void btnSairClick();
  void AtualizaBotoes();

  std::unique_ptr<Ui::frmGrupo> ui_;
  db::Connection &conexao_;
  std::unique_ptr<db::Query> qryGrupo_;
  ui::DataSource *dtsGrupo_ = nullptr;
};
