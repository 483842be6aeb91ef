#pragma once
// A thermal label printer driven by its own command language (Argox PPLA and
// PPLB, Zebra ZPL II, Eltron EPL2). Positions and sizes are in millimetres;
// the commands are sent to the port on printing. A port that names a file or
// a device (/dev/usb/lp0, /dev/ttyUSB0, a path) gets the bytes written to it;
// Windows shares and "RAW:" printer queues do not exist on this system.
#include <QByteArray>
#include <QString>

enum TEtqModelo { etqNenhum, etqPpla, etqPplb, etqZPLI, etqEpl2 };
enum TEtqDPI { dpi203, dpi300, dpi600 };
enum TEtqBackFeed { bfNone, bfOn, bfOff };

class TEtiquetadora {
public:
  TEtqModelo Modelo = etqNenhum;
  TEtqDPI DPI = dpi203;
  TEtqBackFeed BackFeed = bfNone;
  QString Porta;
  bool LimparMemoria = true;
  int Temperatura = 10;
  int Velocidade = -1; // the printer's own

  bool Ativo() const { return ativo_; }
  // Throws Exception when the model is none or the port is empty.
  void Ativar();
  void Desativar();

  void ImprimirTexto(double horizontal, double vertical, const QString &fonte, const QString &texto);
  void ImprimirBarrasEAN13(double horizontal, double vertical, double altura, double larguraLarga, double larguraFina,
                           const QString &codigo);
  // Ends the label, asks for the copies and sends everything to the port.
  void Imprimir(int copias);

  // The commands gathered so far (for the tests and a look at the output).
  const QByteArray &Comandos() const { return comandos_; }

private:
  int pontos(double mm) const;
  void iniciar();
  bool ativo_ = false;
  QByteArray comandos_;
};
