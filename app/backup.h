#pragma once
// A backup of the program's database written by the database server's own
// backup service into a ".fbk" file named after the moment it was proposed.
#include "platform/ui/form.h"

#include <QDateTime>
#include <functional>
#include <memory>

namespace Ui {
class frmBackup;
}

class TfrmBackup : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmBackup(QWidget *parent = nullptr);
  ~TfrmBackup() override;

  // Where the destination list comes from (tests give their own). The first
  // entry is the program folder, which proposes its "backup" sub-folder; any
  // other is a mounted volume whose root receives the file. On Linux there are
  // no drive letters: the entries are folders.
  static std::function<QStringList()> Unidades;
  // The moment a destination is proposed (tests fix it).
  static std::function<QDateTime()> Agora;

  void tbDriveLetters();
  // The destination for the selected entry, with a new timestamp.
  void PropoeDestino();
  void cbDriveChange();
  void btnExecutarClick();
  // Whether the last run ended well.
  bool Concluido() const { return concluido_; }
  // Whether a run was started in this window.
  bool Tentado() const { return tentado_; }
  QString ArquivoDestino() const;

protected:
  void showEvent(QShowEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  std::unique_ptr<Ui::frmBackup> ui_;
  bool mostrado_ = false;
  bool concluido_ = false;
  bool tentado_ = false;
};
