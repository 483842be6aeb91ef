#pragma once
// A Telegram Bot API stand-in on 127.0.0.1: answers sendMessage for one token
// and records each message text as the bot would read it (decoded).
#include "fakehttpserver.h"

#include <QList>
#include <QString>
#include <atomic>
#include <mutex>

namespace fakes {

struct TelegramMessage {
  QString chatId;
  QString text;
  QString rawQuery; // as received
};

class FakeTelegramBot {
public:
  explicit FakeTelegramBot(const QString &token);

  // The address to configure: ".../bot" (the token follows it).
  QString baseUrl() const { return server_.url(QStringLiteral("/bot")); }
  QList<TelegramMessage> messages() const;
  // Every request that arrived, a wrong token included.
  int requests() const { return int(server_.requests().size()); }
  // Waits until the bot has read `count` messages (not merely received the requests).
  bool waitForMessages(int count, int timeoutMs = 5000) const;
  // How long each answer is held back, to show that a caller does not wait for it.
  void setAnswerDelay(int ms) { delayMs_ = ms; }

private:
  FakeHttpServer server_;
  QString token_;
  std::atomic<int> delayMs_{0};
  mutable std::mutex mutex_;
  QList<TelegramMessage> messages_;
};

} // namespace fakes
