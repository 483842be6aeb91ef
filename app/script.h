#pragma once
// Runs SQL typed or pasted by a supervisor against the program's database,
// after offering a backup.
#include "platform/ui/form.h"

#include <functional>
#include <memory>

namespace Ui {
class frmScript;
}

class TfrmBackup;

class TfrmScript : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmScript(QWidget *parent = nullptr);
  ~TfrmScript() override;

  // Shows the backup offer modally and returns the window after it closed
  // (tests replace it).
  static std::function<std::unique_ptr<TfrmBackup>()> OfereceBackup;

  void btnExecutarClick();

private:
  std::unique_ptr<Ui::frmScript> ui_;
};
