#pragma once
// One typed value of a report field or variable: text, whole number, floating
// number, money, date, date and time, flag or image bytes.
#include "platform/rtl/currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <variant>

namespace report {

class Value {
public:
  Value() = default;
  Value(const QString &v) : v_(v) {}
  Value(const char *v) : v_(QString::fromUtf8(v)) {}
  Value(int v) : v_(qint64(v)) {}
  Value(qint64 v) : v_(v) {}
  Value(double v) : v_(v) {}
  Value(Currency v) : v_(v) {}
  Value(const QDate &v) : v_(v) {}
  Value(const QDateTime &v) : v_(v) {}
  Value(bool v) : v_(v) {}
  Value(const QByteArray &v) : v_(v) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool isText() const { return std::holds_alternative<QString>(v_); }
  bool isInteger() const { return std::holds_alternative<qint64>(v_); }
  bool isFloat() const { return std::holds_alternative<double>(v_); }
  bool isCurrency() const { return std::holds_alternative<Currency>(v_); }
  bool isNumber() const { return isInteger() || isFloat() || isCurrency(); }
  bool isDate() const { return std::holds_alternative<QDate>(v_); }
  bool isDateTime() const { return std::holds_alternative<QDateTime>(v_); }
  bool isBytes() const { return std::holds_alternative<QByteArray>(v_); }

  // Plain text as a person reads it: money "#,##0.00", dates "dd/MM/yyyy",
  // floating numbers with a decimal comma, flags "S"/"N", null "".
  QString toString() const;
  // Applies a picture: "#,##0.00" / "0.000" for numbers (decimal comma,
  // point grouping), a Qt date pattern such as "dd/MM/yyyy" for dates.
  QString format(const QString &picture) const;
  Currency toCurrency() const; // numbers and numeric text; anything else is zero
  double toDouble() const;
  QByteArray toBytes() const;

  bool operator==(const Value &o) const { return v_ == o.v_; }

private:
  std::variant<std::monostate, QString, qint64, double, Currency, QDate, QDateTime, bool, QByteArray> v_;
};

} // namespace report
