#include "dfe/print/voruescposhook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>

#include <dlfcn.h>

namespace pos {

// ---- Base

TVORuPosPrinterHook::TVORuPosPrinterHook() = default;

TVORuPosPrinterHook::~TVORuPosPrinterHook() {
  if (lib_)
    ::dlclose(lib_);
}

void TVORuPosPrinterHook::Init() {
  if (Initialized())
    return;
  CarregarFuncoes();
  fpInitialized = true;
  fpConnected = false;
  fpPort.clear();
}

void TVORuPosPrinterHook::Shutdown() {
  if (!Initialized())
    return;
  Close();
  DescarregarFuncoes();
  fpInitialized = false;
}

void TVORuPosPrinterHook::Open(const QString &APort) {
  if (Connected())
    return;
  fpPort = QStringLiteral("USB|DLL").contains(APort.left(3).toUpper()) && APort.size() >= 3 ? QStringLiteral("USB")
                                                                                              : APort;
  VerificarInicializada();
  fpConnected = true;
}

void TVORuPosPrinterHook::Close() {
  if (!Connected())
    return;
  fpPort.clear();
  fpConnected = false;
}

void TVORuPosPrinterHook::WriteData(const QByteArray &) { VerificarConectada(); }

QByteArray TVORuPosPrinterHook::ReadData(int, int) {
  VerificarConectada();
  return {};
}

void TVORuPosPrinterHook::VerificarInicializada() const {
  if (!Initialized())
    throw EVORuPosPrinterHook(QStringLiteral("%1 não foi inicializada").arg(NomeClasse()));
}

void TVORuPosPrinterHook::VerificarConectada() const {
  if (!Connected())
    throw EVORuPosPrinterHook(QStringLiteral("Não conectado a impressora %1").arg(fpPrinterName));
}

void TVORuPosPrinterHook::DescarregarFuncoes() {
  if (lib_) {
    ::dlclose(lib_);
    lib_ = nullptr;
  }
}

void *TVORuPosPrinterHook::CarregarFuncao(const char *nome) {
  if (!lib_)
    lib_ = ::dlopen(fpLibName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  void *f = lib_ ? ::dlsym(lib_, nome) : nullptr;
  if (!f)
    throw EVORuPosPrinterHook(QStringLiteral("Erro ao carregar a função: %1 na Biblioteca: %2")
                                  .arg(QString::fromLatin1(nome), fpLibName));
  return f;
}

bool BibliotecaDisponivel(const QString &libName) {
  const QString caminho = QDir(QCoreApplication::applicationDirPath()).filePath(libName);
  if (!QFile::exists(caminho))
    return false;
  void *h = ::dlopen(caminho.toLocal8Bit().constData(), RTLD_LAZY | RTLD_LOCAL);
  if (!h)
    return false; // a Windows library, as the makers ship them
  ::dlclose(h);
  return true;
}

// ---- Registry

namespace {

QMutex mutexRegistro;

QList<TVORuPosPrinterHookClass> &registro() {
  static QList<TVORuPosPrinterHookClass> r = {
      {QStringLiteral("TElginUSBPrinter"), TElginUSBPrinter::Brand(), &TElginUSBPrinter::CanInitilize,
       [] { return std::unique_ptr<TVORuPosPrinterHook>(std::make_unique<TElginUSBPrinter>()); }},
      {QStringLiteral("TEpsonUSBPrinter"), TEpsonUSBPrinter::Brand(), &TEpsonUSBPrinter::CanInitilize,
       [] { return std::unique_ptr<TVORuPosPrinterHook>(std::make_unique<TEpsonUSBPrinter>()); }},
  };
  return r;
}

} // namespace

void RegistrarPosPrinterHook(const TVORuPosPrinterHookClass &classe) {
  QMutexLocker l(&mutexRegistro);
  for (const auto &c : registro())
    if (c.nome == classe.nome)
      return;
  registro().append(classe);
}

void RemoverPosPrinterHook(const QString &nome) {
  QMutexLocker l(&mutexRegistro);
  registro().removeIf([&](const TVORuPosPrinterHookClass &c) { return c.nome == nome; });
}

QList<TVORuPosPrinterHookClass> PosPrinterHooks() {
  QMutexLocker l(&mutexRegistro);
  return registro();
}

// ---- Epson

namespace {

// The maker's library reached through the bound exports.
class EpsonNFDll : public EpsonNFBiblioteca {
public:
  using FnPorta = int (*)(char *);
  using FnVoid = int (*)();
  using FnTX = int (*)(char *, int);
  using FnBuf = int (*)(char *);
  FnPorta iniciaPorta = nullptr;
  FnVoid fechaPorta = nullptr, leStatus = nullptr, leStatusGaveta = nullptr;
  FnTX comandoTX = nullptr;
  FnBuf leStatusSlip = nullptr, leModelo = nullptr, leNumeroSerie = nullptr, leMICR = nullptr;

  int IniciaPorta(const QByteArray &porta) override {
    QByteArray p = porta;
    return iniciaPorta(p.data());
  }
  int FechaPorta() override { return fechaPorta(); }
  int ComandoTX(const QByteArray &dados) override {
    QByteArray d = dados;
    return comandoTX(d.data(), int(d.size()));
  }
  int Le_Status() override { return leStatus(); }
  int Le_Status_Slip(QByteArray &b) override { return leStatusSlip(b.data()); }
  int Le_Status_Gaveta() override { return leStatusGaveta(); }
  int LeModelo(QByteArray &b) override { return leModelo(b.data()); }
  int LeNumeroSerie(QByteArray &b) override { return leNumeroSerie(b.data()); }
};

} // namespace

TEpsonUSBPrinter::TEpsonUSBPrinter(std::unique_ptr<EpsonNFBiblioteca> biblioteca) : lib_(std::move(biblioteca)) {
  fpPrinterName = QStringLiteral("EPSON");
  fpLibName = QStringLiteral("InterfaceEpsonNF.dll");
}

TEpsonUSBPrinter::~TEpsonUSBPrinter() {
  try {
    Shutdown();
  } catch (...) {
  }
}

bool TEpsonUSBPrinter::CanInitilize() { return BibliotecaDisponivel(QStringLiteral("InterfaceEpsonNF.dll")); }

void TEpsonUSBPrinter::CarregarFuncoes() {
  if (Initialized() || (lib_ && !libPropria_))
    return;
  auto dll = std::make_unique<EpsonNFDll>();
  dll->iniciaPorta = reinterpret_cast<EpsonNFDll::FnPorta>(CarregarFuncao("IniciaPorta"));
  dll->fechaPorta = reinterpret_cast<EpsonNFDll::FnVoid>(CarregarFuncao("FechaPorta"));
  dll->comandoTX = reinterpret_cast<EpsonNFDll::FnTX>(CarregarFuncao("ComandoTX"));
  dll->leStatus = reinterpret_cast<EpsonNFDll::FnVoid>(CarregarFuncao("Le_Status"));
  dll->leStatusGaveta = reinterpret_cast<EpsonNFDll::FnVoid>(CarregarFuncao("Le_Status_Gaveta"));
  dll->leStatusSlip = reinterpret_cast<EpsonNFDll::FnBuf>(CarregarFuncao("Le_Status_Slip"));
  dll->leModelo = reinterpret_cast<EpsonNFDll::FnBuf>(CarregarFuncao("LeModelo"));
  dll->leNumeroSerie = reinterpret_cast<EpsonNFDll::FnBuf>(CarregarFuncao("LeNumeroSerie"));
  dll->leMICR = reinterpret_cast<EpsonNFDll::FnBuf>(CarregarFuncao("LeMICR"));
  lib_ = std::move(dll);
  libPropria_ = true;
}

void TEpsonUSBPrinter::DescarregarFuncoes() {
  if (libPropria_) {
    lib_.reset();
    libPropria_ = false;
  }
  TVORuPosPrinterHook::DescarregarFuncoes();
}

void TEpsonUSBPrinter::Init() {
  if (Initialized())
    return;
  TVORuPosPrinterHook::Init();
  FStatusToRead = 0;
  FInfoToRead = ' ';
  FModelo.clear();
}

void TEpsonUSBPrinter::Open(const QString &APort) {
  if (Connected())
    return;
  try {
    TVORuPosPrinterHook::Open(APort);
    if (lib_->IniciaPorta(fpPort.toLatin1()) != 1)
      throw EVORuPosPrinterHook(QStringLiteral("Erro ao Abrir porta %1 da impressora %2").arg(fpPort, fpPrinterName));
  } catch (...) {
    fpConnected = false;
    fpPort.clear();
    throw;
  }
}

void TEpsonUSBPrinter::Close() {
  if (!Connected())
    return;
  if (lib_->FechaPorta() != 1)
    throw EVORuPosPrinterHook(QStringLiteral("Erro ao Fechar a porta %1 da impressora %2").arg(fpPort, fpPrinterName));
  TVORuPosPrinterHook::Close();
}

void TEpsonUSBPrinter::WriteData(const QByteArray &AData) {
  VerificarConectada();
  if (AData.startsWith("\x10\x04")) {
    FStatusToRead = AData.size() > 2 ? uint8_t(AData[2]) : 0;
    return;
  }
  if (AData.startsWith("\x1D\x49")) {
    FInfoToRead = AData.size() > 2 ? AData[2] : ' ';
    return;
  }
  if (AData.startsWith("\x1C\x62")) {
    FInfoToRead = 'b';
    return;
  }
  if (lib_->ComandoTX(AData) != 1)
    throw EVORuPosPrinterHook(
        QStringLiteral("Erro ao Enviar Dados para porta %1 da impressora %2").arg(fpPort, fpPrinterName));
}

QString TEpsonUSBPrinter::modelo() {
  if (FModelo.isEmpty()) {
    QByteArray b(32, ' ');
    if (lib_->LeModelo(b) == 1)
      FModelo = QString::fromLatin1(b).trimmed();
  }
  return FModelo;
}

QByteArray TEpsonUSBPrinter::ReadData(int, int) {
  VerificarConectada();
  if (FStatusToRead != 0) {
    const int pedido = FStatusToRead;
    FStatusToRead = 0;
    uint8_t s = 0;
    switch (pedido) {
    case 1:
      if (lib_->Le_Status_Gaveta() == 2)
        s |= 0x04;
      break;
    case 2:
      switch (lib_->Le_Status()) {
      case 0: s |= 0x40; break;
      case 9: s |= 0x04; break;
      case 32: s |= 0x20; break;
      default: break;
      }
      break;
    case 4:
      switch (lib_->Le_Status()) {
      case 5: s |= 0x04; break;
      case 32: s |= 0x40; break;
      default: break;
      }
      break;
    case 5: {
      QByteArray b(4, ' ');
      lib_->Le_Status_Slip(b);
      s = 0x06;
      if (b[0] == '1')
        s |= 0x08;
      if (b[1] != '1')
        s |= 0x20;
      if (b[2] != '1')
        s |= 0x40;
      break;
    }
    default:
      // A request the library cannot answer gets no answer: a zero byte would
      // read as a status (bits tested clear become flags) the printer never gave.
      return {};
    }
    return QByteArray(1, char(s));
  }
  if (FInfoToRead != ' ') {
    const char pedido = FInfoToRead;
    FInfoToRead = ' ';
    switch (pedido) {
    case '2': return QByteArray(1, modelo().contains(QLatin1String("H6000")) ? '\x0A' : '\x02');
    case 'A': return "A";
    case 'B': return "_EPSON";
    case 'C': return modelo().toLatin1();
    case 'D': {
      QByteArray b(32, ' ');
      return lib_->LeNumeroSerie(b) == 1 ? b.trimmed() : QByteArray();
    }
    default: return {};
    }
  }
  return {};
}

// ---- Elgin

namespace {

class ElginHprtDll : public ElginHprtBiblioteca {
public:
  using FnCriar = int (*)(void **, const wchar_t *);
  using FnAbrir = int (*)(void *, const wchar_t *);
  using FnFechar = int (*)(void *);
  using FnIO = int (*)(void *, unsigned char *, unsigned, unsigned char *, unsigned, unsigned *);
  FnCriar criar = nullptr;
  FnAbrir abrir = nullptr;
  FnFechar fechar = nullptr;
  FnIO io = nullptr;

  int PrtPrinterCreatorW(void **printer, const QString &modelo) override {
    return criar(printer, modelo.toStdWString().c_str());
  }
  int PrtPortOpenW(void *printer, const QString &porta) override { return abrir(printer, porta.toStdWString().c_str()); }
  int PrtPortClose(void *printer) override { return fechar(printer); }
  int PrtDirectIO(void *printer, const QByteArray &escrever, QByteArray *ler) override {
    QByteArray w = escrever;
    unsigned lidos = 0;
    if (!ler)
      return io(printer, reinterpret_cast<unsigned char *>(w.data()), unsigned(w.size()), nullptr, 0, &lidos);
    ler->resize(1024);
    const int r = io(printer, nullptr, 0, reinterpret_cast<unsigned char *>(ler->data()), 1024, &lidos);
    ler->resize(std::min<unsigned>(lidos, 1024));
    return r;
  }
};

} // namespace

TElginUSBPrinter::TElginUSBPrinter(std::unique_ptr<ElginHprtBiblioteca> biblioteca) : lib_(std::move(biblioteca)) {
  fpPrinterName = QStringLiteral("ELGIN");
  fpLibName = QStringLiteral("HprtPrinter.dll");
}

TElginUSBPrinter::~TElginUSBPrinter() {
  try {
    Shutdown();
  } catch (...) {
  }
}

bool TElginUSBPrinter::CanInitilize() { return BibliotecaDisponivel(QStringLiteral("HprtPrinter.dll")); }

void TElginUSBPrinter::CarregarFuncoes() {
  if (FPrinter || (lib_ && !libPropria_))
    return;
  auto dll = std::make_unique<ElginHprtDll>();
  dll->criar = reinterpret_cast<ElginHprtDll::FnCriar>(CarregarFuncao("PrtPrinterCreatorW"));
  dll->abrir = reinterpret_cast<ElginHprtDll::FnAbrir>(CarregarFuncao("PrtPortOpenW"));
  dll->fechar = reinterpret_cast<ElginHprtDll::FnFechar>(CarregarFuncao("PrtPortClose"));
  dll->io = reinterpret_cast<ElginHprtDll::FnIO>(CarregarFuncao("PrtDirectIO"));
  lib_ = std::move(dll);
  libPropria_ = true;
}

void TElginUSBPrinter::DescarregarFuncoes() {
  if (libPropria_) {
    lib_.reset();
    libPropria_ = false;
  }
  TVORuPosPrinterHook::DescarregarFuncoes();
}

void TElginUSBPrinter::Init() {
  if (FPrinter)
    return;
  try {
    TVORuPosPrinterHook::Init();
    void *h = nullptr;
    const int r = lib_->PrtPrinterCreatorW(&h, QStringLiteral("i7"));
    if (r != 0)
      throw EVORuPosPrinterHook(QStringLiteral("Erro ao criar instância do Objeto da impressora ELGIN: %1").arg(r));
    FPrinter = h;
  } catch (...) {
    fpInitialized = false;
    FPrinter = nullptr;
    throw;
  }
}

void TElginUSBPrinter::Shutdown() {
  if (fpInitialized || FPrinter) {
    fpInitialized = true;
    try {
      if (Connected())
        Close();
    } catch (...) {
    }
    DescarregarFuncoes();
    fpInitialized = false;
  }
  FPrinter = nullptr;
}

void TElginUSBPrinter::Open(const QString &APort) {
  if (Connected())
    return;
  try {
    TVORuPosPrinterHook::Open(APort);
    if (lib_->PrtPortOpenW(FPrinter, fpPort) != 0)
      throw EVORuPosPrinterHook(QStringLiteral("Erro ao Abrir porta %1 da impressora %2").arg(fpPort, fpPrinterName));
  } catch (...) {
    fpConnected = false;
    fpPort.clear();
    throw;
  }
}

void TElginUSBPrinter::Close() {
  if (!Connected())
    return;
  if (lib_->PrtPortClose(FPrinter) != 0)
    throw EVORuPosPrinterHook(QStringLiteral("Erro ao Fechar a porta %1 da impressora %2").arg(fpPort, fpPrinterName));
  TVORuPosPrinterHook::Close();
}

void TElginUSBPrinter::WriteData(const QByteArray &AData) {
  VerificarConectada();
  lib_->PrtDirectIO(FPrinter, AData, nullptr);
}

QByteArray TElginUSBPrinter::ReadData(int, int) {
  VerificarConectada();
  QByteArray r;
  lib_->PrtDirectIO(FPrinter, {}, &r);
  return r;
}

} // namespace pos
