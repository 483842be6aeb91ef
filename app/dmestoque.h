#pragma once
// The stock posting service: one global instance, created at start-up in its fixed
// place. It holds nothing yet; its services arrive with their own work.
#include <QObject>

class TDMEstoque : public QObject {
  Q_OBJECT
public:
  explicit TDMEstoque(QObject *owner = nullptr);
  ~TDMEstoque() override;
};

extern TDMEstoque *DMEstoque;
