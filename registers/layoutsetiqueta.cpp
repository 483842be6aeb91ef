#include "layoutsetiqueta.h"

#include "ui_layoutsetiqueta.h"

#include "embalagens.h"

#include "platform/report/document.h"
#include "platform/rtl/exception.h"
#include "platform/ui/messages.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLayoutsEtiqueta::TfrmLayoutsEtiqueta(std::function<report::Document(const QString &)> previa, QWidget *parent)
    : ui::Form(parent), ui(std::make_unique<Ui::frmLayoutsEtiqueta>()), previa_(std::move(previa)) {
  setObjectName(QStringLiteral("frmLayoutsEtiqueta"));
  auto *corpo = new QWidget(body());
  ui->setupUi(corpo);
  corpo->setMinimumSize(corpo->size());
  bodyLayout()->addWidget(corpo);
  setWindowTitle(QStringLiteral("Layouts de Etiqueta"));
  connect(ui->lstLayouts, &QListWidget::currentRowChanged, this, [this] { Previa(); });
  connect(ui->btnImprimir, &QPushButton::clicked, this, &TfrmLayoutsEtiqueta::btnImprimirClick);
  connect(ui->btnEditar, &QPushButton::clicked, this, &TfrmLayoutsEtiqueta::btnEditarClick);
  connect(ui->btnNovoLayout, &QPushButton::clicked, this, &TfrmLayoutsEtiqueta::btnNovoLayoutClick);
  connect(ui->btnExcluir, &QPushButton::clicked, this, &TfrmLayoutsEtiqueta::btnExcluirClick);
  connect(ui->btnCancelar, &QPushButton::clicked, this, [this] {
    resposta_.clear();
    reject();
  });
  CarregarLayouts();
}

TfrmLayoutsEtiqueta::~TfrmLayoutsEtiqueta() = default;

void TfrmLayoutsEtiqueta::CarregarLayouts() {
  ui->lstLayouts->clear();
  for (const QString &f : LayoutsEmbalagem()) {
    auto *item = new QListWidgetItem(QFileInfo(f).fileName(), ui->lstLayouts);
    item->setData(Qt::UserRole, f);
  }
  if (ui->lstLayouts->count() > 0) ui->lstLayouts->setCurrentRow(0);
}

QString TfrmLayoutsEtiqueta::Selecionado() const {
  const QListWidgetItem *item = ui->lstLayouts->currentItem();
  return item ? item->data(Qt::UserRole).toString() : QString();
}

void TfrmLayoutsEtiqueta::Previa() {
  ui->lblPrevia->clear();
  const QString arquivo = Selecionado();
  if (arquivo.isEmpty() || !previa_) return;
  try {
    NormalizarLayoutEmbalagem(arquivo);
    const report::Document doc = previa_(arquivo);
    if (doc.pageCount() == 0) return;
    const QPixmap pagina = QPixmap::fromImage(doc.pageImage(0, 150));
    ui->lblPrevia->setPixmap(
        pagina.scaled(ui->lblPrevia->size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  } catch (const std::exception &e) {
    // A layout that cannot be read says why in the preview's place.
    const auto *base = dynamic_cast<const Exception *>(&e);
    ui->lblPrevia->setText(base ? base->message() : QString::fromUtf8(e.what()));
  }
}

void TfrmLayoutsEtiqueta::btnImprimirClick() {
  const QString arquivo = Selecionado();
  if (arquivo.isEmpty()) {
    ui::information(QStringLiteral("Selecione um layout para imprimir."));
    resposta_.clear();
  } else {
    resposta_ = arquivo;
  }
  accept();
}

void TfrmLayoutsEtiqueta::btnEditarClick() {
  const QString arquivo = Selecionado();
  if (arquivo.isEmpty()) {
    ui::information(QStringLiteral("Selecione um layout para editar."));
    resposta_.clear();
  } else {
    resposta_ = QStringLiteral("EDITAR|") + arquivo;
  }
  accept();
}

void TfrmLayoutsEtiqueta::btnNovoLayoutClick() {
  const std::optional<QString> nome =
      ui::inputValue(QStringLiteral("Novo Layout"), QStringLiteral("Nome do novo layout (sem extensao):"));
  resposta_ = nome ? NovoLayoutEmbalagem(*nome) : QString();
  accept();
}

void TfrmLayoutsEtiqueta::btnExcluirClick() {
  const QString arquivo = Selecionado();
  resposta_.clear();
  if (arquivo.isEmpty()) {
    ui::information(QStringLiteral("Selecione um layout para excluir."));
  } else if (ui::confirmation(QStringLiteral("Confirma excluir o layout \"") + QFileInfo(arquivo).fileName() +
                                  QStringLiteral("\"?"),
                              QStringLiteral("Confirmação"))) {
    QFile::remove(arquivo);
    ui::information(QStringLiteral("Layout excluido com sucesso."));
  }
  accept();
}

QString TfrmLayoutsEtiqueta::EscolherLayout(std::function<report::Document(const QString &)> previa, QWidget *parent) {
  TfrmLayoutsEtiqueta f(std::move(previa), parent);
  f.showModal();
  return f.Resposta();
}
