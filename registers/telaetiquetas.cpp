#include "telaetiquetas.h"

#include "core/dados.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/document.h"
#include "platform/report/preview/reportpreview.h"
#include "platform/report/preview/reportprinter.h"
#include "platform/rtl/exception.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>

namespace {

const QString kSqlBusca = QStringLiteral(
    "select p.*, g.descricao desc_grupo, m.descricao desc_marca from produto p  left join grupo g on p.grupo=g.codigo "
    " left join marca m on p.fk_marca=m.codigo  /*where*/ ");

QString falha(const std::exception &e) {
  const auto *base = dynamic_cast<const Exception *>(&e);
  return QStringLiteral("Falha: \n") + (base ? base->message() : QString::fromUtf8(e.what()));
}

} // namespace

void MontaBuscaEtiqueta(db::Query &q, int tipo, const QString &texto) {
  const QString t = texto.trimmed();
  q.Close();
  q.SetSQL(kSqlBusca);
  switch (tipo) {
  case tbeCodBarra:
    q.SetMacro(QStringLiteral("where"), QStringLiteral("where (p.codbarra like :barras)"));
    q.ParamByName(QStringLiteral("barras")).SetAsString(QLatin1Char('%') + t + QLatin1Char('%'));
    break;
  case tbeCodigo: {
    q.SetMacro(QStringLiteral("where"), QStringLiteral("where (p.codigo = :cod)"));
    bool ok = false;
    const int c = t.toInt(&ok);
    q.ParamByName(QStringLiteral("cod")).SetAsInteger(ok ? c : 0);
    break;
  }
  default:
    q.SetMacro(QStringLiteral("where"), QStringLiteral("where (p.descricao like :desc)"));
    q.ParamByName(QStringLiteral("desc")).SetAsString(QLatin1Char('%') + t + QLatin1Char('%'));
    break;
  }
}

TTelaEtiquetas::TTelaEtiquetas(db::Connection &conexao, QWidget *parent)
    : ui::Form(parent), conexao_(conexao), busca_(std::make_unique<db::Query>(conexao)) {
  busca_->SetSQL(kSqlBusca);
}

TTelaEtiquetas::~TTelaEtiquetas() {
  if (gridBusca_) gridBusca_->setDataSource(nullptr);
  if (fonte_) fonte_->setDataSet(nullptr);
}

void TTelaEtiquetas::ligar(QButtonGroup *tipos, QLineEdit *busca, ui::DBGrid *resultado, QLineEdit *quantidade,
                           QTableWidget *lista) {
  tipos_ = tipos;
  edtBusca_ = busca;
  gridBusca_ = resultado;
  edtQtde_ = quantidade;
  gridLista_ = lista;
  fonte_ = new ui::DataSource(busca_.get(), this);
  gridBusca_->setDataSource(fonte_);
  gridBusca_->setReadOnly(true);
  gridBusca_->setColumns(
      {{QStringLiteral("CODIGO"), QStringLiteral("Cód."), 70, {}, {}, true, {}, {}},
       {QStringLiteral("CODBARRA"), QStringLiteral("Cód. Barras"), 120, {}, {}, true, {}, {}},
       {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 300, {}, {}, true, {}, {}},
       {QStringLiteral("PR_VENDA"), QStringLiteral("Valor"), 80, QStringLiteral("#,##0.00"), {}, true, {}, {}}});
  tipos_->buttons().value(tbeDescricao)->setChecked(true);
  connect(edtBusca_, &QLineEdit::textChanged, this, [this] { edtBuscaChange(); });
  connect(tipos_, &QButtonGroup::idClicked, this, [this] {
    edtBusca_->clear();
    edtBusca_->setFocus();
  });
  connect(gridBusca_->view(), &QTableView::doubleClicked, this, [this] { gridBuscaDblClick(); });
  connect(gridLista_, &QTableWidget::cellDoubleClicked, this, [this](int linha) { ExcluirLinha(linha); });
  edtBusca_->installEventFilter(this);
  gridBusca_->view()->installEventFilter(this);
  edtQtde_->installEventFilter(this);
}

int TTelaEtiquetas::TipoBusca() const { return tipos_ ? tipos_->checkedId() : tbeDescricao; }

void TTelaEtiquetas::SetTipoBusca(int tipo) {
  if (QAbstractButton *b = tipos_->button(tipo)) b->click();
}

QString TTelaEtiquetas::Fantasia() const {
  if (!Dados || !Dados->qryEmpresa || !Dados->qryEmpresa->Active() || Dados->qryEmpresa->IsEmpty()) return {};
  return Dados->qryEmpresa->FieldByName(QStringLiteral("FANTASIA")).AsString();
}

void TTelaEtiquetas::edtBuscaChange() {
  try {
    if (edtBusca_->text().trimmed().isEmpty()) {
      busca_->Close();
      return;
    }
    MontaBuscaEtiqueta(*busca_, TipoBusca(), edtBusca_->text());
    busca_->Open();
  } catch (const std::exception &e) {
    ui::error(falha(e));
  }
}

TEtiquetaProduto TTelaEtiquetas::etiquetaDoResultado() const {
  db::Query &q = *busca_;
  auto t = [&q](const char *f) { return q.FieldByName(QLatin1String(f)).AsString(); };
  TEtiquetaProduto e;
  e.CODIGO = e.fk_produto = q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
  e.CODBARRA = t("CODBARRA");
  e.PR_VENDA = q.FieldByName(QStringLiteral("PR_VENDA")).AsCurrency();
  e.DESCRICAO = t("DESCRICAO");
  e.PRECO_ATACADO = q.FieldByName(QStringLiteral("PRECO_ATACADO")).AsCurrency();
  e.REFERENCIA = t("REFERENCIA");
  e.APLICACAO = t("APLICACAO");
  e.DESC_GRUPO = t("DESC_GRUPO");
  e.DESC_MARCA = t("DESC_MARCA");
  e.UNIDADE = t("UNIDADE");
  e.Tamanho = t("MEDIDAS");
  e.Cor = t("COR");
  e.dt_ult_com = q.FieldByName(QStringLiteral("DT_ULT_COMP")).AsDate();
  e.antatu = t("ANTATU");
  return e;
}

void TTelaEtiquetas::gridBuscaDblClick() {
  try {
    if (!busca_->Active() || busca_->IsEmpty()) return;
    const std::optional<QString> resposta =
        ui::inputValue(QStringLiteral("Quantidade"), QStringLiteral("Confirme a quantidade de etiquetas"),
                       edtQtde_->text().trimmed().isEmpty() ? QStringLiteral("1") : edtQtde_->text().trimmed());
    if (!resposta) return;
    bool ok = false;
    const int n = resposta->trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 9999) {
      ui::warning(QStringLiteral("Quantidade invalida, digite uma quantidade valida."));
      return;
    }
    edtQtde_->setText(QString::number(n));
    TEtiquetaProduto e = etiquetaDoResultado();
    if (!completarEtiqueta(e)) return;
    for (int i = 0; i < n; ++i)
      lista_ << e;
    mostrarLista();
  } catch (const std::exception &e) {
    ui::error(falha(e));
  }
}

void TTelaEtiquetas::ExcluirLinha(int linha) {
  try {
    if (linha < 0 || linha >= lista_.size()) return;
    lista_.removeAt(linha);
    mostrarLista();
  } catch (const std::exception &e) {
    ui::error(falha(e));
  }
}

void TTelaEtiquetas::btnLimparClick() {
  lista_.clear();
  mostrarLista();
}

void TTelaEtiquetas::mostrarLista() {
  // The list is data made at run time: its rows are built from it.
  const QStringList titulos = {QStringLiteral("Excluir"), QStringLiteral("Código"), QStringLiteral("Cód. Barras"),
                               QStringLiteral("Descrição"), QStringLiteral("Valor")};
  gridLista_->setColumnCount(int(titulos.size()));
  gridLista_->setHorizontalHeaderLabels(titulos);
  gridLista_->setRowCount(int(lista_.size()));
  for (int i = 0; i < lista_.size(); ++i) {
    const TEtiquetaProduto &e = lista_[i];
    const QStringList v = {QStringLiteral("X"), QString::number(e.CODIGO), e.CODBARRA, e.DESCRICAO,
                           e.PR_VENDA.format()};
    for (int c = 0; c < v.size(); ++c) {
      auto *item = new QTableWidgetItem(v[c]);
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      gridLista_->setItem(i, c, item);
    }
  }
}

bool TTelaEtiquetas::previewKey(QObject *receiver, QKeyEvent *event) {
  const int k = event->key();
  if (k == Qt::Key_F2) {
    SetTipoBusca((TipoBusca() + 1) % 3);
    return true;
  }
  if (k == Qt::Key_F3) {
    edtBusca_->setFocus();
    return true;
  }
  if (k == Qt::Key_F4) {
    edtQtde_->setFocus();
    return true;
  }
  if (k == Qt::Key_P && (event->modifiers() & Qt::ControlModifier)) {
    imprimir();
    return true;
  }
  if (receiver == edtBusca_) {
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      gridBusca_->view()->setFocus();
      return true;
    }
    if (busca_->Active() && (k == Qt::Key_Down || k == Qt::Key_Up)) {
      k == Qt::Key_Down ? busca_->Next() : busca_->Prior();
      return true;
    }
    // Codes take digits only.
    if (TipoBusca() != tbeDescricao && !event->text().isEmpty() && event->text().at(0).isPrint() &&
        !event->text().at(0).isDigit())
      return true;
  }
  if (receiver == edtQtde_ && botaoImprimir_ && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
    botaoImprimir_->setFocus();
    return true;
  }
  if (receiver == gridBusca_->view() && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
    gridBuscaDblClick();
    return true;
  }
  return ui::Form::previewKey(receiver, event);
}

void TTelaEtiquetas::closeEvent(QCloseEvent *event) {
  aoFechar();
  if (!ui::confirmation(QStringLiteral("Deseja Sair?"), QStringLiteral("A T E N Ç Ã O !"))) {
    event->ignore();
    return;
  }
  ui::Form::closeEvent(event);
}

void TTelaEtiquetas::MostrarEtiquetas(const report::Document &doc, bool previa, const QString &impressora,
                                      QWidget *parent) {
  if (!previa) {
    report::printDocument(doc, impressora);
    return;
  }
  report::execPreviewDialog(doc, QStringLiteral("Etiquetas"), QSize(900, 600), parent, [](const QString &m) { ui::error(m); });
}
