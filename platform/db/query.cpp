#include "query.h"

#include "connection.h"
#include "fbclient.h"
#include "valueconv.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Firebird;

namespace db {

namespace {

// One column of a message (result row or input parameters).
struct Column {
  QString name;     // alias as the dataset shows it
  QString origin;   // column of the table it comes from
  QString relation; // that table
  unsigned type = 0;
  int subType = 0;
  unsigned length = 0;
  int scale = 0;
  unsigned charset = 0;
  unsigned offset = 0;
  unsigned nullOffset = 0;
  bool nullable = true;
  FieldType fieldType = FieldType::Unknown;
  int blobIndex = -1;
  bool updatable = false;

  int bytesPerChar() const {
    switch (charset) {
    case 3:
      return 3; // UNICODE_FSS
    case 4:
      return 4; // UTF8
    default:
      return 1;
    }
  }
  bool binary() const { return charset == 1; }
};

FieldType fieldTypeOf(const Column &c) {
  switch (c.type) {
  case SQL_SHORT:
    return c.scale ? FieldType::Numeric : FieldType::SmallInt;
  case SQL_LONG:
    return c.scale ? FieldType::Numeric : FieldType::Integer;
  case SQL_INT64:
    return c.scale ? FieldType::Numeric : FieldType::LargeInt;
  case SQL_FLOAT:
    return FieldType::Float;
  case SQL_DOUBLE:
  case SQL_D_FLOAT:
    return FieldType::Double;
  case SQL_TYPE_DATE:
    return FieldType::Date;
  case SQL_TYPE_TIME:
    return FieldType::Time;
  case SQL_TIMESTAMP:
    return FieldType::DateTime;
  case SQL_TEXT:
    return FieldType::FixedChar;
  case SQL_VARYING:
    return FieldType::String;
  case SQL_BLOB:
    return c.subType == 1 ? FieldType::Memo : FieldType::Blob;
  case SQL_BOOLEAN:
    return FieldType::Boolean;
  default:
    return FieldType::Unknown;
  }
}

std::vector<Column> describe(IMessageMetadata *meta) {
  std::vector<Column> cols;
  if (!meta) return cols;
  fbCall([&](ThrowStatusWrapper *st) {
    const unsigned n = meta->getCount(st);
    cols.resize(n);
    int blobs = 0;
    for (unsigned i = 0; i < n; ++i) {
      Column &c = cols[i];
      c.name = QString::fromUtf8(meta->getAlias(st, i));
      c.origin = QString::fromUtf8(meta->getField(st, i));
      c.relation = QString::fromUtf8(meta->getRelation(st, i));
      c.type = meta->getType(st, i) & ~1u;
      c.subType = meta->getSubType(st, i);
      c.length = meta->getLength(st, i);
      c.scale = -meta->getScale(st, i);
      c.charset = meta->getCharSet(st, i);
      c.offset = meta->getOffset(st, i);
      c.nullOffset = meta->getNullOffset(st, i);
      c.nullable = meta->isNullable(st, i);
      c.fieldType = fieldTypeOf(c);
      if (c.type == SQL_BLOB) c.blobIndex = blobs++;
    }
  });
  return cols;
}

inline bool isNullIn(const Column &c, const char *row) {
  return !row || *reinterpret_cast<const short *>(row + c.nullOffset) != 0;
}

inline void setNullIn(const Column &c, char *row, bool null) {
  *reinterpret_cast<short *>(row + c.nullOffset) = null ? -1 : 0;
}

QDate fromIscDate(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + 2400001); }
ISC_DATE toIscDate(const QDate &d) { return ISC_DATE(d.toJulianDay() - 2400001); }
QTime fromIscTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }
ISC_TIME toIscTime(const QTime &t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }

qint64 rawInteger(const Column &c, const char *row) {
  switch (c.type) {
  case SQL_SHORT:
    return *reinterpret_cast<const qint16 *>(row + c.offset);
  case SQL_LONG:
    return *reinterpret_cast<const qint32 *>(row + c.offset);
  default:
    return *reinterpret_cast<const qint64 *>(row + c.offset);
  }
}

QByteArrayView textView(const Column &c, const char *row) {
  if (c.type == SQL_VARYING) {
    const quint16 len = *reinterpret_cast<const quint16 *>(row + c.offset);
    return QByteArrayView(row + c.offset + 2, len);
  }
  int len = int(c.length);
  const char *p = row + c.offset;
  if (!c.binary())
    while (len > 0 && p[len - 1] == ' ')
      --len; // CHAR comes padded; the program never wants the blanks
  return QByteArrayView(p, len);
}

QByteArray textBytes(const Column &c, const char *row) { return textView(c, row).toByteArray(); }

ParamValue readValue(const Column &c, const char *row, const QByteArray *blob) {
  ParamValue v;
  if (isNullIn(c, row)) return v;
  const char *p = row + c.offset;
  switch (c.type) {
  case SQL_SHORT:
  case SQL_LONG:
  case SQL_INT64: {
    const qint64 i = rawInteger(c, row);
    qint64 raw = 0;
    if (c.scale == 0)
      v.v = i;
    else if (c.scale <= 4 && scaleInto(i, 4 - c.scale, raw))
      v.v = Currency::fromRaw(raw);
    else // more decimals, or beyond the range of Currency: the exact text
      v.v = formatScaled(i, c.scale);
    break;
  }
  case SQL_FLOAT:
    v.v = double(*reinterpret_cast<const float *>(p));
    break;
  case SQL_DOUBLE:
  case SQL_D_FLOAT:
    v.v = *reinterpret_cast<const double *>(p);
    break;
  case SQL_TYPE_DATE:
    v.v = fromIscDate(*reinterpret_cast<const ISC_DATE *>(p));
    break;
  case SQL_TYPE_TIME:
    v.v = fromIscTime(*reinterpret_cast<const ISC_TIME *>(p));
    break;
  case SQL_TIMESTAMP: {
    const ISC_TIMESTAMP *ts = reinterpret_cast<const ISC_TIMESTAMP *>(p);
    v.v = QDateTime(fromIscDate(ts->timestamp_date), fromIscTime(ts->timestamp_time));
    break;
  }
  case SQL_TEXT:
  case SQL_VARYING:
    if (c.binary())
      v.v = BlobValue{textBytes(c, row)};
    else
      v.v = QString::fromUtf8(textBytes(c, row));
    break;
  case SQL_BOOLEAN:
    v.v = *reinterpret_cast<const unsigned char *>(p) != 0;
    break;
  case SQL_BLOB:
    if (c.subType == 1)
      v.v = blob ? QString::fromUtf8(*blob) : QString();
    else
      v.v = BlobValue{blob ? *blob : QByteArray()};
    break;
  default:
    break;
  }
  return v;
}

[[noreturn]] void tooLong(const Column &c) {
  throw DatabaseError(QStringLiteral("Valor muito longo para o campo %1 (máximo %2)")
                          .arg(c.name.isEmpty() ? c.origin : c.name)
                          .arg(c.length / c.bytesPerChar()));
}

// Writes a value into a message; blobs are written by the caller.
void writeValue(const Column &c, char *row, const ParamValue &v) {
  if (v.IsNull()) {
    setNullIn(c, row, true);
    return;
  }
  char *p = row + c.offset;
  switch (c.type) {
  case SQL_SHORT: {
    const qint64 i = valueToScaled(v, c.scale);
    if (i < -32768 || i > 32767)
      throw DatabaseError(QStringLiteral("Valor fora do intervalo para o campo %1").arg(c.name));
    *reinterpret_cast<qint16 *>(p) = qint16(i);
    break;
  }
  case SQL_LONG: {
    const qint64 i = valueToScaled(v, c.scale);
    if (i < std::numeric_limits<qint32>::min() || i > std::numeric_limits<qint32>::max())
      throw DatabaseError(QStringLiteral("Valor fora do intervalo para o campo %1").arg(c.name));
    *reinterpret_cast<qint32 *>(p) = qint32(i);
    break;
  }
  case SQL_INT64:
    *reinterpret_cast<qint64 *>(p) = valueToScaled(v, c.scale);
    break;
  case SQL_FLOAT:
    *reinterpret_cast<float *>(p) = float(valueToDouble(v));
    break;
  case SQL_DOUBLE:
  case SQL_D_FLOAT:
    *reinterpret_cast<double *>(p) = valueToDouble(v);
    break;
  case SQL_TYPE_DATE: {
    const QDate d = valueToDate(v);
    if (!d.isValid()) {
      setNullIn(c, row, true);
      return;
    }
    *reinterpret_cast<ISC_DATE *>(p) = toIscDate(d);
    break;
  }
  case SQL_TYPE_TIME: {
    const QTime t = valueToTime(v);
    if (!t.isValid()) {
      setNullIn(c, row, true);
      return;
    }
    *reinterpret_cast<ISC_TIME *>(p) = toIscTime(t);
    break;
  }
  case SQL_TIMESTAMP: {
    const QDateTime dt = valueToDateTime(v);
    if (!dt.isValid()) {
      setNullIn(c, row, true);
      return;
    }
    ISC_TIMESTAMP *ts = reinterpret_cast<ISC_TIMESTAMP *>(p);
    ts->timestamp_date = toIscDate(dt.date());
    ts->timestamp_time = toIscTime(dt.time());
    break;
  }
  case SQL_TEXT:
  case SQL_VARYING: {
    const QString *text = std::get_if<QString>(&v.v);
    const QByteArray bytes = text ? text->toUtf8() : valueToBytes(v);
    if (unsigned(bytes.size()) > c.length) tooLong(c);
    // The limit counts characters; only text that might pass it is counted.
    const unsigned maxChars = c.length / unsigned(c.bytesPerChar());
    if (c.bytesPerChar() > 1 && unsigned(bytes.size()) > maxChars &&
        unsigned((text ? QStringView(*text) : QStringView(QString::fromUtf8(bytes))).toUcs4().size()) > maxChars)
      tooLong(c);
    if (c.type == SQL_VARYING) {
      *reinterpret_cast<quint16 *>(p) = quint16(bytes.size());
      std::memcpy(p + 2, bytes.constData(), size_t(bytes.size()));
    } else {
      std::memcpy(p, bytes.constData(), size_t(bytes.size()));
      std::memset(p + bytes.size(), c.binary() ? 0 : ' ', c.length - unsigned(bytes.size()));
    }
    break;
  }
  case SQL_BOOLEAN:
    *reinterpret_cast<unsigned char *>(p) = valueToBool(v) ? 1 : 0;
    break;
  case SQL_BLOB:
  case SQL_NULL:
    break;
  default:
    throw DatabaseError(QStringLiteral("Tipo de dado não suportado no campo %1").arg(c.name));
  }
  setNullIn(c, row, false);
}

QByteArray readBlob(IAttachment *att, ITransaction *tra, const ISC_QUAD &id) {
  QByteArray bytes;
  fbCall([&](ThrowStatusWrapper *st) {
    IBlob *blob = att->openBlob(st, tra, const_cast<ISC_QUAD *>(&id), 0, nullptr);
    char chunk[32768];
    for (;;) {
      unsigned got = 0;
      const int rc = blob->getSegment(st, sizeof chunk, chunk, &got);
      if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
        bytes.append(chunk, int(got));
      else
        break;
    }
    blob->close(st);
  });
  return bytes;
}

ISC_QUAD writeBlob(IAttachment *att, ITransaction *tra, const QByteArray &bytes) {
  ISC_QUAD id{};
  fbCall([&](ThrowStatusWrapper *st) {
    IBlob *blob = att->createBlob(st, tra, &id, 0, nullptr);
    for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
      const qsizetype n = std::min<qsizetype>(32768, bytes.size() - pos);
      blob->putSegment(st, unsigned(n), bytes.constData() + pos);
    }
    blob->close(st);
  });
  return id;
}

// Whole-word, case-insensitive comparison at text[i].
bool wordAt(const QString &text, int i, QLatin1StringView word) {
  if (i > 0 && (text[i - 1].isLetterOrNumber() || text[i - 1] == QLatin1Char('_') || text[i - 1] == QLatin1Char('$')))
    return false;
  if (text.mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
  const int end = i + int(word.size());
  return end >= text.size() || !(text[end].isLetterOrNumber() || text[end] == QLatin1Char('_'));
}

struct ParsedSql {
  QString sql;
  QStringList names; // one per placeholder, upper case
};

// Turns :NAME into ? outside literals, quoted names and comments. PSQL
// bodies keep their :variables: a CREATE/ALTER statement has no parameters,
// and an EXECUTE BLOCK has them only in its header, before AS.
ParsedSql parseParams(const QString &text, bool check) {
  ParsedSql out;
  if (!check) {
    out.sql = text;
    return out;
  }
  static const QRegularExpression lead(QStringLiteral("^(\\s|--[^\\n]*\\n|/\\*.*?\\*/)*"),
                                       QRegularExpression::DotMatchesEverythingOption);
  const int start = int(lead.match(text).capturedLength());
  const QString head = text.mid(start, 40).toUpper().simplified();
  if (head.startsWith(QLatin1String("CREATE ")) || head.startsWith(QLatin1String("ALTER ")) ||
      head.startsWith(QLatin1String("RECREATE "))) {
    out.sql = text;
    return out;
  }
  const bool block = head.startsWith(QLatin1String("EXECUTE BLOCK"));
  bool paramsOpen = true;
  int depth = 0;
  out.sql.reserve(text.size());
  const int n = int(text.size());
  for (int i = 0; i < n;) {
    const QChar c = text[i];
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
      out.sql += QStringView(text).mid(i, std::min(j + 1, n) - i);
      i = j + 1;
    } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
      int j = text.indexOf(QLatin1Char('\n'), i);
      if (j < 0) j = n;
      out.sql += QStringView(text).mid(i, j - i);
      i = j;
    } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
      int j = text.indexOf(QLatin1String("*/"), i + 2);
      j = j < 0 ? n : j + 2;
      out.sql += QStringView(text).mid(i, j - i);
      i = j;
    } else if (c == QLatin1Char(':') && paramsOpen && i + 1 < n &&
               (text[i + 1].isLetter() || text[i + 1] == QLatin1Char('_'))) {
      int j = i + 1;
      while (j < n && (text[j].isLetterOrNumber() || text[j] == QLatin1Char('_') || text[j] == QLatin1Char('$')))
        ++j;
      out.names.append(text.mid(i + 1, j - i - 1).toUpper());
      out.sql += QLatin1Char('?');
      i = j;
    } else {
      if (c == QLatin1Char('('))
        ++depth;
      else if (c == QLatin1Char(')'))
        --depth;
      else if (block && depth == 0 && (c == QLatin1Char('A') || c == QLatin1Char('a')) &&
               wordAt(text, i, QLatin1StringView("AS")))
        paramsOpen = false;
      out.sql += c;
      ++i;
    }
  }
  return out;
}

QString quoteName(const QString &name) {
  QString n = name;
  n.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + n + QLatin1Char('"');
}

// Name as the catalogue stores it: unquoted names are upper case.
QString catalogueName(QString name) {
  name = name.trimmed();
  if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
    return name.mid(1, name.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
  return name.toUpper();
}

class MasterLink;

// Rows are written by the client library right after the buffer grows, so
// growing it need not clear the memory first.
template <class T> struct UninitAllocator : std::allocator<T> {
  template <class U> struct rebind { using other = UninitAllocator<U>; };
  UninitAllocator() = default;
  template <class U> UninitAllocator(const UninitAllocator<U> &) {}
  template <class U> void construct(U *p) noexcept { ::new (static_cast<void *>(p)) U; }
  template <class U, class... A> void construct(U *p, A &&...a) {
    ::new (static_cast<void *>(p)) U(std::forward<A>(a)...);
  }
};
using RowBuffer = std::vector<char, UninitAllocator<char>>;

} // namespace

namespace {

QString tableOf(const std::vector<Column> &cols) {
  for (const Column &c : cols)
    if (c.updatable) return c.relation;
  return {};
}

} // namespace

// ---------------------------------------------------------------- private data

struct QueryPrivate {
  Query *q = nullptr;
  Connection *connection = nullptr;
  Transaction *transaction = nullptr;

  QString sql;
  QList<std::pair<QString, QString>> macros; // lower-case name, text
  bool paramCheck = true;
  bool parsed = false;
  ParsedSql parsedSql;
  std::vector<std::unique_ptr<Param>> params;
  std::vector<Param *> placeholderParams;

  IStatement *stmt = nullptr;
  QString preparedSql;
  unsigned stmtType = 0;
  bool singleRowInsert = false;
  IMessageMetadata *inMeta = nullptr;
  IMessageMetadata *outMeta = nullptr;
  std::vector<Column> inCols;
  QByteArray inBuf;
  IResultSet *rs = nullptr;
  bool cursorHoldsTransaction = false;
  bool cursorInRead = false;         // the open cursor is in the reads' own transaction
  ITransaction *cursorTra = nullptr; // the transaction the open cursor reads in
  QHash<QString, IStatement *> dml;  // generated statements, prepared once

  std::vector<Column> cols;
  std::vector<std::unique_ptr<Field>> fields;
  unsigned rowLen = 0;
  int blobCols = 0;
  // Cached rows, compact: per column a null byte, then its bytes (VARCHAR
  // only as long as its text). The current row is unpacked into curBuf.
  RowBuffer heap;
  std::vector<size_t> rowAt;
  mutable std::vector<char> curBuf;
  mutable int unpacked = -1;
  std::vector<char> msg;         // fetch buffer; the current row of a forward-only read
  std::vector<QByteArray> blobs; // rowCount * blobCols
  int rowCount = 0;
  int cur = 0;
  bool eof = true;
  bool bof = true;
  bool active = false;
  bool unidirectional = false;
  qint64 rowsAffected = 0;

  DatasetState state = DatasetState::Inactive;
  std::vector<char> editBuf;
  std::vector<QByteArray> editBlobs;
  std::vector<bool> changed;
  bool modified = false;
  int insertPos = 0;

  QString updateTable;
  QStringList keyFields;
  bool keysFromCatalogue = false;

  std::vector<DatasetObserver *> observers;
  // An observer may close a screen and so remove (and destroy) others while
  // being told of a change: only those still attached are told.
  bool observing(DatasetObserver *o) const {
    return std::find(observers.begin(), observers.end(), o) != observers.end();
  }
  int disableCount = 0;
  bool pendingDataChange = false;

  Query *master = nullptr;
  QStringList masterFields;
  std::unique_ptr<DatasetObserver> masterLink;

  // ---- helpers
  // Runs a write; on a lock conflict asks the connection whether to try again.
  template <class F> void retryingLocks(F &&write) {
    for (;;) {
      try {
        write();
        return;
      } catch (const DatabaseError &e) {
        if (!e.IsLockConflict() || !connection->OnLockConflict || !connection->OnLockConflict(e)) throw;
      }
    }
  }
  void ensureParsed();
  void invalidate() { parsed = false; }
  Transaction &tx() const { return transaction ? *transaction : connection->DefaultTransaction(); }
  TransactionPrivate *txp() const;
  // A SELECT (not FOR UPDATE) whose parameters write nothing: may run read-only.
  bool plainRead() const;
  void openIn(TransactionPrivate *t, bool apart);
  void prepare(ITransaction *tra);
  void bindParams(IAttachment *att, ITransaction *tra);
  void releaseStatement();
  void releaseHandles();
  void closeCursor(bool ok);
  void describeResult();
  void fetchAll(IAttachment *att, ITransaction *tra);
  bool fetchOne(IAttachment *att, ITransaction *tra);
  void loadBlobs(IAttachment *att, ITransaction *tra, const char *row, QByteArray *dest);
  void openInternal();
  qint64 execInternal();
  template <class F> auto withReconnect(F &&f);

  const char *currentRow() const {
    if (state == DatasetState::Edit || state == DatasetState::Insert) return editBuf.data();
    if (!active || rowCount == 0) return nullptr;
    if (unidirectional) return msg.data();
    if (unpacked != cur) {
      curBuf.resize(rowLen);
      unpackRow(cur, curBuf.data());
      unpacked = cur;
    }
    return curBuf.data();
  }
  const QByteArray *currentBlob(const Column &c) const {
    if (c.blobIndex < 0) return nullptr;
    if (state == DatasetState::Edit || state == DatasetState::Insert) return &editBlobs[size_t(c.blobIndex)];
    if (!active || rowCount == 0) return nullptr;
    return &blobs[(unidirectional ? 0 : size_t(cur) * size_t(blobCols)) + size_t(c.blobIndex)];
  }
  size_t packRow(const char *row);
  void unpackRow(int i, char *dest) const;
  void clearRows() {
    heap.clear();
    rowAt.clear();
    blobs.clear();
    rowCount = 0;
    unpacked = -1;
  }
  ParamValue value(int i) const { return readValue(cols[size_t(i)], currentRow(), currentBlob(cols[size_t(i)])); }

  void checkActive() const;
  void checkBrowseMode();
  void setState(DatasetState s);
  void fire(const Query::Event &e) {
    if (e) e(*q);
  }
  void notifyData();
  void notifyRecord();
  void notifyState();
  void notifyField(Field &f);
  void scrolled() {
    fire(q->AfterScroll);
    notifyRecord();
  }

  void resolveUpdateInfo();
  void resolveKeys();
  bool keysResolved = false;
  int columnIndex(const QString &name) const;
  IStatement *dmlStatement(const QString &sql, ITransaction *tra);
  void applyInsert();
  void applyUpdate();
  void applyDelete();
  void runDml(const QString &sql, const std::vector<int> &valueCols, const std::vector<int> &keyCols,
              const std::vector<int> &returning, bool checkOneRow);
};

namespace {

class MasterLink : public DatasetObserver {
public:
  explicit MasterLink(QueryPrivate *detail) : detail_(detail) {}
  void dataChanged(Query &) override { follow(); }
  void recordChanged(Query &) override { follow(); }
  // A detail whose master is gone keeps its rows and follows nothing.
  void datasetDestroyed(Query &) override { detail_->master = nullptr; }

private:
  void follow() {
    Query &q = *detail_->q;
    if (!q.Active()) return;
    q.Close();
    q.Open(); // Open takes the master's values
  }
  QueryPrivate *detail_;
};

} // namespace

TransactionPrivate *QueryPrivate::txp() const { return tx().d.get(); }

void queryReleaseHandles(QueryPrivate *q) { q->releaseHandles(); }

void queryDetach(QueryPrivate *q) {
  q->releaseHandles();
  q->connection = nullptr;
}

void QueryPrivate::releaseStatement() {
  fbRelease(rs);
  fbRelease(inMeta);
  fbRelease(outMeta);
  fbRelease(stmt);
  preparedSql.clear();
}

void QueryPrivate::releaseHandles() {
  if (cursorHoldsTransaction && connection) {
    if (cursorInRead)
      --txp()->readCursors;
    else
      --txp()->openCursors;
    cursorHoldsTransaction = false;
  }
  cursorInRead = false;
  cursorTra = nullptr;
  releaseStatement();
  for (IStatement *s : std::as_const(dml))
    s->release();
  dml.clear();
}

void QueryPrivate::ensureParsed() {
  if (parsed) return;
  QString text = sql;
  for (const auto &[name, value] : std::as_const(macros))
    text.replace(QStringLiteral("/*%1*/").arg(name), value, Qt::CaseInsensitive);
  parsedSql = parseParams(text, paramCheck);
  std::vector<std::unique_ptr<Param>> next;
  for (const QString &name : std::as_const(parsedSql.names)) {
    if (std::any_of(next.begin(), next.end(), [&](const auto &p) { return p->Name() == name; })) continue;
    auto old = std::find_if(params.begin(), params.end(), [&](const auto &p) { return p && p->Name() == name; });
    next.push_back(old != params.end() ? std::move(*old) : std::make_unique<Param>(name));
  }
  params = std::move(next);
  placeholderParams.clear();
  for (const QString &name : std::as_const(parsedSql.names))
    for (const auto &p : params)
      if (p->Name() == name) placeholderParams.push_back(p.get());
  parsed = true;
}

void QueryPrivate::prepare(ITransaction *tra) {
  ensureParsed();
  if (stmt && preparedSql == parsedSql.sql) return;
  releaseStatement();
  IAttachment *att = connection->Private()->attachment();
  const QByteArray text = parsedSql.sql.toUtf8();
  fbCall([&](ThrowStatusWrapper *st) {
    stmt = att->prepare(st, tra, 0, text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    stmtType = stmt->getType(st);
    inMeta = stmt->getInputMetadata(st);
    outMeta = stmt->getOutputMetadata(st);
    inBuf.resize(int(inMeta->getMessageLength(st)));
  });
  preparedSql = parsedSql.sql;
  static const QRegularExpression insertValues(
      QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\"[^\"]+\"|[A-Za-z0-9_$]+)\\s*(\\([^()]*\\))?\\s*VALUES\\b"),
      QRegularExpression::CaseInsensitiveOption);
  singleRowInsert = stmtType == isc_info_sql_stmt_insert && insertValues.match(preparedSql).hasMatch();
  inCols = describe(inMeta);
  if (inCols.size() != placeholderParams.size())
    throw DatabaseError(
        QStringLiteral("A instrução tem %1 parâmetros e o texto %2").arg(inCols.size()).arg(placeholderParams.size()));
}

void QueryPrivate::bindParams(IAttachment *att, ITransaction *tra) {
  char *buf = inBuf.data();
  for (size_t i = 0; i < inCols.size(); ++i) {
    const Column &c = inCols[i];
    const ParamValue &v = placeholderParams[i]->Value();
    if (c.type == SQL_BLOB && !v.IsNull()) {
      *reinterpret_cast<ISC_QUAD *>(buf + c.offset) = writeBlob(att, tra, valueToBytes(v));
      setNullIn(c, buf, false);
    } else {
      writeValue(c, buf, v);
    }
  }
}

void QueryPrivate::describeResult() {
  std::vector<Column> next = describe(outMeta);
  rowLen = fbCall([&](ThrowStatusWrapper *st) { return outMeta ? outMeta->getMessageLength(st) : 0u; });
  // The same result shape keeps its Field objects (and their handlers and formats).
  bool same = next.size() == cols.size();
  for (size_t i = 0; same && i < next.size(); ++i)
    same = next[i].name == cols[i].name && next[i].type == cols[i].type;
  // Repeated names get a suffix, as joined tables often repeat CODIGO.
  for (size_t i = 0; i < next.size(); ++i) {
    int n = 0;
    QString base = next[i].name;
    for (size_t j = 0; j < i; ++j)
      if (next[j].name.compare(next[i].name, Qt::CaseInsensitive) == 0)
        next[i].name = base + QLatin1Char('_') + QString::number(++n);
  }
  blobCols = 0;
  for (const Column &c : next)
    if (c.blobIndex >= 0) ++blobCols;
  cols = std::move(next);
  if (!same) {
    fields.clear();
    for (size_t i = 0; i < cols.size(); ++i)
      fields.push_back(std::make_unique<Field>(*q, int(i)));
  }
  resolveUpdateInfo();
}

void QueryPrivate::loadBlobs(IAttachment *att, ITransaction *tra, const char *row, QByteArray *dest) {
  for (const Column &c : cols) {
    if (c.blobIndex < 0) continue;
    if (isNullIn(c, row))
      dest[c.blobIndex].clear();
    else
      dest[c.blobIndex] = readBlob(att, tra, *reinterpret_cast<const ISC_QUAD *>(row + c.offset));
  }
}

size_t QueryPrivate::packRow(const char *row) {
  size_t size = 0;
  for (const Column &c : cols) {
    ++size;
    if (isNullIn(c, row)) continue;
    size += c.type == SQL_VARYING ? 2 + *reinterpret_cast<const quint16 *>(row + c.offset) : c.length;
  }
  const size_t at = heap.size();
  heap.resize(at + size);
  char *out = heap.data() + at;
  for (const Column &c : cols) {
    const bool null = isNullIn(c, row);
    *out++ = null ? 1 : 0;
    if (null) continue;
    const size_t n = c.type == SQL_VARYING ? 2 + *reinterpret_cast<const quint16 *>(row + c.offset) : c.length;
    std::memcpy(out, row + c.offset, n);
    out += n;
  }
  return at;
}

void QueryPrivate::unpackRow(int i, char *dest) const {
  const char *in = heap.data() + rowAt[size_t(i)];
  for (const Column &c : cols) {
    const bool null = *in++ != 0;
    setNullIn(c, dest, null);
    if (null) continue;
    size_t n = c.length;
    if (c.type == SQL_VARYING) {
      // Packed rows keep no alignment: the length is copied, not loaded in place.
      quint16 len = 0;
      std::memcpy(&len, in, sizeof len);
      n = 2 + len;
    }
    std::memcpy(dest + c.offset, in, n);
    in += n;
  }
}

void QueryPrivate::fetchAll(IAttachment *att, ITransaction *tra) {
  clearRows();
  msg.resize(rowLen);
  fbCall([&](ThrowStatusWrapper *st) {
    while (rs->fetchNext(st, msg.data()) == IStatus::RESULT_OK) {
      rowAt.push_back(packRow(msg.data()));
      if (blobCols) {
        blobs.resize(blobs.size() + size_t(blobCols));
        loadBlobs(att, tra, msg.data(), &blobs[size_t(rowCount) * size_t(blobCols)]);
      }
      ++rowCount;
    }
  });
}

bool QueryPrivate::fetchOne(IAttachment *att, ITransaction *tra) {
  msg.resize(rowLen);
  const bool got = fbCall([&](ThrowStatusWrapper *st) { return rs->fetchNext(st, msg.data()) == IStatus::RESULT_OK; });
  if (got && blobCols) {
    blobs.resize(size_t(blobCols));
    loadBlobs(att, tra, msg.data(), blobs.data());
  }
  return got;
}

void QueryPrivate::closeCursor(bool ok) {
  if (rs) {
    try {
      fbCall([&](ThrowStatusWrapper *st) { rs->close(st); });
      rs = nullptr;
    } catch (const DatabaseError &) {
      fbRelease(rs);
    }
  }
  if (cursorHoldsTransaction) {
    cursorHoldsTransaction = false;
    cursorTra = nullptr;
    if (cursorInRead) {
      cursorInRead = false;
      --txp()->readCursors;
      txp()->readDone(ok);
    } else {
      --txp()->openCursors;
      txp()->statementDone(ok);
    }
  }
}

template <class F> auto QueryPrivate::withReconnect(F &&f) {
  try {
    return f();
  } catch (const DatabaseError &e) {
    if (e.Category() != ErrorCategory::ConnectionLost || !connection->AutoReconnect() || tx().Explicit() ||
        !connection->Connected())
      throw;
  }
  connection->Reconnect();
  return f();
}

bool QueryPrivate::plainRead() const {
  if (stmtType != isc_info_sql_stmt_select) return false;
  // A blob parameter is written before the statement runs.
  for (size_t i = 0; i < inCols.size(); ++i)
    if (inCols[i].type == SQL_BLOB && !placeholderParams[i]->Value().IsNull()) return false;
  return true;
}

void QueryPrivate::openInternal() {
  if (!connection) throw DatabaseError(QStringLiteral("A consulta não tem conexão"));
  withReconnect([&] {
    TransactionPrivate *t = txp();
    bool apart = t->readsApart();
    try {
      openIn(t, apart);
    } catch (const DatabaseError &e) {
      // A selectable procedure may write: it runs again as any other statement.
      if (!apart || !e.ErrorCodes().contains(isc_read_only_trans)) throw;
      apart = false;
      openIn(t, apart);
    }
  });
}

void QueryPrivate::openIn(TransactionPrivate *t, bool apart) {
  ITransaction *tra = apart ? t->ensureRead() : t->ensure();
  IAttachment *att = connection->Private()->attachment();
  // What ends the statement's transaction, once it is known which one it ran in.
  const auto done = [&](bool ok) {
    if (apart)
      t->readDone(ok);
    else
      t->statementDone(ok);
  };
  try {
    prepare(tra);
    if (apart && !plainRead()) {
      // Prepared in the reads' transaction; it runs in the statement's own.
      t->readDone(true);
      apart = false;
      tra = t->ensure();
    }
    if (!outMeta || fbCall([&](ThrowStatusWrapper *st) { return outMeta->getCount(st); }) == 0)
      throw DatabaseError(QStringLiteral("A instrução não devolve registros"));
    bindParams(att, tra);
    describeResult();
    const bool select = stmtType == isc_info_sql_stmt_select || stmtType == isc_info_sql_stmt_select_for_upd;
    if (select) {
      rs = fbCall([&](ThrowStatusWrapper *st) { return stmt->openCursor(st, tra, inMeta, inBuf.data(), outMeta, 0); });
      if (unidirectional) {
        cursorHoldsTransaction = true;
        cursorInRead = apart;
        cursorTra = tra;
        if (apart)
          ++t->readCursors;
        else
          ++t->openCursors;
        rowCount = fetchOne(att, tra) ? 1 : 0;
        if (rowCount == 0) closeCursor(true);
        return;
      }
      fetchAll(att, tra);
      fbCall([&](ThrowStatusWrapper *st) { rs->close(st); });
      rs = nullptr;
    } else {
      // EXECUTE PROCEDURE or a statement with RETURNING: one row.
      clearRows();
      msg.assign(rowLen, 0);
      fbCall([&](ThrowStatusWrapper *st) { stmt->execute(st, tra, inMeta, inBuf.data(), outMeta, msg.data()); });
      rowsAffected = fbCall([&](ThrowStatusWrapper *st) { return qint64(stmt->getAffectedRecords(st)); });
      blobs.assign(size_t(blobCols), QByteArray());
      loadBlobs(att, tra, msg.data(), blobs.data());
      rowAt.push_back(packRow(msg.data()));
      rowCount = 1;
    }
    done(true);
  } catch (...) {
    fbRelease(rs);
    if (cursorHoldsTransaction) {
      cursorHoldsTransaction = false;
      cursorTra = nullptr;
      if (cursorInRead)
        --t->readCursors;
      else
        --t->openCursors;
      cursorInRead = false;
    }
    done(false);
    throw;
  }
}

qint64 QueryPrivate::execInternal() {
  if (!connection) throw DatabaseError(QStringLiteral("A consulta não tem conexão"));
  return withReconnect([&] {
    TransactionPrivate *t = txp();
    ITransaction *tra = t->ensure();
    IAttachment *att = connection->Private()->attachment();
    try {
      prepare(tra);
      bindParams(att, tra);
      const bool select = stmtType == isc_info_sql_stmt_select || stmtType == isc_info_sql_stmt_select_for_upd;
      qint64 affected = 0;
      const unsigned outCount = fbCall([&](ThrowStatusWrapper *st) { return outMeta ? outMeta->getCount(st) : 0u; });
      if (select) {
        fbCall([&](ThrowStatusWrapper *st) {
          IResultSet *r = stmt->openCursor(st, tra, inMeta, inBuf.data(), outMeta, 0);
          r->close(st);
        });
      } else if (outCount > 0) {
        // RETURNING: the returned row becomes the dataset's one row.
        describeResult();
        clearRows();
        msg.assign(rowLen, 0);
        fbCall([&](ThrowStatusWrapper *st) { stmt->execute(st, tra, inMeta, inBuf.data(), outMeta, msg.data()); });
        blobs.assign(size_t(blobCols), QByteArray());
        loadBlobs(att, tra, msg.data(), blobs.data());
        rowAt.push_back(packRow(msg.data()));
        rowCount = 1;
        cur = 0;
        active = true;
        eof = bof = false;
        state = DatasetState::Browse;
        affected = fbCall([&](ThrowStatusWrapper *st) { return qint64(stmt->getAffectedRecords(st)); });
      } else {
        fbCall([&](ThrowStatusWrapper *st) { stmt->execute(st, tra, inMeta, inBuf.data(), nullptr, nullptr); });
        // INSERT ... VALUES either adds its one row or fails: no need to ask
        // the engine, which costs as much as a tenth of a small insert.
        affected =
            singleRowInsert ? 1 : fbCall([&](ThrowStatusWrapper *st) { return qint64(stmt->getAffectedRecords(st)); });
      }
      // DDL cannot be prepared again after a commit changed the schema.
      if (stmtType == isc_info_sql_stmt_ddl) releaseStatement();
      t->statementDone(true);
      return affected;
    } catch (...) {
      if (stmtType == isc_info_sql_stmt_ddl) releaseStatement();
      t->statementDone(false);
      throw;
    }
  });
}

void QueryPrivate::checkActive() const {
  if (!active) throw DatabaseError(QStringLiteral("A consulta não está aberta"));
}

void QueryPrivate::checkBrowseMode() {
  if (state == DatasetState::Edit || state == DatasetState::Insert) {
    if (modified)
      q->Post();
    else
      q->Cancel();
  }
}

void QueryPrivate::setState(DatasetState s) {
  if (state == s) return;
  state = s;
  notifyState();
}

void QueryPrivate::notifyData() {
  if (disableCount > 0) {
    pendingDataChange = true;
    return;
  }
  const auto copy = observers;
  for (DatasetObserver *o : copy)
    if (observing(o)) o->dataChanged(*q);
}

void QueryPrivate::notifyRecord() {
  if (disableCount > 0) {
    pendingDataChange = true;
    return;
  }
  const auto copy = observers;
  for (DatasetObserver *o : copy)
    if (observing(o)) o->recordChanged(*q);
}

void QueryPrivate::notifyState() {
  if (disableCount > 0) {
    pendingDataChange = true;
    return;
  }
  const auto copy = observers;
  for (DatasetObserver *o : copy)
    if (observing(o)) o->stateChanged(*q);
}

void QueryPrivate::notifyField(Field &f) {
  if (disableCount > 0) {
    pendingDataChange = true;
    return;
  }
  const auto copy = observers;
  for (DatasetObserver *o : copy)
    if (observing(o)) o->fieldChanged(f);
}

// ---------------------------------------------------------------- editing

int QueryPrivate::columnIndex(const QString &name) const {
  for (size_t i = 0; i < cols.size(); ++i)
    if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

void QueryPrivate::resolveUpdateInfo() {
  QString table = updateTable;
  if (table.isEmpty()) {
    // The first table after a top-level FROM.
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+(\"[^\"]+\"|[A-Za-z][A-Za-z0-9_$]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression comments(QStringLiteral("--[^\\n]*|/\\*.*?\\*/|'([^']|'')*'"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QString text = sql;
    text.replace(comments, QStringLiteral(" "));
    const QRegularExpressionMatch m = from.match(text);
    if (m.hasMatch()) table = catalogueName(m.captured(1));
  }
  for (Column &c : cols)
    c.updatable = !table.isEmpty() && c.relation == table && !c.origin.isEmpty();
  keysResolved = false;
}

void QueryPrivate::resolveKeys() {
  if (keysResolved || !(keyFields.isEmpty() || keysFromCatalogue)) return;
  keyFields.clear();
  keysFromCatalogue = true;
  const QString table = tableOf(cols);
  if (!table.isEmpty()) {
    Query k(*connection, transaction);
    k.SetSQL(QStringLiteral("SELECT TRIM(s.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS c "
                            "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                            "WHERE c.RDB$RELATION_NAME = :T AND c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                            "ORDER BY s.RDB$FIELD_POSITION"));
    k.ParamByName(QStringLiteral("T")).SetAsString(table);
    k.Open();
    for (; !k.Eof(); k.Next()) {
      const QString origin = k.Fields().front()->AsString();
      for (const Column &c : cols)
        if (c.updatable && c.origin == origin) keyFields.append(c.name);
    }
  }
  keysResolved = true;
}

IStatement *QueryPrivate::dmlStatement(const QString &text, ITransaction *tra) {
  if (IStatement *s = dml.value(text)) return s;
  IAttachment *att = connection->Private()->attachment();
  const QByteArray bytes = text.toUtf8();
  IStatement *s = fbCall([&](ThrowStatusWrapper *st) {
    return att->prepare(st, tra, 0, bytes.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
  });
  dml.insert(text, s);
  return s;
}

void QueryPrivate::runDml(const QString &text, const std::vector<int> &valueCols, const std::vector<int> &keyCols,
                          const std::vector<int> &returning, bool checkOneRow) {
  TransactionPrivate *t = txp();
  ITransaction *tra = t->ensure();
  IAttachment *att = connection->Private()->attachment();
  try {
    IStatement *s = dmlStatement(text, tra);
    IMessageMetadata *in = nullptr;
    IMessageMetadata *out = nullptr;
    fbCall([&](ThrowStatusWrapper *st) {
      in = s->getInputMetadata(st);
      out = s->getOutputMetadata(st);
    });
    std::unique_ptr<IMessageMetadata, void (*)(IMessageMetadata *)> inGuard(in,
                                                                            [](IMessageMetadata *m) { m->release(); });
    std::unique_ptr<IMessageMetadata, void (*)(IMessageMetadata *)> outGuard(out,
                                                                             [](IMessageMetadata *m) { m->release(); });
    const std::vector<Column> inDesc = describe(in);
    const std::vector<Column> outDesc = describe(out);
    std::vector<char> inMsg(fbCall([&](ThrowStatusWrapper *st) { return in->getMessageLength(st); }));
    std::vector<char> outMsg(fbCall([&](ThrowStatusWrapper *st) { return out->getMessageLength(st); }) + 1);
    size_t k = 0;
    auto bind = [&](const ParamValue &v) {
      const Column &c = inDesc[k++];
      if (c.type == SQL_BLOB && !v.IsNull()) {
        *reinterpret_cast<ISC_QUAD *>(inMsg.data() + c.offset) = writeBlob(att, tra, valueToBytes(v));
        setNullIn(c, inMsg.data(), false);
      } else {
        writeValue(c, inMsg.data(), v);
      }
    };
    for (int i : valueCols)
      bind(value(i));
    // Keys are matched on the values the row had when it was read.
    std::vector<char> originalRow(rowLen);
    const char *original = nullptr;
    if (rowCount > 0) {
      unpackRow(cur, originalRow.data());
      original = originalRow.data();
    }
    for (int i : keyCols) {
      const Column &c = cols[size_t(i)];
      bind(readValue(c, original, nullptr));
    }
    fbCall([&](ThrowStatusWrapper *st) {
      s->execute(st, tra, in, inMsg.data(), outDesc.empty() ? nullptr : out, outDesc.empty() ? nullptr : outMsg.data());
    });
    const qint64 affected = fbCall([&](ThrowStatusWrapper *st) { return qint64(s->getAffectedRecords(st)); });
    if (checkOneRow && affected != 1)
      throw DatabaseError(
          QStringLiteral("Registro não encontrado ou alterado por outro usuário (%1 registros afetados)")
              .arg(affected));
    for (size_t r = 0; r < returning.size() && r < outDesc.size(); ++r) {
      const Column &oc = outDesc[r];
      const Column &c = cols[size_t(returning[r])];
      if (oc.type == SQL_BLOB) {
        QByteArray bytes;
        if (!isNullIn(oc, outMsg.data()))
          bytes = readBlob(att, tra, *reinterpret_cast<const ISC_QUAD *>(outMsg.data() + oc.offset));
        if (c.blobIndex >= 0) editBlobs[size_t(c.blobIndex)] = bytes;
        setNullIn(c, editBuf.data(), isNullIn(oc, outMsg.data()));
      } else {
        writeValue(c, editBuf.data(), readValue(oc, outMsg.data(), nullptr));
      }
    }
    t->statementDone(true);
  } catch (...) {
    t->statementDone(false);
    throw;
  }
}

void QueryPrivate::applyInsert() {
  const QString table = tableOf(cols);
  if (table.isEmpty()) throw DatabaseError(QStringLiteral("A consulta não tem tabela para gravar"));
  std::vector<int> valueCols, returning;
  QStringList names, marks, ret;
  for (size_t i = 0; i < cols.size(); ++i) {
    if (!cols[i].updatable) continue;
    ret << quoteName(cols[i].origin);
    returning.push_back(int(i));
    // Only assigned fields go in, so that defaults and triggers fill the others.
    if (changed[i]) {
      names << quoteName(cols[i].origin);
      marks << QStringLiteral("?");
      valueCols.push_back(int(i));
    }
  }
  const QString text =
      names.isEmpty()
          ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(quoteName(table), ret.join(", "))
          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                .arg(quoteName(table), names.join(", "), marks.join(", "), ret.join(", "));
  runDml(text, valueCols, {}, returning, false);
}

namespace {

std::vector<int> keyColumns(QueryPrivate &d) {
  d.resolveKeys();
  std::vector<int> keys;
  for (const QString &k : d.keyFields) {
    const int i = d.columnIndex(k);
    if (i < 0 || !d.cols[size_t(i)].updatable)
      throw DatabaseError(QStringLiteral("Campo chave %1 não está na consulta").arg(k));
    keys.push_back(i);
  }
  if (keys.empty()) throw DatabaseError(QStringLiteral("A tabela não tem chave primária para localizar o registro"));
  return keys;
}

QString whereKeys(const QueryPrivate &d, const std::vector<int> &keys) {
  QStringList parts;
  for (int i : keys)
    parts << quoteName(d.cols[size_t(i)].origin) + QStringLiteral(" = ?");
  return parts.join(QStringLiteral(" AND "));
}

} // namespace

void QueryPrivate::applyUpdate() {
  std::vector<int> valueCols, returning;
  QStringList sets, ret;
  for (size_t i = 0; i < cols.size(); ++i) {
    if (!cols[i].updatable) continue;
    ret << quoteName(cols[i].origin);
    returning.push_back(int(i));
    if (changed[i]) {
      sets << quoteName(cols[i].origin) + QStringLiteral(" = ?");
      valueCols.push_back(int(i));
    }
  }
  if (valueCols.empty()) return;
  const std::vector<int> keys = keyColumns(*this);
  const QString text = QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
                           .arg(quoteName(tableOf(cols)), sets.join(", "), whereKeys(*this, keys), ret.join(", "));
  runDml(text, valueCols, keys, returning, true);
}

void QueryPrivate::applyDelete() {
  const std::vector<int> keys = keyColumns(*this);
  const QString text = QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteName(tableOf(cols)), whereKeys(*this, keys));
  runDml(text, {}, keys, {}, true);
}

// ---------------------------------------------------------------- Param

Param::Param(QString name) : name_(std::move(name)), value_(new ParamValue) {}
Param::~Param() = default;
void Param::Clear() { value_->v = std::monostate(); }
bool Param::IsNull() const { return value_->IsNull(); }
void Param::SetAsString(const QString &value) { value_->v = value; }
void Param::SetAsInteger(int value) { value_->v = qint64(value); }
void Param::SetAsInt64(qint64 value) { value_->v = value; }
void Param::SetAsFloat(double value) { value_->v = value; }
void Param::SetAsCurrency(Currency value) { value_->v = value; }
void Param::SetAsBoolean(bool value) { value_->v = value; }
void Param::SetAsDate(const QDate &value) {
  if (value.isValid())
    value_->v = value;
  else
    Clear();
}
void Param::SetAsTime(const QTime &value) {
  if (value.isValid())
    value_->v = value;
  else
    Clear();
}
void Param::SetAsDateTime(const QDateTime &value) {
  if (value.isValid())
    value_->v = value;
  else
    Clear();
}
void Param::SetAsBlob(const QByteArray &value) { value_->v = BlobValue{value}; }
QString Param::AsString() const { return value_->ToString(); }
void Param::SetValue(const ParamValue &value) { *value_ = value; }

// ---------------------------------------------------------------- Field

Field::Field(Query &query, int index) : query_(&query), index_(index) {}

namespace {
const Column &col(const Query &q, int i) { return q.Private()->cols[size_t(i)]; }
} // namespace

const QString &Field::FieldName() const { return col(*query_, index_).name; }
FieldType Field::DataType() const { return col(*query_, index_).fieldType; }

int Field::Size() const {
  const Column &c = col(*query_, index_);
  if (c.type == SQL_TEXT || c.type == SQL_VARYING) return int(c.length) / c.bytesPerChar();
  return int(c.length);
}

int Field::Scale() const { return col(*query_, index_).scale; }
bool Field::ReadOnly() const { return readOnly_ || !col(*query_, index_).updatable; }
void Field::SetReadOnly(bool on) { readOnly_ = on; }
bool Field::Required() const { return !col(*query_, index_).nullable; }

bool Field::IsNull() const { return isNullIn(col(*query_, index_), query_->d->currentRow()); }

QString Field::AsString() const {
  const QueryPrivate *d = query_->d.get();
  const Column &c = d->cols[size_t(index_)];
  const char *row = d->currentRow();
  if (isNullIn(c, row)) return {};
  if (c.type == SQL_VARYING || c.type == SQL_TEXT) return QString::fromUtf8(textView(c, row));
  if (c.type == SQL_SHORT || c.type == SQL_LONG || c.type == SQL_INT64)
    return formatScaled(rawInteger(c, row), c.scale);
  return d->value(index_).ToString();
}

int Field::AsInteger() const { return int(AsInt64()); }

qint64 Field::AsInt64() const {
  const QueryPrivate *d = query_->d.get();
  const Column &c = d->cols[size_t(index_)];
  const char *row = d->currentRow();
  if (isNullIn(c, row)) return 0;
  if ((c.type == SQL_SHORT || c.type == SQL_LONG || c.type == SQL_INT64) && c.scale == 0) return rawInteger(c, row);
  return valueToScaled(d->value(index_), 0);
}

double Field::AsFloat() const {
  const QueryPrivate *d = query_->d.get();
  const Column &c = d->cols[size_t(index_)];
  const char *row = d->currentRow();
  if (isNullIn(c, row)) return 0;
  if (c.type == SQL_DOUBLE) return *reinterpret_cast<const double *>(row + c.offset);
  if ((c.type == SQL_SHORT || c.type == SQL_LONG || c.type == SQL_INT64) && c.scale == 0)
    return double(rawInteger(c, row));
  return valueToDouble(d->value(index_));
}

namespace {

EConvertError outOfCurrencyRange(const QString &field, const QString &value) {
  return EConvertError(
      QStringLiteral("O valor %1 do campo %2 está fora da faixa monetária (até 922.337.203.685.477,5807)")
          .arg(value, field));
}

} // namespace

Currency Field::AsCurrency() const {
  const QueryPrivate *d = query_->d.get();
  const Column &c = d->cols[size_t(index_)];
  const char *row = d->currentRow();
  if (isNullIn(c, row)) return {};
  if ((c.type == SQL_SHORT || c.type == SQL_LONG || c.type == SQL_INT64) && c.scale <= 4) {
    qint64 raw = 0;
    if (scaleInto(rawInteger(c, row), 4 - c.scale, raw)) return Currency::fromRaw(raw);
    throw outOfCurrencyRange(FieldName(), AsString());
  }
  const ParamValue v = d->value(index_);
  try {
    return valueToCurrency(v);
  } catch (const EConvertError &e) {
    // A number too large for Currency is refused by name (a wrapped value
    // would be silently wrong); any other bad value names the field too.
    double number = 0;
    try {
      number = valueToDouble(v);
    } catch (const EConvertError &) {
      throw EConvertError(QStringLiteral("%1 (campo %2)").arg(e.message(), FieldName()));
    }
    if (std::fabs(number) >= 922337203685477.0) throw outOfCurrencyRange(FieldName(), AsString());
    throw EConvertError(QStringLiteral("%1 (campo %2)").arg(e.message(), FieldName()));
  }
}

bool Field::AsBoolean() const { return valueToBool(query_->d->value(index_)); }
QDate Field::AsDate() const {
  const QueryPrivate *d = query_->d.get();
  const Column &c = d->cols[size_t(index_)];
  const char *row = d->currentRow();
  if (isNullIn(c, row)) return {};
  if (c.type == SQL_TYPE_DATE) return fromIscDate(*reinterpret_cast<const ISC_DATE *>(row + c.offset));
  if (c.type == SQL_TIMESTAMP)
    return fromIscDate(reinterpret_cast<const ISC_TIMESTAMP *>(row + c.offset)->timestamp_date);
  return valueToDate(d->value(index_));
}
QTime Field::AsTime() const { return valueToTime(query_->d->value(index_)); }

QDateTime Field::AsDateTime() const {
  const QueryPrivate *d = query_->d.get();
  const Column &c = d->cols[size_t(index_)];
  const char *row = d->currentRow();
  if (isNullIn(c, row)) return {};
  if (c.type == SQL_TIMESTAMP) {
    const ISC_TIMESTAMP *ts = reinterpret_cast<const ISC_TIMESTAMP *>(row + c.offset);
    return QDateTime(fromIscDate(ts->timestamp_date), fromIscTime(ts->timestamp_time));
  }
  return valueToDateTime(d->value(index_));
}

QByteArray Field::AsBytes() const {
  const QueryPrivate *d = query_->d.get();
  const Column &c = d->cols[size_t(index_)];
  const char *row = d->currentRow();
  if (isNullIn(c, row)) return {};
  if (c.type == SQL_VARYING || c.type == SQL_TEXT) return textBytes(c, row);
  return valueToBytes(d->value(index_));
}

void Field::set(const ParamValue &value) {
  QueryPrivate *d = query_->d.get();
  if (d->state != DatasetState::Edit && d->state != DatasetState::Insert)
    throw DatabaseError(QStringLiteral("A consulta não está em edição ou inclusão (campo %1)").arg(FieldName()));
  if (ReadOnly()) throw DatabaseError(QStringLiteral("O campo %1 não pode ser alterado").arg(FieldName()));
  const Column &c = d->cols[size_t(index_)];
  // Keep the old value so that a refusal of OnValidate puts it back.
  std::vector<char> saved(d->editBuf.begin() + c.offset, d->editBuf.begin() + c.offset + c.length);
  const short savedNull = *reinterpret_cast<short *>(d->editBuf.data() + c.nullOffset);
  QByteArray savedBlob = c.blobIndex >= 0 ? d->editBlobs[size_t(c.blobIndex)] : QByteArray();
  auto restore = [&] {
    std::copy(saved.begin(), saved.end(), d->editBuf.begin() + c.offset);
    *reinterpret_cast<short *>(d->editBuf.data() + c.nullOffset) = savedNull;
    if (c.blobIndex >= 0) d->editBlobs[size_t(c.blobIndex)] = savedBlob;
  };
  if (c.type == SQL_BLOB) {
    d->editBlobs[size_t(c.blobIndex)] = valueToBytes(value);
    setNullIn(c, d->editBuf.data(), value.IsNull());
  } else {
    writeValue(c, d->editBuf.data(), value);
  }
  if (OnValidate) {
    try {
      OnValidate(*this);
    } catch (...) {
      restore();
      throw;
    }
  }
  d->changed[size_t(index_)] = true;
  d->modified = true;
  if (OnChange) OnChange(*this);
  d->notifyField(*this);
}

void Field::Clear() { set(ParamValue{}); }
void Field::SetAsString(const QString &value) { set(ParamValue{value}); }
void Field::SetAsInteger(int value) { set(ParamValue{qint64(value)}); }
void Field::SetAsInt64(qint64 value) { set(ParamValue{value}); }
void Field::SetAsFloat(double value) { set(ParamValue{value}); }
void Field::SetAsCurrency(Currency value) { set(ParamValue{value}); }
void Field::SetAsBoolean(bool value) { set(ParamValue{value}); }
void Field::SetAsDate(const QDate &value) { set(value.isValid() ? ParamValue{value} : ParamValue{}); }
void Field::SetAsTime(const QTime &value) { set(value.isValid() ? ParamValue{value} : ParamValue{}); }
void Field::SetAsDateTime(const QDateTime &value) { set(value.isValid() ? ParamValue{value} : ParamValue{}); }
void Field::SetAsBytes(const QByteArray &value) { set(ParamValue{BlobValue{value}}); }
void Field::SetValue(const ParamValue &value) { set(value); }
ParamValue Field::Value() const { return query_->d->value(index_); }

void Field::SetDisplayFormat(const QString &format) { displayFormat_ = format; }
const QString &Field::DisplayFormat() const { return displayFormat_; }
QString Field::DisplayText() const {
  if (displayFormat_.isEmpty()) return AsString();
  return applyDisplayFormat(query_->d->value(index_), displayFormat_);
}

// ---------------------------------------------------------------- Query

Query::Query(Connection &connection, Transaction *transaction) : d(new QueryPrivate) {
  d->q = this;
  d->connection = &connection;
  d->transaction = transaction;
  connection.Private()->queries.insert(d.get());
}

Query::~Query() {
  if (d->master) d->master->RemoveObserver(d->masterLink.get());
  // Whoever still watches this dataset hears that it goes, so none keeps a dangling pointer.
  while (!d->observers.empty()) {
    DatasetObserver *o = d->observers.back();
    RemoveObserver(o);
    o->datasetDestroyed(*this);
  }
  if (d->connection) {
    try {
      d->closeCursor(true); // a forward-only read ends its implicit transaction too
    } catch (const DatabaseError &) {
      // Nothing more can be done for a cursor of a dead connection.
    }
    d->releaseHandles();
    d->connection->Private()->queries.erase(d.get());
  }
}

Connection &Query::GetConnection() const { return *d->connection; }
Transaction &Query::GetTransaction() const { return d->tx(); }

void Query::SetSQL(const QString &sql) {
  if (d->active) Close();
  d->sql = sql;
  d->invalidate();
  if (d->keysFromCatalogue) d->keyFields.clear();
}

const QString &Query::SQL() const { return d->sql; }

void Query::SetMacro(const QString &name, const QString &text) {
  const QString key = name.toLower();
  for (auto &m : d->macros)
    if (m.first == key) {
      m.second = text;
      d->invalidate();
      return;
    }
  d->macros.append({key, text});
  d->invalidate();
}

QString Query::FinalSQL() const {
  d->ensureParsed();
  return d->parsedSql.sql;
}

void Query::SetParamCheck(bool on) {
  d->paramCheck = on;
  d->invalidate();
}

const std::vector<std::unique_ptr<Param>> &Query::Params() const {
  d->ensureParsed();
  return d->params;
}

Param *Query::FindParam(const QString &name) {
  d->ensureParsed();
  for (const auto &p : d->params)
    if (p->Name().compare(name, Qt::CaseInsensitive) == 0) return p.get();
  return nullptr;
}

Param &Query::ParamByName(const QString &name) {
  if (Param *p = FindParam(name)) return *p;
  throw DatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

void Query::SetUnidirectional(bool on) { d->unidirectional = on; }
bool Query::Unidirectional() const { return d->unidirectional; }

void Query::Open() {
  if (d->active) return;
  if (d->master) {
    d->ensureParsed();
    for (const QString &f : std::as_const(d->masterFields)) {
      Field *mf = d->master->FindField(f);
      if (Param *p = FindParam(f))
        p->SetValue(mf && d->master->Active() && !d->master->IsEmpty() ? d->master->d->value(mf->Index())
                                                                       : ParamValue{});
    }
  }
  d->fire(BeforeOpen);
  d->openInternal();
  d->active = true;
  d->cur = 0;
  d->bof = true;
  d->eof = d->rowCount == 0;
  d->state = DatasetState::Browse;
  d->notifyState();
  d->notifyData();
  d->fire(AfterOpen);
  d->scrolled();
}

void Query::Open(const QString &sql) {
  SetSQL(sql);
  Open();
}

void Query::Close() {
  if (!d->active) return;
  d->closeCursor(true);
  d->active = false;
  d->state = DatasetState::Inactive;
  d->clearRows();
  d->heap.shrink_to_fit();
  d->msg.clear();
  d->cur = 0;
  d->eof = d->bof = true;
  d->modified = false;
  d->notifyState();
  d->notifyData();
}

bool Query::Active() const { return d->active; }

void Query::Refresh() {
  d->checkActive();
  d->checkBrowseMode();
  const int recNo = RecNo();
  d->closeCursor(true);
  d->openInternal();
  d->cur = std::clamp(recNo - 1, 0, std::max(0, d->rowCount - 1));
  d->bof = d->cur == 0;
  d->eof = d->rowCount == 0;
  d->notifyData();
}

qint64 Query::ExecSQL() {
  if (d->active) Close();
  d->rowsAffected = d->execInternal();
  if (d->active) {
    d->notifyState();
    d->notifyData();
  }
  return d->rowsAffected;
}

qint64 Query::ExecSQL(const QString &sql) {
  SetSQL(sql);
  return ExecSQL();
}

qint64 Query::RowsAffected() const { return d->rowsAffected; }

void Query::First() {
  d->checkActive();
  d->checkBrowseMode();
  if (d->unidirectional && d->cur > 0)
    throw DatabaseError(QStringLiteral("Consulta só para frente não volta ao início"));
  d->cur = 0;
  d->bof = true;
  d->eof = d->rowCount == 0;
  d->scrolled();
}

void Query::Next() {
  d->checkActive();
  d->checkBrowseMode();
  if (d->eof) return;
  if (d->unidirectional) {
    if (!d->rs) {
      d->eof = true;
      return;
    }
    IAttachment *att = d->connection->Private()->attachment();
    if (!d->fetchOne(att, d->cursorTra)) {
      d->eof = true;
      d->closeCursor(true);
      d->clearRows();
      return;
    }
    ++d->cur; // counts rows read; the buffer holds only the current one
    d->bof = false;
    d->scrolled();
    return;
  }
  if (d->cur + 1 >= d->rowCount) {
    d->eof = true;
    return;
  }
  ++d->cur;
  d->bof = false;
  d->scrolled();
}

void Query::Prior() {
  d->checkActive();
  if (d->unidirectional) throw DatabaseError(QStringLiteral("Consulta só para frente não volta registros"));
  d->checkBrowseMode();
  if (d->cur <= 0) {
    d->bof = true;
    return;
  }
  --d->cur;
  d->eof = false;
  d->scrolled();
}

void Query::Last() {
  d->checkActive();
  if (d->unidirectional) throw DatabaseError(QStringLiteral("Consulta só para frente não vai ao fim"));
  d->checkBrowseMode();
  d->cur = std::max(0, d->rowCount - 1);
  d->eof = true;
  d->bof = d->rowCount == 0;
  d->scrolled();
}

bool Query::Eof() const { return d->eof; }
bool Query::Bof() const { return d->bof; }

int Query::RecordCount() const {
  if (!d->active) return 0;
  if (d->unidirectional) return d->rowCount == 0 ? d->cur : d->cur + 1;
  return d->rowCount;
}

int Query::RecNo() const {
  if (!d->active || (d->rowCount == 0 && d->state != DatasetState::Insert)) return 0;
  if (d->state == DatasetState::Insert) return d->insertPos + 1;
  return d->cur + 1;
}

void Query::SetRecNo(int recNo) {
  d->checkActive();
  if (d->unidirectional) throw DatabaseError(QStringLiteral("Consulta só para frente não muda de posição"));
  d->checkBrowseMode();
  if (d->rowCount == 0) return;
  d->cur = std::clamp(recNo - 1, 0, d->rowCount - 1);
  d->bof = d->eof = false;
  d->scrolled();
}

bool Query::IsEmpty() const { return !d->active || (d->rowCount == 0 && d->state != DatasetState::Insert); }

namespace {

template <class Match> bool locate(Query &q, QueryPrivate *d, const QString &field, Match match) {
  d->checkActive();
  if (d->unidirectional) throw DatabaseError(QStringLiteral("Consulta só para frente não localiza registros"));
  d->checkBrowseMode();
  Field &f = q.FieldByName(field);
  const int saved = d->cur;
  for (int i = 0; i < d->rowCount; ++i) {
    d->cur = i;
    if (!f.IsNull() && match(f)) {
      d->bof = d->eof = false;
      d->scrolled();
      return true;
    }
  }
  d->cur = saved;
  return false;
}

} // namespace

bool Query::Locate(const QString &field, const QString &value) {
  return locate(*this, d.get(), field, [&](Field &f) { return f.AsString() == value; });
}

bool Query::Locate(const QString &field, qint64 value) {
  return locate(*this, d.get(), field, [&](Field &f) { return f.AsInt64() == value; });
}

const std::vector<std::unique_ptr<Field>> &Query::Fields() const { return d->fields; }

Field *Query::FindField(const QString &name) {
  const int i = d->columnIndex(name);
  return i < 0 ? nullptr : d->fields[size_t(i)].get();
}

Field &Query::FieldByName(const QString &name) {
  if (Field *f = FindField(name)) return *f;
  throw DatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(name));
}

void Query::SetUpdateTable(const QString &table) {
  d->updateTable = catalogueName(table);
  if (d->active) d->resolveUpdateInfo();
}

QString Query::UpdateTable() const { return tableOf(d->cols).isEmpty() ? d->updateTable : tableOf(d->cols); }

void Query::SetKeyFields(const QString &fields) {
  d->keyFields = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (QString &k : d->keyFields)
    k = k.trimmed();
  d->keysFromCatalogue = d->keyFields.isEmpty();
  if (d->active && d->keysFromCatalogue) d->resolveUpdateInfo();
}

QString Query::KeyFields() const {
  if (d->active) d->resolveKeys();
  return d->keyFields.join(QLatin1Char(';'));
}
DatasetState Query::State() const { return d->state; }
bool Query::Modified() const { return d->modified; }

namespace {

void startInsert(QueryPrivate *d, bool append) {
  d->checkActive();
  if (d->unidirectional) throw DatabaseError(QStringLiteral("Consulta só para frente não pode ser editada"));
  d->checkBrowseMode();
  d->fire(d->q->BeforeInsert);
  d->editBuf.assign(d->rowLen, 0);
  for (const Column &c : d->cols)
    setNullIn(c, d->editBuf.data(), true);
  d->editBlobs.assign(size_t(d->blobCols), QByteArray());
  d->changed.assign(d->cols.size(), false);
  d->modified = false;
  d->insertPos = append || d->rowCount == 0 ? d->rowCount : d->cur;
  d->setState(DatasetState::Insert);
  d->fire(d->q->OnNewRecord);
  d->fire(d->q->AfterInsert);
  d->scrolled();
}

} // namespace

void Query::Append() { startInsert(d.get(), true); }
void Query::Insert() { startInsert(d.get(), false); }

void Query::Edit() {
  d->checkActive();
  if (d->state == DatasetState::Edit || d->state == DatasetState::Insert) return;
  if (d->unidirectional) throw DatabaseError(QStringLiteral("Consulta só para frente não pode ser editada"));
  if (d->rowCount == 0) {
    Insert(); // as the original does on an empty dataset
    return;
  }
  d->fire(BeforeEdit);
  d->editBuf.resize(d->rowLen);
  d->unpackRow(d->cur, d->editBuf.data());
  d->editBlobs.assign(d->blobs.begin() + d->cur * d->blobCols, d->blobs.begin() + (d->cur + 1) * d->blobCols);
  d->changed.assign(d->cols.size(), false);
  d->modified = false;
  d->setState(DatasetState::Edit);
  d->fire(AfterEdit);
}

void Query::Post() {
  if (d->state != DatasetState::Edit && d->state != DatasetState::Insert) return;
  // Whatever is still typed in a control belongs to this post, whoever calls it.
  const auto observers = d->observers;
  for (DatasetObserver *o : observers)
    if (d->observing(o)) o->updateRecord(*this);
  d->fire(BeforePost);
  if (d->state == DatasetState::Insert) {
    d->retryingLocks([&] { d->applyInsert(); });
    const size_t pos = size_t(d->insertPos);
    d->rowAt.insert(d->rowAt.begin() + ptrdiff_t(pos), d->packRow(d->editBuf.data()));
    d->blobs.insert(d->blobs.begin() + pos * size_t(d->blobCols), d->editBlobs.begin(), d->editBlobs.end());
    ++d->rowCount;
    d->cur = d->insertPos;
  } else {
    d->retryingLocks([&] { d->applyUpdate(); });
    // The new version goes to the end of the store; the old bytes stay unused until Close.
    d->rowAt[size_t(d->cur)] = d->packRow(d->editBuf.data());
    std::copy(d->editBlobs.begin(), d->editBlobs.end(), d->blobs.begin() + d->cur * d->blobCols);
  }
  d->unpacked = -1;
  d->modified = false;
  d->eof = d->bof = false;
  d->setState(DatasetState::Browse);
  d->notifyData();
  d->fire(AfterPost);
}

void Query::Cancel() {
  if (d->state != DatasetState::Edit && d->state != DatasetState::Insert) return;
  const bool wasInsert = d->state == DatasetState::Insert;
  d->fire(BeforeCancel);
  d->modified = false;
  d->setState(DatasetState::Browse);
  d->notifyData();
  d->fire(AfterCancel);
  if (wasInsert) d->scrolled();
}

void Query::Delete() {
  d->checkActive();
  if (d->state == DatasetState::Insert) {
    Cancel();
    return;
  }
  if (d->state == DatasetState::Edit) Cancel();
  if (d->rowCount == 0) throw DatabaseError(QStringLiteral("Não há registro para excluir"));
  if (d->unidirectional) throw DatabaseError(QStringLiteral("Consulta só para frente não pode ser editada"));
  d->fire(BeforeDelete);
  d->retryingLocks([&] { d->applyDelete(); });
  const size_t pos = size_t(d->cur);
  d->rowAt.erase(d->rowAt.begin() + ptrdiff_t(pos));
  d->blobs.erase(d->blobs.begin() + pos * size_t(d->blobCols), d->blobs.begin() + (pos + 1) * size_t(d->blobCols));
  --d->rowCount;
  d->unpacked = -1;
  d->cur = std::min(d->cur, std::max(0, d->rowCount - 1));
  d->eof = d->rowCount == 0;
  d->bof = d->cur == 0;
  d->notifyData();
  d->fire(AfterDelete);
  d->scrolled();
}

void Query::SetMasterSource(Query *master, const QString &masterFields) {
  if (d->master) d->master->RemoveObserver(d->masterLink.get());
  d->master = master;
  d->masterFields = masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (QString &f : d->masterFields)
    f = f.trimmed();
  if (master) {
    d->masterLink = std::make_unique<MasterLink>(d.get());
    master->AddObserver(d->masterLink.get());
  } else {
    d->masterLink.reset();
  }
}

void Query::AddObserver(DatasetObserver *observer) {
  if (!observer) return;
  if (std::find(d->observers.begin(), d->observers.end(), observer) == d->observers.end()) {
    d->observers.push_back(observer);
    observer->observed_.push_back(this);
  }
}

void Query::RemoveObserver(DatasetObserver *observer) {
  if (!observer) return;
  d->observers.erase(std::remove(d->observers.begin(), d->observers.end(), observer), d->observers.end());
  auto &seen = observer->observed_;
  seen.erase(std::remove(seen.begin(), seen.end(), this), seen.end());
}

DatasetObserver::~DatasetObserver() {
  while (!observed_.empty())
    observed_.back()->RemoveObserver(this);
}

QueryPointer &QueryPointer::operator=(Query *query) {
  if (query_ == query) return *this;
  if (query_) query_->RemoveObserver(this);
  query_ = query;
  if (query_) query_->AddObserver(this);
  return *this;
}

void Query::DisableControls() { ++d->disableCount; }

void Query::EnableControls() {
  if (d->disableCount > 0 && --d->disableCount == 0 && d->pendingDataChange) {
    d->pendingDataChange = false;
    d->notifyData();
  }
}

bool Query::ControlsDisabled() const { return d->disableCount > 0; }

} // namespace db
