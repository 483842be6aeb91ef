#pragma once
// The release notes, read-only.
#include "platform/ui/form.h"

class QTextEdit;

class TfrmCorrecoes : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmCorrecoes(QWidget *parent = nullptr);
  ~TfrmCorrecoes() override;

  QTextEdit *MemoCorrecoes = nullptr;
};
