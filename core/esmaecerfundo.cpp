#include "esmaecerfundo.h"

#include <QEvent>
#include <QPainter>

Tform_esmaecer_fundo::Tform_esmaecer_fundo(QWidget *janela) : QWidget(janela) {
  setObjectName(QStringLiteral("form_esmaecer_fundo"));
  setFocusPolicy(Qt::NoFocus);
  if (janela) {
    setGeometry(janela->rect());
    janela->installEventFilter(this);
  }
  raise();
}

void Tform_esmaecer_fundo::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0, 0, 210));
}

bool Tform_esmaecer_fundo::eventFilter(QObject *watched, QEvent *event) {
  if (watched == parentWidget()) {
    if (event->type() == QEvent::Resize)
      setGeometry(parentWidget()->rect());
    else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ZOrderChange)
      raise();
  }
  return QWidget::eventFilter(watched, event);
}
