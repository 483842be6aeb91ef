#include "correcoes.h"

#include <QTextEdit>

#include "ui_correcoes.h"

TfrmCorrecoes::TfrmCorrecoes(QWidget *parent) : ui::Form(parent), ui_(std::make_unique<Ui::frmCorrecoes>()) {
  ui_->setupUi(this);
  MemoCorrecoes = ui_->MemoCorrecoes;
  MemoCorrecoes->setFontFamily(QStringLiteral("Courier New"));
  MemoCorrecoes->setPlainText(QString(60, u'=') + QStringLiteral("\n6.0 (Lançado em 01/01/2025)\n"));
}

TfrmCorrecoes::~TfrmCorrecoes() = default;
