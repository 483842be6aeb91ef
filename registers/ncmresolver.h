#pragma once
// Predicts a product's NCM from its description or bar code through an outside
// prediction service with a two-request protocol: a POST that starts the
// prediction and a GET that collects its result as an event stream. Every
// success is cached for the rest of the process by the trimmed, upper-cased text.
#include <QHash>
#include <QString>
#include <functional>
#include <mutex>

class TNCMResolverService {
public:
  TNCMResolverService();
  ~TNCMResolverService();

  // Host of the service ("https://host[:port]"); the paths are fixed.
  void SetHost(const QString &host);
  QString Host() const;
  // Milliseconds to connect and to answer each request (10,000 and 30,000).
  void SetTempos(int conexaoMs, int respostaMs);

  // True with ANCM set, or false with AErro saying why. cancelado, when given,
  // is asked while the requests run; true cuts them short.
  bool Resolver(const QString &ATexto, QString &ANCM, QString &AErro,
                const std::function<bool()> &cancelado = {});
  void LimparCache();
  int TamanhoCache() const;

private:
  bool Prever(const QString &texto, QString &ncm, QString &erro, const std::function<bool()> &cancelado);

  mutable std::mutex mutex_; // the search runs off the screen's thread
  QHash<QString, QString> FCache;
  QString host_;
  int conexaoMs_ = 10000;
  int respostaMs_ = 30000;
};

// The program's single resolver, its host read from Banco.ini (SERVICOS, URL_NCM) on first use.
TNCMResolverService &ObterNCMResolver();
