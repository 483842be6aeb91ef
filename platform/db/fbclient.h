#pragma once
// Internal: the Firebird client library's OO interface and the private parts
// of connections, transactions and queries. Not for use outside platform/db.
#include "connection.h"
#include "databaseerror.h"

#include <firebird/Interface.h>

#include <set>

namespace db {

Firebird::IMaster *fbMaster();
Firebird::IUtil *fbUtil();

// One status object per thread, reused by every call.
Firebird::ThrowStatusWrapper *fbStatus();

// Turns a client library failure into the layer's error.
[[noreturn]] void throwDatabaseError(const Firebird::FbException &e);
DatabaseError toDatabaseError(Firebird::IStatus *status);

// Runs f(status) and converts a failure.
template <class F> auto fbCall(F &&f) {
  try {
    return f(fbStatus());
  } catch (const Firebird::FbException &e) {
    throwDatabaseError(e);
  }
}

// Releases an interface without letting a failure escape (used on dead attachments).
template <class T> void fbRelease(T *&obj) {
  if (obj) {
    obj->release();
    obj = nullptr;
  }
}

struct QueryPrivate;

struct TransactionPrivate {
  Connection *connection = nullptr;
  TransactionOptions options;
  Firebird::ITransaction *tra = nullptr;
  bool explicitStart = false;
  bool autoCommit = true;
  int openCursors = 0; // forward-only cursors that keep an implicit transaction alive
  // Plain reads outside an explicit transaction run in a read-only
  // read-committed transaction of their own: the engine starts and ends such a
  // transaction without forcing its header and inventory pages to disk, where
  // every write transaction costs synchronous page writes.
  Firebird::ITransaction *readTra = nullptr;
  int readCursors = 0; // forward-only cursors open in readTra

  QByteArray tpb() const;
  // The handle a statement runs in, started when there is none.
  Firebird::ITransaction *ensure();
  // Whether a plain read may run in readTra now: committed-at-once statements
  // of a read-committed, writable transaction (what it reads is the same).
  bool readsApart() const;
  Firebird::ITransaction *ensureRead();
  // After a read in readTra: ended once no cursor holds it.
  void readDone(bool ok);
  // Ends readTra (open read cursors with it).
  void endRead(bool commit);
  // After a statement outside an explicit transaction: commit (or roll back) it.
  void statementDone(bool ok);
  void commit(bool retaining);
  void rollback();
  // Drops the handles without talking to the server (dead attachment).
  void abandon();
};

struct ConnectionPrivate {
  ConnectionParams params;
  Firebird::IAttachment *att = nullptr;
  std::unique_ptr<Transaction> defaultTransaction;
  std::set<TransactionPrivate *> transactions;
  std::set<QueryPrivate *> queries;
  bool autoReconnect = true;

  Firebird::IAttachment *attachment() const;
  // Releases statement and transaction handles; commit = try to commit active work first.
  void releaseHandles(bool talkToServer);
};

QByteArray dpbFor(const ConnectionParams &params, int pageSize);

// Called by the connection when its handles must go (close, reconnect, end).
void queryReleaseHandles(QueryPrivate *q);
void queryDetach(QueryPrivate *q);

} // namespace db
