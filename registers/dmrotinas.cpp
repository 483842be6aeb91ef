#include "dmrotinas.h"

#include "platform/net/httpclient.h"
#include "platform/rtl/exception.h"
#include "platform/ui/messages.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>

TDMRotinas *DMRotinas = nullptr;

void TPessoa::Clear() { *this = TPessoa(); }

TDMRotinas::TDMRotinas(QObject *owner) : QObject(owner) {
  Servicos.CarregarDoPrograma();
  DMRotinas = this;
}

TDMRotinas::~TDMRotinas() {
  if (DMRotinas == this) DMRotinas = nullptr;
}

namespace {

// Text of a member whether the service sends it as text or as a number.
QString texto(const QJsonObject &o, const char *nome) {
  const QJsonValue v = o.value(QLatin1String(nome));
  if (v.isDouble()) return QString::number(v.toDouble(), 'f', 0);
  return v.toString().trimmed();
}

} // namespace

bool TDMRotinas::BuscaCNPJ(const QString &CNPJ) {
  net::HttpClient http;
  http.setConnectTimeout(Servicos.TempoLimite * 1000);
  http.setTimeout(Servicos.TempoLimite * 1000);
  net::HttpRequest pedido(net::HttpMethod::Get,
                          Servicos.UrlCNPJ + QString::fromLatin1(QUrl::toPercentEncoding(CNPJ.trimmed())));
  pedido.headers.add("Accept", "application/json");
  const net::HttpResponse resposta = http.execute(pedido);

  if (resposta.body.trimmed().isEmpty()) {
    ui::warning(QStringLiteral("A resposta da API está vazia."));
    return false;
  }
  const QJsonDocument json = QJsonDocument::fromJson(resposta.body);
  if (!json.isObject()) {
    ui::warning(QStringLiteral("Não foi possível parsear o JSON de resposta ou o objeto raiz é nulo."));
    return false;
  }
  const QJsonObject o = json.object();
  // A refusal (unknown CNPJ, too many requests) is no company: its text goes to the caller.
  if (!resposta.isSuccess()) {
    QString motivo = texto(o, "message");
    if (motivo.isEmpty()) motivo = texto(o, "erro");
    throw Exception(QStringLiteral("Falha na consulta do CNPJ (HTTP %1)%2")
                        .arg(resposta.status)
                        .arg(motivo.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + motivo));
  }
  Pessoa.razao = texto(o, "razao_social");
  Pessoa.fantasia = texto(o, "nome_fantasia");
  Pessoa.logradouro =
      QString(texto(o, "descricao_tipo_de_logradouro") + QLatin1Char(' ') + texto(o, "logradouro")).trimmed();
  Pessoa.numero = texto(o, "numero");
  Pessoa.bairro = texto(o, "bairro");
  Pessoa.municipio = texto(o, "municipio");
  Pessoa.uf = texto(o, "uf");
  Pessoa.cep = texto(o, "cep");
  Pessoa.email = texto(o, "email");
  return true;
}
