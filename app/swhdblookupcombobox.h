#pragma once
// A lookup list over a dataset (the key of the chosen row kept, another column
// shown) that takes a colour of its own while it has the focus.
#include <QColor>
#include <QComboBox>
#include <QVariant>

namespace db {
class Query;
}

class TSWHDBLookupComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit TSWHDBLookupComboBox(QWidget *parent = nullptr);

  // Fills the list from the rows of list (opened when closed).
  void setList(db::Query &list, const QString &keyField, const QString &listField);
  // The key of the chosen row; an invalid value when none is chosen.
  QVariant KeyValue() const;
  // Chooses the row with that key; none when no row has it.
  void setKeyValue(const QVariant &key);

  // Colour while focused; by default 14087422 (red 254, green 244, blue 214).
  QColor MudarColor = QColor(254, 244, 214);

protected:
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

private:
  void pintar(const QColor &cor);
};
