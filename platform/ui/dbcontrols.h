#pragma once
// Controls bound to a field of a dataset through a DataSource. Each shows the
// field of the current row and writes a person's change back to it, starting
// the edit state when the source allows it.
#include "datasource.h"
#include "masks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <optional>

namespace ui {

// Shows an exception raised while a person's change was written to a field.
void showFieldError(const std::exception &e);

// Binds every data-aware control under root (fields and grids placed in a
// Designer form, with their dataField property) that has no source yet to
// source. A form with two sources calls it once per container.
void bindControls(QWidget *root, DataSource *source);

// The property every data-aware control carries for Designer.
#define TARVENDO_DATA_FIELD \
  Q_PROPERTY(QString dataField READ fieldName WRITE setDataField)

// Text; the length is limited to the field's. Optionally upper case, or a
// document mask (the value is kept with its punctuation).
class DBEdit : public QLineEdit, public DataControl {
  Q_OBJECT
  TARVENDO_DATA_FIELD
  Q_PROPERTY(bool upperCase READ upperCase WRITE setUpperCase)
public:
  explicit DBEdit(QWidget *parent = nullptr);
  DBEdit(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);
  void setUpperCase(bool on) { upperCase_ = on; }
  bool upperCase() const { return upperCase_; }
  void setMask(MaskKind kind, const QString &uf = {});
  void refresh() override;
  // Refuses an incomplete or invalid masked value with "Digite um ... válido".
  void commit() override;

private:
  void onEdited(const QString &text);
  bool upperCase_ = false;
  std::optional<MaskKind> mask_;
};

// Numbers and money: shown "#,##0.00" (with the field's decimals), typed with
// a comma before the decimals.
class DBNumberEdit : public QLineEdit, public DataControl {
  Q_OBJECT
  TARVENDO_DATA_FIELD
public:
  explicit DBNumberEdit(QWidget *parent = nullptr);
  DBNumberEdit(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);
  // Decimals shown and accepted; by default 2 (none for integer fields).
  void setDecimals(int decimals);
  void refresh() override;
  void commit() override;

protected:
  void focusInEvent(QFocusEvent *e) override;
  void focusOutEvent(QFocusEvent *e) override;

private:
  int decimals() const;
  std::optional<int> decimals_;
  bool pending_ = false;
};

// Dates typed and shown "dd/mm/yyyy"; an empty box is a NULL date.
class DBDateEdit : public QLineEdit, public DataControl {
  Q_OBJECT
  TARVENDO_DATA_FIELD
public:
  explicit DBDateEdit(QWidget *parent = nullptr);
  DBDateEdit(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);
  void refresh() override;
  void commit() override;

protected:
  void focusOutEvent(QFocusEvent *e) override;

private:
  bool pending_ = false;
};

// 'S'/'N' flags (other values can be set) or BOOLEAN columns.
class DBCheckBox : public QCheckBox, public DataControl {
  Q_OBJECT
  TARVENDO_DATA_FIELD
  Q_PROPERTY(QString checkedValue READ checkedValue WRITE setCheckedValue)
  Q_PROPERTY(QString uncheckedValue READ uncheckedValue WRITE setUncheckedValue)
public:
  explicit DBCheckBox(QWidget *parent = nullptr);
  DBCheckBox(const QString &caption, DataSource *source, const QString &fieldName, QWidget *parent = nullptr);
  void setValues(const QString &checked, const QString &unchecked);
  QString checkedValue() const { return checked_; }
  QString uncheckedValue() const { return unchecked_; }
  void setCheckedValue(const QString &v) { setValues(v, unchecked_); }
  void setUncheckedValue(const QString &v) { setValues(checked_, v); }
  void refresh() override;

private:
  QString checked_ = QStringLiteral("S");
  QString unchecked_ = QStringLiteral("N");
};

// A drop-down list of fixed items; the field keeps the item's value (or its
// text when no values are given).
class DBComboBox : public QComboBox, public DataControl {
  Q_OBJECT
  TARVENDO_DATA_FIELD
  // What the field keeps for each item of a Designer form, in order.
  Q_PROPERTY(QStringList itemValues READ itemValues WRITE setItemValues)
public:
  explicit DBComboBox(QWidget *parent = nullptr);
  DBComboBox(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);
  void setItems(const QStringList &items, const QStringList &values = {});
  QStringList itemValues() const { return values_; }
  void setItemValues(const QStringList &values);
  void refresh() override;

private:
  QStringList values_;
};

// A drop-down list read from another dataset: the field keeps the key of the
// chosen row and the list shows another column. The list is read on first use.
class DBLookupCombo : public QComboBox, public DataControl {
  Q_OBJECT
  TARVENDO_DATA_FIELD
  Q_PROPERTY(QString keyField READ keyField WRITE setKeyField)
  Q_PROPERTY(QString listField READ listField WRITE setListField)
public:
  explicit DBLookupCombo(QWidget *parent = nullptr);
  DBLookupCombo(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);
  void setList(db::Query *list, const QString &keyField, const QString &listField);
  // The list alone, read through the key and display fields set in Designer.
  void setList(db::Query *list) { setList(list, keyField_, listField_); }
  QString keyField() const { return keyField_; }
  QString listField() const { return listField_; }
  void setKeyField(const QString &name) { keyField_ = name; }
  void setListField(const QString &name) { listField_ = name; }
  // Reads the list again (after it changed).
  void reloadList();
  bool listLoaded() const { return loaded_; }
  void refresh() override;
  void showPopup() override;

protected:
  // Typing on the closed list picks an entry by the start of its text or, for
  // digits, by its whole key (a city by name or by IBGE code); the list is read first.
  void keyPressEvent(QKeyEvent *event) override;
  // Digits typed into the open list pick by key there too.
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void ensureLoaded();
  db::QueryPointer list_;
  QString keyField_, listField_;
  bool loaded_ = false;
  // The row whose key the digits typed so far make, or -1 (a non-digit starts again).
  int keyTyped(QKeyEvent *event);
  QString typedKey_;
  QElapsedTimer typedAt_;
};

// Multi-line text (Enter makes a new line).
class DBMemo : public QPlainTextEdit, public DataControl {
  Q_OBJECT
  TARVENDO_DATA_FIELD
public:
  explicit DBMemo(QWidget *parent = nullptr);
  DBMemo(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);
  void refresh() override;

private:
  bool loading_ = false;
};

// A JPEG or PNG picture kept in a BLOB field.
class DBImage : public QLabel, public DataControl {
  Q_OBJECT
  TARVENDO_DATA_FIELD
public:
  explicit DBImage(QWidget *parent = nullptr);
  DBImage(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);
  // Stores the picture of a JPEG or PNG file; throws Exception for any other file.
  void loadFromFile(const QString &path);
  void loadFromData(const QByteArray &bytes);
  void clearImage();
  bool hasImage() const { return !pixmap().isNull(); }
  void refresh() override;
};

} // namespace ui
