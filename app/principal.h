#pragma once
// The main window: the first window of the program, so closing it ends the
// message loop. A plain window until its menu, status bar and start-up work arrive.
#include <QMainWindow>

class TfrmPrincipal : public QMainWindow {
  Q_OBJECT
public:
  explicit TfrmPrincipal(QWidget *parent = nullptr);
  ~TfrmPrincipal() override;
};

extern TfrmPrincipal *frmPrincipal;
