#pragma once
// The bank-slip data module: one global instance, created at start-up in its fixed
// place. It holds nothing yet; its services arrive with their own work.
#include <QObject>

class TdtmCBR : public QObject {
  Q_OBJECT
public:
  explicit TdtmCBR(QObject *owner = nullptr);
  ~TdtmCBR() override;
};

extern TdtmCBR *dtmCBR;
