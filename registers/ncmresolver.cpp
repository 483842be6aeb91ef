#include "ncmresolver.h"

#include "servicosweb.h"

#include "platform/net/httpclient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <stdexcept>
#include <thread>

namespace {

const QString kCaminho = QStringLiteral("/gradio_api/call/PredictNCM");

// Aborts the client when the caller cancels, while one request runs.
class Vigia {
public:
  Vigia(net::HttpClient &http, const std::function<bool()> &cancelado) {
    if (!cancelado) return;
    thread_ = std::thread([this, &http, cancelado] {
      std::unique_lock<std::mutex> l(m_);
      while (!fim_) {
        if (cancelado()) {
          http.abort();
          return;
        }
        cv_.wait_for(l, std::chrono::milliseconds(50));
      }
    });
  }
  ~Vigia() {
    {
      std::lock_guard<std::mutex> l(m_);
      fim_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

private:
  std::mutex m_;
  std::condition_variable cv_;
  bool fim_ = false;
  std::thread thread_;
};

// A JSON value of another shape than the protocol's: reaches the caller as an
// unexpected error, as the service's answer is not what it promises.
[[noreturn]] void FormaInesperada(const char *o) { throw std::runtime_error(std::string("Resposta JSON inesperada: ") + o); }

} // namespace

TNCMResolverService::TNCMResolverService() = default;
TNCMResolverService::~TNCMResolverService() = default;

void TNCMResolverService::SetHost(const QString &host) {
  std::lock_guard<std::mutex> l(mutex_);
  host_ = host.trimmed();
  while (host_.endsWith(QLatin1Char('/'))) host_.chop(1);
}

QString TNCMResolverService::Host() const {
  std::lock_guard<std::mutex> l(mutex_);
  return host_;
}

void TNCMResolverService::SetTempos(int conexaoMs, int respostaMs) {
  std::lock_guard<std::mutex> l(mutex_);
  conexaoMs_ = conexaoMs;
  respostaMs_ = respostaMs;
}

void TNCMResolverService::LimparCache() {
  std::lock_guard<std::mutex> l(mutex_);
  FCache.clear();
}

int TNCMResolverService::TamanhoCache() const {
  std::lock_guard<std::mutex> l(mutex_);
  return FCache.size();
}

bool TNCMResolverService::Resolver(const QString &ATexto, QString &ANCM, QString &AErro,
                                   const std::function<bool()> &cancelado) {
  ANCM.clear();
  AErro.clear();
  if (ATexto.trimmed().isEmpty()) {
    AErro = QStringLiteral("Texto vazio: nada a consultar.");
    return false;
  }
  const QString chave = ATexto.trimmed().toUpper();
  {
    std::lock_guard<std::mutex> l(mutex_);
    const auto it = FCache.constFind(chave);
    if (it != FCache.constEnd()) {
      ANCM = *it;
      return true;
    }
  }
  const bool ok = Prever(ATexto, ANCM, AErro, cancelado);
  if (ok && !ANCM.trimmed().isEmpty()) {
    std::lock_guard<std::mutex> l(mutex_);
    FCache.insert(chave, ANCM);
  }
  return ok;
}

bool TNCMResolverService::Prever(const QString &texto, QString &ncm, QString &erro,
                                 const std::function<bool()> &cancelado) {
  const QString host = Host();
  if (host.isEmpty()) {
    erro = QStringLiteral("Endereço do serviço de NCM não configurado (Banco.ini, SERVICOS, URL_NCM).");
    return false;
  }
  net::HttpClient http;
  {
    std::lock_guard<std::mutex> l(mutex_);
    http.setConnectTimeout(conexaoMs_);
    http.setTimeout(respostaMs_);
  }

  QString resposta;
  try {
    net::HttpRequest post(net::HttpMethod::Post, host + kCaminho);
    post.headers.set("Content-Type", "application/json");
    post.headers.set("Accept", "application/json");
    post.headers.set("User-Agent", "NCM-API-Request");
    QJsonObject corpo;
    corpo.insert(QStringLiteral("data"), QJsonArray{texto});
    post.body = QJsonDocument(corpo).toJson(QJsonDocument::Compact);
    Vigia vigia(http, cancelado);
    resposta = QString::fromUtf8(http.execute(post).body);
  } catch (const std::exception &e) {
    erro = QStringLiteral("Falha no POST API NCM: ") + QString::fromUtf8(e.what());
    return false;
  }
  const QJsonDocument doc = QJsonDocument::fromJson(resposta.toUtf8());
  if (doc.isArray()) FormaInesperada("array onde se esperava objeto");
  const QString evento = doc.isObject() ? doc.object().value(QStringLiteral("event_id")).toVariant().toString() : QString();
  if (evento.trimmed().isEmpty()) {
    erro = QStringLiteral("API NCM nao retornou event_id (resposta truncada: ") + resposta.left(200) + QStringLiteral(")");
    return false;
  }

  QString fluxo;
  try {
    net::HttpRequest get(net::HttpMethod::Get, host + kCaminho + QLatin1Char('/') + evento);
    get.headers.set("Accept", "text/event-stream");
    get.headers.set("User-Agent", "NCM-API-Request");
    Vigia vigia(http, cancelado);
    fluxo = QString::fromUtf8(http.execute(get).body);
  } catch (const std::exception &e) {
    erro = QStringLiteral("Falha no GET event API NCM: ") + QString::fromUtf8(e.what());
    return false;
  }
  const int completo = fluxo.indexOf(QLatin1String("event: complete"));
  if (completo < 0) {
    erro = QStringLiteral("API NCM nao retornou evento de completude (timeout ou erro).");
    return false;
  }
  const int dados = fluxo.indexOf(QLatin1String("data: "), completo);
  if (dados < 0) {
    erro = QStringLiteral("API NCM retornou completude sem campo data.");
    return false;
  }
  // The data of that event is its line; an event the server sends after it is not part of it.
  int fimLinha = fluxo.indexOf(QLatin1Char('\n'), dados);
  if (fimLinha < 0) fimLinha = fluxo.size();
  const QJsonDocument resultado = QJsonDocument::fromJson(fluxo.mid(dados + 6, fimLinha - dados - 6).trimmed().toUtf8());
  if (resultado.isObject()) FormaInesperada("objeto onde se esperava array");
  QString rotulo;
  const QJsonArray lista = resultado.array();
  if (!lista.isEmpty()) {
    if (!lista.first().isObject()) FormaInesperada("elemento que nao e objeto");
    const QJsonValue v = lista.first().toObject().value(QStringLiteral("label"));
    rotulo = v.isString() ? v.toString() : v.isNull() || v.isUndefined() ? QString() : v.toVariant().toString();
  }
  if (rotulo.trimmed().isEmpty()) {
    erro = QStringLiteral("API NCM retornou resposta sem codigo NCM utilizavel.");
    return false;
  }
  ncm = rotulo;
  return true;
}

TNCMResolverService &ObterNCMResolver() {
  static TNCMResolverService instancia;
  static std::once_flag lido;
  std::call_once(lido, [] {
    TServicosWeb servicos;
    servicos.CarregarDoPrograma();
    instancia.SetHost(servicos.UrlNCM);
  });
  return instancia;
}
