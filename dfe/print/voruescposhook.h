#pragma once
// Printers reached through their maker's library: the hook base, its
// registry, and the Elgin and Epson hooks. The makers ship these libraries
// for Windows only ("HprtPrinter.dll", "InterfaceEpsonNF.dll"); on this
// platform they cannot be loaded, so both hooks report that they cannot
// initialise. Each hook talks to its library through an interface of ours,
// which a test (or a Linux build of the library, through dlopen) supplies.
#include "platform/rtl/exception.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace pos {

class EVORuPosPrinterHook : public Exception {
public:
  using Exception::Exception;
};

class TVORuPosPrinterHook {
public:
  TVORuPosPrinterHook();
  virtual ~TVORuPosPrinterHook();
  TVORuPosPrinterHook(const TVORuPosPrinterHook &) = delete;
  TVORuPosPrinterHook &operator=(const TVORuPosPrinterHook &) = delete;

  virtual bool Initialized() const { return fpInitialized; }
  virtual bool Connected() const { return fpConnected; }
  QString PrinterName() const { return fpPrinterName; }
  QString LibName() const { return fpLibName; }
  int PosPrinterModel() const { return fpPosPrinterModel; }
  QString Porta() const { return fpPort; }

  virtual void Init();
  virtual void Shutdown();
  virtual void Open(const QString &APort);
  virtual void Close();
  virtual void WriteData(const QByteArray &AData);
  virtual QByteArray ReadData(int NumBytes, int ATimeOut);

protected:
  virtual void VerificarInicializada() const;
  virtual void VerificarConectada() const;
  virtual void CarregarFuncoes() {}
  virtual void DescarregarFuncoes();
  virtual QString NomeClasse() const { return QStringLiteral("TVORuPosPrinterHook"); }
  // Binds one export of LibName through dlopen; raises the load message on failure.
  void *CarregarFuncao(const char *nome);

  bool fpInitialized = false;
  bool fpConnected = false;
  QString fpPrinterName = QStringLiteral("NONE");
  QString fpLibName;
  int fpPosPrinterModel = 1;
  QString fpPort;

private:
  void *lib_ = nullptr;
};

// A hook class in the registry: its brand, whether it can start here, and how to make one.
struct TVORuPosPrinterHookClass {
  QString nome;
  QString Brand;
  std::function<bool()> CanInitilize;
  std::function<std::unique_ptr<TVORuPosPrinterHook>()> Criar;
};
// Appends the class unless one of the same name is there. The Elgin and Epson
// hooks are registered first, in that order.
void RegistrarPosPrinterHook(const TVORuPosPrinterHookClass &classe);
void RemoverPosPrinterHook(const QString &nome);
QList<TVORuPosPrinterHookClass> PosPrinterHooks();

// True when the library can be loaded here (the file beside the program, and dlopen takes it).
bool BibliotecaDisponivel(const QString &libName);

// What the Epson hook asks of "InterfaceEpsonNF.dll".
class EpsonNFBiblioteca {
public:
  virtual ~EpsonNFBiblioteca() = default;
  virtual int IniciaPorta(const QByteArray &porta) = 0;
  virtual int FechaPorta() = 0;
  virtual int ComandoTX(const QByteArray &dados) = 0;
  virtual int Le_Status() = 0;
  virtual int Le_Status_Slip(QByteArray &buffer4) = 0;
  virtual int Le_Status_Gaveta() = 0;
  virtual int LeModelo(QByteArray &buffer32) = 0;
  virtual int LeNumeroSerie(QByteArray &buffer32) = 0;
};

class TEpsonUSBPrinter : public TVORuPosPrinterHook {
public:
  // Without a library the maker's one is loaded by name at Init.
  explicit TEpsonUSBPrinter(std::unique_ptr<EpsonNFBiblioteca> biblioteca = nullptr);
  ~TEpsonUSBPrinter() override;
  static QString Brand() { return QStringLiteral("EPSON"); }
  static bool CanInitilize();

  void Init() override;
  void Open(const QString &APort) override;
  void Close() override;
  void WriteData(const QByteArray &AData) override;
  QByteArray ReadData(int NumBytes, int ATimeOut) override;

protected:
  void CarregarFuncoes() override;
  void DescarregarFuncoes() override;
  QString NomeClasse() const override { return QStringLiteral("TEpsonUSBPrinter"); }

private:
  QString modelo();
  std::unique_ptr<EpsonNFBiblioteca> lib_;
  bool libPropria_ = false;
  int FStatusToRead = 0;
  char FInfoToRead = ' ';
  QString FModelo;
};

// What the Elgin hook asks of "HprtPrinter.dll".
class ElginHprtBiblioteca {
public:
  virtual ~ElginHprtBiblioteca() = default;
  virtual int PrtPrinterCreatorW(void **printer, const QString &modelo) = 0;
  virtual int PrtPortOpenW(void *printer, const QString &porta) = 0;
  virtual int PrtPortClose(void *printer) = 0;
  virtual int PrtDirectIO(void *printer, const QByteArray &escrever, QByteArray *ler) = 0;
};

class TElginUSBPrinter : public TVORuPosPrinterHook {
public:
  explicit TElginUSBPrinter(std::unique_ptr<ElginHprtBiblioteca> biblioteca = nullptr);
  ~TElginUSBPrinter() override;
  static QString Brand() { return QStringLiteral("ELGIN"); }
  static bool CanInitilize();
  bool Initialized() const override { return FPrinter != nullptr; }

  void Init() override;
  void Shutdown() override;
  void Open(const QString &APort) override;
  void Close() override;
  void WriteData(const QByteArray &AData) override;
  QByteArray ReadData(int NumBytes, int ATimeOut) override;

protected:
  void CarregarFuncoes() override;
  void DescarregarFuncoes() override;
  QString NomeClasse() const override { return QStringLiteral("TElginUSBPrinter"); }

private:
  std::unique_ptr<ElginHprtBiblioteca> lib_;
  bool libPropria_ = false;
  void *FPrinter = nullptr;
};

} // namespace pos
