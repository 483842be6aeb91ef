#include "buscacep.h"

#include "textojson.h"

#include "platform/net/httpclient.h"
#include "platform/rtl/exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

TBuscaCEP::TBuscaCEP() { Servicos.CarregarDoPrograma(); }

namespace {

TEnderecoCEP endereco(const QJsonObject &o) {
  auto texto = [&o](const char *nome) { return TextoJson(o, nome); };
  TEnderecoCEP e;
  e.CEP = CepJson(o, "cep");
  e.Logradouro = texto("logradouro");
  e.Complemento = texto("complemento");
  e.Bairro = texto("bairro");
  e.Municipio = texto("localidade");
  e.UF = texto("uf");
  e.IBGE_Municipio = texto("ibge");
  return e;
}

bool soDigitos(const QString &s) {
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

} // namespace

QList<TEnderecoCEP> TBuscaCEP::BuscarPorCEP(const QString &cep) {
  QString digitos;
  for (QChar c : cep)
    if (c != QLatin1Char('-') && c != QLatin1Char('.') && !c.isSpace()) digitos += c;
  // Only eight digits reach the address, so nothing typed can change the request.
  if (digitos.size() != 8 || !soDigitos(digitos))
    throw Exception(QStringLiteral("CEP inválido: informe os 8 dígitos do CEP."));

  net::HttpClient http;
  http.setConnectTimeout(Servicos.TempoLimite * 1000);
  http.setTimeout(Servicos.TempoLimite * 1000);
  const net::HttpResponse resposta =
      http.execute(net::HttpRequest(net::HttpMethod::Get, Servicos.UrlCEP + digitos + QStringLiteral("/json/")));
  if (!resposta.isSuccess())
    throw Exception(QStringLiteral("Falha na consulta do CEP (HTTP %1).").arg(resposta.status));
  return LerResposta(resposta.body);
}

QList<TEnderecoCEP> TBuscaCEP::LerResposta(const QByteArray &corpo) {
  if (corpo.trimmed().isEmpty()) throw Exception(QStringLiteral("A consulta do CEP não trouxe resposta."));
  const QJsonDocument json = QJsonDocument::fromJson(corpo);
  QList<TEnderecoCEP> enderecos;
  if (json.isArray()) {
    for (const QJsonValue &v : json.array())
      if (v.isObject()) enderecos << endereco(v.toObject());
    return enderecos;
  }
  if (!json.isObject()) throw Exception(QStringLiteral("A consulta do CEP trouxe uma resposta que não é JSON."));
  // An unknown CEP comes back as {"erro": true} (or "true").
  const QJsonObject o = json.object();
  if (o.contains(QLatin1String("erro"))) return enderecos;
  enderecos << endereco(o);
  return enderecos;
}
