#include "faketelegrambot.h"

#include <QElapsedTimer>
#include <QUrlQuery>

#include <chrono>
#include <thread>

namespace fakes {

FakeTelegramBot::FakeTelegramBot(const QString &token) : token_(token) {
  // Another token finds no scripted path and is answered 404, as the API does.
  auto handler = [this](const RecordedRequest &r) {
    std::lock_guard lock(mutex_);
    const QUrlQuery q(r.query);
    TelegramMessage m;
    m.rawQuery = r.query;
    m.chatId = q.queryItemValue(QStringLiteral("chat_id"), QUrl::FullyDecoded);
    m.text = q.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
    messages_.append(m);
    auto answer = jsonAnswer(R"({"ok":true,"result":{"message_id":1}})");
    answer.delayMs = delayMs_;
    return answer;
  };
  server_.handle("GET", QStringLiteral("/bot") + token_ + QStringLiteral("/SendMessage"), handler);
}

bool FakeTelegramBot::waitForMessages(int count, int timeoutMs) const {
  QElapsedTimer t;
  t.start();
  while (true) {
    {
      std::lock_guard lock(mutex_);
      if (messages_.size() >= count) return true;
    }
    if (t.elapsed() >= timeoutMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

QList<TelegramMessage> FakeTelegramBot::messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

} // namespace fakes
