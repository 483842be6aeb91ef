#include "expression.h"

#include "reporterror.h"

#include <QDateTime>

namespace report {

CompiledText::CompiledText(const QString &text) {
  QString literal;
  const auto flush = [&] {
    if (!literal.isEmpty())
      parts_.push_back({Kind::Literal, literal, {}});
    literal.clear();
  };
  qsizetype i = 0;
  while (i < text.size()) {
    const QChar c = text.at(i);
    if (c != u'[') {
      literal += c;
      ++i;
      continue;
    }
    if (i + 1 < text.size() && text.at(i + 1) == u'[') {
      literal += u'[';
      i += 2;
      continue;
    }
    const qsizetype close = text.indexOf(u']', i + 1);
    if (close < 0)
      throw EReportError(QStringLiteral("Colchete sem fechamento no texto: %1").arg(text));
    QString inner = text.mid(i + 1, close - i - 1).trimmed();
    i = close + 1;
    QString picture;
    // The picture follows the first ':' outside parentheses; dates may use ':' too.
    const qsizetype paren = inner.indexOf(u')');
    const qsizetype colon = inner.indexOf(u':', paren < 0 ? 0 : paren);
    if (colon >= 0) {
      picture = inner.mid(colon + 1);
      inner = inner.left(colon).trimmed();
    }
    flush();
    const QString upper = inner.toUpper();
    if (upper.startsWith(u"SUM(") && upper.endsWith(u')'))
      parts_.push_back({Kind::Sum, inner.mid(4, inner.size() - 5).trimmed(), picture});
    else if (upper == u"COUNT()")
      parts_.push_back({Kind::Count, {}, picture});
    else if (upper.contains(u'('))
      throw EReportError(QStringLiteral("Função desconhecida no relatório: %1").arg(inner));
    else if (inner == u"Page")
      parts_.push_back({Kind::Page, {}, picture});
    else if (inner == u"Pages")
      parts_.push_back({Kind::Pages, {}, picture});
    else if (inner == u"Date")
      parts_.push_back({Kind::Date, {}, picture});
    else if (inner == u"Time")
      parts_.push_back({Kind::Time, {}, picture});
    else if (inner.isEmpty())
      throw EReportError(QStringLiteral("Colchetes vazios no texto: %1").arg(text));
    else
      parts_.push_back({Kind::Name, inner, picture});
  }
  flush();
}

Value CompiledText::valueOf(const Part &p, const ExpressionContext &ctx) const {
  switch (p.kind) {
  case Kind::Literal:
    return p.text;
  case Kind::Name:
    return ctx.lookup(p.text);
  case Kind::Sum:
    return ctx.sum(p.text);
  case Kind::Count:
    return ctx.count();
  case Kind::Page:
    return qint64(ctx.page());
  case Kind::Pages:
    return QString(PagesMark);
  case Kind::Date:
    return QDate::currentDate();
  case Kind::Time:
    return QTime::currentTime().toString(p.picture.isEmpty() ? QStringLiteral("hh:mm:ss") : p.picture);
  }
  return {};
}

Value CompiledText::evaluateValue(const ExpressionContext &ctx) const {
  if (parts_.size() == 1)
    return valueOf(parts_.front(), ctx);
  return evaluate(ctx);
}

QString CompiledText::evaluate(const ExpressionContext &ctx) const {
  QString out;
  for (const Part &p : parts_) {
    if (p.kind == Kind::Literal)
      out += p.text;
    else if (p.kind == Kind::Time || p.kind == Kind::Pages)
      out += valueOf(p, ctx).toString();
    else
      out += valueOf(p, ctx).format(p.picture);
  }
  return out;
}

} // namespace report
