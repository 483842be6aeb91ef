#include "smtpsender.h"
#include "curltransfer.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QUrl>

namespace net {

namespace {

struct Mailbox {
  QString name;
  QByteArray address;
};

bool validAddress(const QString &address) {
  const qsizetype at = address.indexOf(u'@');
  if (at <= 0 || at == address.size() - 1 || address.indexOf(u'@', at + 1) >= 0) return false;
  for (QChar c : address)
    if (c.unicode() <= ' ' || c.unicode() == 127 || QStringLiteral("<>()[],;:\"\\").contains(c)) return false;
  return true;
}

// "Name <a@b>" or "a@b"; anything that could break the SMTP dialogue or a header is refused.
Mailbox parseMailbox(const QString &text) {
  Mailbox box;
  QString address = text.trimmed();
  const qsizetype open = address.lastIndexOf(u'<');
  if (open >= 0 && address.endsWith(u'>')) {
    box.name = address.left(open).trimmed();
    if (box.name.size() >= 2 && box.name.startsWith(u'"') && box.name.endsWith(u'"'))
      box.name = box.name.mid(1, box.name.size() - 2);
    address = address.mid(open + 1, address.size() - open - 2).trimmed();
  }
  if (!validAddress(address) || box.name.contains(u'\r') || box.name.contains(u'\n'))
    throw NetError(QStringLiteral("Endereço de e-mail inválido: %1").arg(text));
  box.address = address.toUtf8();
  return box;
}

bool plainAscii(const QByteArray &bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > '~') return false;
  return true;
}

// RFC 2047 encoded words, each holding whole UTF-8 characters, folded onto lines.
QByteArray encodeWords(const QString &text) {
  const QByteArray utf8 = text.toUtf8();
  if (plainAscii(utf8)) return utf8;
  QByteArray out;
  qsizetype start = 0;
  while (start < utf8.size()) {
    qsizetype end = qMin(start + 45, utf8.size());
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
      --end;
    if (!out.isEmpty()) out += "\r\n ";
    out += "=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
    start = end;
  }
  return out;
}

// Header text from outside loses its line breaks, so it cannot add headers.
QString oneLine(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(u'\r', u' ');
  text.replace(u'\n', u' ');
  return text;
}

QByteArray formatMailbox(const Mailbox &box) {
  if (box.name.isEmpty()) return box.address;
  const QByteArray name = box.name.toUtf8();
  if (plainAscii(name)) {
    QByteArray quoted = name;
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + "\" <" + box.address + '>';
  }
  return encodeWords(box.name) + " <" + box.address + '>';
}

QByteArray formatList(const QStringList &list) {
  QByteArray out;
  for (const QString &text : list) {
    if (!out.isEmpty()) out += ",\r\n ";
    out += formatMailbox(parseMailbox(text));
  }
  return out;
}

QByteArray base64Lines(const QByteArray &bytes) {
  const QByteArray encoded = bytes.toBase64();
  QByteArray out;
  out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
  for (qsizetype i = 0; i < encoded.size(); i += 76)
    out += encoded.mid(i, 76) + "\r\n";
  return out;
}

QByteArray randomHex(int bytes) {
  QByteArray raw(bytes, Qt::Uninitialized);
  for (char &c : raw)
    c = char(QRandomGenerator::system()->bounded(256));
  return raw.toHex();
}

bool validMediaType(const QByteArray &type) {
  const qsizetype slash = type.indexOf('/');
  if (slash <= 0 || slash == type.size() - 1) return false;
  for (char c : type)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || QByteArray("/!#$&^_.+-").contains(c))) return false;
  return true;
}

QByteArray attachmentHeaders(const MailAttachment &a) {
  QString cleaned = oneLine(a.fileName);
  cleaned.remove(u'"').remove(u'\\');
  const QByteArray utf8 = cleaned.toUtf8();
  const QByteArray type = validMediaType(a.contentType) ? a.contentType : QByteArray("application/octet-stream");
  QByteArray out = "Content-Type: " + type;
  if (plainAscii(utf8)) {
    out += "; name=\"" + utf8 + "\"\r\nContent-Disposition: attachment; filename=\"" + utf8 + "\"\r\n";
  } else {
    // Old readers take the encoded word, the others RFC 2231.
    out += ";\r\n name=\"" + encodeWords(cleaned).replace("\r\n ", "") + "\"\r\n" +
           "Content-Disposition: attachment;\r\n filename*=UTF-8''" + utf8.toPercentEncoding() + "\r\n";
  }
  return out + "Content-Transfer-Encoding: base64\r\n";
}

struct MultiFree {
  void operator()(CURLM *m) const { curl_multi_cleanup(m); }
};
struct EasyFree {
  void operator()(CURL *h) const { curl_easy_cleanup(h); }
};
struct ListFree {
  void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

struct Upload {
  const QByteArray *data;
  qsizetype offset = 0;
};

size_t readUpload(char *buffer, size_t size, size_t count, void *source) {
  Upload &u = *static_cast<Upload *>(source);
  const size_t n = qMin(size * count, size_t(u.data->size() - u.offset));
  memcpy(buffer, u.data->constData() + u.offset, n);
  u.offset += qsizetype(n);
  return n;
}

// Keeps the server's last refusal (4xx, 5xx), so it can be shown in the server's own words.
int keepRefusal(CURL *, curl_infotype type, char *data, size_t size, void *target) {
  if (type == CURLINFO_HEADER_IN && size > 0 && (data[0] == '4' || data[0] == '5'))
    *static_cast<QByteArray *>(target) = QByteArray(data, qsizetype(size)).trimmed();
  return 0;
}

} // namespace

SmtpSender::SmtpSender() { detail::initCurl(); }

QByteArray SmtpSender::compose(const MailMessage &message, const QDateTime &date) {
  const Mailbox from = parseMailbox(message.from);
  QByteArray out;
  out += "Date: " + QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() + ' ';
  const int offset = date.offsetFromUtc() / 60;
  out += QString::asprintf("%c%02d%02d\r\n", offset < 0 ? '-' : '+', qAbs(offset) / 60, qAbs(offset) % 60).toLatin1();
  out += "From: " + formatMailbox(from) + "\r\n";
  if (!message.to.isEmpty()) out += "To: " + formatList(message.to) + "\r\n";
  if (!message.cc.isEmpty()) out += "Cc: " + formatList(message.cc) + "\r\n";
  out += "Subject: " + encodeWords(oneLine(message.subject)) + "\r\n";
  out += "Message-ID: <" + randomHex(16) + '@' + from.address.mid(from.address.indexOf('@') + 1) + ">\r\n";
  out += "MIME-Version: 1.0\r\n";
  const QByteArray textHeaders = QByteArray("Content-Type: ") + (message.html ? "text/html" : "text/plain") +
                                 "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n";
  const QByteArray text = base64Lines(message.body.toUtf8());
  if (message.attachments.isEmpty()) return out + textHeaders + "\r\n" + text;

  const QByteArray boundary = "=_" + randomHex(12);
  out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  out += "This is a multi-part message in MIME format.\r\n";
  out += "--" + boundary + "\r\n" + textHeaders + "\r\n" + text;
  for (const MailAttachment &a : message.attachments)
    out += "--" + boundary + "\r\n" + attachmentHeaders(a) + "\r\n" + base64Lines(a.content);
  return out + "--" + boundary + "--\r\n";
}

void SmtpSender::send(const MailMessage &message) {
  const Mailbox from = parseMailbox(message.from);
  QList<QByteArray> recipients;
  for (const QString &r : message.to + message.cc)
    recipients.append('<' + parseMailbox(r).address + '>');
  if (recipients.isEmpty()) throw NetError(QStringLiteral("Informe ao menos um destinatário para o e-mail."));
  QUrl url;
  url.setScheme(security_ == SmtpSecurity::Ssl ? QStringLiteral("smtps") : QStringLiteral("smtp"));
  url.setHost(host_, QUrl::StrictMode);
  url.setPort(port_);
  if (host_.isEmpty() || !url.isValid())
    throw NetError(QStringLiteral("Servidor de e-mail (SMTP) inválido: %1").arg(host_), CURLE_URL_MALFORMAT);
  const QByteArray data = compose(message, QDateTime::currentDateTime());

  std::unique_ptr<CURLM, MultiFree> multi(curl_multi_init());
  std::unique_ptr<CURL, EasyFree> easy(curl_easy_init());
  if (!multi || !easy) throw NetError(QStringLiteral("Não foi possível iniciar o envio de e-mail."), CURLE_FAILED_INIT);
  CURL *h = easy.get();
  char errorBuffer[CURL_ERROR_SIZE] = {};
  const QByteArray encodedUrl = url.toEncoded();
  const QByteArray mailFrom = '<' + from.address + '>';
  std::unique_ptr<curl_slist, ListFree> rcpt;
  for (const QByteArray &r : recipients) {
    curl_slist *grown = curl_slist_append(rcpt.get(), r.constData());
    if (!grown) throw NetError(QStringLiteral("Memória insuficiente para o envio de e-mail."), CURLE_OUT_OF_MEMORY);
    (void)rcpt.release();
    rcpt.reset(grown);
  }
  Upload upload{&data};
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(h, CURLOPT_URL, encodedUrl.constData());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROXY, "");
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, mailFrom.constData());
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.get());
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_READFUNCTION, &readUpload);
  curl_easy_setopt(h, CURLOPT_READDATA, &upload);
  curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(data.size()));
  curl_easy_setopt(h, CURLOPT_USE_SSL, long(security_ == SmtpSecurity::None ? CURLUSESSL_NONE : CURLUSESSL_ALL));
  if (connectTimeoutMs_ > 0) curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeoutMs_));
  if (timeoutMs_ > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(timeoutMs_));
  const QByteArray user = user_.toUtf8();
  const QByteArray password = password_.toUtf8();
  if (!user.isEmpty()) {
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
  }
  QByteArray refusal;
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &keepRefusal);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, &refusal);
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
  const detail::TlsSetup tls(tls_);
  tls.apply(h);

  const std::atomic<bool> never{false};
  const CURLcode code = detail::runTransfer(multi.get(), h, never);
  if (code == CURLE_SEND_ERROR && !refusal.isEmpty())
    throw NetError(QStringLiteral("O servidor de e-mail %1 recusou o envio: %2").arg(host_, QString::fromUtf8(refusal)),
                   int(code));
  if (code != CURLE_OK) throw detail::transferError(code, errorBuffer, host_);
}

} // namespace net
