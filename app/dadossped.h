#pragma once
// The SPED staging module: one global instance, created at start-up in its fixed
// place. It holds nothing yet; its services arrive with their own work.
#include <QObject>

class TDadosSped : public QObject {
  Q_OBJECT
public:
  explicit TDadosSped(QObject *owner = nullptr);
  ~TDadosSped() override;
};

extern TDadosSped *DadosSped;
