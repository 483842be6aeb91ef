#include "databaseerror.h"

#include "fbclient.h"

#include <ibase.h>
#include <iberror.h>

namespace db {

DatabaseError::DatabaseError(QString message, ErrorCategory category, QString sqlState, QList<qint64> codes,
                             int sqlCode, QString serverMessage)
    : Exception(std::move(message)), category_(category), sqlState_(std::move(sqlState)), codes_(std::move(codes)),
      sqlCode_(sqlCode), serverMessage_(std::move(serverMessage)) {}

const QString &LockConflictMessage() {
  static const QString text = QStringLiteral("Registro em uso por outro terminal. Aguarde e tente novamente.");
  return text;
}

namespace {

ErrorCategory categoryOf(const QList<qint64> &codes) {
  for (qint64 c : codes) {
    switch (c) {
    case isc_except:
    case isc_except2:
      return ErrorCategory::UserException;
    case isc_lock_conflict:
    case isc_deadlock:
    case isc_update_conflict:
    case isc_lock_timeout:
      return ErrorCategory::LockConflict;
    case isc_unique_key_violation:
    case isc_no_dup:
      return ErrorCategory::UniqueKey;
    case isc_foreign_key:
      return ErrorCategory::ForeignKey;
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
    case isc_conn_lost:
    case isc_shutdown:
    case isc_att_shutdown:
      return ErrorCategory::ConnectionLost;
    default:
      break;
    }
  }
  return ErrorCategory::Other;
}

} // namespace

DatabaseError toDatabaseError(Firebird::IStatus *status) {
  const ISC_STATUS *v = reinterpret_cast<const ISC_STATUS *>(status->getErrors());
  QList<qint64> codes;
  QString exceptionName;
  QString exceptionText;
  // Walk the status vector: codes, and the arguments of a user exception.
  qint64 lastCode = 0;
  int stringsAfterExcept = 0;
  for (const ISC_STATUS *p = v; *p != isc_arg_end;) {
    const ISC_STATUS kind = *p++;
    switch (kind) {
    case isc_arg_gds:
      lastCode = *p++;
      codes.append(lastCode);
      stringsAfterExcept = 0;
      break;
    case isc_arg_string:
    case isc_arg_interpreted:
    case isc_arg_sql_state: {
      const char *s = reinterpret_cast<const char *>(*p++);
      if (kind == isc_arg_string && (lastCode == isc_except || lastCode == isc_random || lastCode == isc_except2) &&
          codes.contains(isc_except)) {
        // isc_except's vector carries the exception's name, then its message.
        ++stringsAfterExcept;
        if (exceptionName.isEmpty())
          exceptionName = QString::fromUtf8(s);
        else if (exceptionText.isEmpty())
          exceptionText = QString::fromUtf8(s);
      }
      break;
    }
    case isc_arg_cstring: {
      const ISC_STATUS len = *p++;
      const char *s = reinterpret_cast<const char *>(*p++);
      if (codes.contains(isc_except) && exceptionText.isEmpty() && !exceptionName.isEmpty())
        exceptionText = QString::fromUtf8(s, int(len));
      break;
    }
    case isc_arg_number:
    case isc_arg_warning:
    default:
      ++p;
      break;
    }
  }
  char buffer[4096];
  const unsigned n = fbUtil()->formatStatus(buffer, sizeof buffer, status);
  const QString serverMessage = QString::fromUtf8(buffer, int(n)).trimmed();
  char state[6] = {0};
  fb_sqlstate(state, const_cast<ISC_STATUS *>(v));
  const int sqlCode = isc_sqlcode(const_cast<ISC_STATUS *>(v));
  const ErrorCategory category = categoryOf(codes);
  QString message = serverMessage;
  if (category == ErrorCategory::UserException && !exceptionText.isEmpty()) message = exceptionText;
  // What a person can act on; the server's text stays in ServerMessage.
  if (category == ErrorCategory::LockConflict) message = LockConflictMessage();
  DatabaseError error(message, category, QString::fromLatin1(state), codes, sqlCode, serverMessage);
  if (category == ErrorCategory::UserException) error.SetExceptionName(exceptionName);
  return error;
}

void throwDatabaseError(const Firebird::FbException &e) { throw toDatabaseError(e.getStatus()); }

} // namespace db
