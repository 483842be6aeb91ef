#pragma once
// "Seletor de Imagens": the pictures an image search found, one under the
// other; a double-click on one chooses its address and closes the window.
#include "platform/ui/form.h"

#include <QList>
#include <memory>

class QLabel;
namespace Ui {
class FrmSeletor;
}

class TFrmSeletor : public ui::Form {
  Q_OBJECT
public:
  struct TLinhaImagem {
    int ID = 0;
    QString URL;
  };

  explicit TFrmSeletor(QWidget *parent = nullptr);
  ~TFrmSeletor() override;

  // The rows the caller fills before showing the window (cdsIMG).
  QList<TLinhaImagem> cdsIMG;
  // The chosen address; empty when the window closed without a choice.
  QString UrlImagem;
  // The picture box of a row ("img" + ID), once shown.
  QLabel *Imagem(int id) const;

  std::unique_ptr<Ui::FrmSeletor> ui;

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  bool mostrado_ = false;
};
