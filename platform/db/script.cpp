#include "script.h"

#include "connection.h"
#include "databaseerror.h"
#include "query.h"

#include <QRegularExpression>

namespace db {

namespace {

ScriptStatement classify(ScriptStatement s) {
  static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression rollback(QStringLiteral("^ROLLBACK(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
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
  else if (setTerm.match(simple).hasMatch())
    s.kind = ScriptStatement::SetTerm;
  else if (client.match(simple).hasMatch())
    s.kind = ScriptStatement::ClientSetting;
  return s;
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
    s = classify(s);
    if (s.kind == ScriptStatement::SetTerm) {
      static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                              QRegularExpression::CaseInsensitiveOption);
      term = setTerm.match(s.text.simplified()).captured(1);
    }
    out.append(s);
    start = -1;
  };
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
      const int length = int(term.size()); // SET TERM changes term inside finish
      finish(i);
      i += length;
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
