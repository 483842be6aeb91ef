#pragma once
// The program's own confirmation box: the caller sets the question and its
// detail, runs it modally and reads bResposta.
#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
namespace Ui {
class form_msg_confirmacao;
}

class Tform_msg_confirmacao : public QDialog {
  Q_OBJECT
public:
  explicit Tform_msg_confirmacao(QWidget *parent = nullptr);
  ~Tform_msg_confirmacao() override;

  QLabel *lbl_pergunta;
  QLabel *lbl_texto;
  QPushButton *btnConfirmar;
  QPushButton *btnCancelar;
  bool bResposta = false;

protected:
  void showEvent(QShowEvent *event) override;

private:
  std::unique_ptr<Ui::form_msg_confirmacao> ui_;
};
