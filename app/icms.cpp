#include "icms.h"

#include "ui_icms.h"

#include "core/dados.h"
#include "core/permissoes.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace {

// Destination columns in the grid's order (RO before RN); P_I and T_O are
// named so because PI and TO are reserved words.
const char *const kDestinos[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                 "PB", "PE", "P_I", "PR", "RJ", "RO", "RN", "RR", "RS", "SC", "SE", "SP", "T_O"};

} // namespace

TFrmICMS::TFrmICMS(QWidget *parent) : ui::Form(parent), ui_(std::make_unique<Ui::FrmICMS>()) {
  setObjectName(QStringLiteral("FrmICMS"));
  setWindowTitle(QStringLiteral("Tabela de ICMS"));
  auto *corpo = new QWidget(body());
  ui_->setupUi(corpo);
  bodyLayout()->addWidget(corpo);
  resize(1018, 444);
  DBGrid1 = ui_->DBGrid1;
  edtLoc = ui_->edtLoc;

  qryICMS = std::make_unique<db::Query>(*Dados->Conexao);
  qryICMS->SetSQL(QStringLiteral("SELECT * FROM TABELA_ICMS WHERE ORIGEM LIKE :ORIGEM ORDER BY 1"));
  qryICMS->SetUpdateTable(QStringLiteral("TABELA_ICMS"));
  qryICMS->SetKeyFields(QStringLiteral("ORIGEM"));
  // Rows are fixed: one per state. Only the rates change, each saved at once.
  qryICMS->BeforeInsert = [](db::Query &) { throw EAbort(); };
  qryICMS->BeforeDelete = [](db::Query &) { throw EAbort(); };
  qryICMS->AfterPost = [](db::Query &q) {
    if (q.GetConnection().InTransaction()) q.GetConnection().Commit();
  };
  dsICMS = new ui::DataSource(qryICMS.get(), this);
  DBGrid1->setDataSource(dsICMS);

  QList<ui::GridColumn> colunas;
  ui::GridColumn origem;
  origem.field = QStringLiteral("ORIGEM");
  origem.title = QStringLiteral("UF>>");
  origem.width = 40;
  colunas << origem;
  for (const char *uf : kDestinos) {
    ui::GridColumn c;
    c.field = QString::fromLatin1(uf);
    c.title = c.field == QStringLiteral("P_I") ? QStringLiteral("PI")
              : c.field == QStringLiteral("T_O") ? QStringLiteral("TO")
                                                  : c.field;
    c.width = 34;
    c.format = QStringLiteral(",0.00");
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.readOnly = false;
    colunas << c;
  }
  DBGrid1->setColumns(colunas);
  DBGrid1->setAlternateRows(false);
  DBGrid1->setRowColor([](const ui::GridRow &r) {
    // Odd record numbers (1-based) shaded.
    return (r.position() + 1) % 2 == 1 ? QColor(231, 236, 241) : QColor(Qt::white);
  });
  connect(edtLoc, &QLineEdit::textChanged, this, [this] { edtLocChange(); });
  connect(DBGrid1->view()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] { edtLoc->setFocus(); });
  edtLoc->installEventFilter(this);

  Dados->Habilitacoes(Dados->aMenu, objectName());
  DBGrid1->setReadOnly(!(Dados->qryPermissoesBotao && DireitoDaTela(*Dados->qryPermissoesBotao, QStringLiteral("EDITAR"))));
}

TFrmICMS::~TFrmICMS() = default;

void TFrmICMS::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  if (!mostrado_) {
    mostrado_ = true;
    FormShow();
  }
}

bool TFrmICMS::event(QEvent *event) {
  if (event->type() == QEvent::WindowActivate && Dados) {
    Dados->vForm = this;
    Dados->GetComponentes();
  }
  return ui::Form::event(event);
}

void TFrmICMS::FormShow() {
  edtLocChange();
  edtLoc->setFocus();
}

void TFrmICMS::edtLocChange() {
  const QString texto = edtLoc->text().toUpper();
  if (texto != edtLoc->text()) {
    edtLoc->setText(texto); // comes back here through textChanged
    return;
  }
  qryICMS->Close();
  qryICMS->ParamByName(QStringLiteral("ORIGEM")).SetAsString(texto + QLatin1Char('%'));
  qryICMS->Open();
}

bool TFrmICMS::eventFilter(QObject *watched, QEvent *event) {
  if (watched == edtLoc && event->type() == QEvent::KeyPress && qryICMS->Active()) {
    auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() == Qt::Key_Up) {
      qryICMS->Prior();
      return true;
    }
    if (k->key() == Qt::Key_Down) {
      qryICMS->Next();
      return true;
    }
  }
  return ui::Form::eventFilter(watched, event);
}

bool TFrmICMS::previewKey(QObject *receiver, QKeyEvent *event) {
  if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_F6) {
    edtLoc->setFocus();
    return true;
  }
  return ui::Form::previewKey(receiver, event);
}
