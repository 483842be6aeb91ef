#pragma once
// What a report reads its rows from: named fields and a forward cursor, the
// way a dataset is walked (First, Next, Eof). The report calls First before
// FieldNames, so a dataset may open there.
#include "value.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace report {

class DataSource {
public:
  virtual ~DataSource() = default;
  virtual QStringList FieldNames() const = 0;
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;
  // Value of a field of the current row; an unknown name gives a null value.
  virtual Value FieldValue(const QString &name) const = 0;
};

// Rows held in memory: the list or table a screen or a print layout fills.
class ListDataSource : public DataSource {
public:
  explicit ListDataSource(QStringList fields);
  // Adds a row; values beyond the fields are an error (EReportError).
  void AppendRow(std::vector<Value> row);
  int RowCount() const { return int(rows_.size()); }

  QStringList FieldNames() const override { return fields_; }
  void First() override { pos_ = 0; }
  void Next() override {
    if (pos_ < rows_.size())
      ++pos_;
  }
  bool Eof() const override { return pos_ >= rows_.size(); }
  Value FieldValue(const QString &name) const override;

private:
  QStringList fields_;
  std::vector<std::vector<Value>> rows_;
  size_t pos_ = 0;
};

} // namespace report
