#include "avisacx.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "ui_avisacx.h"

Tfrmavisa_cx *frmavisa_cx = nullptr;

Tfrmavisa_cx::Tfrmavisa_cx(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), ui_(std::make_unique<Ui::frmavisa_cx>()) {
  ui_->setupUi(this);
  setAttribute(Qt::WA_DeleteOnClose);
  ui_->pnlTitulo->setAttribute(Qt::WA_StyledBackground);
  ui_->pnlCorpo->setAttribute(Qt::WA_StyledBackground);
  lblTitulo = ui_->lblTitulo;
  lblMensagem = ui_->lblMensagem;
  btnEntendi = ui_->btnEntendi;
  ui_->imgAviso->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(28, 28));
  connect(btnEntendi, &QPushButton::clicked, this, &QDialog::close);
}

Tfrmavisa_cx::~Tfrmavisa_cx() {
  if (frmavisa_cx == this) frmavisa_cx = nullptr;
}
