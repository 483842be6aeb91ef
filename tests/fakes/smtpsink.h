#pragma once
// A small SMTP server on 127.0.0.1 with a free port that accepts messages and
// records them: plain, with STARTTLS, or with TLS from the first byte.
#include "mimereader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace fakes {

class TestPki;

struct ReceivedMail {
  QString from;
  QStringList recipients;
  QByteArray data; // as sent after DATA, dot-stuffing undone
  QString user;    // who authenticated, empty without AUTH
  bool tls = false;

  MimeEntity mime() const { return parseMime(data); }
};

class SmtpSink {
public:
  enum class Tls { None, StartTls, Implicit };
  struct Options {
    Tls tls = Tls::None;
    // With a user, AUTH (PLAIN or LOGIN) is demanded before MAIL and checked.
    QString user;
    QString password;
    TestPki *pki = nullptr; // null = TestPki::shared()
  };

  SmtpSink();
  explicit SmtpSink(const Options &options);
  ~SmtpSink();
  SmtpSink(const SmtpSink &) = delete;
  SmtpSink &operator=(const SmtpSink &) = delete;

  int port() const;
  QList<ReceivedMail> messages() const;
  bool waitForMessages(int count, int timeoutMs = 5000) const;

private:
  struct Data;
  std::unique_ptr<Data> d;
};

} // namespace fakes
