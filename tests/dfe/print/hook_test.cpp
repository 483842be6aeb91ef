// Vendor-library printers: the registry, the component's binding, and the
// Epson library's status emulation over a fake library.
#include "dfe/print/voruescposhook.h"
#include "posfixture.h"

using namespace pos;
using postest::H;
using postest::mostrar;

namespace {

class EpsonNFFalsa : public EpsonNFBiblioteca {
public:
  QByteArray enviado, porta;
  int status = 24, gaveta = 2, abrir = 1;
  QByteArray slip = "101 ", modeloNome = "TM-H6000IV", serie = "ABC123";
  int IniciaPorta(const QByteArray &p) override {
    porta = p;
    return abrir;
  }
  int FechaPorta() override { return 1; }
  int ComandoTX(const QByteArray &d) override {
    enviado += d;
    return 1;
  }
  int Le_Status() override { return status; }
  int Le_Status_Slip(QByteArray &b) override {
    b = slip;
    return 1;
  }
  int Le_Status_Gaveta() override { return gaveta; }
  int LeModelo(QByteArray &b) override {
    b = modeloNome.leftJustified(32, ' ');
    return 1;
  }
  int LeNumeroSerie(QByteArray &b) override {
    b = serie.leftJustified(32, ' ');
    return 1;
  }
};

EpsonNFFalsa *ultimaFalsa = nullptr;

class HookRegistrado : public ::testing::Test {
protected:
  void SetUp() override {
    RegistrarPosPrinterHook({QStringLiteral("TEpsonUSBPrinterTeste"), QStringLiteral("EPSONTESTE"),
                             [] { return true; }, [] {
                               auto lib = std::make_unique<EpsonNFFalsa>();
                               ultimaFalsa = lib.get();
                               return std::unique_ptr<TVORuPosPrinterHook>(
                                   std::make_unique<TEpsonUSBPrinter>(std::move(lib)));
                             }});
  }
  void TearDown() override { RemoverPosPrinterHook(QStringLiteral("TEpsonUSBPrinterTeste")); }
};

TEST(HookRegistro, BibliotecasDoFabricanteIndisponiveisAqui) {
  const auto hooks = PosPrinterHooks();
  ASSERT_GE(hooks.size(), 2);
  EXPECT_EQ(hooks[0].Brand, QStringLiteral("ELGIN"));
  EXPECT_EQ(hooks[1].Brand, QStringLiteral("EPSON"));
  EXPECT_FALSE(hooks[0].CanInitilize());
  EXPECT_FALSE(hooks[1].CanInitilize());
  RegistrarPosPrinterHook(hooks[0]);
  EXPECT_EQ(PosPrinterHooks().size(), hooks.size());

  TVORuPosPrinter p;
  p.SetPorta(QStringLiteral("USB"));
  try {
    p.Ativar();
    FAIL();
  } catch (const EPosPrinterException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Nenhuma biblioteca de modo USB encontrada"));
  }
  p.SetPorta(QStringLiteral("USB:xyz"));
  try {
    p.Ativar();
    FAIL();
  } catch (const EPosPrinterException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Marca XYZ, não tem suporte em modo USB"));
  }
  // The maker's library cannot be loaded: Init says which export failed.
  p.SetPorta(QStringLiteral("USB:EPSON"));
  try {
    p.Ativar();
    FAIL();
  } catch (const EVORuPosPrinterHook &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Erro ao carregar a função: IniciaPorta na Biblioteca: InterfaceEpsonNF.dll"));
  }
  EXPECT_FALSE(p.Ativo());
}

TEST_F(HookRegistrado, ImprimeELeStatusPelaBiblioteca) {
  TVORuPosPrinter p;
  p.SetPorta(QStringLiteral("USB:epsonteste"));
  p.Device().TimeOut = 50;
  p.Ativar();
  ASSERT_NE(p.Hook(), nullptr);
  EXPECT_EQ(p.Modelo(), ppEscPosEpson);
  EXPECT_EQ(ultimaFalsa->porta, QByteArray("USB"));
  p.Imprimir(QStringLiteral("<n>x</n>"));
  EXPECT_EQ(mostrar(ultimaFalsa->enviado), mostrar(H("1B32 1B7402 1B2108") + "x" + H("1B2100")));
  // H6000: cheque station, so the slip requests are asked too.
  EXPECT_EQ(p.TemCheque(), 1);
  EXPECT_EQ(p.TemGuilhotina(), 1);
  ultimaFalsa->status = 32;
  ultimaFalsa->gaveta = 0;
  ultimaFalsa->slip = "011 ";
  const TVORuPosPrinterStatus st = p.LerStatusImpressora();
  EXPECT_TRUE(st.contem(stSemPapel));
  EXPECT_TRUE(st.contem(stGavetaAberta));
  EXPECT_FALSE(st.contem(stErroLeitura));
  // Bit 2 of the slip byte (06) is set: no slip flag; "0" first: not waiting.
  EXPECT_FALSE(st.contem(stSlip));
  EXPECT_FALSE(st.contem(stAguardandoSlip));
  // DLE EOT 8 (MICR) has no library call: no answer, so no made-up MICR flag.
  EXPECT_FALSE(st.contem(stMICR));
  const QString info = p.LerInfoImpressora();
  EXPECT_TRUE(info.contains(QStringLiteral("Fabricante=EPSON")));
  EXPECT_TRUE(info.contains(QStringLiteral("Modelo=TM-H6000IV")));
  EXPECT_TRUE(info.contains(QStringLiteral("Serial=ABC123")));
  p.Desativar();
}

TEST_F(HookRegistrado, ControlePortaNaoFechaAPortaNoMeioDaLeitura) {
  TVORuPosPrinter p;
  p.SetPorta(QStringLiteral("USB:EPSONTESTE"));
  p.Device().TimeOut = 50;
  p.ControlePorta = true;
  p.Ativar();
  // The capabilities are read inside the status read (cheque station: slip requests follow).
  const TVORuPosPrinterStatus st = p.LerStatusImpressora();
  EXPECT_FALSE(st.contem(stErroLeitura));
  EXPECT_TRUE(st.contem(stAguardandoSlip)); // slip "101": waiting for a cheque
  EXPECT_FALSE(p.Device().Ativo());
}

TEST_F(HookRegistrado, ChequeQueNaoPodeSeguirAvisa) {
  TVORuPosPrinter p;
  p.SetPorta(QStringLiteral("USB:EPSONTESTE"));
  p.Device().TimeOut = 50;
  p.Ativar();
  ASSERT_EQ(p.TemCheque(), 1);
  ASSERT_EQ(p.TemMICR(), 1);
  ultimaFalsa->slip = "011 "; // no cheque waiting in the station
  ultimaFalsa->enviado.clear();
  try {
    p.ImprimirCheque(341, 10, QDateTime::currentDateTime(), QStringLiteral("X"), QStringLiteral("Y"), QString(), true,
                     1);
    FAIL();
  } catch (const EPosPrinterException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Cheque não impresso: a impressora não recebeu o cheque"));
  }
  // The load command went; no field did.
  EXPECT_TRUE(ultimaFalsa->enviado.contains(H("1C6130 01")));
  EXPECT_FALSE(ultimaFalsa->enviado.contains("#10,00#"));
}

TEST(HookEpson, EmulacaoDeStatus) {
  auto lib = std::make_unique<EpsonNFFalsa>();
  EpsonNFFalsa *f = lib.get();
  TEpsonUSBPrinter h(std::move(lib));
  EXPECT_THROW(h.WriteData("x"), EVORuPosPrinterHook);
  h.Init();
  h.Init();
  h.Open(QStringLiteral("dll:qualquer"));
  EXPECT_EQ(h.Porta(), QStringLiteral("USB"));
  struct {
    QByteArray pedido;
    int status;
    QByteArray resposta;
  } casos[] = {{H("100402"), 0, H("40")},  {H("100402"), 9, H("04")},  {H("100402"), 32, H("20")},
               {H("100404"), 5, H("04")},  {H("100404"), 32, H("40")}, {H("100402"), 24, H("00")},
               {H("100403"), 0, QByteArray()}, {H("1D4942"), 0, "_EPSON"}, {H("1C62"), 0, QByteArray()}};
  for (const auto &c : casos) {
    f->status = c.status;
    h.WriteData(c.pedido);
    EXPECT_EQ(mostrar(h.ReadData(1, 10)), mostrar(c.resposta)) << mostrar(c.pedido) << " " << c.status;
  }
  EXPECT_TRUE(f->enviado.isEmpty()); // requests never reach the printer as data
  h.Close();
  TEpsonUSBPrinter outro(std::make_unique<EpsonNFFalsa>());
  outro.Init();
  outro.Open(QStringLiteral("COM3"));
  EXPECT_EQ(outro.Porta(), QStringLiteral("COM3"));
}

} // namespace

namespace {

class ElginHprtFalsa : public ElginHprtBiblioteca {
public:
  int criar = 0, abrir = 0;
  QByteArray escrito, resposta = "\x12";
  QString porta;
  int handle = 7;
  int PrtPrinterCreatorW(void **printer, const QString &modelo) override {
    EXPECT_EQ(modelo, QStringLiteral("i7"));
    if (criar == 0)
      *printer = &handle;
    return criar;
  }
  int PrtPortOpenW(void *, const QString &p) override {
    porta = p;
    return abrir;
  }
  int PrtPortClose(void *) override { return 0; }
  int PrtDirectIO(void *printer, const QByteArray &w, QByteArray *r) override {
    EXPECT_EQ(printer, &handle);
    escrito += w;
    if (r)
      *r = resposta;
    return 0;
  }
};

TEST(HookElgin, BibliotecaFalsa) {
  auto lib = std::make_unique<ElginHprtFalsa>();
  ElginHprtFalsa *f = lib.get();
  TElginUSBPrinter h(std::move(lib));
  EXPECT_THROW(h.Open(QStringLiteral("USB")), EVORuPosPrinterHook); // not initialised
  h.Init();
  EXPECT_TRUE(h.Initialized());
  h.Open(QStringLiteral("usb"));
  EXPECT_EQ(f->porta, QStringLiteral("USB"));
  h.WriteData("abc");
  EXPECT_EQ(f->escrito, QByteArray("abc"));
  EXPECT_EQ(h.ReadData(1, 10), QByteArray("\x12"));
  h.Close();
  EXPECT_THROW(h.WriteData("x"), EVORuPosPrinterHook);

  auto ruim = std::make_unique<ElginHprtFalsa>();
  ruim->criar = 5;
  TElginUSBPrinter h2(std::move(ruim));
  try {
    h2.Init();
    FAIL();
  } catch (const EVORuPosPrinterHook &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Erro ao criar instância do Objeto da impressora ELGIN: 5"));
  }
  EXPECT_FALSE(h2.Initialized());
}

} // namespace
