#include "etiquetadora.h"

#include "platform/rtl/exception.h"

#include <QFile>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
QByteArray num(int n, int largura = 0) { return QByteArray::number(n).rightJustified(largura, '0'); }
} // namespace

int TEtiquetadora::pontos(double mm) const {
  const double porMm = DPI == dpi600 ? 600 / 25.4 : DPI == dpi300 ? 300 / 25.4 : 203 / 25.4;
  return int(std::lround(mm * porMm));
}

void TEtiquetadora::Ativar() {
  if (Modelo == etqNenhum) throw Exception(u"Modelo de Etiquetadora não definido"_s);
  if (Porta.trimmed().isEmpty()) throw Exception(u"Porta da Etiquetadora não definida"_s);
  if (Porta.startsWith(u"RAW:"_s) || Porta.startsWith(u"\\\\"_s))
    throw Exception(u"Porta da Etiquetadora não disponível neste sistema: "_s + Porta);
  ativo_ = true;
  iniciar();
}

void TEtiquetadora::Desativar() {
  ativo_ = false;
  comandos_.clear();
}

void TEtiquetadora::iniciar() {
  comandos_.clear();
  switch (Modelo) {
  case etqZPLI:
    comandos_ += "^XA\n^MMT\n";
    if (Velocidade > 0) comandos_ += "^PR" + num(Velocidade) + "\n";
    comandos_ += "~SD" + num(Temperatura, 2) + "\n";
    break;
  case etqEpl2:
  case etqPplb:
    if (BackFeed == bfOff) comandos_ += "JB\n";
    else if (BackFeed == bfOn) comandos_ += "JF\n";
    if (LimparMemoria) comandos_ += "N\n";
    comandos_ += "D" + num(qBound(0, Temperatura, 15)) + "\n";
    if (Velocidade > 0) comandos_ += "S" + num(Velocidade) + "\n";
    break;
  case etqPpla:
    if (LimparMemoria) comandos_ += "\x02Q\n";
    comandos_ += "\x02L\nD11\nH" + num(qBound(0, Temperatura, 20), 2) + "\n";
    break;
  case etqNenhum:
    break;
  }
}

void TEtiquetadora::ImprimirTexto(double horizontal, double vertical, const QString &fonte, const QString &texto) {
  if (!ativo_) throw Exception(u"Etiquetadora não está ativa"_s);
  const QByteArray t = texto.toLatin1();
  const QByteArray f = fonte.toLatin1();
  switch (Modelo) {
  case etqZPLI:
    comandos_ += "^FO" + num(pontos(horizontal)) + "," + num(pontos(vertical)) + "^A" + f + "N^FD" + t + "^FS\n";
    break;
  case etqEpl2:
  case etqPplb:
    comandos_ += "A" + num(pontos(horizontal)) + "," + num(pontos(vertical)) + ",0," + f + ",1,1,N,\"" + t + "\"\n";
    break;
  case etqPpla:
    // Rotation 1, font, multipliers 1 and 1, size 000, row and column in tenths of a millimetre.
    comandos_ += "1" + f.left(1) + "11000" + num(int(std::lround(vertical * 10)), 4) +
                 num(int(std::lround(horizontal * 10)), 4) + t + "\n";
    break;
  case etqNenhum:
    break;
  }
}

void TEtiquetadora::ImprimirBarrasEAN13(double horizontal, double vertical, double altura, double larguraLarga,
                                        double larguraFina, const QString &codigo) {
  if (!ativo_) throw Exception(u"Etiquetadora não está ativa"_s);
  const QByteArray c = codigo.toLatin1();
  const int larga = qMax(1, int(std::lround(larguraLarga)));
  const int fina = qMax(1, int(std::lround(larguraFina)));
  switch (Modelo) {
  case etqZPLI:
    comandos_ += "^FO" + num(pontos(horizontal)) + "," + num(pontos(vertical)) + "^BY" + num(fina) + "^BEN," +
                 num(pontos(altura)) + ",Y,N^FD" + c + "^FS\n";
    break;
  case etqEpl2:
  case etqPplb:
    comandos_ += "B" + num(pontos(horizontal)) + "," + num(pontos(vertical)) + ",0,E30," + num(fina) + "," +
                 num(larga) + "," + num(pontos(altura)) + ",B,\"" + c + "\"\n";
    break;
  case etqPpla:
    comandos_ += "1F" + num(larga, 1).right(1) + num(fina, 1).right(1) + num(int(std::lround(altura * 10)), 3) +
                 num(int(std::lround(vertical * 10)), 4) + num(int(std::lround(horizontal * 10)), 4) + c + "\n";
    break;
  case etqNenhum:
    break;
  }
}

void TEtiquetadora::Imprimir(int copias) {
  if (!ativo_) throw Exception(u"Etiquetadora não está ativa"_s);
  copias = qMax(1, copias);
  switch (Modelo) {
  case etqZPLI:
    comandos_ += "^PQ" + num(copias) + "\n^XZ\n";
    break;
  case etqEpl2:
  case etqPplb:
    comandos_ += "P" + num(copias) + "\n";
    break;
  case etqPpla:
    comandos_ += "Q" + num(copias, 4) + "\nE\n";
    break;
  case etqNenhum:
    break;
  }
  QFile porta(Porta);
  if (!porta.open(QIODevice::WriteOnly | QIODevice::Append) || porta.write(comandos_) != comandos_.size())
    throw Exception(u"Não foi possível enviar a etiqueta para a porta "_s + Porta + u": "_s + porta.errorString());
  iniciar();
}
