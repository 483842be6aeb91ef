#pragma once
// The remote app database module: one global instance, created at start-up in its fixed
// place. It holds nothing yet; its services arrive with their own work.
#include <QObject>

class TDadosWeb : public QObject {
  Q_OBJECT
public:
  explicit TDadosWeb(QObject *owner = nullptr);
  ~TDadosWeb() override;
};

extern TDadosWeb *DadosWeb;
