#include "dmrotinas.h"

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

// Text of a member whether the service sends it as text or as a number; null
// is empty. A member that is not there at all means the answer is not the
// one the record is read from.
QString texto(const QJsonObject &o, const char *nome) {
  const QString chave = QLatin1String(nome);
  if (!o.contains(chave))
    throw Exception(QStringLiteral("Resposta da consulta do CNPJ sem o campo \"%1\".").arg(chave));
  const QJsonValue v = o.value(chave);
  if (v.isDouble()) return QString::number(v.toDouble(), 'f', 0);
  return v.toString().trimmed();
}

QString motivoDaRecusa(const QByteArray &corpo) {
  const QJsonDocument json = QJsonDocument::fromJson(corpo);
  if (!json.isObject()) return {};
  const QJsonObject o = json.object();
  for (const char *nome : {"message", "erro", "error"}) {
    const QJsonValue v = o.value(QLatin1String(nome));
    if (v.isString() && !v.toString().trimmed().isEmpty()) return v.toString().trimmed();
  }
  return {};
}

} // namespace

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
  // Read into a copy: a key missing half-way leaves the record as it was.
  TPessoa p;
  p.razao = texto(o, "razao_social");
  p.fantasia = texto(o, "nome_fantasia");
  p.logradouro = QString(texto(o, "descricao_tipo_de_logradouro") + QLatin1Char(' ') + texto(o, "logradouro")).trimmed();
  p.numero = texto(o, "numero");
  p.bairro = texto(o, "bairro");
  p.municipio = texto(o, "municipio");
  p.uf = texto(o, "uf");
  p.cep = texto(o, "cep");
  p.email = texto(o, "email");
  p.complemento = texto(o, "complemento");
  p.situacao = texto(o, "descricao_situacao_cadastral");
  p.tipo = texto(o, "descricao_identificador_matriz_filial");
  p.porte = texto(o, "porte");
  p.telefone = texto(o, "ddd_telefone_1");
  p.cnae = texto(o, "cnae_fiscal");
  p.ibge = texto(o, "codigo_municipio_ibge");
  const QJsonValue qsa = o.value(QLatin1String("qsa"));
  if (qsa.isArray()) {
    const QJsonArray socios = qsa.toArray();
    for (qsizetype i = 0; i < socios.size(); ++i) {
      if (!socios.at(i).isObject()) continue;
      if (i > 0) p.socioAdministrador += QStringLiteral(", ");
      p.socioAdministrador += texto(socios.at(i).toObject(), "nome_socio");
    }
  }
  Pessoa = p;
  return true;
}
