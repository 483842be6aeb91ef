#pragma once
// The dataset: a statement with named parameters, its rows cached in memory
// (or read forward only), fields read and written by name, and editing of one
// table through generated INSERT/UPDATE/DELETE statements.
#include "platform/db/value.h"
#include "platform/rtl/currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class Connection;
class Transaction;
class Query;
struct QueryPrivate;

enum class FieldType {
  Unknown,
  SmallInt,
  Integer,
  LargeInt,
  Numeric, // NUMERIC/DECIMAL with a scale
  Float,
  Double,
  Date,
  Time,
  DateTime,
  FixedChar, // CHAR(n)
  String,    // VARCHAR(n)
  Memo,      // text BLOB
  Blob,      // binary BLOB
  Boolean,
};

enum class DatasetState { Inactive, Browse, Edit, Insert };

// A value bound to a :NAME of the statement.
class Param {
public:
  Param(QString name);
  ~Param();
  Param(const Param &) = delete;
  Param &operator=(const Param &) = delete;

  const QString &Name() const { return name_; }
  void Clear(); // NULL
  bool IsNull() const;
  void SetAsString(const QString &value);
  void SetAsInteger(int value);
  void SetAsInt64(qint64 value);
  void SetAsFloat(double value);
  void SetAsCurrency(Currency value);
  void SetAsBoolean(bool value);
  void SetAsDate(const QDate &value);
  void SetAsTime(const QTime &value);
  void SetAsDateTime(const QDateTime &value);
  void SetAsBlob(const QByteArray &value);
  QString AsString() const;

  const ParamValue &Value() const { return *value_; }
  void SetValue(const ParamValue &value);

private:
  QString name_;
  std::unique_ptr<ParamValue> value_;
};

class Field {
public:
  Field(Query &query, int index);
  Field(const Field &) = delete;
  Field &operator=(const Field &) = delete;

  Query &Dataset() const { return *query_; }
  int Index() const { return index_; }
  const QString &FieldName() const;
  FieldType DataType() const;
  // Characters for CHAR/VARCHAR, bytes for other types.
  int Size() const;
  int Scale() const; // decimals of NUMERIC/DECIMAL
  // Columns of other tables than the one edited and expressions are read-only.
  bool ReadOnly() const;
  void SetReadOnly(bool on);
  bool Required() const; // NOT NULL in the table

  bool IsNull() const;
  QString AsString() const; // CHAR without trailing blanks; numbers with comma decimals
  int AsInteger() const;
  qint64 AsInt64() const;
  double AsFloat() const;
  Currency AsCurrency() const;
  bool AsBoolean() const;
  QDate AsDate() const;
  QTime AsTime() const;
  QDateTime AsDateTime() const;
  QByteArray AsBytes() const;
  // The value with its own type (NULL, text, integer, Currency for NUMERIC, ...).
  ParamValue Value() const;

  // Only in Edit or Insert state.
  void Clear();
  void SetAsString(const QString &value);
  void SetAsInteger(int value);
  void SetAsInt64(qint64 value);
  void SetAsFloat(double value);
  void SetAsCurrency(Currency value);
  void SetAsBoolean(bool value);
  void SetAsDate(const QDate &value);
  void SetAsTime(const QTime &value);
  void SetAsDateTime(const QDateTime &value);
  void SetAsBytes(const QByteArray &value);
  void SetValue(const ParamValue &value);

  // "#,##0.00" (any number of decimals) for numbers, "dd/mm/yyyy" (with
  // hh:nn:ss) for dates; empty: AsString.
  void SetDisplayFormat(const QString &format);
  const QString &DisplayFormat() const;
  QString DisplayText() const;

  // OnValidate sees the new value and throws to refuse it (the old value comes
  // back); OnChange runs once the value is kept.
  std::function<void(Field &)> OnValidate;
  std::function<void(Field &)> OnChange;

private:
  void set(const ParamValue &value);
  Query *query_;
  int index_;
  QString displayFormat_;
  bool readOnly_ = false;
};

// Told of everything the grid and the data-aware controls have to show.
// Either side may go first: an observer leaves every dataset it watches when
// destroyed, and a dataset tells its observers (datasetDestroyed) when it goes.
class DatasetObserver {
public:
  DatasetObserver() = default;
  DatasetObserver(const DatasetObserver &) = delete;
  DatasetObserver &operator=(const DatasetObserver &) = delete;
  virtual ~DatasetObserver();
  virtual void dataChanged(Query &) {}   // opened, closed, refreshed, rows added or removed
  virtual void recordChanged(Query &) {} // another row became current
  virtual void stateChanged(Query &) {}  // browse, edit, insert, inactive
  virtual void fieldChanged(Field &) {}  // a value of the current row changed
  // Before a post: controls hand what they still hold to their fields (throw to refuse).
  virtual void updateRecord(Query &) {}
  // The dataset is being destroyed and has already let go of this observer;
  // forget it. Nothing else of the dataset may be used here.
  virtual void datasetDestroyed(Query &) {}

private:
  friend class Query;
  std::vector<Query *> observed_;
};

// A pointer to a dataset owned elsewhere that turns null when the dataset is destroyed.
class QueryPointer : private DatasetObserver {
public:
  QueryPointer() = default;
  QueryPointer(Query *query) { *this = query; }
  QueryPointer &operator=(Query *query);
  Query *get() const { return query_; }
  Query *operator->() const { return query_; }
  Query &operator*() const { return *query_; }
  explicit operator bool() const { return query_ != nullptr; }

private:
  void datasetDestroyed(Query &) override { query_ = nullptr; }
  Query *query_ = nullptr;
};

class Query {
public:
  using Event = std::function<void(Query &)>;

  explicit Query(Connection &connection, Transaction *transaction = nullptr);
  ~Query();
  Query(const Query &) = delete;
  Query &operator=(const Query &) = delete;

  Connection &GetConnection() const;
  Transaction &GetTransaction() const;

  void SetSQL(const QString &sql);
  const QString &SQL() const;
  // Replaces /*name*/ in the statement by text the program built ("where", "ordem", "filtro").
  void SetMacro(const QString &name, const QString &text);
  // The statement as sent: macros replaced, :NAME turned into placeholders.
  QString FinalSQL() const;
  // Off: :NAME is sent as it stands (for PSQL bodies).
  void SetParamCheck(bool on);

  const std::vector<std::unique_ptr<Param>> &Params() const;
  Param &ParamByName(const QString &name); // throws when missing
  Param *FindParam(const QString &name);

  // Forward only: rows are read one at a time, nothing is cached, no editing.
  void SetUnidirectional(bool on);
  bool Unidirectional() const;

  void Open();
  void Open(const QString &sql);
  void Close();
  bool Active() const;
  void Refresh(); // reopens and goes back to the same row number
  qint64 ExecSQL();
  qint64 ExecSQL(const QString &sql);
  qint64 RowsAffected() const;

  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const;
  bool Bof() const;
  int RecordCount() const;
  int RecNo() const; // 1-based; 0 with no row
  void SetRecNo(int recNo);
  bool IsEmpty() const;
  bool Locate(const QString &field, const QString &value);
  bool Locate(const QString &field, qint64 value);

  const std::vector<std::unique_ptr<Field>> &Fields() const;
  Field &FieldByName(const QString &name); // throws when missing
  Field *FindField(const QString &name);

  // Editing of one table.
  void SetUpdateTable(const QString &table); // default: the table after FROM
  QString UpdateTable() const;
  void SetKeyFields(const QString &fields); // "A;B"; default: the primary key
  QString KeyFields() const;
  DatasetState State() const;
  bool Modified() const;
  void Append();
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  void Delete();

  // Master-detail: reopened with the master's fields as parameters of the same
  // names ("A;B") whenever the master's current row changes.
  void SetMasterSource(Query *master, const QString &masterFields);

  void AddObserver(DatasetObserver *observer);
  void RemoveObserver(DatasetObserver *observer);
  void DisableControls();
  void EnableControls(); // tells the observers the data changed
  bool ControlsDisabled() const;

  Event BeforeOpen, AfterOpen, OnNewRecord, BeforeInsert, AfterInsert, BeforeEdit, AfterEdit, BeforePost, AfterPost,
      BeforeDelete, AfterDelete, BeforeCancel, AfterCancel, AfterScroll;

  QueryPrivate *Private() const { return d.get(); }

private:
  friend class Field;
  std::unique_ptr<QueryPrivate> d;
};

} // namespace db
