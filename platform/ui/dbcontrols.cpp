#include "dbcontrols.h"

#include "dbgrid.h"
#include "messages.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exception.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <cmath>

namespace ui {

namespace {

bool isTextType(db::FieldType t) { return t == db::FieldType::String || t == db::FieldType::FixedChar; }

bool isIntegerType(db::FieldType t) {
  return t == db::FieldType::SmallInt || t == db::FieldType::Integer || t == db::FieldType::LargeInt;
}

// Writes a person's change, showing what the field refused; false then.
template <class F> bool guardedWrite(bool &writing, F &&write) {
  try {
    const WritingScope scope(writing);
    write();
  } catch (const std::exception &e) {
    showFieldError(e);
    return false;
  }
  return true;
}

QString maskMessage(MaskKind kind) {
  switch (kind) {
  case MaskKind::CPF:
    return QStringLiteral("Digite um CPF válido");
  case MaskKind::CNPJ:
    return QStringLiteral("Digite um CNPJ válido");
  case MaskKind::CPFCNPJ:
    return QStringLiteral("Digite um CPF ou CNPJ válido");
  case MaskKind::CEP:
    return QStringLiteral("Digite um CEP válido");
  case MaskKind::CEST:
    return QStringLiteral("Digite um CEST válido");
  case MaskKind::NCM:
    return QStringLiteral("Digite um NCM válido");
  case MaskKind::IE:
    return QStringLiteral("Digite uma inscrição estadual válida");
  case MaskKind::Phone:
    return QStringLiteral("Digite um telefone válido");
  }
  return {};
}

} // namespace

void bindControls(QWidget *root, DataSource *source) {
  const auto widgets = root->findChildren<QWidget *>();
  for (QWidget *w : widgets) {
    if (auto *grid = qobject_cast<DBGrid *>(w)) {
      if (!grid->dataSource()) grid->setDataSource(source);
    } else if (auto *c = dynamic_cast<DataControl *>(w)) {
      if (!c->dataSource() && !c->fieldName().isEmpty()) c->bind(source, c->fieldName());
    }
  }
}

void showFieldError(const std::exception &e) {
  if (auto *ex = dynamic_cast<const Exception *>(&e))
    error(ex->message());
  else
    error(QString::fromUtf8(e.what()));
}

// ---------------------------------------------------------------- DBEdit

DBEdit::DBEdit(QWidget *parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, &DBEdit::onEdited);
}

DBEdit::DBEdit(DataSource *source, const QString &fieldName, QWidget *parent) : DBEdit(parent) {
  setObjectName(fieldName);
  bind(source, fieldName);
}

void DBEdit::setMask(MaskKind kind, const QString &uf) {
  mask_ = kind;
  applyMask(this, kind, uf);
}

void DBEdit::refresh() {
  db::Field *f = field();
  if (f && isTextType(f->DataType()) && f->Size() > 0) setMaxLength(f->Size());
  setText(f ? f->AsString() : QString());
}

void DBEdit::onEdited(const QString &typed) {
  if (!beginChange()) {
    refresh();
    return;
  }
  QString text = typed;
  if (upperCase_ && text != text.toUpper()) {
    const int pos = cursorPosition();
    text = text.toUpper();
    setText(text);
    setCursorPosition(pos);
  }
  if (!guardedWrite(writing_, [&] { field()->SetAsString(text); })) refresh();
}

void DBEdit::commit() {
  if (mask_ && !hasAcceptableInput()) {
    setFocus();
    throw Exception(maskMessage(*mask_));
  }
}

// ---------------------------------------------------------------- DBNumberEdit

DBNumberEdit::DBNumberEdit(QWidget *parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (!beginChange()) {
      refresh();
      return;
    }
    pending_ = true;
  });
  // Until a screen says otherwise, as many decimals as money keeps.
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.]*(,[0-9]{0,4})?")), this));
}

DBNumberEdit::DBNumberEdit(DataSource *source, const QString &fieldName, QWidget *parent) : DBNumberEdit(parent) {
  setObjectName(fieldName);
  bind(source, fieldName);
}

int DBNumberEdit::decimals() const {
  if (decimals_) return *decimals_;
  db::Field *f = field();
  return f && isIntegerType(f->DataType()) ? 0 : 2;
}

void DBNumberEdit::setDecimals(int decimals) {
  decimals_ = decimals;
  // Digits, grouping dots, and a comma with at most that many decimals.
  const QString re =
      decimals > 0 ? QStringLiteral("-?[0-9.]*(,[0-9]{0,%1})?").arg(decimals) : QStringLiteral("-?[0-9.]*");
  setValidator(new QRegularExpressionValidator(QRegularExpression(re), this));
  refresh();
}

void DBNumberEdit::refresh() {
  pending_ = false;
  db::Field *f = field();
  if (!f || f->IsNull()) {
    clear();
    return;
  }
  const Currency v = f->AsCurrency();
  const int d = decimals();
  setText(hasFocus() ? v.toFixed(d, QLatin1Char(',')) : v.format(d));
}

void DBNumberEdit::commit() {
  if (!pending_) return;
  db::Field *f = field();
  if (!f) return;
  const QString t = text().trimmed();
  Currency v;
  if (!t.isEmpty()) {
    try {
      v = Currency::fromString(t);
    } catch (const Exception &) {
      setFocus();
      throw Exception(QStringLiteral("'%1' não é um valor válido").arg(t));
    }
  }
  {
    const WritingScope scope(writing_);
    if (t.isEmpty())
      f->Clear();
    else if (isIntegerType(f->DataType()))
      f->SetAsInt64(v.scaled(0));
    else if (f->DataType() == db::FieldType::Float || f->DataType() == db::FieldType::Double)
      f->SetAsFloat(v.toDouble());
    else
      f->SetAsCurrency(v);
  }
  pending_ = false;
}

void DBNumberEdit::focusInEvent(QFocusEvent *e) {
  QLineEdit::focusInEvent(e);
  if (!pending_) refresh();
}

void DBNumberEdit::focusOutEvent(QFocusEvent *e) {
  QLineEdit::focusOutEvent(e);
  try {
    commit();
    refresh();
  } catch (const std::exception &ex) {
    showFieldError(ex);
  }
}

// ---------------------------------------------------------------- DBDateEdit

DBDateEdit::DBDateEdit(QWidget *parent) : QLineEdit(parent) {
  setInputMask(QStringLiteral("99/99/9999;_"));
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (!beginChange()) {
      refresh();
      return;
    }
    pending_ = true;
  });
}

DBDateEdit::DBDateEdit(DataSource *source, const QString &fieldName, QWidget *parent) : DBDateEdit(parent) {
  setObjectName(fieldName);
  bind(source, fieldName);
}

void DBDateEdit::refresh() {
  pending_ = false;
  db::Field *f = field();
  setText(f && !f->IsNull() ? f->AsDate().toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

void DBDateEdit::commit() {
  if (!pending_) return;
  db::Field *f = field();
  if (!f) return;
  const QString t = text();
  QString digits = t;
  digits.remove(QLatin1Char('/')).remove(QLatin1Char(' ')).remove(QLatin1Char('_'));
  const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
  if (!digits.isEmpty() && !d.isValid()) {
    setFocus();
    throw Exception(QStringLiteral("'%1' não é uma data válida").arg(t));
  }
  {
    const WritingScope scope(writing_);
    if (digits.isEmpty())
      f->Clear();
    else
      f->SetAsDate(d);
  }
  pending_ = false;
}

void DBDateEdit::focusOutEvent(QFocusEvent *e) {
  QLineEdit::focusOutEvent(e);
  try {
    commit();
  } catch (const std::exception &ex) {
    showFieldError(ex);
  }
}

// ---------------------------------------------------------------- DBCheckBox

DBCheckBox::DBCheckBox(QWidget *parent) : QCheckBox(parent) {
  connect(this, &QCheckBox::clicked, this, [this](bool on) {
    if (!beginChange()) {
      refresh();
      return;
    }
    db::Field *f = field();
    const bool ok = guardedWrite(writing_, [&] {
      if (f->DataType() == db::FieldType::Boolean)
        f->SetAsBoolean(on);
      else
        f->SetAsString(on ? checked_ : unchecked_);
    });
    if (!ok) refresh();
  });
}

DBCheckBox::DBCheckBox(const QString &caption, DataSource *source, const QString &fieldName, QWidget *parent)
    : DBCheckBox(parent) {
  setText(caption);
  setObjectName(fieldName);
  bind(source, fieldName);
}

void DBCheckBox::setValues(const QString &checked, const QString &unchecked) {
  checked_ = checked;
  unchecked_ = unchecked;
  refresh();
}

void DBCheckBox::refresh() {
  db::Field *f = field();
  bool on = false;
  if (f && !f->IsNull())
    on = f->DataType() == db::FieldType::Boolean ? f->AsBoolean()
                                                 : f->AsString().trimmed().compare(checked_, Qt::CaseInsensitive) == 0;
  const QSignalBlocker block(this);
  setChecked(on);
}

// ---------------------------------------------------------------- DBComboBox

DBComboBox::DBComboBox(QWidget *parent) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (!beginChange()) {
      refresh();
      return;
    }
    const QString value = index < values_.size() ? values_[index] : itemText(index);
    if (!guardedWrite(writing_, [&] { field()->SetAsString(value); })) refresh();
  });
  // An editable list also keeps what is typed that is not one of its items.
  connect(this, &QComboBox::editTextChanged, this, [this](const QString &text) {
    if (!isEditable() || writing_ || !field()) return;
    if (!beginChange()) {
      refresh();
      return;
    }
    if (!guardedWrite(writing_, [&] { field()->SetAsString(text); })) refresh();
  });
}

DBComboBox::DBComboBox(DataSource *source, const QString &fieldName, QWidget *parent) : DBComboBox(parent) {
  setObjectName(fieldName);
  bind(source, fieldName);
}

void DBComboBox::setItems(const QStringList &items, const QStringList &values) {
  const QSignalBlocker block(this);
  clear();
  addItems(items);
  values_ = values;
  refresh();
}

void DBComboBox::setItemValues(const QStringList &values) {
  values_ = values;
  refresh();
}

void DBComboBox::refresh() {
  db::Field *f = field();
  const QSignalBlocker block(this);
  if (!f || f->IsNull()) {
    setCurrentIndex(-1);
    if (isEditable()) setEditText(QString());
    return;
  }
  const QString v = f->AsString();
  int index = -1;
  for (int i = 0; i < count() && index < 0; ++i)
    if ((i < values_.size() ? values_[i] : itemText(i)) == v) index = i;
  setCurrentIndex(index);
  if (index < 0 && isEditable()) setEditText(v);
}

// ---------------------------------------------------------------- DBLookupCombo

DBLookupCombo::DBLookupCombo(QWidget *parent) : QComboBox(parent) {
  view()->installEventFilter(this);
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (!beginChange()) {
      refresh();
      return;
    }
    const QVariant key = itemData(index);
    db::Field *f = field();
    const bool ok = guardedWrite(writing_, [&] {
      if (isIntegerType(f->DataType()))
        f->SetAsInt64(key.toLongLong());
      else
        f->SetAsString(key.toString());
    });
    if (!ok) refresh();
  });
}

DBLookupCombo::DBLookupCombo(DataSource *source, const QString &fieldName, QWidget *parent) : DBLookupCombo(parent) {
  setObjectName(fieldName);
  bind(source, fieldName);
}

void DBLookupCombo::setList(db::Query *list, const QString &keyField, const QString &listField) {
  list_ = list;
  keyField_ = keyField;
  listField_ = listField;
  loaded_ = false;
  refresh();
}

void DBLookupCombo::reloadList() {
  loaded_ = false;
  ensureLoaded();
  refresh();
}

void DBLookupCombo::ensureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  const QSignalBlocker block(this);
  clear();
  if (!list_) return; // no list (or it was destroyed): nothing to choose from
  if (!list_->Active()) list_->Open();
  for (list_->First(); !list_->Eof(); list_->Next())
    addItem(list_->FieldByName(listField_).AsString(), list_->FieldByName(keyField_).AsString());
}

void DBLookupCombo::showPopup() {
  ensureLoaded();
  refresh();
  QComboBox::showPopup();
}

int DBLookupCombo::keyTyped(QKeyEvent *event) {
  const QString text = event->text();
  if (text.size() != 1 || !text[0].isDigit() || (event->modifiers() & ~Qt::KeypadModifier)) {
    typedKey_.clear();
    return -1;
  }
  // Digits typed in quick succession make one key, as letters make one search.
  if (!typedAt_.isValid() || typedAt_.elapsed() > QApplication::keyboardInputInterval()) typedKey_.clear();
  typedKey_ += text;
  typedAt_.start();
  return findData(typedKey_);
}

void DBLookupCombo::keyPressEvent(QKeyEvent *event) {
  ensureLoaded();
  const int index = keyTyped(event);
  if (index >= 0) {
    setCurrentIndex(index);
    Q_EMIT activated(index);
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
}

bool DBLookupCombo::eventFilter(QObject *watched, QEvent *event) {
  if (watched == view() && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    const int index = keyTyped(key);
    if (index >= 0) {
      // Moves the open list to the row; Enter or a click chooses it as usual.
      view()->setCurrentIndex(model()->index(index, modelColumn()));
      return true;
    }
    if (!typedKey_.isEmpty() || (key->text().size() == 1 && key->text()[0].isDigit())) return true;
  }
  return QComboBox::eventFilter(watched, event);
}

void DBLookupCombo::refresh() {
  db::Field *f = field();
  const QSignalBlocker block(this);
  if (!f || f->IsNull()) {
    setCurrentIndex(-1);
    return;
  }
  // The chosen row's text is needed now, so the list is read now.
  ensureLoaded();
  setCurrentIndex(findData(f->AsString()));
}

// ---------------------------------------------------------------- DBMemo

DBMemo::DBMemo(QWidget *parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (loading_) return;
    if (!beginChange()) {
      refresh();
      return;
    }
    if (!guardedWrite(writing_, [&] { field()->SetAsString(toPlainText()); })) refresh();
  });
}

DBMemo::DBMemo(DataSource *source, const QString &fieldName, QWidget *parent) : DBMemo(parent) {
  setObjectName(fieldName);
  bind(source, fieldName);
}

void DBMemo::refresh() {
  db::Field *f = field();
  loading_ = true;
  const QString text = f ? f->AsString() : QString();
  if (toPlainText() != text) setPlainText(text);
  loading_ = false;
}

// ---------------------------------------------------------------- DBImage

DBImage::DBImage(QWidget *parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  setMinimumSize(120, 90);
  setFrameShape(QFrame::StyledPanel);
}

DBImage::DBImage(DataSource *source, const QString &fieldName, QWidget *parent) : DBImage(parent) {
  setObjectName(fieldName);
  bind(source, fieldName);
}

void DBImage::loadFromFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("Não foi possível ler o arquivo %1").arg(path));
  loadFromData(file.readAll());
}

void DBImage::loadFromData(const QByteArray &bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  const QByteArray format = QImageReader::imageFormat(&buffer).toLower();
  if ((format != "jpeg" && format != "png") || QImage::fromData(bytes).isNull())
    throw Exception(QStringLiteral("A imagem deve ser um arquivo JPEG ou PNG"));
  if (!beginChange()) return;
  {
    const WritingScope scope(writing_);
    field()->SetAsBytes(bytes);
  }
  refresh();
}

void DBImage::clearImage() {
  if (!beginChange()) return;
  field()->Clear();
}

void DBImage::refresh() {
  db::Field *f = field();
  QPixmap pm;
  if (f && !f->IsNull()) pm.loadFromData(f->AsBytes());
  if (pm.isNull())
    clear();
  else
    setPixmap(pm.scaled(size().expandedTo(minimumSize()), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace ui
