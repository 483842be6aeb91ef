#pragma once
// The one error of the database layer: the server's message plus what a
// caller needs to react to it (retry a lock conflict, show a trigger's text).
#include "platform/rtl/exception.h"

#include <QList>
#include <QString>

namespace db {

enum class ErrorCategory {
  Other,
  UniqueKey,      // primary key or unique constraint violated
  ForeignKey,     // foreign key violated
  LockConflict,   // lock conflict, update conflict or deadlock: retry
  ConnectionLost, // the network or the server went away
  UserException,  // EXCEPTION EX_... raised by a trigger or procedure
};

class DatabaseError : public Exception {
public:
  DatabaseError(QString message, ErrorCategory category = ErrorCategory::Other, QString sqlState = {},
                QList<qint64> codes = {}, int sqlCode = 0, QString serverMessage = {});

  ErrorCategory Category() const { return category_; }
  // Five-character SQLSTATE, e.g. "23000"; empty when not from the server.
  const QString &SqlState() const { return sqlState_; }
  // The Firebird error codes (isc_...), in the order the server gave them.
  const QList<qint64> &ErrorCodes() const { return codes_; }
  qint64 ErrorCode() const { return codes_.isEmpty() ? 0 : codes_.first(); }
  int SqlCode() const { return sqlCode_; }
  // The server's whole text, line by line; message() is the same except
  // for a user exception, whose message() is the exception's own text.
  const QString &ServerMessage() const { return serverMessage_; }
  // Name of the user exception (EX_...), empty otherwise.
  const QString &ExceptionName() const { return exceptionName_; }
  void SetExceptionName(QString name) { exceptionName_ = std::move(name); }

  bool IsLockConflict() const { return category_ == ErrorCategory::LockConflict; }

private:
  ErrorCategory category_;
  QString sqlState_;
  QList<qint64> codes_;
  int sqlCode_;
  QString serverMessage_;
  QString exceptionName_;
};

// The message of every lock conflict: "Registro em uso por outro terminal. ..."
const QString &LockConflictMessage();

} // namespace db
