#include "datasource.h"

#include "reporterror.h"

namespace report {

ListDataSource::ListDataSource(QStringList fields) : fields_(std::move(fields)) {}

void ListDataSource::AppendRow(std::vector<Value> row) {
  if (row.size() > size_t(fields_.size()))
    throw EReportError(QStringLiteral("Linha com %1 valores para %2 campos").arg(row.size()).arg(fields_.size()));
  row.resize(size_t(fields_.size()));
  rows_.push_back(std::move(row));
}

Value ListDataSource::FieldValue(const QString &name) const {
  if (pos_ >= rows_.size())
    return {};
  const qsizetype i = fields_.indexOf(name, 0);
  if (i < 0) {
    for (qsizetype j = 0; j < fields_.size(); ++j)
      if (fields_.at(j).compare(name, Qt::CaseInsensitive) == 0)
        return rows_[pos_][size_t(j)];
    return {};
  }
  return rows_[pos_][size_t(i)];
}

} // namespace report
