#include "tabela.h"

#include "ui_tabela.h"

#include <QFile>

QString TextoTabelasFiscais() {
  // The resource lives in a static library: it is registered on first use.
  Q_INIT_RESOURCE(registers);
  QFile f(QStringLiteral(":/registers/tabelaicms.txt"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

TFrmTabela::TFrmTabela(QWidget *parent) : ui::Form(parent), ui(std::make_unique<Ui::FrmTabela>()) {
  setObjectName(QStringLiteral("FrmTabela"));
  setWindowTitle(QStringLiteral("Informações ICMS"));
  auto *corpo = new QWidget(body());
  ui->setupUi(corpo);
  bodyLayout()->addWidget(corpo);
  ui->Memo1->setPlainText(TextoTabelasFiscais());
}

TFrmTabela::~TFrmTabela() = default;
