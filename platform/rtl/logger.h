#pragma once
// Text logs: one line per message, each starting with its date and time.
#include <QString>
#include <mutex>

class QDateTime;

class LineLogger {
public:
  explicit LineLogger(QString fileName) : fileName_(std::move(fileName)) {}
  const QString &fileName() const { return fileName_; }
  // Appends "dd/mm/yyyy hh:nn:ss.zzz - message"; never throws (a log must not stop work).
  void log(const QString &message);
  static QString formatLine(const QDateTime &when, const QString &message);

private:
  QString fileName_;
  std::mutex mutex_;
};
