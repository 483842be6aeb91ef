// Port names to port kinds, and the port kinds that work without hardware.
#include "platform/device/vorudevice.h"
#include "support/tempdir.h"

#include <QFile>

using namespace device;

namespace {

TEST(Porta, NomesParaTipos) {
  struct {
    const char *nome;
    TipoDevice tipo;
  } casos[] = {
      {"COM1", TipoDevice::dtSerial},         {"com12", TipoDevice::dtSerial},
      {"/dev/ttyUSB0", TipoDevice::dtSerial}, {"/dev/pts/3", TipoDevice::dtSerial},
      {"LPT1", TipoDevice::dtParallel},       {"/dev/lp0", TipoDevice::dtParallel},
      {"/dev/usb/lp0", TipoDevice::dtUSB},    {"TCP:192.168.0.10:9100", TipoDevice::dtTCP},
      {"RAW:Elgin_i9", TipoDevice::dtRawPrinter}, {"USB", TipoDevice::dtHook},
      {"USB:Elgin", TipoDevice::dtHook},      {"/tmp/cupom.txt", TipoDevice::dtFile},
      {"", TipoDevice::dtNenhum},
  };
  for (const auto &c : casos)
    EXPECT_EQ(tipoDaPorta(QString::fromLatin1(c.nome)), c.tipo) << c.nome;
}

class PortaArquivo : public TempDirTest {};

TEST_F(PortaArquivo, EscreveAnexandoESemLeitura) {
  TVORuDevice d;
  d.SetPorta(path(QStringLiteral("saida.prn")));
  d.Ativar();
  d.EnviaString("abc");
  d.Desativar();
  d.Ativar();
  d.EnviaString("def");
  EXPECT_EQ(d.LeString(1, 10), QByteArray());
  d.Desativar();
  EXPECT_EQ(readFile(QStringLiteral("saida.prn")), QByteArray("abcdef"));
}

TEST(PortaErros, MensagensDeFalha) {
  TVORuDevice d;
  EXPECT_THROW(d.EnviaString("x"), EVORuDeviceException); // not active
  d.SetPorta(QStringLiteral("TCP:127.0.0.1:1"));          // nothing listens there
  EXPECT_THROW(d.Ativar(), EVORuDeviceException);
  d.SetPorta(QStringLiteral("TCP:semporta"));
  EXPECT_THROW(d.Ativar(), EVORuDeviceException);
  // A queue name that lp would read as an option is refused before lp runs.
  d.SetPorta(QStringLiteral("RAW:-o"));
  EXPECT_THROW(d.Ativar(), EVORuDeviceException);
  d.SetPorta(QStringLiteral("/nao/existe/pasta/x.prn"));
  EXPECT_THROW(d.Ativar(), EVORuDeviceException);
}

TEST(PortaSerial, ParametrosNoLog) {
  TVORuDevice d;
  d.Serial.Baud = 115200;
  d.Serial.HardFlow = true;
  EXPECT_EQ(d.ParamsString(), QStringLiteral("BAUD=115200 DATA=8 PARITY=N STOP=1 HANDSHAKE=RTS/CTS"));
}

} // namespace
