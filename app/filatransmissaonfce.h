#pragma once
// The NFC-e retransmission queue as far as the main window drives it: created
// on the main connection with the window's callback, started with its
// interval, stopped on closing, each with its log line. Its passes over the
// notes come with the NFC-e issuing service; until then the timer it arms runs
// no pass.
#include <QObject>
#include <QStringList>
#include <functional>

class QTimer;

namespace db {
class Connection;
}

class TFilaTransmissaoNFCe : public QObject {
  Q_OBJECT
public:
  // Callback: sale code, note code; true when the note went through.
  using TRetransmitir = std::function<bool(int venda, int nota)>;
  TFilaTransmissaoNFCe(db::Connection &conexao, TRetransmitir retransmitir, QObject *owner = nullptr);
  ~TFilaTransmissaoNFCe() override;

  // Arms the timer with that many minutes (at least 1).
  void Iniciar(int minutos);
  void Parar();

  bool Ativa() const;
  int IntervaloMinutos() const;
  const QStringList &Log() const { return FLog; }

private:
  void Registrar(const QString &tipo, const QString &texto);

  db::Connection &FConexao;
  TRetransmitir FRetransmitir;
  QTimer *FTimer;
  QStringList FLog;
};
