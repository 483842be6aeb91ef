#include "errors.h"

#include "messages.h"

#include "platform/db/databaseerror.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/logger.h"

#include <QStringList>
#include <memory>
#include <mutex>

namespace ui {

namespace {

std::function<void()> &reconnectHandler() {
  static std::function<void()> handler;
  return handler;
}

std::function<void(const QString &)> &errorLogSink() {
  static std::function<void(const QString &)> sink;
  return sink;
}

QString categoryName(db::ErrorCategory category) {
  switch (category) {
  case db::ErrorCategory::UniqueKey:
    return QStringLiteral("chave duplicada");
  case db::ErrorCategory::ForeignKey:
    return QStringLiteral("chave estrangeira");
  case db::ErrorCategory::LockConflict:
    return QStringLiteral("registro em uso por outro terminal");
  case db::ErrorCategory::ConnectionLost:
    return QStringLiteral("conexão perdida");
  case db::ErrorCategory::UserException:
    return QStringLiteral("regra do banco de dados");
  case db::ErrorCategory::Other:
    break;
  }
  return QStringLiteral("erro do banco de dados");
}

QString messageOf(const std::exception &e) {
  if (const auto *ex = dynamic_cast<const Exception *>(&e)) return ex->message();
  return QString::fromLocal8Bit(e.what());
}

// Whatever happens while telling of an error must not become a second one.
template <class F> void quietly(F &&f) {
  try {
    f();
  } catch (...) {
  }
}

} // namespace

QString errorDetails(const std::exception &e) {
  const auto *d = dynamic_cast<const db::DatabaseError *>(&e);
  if (!d) return {};
  QStringList lines;
  lines << QStringLiteral("Categoria: %1").arg(categoryName(d->Category()));
  if (!d->ExceptionName().isEmpty()) lines << QStringLiteral("Exceção: %1").arg(d->ExceptionName());
  if (d->SqlCode() != 0 || !d->SqlState().isEmpty())
    lines << QStringLiteral("SQLCODE: %1  SQLSTATE: %2").arg(d->SqlCode()).arg(d->SqlState());
  if (d->ErrorCode() != 0) lines << QStringLiteral("Código Firebird: %1").arg(d->ErrorCode());
  if (!d->ServerMessage().isEmpty()) lines << QStringLiteral("Firebird: %1").arg(d->ServerMessage());
  return lines.join(QLatin1Char('\n'));
}

void setReconnect(std::function<void()> reconnect) { reconnectHandler() = std::move(reconnect); }

void setErrorLog(std::function<void(const QString &)> log) { errorLogSink() = std::move(log); }

void logError(const QString &line) {
  quietly([&] {
    if (errorLogSink()) {
      errorLogSink()(line);
      return;
    }
    // The folder is read each time: tests (and tools) move the program folder.
    static std::mutex serial;
    const std::lock_guard lock(serial);
    LineLogger(programFolder() + QStringLiteral("Logs/erros.log")).log(line);
  });
}

void reportException(const std::exception &e) {
  if (dynamic_cast<const EAbort *>(&e)) return; // a silent stop is no error
  const QString message = messageOf(e);
  const QString details = errorDetails(e);
  logError(details.isEmpty() ? message : message + QStringLiteral(" | ") + details);
  const auto *d = dynamic_cast<const db::DatabaseError *>(&e);
  quietly([&] {
    if (d && d->Category() == db::ErrorCategory::ConnectionLost && reconnectHandler()) {
      if (!confirmation(QStringLiteral("A conexão com o banco de dados foi perdida.\r\n\r\n%1\r\n\r\n"
                                       "Deseja conectar novamente?")
                            .arg(message)))
        return;
      try {
        reconnectHandler()();
        information(QStringLiteral("Conexão com o banco de dados restabelecida."));
      } catch (const std::exception &again) {
        logError(QStringLiteral("Reconexão falhou: ") + messageOf(again));
        messageService().notifyDetailed(MessageKind::Error, messageTitle(MessageKind::Error),
                                        QStringLiteral("Não foi possível conectar novamente ao banco de dados."),
                                        messageOf(again) + QLatin1Char('\n') + errorDetails(again));
      }
      return;
    }
    messageService().notifyDetailed(MessageKind::Error, messageTitle(MessageKind::Error), message, details);
  });
}

void reportUnknownException() {
  const QString message = QStringLiteral("Erro inesperado.");
  logError(message);
  quietly([&] { error(message); });
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception &e) {
    reportException(e);
  } catch (...) {
    reportUnknownException();
  }
  return false;
}

} // namespace ui
