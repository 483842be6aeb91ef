#include "datasource.h"

#include "dbcontrols.h"

namespace ui {

DataSource::DataSource(db::Query *dataset, QObject *parent) : QObject(parent) { setDataSet(dataset); }

DataSource::~DataSource() {
  if (dataset_) dataset_->RemoveObserver(this);
  for (DataControl *c : std::as_const(controls_))
    c->source_ = nullptr;
}

void DataSource::setDataSet(db::Query *dataset) {
  if (dataset_) dataset_->RemoveObserver(this);
  dataset_ = dataset;
  if (dataset_) dataset_->AddObserver(this);
  refreshAll();
  Q_EMIT dataRefreshed();
}

db::Field *DataSource::field(const QString &name) const {
  if (!dataset_ || !dataset_->Active() || name.isEmpty()) return nullptr;
  return dataset_->FindField(name);
}

bool DataSource::editing() const {
  return dataset_ && (dataset_->State() == db::DatasetState::Edit || dataset_->State() == db::DatasetState::Insert);
}

bool DataSource::edit() {
  if (editing()) return true;
  if (!dataset_ || !dataset_->Active() || !autoEdit) return false;
  dataset_->Edit();
  return editing();
}

void DataSource::updateRecord() {
  if (!editing()) return;
  for (DataControl *c : std::as_const(controls_))
    c->commit();
}

void DataSource::post() {
  if (dataset_) dataset_->Post();
}

void DataSource::updateRecord(db::Query &) { updateRecord(); }

void DataSource::datasetDestroyed(db::Query &) {
  // Usually the screen that owned the dataset is being torn down: the controls
  // are not reloaded (their change signals would reach a half-destroyed screen);
  // they find no field from now on.
  dataset_ = nullptr;
  Q_EMIT dataSetDestroyed();
}

void DataSource::attach(DataControl *control) {
  if (!controls_.contains(control)) controls_.append(control);
}

void DataSource::detach(DataControl *control) { controls_.removeAll(control); }

void DataSource::refreshAll() {
  for (DataControl *c : std::as_const(controls_))
    if (!c->writing_) c->refresh();
}

void DataSource::dataChanged(db::Query &) {
  refreshAll();
  Q_EMIT dataRefreshed();
}

void DataSource::recordChanged(db::Query &) {
  refreshAll();
  Q_EMIT currentRecordChanged();
}

void DataSource::stateChanged(db::Query &) {
  refreshAll();
  Q_EMIT datasetStateChanged();
}

void DataSource::fieldChanged(db::Field &f) {
  for (DataControl *c : std::as_const(controls_))
    if (!c->writing_ && c->fieldName_.compare(f.FieldName(), Qt::CaseInsensitive) == 0) c->refresh();
  Q_EMIT fieldValueChanged(f.FieldName());
}

DataControl::~DataControl() {
  if (source_) source_->detach(this);
}

void DataControl::bind(DataSource *source, const QString &fieldName) {
  if (source_) source_->detach(this);
  source_ = source;
  fieldName_ = fieldName;
  if (source_) source_->attach(this);
  refresh();
}

void DataControl::setDataField(const QString &fieldName) {
  if (source_)
    bind(source_, fieldName);
  else
    fieldName_ = fieldName;
}

db::Field *DataControl::field() const { return source_ ? source_->field(fieldName_) : nullptr; }

bool DataControl::beginChange() {
  db::Field *f = field();
  if (!f || f->ReadOnly()) return false;
  // Entering the edit state reloads the controls; this one keeps what the
  // person just did to it.
  bool ok = false;
  try {
    const WritingScope scope(writing_);
    ok = source_->edit();
  } catch (const std::exception &e) {
    showFieldError(e);
  }
  return ok;
}

} // namespace ui
