#pragma once
// A fake tax authority for the fiscal-document web services: HTTPS on
// 127.0.0.1 demanding the company's client certificate, answering SOAP 1.2
// with canned answers per service and per call sequence. The service-address
// table of any family (NF-e, NFC-e, CT-e, MDF-e) is pointed at it with
// apontar(), which keeps each section and service visible in the path.
#include "fakes/fakehttpserver.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace fakes {

// One SOAP call as the fake received it.
struct SefazCall {
  QString secao;          // table section, e.g. "NFe_SP_H"
  QString servico;        // table key without version, e.g. "NfeStatusServico"
  QString versao;         // version of the key, e.g. "4.00"; empty when unversioned
  QByteArray soapAction;  // SOAPAction header or the action of the content type
  QString envelope;       // the whole request
  QString dados;          // content of the SOAP body's element (the message sent)
  QString namespaceCorpo; // xmlns of the SOAP body's element
  QString clientSubject;
};

class FakeSefaz {
public:
  // HTTPS with a client certificate demanded, issued by TestPki::shared().
  FakeSefaz();
  explicit FakeSefaz(const FakeHttpServer::Options &options);
  ~FakeSefaz();
  FakeSefaz(const FakeSefaz &) = delete;
  FakeSefaz &operator=(const FakeSefaz &) = delete;

  // Answers of a service in call order; after the last, the last repeats.
  // Each is the authority's answer element, sent inside a SOAP 1.2 envelope
  // under elementoResultado with the namespace of the request's body element.
  void responder(const QString &servico, const QStringList &respostas,
                 const QString &elementoResultado = QStringLiteral("nfeResultMsg"));
  // Raw HTTP answers in call order (errors, broken envelopes); the last repeats.
  void responderHttp(const QString &servico, const QList<FakeAnswer> &respostas);
  // An answer computed from the call and its 1-based number for that service.
  void tratar(const QString &servico, std::function<FakeAnswer(const SefazCall &, int)> handler);

  // Calls received, in order; of one service when given.
  QList<SefazCall> chamadas(const QString &servico = QString()) const;

  // The table's lines with every https service address pointed here as
  // "/<section>/<key>"; the addresses printed on documents (keys "URL-...")
  // and every other line stay as they are.
  QStringList apontarTabela(const QStringList &linhas) const;
  // Reads the family's table into its web-service settings and points it here.
  template <class TWebServicesConf> void apontar(TWebServicesConf &ws) const {
    ws.LerParams();
    ws.setParams(apontarTabela(ws.Params()));
  }

  // A SOAP 1.2 answer holding resultado under elementoResultado.
  static QByteArray envelope(const QString &resultado,
                             const QString &elementoResultado = QStringLiteral("nfeResultMsg"),
                             const QString &ns = QString());
  // The call as read from an HTTP request to this fake.
  static SefazCall lerChamada(const RecordedRequest &r);

  FakeHttpServer &servidor() const;

private:
  struct Data;
  std::unique_ptr<Data> d;
};

} // namespace fakes
