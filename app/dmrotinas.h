#pragma once
// The shared people routines: one global instance, created at start-up in its fixed
// place. It holds nothing yet; its services arrive with their own work.
#include <QObject>

class TDMRotinas : public QObject {
  Q_OBJECT
public:
  explicit TDMRotinas(QObject *owner = nullptr);
  ~TDMRotinas() override;
};

extern TDMRotinas *DMRotinas;
