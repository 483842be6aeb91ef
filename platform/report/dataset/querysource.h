#pragma once
// A database dataset as a report's data source: the report walks the query's
// rows and reads its fields by name, with their types kept (money as Currency).
#include "platform/report/datasource.h"

namespace db {
class Query;
}

namespace report {

class QueryDataSource : public DataSource {
public:
  // The query is not owned; a closed query is opened when the report reads it.
  explicit QueryDataSource(db::Query &query) : query_(query) {}

  QStringList FieldNames() const override;
  void First() override;
  void Next() override;
  bool Eof() const override;
  Value FieldValue(const QString &name) const override;

private:
  db::Query &query_;
};

} // namespace report
