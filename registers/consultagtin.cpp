#include "consultagtin.h"

#include "servicosweb.h"

#include "core/segredos.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/net/httpclient.h"
#include "platform/net/neterror.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

namespace {

const int kTempoLeituraMs = 10000;
const int kTempoConexaoMs = 5000;

QString juntaEndereco(QString base, const QString &resto) {
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  return base + resto;
}

// A download that failed to answer counts as no response.
std::optional<net::HttpResponse> baixa(net::HttpClient &cliente, const net::HttpRequest &pedido) {
  try {
    return cliente.execute(pedido);
  } catch (const net::NetError &) {
    return std::nullopt;
  }
}

QImage jpeg(const QByteArray &dados) {
  QImage imagem;
  imagem.loadFromData(dados, "JPEG");
  return imagem;
}

QString texto(const QJsonValue &v) {
  if (v.isString()) return v.toString();
  if (v.isDouble()) return QString::number(v.toDouble(), 'f', 0);
  return {};
}

} // namespace

bool GTINDigitadoValido(const QString &gtin) {
  for (const QChar c : gtin)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

QString TokenCosmos(db::Connection &conexao, int empresa) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT TOKEN_COSMOS FROM EMPRESA WHERE CODIGO = :E"));
  q.ParamByName(QStringLiteral("E")).SetAsInteger(empresa);
  q.Open();
  const QString guardado = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("TOKEN_COSMOS")).AsString().trimmed();
  q.Close();
  if (conexao.InTransaction() && !conexao.DefaultTransaction().Explicit()) conexao.Commit();
  const QString token = DecifraSegredo(guardado).trimmed();
  if (!guardado.isEmpty() && !EhSegredoCifrado(guardado)) {
    db::Query u(conexao);
    u.SetSQL(QStringLiteral("UPDATE EMPRESA SET TOKEN_COSMOS = :T WHERE CODIGO = :E"));
    u.ParamByName(QStringLiteral("T")).SetAsString(CifraSegredo(token));
    u.ParamByName(QStringLiteral("E")).SetAsInteger(empresa);
    u.ExecSQL();
    if (conexao.InTransaction()) conexao.Commit();
  }
  return token;
}

TRespostaCosmos ConsultarGTIN(const TServicosWeb &servicos, const QString &gtin, const QString &token,
                              int tempoLeituraMs, int tempoConexaoMs) {
  TRespostaCosmos r;
  net::HttpClient cliente;
  cliente.setConnectTimeout(tempoConexaoMs);
  cliente.setTimeout(tempoLeituraMs);
  net::HttpRequest pedido(net::HttpMethod::Get, juntaEndereco(servicos.UrlCosmos, QStringLiteral("gtins/") + gtin +
                                                                                       QStringLiteral(".json")));
  pedido.maxRedirects = 5;
  pedido.headers.add("X-Cosmos-Token", token.toUtf8());
  pedido.headers.add("User-Agent", "Cosmos-API-Request");
  pedido.headers.add("Content-Type", "application/json;charset=UTF-8");
  pedido.headers.add("Accept", "application/json");
  try {
    const net::HttpResponse resposta = cliente.execute(pedido);
    if (resposta.isSuccess()) {
      r.sucesso = true;
      r.corpo = resposta.body;
    } else if (resposta.status == 404) {
      r.mensagem = QStringLiteral("Produto não encontrado na Cosmos.");
    } else if (resposta.status == 401) {
      r.mensagem = QStringLiteral("Erro 401: Token inválido.");
    } else {
      r.mensagem = QStringLiteral("Erro na API (%1): %2")
                       .arg(resposta.status)
                       .arg(QString::fromUtf8(resposta.body.left(300)).trimmed());
    }
  } catch (const std::exception &e) {
    r.mensagem = QStringLiteral("Erro de conexão: ") + QString::fromUtf8(e.what());
  }
  return r;
}

QString EnderecoImagemGTIN(const QJsonObject &resposta) {
  QString endereco = resposta.value(QStringLiteral("gtin_picture")).toString();
  if (endereco.trimmed().isEmpty()) endereco = resposta.value(QStringLiteral("thumbnail")).toString();
  endereco = endereco.trimmed();
  if (!endereco.isEmpty() && !endereco.contains(QLatin1String("http"), Qt::CaseInsensitive) &&
      endereco.startsWith(QLatin1String("//")))
    endereco.prepend(QStringLiteral("https:"));
  return endereco;
}

void PreencherCamposGTIN(db::Query &produto, const QJsonObject &resposta) {
  if (produto.State() != db::DatasetState::Edit && produto.State() != db::DatasetState::Insert) produto.Edit();
  if (resposta.contains(QStringLiteral("description")))
    produto.FieldByName(QStringLiteral("DESCRICAO"))
        .SetAsString(resposta.value(QStringLiteral("description")).toString().left(100));
  const QJsonValue ncm = resposta.value(QStringLiteral("ncm"));
  if (ncm.isObject() && ncm.toObject().contains(QStringLiteral("code")))
    produto.FieldByName(QStringLiteral("NCM")).SetAsString(texto(ncm.toObject().value(QStringLiteral("code"))));
  const QJsonValue cest = resposta.value(QStringLiteral("cest"));
  if (cest.isObject() && cest.toObject().contains(QStringLiteral("code")))
    produto.FieldByName(QStringLiteral("CEST")).SetAsString(texto(cest.toObject().value(QStringLiteral("code"))));
  const QJsonValue peso = resposta.value(QStringLiteral("net_weight"));
  if (peso.isDouble()) produto.FieldByName(QStringLiteral("PESO")).SetAsFloat(peso.toDouble() / 1000);
  for (const char *chave : {"avg_price", "price", "max_price"}) {
    const QJsonValue preco = resposta.value(QLatin1String(chave));
    if (preco.isDouble()) {
      produto.FieldByName(QStringLiteral("PR_VENDA")).SetAsFloat(preco.toDouble());
      break;
    }
  }
}

QString PastaImagensProdutos() { return programFolder() + QStringLiteral("imgProdutos"); }

TImagemProduto ObterImagemProduto(const TServicosWeb &servicos, const QString &pasta, const QString &endereco,
                                  const QString &gtin) {
  TImagemProduto r;
  QDir().mkpath(pasta);
  const QString arquivo = QDir(pasta).filePath(gtin + QStringLiteral(".jpg"));
  if (QFileInfo::exists(arquivo)) {
    QFile f(arquivo);
    if (f.open(QIODevice::ReadOnly)) {
      const QByteArray dados = f.readAll();
      const QImage imagem = jpeg(dados);
      if (!imagem.isNull()) return {arquivo, dados, imagem};
    }
  }

  net::HttpClient cliente;
  cliente.setConnectTimeout(kTempoConexaoMs);
  cliente.setTimeout(kTempoLeituraMs);
  net::HttpRequest direto(net::HttpMethod::Get, endereco);
  direto.maxRedirects = 5;
  direto.headers.add("User-Agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                                   "Chrome/120.0.0.0 Safari/537.36");
  direto.headers.add("Referer", (servicos.UrlCosmosProduto + gtin).toUtf8());
  direto.headers.add("Accept", "image/avif,image/webp,image/apng,image/svg+xml,image/*,*/*;q=0.8");
  direto.headers.add("Sec-Fetch-Dest", "image");
  direto.headers.add("Sec-Fetch-Mode", "no-cors");
  direto.headers.add("Sec-Fetch-Site", "cross-site");
  std::optional<net::HttpResponse> resposta = baixa(cliente, direto);
  if (!resposta || resposta->status == 403 || resposta->body.isEmpty()) {
    QString semEsquema = endereco;
    for (const QString &esquema : {QStringLiteral("https://"), QStringLiteral("http://")}) {
      const int i = semEsquema.indexOf(esquema, 0, Qt::CaseInsensitive);
      if (i >= 0) semEsquema.remove(i, esquema.size());
    }
    QUrl proxy(servicos.UrlProxyImagem);
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("url"), QString::fromUtf8(QUrl::toPercentEncoding(semEsquema)));
    for (const auto &[chave, valor] : {std::pair{"w", "500"}, {"output", "jpg"}, {"bg", "white"}, {"q", "95"}, {"we", "1"}})
      consulta.addQueryItem(QLatin1String(chave), QLatin1String(valor));
    proxy.setQuery(consulta);
    net::HttpRequest pedido(net::HttpMethod::Get, proxy.toString(QUrl::FullyEncoded));
    pedido.maxRedirects = 5;
    pedido.headers.add("User-Agent", "Mozilla/5.0");
    resposta = baixa(cliente, pedido);
  }
  if (!resposta || resposta->status != 200 || resposta->body.isEmpty()) return r;
  const QImage imagem = jpeg(resposta->body);
  if (imagem.isNull()) throw Exception(QStringLiteral("A imagem baixada não é JPEG"));
  QFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly) || f.write(resposta->body) != resposta->body.size())
    throw Exception(QStringLiteral("Não foi possível gravar %1").arg(arquivo));
  f.close();
  return {arquivo, resposta->body, imagem};
}
