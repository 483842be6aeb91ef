#pragma once
// The one base of the program's exceptions: a message for people, in their language.
#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
  explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
  const QString &message() const noexcept { return message_; }
  const char *what() const noexcept override { return utf8_.constData(); }

private:
  QString message_;
  QByteArray utf8_;
};

// Bad text or number handed to a conversion (StrToInt, StrToFloat, ...).
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// A file or folder could not be read or written.
class EInOutError : public Exception {
public:
  using Exception::Exception;
};

// A silent stop: ends what is under way (e.g. an insert refused by an event
// handler) without any message to the person.
class EAbort : public Exception {
public:
  EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};
