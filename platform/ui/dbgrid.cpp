#include "dbgrid.h"

#include <QPointer>

#include "dbcontrols.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exception.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

namespace {

bool isNumberType(db::FieldType t) {
  switch (t) {
  case db::FieldType::SmallInt:
  case db::FieldType::Integer:
  case db::FieldType::LargeInt:
  case db::FieldType::Numeric:
  case db::FieldType::Float:
  case db::FieldType::Double:
    return true;
  default:
    return false;
  }
}

bool isDateType(db::FieldType t) { return t == db::FieldType::Date || t == db::FieldType::DateTime; }

bool editing(const db::Query &q) {
  return q.State() == db::DatasetState::Edit || q.State() == db::DatasetState::Insert;
}

// Decimals of a numeric display format: "#,##0.00" gives 2.
int formatDecimals(const QString &format) {
  const int dot = format.indexOf(QLatin1Char('.'));
  if (dot < 0) return 0;
  int n = 0;
  for (int i = dot + 1; i < format.size() && (format[i] == QLatin1Char('0') || format[i] == QLatin1Char('#')); ++i)
    ++n;
  return n;
}

} // namespace

// What the grid shows, read from the dataset row by row once per change of its
// data; the row being edited is read live from the fields.
class DatasetModel : public QAbstractTableModel, public GridRow {
public:
  DatasetModel(DataSource *source, QObject *parent) : QAbstractTableModel(parent), source_(source) {}
  void setSource(DataSource *source) { source_ = source; }

  QList<GridColumn> columns;
  std::function<QColor(const GridRow &)> rowColor;
  bool alternate = true;
  bool readOnly = false;

  db::Query *q() const { return source_ ? source_->dataSet() : nullptr; }
  bool active() const { return q() && q()->Active(); }

  // Index of the row the dataset is on, or -1.
  int currentRow() const { return active() && q()->RecNo() > 0 ? q()->RecNo() - 1 : -1; }
  bool isLive(int row) const { return active() && editing(*q()) && row == currentRow(); }

  int rowCount(const QModelIndex &parent = {}) const override {
    if (parent.isValid() || !active()) return 0;
    return int(rows_.size()) + (q()->State() == db::DatasetState::Insert ? 1 : 0);
  }
  int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(columns.size()); }

  // Reads every row again; the dataset ends on the row it was on, and neither
  // its observers nor its scroll handler hear of the walk.
  void reload() {
    beginResetModel();
    rows_.clear();
    fieldIndex_.clear();
    if (active()) {
      db::Query &query = *q();
      for (const GridColumn &c : std::as_const(columns))
        if (db::Field *f = query.FindField(c.field); f && !c.format.isEmpty()) f->SetDisplayFormat(c.format);
      const auto &fields = query.Fields();
      for (size_t i = 0; i < fields.size(); ++i)
        fieldIndex_.insert(fields[i]->FieldName().toUpper(), int(i));
      if (!editing(query) && !query.IsEmpty()) {
        auto afterScroll = std::move(query.AfterScroll);
        query.AfterScroll = nullptr;
        const int at = query.RecNo();
        query.DisableControls();
        try {
          for (query.First(); !query.Eof(); query.Next())
            rows_.push_back(capture(query));
          query.SetRecNo(at);
        } catch (...) {
          query.AfterScroll = std::move(afterScroll);
          quiet_ = true;
          query.EnableControls();
          quiet_ = false;
          endResetModel();
          throw;
        }
        query.AfterScroll = std::move(afterScroll);
        quiet_ = true;
        query.EnableControls();
        quiet_ = false;
      } else if (editing(query)) {
        rows_ = previous_;
      }
    }
    previous_ = rows_;
    endResetModel();
  }
  bool quiet() const { return quiet_; }

  void liveRowChanged() {
    const int r = currentRow();
    if (r >= 0 && r < rowCount()) Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
  }

  QString raw(int row, int fieldIdx) const {
    if (isLive(row)) return q()->Fields()[size_t(fieldIdx)]->AsString();
    const Row *r = stored(row);
    return r ? r->raw[fieldIdx] : QString();
  }

  QString display(int row, int column) const {
    const GridColumn &c = columns[column];
    if (isLive(row)) {
      db::Field *f = q()->FindField(c.field);
      return f ? f->DisplayText() : QString();
    }
    const Row *r = stored(row);
    return r ? r->display.value(column) : QString();
  }

  QVariant data(const QModelIndex &index, int role) const override {
    if (!index.isValid() || !active()) return {};
    const GridColumn &c = columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
      return display(index.row(), index.column());
    case Qt::EditRole: {
      const int fi = fieldIndex_.value(c.field.toUpper(), -1);
      return fi < 0 ? QString() : raw(index.row(), fi);
    }
    case Qt::TextAlignmentRole: {
      if (c.alignment) return int(c.alignment | Qt::AlignVCenter);
      db::Field *f = q()->FindField(c.field);
      return int((f && isNumberType(f->DataType()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole: {
      const QColor color = background(index.row());
      return color.isValid() ? QVariant(color) : QVariant();
    }
    default:
      return {};
    }
  }

  QColor background(int row) const {
    if (rowColor) {
      rowForRule_ = row;
      const QColor color = rowColor(*this);
      if (color.isValid()) return color;
    }
    if (alternate && row % 2 == 1) return QColor(225, 225, 225);
    return {};
  }

  // GridRow, for the colour rule of the row being painted.
  QString text(const QString &field) const override {
    const int fi = fieldIndex_.value(field.toUpper(), -1);
    return fi < 0 ? QString() : raw(rowForRule_, fi);
  }
  int position() const override { return rowForRule_; }
  bool isNull(const QString &field) const override {
    const int fi = fieldIndex_.value(field.toUpper(), -1);
    if (fi < 0) return true;
    if (isLive(rowForRule_)) return q()->Fields()[size_t(fi)]->IsNull();
    const Row *r = stored(rowForRule_);
    return !r || r->null[fi];
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columns.size())
      return columns[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
  }

  Qt::ItemFlags flags(const QModelIndex &index) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!readOnly && index.isValid() && !columns[index.column()].readOnly) {
      db::Field *field = active() ? q()->FindField(columns[index.column()].field) : nullptr;
      if (field && !field->ReadOnly()) f |= Qt::ItemIsEditable;
    }
    return f;
  }

  bool setData(const QModelIndex &index, const QVariant &value, int role) override {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !active()) return false;
    db::Query &query = *q();
    try {
      if (index.row() != currentRow()) query.SetRecNo(index.row() + 1);
      if (!source_->edit()) return false;
      db::Field &f = query.FieldByName(columns[index.column()].field);
      const QString text = value.toString().trimmed();
      if (text.isEmpty())
        f.Clear();
      else if (isNumberType(f.DataType()))
        f.SetAsCurrency(Currency::fromString(text));
      else if (isDateType(f.DataType())) {
        const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) throw Exception(QStringLiteral("'%1' não é uma data válida").arg(text));
        f.SetAsDate(d);
      } else
        f.SetAsString(value.toString());
    } catch (const std::exception &e) {
      showFieldError(e);
      return false;
    }
    return true;
  }

  Currency sum(int column) const {
    Currency total;
    const int fi = fieldIndex_.value(columns[column].field.toUpper(), -1);
    if (fi < 0) return total;
    for (int r = 0; r < rowCount(); ++r)
      total += Currency::fromString(raw(r, fi), Currency());
    return total;
  }

private:
  struct Row {
    QStringList raw;
    QList<bool> null;
    QStringList display;
  };

  Row capture(db::Query &query) const {
    Row r;
    for (const auto &f : query.Fields()) {
      r.raw << f->AsString();
      r.null << f->IsNull();
    }
    for (const GridColumn &c : std::as_const(columns)) {
      db::Field *f = query.FindField(c.field);
      r.display << (f ? f->DisplayText() : QString());
    }
    return r;
  }

  // The stored row shown at a grid row (rows below an inserted one move down).
  const Row *stored(int row) const {
    if (active() && q()->State() == db::DatasetState::Insert && row > currentRow()) --row;
    return row >= 0 && row < int(rows_.size()) ? &rows_[row] : nullptr;
  }

  QPointer<DataSource> source_;
  std::vector<Row> rows_, previous_;
  QHash<QString, int> fieldIndex_;
  mutable int rowForRule_ = 0;
  bool quiet_ = false;
};

// Totals under the columns that ask for them, kept under their columns.
class GridFooter : public QWidget {
public:
  GridFooter(DBGrid *grid, DatasetModel *model) : QWidget(grid), grid_(grid), model_(model) {
    setMinimumHeight(fontMetrics().height() + 8);
  }

  QString text(int column) const {
    const GridColumn &c = model_->columns[column];
    switch (c.footer) {
    case FooterKind::Sum: {
      const int decimals = c.format.isEmpty() ? 2 : formatDecimals(c.format);
      return model_->sum(column).format(decimals);
    }
    case FooterKind::Count:
      return QString::number(model_->rowCount());
    case FooterKind::None:
      break;
    }
    return {};
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    QHeaderView *h = grid_->view()->horizontalHeader();
    QHeaderView *rows = grid_->view()->verticalHeader();
    const int offset = (rows->isVisible() ? rows->width() : 0) + grid_->view()->frameWidth();
    for (int c = 0; c < model_->columns.size(); ++c) {
      const QString t = text(c);
      if (t.isEmpty()) continue;
      const QRect r(offset + h->sectionViewportPosition(c) + 4, 0, h->sectionSize(c) - 8, height());
      p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, t);
    }
  }

private:
  DBGrid *grid_;
  DatasetModel *model_;
};

DBGrid::DBGrid(DataSource *source, QWidget *parent) : DBGrid(parent) { setDataSource(source); }

DBGrid::DBGrid(QWidget *parent) : QWidget(parent), source_(nullptr) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  view_ = new QTableView(this);
  view_->setObjectName(QStringLiteral("DBGrid"));
  model_ = new DatasetModel(nullptr, this);
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 8);
  view_->verticalHeader()->hide();
  view_->horizontalHeader()->setSectionsClickable(true);
  view_->horizontalHeader()->setHighlightSections(false);
  view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
  layout->addWidget(view_, 1);
  footer_ = new GridFooter(this, model_);
  footer_->hide();
  layout->addWidget(footer_);

  connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, &DBGrid::sortByColumn);
  connect(view_->horizontalHeader(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
  connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
    if (syncing_ || !current.isValid() || !model_->active() || !source_) return;
    if (current.row() == model_->currentRow()) return;
    try {
      source_->updateRecord();
      source_->dataSet()->SetRecNo(current.row() + 1);
    } catch (const std::exception &e) {
      showFieldError(e);
      syncCurrentRow();
    }
  });
}

void DBGrid::setDataSource(DataSource *source) {
  if (source_) disconnect(source_, nullptr, this, nullptr);
  source_ = source;
  model_->setSource(source);
  model_->reload();
  syncCurrentRow();
  if (!source_) return;
  auto reload = [this] {
    if (model_->quiet()) return;
    syncing_ = true;
    model_->reload();
    syncing_ = false;
    syncCurrentRow();
    footer_->update();
  };
  if (!source_) return;
  connect(source_, &DataSource::dataRefreshed, this, reload);
  connect(source_, &DataSource::dataSetDestroyed, this, reload);
  connect(source_, &DataSource::datasetStateChanged, this, reload);
  connect(source_, &DataSource::currentRecordChanged, this, [this] {
    if (!model_->quiet()) syncCurrentRow();
  });
  connect(source_, &DataSource::fieldValueChanged, this, [this] {
    model_->liveRowChanged();
    footer_->update();
  });
}

DBGrid::~DBGrid() = default;

void DBGrid::setColumns(const QList<GridColumn> &columns) {
  model_->columns = columns;
  model_->reload();
  bool anyFooter = false;
  for (int i = 0; i < columns.size(); ++i) {
    if (columns[i].width > 0) view_->setColumnWidth(i, columns[i].width);
    anyFooter = anyFooter || columns[i].footer != FooterKind::None;
  }
  footer_->setVisible(anyFooter);
  syncCurrentRow();
}

const QList<GridColumn> &DBGrid::columns() const { return model_->columns; }

void DBGrid::setRowColor(std::function<QColor(const GridRow &)> rule) {
  model_->rowColor = std::move(rule);
  view_->viewport()->update();
}

void DBGrid::setAlternateRows(bool on) {
  model_->alternate = on;
  view_->viewport()->update();
}

void DBGrid::setReadOnly(bool on) { model_->readOnly = on; }

void DBGrid::syncCurrentRow() {
  const int row = model_->currentRow();
  syncing_ = true;
  if (row >= 0 && row < model_->rowCount())
    view_->setCurrentIndex(model_->index(row, std::max(0, view_->currentIndex().column())));
  else
    view_->clearSelection();
  syncing_ = false;
}

void DBGrid::sortByColumn(int column) {
  db::Query *q = source_ ? source_->dataSet() : nullptr;
  if (!q || column < 0 || column >= model_->columns.size()) return;
  if (!q->SQL().contains(QStringLiteral("/*ordem*/"), Qt::CaseInsensitive)) return;
  const GridColumn &c = model_->columns[column];
  const QString expr = c.sortBy.isEmpty() ? c.field : c.sortBy;
  // Only a column name goes into the statement.
  static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
  if (!plainName.match(expr).hasMatch()) return;
  const bool descending = column == sortColumn_ && !sortDescending_;
  try {
    if (editing(*q)) source_->post();
    q->SetMacro(QStringLiteral("ordem"), QStringLiteral(" ORDER BY %1%2").arg(expr, descending ? " DESC" : ""));
    if (q->Active()) {
      q->Close();
      q->Open();
    }
  } catch (const std::exception &e) {
    showFieldError(e);
    return;
  }
  sortColumn_ = column;
  sortDescending_ = descending;
  view_->horizontalHeader()->setSortIndicatorShown(true);
  view_->horizontalHeader()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

int DBGrid::rowCount() const { return model_->rowCount(); }

QString DBGrid::cellText(int row, int column) const { return model_->display(row, column); }

QColor DBGrid::rowBackground(int row) const { return model_->background(row); }

QString DBGrid::footerText(int column) const { return footer_->text(column); }

} // namespace ui
