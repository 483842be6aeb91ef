#include "destinodocumento.h"

#include "ui_destinodocumento.h"

TfrmDestinoDocumento::TfrmDestinoDocumento(const QString &aTitulo, const QString &aPergunta, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmDestinoDocumento>()) {
  ui->setupUi(this);
  setWindowTitle(aTitulo);
  ui->lblPergunta->setText(aPergunta);
  const auto escolhe = [this](TDestinoDocumento d) {
    fDestino = d;
    accept();
  };
  connect(ui->btnImprimir, &QPushButton::clicked, this, [escolhe] { escolhe(TDestinoDocumento::ddImprimir); });
  connect(ui->btnWhatsApp, &QPushButton::clicked, this, [escolhe] { escolhe(TDestinoDocumento::ddWhatsApp); });
  connect(ui->btnCancelar, &QPushButton::clicked, this, [escolhe] { escolhe(TDestinoDocumento::ddCancelar); });
}

TfrmDestinoDocumento::~TfrmDestinoDocumento() = default;
