#pragma once
// The SuperTEF card-payment module: one global instance, created at start-up in its fixed
// place. It holds nothing yet; its services arrive with their own work.
#include <QObject>

class TDMSuperTEF : public QObject {
  Q_OBJECT
public:
  explicit TDMSuperTEF(QObject *owner = nullptr);
  ~TDMSuperTEF() override;
};

extern TDMSuperTEF *DMSuperTEF;
