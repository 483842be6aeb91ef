#pragma once
// A general notice box with a title bar and a message; the caller sets both.
// It frees itself when closed.
#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
namespace Ui {
class frmavisa_cx;
}

class Tfrmavisa_cx : public QDialog {
  Q_OBJECT
public:
  explicit Tfrmavisa_cx(QWidget *parent = nullptr);
  ~Tfrmavisa_cx() override;

  QLabel *lblTitulo;
  QLabel *lblMensagem;
  QPushButton *btnEntendi;

private:
  std::unique_ptr<Ui::frmavisa_cx> ui_;
};

// The notice box on screen, if any; cleared when it closes.
extern Tfrmavisa_cx *frmavisa_cx;
