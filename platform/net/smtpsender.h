#pragma once
// E-mail by SMTP over libcurl: plain, SSL from the start, or STARTTLS; text or
// HTML body and attachments as MIME.
#include "tlsoptions.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace net {

enum class SmtpSecurity { None, Ssl, StartTls };

struct MailAttachment {
  QString fileName;
  QByteArray content;
  QByteArray contentType = "application/octet-stream";
};

struct MailMessage {
  QString from; // "address" or "Name <address>", like every recipient
  QStringList to;
  QStringList cc;
  QString subject;
  QString body;
  bool html = false;
  QList<MailAttachment> attachments;
};

class SmtpSender {
public:
  SmtpSender();

  void setServer(const QString &host, int port) {
    host_ = host;
    port_ = port;
  }
  void setSecurity(SmtpSecurity security) { security_ = security; }
  void setCredentials(const QString &user, const QString &password) {
    user_ = user;
    password_ = password;
  }
  // Milliseconds; 0 leaves libcurl's default (connect) or no limit (total).
  void setConnectTimeout(int ms) { connectTimeoutMs_ = ms; }
  void setTimeout(int ms) { timeoutMs_ = ms; }
  void setTlsOptions(const TlsOptions &options) { tls_ = options; }

  // Sends one message; NetError with the server's refusal when it does not go.
  void send(const MailMessage &message);

  // The message as it goes after DATA (headers and MIME body, CR LF line ends).
  static QByteArray compose(const MailMessage &message, const QDateTime &date);

private:
  QString host_;
  int port_ = 25;
  SmtpSecurity security_ = SmtpSecurity::None;
  QString user_;
  QString password_;
  int connectTimeoutMs_ = 0;
  int timeoutMs_ = 0;
  TlsOptions tls_;
};

} // namespace net
