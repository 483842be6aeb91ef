#pragma once
// The SAT data module: one global instance, created at start-up in its fixed
// place. It holds nothing yet; its services arrive with their own work.
#include <QObject>

class TDMSat : public QObject {
  Q_OBJECT
public:
  explicit TDMSat(QObject *owner = nullptr);
  ~TDMSat() override;
};

extern TDMSat *DMSat;
