#include "dfe/core/voruibge.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/voruutil.h"
#include "platform/net/httpclient.h"
#include "platform/net/neterror.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <algorithm>

namespace dfe {

namespace {

// The state of a seven-digit IBGE code (its first two digits); empty when the
// code cannot be a municipality's.
QString ufDoCodigo(qint64 codigo) {
  if (codigo < 1000000 || codigo > 9999999) return {};
  return pcn::CUFtoUF(int(codigo / 100000));
}

// Names compare without letter case, accents and punctuation:
// "Santa Bárbara d'Oeste" and "SANTA BARBARA D OESTE" are the same.
QString chaveNome(const QString &nome) {
  QString s = TiraAcentos(nome).toUpper();
  for (QChar &c : s)
    if (!c.isLetterOrNumber()) c = QLatin1Char(' ');
  return s.simplified();
}

} // namespace

QList<TVORuMunicipio> TVORuIBGE::LerCache(const QByteArray &ABytes) {
  QList<TVORuMunicipio> lista;
  const QStringList linhas = QString::fromUtf8(ABytes).split(QLatin1Char('\n'));
  for (const QString &linha : linhas) {
    const QStringList partes = linha.trimmed().split(QLatin1Char(';'));
    if (partes.size() < 3) continue;
    bool ok = false;
    const qint64 codigo = partes.at(0).toLongLong(&ok);
    const QString uf = ufDoCodigo(codigo);
    if (!ok || uf.isEmpty() || uf != partes.at(1)) continue;
    const QString nome = partes.mid(2).join(QLatin1Char(';')).trimmed();
    if (nome.isEmpty()) continue;
    lista.append({int(codigo), uf, nome});
  }
  return lista;
}

void TVORuIBGE::Baixar(const QString &ACaminho) {
  net::HttpResponse resposta;
  try {
    net::HttpClient http;
    http.setTimeout(TimeOut);
    net::HttpRequest pedido(net::HttpMethod::Get, URL);
    pedido.headers.add("Accept", "application/json");
    pedido.maxRedirects = 3;
    resposta = http.execute(pedido);
  } catch (const Exception &e) {
    throw EVORuDFeException(QStringLiteral("Não foi possível obter a tabela de municípios do IBGE: ") + e.message());
  }
  if (!resposta.isSuccess())
    throw EVORuDFeException(
        QStringLiteral("Não foi possível obter a tabela de municípios do IBGE: o serviço respondeu HTTP %1.")
            .arg(resposta.status));

  QList<TVORuMunicipio> lista;
  const QJsonDocument doc = QJsonDocument::fromJson(resposta.body);
  const QJsonArray itens = doc.array();
  for (const QJsonValue &v : itens) {
    const QJsonObject o = v.toObject();
    const QJsonValue id = o.value(QLatin1String("id"));
    const qint64 codigo = id.isString() ? id.toString().toLongLong() : qint64(id.toDouble());
    const QString nome = o.value(QLatin1String("nome")).toString().trimmed();
    const QString uf = ufDoCodigo(codigo);
    if (uf.isEmpty() || nome.isEmpty() || nome.contains(QLatin1Char('\n'))) continue;
    lista.append({int(codigo), uf, nome});
  }
  if (lista.isEmpty())
    throw EVORuDFeException(QStringLiteral("A tabela de municípios do IBGE veio vazia ou num formato desconhecido."));
  std::sort(lista.begin(), lista.end(),
            [](const TVORuMunicipio &a, const TVORuMunicipio &b) { return a.Codigo < b.Codigo; });

  QByteArray cache;
  for (const TVORuMunicipio &m : lista)
    cache += QStringLiteral("%1;%2;%3\n").arg(m.Codigo).arg(m.UF, m.Nome).toUtf8();
  try {
    ensureFolder(QFileInfo(ACaminho).absolutePath());
    writeFileAtomic(ACaminho, cache);
  } catch (const Exception &) {
    // The cache only saves a later fetch; a folder we cannot write to still
    // leaves the table usable for this run.
  }
  municipios_ = lista;
  caminho_ = ACaminho;
  baixado_ = true;
}

void TVORuIBGE::Carregar(const QString &AFolder) {
  const QString pasta = AFolder.trimmed().isEmpty() ? programFolder() : includeTrailingPathDelimiter(AFolder);
  const QString caminho = pasta + ArquivoCache;
  if (caminho == caminho_ && !municipios_.isEmpty()) return;
  QList<TVORuMunicipio> lista;
  if (QFileInfo(caminho).size() > 0) {
    try {
      lista = LerCache(readFileBytes(caminho));
    } catch (const Exception &) {
      lista.clear(); // an unreadable cache is fetched anew
    }
  }
  if (lista.isEmpty()) {
    Baixar(caminho);
    return;
  }
  municipios_ = lista;
  caminho_ = caminho;
}

void TVORuIBGE::Limpar() {
  QMutexLocker trava(&mutex_);
  municipios_.clear();
  caminho_.clear();
  baixado_ = false;
}

QList<TVORuMunicipio> TVORuIBGE::BuscarPorCodigo(int ACodigo, const QString &AFolder) {
  QMutexLocker trava(&mutex_);
  Carregar(AFolder);
  const auto procurar = [&] {
    QList<TVORuMunicipio> achados;
    for (const TVORuMunicipio &m : std::as_const(municipios_))
      if (m.Codigo == ACodigo) achados.append(m);
    return achados;
  };
  QList<TVORuMunicipio> achados = procurar();
  // A municipality created after the cache was written: fetch once per run.
  if (achados.isEmpty() && !baixado_ && !ufDoCodigo(ACodigo).isEmpty()) {
    try {
      Baixar(caminho_);
    } catch (const EVORuDFeException &) {
      return {}; // offline: the cached table still answers, without this code
    }
    achados = procurar();
  }
  return achados;
}

QList<TVORuMunicipio> TVORuIBGE::BuscarPorNome(const QString &ANome, const QString &AUF, const QString &AFolder) {
  QMutexLocker trava(&mutex_);
  const QString chave = chaveNome(ANome);
  const QString uf = AUF.trimmed().toUpper();
  if (chave.isEmpty()) return {};
  Carregar(AFolder);
  QList<TVORuMunicipio> iguais, parecidos;
  for (const TVORuMunicipio &m : std::as_const(municipios_)) {
    if (m.UF != uf) continue;
    const QString nome = chaveNome(m.Nome);
    if (nome == chave)
      iguais.append(m);
    else if (nome.contains(chave))
      parecidos.append(m);
  }
  return iguais + parecidos;
}

TVORuIBGE &VORuIBGE() {
  static TVORuIBGE ibge;
  return ibge;
}

} // namespace dfe
