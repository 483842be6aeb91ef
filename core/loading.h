#pragma once
// A small floating "loading" indicator, and the program-wide helpers that keep
// one instance of it on screen.
#include <QWidget>

#include <memory>

class QLabel;
class QTimer;
namespace Ui {
class FrmLoading;
}

// The turning sector beside the message.
class TIndicadorAtividade : public QWidget {
  Q_OBJECT
public:
  explicit TIndicadorAtividade(QWidget *parent = nullptr);
  int angulo() const { return angulo_; }
  QTimer *timer() const { return timer_; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QTimer *timer_;
  int angulo_ = 0;
};

class TFrmLoading : public QWidget {
  Q_OBJECT
public:
  explicit TFrmLoading(QWidget *owner = nullptr);
  ~TFrmLoading() override;
  void AtualizarMensagem(const QString &mensagem);

  TIndicadorAtividade *indicador;
  QLabel *lblMensagem;

private:
  std::unique_ptr<Ui::FrmLoading> ui_;
};

// Shows the one indicator (creating it when there is none) with the message.
void MostrarLoading(const QString &mensagem);
// Changes the message of the indicator on screen; nothing when there is none.
void AtualizarLoading(const QString &mensagem);
// Closes and frees the indicator, if any.
void FecharLoading();
