#pragma once
// What happens to an exception nobody caught before it reached the message
// loop: the person sees it as the program shows its errors (the message; for
// a database error its category and the server's own text in the details),
// it goes to the error log, and the program goes on. A lost connection is
// offered a reconnection.
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace ui {

// The details of an error box: for a database error its category, codes and
// the server's whole text; empty for other errors.
QString errorDetails(const std::exception &e);
// Shows, logs and (for a lost connection) offers to reconnect; never throws.
void reportException(const std::exception &e);
void reportUnknownException();

// How the program reconnects to its database after the connection was lost
// (set by the central data module); it throws when it cannot.
void setReconnect(std::function<void()> reconnect);
// Where reported errors are written (default: Logs/erros.log beside the program).
void setErrorLog(std::function<void(const QString &line)> log);
// Writes one line to the error log; never throws.
void logError(const QString &line);

// The program's application object: exceptions thrown by an event handler
// (a button, a show event, a timer) stop at the event and are reported.
class Application : public QApplication {
  Q_OBJECT
public:
  Application(int &argc, char **argv);
  bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace ui
