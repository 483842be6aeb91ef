#pragma once
// The NF-e and NFC-e data module: one global instance, created at start-up in its fixed
// place. It holds nothing yet; its services arrive with their own work.
#include <QObject>

class TdmNFe : public QObject {
  Q_OBJECT
public:
  explicit TdmNFe(QObject *owner = nullptr);
  ~TdmNFe() override;
};

extern TdmNFe *dmNFe;
