#pragma once
// The link between a dataset and the controls that show it: it listens to the
// dataset, tells its controls when to show the data again, puts the dataset
// in edit state when a person types (AutoEdit), and hands what the controls
// hold to their fields before a post.
#include <QList>
#include <QObject>
#include <QString>

#include "platform/db/query.h"

namespace ui {

class DataControl;

class DataSource : public QObject, public db::DatasetObserver {
  Q_OBJECT
public:
  explicit DataSource(db::Query *dataset = nullptr, QObject *parent = nullptr);
  ~DataSource() override;

  void setDataSet(db::Query *dataset);
  db::Query *dataSet() const { return dataset_; }
  // Typing in a control of a browsing dataset starts editing (default on).
  bool autoEdit = true;

  // The field of the dataset, or nullptr when closed or there is no such field.
  db::Field *field(const QString &name) const;
  bool editing() const;
  // Makes the dataset editable for a person's change; false when it cannot be.
  bool edit();
  // Hands every control's pending text to its field; throws the control's
  // message (an Exception) when a text is not a valid value.
  void updateRecord();
  // The dataset's Post (which first calls updateRecord through the observer).
  void post();

  void attach(DataControl *control);
  void detach(DataControl *control);

Q_SIGNALS:
  void dataRefreshed();
  void currentRecordChanged();
  void datasetStateChanged();
  void fieldValueChanged(const QString &fieldName);
  // The dataset was destroyed; the source now has none.
  void dataSetDestroyed();

private:
  void dataChanged(db::Query &) override;
  void recordChanged(db::Query &) override;
  void stateChanged(db::Query &) override;
  void fieldChanged(db::Field &) override;
  void updateRecord(db::Query &) override;
  void datasetDestroyed(db::Query &) override;
  void refreshAll();

  db::Query *dataset_ = nullptr;
  QList<DataControl *> controls_;
};

// Raises a flag for the life of a scope (a control writing to its field).
class WritingScope {
public:
  explicit WritingScope(bool &flag) : flag_(flag) { flag_ = true; }
  ~WritingScope() { flag_ = false; }
  WritingScope(const WritingScope &) = delete;
  WritingScope &operator=(const WritingScope &) = delete;

private:
  bool &flag_;
};

// What every data-aware control does: show its field, and write back to it.
class DataControl {
public:
  virtual ~DataControl();
  void bind(DataSource *source, const QString &fieldName);
  DataSource *dataSource() const { return source_; }
  const QString &fieldName() const { return fieldName_; }
  // The field a control placed in a Designer form names (its dataField
  // property), shown once the form binds it to a source.
  void setDataField(const QString &fieldName);
  db::Field *field() const;

  // Shows the field's value (or nothing when there is none).
  virtual void refresh() = 0;
  // Writes a pending change to the field; throws Exception when it is not a
  // valid value.
  virtual void commit() {}

protected:
  // Starts editing for a person's change; false when the change must not stay.
  bool beginChange();
  // True while the control itself writes to the field, so it does not reload.
  bool writing_ = false;

private:
  friend class DataSource;
  DataSource *source_ = nullptr;
  QString fieldName_;
};

} // namespace ui
