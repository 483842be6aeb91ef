#pragma once
// Every box the program shows goes through one service, so that tests can
// script the answers and read back what was shown instead of blocking on a
// modal window.
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace ui {

enum class MessageKind { Information, Warning, Error, Confirmation, Input, Password };

// Box titles, as the program shows them.
QString messageTitle(MessageKind kind);

class MessageService {
public:
  virtual ~MessageService() = default;
  // Information, warning or error: the person reads it and presses OK.
  virtual void notify(MessageKind kind, const QString &title, const QString &text) = 0;
  // The same with details the person can unfold (an error's technical text).
  virtual void notifyDetailed(MessageKind kind, const QString &title, const QString &text, const QString &details) {
    Q_UNUSED(details);
    notify(kind, title, text);
  }
  // A question answered "Sim" (true) or "Não" (false).
  virtual bool confirm(const QString &title, const QString &text) = 0;
  // A value typed by the person; nothing when the box is cancelled. With
  // secret set the typed characters are not shown.
  virtual std::optional<QString> input(const QString &title, const QString &prompt, const QString &value,
                                       bool secret) = 0;
};

// The service in use: the one installed last, else the one of real boxes.
MessageService &messageService();
// Installs a service for as long as the returned guard lives (tests); the one
// before comes back when it goes.
class MessageServiceScope {
public:
  explicit MessageServiceScope(MessageService *service);
  ~MessageServiceScope();
  MessageServiceScope(const MessageServiceScope &) = delete;
  MessageServiceScope &operator=(const MessageServiceScope &) = delete;

private:
  MessageService *previous_;
};

// Boxes of the program. Confirmations are titled "Confirmação".
void information(const QString &text, const QString &title = {});
void warning(const QString &text, const QString &title = {});
void error(const QString &text, const QString &title = {});
// An error box whose details hold the technical reason (shown unfolded on request).
void errorWithDetails(const QString &text, const QString &details, const QString &title = {});
bool confirmation(const QString &text, const QString &title = {});
std::optional<QString> inputValue(const QString &title, const QString &prompt, const QString &value = {});
std::optional<QString> inputPassword(const QString &title, const QString &prompt);

// The service of real modal boxes, over the active window. On the offscreen
// platform of the tests a box nobody scripted ends the program with its text.
class DialogMessageService : public MessageService {
public:
  void notify(MessageKind kind, const QString &title, const QString &text) override;
  void notifyDetailed(MessageKind kind, const QString &title, const QString &text, const QString &details) override;
  bool confirm(const QString &title, const QString &text) override;
  std::optional<QString> input(const QString &title, const QString &prompt, const QString &value, bool secret) override;
};

} // namespace ui
