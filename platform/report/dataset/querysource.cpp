#include "querysource.h"

#include "platform/db/query.h"

namespace report {

QStringList QueryDataSource::FieldNames() const {
  QStringList names;
  for (const auto &f : query_.Fields())
    names << f->FieldName();
  return names;
}

void QueryDataSource::First() {
  if (!query_.Active())
    query_.Open();
  query_.First();
}

void QueryDataSource::Next() { query_.Next(); }

bool QueryDataSource::Eof() const { return !query_.Active() || query_.Eof(); }

Value QueryDataSource::FieldValue(const QString &name) const {
  db::Field *f = query_.FindField(name);
  if (!f || f->IsNull())
    return {};
  switch (f->DataType()) {
  case db::FieldType::SmallInt:
  case db::FieldType::Integer:
  case db::FieldType::LargeInt:
    return f->AsInt64();
  case db::FieldType::Numeric:
    return f->AsCurrency();
  case db::FieldType::Float:
  case db::FieldType::Double:
    return f->AsFloat();
  case db::FieldType::Date:
    return f->AsDate();
  case db::FieldType::DateTime:
    return f->AsDateTime();
  case db::FieldType::Boolean:
    return f->AsBoolean();
  case db::FieldType::Blob:
    return f->AsBytes();
  case db::FieldType::Time:
  case db::FieldType::FixedChar:
  case db::FieldType::String:
  case db::FieldType::Memo:
  case db::FieldType::Unknown:
    break;
  }
  return f->AsString();
}

} // namespace report
