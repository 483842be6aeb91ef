#include "conscliente.h"
#include "ui_conscliente.h"

#include "regraspessoas.h"

#include "core/dados.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

const QStringList TfrmConsCliente::Campos = {
    QStringLiteral("CODIGO"), QStringLiteral("RAZAO"),    QStringLiteral("FANTASIA"),  QStringLiteral("CNPJ"),
    QStringLiteral("IE"),     QStringLiteral("ENDERECO"), QStringLiteral("MUNICIPIO"), QStringLiteral("UF")};
const QStringList TfrmConsCliente::Legendas = {
    QStringLiteral("Código"),    QStringLiteral("Razão/Nome"), QStringLiteral("Fantasia/Apelido"),
    QStringLiteral("CPF/CNPJ"),  QStringLiteral("IE"),         QStringLiteral("Endereço"),
    QStringLiteral("Município"), QStringLiteral("UF")};

TfrmConsCliente::TfrmConsCliente(QWidget *parent) : ui::Form(parent), ui(std::make_unique<Ui::TfrmConsCliente>()) {
  setObjectName(QStringLiteral("frmConsCliente"));
  auto *corpo = new QWidget(body());
  ui->setupUi(corpo);
  bodyLayout()->addWidget(corpo);
  setWindowTitle(corpo->windowTitle());
  commandBar()->hide();

  qryClientes = std::make_unique<db::Query>(*Dados->Conexao);
  // The company goes in as a parameter; the marker takes the search condition.
  sSQL = QStringLiteral("select * from PESSOA where empresa=:EMPRESA and cli='S' and ativo='S' /*where*/ ");
  ui->edtEmpresa->setText(TEmpresaPessoas::Ler(*Dados->Conexao, Dados->idEmpresa).razao);

  connect(ui->edtLocalizar, &QLineEdit::textEdited, this, [this](const QString &t) {
    const int cursor = ui->edtLocalizar->cursorPosition();
    ui->edtLocalizar->setText(t.toUpper());
    ui->edtLocalizar->setCursorPosition(cursor);
    Pesquisa();
  });
  connect(ui->grdClientes->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmConsCliente::EscolheColuna);
  connect(ui->grdClientes, &QTableWidget::cellDoubleClicked, this, [this] { Escolhe(); });
  ui->grdClientes->horizontalHeader()->setStretchLastSection(true);
  ui->grdClientes->verticalHeader()->hide();
  const int larguras[] = {60, 220, 170, 120, 100, 200, 130, 40};
  for (int i = 0; i < int(std::size(larguras)); ++i)
    ui->grdClientes->setColumnWidth(i, larguras[i]);
  EscolheColuna(0);
}

TfrmConsCliente::~TfrmConsCliente() = default;

void TfrmConsCliente::EscolheColuna(int coluna) {
  if (coluna < 0 || coluna >= Campos.size()) return;
  ui->edtLocalizar->clear();
  idx = coluna;
  QFont normal = ui->grdClientes->horizontalHeader()->font();
  normal.setBold(false);
  for (int i = 0; i < Legendas.size(); ++i) {
    auto *item = new QTableWidgetItem(i == idx ? QStringLiteral(">>") + Legendas[i] : Legendas[i]);
    QFont f = normal;
    f.setBold(i == idx);
    item->setFont(f);
    ui->grdClientes->setHorizontalHeaderItem(i, item);
  }
  ui->grpLocalizar->setTitle(QStringLiteral("F6 | Localizar <<") + Legendas[idx] + QStringLiteral(">>"));
  ui->edtLocalizar->setFixedWidth(ui->grdClientes->columnWidth(idx) + 50);
  ui->edtLocalizar->setFocus();
  Pesquisa();
}

void TfrmConsCliente::Pesquisa() {
  try {
    AplicaBuscaPessoas(*qryClientes, sSQL, Campos[idx], ui->edtLocalizar->text(), QStringLiteral("%"),
                       QStringLiteral("%"));
    qryClientes->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(Dados->idEmpresa);
    qryClientes->Open();
  } catch (const std::exception &) {
    // A failed search leaves an empty list; nothing is shown.
    qryClientes->Close();
  }
  Lista();
}

void TfrmConsCliente::Lista() {
  QTableWidget *g = ui->grdClientes;
  g->setRowCount(0);
  if (!qryClientes->Active()) return;
  int linha = 0;
  for (qryClientes->First(); !qryClientes->Eof(); qryClientes->Next(), ++linha) {
    g->insertRow(linha);
    const QColor fundo(linha % 2 == 0 ? QStringLiteral("#E7ECF1") : QStringLiteral("#F5F8FA"));
    for (int c = 0; c < Campos.size(); ++c) {
      auto *item = new QTableWidgetItem(qryClientes->FieldByName(Campos[c]).AsString());
      item->setBackground(fundo);
      g->setItem(linha, c, item);
    }
  }
  qryClientes->First();
  if (g->rowCount() > 0) g->setCurrentCell(0, 0);
}

void TfrmConsCliente::Escolhe() {
  const int linha = ui->grdClientes->currentRow();
  if (linha < 0 || !ui->grdClientes->item(linha, 0)) return;
  if (ui->grdClientes->item(linha, 0)->text().toInt() > 0) accept();
}

bool TfrmConsCliente::previewKey(QObject *receiver, QKeyEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Escolhe();
      return true;
    case Qt::Key_F6:
      ui->edtLocalizar->setFocus();
      return true;
    default:
      break;
    }
  }
  return ui::Form::previewKey(receiver, event);
}

void TfrmConsCliente::done(int r) {
  // However the window closes, the customer under the cursor is the answer.
  const int linha = ui->grdClientes->currentRow();
  if (qryClientes->Active() && !qryClientes->IsEmpty() && linha >= 0) {
    qryClientes->SetRecNo(linha + 1);
    iCodCliente = qryClientes->FieldByName(QStringLiteral("CODIGO")).AsInteger();
    sRazao = qryClientes->FieldByName(QStringLiteral("RAZAO")).AsString();
    sFantasia = qryClientes->FieldByName(QStringLiteral("FANTASIA")).AsString();
  }
  ui::Form::done(r);
}

void ConsultaCliente(int &Codigo, QString &Razao, QString &Fantasia, QWidget *parent) {
  Codigo = 0;
  Razao.clear();
  Fantasia.clear();
  try {
    TfrmConsCliente janela(parent);
    janela.showModal();
    Codigo = janela.iCodCliente;
    Razao = janela.sRazao;
    Fantasia = janela.sFantasia;
  } catch (const std::exception &) {
    // The caller goes on without a customer.
  }
}
