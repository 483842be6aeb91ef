#include "dmrotinas.h"

#include "textojson.h"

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

TPessoa LerPessoaCNPJ(const QJsonObject &o) {
  TPessoa p;
  p.razao = TextoJson(o, "razao_social");
  p.fantasia = TextoJson(o, "nome_fantasia");
  p.logradouro =
      QString(TextoJson(o, "descricao_tipo_de_logradouro") + QLatin1Char(' ') + TextoJson(o, "logradouro")).trimmed();
  p.numero = TextoJson(o, "numero");
  p.bairro = TextoJson(o, "bairro");
  p.municipio = TextoJson(o, "municipio");
  p.uf = TextoJson(o, "uf");
  p.cep = CepJson(o, "cep");
  p.email = TextoJson(o, "email");
  return p;
}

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
    QString motivo = TextoJson(o, "message");
    if (motivo.isEmpty()) motivo = TextoJson(o, "erro");
    throw Exception(QStringLiteral("Falha na consulta do CNPJ (HTTP %1)%2")
                        .arg(resposta.status)
                        .arg(motivo.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + motivo));
  }
  Pessoa = LerPessoaCNPJ(o);
  return true;
}
