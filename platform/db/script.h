#pragma once
// Runs schema scripts as isql reads them: statements end with the current
// terminator (SET TERM changes it), comments and literals are skipped when
// looking for it, COMMIT and ROLLBACK lines act on the transaction.
#include <QList>
#include <QString>
#include <functional>

namespace db {

class Connection;
class Transaction;
class DatabaseError;

struct ScriptStatement {
  enum Kind { Sql, Commit, Rollback, SetTerm, ClientSetting };
  Kind kind = Sql;
  QString text; // without the terminator
  int line = 0; // 1-based line of its first character
};

struct ScriptFailure {
  ScriptStatement statement;
  QString message;
};

class Script {
public:
  explicit Script(Connection &connection, Transaction *transaction = nullptr);

  // Cuts a script into statements (SET TERM and client settings included, so
  // that callers can show them; Execute skips them). A terminator that would
  // open a literal or a comment (a quote, "--", "/*"), or a SET TERM not
  // closed by the current terminator, throws Exception naming the line.
  static QList<ScriptStatement> Split(const QString &text, const QString &terminator = QStringLiteral(";"));

  // Runs every statement; returns true when none failed. A failure goes to
  // OnError; without a handler ContinueOnError decides whether to go on.
  // When the run stops on an error, that DatabaseError is thrown.
  bool Execute(const QString &text);

  bool ContinueOnError = false;
  // Before each statement: its index (from 0) among the statements and their count.
  std::function<void(const ScriptStatement &, int index, int count)> OnProgress;
  // Return true to go on with the next statement.
  std::function<bool(const ScriptStatement &, const DatabaseError &)> OnError;

  const QList<ScriptFailure> &Failures() const { return failures_; }

private:
  Connection &connection_;
  Transaction *transaction_;
  QList<ScriptFailure> failures_;
};

} // namespace db
