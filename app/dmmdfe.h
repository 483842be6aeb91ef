#pragma once
// The MDF-e data module: one global instance, created at start-up in its fixed
// place. It holds nothing yet; its services arrive with their own work.
#include <QObject>

class TDmMDFe : public QObject {
  Q_OBJECT
public:
  explicit TDmMDFe(QObject *owner = nullptr);
  ~TDmMDFe() override;
};

extern TDmMDFe *DmMDFe;
