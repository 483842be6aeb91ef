#include "connection.h"

#include "fbclient.h"
#include "query.h"

#include <ibase.h>

#include <QFile>
#include <QRegularExpression>

#include <ctime>

using namespace Firebird;

namespace db {

IMaster *fbMaster() {
  static IMaster *master = fb_get_master_interface();
  return master;
}

IUtil *fbUtil() {
  static IUtil *util = fbMaster()->getUtilInterface();
  return util;
}

ThrowStatusWrapper *fbStatus() {
  struct Holder {
    IStatus *status = fbMaster()->getStatus();
    ThrowStatusWrapper wrapper{status};
    ~Holder() { status->dispose(); }
  };
  thread_local Holder holder;
  return &holder.wrapper;
}

QString ConnectionParams::ConnectString() const {
  if (host.isEmpty()) return database;
  return host + '/' + QString::number(port) + ':' + database;
}

QByteArray dpbFor(const ConnectionParams &params, int pageSize) {
  return fbCall([&](ThrowStatusWrapper *st) {
    IXpbBuilder *dpb = fbUtil()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(st, isc_dpb_user_name, params.user.toUtf8().constData());
    dpb->insertString(st, isc_dpb_password, params.password.toUtf8().constData());
    dpb->insertString(st, isc_dpb_lc_ctype, params.charset.toUtf8().constData());
    if (!params.role.isEmpty()) dpb->insertString(st, isc_dpb_sql_role_name, params.role.toUtf8().constData());
    if (pageSize > 0) {
      dpb->insertInt(st, isc_dpb_page_size, pageSize);
      dpb->insertInt(st, isc_dpb_sql_dialect, 3);
      dpb->insertString(st, isc_dpb_set_db_charset, params.charset.toUtf8().constData());
    }
    QByteArray bytes(reinterpret_cast<const char *>(dpb->getBuffer(st)), int(dpb->getBufferLength(st)));
    dpb->dispose();
    return bytes;
  });
}

// ---------------------------------------------------------------- Transaction

QByteArray TransactionPrivate::tpb() const {
  QByteArray t;
  t.append(char(isc_tpb_version3));
  t.append(char(options.readOnly ? isc_tpb_read : isc_tpb_write));
  if (options.isolation == Isolation::ReadCommitted) {
    t.append(char(isc_tpb_read_committed));
    t.append(char(isc_tpb_rec_version));
  } else {
    t.append(char(isc_tpb_concurrency));
  }
  t.append(char(options.wait ? isc_tpb_wait : isc_tpb_nowait));
  if (options.wait && options.lockTimeout > 0) {
    t.append(char(isc_tpb_lock_timeout));
    t.append(char(4));
    const qint32 v = options.lockTimeout;
    t.append(reinterpret_cast<const char *>(&v), 4); // little endian, as the engine reads it
  }
  return t;
}

ITransaction *TransactionPrivate::ensure() {
  if (!tra) {
    const QByteArray t = tpb();
    IAttachment *att = connection->Private()->attachment();
    tra = fbCall([&](ThrowStatusWrapper *st) {
      return att->startTransaction(st, unsigned(t.size()), reinterpret_cast<const unsigned char *>(t.constData()));
    });
  }
  return tra;
}

bool TransactionPrivate::readsApart() const {
  return autoCommit && !explicitStart && !options.readOnly && options.isolation == Isolation::ReadCommitted;
}

ITransaction *TransactionPrivate::ensureRead() {
  if (!readTra) {
    static const unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                         isc_tpb_nowait};
    IAttachment *att = connection->Private()->attachment();
    readTra = fbCall([&](ThrowStatusWrapper *st) { return att->startTransaction(st, sizeof kTpb, kTpb); });
  }
  return readTra;
}

void TransactionPrivate::readDone(bool ok) {
  if (readCursors == 0) endRead(ok);
}

void TransactionPrivate::endRead(bool commit) {
  if (!readTra) return;
  ITransaction *t = readTra;
  readTra = nullptr;
  try {
    if (commit)
      t->commit(fbStatus());
    else
      t->rollback(fbStatus());
  } catch (const FbException &e) {
    t->release();
    throwDatabaseError(e);
  }
}

void TransactionPrivate::statementDone(bool ok) {
  if (!tra || explicitStart || !autoCommit) return;
  if (!ok) {
    if (openCursors == 0) rollback();
    return;
  }
  commit(openCursors > 0);
}

void TransactionPrivate::commit(bool retaining) {
  if (!tra) return;
  if (retaining) {
    fbCall([&](ThrowStatusWrapper *st) { tra->commitRetaining(st); });
    return;
  }
  fbCall([&](ThrowStatusWrapper *st) { tra->commit(st); });
  tra = nullptr; // commit released the handle
  explicitStart = false;
}

void TransactionPrivate::rollback() {
  if (!tra) return;
  ITransaction *t = tra;
  tra = nullptr;
  explicitStart = false;
  try {
    t->rollback(fbStatus());
  } catch (const FbException &e) {
    t->release();
    throwDatabaseError(e);
  }
}

void TransactionPrivate::abandon() {
  fbRelease(tra);
  fbRelease(readTra);
  explicitStart = false;
  openCursors = 0;
  readCursors = 0;
}

Transaction::Transaction(Connection &connection, TransactionOptions options) : d(new TransactionPrivate) {
  d->connection = &connection;
  d->options = options;
  connection.Private()->transactions.insert(d.get());
}

Transaction::~Transaction() {
  if (d->connection) {
    if (d->tra || d->readTra) {
      try {
        d->endRead(false);
        d->rollback();
      } catch (const DatabaseError &) {
        // The connection may be gone; nothing left to undo.
        d->abandon();
      }
    }
    d->connection->Private()->transactions.erase(d.get());
  }
}

Connection &Transaction::GetConnection() const { return *d->connection; }
const TransactionOptions &Transaction::Options() const { return d->options; }
void Transaction::SetOptions(const TransactionOptions &options) { d->options = options; }

void Transaction::StartTransaction() {
  if (d->explicitStart) throw DatabaseError(QStringLiteral("Transação já iniciada"));
  // Work left open by statements (auto-commit off) joins the explicit transaction.
  d->ensure();
  d->explicitStart = true;
}

// The reads' own transaction ends with the work, as a cursor in the one
// transaction did.
void Transaction::Commit() {
  d->commit(false);
  d->endRead(true);
}
void Transaction::CommitRetaining() { d->commit(true); }
void Transaction::Rollback() {
  try {
    d->endRead(false);
  } catch (const DatabaseError &) {
    // Only reads were undone: the work's own rollback decides.
  }
  d->rollback();
}
bool Transaction::InTransaction() const { return d->tra != nullptr || d->readTra != nullptr; }
bool Transaction::Explicit() const { return d->explicitStart; }
bool Transaction::AutoCommit() const { return d->autoCommit; }
void Transaction::SetAutoCommit(bool on) { d->autoCommit = on; }

// ---------------------------------------------------------------- Connection

IAttachment *ConnectionPrivate::attachment() const {
  if (!att) throw DatabaseError(QStringLiteral("Não há conexão com o banco de dados"), ErrorCategory::ConnectionLost);
  return att;
}

void ConnectionPrivate::releaseHandles(bool talkToServer) {
  for (QueryPrivate *q : queries)
    queryReleaseHandles(q);
  for (TransactionPrivate *t : transactions) {
    if (!t->tra && !t->readTra) continue;
    if (talkToServer) {
      try {
        t->commit(false);
        t->endRead(true);
      } catch (const DatabaseError &) {
        t->abandon();
      }
    } else {
      t->abandon();
    }
    t->openCursors = 0;
  }
}

namespace {

// Every DATE/TIMESTAMP read or written becomes a local QDateTime, and glibc
// checks /etc/localtime again on each conversion unless TZ names the zone.
// Naming the same file keeps the same zone and makes reading rows several
// times faster.
void settleTimeZone() {
  static const bool once = [] {
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime"))) {
      qputenv("TZ", ":/etc/localtime");
      tzset();
    }
    return true;
  }();
  (void)once;
}

} // namespace

Connection::Connection() : d(new ConnectionPrivate) {
  settleTimeZone();
  d->defaultTransaction = std::make_unique<Transaction>(*this);
}

Connection::~Connection() {
  Close();
  for (QueryPrivate *q : d->queries)
    queryDetach(q);
  d->defaultTransaction.reset();
  for (TransactionPrivate *t : d->transactions)
    t->connection = nullptr;
}

const ConnectionParams &Connection::Params() const { return d->params; }
void Connection::SetParams(const ConnectionParams &params) { d->params = params; }

void Connection::Open(const ConnectionParams &params) {
  if (d->att) Close();
  d->params = params;
  Open();
}

void Connection::Open() {
  if (d->att) return;
  const QByteArray dpb = dpbFor(d->params, 0);
  const QByteArray path = d->params.ConnectString().toUtf8();
  IProvider *provider = fbMaster()->getDispatcher();
  try {
    d->att = provider->attachDatabase(fbStatus(), path.constData(), unsigned(dpb.size()),
                                      reinterpret_cast<const unsigned char *>(dpb.constData()));
  } catch (const FbException &e) {
    provider->release();
    throwDatabaseError(e);
  }
  provider->release();
  if (AfterConnect) AfterConnect(*this);
}

void Connection::Close() {
  if (!d->att) return;
  d->releaseHandles(true);
  IAttachment *att = d->att;
  d->att = nullptr;
  try {
    att->detach(fbStatus());
  } catch (const FbException &) {
    att->release(); // a dead attachment: let the client library drop it
  }
}

bool Connection::Connected() const { return d->att != nullptr; }

void Connection::Reconnect() {
  if (d->att) {
    d->releaseHandles(false);
    IAttachment *att = d->att;
    d->att = nullptr;
    try {
      att->detach(fbStatus());
    } catch (const FbException &) {
      att->release();
    }
  }
  Open();
}

bool Connection::AutoReconnect() const { return d->autoReconnect; }
void Connection::SetAutoReconnect(bool on) { d->autoReconnect = on; }

void Connection::CreateDatabase(const ConnectionParams &params, int pageSize) {
  const QByteArray dpb = dpbFor(params, pageSize);
  const QByteArray path = params.ConnectString().toUtf8();
  IProvider *provider = fbMaster()->getDispatcher();
  try {
    IAttachment *att = provider->createDatabase(fbStatus(), path.constData(), unsigned(dpb.size()),
                                                reinterpret_cast<const unsigned char *>(dpb.constData()));
    att->detach(fbStatus());
  } catch (const FbException &e) {
    provider->release();
    throwDatabaseError(e);
  }
  provider->release();
}

void Connection::DropDatabase() {
  IAttachment *att = d->attachment();
  d->releaseHandles(false);
  fbCall([&](ThrowStatusWrapper *st) { att->dropDatabase(st); });
  d->att = nullptr;
}

Transaction &Connection::DefaultTransaction() { return *d->defaultTransaction; }
void Connection::StartTransaction() { d->defaultTransaction->StartTransaction(); }
void Connection::Commit() { d->defaultTransaction->Commit(); }
void Connection::CommitRetaining() { d->defaultTransaction->CommitRetaining(); }
void Connection::Rollback() { d->defaultTransaction->Rollback(); }
bool Connection::InTransaction() const { return d->defaultTransaction->InTransaction(); }

qint64 Connection::ExecSQL(const QString &sql) {
  Query q(*this);
  q.SetParamCheck(false);
  return q.ExecSQL(sql);
}

namespace {

bool exists(Connection &c, const QString &sql, const QStringList &values) {
  Query q(c);
  q.SetSQL(sql);
  for (int i = 0; i < values.size(); ++i)
    q.ParamByName(QStringLiteral("P%1").arg(i)).SetAsString(values[i]);
  q.Open();
  return !q.IsEmpty();
}

} // namespace

bool Connection::TableExists(const QString &table) {
  return exists(*this, "SELECT 1 FROM RDB$RELATIONS WHERE TRIM(RDB$RELATION_NAME) = :P0", {table});
}

bool Connection::ColumnExists(const QString &table, const QString &column) {
  return exists(*this,
                "SELECT 1 FROM RDB$RELATION_FIELDS WHERE TRIM(RDB$RELATION_NAME) = :P0 "
                "AND TRIM(RDB$FIELD_NAME) = :P1",
                {table, column});
}

bool Connection::IndexExists(const QString &index) {
  return exists(*this, "SELECT 1 FROM RDB$INDICES WHERE TRIM(RDB$INDEX_NAME) = :P0", {index});
}

bool Connection::GeneratorExists(const QString &generator) {
  return exists(*this, "SELECT 1 FROM RDB$GENERATORS WHERE TRIM(RDB$GENERATOR_NAME) = :P0", {generator});
}

qint64 Connection::GenId(const QString &generator, qint64 step) {
  // The name goes into the statement text, so only a plain identifier is accepted.
  static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
  if (!identifier.match(generator).hasMatch())
    throw DatabaseError(QStringLiteral("Nome de gerador inválido: %1").arg(generator));
  Query q(*this);
  q.SetSQL(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(generator).arg(step));
  q.Open();
  return q.Fields().front()->AsInt64();
}

} // namespace db
