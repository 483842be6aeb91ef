#pragma once
// The plain-text receipt printer module: one global instance, created at start-up in its fixed
// place. It holds nothing yet; its services arrive with their own work.
#include <QObject>

class TDMImpressao : public QObject {
  Q_OBJECT
public:
  explicit TDMImpressao(QObject *owner = nullptr);
  ~TDMImpressao() override;
};

extern TDMImpressao *DMImpressao;
