#pragma once
// The CT-e data module: one global instance, created at start-up in its fixed
// place. It holds nothing yet; its services arrive with their own work.
#include <QObject>

class TdmCTe : public QObject {
  Q_OBJECT
public:
  explicit TdmCTe(QObject *owner = nullptr);
  ~TdmCTe() override;
};

extern TdmCTe *dmCTe;
