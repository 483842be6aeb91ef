#pragma once
// A grid over a dataset: columns with titles, widths, formats and alignment,
// read-only or editable cells, the current row highlighted, colours per row,
// sorting by a click on a title (rewriting the statement's /*ordem*/ marker,
// ascending then descending) and totals in a footer.
#include "datasource.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

class QTableView;

namespace ui {

class DatasetModel;
class GridFooter;

enum class FooterKind { None, Sum, Count };

struct GridColumn {
  QString field;
  QString title;
  int width = 0;                // pixels; 0 sizes to the title
  QString format;               // display format of the field: "#,##0.00", "dd/mm/yyyy"
  Qt::Alignment alignment = {}; // default: numbers right, the rest left
  bool readOnly = true;
  FooterKind footer = FooterKind::None;
  QString sortBy; // ORDER BY expression; default the field name
};

// A row as the grid holds it, for the colour rule.
class GridRow {
public:
  virtual ~GridRow() = default;
  virtual QString text(const QString &field) const = 0; // the field's AsString
  virtual bool isNull(const QString &field) const = 0;
  virtual int position() const = 0; // its place in the grid, from 0
};

class DBGrid : public QWidget {
  Q_OBJECT
public:
  explicit DBGrid(DataSource *source, QWidget *parent = nullptr);
  // A grid placed in a Designer form; bindControls (or setDataSource) gives it its source.
  explicit DBGrid(QWidget *parent = nullptr);
  void setDataSource(DataSource *source);
  ~DBGrid() override;

  void setColumns(const QList<GridColumn> &columns);
  const QList<GridColumn> &columns() const;
  // Colour of a whole row; an invalid colour leaves the default.
  void setRowColor(std::function<QColor(const GridRow &)> rule);
  // Every other row light grey (on by default).
  void setAlternateRows(bool on);
  void setReadOnly(bool on);

  QTableView *view() const { return view_; }
  DataSource *dataSource() const { return source_.data(); }

  // Sorts by the column as a click on its title does; -1 when not sorted.
  void sortByColumn(int column);
  int sortColumn() const { return sortColumn_; }
  bool sortDescending() const { return sortDescending_; }

  int rowCount() const;
  QString cellText(int row, int column) const;
  QColor rowBackground(int row) const;
  QString footerText(int column) const;

private:
  void syncCurrentRow();

  QPointer<DataSource> source_; // a source destroyed first leaves the grid empty
  QTableView *view_;
  DatasetModel *model_;
  GridFooter *footer_;
  int sortColumn_ = -1;
  bool sortDescending_ = false;
  bool syncing_ = false;
};

} // namespace ui
