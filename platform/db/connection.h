#pragma once
// A connection to one Firebird database (embedded file or through a server)
// with the program's one default transaction, and explicit transactions for
// services that need their own.
#include <QString>
#include <functional>
#include <memory>

namespace db {

class Transaction;
class Query;
struct ConnectionPrivate;
struct TransactionPrivate;

struct ConnectionParams {
  QString user = QStringLiteral("SYSDBA");
  QString password;
  QString host; // empty: the file is opened by the embedded engine
  int port = 3050;
  QString database; // path of the database file on the host
  QString charset = QStringLiteral("UTF8");
  QString role;

  // "host/port:path" for the server, the plain path for the embedded engine.
  QString ConnectString() const;
};

enum class Isolation {
  ReadCommitted, // record version: reads the last committed version
  Snapshot,
};

inline constexpr int DefaultLockTimeout = 10;

class DatabaseError;

struct TransactionOptions {
  Isolation isolation = Isolation::ReadCommitted;
  bool wait = true;    // false: a lock conflict fails at once
  // Seconds a write waits for a row another transaction holds before it fails
  // with a lock conflict; 0 waits as long as it takes (a frozen screen).
  int lockTimeout = DefaultLockTimeout;
  bool readOnly = false;
};

class Transaction {
public:
  explicit Transaction(class Connection &connection, TransactionOptions options = {});
  ~Transaction();
  Transaction(const Transaction &) = delete;
  Transaction &operator=(const Transaction &) = delete;

  Connection &GetConnection() const;
  const TransactionOptions &Options() const;
  void SetOptions(const TransactionOptions &options); // takes effect at the next start

  void StartTransaction();
  void Commit();
  void CommitRetaining();
  void Rollback();
  bool InTransaction() const;
  // Started by StartTransaction (not implicitly by a statement).
  bool Explicit() const;

  // Statements run outside StartTransaction...Commit are committed at once
  // (on by default, as the program commits after every write).
  bool AutoCommit() const;
  void SetAutoCommit(bool on);

private:
  friend class Connection;
  friend class Query;
  friend struct ConnectionPrivate;
  friend struct TransactionPrivate;
  friend struct QueryPrivate;
  std::unique_ptr<TransactionPrivate> d;
};

class Connection {
public:
  Connection();
  ~Connection();
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  const ConnectionParams &Params() const;
  void SetParams(const ConnectionParams &params);
  void Open(const ConnectionParams &params);
  void Open(); // with the parameters set before
  // Commits what is still open (as the program expects of a disconnect) and detaches.
  void Close();
  bool Connected() const;
  // Drops the (possibly dead) attachment without asking the server and connects again.
  void Reconnect();
  // Reconnect once and run the statement again when the connection was lost
  // outside an explicit transaction (on by default).
  bool AutoReconnect() const;
  void SetAutoReconnect(bool on);
  // Runs after every connect, reconnections included.
  std::function<void(Connection &)> AfterConnect;
  // Asked when a dataset's post or delete met a row held by another
  // transaction (after the lock time-out): true tries the same write again.
  // Unset, or false, the lock conflict goes to the caller; the dataset keeps
  // its edits and nothing of the failed write stays.
  std::function<bool(const DatabaseError &)> OnLockConflict;

  // Creates an empty database (dialect 3, the params' character set) and leaves it closed.
  static void CreateDatabase(const ConnectionParams &params, int pageSize = 8192);
  // Drops the database this connection is attached to; the connection ends closed.
  void DropDatabase();

  Transaction &DefaultTransaction();
  void StartTransaction();
  void Commit();
  void CommitRetaining();
  void Rollback();
  bool InTransaction() const;

  // Runs one statement without a result on the default transaction; returns rows affected.
  qint64 ExecSQL(const QString &sql);

  // Catalogue, names as stored (upper case for unquoted names).
  bool TableExists(const QString &table);
  bool ColumnExists(const QString &table, const QString &column);
  bool IndexExists(const QString &index);
  bool GeneratorExists(const QString &generator);
  // GEN_ID(name, step); the name must be a plain identifier.
  qint64 GenId(const QString &generator, qint64 step = 1);

  ConnectionPrivate *Private() const { return d.get(); }

private:
  std::unique_ptr<ConnectionPrivate> d;
};

} // namespace db
