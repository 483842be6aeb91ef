#pragma once
// The opening picture of the point of sale: shown for three seconds; where the
// settings allow it, a double click lets the user choose another picture.
#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QTimer;
namespace Ui {
class frmSplash;
}

class TfrmSplash : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSplash(QWidget *parent = nullptr);
  ~TfrmSplash() override;

  // Loads the picture named by CONFIG.TELA_ABERTURA when that file exists.
  void CarregaImagem();
  void Image1DblClick();

  QLabel *Image1;
  QTimer *Timer1;
  // The picture-file dialog; answers the chosen path or nothing.
  std::function<QString()> OpenPicture;

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  std::unique_ptr<Ui::frmSplash> ui_;
};
