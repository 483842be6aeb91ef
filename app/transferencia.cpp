#include "transferencia.h"

#include "ui_transferencia.h"

#include "core/dados.h"
#include "core/transferencia.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/currency.h"
#include "platform/ui/messages.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

void carregaContas(QComboBox *cb, int exceto, bool usarExceto, const QVariant &atual) {
  const QSignalBlocker bloqueio(cb);
  cb->clear();
  db::Query q(*Dados->Conexao);
  q.SetSQL(QStringLiteral("SELECT CODIGO, DESCRICAO FROM CONTAS WHERE CODIGO >= 0 AND COALESCE(TIPO, '') <> 'S' "
                          "AND (:USAR = 0 OR CODIGO <> :EXCETO) ORDER BY DESCRICAO"));
  q.ParamByName(QStringLiteral("USAR")).SetAsInteger(usarExceto ? 1 : 0);
  q.ParamByName(QStringLiteral("EXCETO")).SetAsInteger(exceto);
  q.Open();
  for (; !q.Eof(); q.Next())
    cb->addItem(q.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                q.FieldByName(QStringLiteral("CODIGO")).AsInteger());
  q.Close();
  const int i = atual.isValid() ? cb->findData(atual) : -1;
  cb->setCurrentIndex(i);
}

} // namespace

TfrmTransferencia::TfrmTransferencia(QWidget *parent) : ui::Form(parent), ui(std::make_unique<Ui::frmTransferencia>()) {
  setObjectName(QStringLiteral("frmTransferencia"));
  setWindowTitle(QStringLiteral("Transferência entre contas"));
  auto *corpo = new QWidget(body());
  ui->setupUi(corpo);
  bodyLayout()->addWidget(corpo);
  const auto botoes = setActions(
      {{QStringLiteral("btnTransferir"), QStringLiteral("F2 | Transferir"), [this] { btnTransferirClick(); }, {}},
       {QStringLiteral("btnSair"), QStringLiteral("Esc | Sair"), [this] { btnSairClick(); }, {}}});
  btnTransferir = botoes.value(0);
  resize(371, 296);
  connect(ui->cbContaO, &QComboBox::currentIndexChanged, this, [this] { CarregaDestino(); });
  connect(ui->cbContaD, &QComboBox::currentIndexChanged, this, [this] { chaveDestino_ = ui->cbContaD->currentData(); });
  ui->edtValor->installEventFilter(this);
  if (Dados) Dados->Habilitacoes(Dados->aMenu, objectName());
}

TfrmTransferencia::~TfrmTransferencia() = default;

void TfrmTransferencia::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  if (!mostrado_) {
    mostrado_ = true;
    FormShow();
  }
}

bool TfrmTransferencia::event(QEvent *event) {
  if (event->type() == QEvent::WindowActivate && Dados) {
    Dados->vForm = this;
    Dados->GetComponentes();
  }
  return ui::Form::event(event);
}

// Only digits, the comma and the editing keys reach the amount.
bool TfrmTransferencia::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ui->edtValor && event->type() == QEvent::KeyPress) {
    auto *k = static_cast<QKeyEvent *>(event);
    const QString t = k->text();
    const bool controle = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return ||
                          k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape || t.isEmpty() ||
                          k->key() == Qt::Key_Left || k->key() == Qt::Key_Right || k->key() == Qt::Key_Delete;
    const bool aceito = controle || (t.size() == 1 && (t.at(0).isDigit() || t.at(0) == QLatin1Char(',')));
    if (!aceito) return true;
  }
  return ui::Form::eventFilter(watched, event);
}

void TfrmTransferencia::FormShow() {
  carregaContas(ui->cbContaO, 0, false, 0);
  chaveDestino_ = 0;
  CarregaDestino();
  ui->DataEmissao->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmTransferencia::CarregaDestino() {
  const QVariant origem = ui->cbContaO->currentData();
  carregaContas(ui->cbContaD, origem.toInt(), origem.isValid(), chaveDestino_);
}

void TfrmTransferencia::btnTransferirClick() {
  if (btnTransferir && !btnTransferir->isEnabled()) return;
  if (!ui::confirmation(QStringLiteral("Deseja realmente fazer transferência?"), QStringLiteral("Confirmação"))) {
    close();
    return;
  }
  const QString origem = ui->cbContaO->currentText();
  const QString destino = ui->cbContaD->currentText();
  if (origem.trimmed().isEmpty() || ui->cbContaO->currentIndex() < 0) {
    ui::warning(QStringLiteral("Selecione Conta de origem!"));
    ui->cbContaO->setFocus();
    return;
  }
  if (destino.trimmed().isEmpty() || ui->cbContaD->currentIndex() < 0) {
    ui::warning(QStringLiteral("Selecione Conta de Destino!"));
    ui->cbContaD->setFocus();
    return;
  }
  if (origem == destino) {
    ui::warning(QStringLiteral("Transferência não pode ser feita pra mesma conta!"));
    return;
  }
  const QString textoValor = ui->edtValor->text().trimmed();
  if (textoValor.isEmpty()) {
    ui::warning(QStringLiteral("Informe o valor!"));
    return;
  }
  const Currency valor = Currency::fromString(textoValor, Currency());
  if (valor.isZero()) {
    ui::warning(QStringLiteral("Valor não pode ser zero!"));
    return;
  }
  QDate data = QDate::fromString(ui->DataEmissao->text(), QStringLiteral("dd/MM/yyyy"));
  if (!data.isValid()) data = QDate::currentDate();
  const int contaO = ui->cbContaO->currentData().toInt();
  const Currency saldo = SaldoConta(*Dados->Conexao, contaO, data);
  if (valor > saldo) {
    ui::warning(QStringLiteral("Saldo da Conta ") + origem + QStringLiteral(" Insuficiente!\rSaldo Atual:") +
                saldo.format(2));
    return;
  }
  if (btnTransferir) btnTransferir->setEnabled(false);
  TTransferencia t;
  t.Empresa = Dados->idEmpresa;
  t.Usuario = Dados->idUsuario;
  t.ContaOrigem = contaO;
  t.TextoOrigem = origem;
  t.ContaDestino = ui->cbContaD->currentData().toInt();
  t.TextoDestino = destino;
  t.Emissao = data;
  t.Valor = valor;
  try {
    GravaTransferencia(*Dados->Conexao, t);
  } catch (const std::exception &) {
    ui::error(QStringLiteral("Transferência não foi realizada! "));
    if (btnTransferir) btnTransferir->setEnabled(true);
    return;
  }
  ui::information(QStringLiteral("Transferência realizada com sucesso!"));
  if (btnTransferir) btnTransferir->setEnabled(true);
  accept();
}

void TfrmTransferencia::btnSairClick() { close(); }
