#pragma once
// The packaging window: one global instance, created at start-up and not shown. Its
// fields and actions arrive with their own work.
#include <QWidget>

class TfrmEmbalagem : public QWidget {
  Q_OBJECT
public:
  explicit TfrmEmbalagem(QWidget *parent = nullptr);
  ~TfrmEmbalagem() override;
};

extern TfrmEmbalagem *frmEmbalagem;
