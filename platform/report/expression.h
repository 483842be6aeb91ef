#pragma once
// Texts of a template with placeholders in brackets:
//   [CAMPO]              field of the current row, else a variable (a PARAMETRO value)
//   [fonte.CAMPO]        field of the first row of another data source
//   [CAMPO:#,##0.00]     with a picture (numbers, or a date pattern such as dd/MM/yyyy)
//   [SUM(CAMPO)] [COUNT()]  total and count of the rows in scope (group, page or report)
//   [Page] [Pages] [Date] [Time]
// "[[" writes a literal '['.
#include "value.h"

#include <QString>
#include <vector>

namespace report {

// The total number of pages is known only when every page is laid out, so it
// stays as this private character until the page is painted.
inline constexpr QChar PagesMark = QChar(0xE000);

class ExpressionContext {
public:
  virtual ~ExpressionContext() = default;
  // Throws EReportError for a name that is neither a field nor a variable.
  virtual Value lookup(const QString &name) const = 0;
  virtual Value sum(const QString &field) const = 0;
  virtual qint64 count() const = 0;
  virtual int page() const = 0;
};

class CompiledText {
public:
  CompiledText() = default;
  // Throws EReportError for an unclosed bracket or an unknown function.
  explicit CompiledText(const QString &text);
  QString evaluate(const ExpressionContext &ctx) const;
  // The value of a text that is one placeholder and nothing else (images, keys).
  bool isSinglePlaceholder() const { return parts_.size() == 1 && parts_.front().kind != Kind::Literal; }
  Value evaluateValue(const ExpressionContext &ctx) const;

private:
  enum class Kind { Literal, Name, Sum, Count, Page, Pages, Date, Time };
  struct Part {
    Kind kind;
    QString text; // literal text or the name
    QString picture;
  };
  Value valueOf(const Part &p, const ExpressionContext &ctx) const;
  std::vector<Part> parts_;
};

} // namespace report
