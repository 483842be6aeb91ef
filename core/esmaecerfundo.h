#pragma once
// The dimmed background placed behind a modal window: a child of the window it
// dims, covering it whole and following its size, so it needs no compositor and
// never leaves the window it belongs to.
#include <QWidget>

class Tform_esmaecer_fundo : public QWidget {
  Q_OBJECT
public:
  explicit Tform_esmaecer_fundo(QWidget *janela);

protected:
  void paintEvent(QPaintEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
};
