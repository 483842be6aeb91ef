#include "swhdblookupcombobox.h"

#include "platform/db/query.h"

#include <QPalette>

TSWHDBLookupComboBox::TSWHDBLookupComboBox(QWidget *parent) : QComboBox(parent) {}

void TSWHDBLookupComboBox::setList(db::Query &list, const QString &keyField, const QString &listField) {
  clear();
  if (!list.Active()) list.Open();
  for (list.First(); !list.Eof(); list.Next())
    addItem(list.FieldByName(listField).AsString(), list.FieldByName(keyField).AsInt64());
  setCurrentIndex(-1);
}

QVariant TSWHDBLookupComboBox::KeyValue() const { return currentIndex() < 0 ? QVariant() : currentData(); }

void TSWHDBLookupComboBox::setKeyValue(const QVariant &key) {
  setCurrentIndex(key.isValid() ? findData(key.toLongLong()) : -1);
}

void TSWHDBLookupComboBox::pintar(const QColor &cor) {
  QPalette p = palette();
  p.setColor(QPalette::Base, cor);
  p.setColor(QPalette::Button, cor);
  setPalette(p);
}

void TSWHDBLookupComboBox::focusInEvent(QFocusEvent *event) {
  pintar(MudarColor);
  QComboBox::focusInEvent(event);
}

void TSWHDBLookupComboBox::focusOutEvent(QFocusEvent *event) {
  pintar(QPalette().color(QPalette::Base)); // the system's window colour
  QComboBox::focusOutEvent(event);
}
