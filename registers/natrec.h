#pragma once
// The help window of the revenue-nature codes of the EFD-Contribuições file,
// by output CST of PIS/COFINS.
#include "platform/ui/form.h"

#include <memory>

namespace Ui {
class FrmNatRec;
}

QString TextoTabelaNatRec();

class TfrmNatRec : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmNatRec(QWidget *parent = nullptr);
  ~TfrmNatRec() override;
  std::unique_ptr<Ui::FrmNatRec> ui;
};
