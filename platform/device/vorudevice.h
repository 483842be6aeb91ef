#pragma once
// One byte-stream port for printers and other devices, chosen by its name:
//   "COM1".."COMn"          serial /dev/ttyS0.. ; "/dev/tty*" and "/dev/pts/*" serial too
//   "LPT1".."LPTn"          parallel /dev/lp0.. (write only)
//   "/dev/usb/lp*"          USB printer class device
//   "TCP:<host>:<port>"     a TCP socket
//   "RAW:<queue>"           a raw CUPS queue (the bytes reach the printer untouched)
//   "USB" or "USB:<brand>"  a vendor-library hook (the hook points below)
//   anything else           a file, appended to
#include "platform/rtl/exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace device {

class EVORuDeviceException : public Exception {
public:
  using Exception::Exception;
};

enum class TipoDevice { dtNenhum, dtFile, dtSerial, dtParallel, dtTCP, dtRawPrinter, dtUSB, dtHook };

// Name of the type less its "dt" prefix ("Serial", "TCP", ...).
QString nomeTipoDevice(TipoDevice t);
TipoDevice tipoDaPorta(const QString &porta);
// The serial ports this machine has: /dev/ttySn as "COM<n+1>" up to COM<maximo>,
// other serial devices (USB adapters) by their device name.
QStringList portasSeriaisPresentes(int maximo);

struct ParamsSerial {
  int Baud = 9600;
  int DataBits = 8;
  char Paridade = 'N'; // N, E, O
  int StopBits = 1;
  bool HardFlow = false; // RTS/CTS
  bool SoftFlow = false; // XON/XOFF
};

class PortaImpl;

class TVORuDevice {
public:
  TVORuDevice();
  ~TVORuDevice();
  TVORuDevice(const TVORuDevice &) = delete;
  TVORuDevice &operator=(const TVORuDevice &) = delete;

  QString Porta() const { return porta_; }
  void SetPorta(const QString &p);
  TipoDevice Tipo() const { return tipo_; }
  bool IsSerialPort() const { return tipo_ == TipoDevice::dtSerial; }
  bool IsTCPPort() const { return tipo_ == TipoDevice::dtTCP; }

  int TimeOut = 300;          // ms, reads
  int IntervaloAposBytes = 0; // ms between written blocks (slow serial printers)
  ParamsSerial Serial;
  QString ParamsString() const; // "BAUD=9600 DATA=8 PARITY=N STOP=1 HANDSHAKE=NENHUM"

  void Ativar();
  void Desativar();
  bool Ativo() const;

  void EnviaString(const QByteArray &dados);
  // Up to `quantos` bytes within `timeoutMs`; what arrived by then.
  QByteArray LeString(int quantos, int timeoutMs);
  // Up to and without the terminator byte; at time-out what arrived, or an error when nothing did.
  QByteArray LeAteTerminador(char terminador, int timeoutMs);
  void Limpar(); // drop pending input

  // Hook points of a vendor-library port; empty functions mean no hook.
  std::function<void(const QString &)> HookAtivar;
  std::function<void()> HookDesativar;
  std::function<void(const QByteArray &)> HookEnviaString;
  std::function<QByteArray(int, int)> HookLeString;

private:
  QString porta_;
  TipoDevice tipo_ = TipoDevice::dtNenhum;
  std::unique_ptr<PortaImpl> impl_;
  QByteArray pendente_; // bytes read past what the last call asked for
};

} // namespace device
