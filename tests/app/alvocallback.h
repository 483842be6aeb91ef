#pragma once
// A target for the callback bridge tests: records what each method received.
#include <QDate>
#include <QObject>
#include <QString>

class Alvo : public QObject {
  Q_OBJECT
public:
  int inteiro = -1;
  double valor = -1;
  QString texto = QStringLiteral("nada");
  QDate data = QDate(2000, 1, 1);
  int chamadas = 0;

  Q_INVOKABLE void Soma(int a, int b) {
    inteiro = a + b;
    ++chamadas;
  }
  Q_INVOKABLE void Valor(double v) {
    valor = v;
    ++chamadas;
  }
  Q_INVOKABLE QString Nome(const QString &t) {
    texto = t;
    ++chamadas;
    return t;
  }
  Q_INVOKABLE void Misto(QString t, int n, QDate d) {
    texto = t;
    inteiro = n;
    data = d;
    ++chamadas;
  }
  void NaoPublicado(int) { ++chamadas; }
};
