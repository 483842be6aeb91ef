#pragma once
// The point-of-sale data module: one global instance, created at start-up in its fixed
// place. It holds nothing yet; its services arrive with their own work.
#include <QObject>

class TdmPDV : public QObject {
  Q_OBJECT
public:
  explicit TdmPDV(QObject *owner = nullptr);
  ~TdmPDV() override;
};

extern TdmPDV *dmPDV;
