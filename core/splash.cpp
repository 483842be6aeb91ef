#include "splash.h"

#include "dados.h"

#include "platform/db/query.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include "ui_splash.h"

TfrmSplash::TfrmSplash(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), ui_(std::make_unique<Ui::frmSplash>()) {
  ui_->setupUi(this);
  Image1 = ui_->Image1;
  Image1->setAttribute(Qt::WA_TranslucentBackground);
  Image1->installEventFilter(this);
  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  Timer1->setInterval(3000);
  connect(Timer1, &QTimer::timeout, this, &QDialog::accept);
  OpenPicture = [this] {
    return QFileDialog::getOpenFileName(this, QString(), QString(),
                                        QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp *.gif)"));
  };
}

TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  CarregaImagem();
  Timer1->start();
}

void TfrmSplash::CarregaImagem() {
  db::Query &q = *Dados->qryParametro;
  if (!q.Active()) q.Open();
  const QString caminho = q.FieldByName(QStringLiteral("TELA_ABERTURA")).AsString();
  QPixmap figura;
  if (!caminho.isEmpty() && QFileInfo::exists(caminho)) figura.load(caminho);
  Image1->setPixmap(figura);
}

void TfrmSplash::Image1DblClick() {
  db::Query &q = *Dados->qryParametro;
  if (!q.Active()) q.Open();
  if (q.FieldByName(QStringLiteral("BLOQUEAR_PERSONALIZACAO")).AsString() != QLatin1String("S")) return;
  Timer1->stop();
  const QString escolhido = OpenPicture ? OpenPicture() : QString();
  if (!escolhido.isEmpty()) {
    q.Edit();
    q.FieldByName(QStringLiteral("TELA_ABERTURA")).SetAsString(escolhido);
    q.Post(); // the settings record commits after its post
    CarregaImagem();
  }
  Timer1->start();
}

bool TfrmSplash::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
    Image1DblClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
