#pragma once
// The bank-slip component with its printed layout for the NF-e screen: one
// global instance, created at start-up in its fixed place.
#include "core/boletos.h"

#include <QObject>

class TdmForte : public QObject, public TdmBoleto {
  Q_OBJECT
public:
  explicit TdmForte(QObject *owner = nullptr);
  ~TdmForte() override;
};

extern TdmForte *dmForte;
