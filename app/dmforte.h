#pragma once
// The bank-slip component with its printed layout for the NF-e screen: one global instance, created at start-up in its
// fixed place. It holds nothing yet; its services arrive with their own work.
#include <QObject>

class TdmForte : public QObject {
  Q_OBJECT
public:
  explicit TdmForte(QObject *owner = nullptr);
  ~TdmForte() override;
};

extern TdmForte *dmForte;
