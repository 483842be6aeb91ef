#include "scriptedmessages.h"

#include <gtest/gtest.h>

namespace ui::testing {

QString kindName(MessageKind kind) {
  switch (kind) {
  case MessageKind::Information:
    return QStringLiteral("information");
  case MessageKind::Warning:
    return QStringLiteral("warning");
  case MessageKind::Error:
    return QStringLiteral("error");
  case MessageKind::Confirmation:
    return QStringLiteral("confirmation");
  case MessageKind::Input:
    return QStringLiteral("input");
  case MessageKind::Password:
    return QStringLiteral("password");
  }
  return {};
}

ScriptedMessages::ScriptedMessages() : scope_(this) {}

ScriptedMessages::~ScriptedMessages() {
  for (const Entry &e : queue_)
    ADD_FAILURE() << "expected " << kindName(e.kind).toStdString() << " box was never shown: \""
                  << e.containing.toStdString() << "\"";
}

ScriptedMessages &ScriptedMessages::expectInformation(const QString &containing) {
  queue_.append({MessageKind::Information, containing, false, std::nullopt});
  return *this;
}

ScriptedMessages &ScriptedMessages::expectWarning(const QString &containing) {
  queue_.append({MessageKind::Warning, containing, false, std::nullopt});
  return *this;
}

ScriptedMessages &ScriptedMessages::expectError(const QString &containing) {
  queue_.append({MessageKind::Error, containing, false, std::nullopt});
  return *this;
}

ScriptedMessages &ScriptedMessages::answerConfirmation(bool sim, const QString &containing) {
  queue_.append({MessageKind::Confirmation, containing, sim, std::nullopt});
  return *this;
}

ScriptedMessages &ScriptedMessages::answerInput(std::optional<QString> value, const QString &promptContaining) {
  queue_.append({MessageKind::Input, promptContaining, false, std::move(value)});
  return *this;
}

ScriptedMessages &ScriptedMessages::answerPassword(std::optional<QString> value, const QString &promptContaining) {
  queue_.append({MessageKind::Password, promptContaining, false, std::move(value)});
  return *this;
}

std::optional<ScriptedMessages::Entry> ScriptedMessages::take(MessageKind kind, const QString &title,
                                                              const QString &text) {
  shown_.append({kind, title, text, {}});
  if (queue_.isEmpty()) {
    ADD_FAILURE() << "unexpected " << kindName(kind).toStdString() << " box \"" << title.toStdString()
                  << "\": " << text.toStdString();
    return std::nullopt;
  }
  Entry e = queue_.takeFirst();
  if (e.kind != kind || !text.contains(e.containing)) {
    ADD_FAILURE() << "expected " << kindName(e.kind).toStdString() << " box containing \"" << e.containing.toStdString()
                  << "\", shown " << kindName(kind).toStdString() << " \"" << title.toStdString()
                  << "\": " << text.toStdString();
    return std::nullopt;
  }
  return e;
}

void ScriptedMessages::notify(MessageKind kind, const QString &title, const QString &text) { take(kind, title, text); }

void ScriptedMessages::notifyDetailed(MessageKind kind, const QString &title, const QString &text,
                                      const QString &details) {
  notify(kind, title, text); // through a subclass's notify too
  if (!shown_.isEmpty()) shown_.last().details = details;
}

bool ScriptedMessages::confirm(const QString &title, const QString &text) {
  const auto e = take(MessageKind::Confirmation, title, text);
  return e && e->sim;
}

std::optional<QString> ScriptedMessages::input(const QString &title, const QString &prompt, const QString &,
                                               bool secret) {
  const auto e = take(secret ? MessageKind::Password : MessageKind::Input, title, prompt);
  return e ? e->value : std::nullopt;
}

} // namespace ui::testing
