#include "correcoes.h"

#include <QTextEdit>
#include <QVBoxLayout>

TfrmCorrecoes::TfrmCorrecoes(QWidget *parent) : ui::Form(parent) {
  setObjectName(QStringLiteral("frmCorrecoes"));
  setWindowTitle(QStringLiteral("Lista de Correções"));
  resize(580, 480);
  MemoCorrecoes = new QTextEdit(body());
  MemoCorrecoes->setObjectName(QStringLiteral("MemoCorrecoes"));
  MemoCorrecoes->setReadOnly(true);
  MemoCorrecoes->setFontFamily(QStringLiteral("Courier New"));
  MemoCorrecoes->setPlainText(QString(60, u'=') + QStringLiteral("\n6.0 (Lançado em 01/01/2025)\n"));
  bodyLayout()->addWidget(MemoCorrecoes);
}

TfrmCorrecoes::~TfrmCorrecoes() = default;
