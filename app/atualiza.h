#pragma once
// The automatic update window: asks whether the published archive is newer
// than this workstation's last update and, on its button, downloads, verifies
// and installs it (TAtualizador), then stores the update's time in the
// terminal row.
#include "platform/ui/form.h"

#include <functional>
#include <memory>

class TAtualizador;
namespace Ui {
class FrmAtualiza;
}

class TFrmAtualiza : public ui::Form {
  Q_OBJECT
public:
  explicit TFrmAtualiza(QWidget *parent = nullptr);
  ~TFrmAtualiza() override;

  // Whether a newer release is published; shows "Versão já está atualizada!" when not.
  bool PodeAtualizar();
  void btnAtualizarClick();

  QString UrlUpdate;
  QString sNomeArquivoAtualizacao;
  bool FAtualizaUpdate = false;
  QString fnDate;

  // Applied to every updater the window makes (the trusted authorities of a test server).
  static std::function<void(TAtualizador &)> &ConfigurarAtualizador();

private:
  void LerEndereco();
  QString DataLocal() const;
  void GravarDataVersao();

  std::unique_ptr<Ui::FrmAtualiza> ui_;
};
