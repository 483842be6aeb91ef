#include "fakes/fakesefaz.h"

#include <QHash>
#include <QRegularExpression>
#include <mutex>

namespace fakes {

namespace {

FakeHttpServer::Options opcoesPadrao() {
  FakeHttpServer::Options o;
  o.tls = true;
  o.requireClientCertificate = true;
  return o;
}

QString conteudoCorpo(const QString &envelope, QString &ns) {
  static const QRegularExpression corpo(
      QStringLiteral("<(?:[\\w.-]+:)?Body\\b[^>]*>\\s*<([\\w.:-]+)([^>]*)>(.*)</\\1\\s*>\\s*</(?:[\\w.-]+:)?Body\\s*>"),
      QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression xmlns(QStringLiteral("xmlns(?::[\\w.-]+)?\\s*=\\s*[\"']([^\"']*)[\"']"));
  const QRegularExpressionMatch m = corpo.match(envelope);
  if (!m.hasMatch()) return QString();
  ns = xmlns.match(m.captured(2)).captured(1);
  return m.captured(3);
}

} // namespace

struct FakeSefaz::Data {
  explicit Data(const FakeHttpServer::Options &o) : server(o) {}
  FakeHttpServer server;
  mutable std::mutex mutex;
  QHash<QString, std::function<FakeAnswer(const SefazCall &, int)>> handlers;
  QHash<QString, int> contagem;
  QList<SefazCall> chamadas;
};

FakeSefaz::FakeSefaz() : FakeSefaz(opcoesPadrao()) {}

FakeSefaz::FakeSefaz(const FakeHttpServer::Options &options) : d(std::make_unique<Data>(options)) {
  d->server.handleAny([this](const RecordedRequest &r) {
    const SefazCall c = lerChamada(r);
    std::function<FakeAnswer(const SefazCall &, int)> handler;
    int n = 0;
    {
      std::lock_guard lock(d->mutex);
      d->chamadas.append(c);
      n = ++d->contagem[c.servico];
      handler = d->handlers.value(c.servico);
    }
    if (!handler) {
      FakeAnswer a;
      a.status = 500;
      a.body = "no canned answer for service " + c.servico.toUtf8() + " (" + r.path.toUtf8() + ")";
      return a;
    }
    FakeAnswer a = handler(c, n);
    // One request per connection: stopping the fake then waits for no idle client.
    a.headers.append(qMakePair(QByteArray("Connection"), QByteArray("close")));
    return a;
  });
}

FakeSefaz::~FakeSefaz() = default;

FakeHttpServer &FakeSefaz::servidor() const { return d->server; }

SefazCall FakeSefaz::lerChamada(const RecordedRequest &r) {
  SefazCall c;
  const QStringList partes = r.path.split(u'/', Qt::SkipEmptyParts);
  if (partes.size() >= 2) {
    c.secao = partes.at(partes.size() - 2);
    const QString chave = partes.last();
    static const QRegularExpression versao(QStringLiteral("^(.*)_(\\d+[.,]\\d+)$"));
    const QRegularExpressionMatch m = versao.match(chave);
    c.servico = m.hasMatch() ? m.captured(1) : chave;
    c.versao = m.hasMatch() ? m.captured(2) : QString();
  } else if (!partes.isEmpty()) {
    c.servico = partes.last();
  }
  c.soapAction = r.header("SOAPAction");
  if (c.soapAction.startsWith('"') && c.soapAction.endsWith('"') && c.soapAction.size() >= 2)
    c.soapAction = c.soapAction.mid(1, c.soapAction.size() - 2);
  if (c.soapAction.isEmpty()) {
    static const QRegularExpression acao(QStringLiteral("action\\s*=\\s*\"?([^\";]*)\"?"));
    c.soapAction = acao.match(QString::fromUtf8(r.header("Content-Type"))).captured(1).toUtf8();
  }
  c.envelope = QString::fromUtf8(r.body);
  c.dados = conteudoCorpo(c.envelope, c.namespaceCorpo);
  c.clientSubject = r.clientSubject;
  return c;
}

void FakeSefaz::tratar(const QString &servico, std::function<FakeAnswer(const SefazCall &, int)> handler) {
  std::lock_guard lock(d->mutex);
  d->handlers.insert(servico, std::move(handler));
  d->contagem.remove(servico);
}

void FakeSefaz::responderHttp(const QString &servico, const QList<FakeAnswer> &respostas) {
  tratar(servico, [respostas](const SefazCall &, int n) {
    if (respostas.isEmpty()) return FakeAnswer{500, {}, "no answers", "text/plain"};
    return respostas.at(qMin(n, int(respostas.size())) - 1);
  });
}

void FakeSefaz::responder(const QString &servico, const QStringList &respostas, const QString &elementoResultado) {
  tratar(servico, [respostas, elementoResultado](const SefazCall &c, int n) {
    FakeAnswer a;
    a.contentType = "application/soap+xml; charset=utf-8";
    const QString r = respostas.isEmpty() ? QString() : respostas.at(qMin(n, int(respostas.size())) - 1);
    a.body = envelope(r, elementoResultado, c.namespaceCorpo);
    return a;
  });
}

QList<SefazCall> FakeSefaz::chamadas(const QString &servico) const {
  std::lock_guard lock(d->mutex);
  if (servico.isEmpty()) return d->chamadas;
  QList<SefazCall> r;
  for (const SefazCall &c : d->chamadas)
    if (c.servico == servico) r.append(c);
  return r;
}

QStringList FakeSefaz::apontarTabela(const QStringList &linhas) const {
  static const QRegularExpression secao(QStringLiteral("^\\s*\\[([^\\]]+)\\]"));
  QStringList r;
  QString atual;
  for (const QString &linha : linhas) {
    const QRegularExpressionMatch m = secao.match(linha);
    if (m.hasMatch()) atual = m.captured(1).trimmed();
    const qsizetype igual = linha.indexOf(u'=');
    if (!m.hasMatch() && igual > 0 && !linha.trimmed().startsWith(u';')) {
      const QString chave = linha.left(igual).trimmed();
      const QString valor = linha.mid(igual + 1).trimmed();
      if (valor.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) &&
          !chave.startsWith(QLatin1String("URL-"), Qt::CaseInsensitive)) {
        r << chave + u'=' + d->server.url(u'/' + atual + u'/' + chave);
        continue;
      }
    }
    r << linha;
  }
  return r;
}

QByteArray FakeSefaz::envelope(const QString &resultado, const QString &elementoResultado, const QString &ns) {
  const QString n = ns.isEmpty() ? QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl") : ns;
  return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                         "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
                         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body><") +
          elementoResultado + QStringLiteral(" xmlns=\"") + n + QStringLiteral("\">") + resultado +
          QStringLiteral("</") + elementoResultado + QStringLiteral("></soap:Body></soap:Envelope>"))
      .toUtf8();
}

} // namespace fakes
