#pragma once
// The SuperTEF transaction query window: one global instance, created last at start-up and not shown. Its
// fields and actions arrive with their own work.
#include <QWidget>

class TfrmConsultaTransacoesSuperTEF : public QWidget {
  Q_OBJECT
public:
  explicit TfrmConsultaTransacoesSuperTEF(QWidget *parent = nullptr);
  ~TfrmConsultaTransacoesSuperTEF() override;
};

extern TfrmConsultaTransacoesSuperTEF *frmConsultaTransacoesSuperTEF;
