#pragma once
// The release notes, read-only.
#include "platform/ui/form.h"

#include <memory>

class QTextEdit;
namespace Ui {
class frmCorrecoes;
}

class TfrmCorrecoes : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmCorrecoes(QWidget *parent = nullptr);
  ~TfrmCorrecoes() override;

  QTextEdit *MemoCorrecoes = nullptr;

private:
  std::unique_ptr<Ui::frmCorrecoes> ui_;
};
