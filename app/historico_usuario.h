#pragma once
// "Histórico de Usuários": the log of what users did on the screens that
// record their operations, filtered by period, company, user, screen,
// operation and register number. It only reads.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace ui {
class DataSource;
class DBGrid;
} // namespace ui
namespace Ui {
class frmHistorico_usuario;
}
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class TfrmHistorico_usuario : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmHistorico_usuario(QWidget *parent = nullptr);
  ~TfrmHistorico_usuario() override;

  void FormShow();
  void btnFiltrarClick();
  void btnLimparClick();

  std::unique_ptr<db::Query> qryLog;
  std::unique_ptr<db::Query> qryDetalhe;
  ui::DataSource *dsLog = nullptr;
  ui::DBGrid *grdLog = nullptr;
  QLineEdit *MaskInicio = nullptr;
  QLineEdit *MaskFim = nullptr;
  QComboBox *cbEmpresa = nullptr;
  QComboBox *cbUsuario = nullptr;
  QComboBox *cbTela = nullptr;
  QComboBox *cbOperacao = nullptr;
  QLineEdit *edtReg = nullptr;
  QPlainTextEdit *memHistorico = nullptr;
  QToolButton *btnFiltrar = nullptr;
  QToolButton *btnLimpar = nullptr;

protected:
  void showEvent(QShowEvent *event) override;
  bool event(QEvent *event) override;

private:
  void CarregaListas();
  void CarregaDetalhe();
  std::unique_ptr<Ui::frmHistorico_usuario> ui_;
  bool mostrado_ = false;
};
