#pragma once
// "Configuração da SoftHouse": the data of the software house that supports
// the installation (titles, contacts, style) and the technical responsible
// that fiscal documents carry, with the CSRT pair registered at the tax
// authority. The CSRT is a secret: it is shown masked and stored enciphered.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace ui {
class DataSource;
}
namespace Ui {
class frmRespTecnico;
}
class QLineEdit;

class TfrmRespTecnico : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmRespTecnico(QWidget *parent = nullptr);
  ~TfrmRespTecnico() override;

  void FormShow();
  // Checks and saves; throws the check's message, leaving everything in edit mode.
  void Gravar();
  // Gravar with its message shown.
  void btnGravarClick();
  void btnCancelarClick();
  bool previewKey(QObject *receiver, QKeyEvent *event) override;

  std::unique_ptr<db::Query> qryRespTecnico;
  ui::DataSource *dsParametro = nullptr;
  ui::DataSource *dsRespTecnico = nullptr;
  QLineEdit *edtCSRT = nullptr;

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  std::unique_ptr<Ui::frmRespTecnico> ui_;
  bool mostrado_ = false;
};
