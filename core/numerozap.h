#pragma once
// The dialog that asks for a customer's WhatsApp number (area code and number,
// digits only) and tells whether the companion program is running.
#include <QDialog>
#include <memory>

namespace Ui {
class FormNumeroZap;
}

class TFormNumeroZap : public QDialog {
  Q_OBJECT
public:
  TFormNumeroZap(const QString &aTitulo, const QString &aContexto, const QString &aSugestao, QWidget *parent = nullptr);
  ~TFormNumeroZap() override;
  QString Numero() const;

  std::unique_ptr<Ui::FormNumeroZap> ui;

private:
  void AtualizaEstado();
};
