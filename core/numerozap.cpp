#include "numerozap.h"

#include "ui_numerozap.h"
#include "whatsapp.h"

#include <QRegularExpressionValidator>

namespace {
QString digitos(const QString &t) {
  QString d;
  for (QChar c : t)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
  return d;
}
} // namespace

TFormNumeroZap::TFormNumeroZap(const QString &aTitulo, const QString &aContexto, const QString &aSugestao,
                               QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FormNumeroZap>()) {
  ui->setupUi(this);
  ui->lblTitulo->setText(aTitulo);
  ui->lblContexto->setText(aContexto);
  ui->FEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ui->FEdit));
  ui->FEdit->setText(aSugestao);
  connect(ui->FEdit, &QLineEdit::textChanged, this, [this] { AtualizaEstado(); });
  AtualizaEstado();
}

TFormNumeroZap::~TFormNumeroZap() = default;

QString TFormNumeroZap::Numero() const { return digitos(ui->FEdit->text()); }

void TFormNumeroZap::AtualizaEstado() {
  const QString numero = Numero();
  if (numero.isEmpty()) {
    ui->FLblEstado->setText(QStringLiteral("Informe o DDD e o numero, somente numeros."));
    ui->FLblEstado->setStyleSheet(QStringLiteral("color: grey;"));
    ui->FBtnOk->setEnabled(false);
  } else if (TWhatsApp::FoneValido(numero)) {
    ui->FBtnOk->setEnabled(true);
    if (TWhatsApp::ServidorAtivo()) {
      ui->FLblEstado->setText(QStringLiteral("Pombix conectado - a mensagem sai em instantes."));
      ui->FLblEstado->setStyleSheet(QStringLiteral("color: green;"));
    } else {
      ui->FLblEstado->setText(QStringLiteral("Pombix fechado - entra na fila e sai quando abrir."));
      ui->FLblEstado->setStyleSheet(QStringLiteral("color: maroon;"));
    }
  } else {
    ui->FLblEstado->setText(QStringLiteral("Numero incompleto - ex.: 11987654321"));
    ui->FLblEstado->setStyleSheet(QStringLiteral("color: maroon;"));
    ui->FBtnOk->setEnabled(false);
  }
}
