#pragma once
// A typed value on its way into a parameter or a field, NULL included.
#include "platform/rtl/currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <variant>

namespace db {

struct BlobValue {
  QByteArray bytes;
};

struct ParamValue {
  std::variant<std::monostate, QString, qint64, double, Currency, bool, QDate, QTime, QDateTime, BlobValue> v;

  bool IsNull() const { return std::holds_alternative<std::monostate>(v); }
  // Text of the value as the program shows it (comma decimals, dd/mm/yyyy).
  QString ToString() const;
};

} // namespace db
