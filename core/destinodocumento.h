#pragma once
// Print a document or send it through the WhatsApp companion.
#include "whatsapp.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmDestinoDocumento;
}

class TfrmDestinoDocumento : public QDialog {
  Q_OBJECT
public:
  TfrmDestinoDocumento(const QString &aTitulo, const QString &aPergunta, QWidget *parent = nullptr);
  ~TfrmDestinoDocumento() override;
  // ddCancelar until a choice is made (closing the window is a cancel).
  TDestinoDocumento Destino() const { return fDestino; }

  std::unique_ptr<Ui::frmDestinoDocumento> ui;

private:
  TDestinoDocumento fDestino = TDestinoDocumento::ddCancelar;
};
