#include "msgconfirmacao.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QLabel *rotulo(const QString &texto, int pixels, bool negrito, QWidget *parent) {
  auto *l = new QLabel(texto, parent);
  QFont f = l->font();
  f.setPixelSize(pixels);
  f.setBold(negrito);
  l->setFont(f);
  l->setStyleSheet(QStringLiteral("color: rgb(0, 61, 122);"));
  return l;
}
} // namespace

Tform_msg_confirmacao::Tform_msg_confirmacao(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
  setObjectName(QStringLiteral("form_msg_confirmacao"));
  setFixedSize(572, 251);
  setStyleSheet(QStringLiteral("Tform_msg_confirmacao { background: rgb(234, 234, 234); }"));
  auto *l = new QVBoxLayout(this);
  l->setContentsMargins(20, 16, 20, 16);

  auto *topo = new QHBoxLayout;
  auto *logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("imgLogo"));
  logo->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  topo->addWidget(logo);
  auto *titulo = rotulo(QStringLiteral("SISTEMA VORPEX - CONFIRMAÇÃO"), 16, true, this);
  titulo->setObjectName(QStringLiteral("lblTitulo"));
  topo->addWidget(titulo, 1);
  l->addLayout(topo);

  auto *regra = new QFrame(this);
  regra->setFrameShape(QFrame::HLine);
  regra->setFixedHeight(1);
  regra->setStyleSheet(QStringLiteral("background: grey; border: none;"));
  l->addWidget(regra);

  auto *meio = new QHBoxLayout;
  auto *figura = new QLabel(this);
  figura->setObjectName(QStringLiteral("imgConfirmacao"));
  figura->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(64, 64));
  meio->addWidget(figura, 0, Qt::AlignTop);
  auto *textos = new QVBoxLayout;
  lbl_pergunta = rotulo(QString(), 16, true, this);
  lbl_pergunta->setObjectName(QStringLiteral("lbl_pergunta"));
  lbl_pergunta->setWordWrap(true);
  lbl_texto = rotulo(QString(), 15, false, this);
  lbl_texto->setObjectName(QStringLiteral("lbl_texto"));
  lbl_texto->setWordWrap(true);
  textos->addWidget(lbl_pergunta);
  textos->addWidget(lbl_texto, 1);
  meio->addLayout(textos, 1);
  l->addLayout(meio, 1);

  auto *botoes = new QHBoxLayout;
  botoes->addStretch(1);
  btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
  btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
  btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  botoes->addWidget(btnConfirmar);
  botoes->addWidget(btnCancelar);
  l->addLayout(botoes);

  connect(btnConfirmar, &QPushButton::clicked, this, [this] {
    bResposta = true;
    accept();
  });
  connect(btnCancelar, &QPushButton::clicked, this, [this] {
    bResposta = false;
    reject();
  });
}

void Tform_msg_confirmacao::showEvent(QShowEvent *event) {
  bResposta = false;
  QDialog::showEvent(event);
}
