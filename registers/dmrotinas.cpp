#include "dmrotinas.h"

#include "textojson.h"

#include "platform/net/httpclient.h"
#include "platform/rtl/exception.h"
#include "platform/ui/messages.h"

#include <QJsonArray>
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

// A member of the answer as text (TextoJson); a member that is not there at
// all means the answer is not the one the record is read from.
QString exigido(const QJsonObject &o, const char *nome) {
  if (!o.contains(QLatin1String(nome)))
    throw Exception(QStringLiteral("Resposta da consulta do CNPJ sem o campo \"%1\".").arg(QLatin1String(nome)));
  return TextoJson(o, nome);
}

QString motivoDaRecusa(const QByteArray &corpo) {
  const QJsonDocument json = QJsonDocument::fromJson(corpo);
  if (!json.isObject()) return {};
  const QJsonObject o = json.object();
  for (const char *nome : {"message", "erro", "error"}) {
    const QString motivo = TextoJson(o, nome);
    if (!motivo.isEmpty()) return motivo;
  }
  return {};
}

} // namespace

TPessoa LerPessoaCNPJ(const QJsonObject &o) {
  TPessoa p;
  p.razao = exigido(o, "razao_social");
  p.fantasia = exigido(o, "nome_fantasia");
  p.logradouro =
      QString(exigido(o, "descricao_tipo_de_logradouro") + QLatin1Char(' ') + exigido(o, "logradouro")).trimmed();
  p.numero = exigido(o, "numero");
  p.bairro = exigido(o, "bairro");
  p.municipio = exigido(o, "municipio");
  p.uf = exigido(o, "uf");
  exigido(o, "cep");
  p.cep = CepJson(o, "cep");
  p.email = exigido(o, "email");
  p.complemento = exigido(o, "complemento");
  p.situacao = exigido(o, "descricao_situacao_cadastral");
  p.tipo = exigido(o, "descricao_identificador_matriz_filial");
  p.porte = exigido(o, "porte");
  p.telefone = exigido(o, "ddd_telefone_1");
  p.cnae = exigido(o, "cnae_fiscal");
  p.ibge = exigido(o, "codigo_municipio_ibge");
  const QJsonValue qsa = o.value(QLatin1String("qsa"));
  if (qsa.isArray()) {
    const QJsonArray socios = qsa.toArray();
    for (qsizetype i = 0; i < socios.size(); ++i) {
      if (!socios.at(i).isObject()) continue;
      if (i > 0) p.socioAdministrador += QStringLiteral(", ");
      p.socioAdministrador += exigido(socios.at(i).toObject(), "nome_socio");
    }
  }
  return p;
}

bool TDMRotinas::BuscaCNPJ(const QString &CNPJ) {
  net::HttpClient http;
  http.setConnectTimeout(Servicos.TempoLimite * 1000);
  http.setTimeout(Servicos.TempoLimite * 1000);
  net::HttpRequest pedido(net::HttpMethod::Get,
                          Servicos.UrlCNPJ + QString::fromLatin1(QUrl::toPercentEncoding(CNPJ.trimmed())));
  pedido.headers.add("Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,");
  pedido.headers.add("Accept-Charset", "utf-8, *;q=0.8");
  const net::HttpResponse resposta = http.execute(pedido);

  // A refusal (unknown CNPJ, too many requests, a server error) is no company:
  // its text goes to the caller and nothing of it is read into the record.
  if (!resposta.isSuccess()) {
    const QString motivo = motivoDaRecusa(resposta.body);
    throw Exception(QStringLiteral("Falha na consulta do CNPJ (HTTP %1)%2")
                        .arg(resposta.status)
                        .arg(motivo.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + motivo));
  }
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
  // Read whole before it replaces the record: a key missing half-way leaves it as it was.
  Pessoa = LerPessoaCNPJ(o);
  return true;
}
