// The SMTP sender against the sink on 127.0.0.1.
#include "fakes/smtpsink.h"
#include "fakes/testpki.h"
#include "platform/net/neterror.h"
#include "platform/net/smtpsender.h"

#include <QRandomGenerator>
#include <curl/curl.h>
#include <gtest/gtest.h>

using fakes::SmtpSink;
using fakes::TestPki;
using net::MailMessage;
using net::NetError;
using net::SmtpSecurity;
using net::SmtpSender;

namespace {

QByteArray randomBytes(int size) {
  QByteArray bytes(size, Qt::Uninitialized);
  QRandomGenerator generator(20261217);
  for (char &c : bytes)
    c = char(generator.bounded(256));
  return bytes;
}

MailMessage invoice() {
  MailMessage m;
  m.from = QStringLiteral("Padaria São João <nfe@padaria.com.br>");
  m.to = {QStringLiteral("cliente@exemplo.com.br")};
  m.cc = {QStringLiteral("\"Contador, Escritório\" <contador@exemplo.com.br>")};
  m.subject = QStringLiteral("NF-e nº 1234 emitida — Padaria São João, referente à compra de pães e confeitaria");
  m.body = QStringLiteral("Prezado cliente,\r\n.\r\nSegue a nota fiscal em anexo.\r\nAté logo!");
  m.attachments = {
      {QStringLiteral("35261211222333000181550010000012341000012345-nfe.xml"),
       "<?xml version=\"1.0\"?><nfeProc>ação</nfeProc>", "application/xml"},
      {QStringLiteral("DANFE nº 1234.pdf"), randomBytes(150000), "application/pdf"},
  };
  return m;
}

SmtpSender senderFor(const SmtpSink &sink, SmtpSecurity security) {
  SmtpSender sender;
  sender.setServer(QStringLiteral("127.0.0.1"), sink.port());
  sender.setSecurity(security);
  sender.setCredentials(QStringLiteral("loja@padaria.com.br"), QStringLiteral("s3nh@"));
  sender.setTimeout(10000);
  net::TlsOptions tls;
  tls.extraAuthority = TestPki::shared().authorityPem();
  sender.setTlsOptions(tls);
  return sender;
}

NetError failureOf(SmtpSender &sender, const MailMessage &message) {
  try {
    sender.send(message);
    ADD_FAILURE() << "the message went";
  } catch (const NetError &e) {
    return e;
  }
  return NetError(QString());
}

} // namespace

TEST(SmtpSender, MessageWithAttachmentsArrivesWhole) {
  struct Case {
    const char *name;
    SmtpSink::Tls sinkTls;
    SmtpSecurity security;
  };
  const Case cases[] = {
      {"plain", SmtpSink::Tls::None, SmtpSecurity::None},
      {"STARTTLS", SmtpSink::Tls::StartTls, SmtpSecurity::StartTls},
      {"SSL", SmtpSink::Tls::Implicit, SmtpSecurity::Ssl},
  };
  const MailMessage sent = invoice();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SmtpSink sink({c.sinkTls, QStringLiteral("loja@padaria.com.br"), QStringLiteral("s3nh@"), nullptr});
    SmtpSender sender = senderFor(sink, c.security);
    sender.send(sent);
    ASSERT_EQ(sink.messages().size(), 1);
    const fakes::ReceivedMail mail = sink.messages().first();
    EXPECT_EQ(mail.tls, c.sinkTls != SmtpSink::Tls::None);
    EXPECT_EQ(mail.user, QStringLiteral("loja@padaria.com.br"));
    EXPECT_EQ(mail.from, QStringLiteral("nfe@padaria.com.br"));
    EXPECT_EQ(mail.recipients,
              (QStringList{QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("contador@exemplo.com.br")}));

    const fakes::MimeEntity mime = mail.mime();
    EXPECT_EQ(mime.decodedHeader("Subject"), sent.subject);
    EXPECT_EQ(mime.decodedHeader("From"), QStringLiteral("Padaria São João <nfe@padaria.com.br>"));
    EXPECT_EQ(mime.header("To"), QByteArray("cliente@exemplo.com.br"));
    EXPECT_EQ(mime.decodedHeader("Cc"), QStringLiteral("Contador, Escritório <contador@exemplo.com.br>"));
    EXPECT_EQ(mime.mediaType(), QByteArray("multipart/mixed"));
    const QList<fakes::MimeEntity> parts = mime.leaves();
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].mediaType(), QByteArray("text/plain"));
    EXPECT_EQ(QString::fromUtf8(parts[0].body), sent.body);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(parts[i + 1].fileName(), sent.attachments[i].fileName);
      EXPECT_EQ(parts[i + 1].mediaType(), sent.attachments[i].contentType);
      EXPECT_EQ(parts[i + 1].body, sent.attachments[i].content);
    }
  }
}

TEST(SmtpSender, HtmlBodyWithoutAttachmentsIsOnePart) {
  SmtpSink sink;
  SmtpSender sender;
  sender.setServer(QStringLiteral("127.0.0.1"), sink.port());
  MailMessage m;
  m.from = QStringLiteral("nfe@padaria.com.br");
  m.to = {QStringLiteral("Cliente <cliente@exemplo.com.br>")};
  m.subject = QStringLiteral("Boleto");
  m.body = QStringLiteral("<p>Seu boleto vence amanhã.</p>");
  m.html = true;
  sender.send(m);
  ASSERT_EQ(sink.messages().size(), 1);
  const fakes::MimeEntity mime = sink.messages().first().mime();
  EXPECT_TRUE(mime.parts.isEmpty());
  EXPECT_EQ(mime.mediaType(), QByteArray("text/html"));
  EXPECT_EQ(mime.parameter("Content-Type", "charset"), QStringLiteral("UTF-8"));
  EXPECT_EQ(QString::fromUtf8(mime.body), m.body);
  EXPECT_EQ(mime.header("Subject"), QByteArray("Boleto"));
  EXPECT_EQ(mime.header("MIME-Version"), QByteArray("1.0"));
  EXPECT_FALSE(mime.header("Date").isEmpty());
  EXPECT_TRUE(mime.header("Message-ID").endsWith("@padaria.com.br>"));
}

TEST(SmtpSender, FailuresComeBackAsClearErrors) {
  SmtpSink startTlsSink({SmtpSink::Tls::StartTls, QStringLiteral("loja"), QStringLiteral("certa"), nullptr});
  SmtpSink plainSink({SmtpSink::Tls::None, QStringLiteral("loja"), QStringLiteral("certa"), nullptr});
  struct Case {
    const char *name;
    SmtpSink *sink;
    SmtpSecurity security;
    QString password;
    bool trustSink;
    int curlCode;
    QString messageStart;
  };
  const Case cases[] = {
      {"wrong password", &startTlsSink, SmtpSecurity::StartTls, QStringLiteral("errada"), true, CURLE_LOGIN_DENIED,
       QStringLiteral("Usuário ou senha recusados pelo servidor 127.0.0.1")},
      {"STARTTLS not offered", &plainSink, SmtpSecurity::StartTls, QStringLiteral("certa"), true, CURLE_USE_SSL_FAILED,
       QStringLiteral("O servidor 127.0.0.1 não oferece conexão segura")},
      {"untrusted server", &startTlsSink, SmtpSecurity::StartTls, QStringLiteral("certa"), false,
       CURLE_PEER_FAILED_VERIFICATION, QStringLiteral("O certificado do servidor 127.0.0.1 não é confiável")},
      {"no TLS where the server demands it", &startTlsSink, SmtpSecurity::None, QStringLiteral("certa"), true,
       CURLE_SEND_ERROR,
       QStringLiteral("O servidor de e-mail 127.0.0.1 recusou o envio: 530 5.7.0 Must issue a STARTTLS command first")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SmtpSender sender;
    sender.setServer(QStringLiteral("127.0.0.1"), c.sink->port());
    sender.setSecurity(c.security);
    sender.setCredentials(QStringLiteral("loja"), c.password);
    sender.setTimeout(10000);
    if (c.trustSink) {
      net::TlsOptions tls;
      tls.extraAuthority = TestPki::shared().authorityPem();
      sender.setTlsOptions(tls);
    }
    const NetError e = failureOf(sender, invoice());
    EXPECT_EQ(e.curlCode(), c.curlCode) << e.what();
    EXPECT_TRUE(e.message().startsWith(c.messageStart)) << e.what();
  }
  EXPECT_TRUE(startTlsSink.messages().isEmpty());
  EXPECT_TRUE(plainSink.messages().isEmpty());
}

TEST(SmtpSender, AddressesThatCouldChangeTheDialogueAreRefused) {
  SmtpSink sink;
  const QString bad[] = {
      QStringLiteral("cliente@exemplo.com.br>\r\nRCPT TO:<outro@exemplo.com.br"),
      QStringLiteral("sem-arroba"),
      QStringLiteral("a b@exemplo.com.br"),
      QStringLiteral("Nome\r\nBcc: x@y.z <cliente@exemplo.com.br>"),
      QString(),
  };
  for (const QString &address : bad) {
    SCOPED_TRACE(address.toStdString());
    SmtpSender sender;
    sender.setServer(QStringLiteral("127.0.0.1"), sink.port());
    MailMessage m = invoice();
    m.to = {address};
    EXPECT_THROW(sender.send(m), NetError);
    m = invoice();
    m.from = address;
    EXPECT_THROW(sender.send(m), NetError);
  }
  SmtpSender sender;
  sender.setServer(QStringLiteral("127.0.0.1"), sink.port());
  MailMessage none = invoice();
  none.to.clear();
  none.cc.clear();
  EXPECT_THROW(sender.send(none), NetError);
  EXPECT_TRUE(sink.messages().isEmpty());
}

TEST(SmtpSender, SubjectLineBreaksCannotAddHeaders) {
  MailMessage m = invoice();
  m.subject = QStringLiteral("Nota\r\nBcc: espiao@exemplo.com");
  m.attachments.first().fileName = QStringLiteral("nota\r\nX-Injetado: 1.xml");
  const fakes::MimeEntity mime = fakes::parseMime(SmtpSender::compose(m, QDateTime::currentDateTime()));
  EXPECT_TRUE(mime.header("Bcc").isEmpty());
  EXPECT_EQ(mime.decodedHeader("Subject"), QStringLiteral("Nota Bcc: espiao@exemplo.com"));
  const auto parts = mime.leaves();
  ASSERT_EQ(parts.size(), 3);
  EXPECT_TRUE(parts[1].header("X-Injetado").isEmpty());
  EXPECT_EQ(parts[1].fileName(), QStringLiteral("nota X-Injetado: 1.xml"));
}

TEST(SmtpSender, DateHeaderCarriesTheOffset) {
  MailMessage m;
  m.from = QStringLiteral("nfe@padaria.com.br");
  m.to = {QStringLiteral("cliente@exemplo.com.br")};
  const QDateTime date(QDate(2026, 3, 5), QTime(9, 7, 3), Qt::OffsetFromUTC, -3 * 3600);
  EXPECT_EQ(fakes::parseMime(SmtpSender::compose(m, date)).header("Date"),
            QByteArray("Thu, 05 Mar 2026 09:07:03 -0300"));
}
