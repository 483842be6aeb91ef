#include "loading.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "ui_loading.h"

namespace {
QPointer<TFrmLoading> instancia;

QWidget *janelaPrincipal() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("frmPrincipal") && w->isVisible()) return w;
  return nullptr;
}
} // namespace

TIndicadorAtividade::TIndicadorAtividade(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("indicador"));
  setFixedSize(32, 32);
  timer_ = new QTimer(this);
  timer_->setInterval(50);
  connect(timer_, &QTimer::timeout, this, [this] {
    angulo_ = (angulo_ + 30) % 360;
    update();
  });
  timer_->start();
}

void TIndicadorAtividade::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3);
  p.setPen(QPen(QColor(210, 210, 210), 4));
  p.drawEllipse(r);
  p.setPen(QPen(QColor(25, 98, 163), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawArc(r, -angulo_ * 16, 90 * 16);
}

TFrmLoading::TFrmLoading(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::FrmLoading>()) {
  ui_->setupUi(this);
  setAttribute(Qt::WA_StyledBackground);
  ui_->pnlLoading->setAttribute(Qt::WA_StyledBackground);
  indicador = ui_->indicador;
  lblMensagem = ui_->lblMensagem;
  auto *sombra = new QGraphicsDropShadowEffect(this);
  sombra->setBlurRadius(12);
  sombra->setOffset(0, 2);
  ui_->pnlLoading->setGraphicsEffect(sombra);
  const QRect area = janelaPrincipal() ? janelaPrincipal()->geometry()
                     : QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                         : QRect();
  if (area.isValid()) move(area.center() - rect().center());
}

TFrmLoading::~TFrmLoading() = default;

void TFrmLoading::AtualizarMensagem(const QString &mensagem) {
  lblMensagem->setText(mensagem);
  lblMensagem->repaint();
}

void MostrarLoading(const QString &mensagem) {
  if (!instancia) instancia = new TFrmLoading(janelaPrincipal());
  instancia->AtualizarMensagem(mensagem);
  instancia->show();
  instancia->repaint();
}

void AtualizarLoading(const QString &mensagem) {
  if (!instancia) return;
  instancia->AtualizarMensagem(mensagem);
  QApplication::processEvents();
}

void FecharLoading() {
  if (!instancia) return;
  instancia->close();
  delete instancia.data();
}
