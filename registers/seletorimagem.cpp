#include "seletorimagem.h"

#include "ui_seletorimagem.h"

#include "platform/net/httpclient.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
const int kLargura = 180;
const int kAltura = 106;
const int kPasso = 110;
} // namespace

TFrmSeletor::TFrmSeletor(QWidget *parent) : ui::Form(parent), ui(std::make_unique<Ui::FrmSeletor>()) {
  ui->setupUi(this);
  ui->ScrollBox1->viewport()->installEventFilter(this);
}

TFrmSeletor::~TFrmSeletor() = default;

QLabel *TFrmSeletor::Imagem(int id) const {
  return ui->pnlImagens->findChild<QLabel *>(QStringLiteral("img%1").arg(id));
}

void TFrmSeletor::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  if (mostrado_) return;
  mostrado_ = true;
  net::HttpClient cliente;
  cliente.setConnectTimeout(5000);
  cliente.setTimeout(10000);
  int topo = 1;
  for (const TLinhaImagem &linha : cdsIMG) {
    auto *img = new QLabel(ui->pnlImagens);
    img->setObjectName(QStringLiteral("img%1").arg(linha.ID));
    img->setGeometry(0, topo, kLargura, kAltura);
    img->setAlignment(Qt::AlignCenter);
    img->setCursor(Qt::PointingHandCursor);
    img->setToolTip(linha.URL);
    img->installEventFilter(this);
    img->show();
    topo += kPasso;
    // A thumbnail that cannot be fetched or is no JPEG leaves its box empty.
    try {
      net::HttpRequest pedido(net::HttpMethod::Get, linha.URL);
      pedido.maxRedirects = 5;
      const net::HttpResponse r = cliente.execute(pedido);
      QImage imagem;
      if (r.isSuccess() && imagem.loadFromData(r.body, "JPEG"))
        img->setPixmap(QPixmap::fromImage(imagem).scaled(kLargura, kAltura, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } catch (const std::exception &) {
    }
  }
  ui->pnlImagens->resize(kLargura + 2, qMax(topo, 1));
}

bool TFrmSeletor::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (auto *img = qobject_cast<QLabel *>(watched); img && img->parentWidget() == ui->pnlImagens) {
      UrlImagem = img->toolTip();
      accept();
      return true;
    }
  }
  if (watched == ui->ScrollBox1->viewport() && event->type() == QEvent::Wheel) {
    // Ten pixels per step of the wheel.
    const int passos = static_cast<QWheelEvent *>(event)->angleDelta().y() / 120;
    QScrollBar *barra = ui->ScrollBox1->verticalScrollBar();
    barra->setValue(barra->value() - passos * 10);
    return true;
  }
  return ui::Form::eventFilter(watched, event);
}
