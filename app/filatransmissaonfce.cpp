#include "filatransmissaonfce.h"

#include <QTimer>

TFilaTransmissaoNFCe::TFilaTransmissaoNFCe(db::Connection &conexao, TRetransmitir retransmitir, QObject *owner)
    : QObject(owner), FConexao(conexao), FRetransmitir(std::move(retransmitir)), FTimer(new QTimer(this)) {
  FTimer->setInterval(5 * 60 * 1000);
}

TFilaTransmissaoNFCe::~TFilaTransmissaoNFCe() = default;

void TFilaTransmissaoNFCe::Iniciar(int minutos) {
  minutos = std::max(1, minutos);
  FTimer->setInterval(minutos * 60 * 1000);
  FTimer->start();
  Registrar(QStringLiteral("FILA_ON"), QStringLiteral("Timer iniciado, intervalo=%1 min").arg(minutos));
}

void TFilaTransmissaoNFCe::Parar() {
  FTimer->stop();
  Registrar(QStringLiteral("FILA_OFF"), QStringLiteral("Timer parado"));
}

bool TFilaTransmissaoNFCe::Ativa() const { return FTimer->isActive(); }

int TFilaTransmissaoNFCe::IntervaloMinutos() const { return FTimer->interval() / 60000; }

void TFilaTransmissaoNFCe::Registrar(const QString &tipo, const QString &texto) { FLog.append(tipo + u' ' + texto); }
