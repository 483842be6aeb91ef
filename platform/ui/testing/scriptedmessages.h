#pragma once
// A message service for tests. The test queues, in order, every box the screen
// is to show and the answer to give; each box shown takes the next entry. A box
// nobody queued, or one of another kind or text, fails the test and gets the
// negative answer ("Não", cancelled input) so that nothing ever blocks. Entries
// left unused when the script goes out of scope fail the test too.
#include "platform/ui/messages.h"

#include <QList>

namespace ui::testing {

struct ShownMessage {
  MessageKind kind;
  QString title;
  QString text;
  QString details; // the unfoldable details of an error box
};

class ScriptedMessages : public MessageService {
public:
  ScriptedMessages();
  ~ScriptedMessages() override;

  // The next box is of this kind and its text contains the given part.
  ScriptedMessages &expectInformation(const QString &containing = {});
  ScriptedMessages &expectWarning(const QString &containing = {});
  ScriptedMessages &expectError(const QString &containing = {});
  // The next box is a confirmation; it is answered "Sim" (true) or "Não".
  ScriptedMessages &answerConfirmation(bool sim, const QString &containing = {});
  // The next box asks for a value (or a password); nothing means cancel.
  ScriptedMessages &answerInput(std::optional<QString> value, const QString &promptContaining = {});
  ScriptedMessages &answerPassword(std::optional<QString> value, const QString &promptContaining = {});

  // Every box shown so far, in order.
  const QList<ShownMessage> &shown() const { return shown_; }
  int pending() const { return int(queue_.size()); }

  void notify(MessageKind kind, const QString &title, const QString &text) override;
  void notifyDetailed(MessageKind kind, const QString &title, const QString &text, const QString &details) override;
  bool confirm(const QString &title, const QString &text) override;
  std::optional<QString> input(const QString &title, const QString &prompt, const QString &value, bool secret) override;

private:
  struct Entry {
    MessageKind kind;
    QString containing;
    bool sim = false;
    std::optional<QString> value;
  };
  // The entry for a box just shown, or nothing (after failing the test).
  std::optional<Entry> take(MessageKind kind, const QString &title, const QString &text);

  QList<Entry> queue_;
  QList<ShownMessage> shown_;
  MessageServiceScope scope_;
};

QString kindName(MessageKind kind);

} // namespace ui::testing
