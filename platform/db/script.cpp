#include "script.h"

#include "connection.h"
#include "databaseerror.h"
#include "query.h"

#include "platform/rtl/exception.h"

#include <QRegularExpression>

namespace db {

namespace {

ScriptStatement classify(ScriptStatement s) {
  static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression rollback(QStringLiteral("^ROLLBACK(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
  // isql's own settings: meaningful to isql, not to the server.
  static const QRegularExpression client(QStringLiteral("^SET\\s+(AUTODDL|NAMES|SQL\\s+DIALECT|ECHO|BAIL|LIST|COUNT|"
                                                        "STATS|PLAN|HEADING|WARNINGS|BLOBDISPLAY)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
  const QString simple = s.text.simplified();
  if (commit.match(simple).hasMatch())
    s.kind = ScriptStatement::Commit;
  else if (rollback.match(simple).hasMatch())
    s.kind = ScriptStatement::Rollback;
  else if (client.match(simple).hasMatch())
    s.kind = ScriptStatement::ClientSetting;
  return s;
}

// A terminator the cutting can honour: not empty, and not able to open a
// literal or a comment, which are read before any terminator.
bool terminatorUsable(const QString &t) {
  return !t.isEmpty() && !t.contains(QLatin1Char('\'')) && !t.contains(QLatin1Char('"')) &&
         !t.contains(QLatin1String("--")) && !t.contains(QLatin1String("/*"));
}

} // namespace

Script::Script(Connection &connection, Transaction *transaction) : connection_(connection), transaction_(transaction) {}

QList<ScriptStatement> Script::Split(const QString &text, const QString &initialTerminator) {
  QList<ScriptStatement> out;
  QString term = initialTerminator;
  const int n = int(text.size());
  int line = 1;
  int start = -1; // first significant character of the current statement
  int startLine = 0;
  auto finish = [&](int end) {
    if (start < 0) return;
    ScriptStatement s;
    s.text = text.mid(start, end - start).trimmed();
    s.line = startLine;
    out.append(classify(s));
    start = -1;
  };
  // SET TERM <new> <current>, read as a whole before any terminator: the new
  // one may start with the current one (";;" after ";"). Answers the position
  // after it.
  static const QRegularExpression setTermHead(QStringLiteral("SET\\s+TERM\\s+"),
                                              QRegularExpression::CaseInsensitiveOption);
  auto setTerm = [&](int i, int at) {
    int j = at;
    while (j < n && !text[j].isSpace())
      ++j;
    QString novo = text.mid(at, j - at);
    int k = j;
    while (k < n && text[k].isSpace())
      ++k;
    int end;
    if (QStringView(text).mid(k, term.size()) == term) {
      end = k + int(term.size());
    } else if (novo.size() > term.size() && novo.endsWith(term)) {
      novo.chop(term.size()); // "SET TERM ^;"
      end = j;
    } else if (k == n) {
      end = n; // the last statement of the script needs no terminator
    } else {
      throw Exception(QStringLiteral("SET TERM sem o terminador atual (%1) na linha %2").arg(term).arg(line));
    }
    if (!terminatorUsable(novo))
      throw Exception(QStringLiteral("Terminador %1 do SET TERM da linha %2 não pode ser usado: abre texto ou "
                                     "comentário").arg(novo).arg(line));
    ScriptStatement s;
    s.kind = ScriptStatement::SetTerm;
    s.text = QStringLiteral("SET TERM ") + novo;
    s.line = line;
    out.append(s);
    term = novo;
    line += int(QStringView(text).mid(i, end - i).count(QLatin1Char('\n')));
    return end;
  };
  if (!terminatorUsable(term))
    throw Exception(QStringLiteral("Terminador %1 não pode ser usado: abre texto ou comentário").arg(term));
  for (int i = 0; i < n;) {
    const QChar c = text[i];
    if (c == QLatin1Char('\n')) {
      ++line;
      ++i;
      continue;
    }
    if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
      while (i < n && text[i] != QLatin1Char('\n'))
        ++i;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
      int j = text.indexOf(QLatin1String("*/"), i + 2);
      j = j < 0 ? n : j + 2;
      line += int(QStringView(text).mid(i, j - i).count(QLatin1Char('\n')));
      i = j;
      continue;
    }
    if (start < 0 && c.isSpace()) {
      ++i;
      continue;
    }
    if (start < 0 && text.mid(i, term.size()) == term) {
      i += int(term.size()); // an empty statement
      continue;
    }
    if (start < 0) {
      const QRegularExpressionMatch head =
          setTermHead.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
      if (head.hasMatch()) {
        i = setTerm(i, int(head.capturedEnd()));
        continue;
      }
      start = i;
      startLine = line;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      int j = i + 1;
      while (j < n) {
        if (text[j] == c) {
          if (j + 1 < n && text[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      j = std::min(j + 1, n);
      line += int(QStringView(text).mid(i, j - i).count(QLatin1Char('\n')));
      i = j;
      continue;
    }
    if (QStringView(text).mid(i, term.size()) == term) {
      finish(i);
      i += int(term.size());
      continue;
    }
    ++i;
  }
  finish(n); // a last statement without its terminator still runs
  return out;
}

bool Script::Execute(const QString &text) {
  failures_.clear();
  const QList<ScriptStatement> statements = Split(text);
  Transaction &tx = transaction_ ? *transaction_ : connection_.DefaultTransaction();
  for (int i = 0; i < statements.size(); ++i) {
    const ScriptStatement &s = statements[i];
    if (OnProgress) OnProgress(s, i, int(statements.size()));
    try {
      switch (s.kind) {
      case ScriptStatement::Commit:
        if (tx.InTransaction()) tx.Commit();
        break;
      case ScriptStatement::Rollback:
        if (tx.InTransaction()) tx.Rollback();
        break;
      case ScriptStatement::SetTerm:
      case ScriptStatement::ClientSetting:
        break;
      case ScriptStatement::Sql: {
        Query q(connection_, &tx);
        q.SetParamCheck(false);
        q.ExecSQL(s.text);
        break;
      }
      }
    } catch (const DatabaseError &e) {
      failures_.append({s, e.message()});
      const bool goOn = OnError ? OnError(s, e) : ContinueOnError;
      if (!goOn) throw;
    }
  }
  return failures_.isEmpty();
}

} // namespace db
