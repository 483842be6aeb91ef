#pragma once
// The fiscal and technical settings of the active company and of the
// installation: its VENDAS_PARAMETROS row, the CONFIG row and its SPED_CONFIG
// row, edited together and posted by "F2 | Gravar". Secrets are never shown
// back: an empty secret field keeps the stored value.
#include "platform/ui/form.h"

#include <memory>

namespace ui {
class DataSource;
}
namespace Ui {
class frmConfig;
}
class TFrmPaginaBalanca;

class TfrmConfig : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmConfig(QWidget *parent = nullptr);
  ~TfrmConfig() override;

  void cxGravarClick();
  void cxSairClick();
  // Leaving the "Regime Tributário" list fills the SPED indicators of the regime.
  void RegimeTributarioExit();

  bool previewKey(QObject *receiver, QKeyEvent *event) override;

private:
  void CarregarConexoes();
  // The CONFIG columns of the "Conexão" page; false (told) when a secret could not be sealed.
  bool GravaConexoes();

  std::unique_ptr<Ui::frmConfig> ui_;
  ui::DataSource *dtsConfig_ = nullptr;
  ui::DataSource *dtsSped_ = nullptr;
  // The stored user and database of the remote app were read; when not, the
  // empty fields must not overwrite them.
  bool conexoesLidas_ = false;
};
