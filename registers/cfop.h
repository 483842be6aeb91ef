#pragma once
// The fiscal operation codes (table CFOP): a list to search and an edit page
// for their description and flags. Codes are neither created nor deleted here.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Connection;
class Query;
} // namespace db
namespace ui {
class DataSource;
}
namespace Ui {
class frmCFOP;
}

class TfrmCFOP : public ui::Form {
  Q_OBJECT
public:
  TfrmCFOP(db::Connection &conexao, int empresa, QWidget *parent = nullptr);
  ~TfrmCFOP() override;

  db::Query &qryCFOP() { return *qryCFOP_; }

  void edtLocChange();
  void DBGrid1TitleClick(int coluna);
  void cxAlterarClick();
  void cxGravarClick();
  void cxSairClick();

  // Search column (0 = code, 1 = description) and direction.
  int idx = 0;
  bool vAscendente = true;
  std::unique_ptr<Ui::frmCFOP> ui;

protected:
  void showEvent(QShowEvent *event) override;
  bool previewKey(QObject *receiver, QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  bool Editando() const;
  void MostraPagina(bool edicao);
  void Colunas();

  db::Connection &conexao_;
  bool pesquisaPorParte_ = false;
  std::unique_ptr<db::Query> qryCFOP_;
  ui::DataSource *dtsCFOP_ = nullptr;
};
