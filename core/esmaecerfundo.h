#pragma once
// The dimmed full-screen background placed behind a modal window.
#include <QWidget>

class Tform_esmaecer_fundo : public QWidget {
  Q_OBJECT
public:
  explicit Tform_esmaecer_fundo(QWidget *parent = nullptr);
};
