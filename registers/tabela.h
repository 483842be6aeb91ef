#pragma once
// The tax code tables a user needs while filling in a product's fiscal data:
// goods origin, ICMS CST, CSOSN, PIS/COFINS CST and IBS/CBS CST, read only.
#include "platform/ui/form.h"

#include <memory>

namespace Ui {
class FrmTabela;
}

// The text the window shows (carried in the program as a file).
QString TextoTabelasFiscais();

class TFrmTabela : public ui::Form {
  Q_OBJECT
public:
  explicit TFrmTabela(QWidget *parent = nullptr);
  ~TFrmTabela() override;
  std::unique_ptr<Ui::FrmTabela> ui;
};
