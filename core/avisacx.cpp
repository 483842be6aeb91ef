#include "avisacx.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

Tfrmavisa_cx *frmavisa_cx = nullptr;

Tfrmavisa_cx::Tfrmavisa_cx(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
  setObjectName(QStringLiteral("frmavisa_cx"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(802, 227);
  auto *l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);

  auto *barra = new QWidget(this);
  barra->setObjectName(QStringLiteral("pnlTitulo"));
  barra->setFixedHeight(41);
  barra->setAttribute(Qt::WA_StyledBackground);
  barra->setStyleSheet(QStringLiteral("#pnlTitulo { background: rgb(25, 98, 163); }"));
  auto *lb = new QHBoxLayout(barra);
  lb->setContentsMargins(8, 0, 8, 0);
  auto *figura = new QLabel(barra);
  figura->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(28, 28));
  lb->addWidget(figura);
  lblTitulo = new QLabel(QStringLiteral("Mensagem do Sistema !"), barra);
  lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
  QFont ft = lblTitulo->font();
  ft.setPixelSize(27);
  ft.setBold(true);
  lblTitulo->setFont(ft);
  lblTitulo->setStyleSheet(QStringLiteral("color: white;"));
  lb->addWidget(lblTitulo, 1);
  l->addWidget(barra);

  auto *corpo = new QWidget(this);
  corpo->setObjectName(QStringLiteral("pnlCorpo"));
  corpo->setAttribute(Qt::WA_StyledBackground);
  corpo->setStyleSheet(QStringLiteral("#pnlCorpo { background: teal; }"));
  auto *lc = new QVBoxLayout(corpo);
  lblMensagem = new QLabel(QStringLiteral("O caixa aberto é de outra data.\nOs novos lançamentos serão feitos "
                                          "nesse caixa aberto."),
                           corpo);
  lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
  lblMensagem->setAlignment(Qt::AlignCenter);
  lblMensagem->setWordWrap(true);
  QFont fm = lblMensagem->font();
  fm.setPixelSize(16);
  fm.setBold(true);
  lblMensagem->setFont(fm);
  lblMensagem->setStyleSheet(QStringLiteral("color: white;"));
  lc->addWidget(lblMensagem, 1);
  btnEntendi = new QPushButton(QStringLiteral("Entendi"), corpo);
  btnEntendi->setObjectName(QStringLiteral("btnEntendi"));
  lc->addWidget(btnEntendi, 0, Qt::AlignHCenter);
  l->addWidget(corpo, 1);
  connect(btnEntendi, &QPushButton::clicked, this, &QDialog::close);
}

Tfrmavisa_cx::~Tfrmavisa_cx() {
  if (frmavisa_cx == this) frmavisa_cx = nullptr;
}
