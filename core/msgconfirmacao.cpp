#include "msgconfirmacao.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "ui_msgconfirmacao.h"

Tform_msg_confirmacao::Tform_msg_confirmacao(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), ui_(std::make_unique<Ui::form_msg_confirmacao>()) {
  ui_->setupUi(this);
  lbl_pergunta = ui_->lbl_pergunta;
  lbl_texto = ui_->lbl_texto;
  btnConfirmar = ui_->btnConfirmar;
  btnCancelar = ui_->btnCancelar;
  ui_->imgLogo->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  ui_->imgConfirmacao->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(64, 64));

  connect(btnConfirmar, &QPushButton::clicked, this, [this] {
    bResposta = true;
    accept();
  });
  connect(btnCancelar, &QPushButton::clicked, this, [this] {
    bResposta = false;
    reject();
  });
}

Tform_msg_confirmacao::~Tform_msg_confirmacao() = default;

void Tform_msg_confirmacao::showEvent(QShowEvent *event) {
  bResposta = false;
  QDialog::showEvent(event);
}
