#pragma once
// The program's own confirmation box: the caller sets the question and its
// detail, runs it modally and reads bResposta.
#include <QDialog>

class QLabel;
class QPushButton;

class Tform_msg_confirmacao : public QDialog {
  Q_OBJECT
public:
  explicit Tform_msg_confirmacao(QWidget *parent = nullptr);

  QLabel *lbl_pergunta;
  QLabel *lbl_texto;
  QPushButton *btnConfirmar;
  QPushButton *btnCancelar;
  bool bResposta = false;

protected:
  void showEvent(QShowEvent *event) override;
};
