// One byte table per further dialect: the commands that set it apart.
#include "dfe/print/voruescdialetos.h"
#include "fakes/fakeposprinter.h"
#include "posfixture.h"

using namespace pos;
using postest::H;
using postest::mostrar;

namespace {

struct CasoDialeto {
  TVORuPosPrinterModelo modelo;
  const char *modeloStr;
  // Each a text decoded through the component and the bytes it must give.
  std::vector<std::pair<const char *, QByteArray>> tags;
};

class Dialetos : public ::testing::TestWithParam<CasoDialeto> {};

TEST_P(Dialetos, ComandosProprios) {
  const CasoDialeto &c = GetParam();
  TVORuPosPrinter p;
  p.SetModelo(c.modelo);
  p.LinhasEntreCupons = 0;
  ASSERT_EQ(p.Modelo(), c.modelo);
  EXPECT_EQ(p.PosPrinter()->ModeloStr, QString::fromLatin1(c.modeloStr));
  for (const auto &[texto, bytes] : c.tags)
    EXPECT_EQ(mostrar(p.DecodificarTagsFormatacao(texto)), mostrar(bytes)) << c.modeloStr << " " << texto;
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, Dialetos,
    ::testing::Values(
        CasoDialeto{ppEscEpsonP2,
                    "EscEpsonP2",
                    {{"</zera>", H("1B400F 1B32")},
                     {"<e>x</e>", H("1B5731") + "x" + H("1B5730")},
                     {"<ean13>123</ean13><ce>a</ce></corte_total>", "123a"}}},
        CasoDialeto{ppEscBematech,
                    "EscBematech",
                    {{"</zera>", H("1B40 1DF92000 1B32 1B7402")},
                     {"<qrcode_largura>3</qrcode_largura><qrcode_error>2</qrcode_error><qrcode>AB</qrcode>",
                      H("1D6B51 02 06 00 01 0200") + "AB"},
                     {"<abre_gaveta>2</abre_gaveta>", H("1B80C8")},
                     {"</abre_gaveta>", H("1B76C8")},
                     {"<code128>AB</code128>", H("1D7702 1D6832 1D4800 1D6B49 02") + "AB"},
                     {"</corte_total></corte_parcial></beep>", H("1B77 1B6D 1B28410400010201 00")},
                     {"<a>x", H("1B6401") + "x"}}},
        CasoDialeto{ppEscVox,
                    "EscElgin",
                    {{"<qrcode_tipo>2</qrcode_tipo><qrcode_largura>4</qrcode_largura><qrcode_error>3</qrcode_error>"
                      "<qrcode>AB</qrcode>",
                      H("1D6F00 04 00 02 1D6B0B") + "HA,AB" + H("00")},
                     {"<abre_gaveta>2</abre_gaveta>", H("1B766EC8")},
                     {"</zera>", H("1B40 1DF92000 1B32 1B7402")}}},
        CasoDialeto{ppEscDaruma,
                    "EscDaruma",
                    {{"<barra_largura>1</barra_largura><barra_altura>30</barra_altura><ean8>1234567</ean8>",
                      H("1B62 02 02 32 00") + "1234567" + H("00")},
                     {"<qrcode_largura>9</qrcode_largura><qrcode>AB</qrcode>", H("1B81 0400 07 00") + "AB"},
                     {"</abre_gaveta></logo><ce>x</ce>", H("1B70 16081609") + QByteArray(23, ' ') + "x" +
                                                              QByteArray(24, ' ')},
                     {"</zera>", H("1B40 1BC6") + QByteArray(30, 'X') + "1" + QByteArray(9, 'X') + H("1B32")}}},
        CasoDialeto{ppEscDiebold,
                    "EscDiebold",
                    {{"<qrcode>AB</qrcode>", H("1B286B0300314230 1B286B0300314304 1B286B0300314530 1B286B0500315030") +
                                                 "AB" + H("1B286B0300315130")},
                     {"<logo_kc1>49</logo_kc1><logo_kc2>50</logo_kc2></logo>", H("1D303909")},
                     {"<e>x</e>", H("1B2120") + "x" + H("1B2100")}}},
        CasoDialeto{ppCustomPos,
                    "EscCustomPos",
                    {{"<qrcode>AB</qrcode>", H("1D286B03003141 00 1D286B03003142 04 1D286B03003145 00 "
                                               "1D286B0500315031") +
                                                 "AB" + H("1D286B0300315131")},
                     {"<i>x</i>", H("1B2140") + "x" + H("1B2100")},
                     {"</corte_total></beep><mp>", H("1B69")}}},
        CasoDialeto{ppEscPosStar,
                    "EscPosStar",
                    {{"<abre_gaveta>1</abre_gaveta>", H("10140100 06")},
                     {"</zera>", H("1B40 1B32 1C2E 1B7402")},
                     {"</beep>", H("1B1D0701 0205")}}},
        CasoDialeto{ppEscZJiang,
                    "EscZJiang",
                    {{"</corte_total></corte_parcial>", H("1D5601 1D5601")},
                     {"<qrcode_largura>12</qrcode_largura><qrcode_error>1</qrcode_error><qrcode>AB</qrcode>",
                      H("1B5A00") + "M" + H("08 0200") + "AB"},
                     {"<mp></mp_configurar>", QByteArray()}}},
        CasoDialeto{ppEscGPrinter, "EscGPrinter", {{"</beep>", H("1B420103")}}},
        CasoDialeto{ppEscDatecs,
                    "EscDatecs",
                    {{"<qrcode_error>3</qrcode_error><qrcode>AB</qrcode>", H("1D5300 1D5106 04 04 0200") + "AB"},
                     {"</beep>", H("07")}}},
        CasoDialeto{ppEscSunmi,
                    "EscSunmi",
                    {{"</fb>x", H("1B2101") + "x"},
                     {"<qrcode>AB</qrcode>", H("1D286B040031410000 1D286B0300314304 1D286B0300314530 "
                                               "1D286B0500315030") +
                                                 "AB" + H("1D286B0300315130")},
                     {"</logo></zera>", H("1B401B4D00 1B32 1C2E1B7402")}}}),
    [](const auto &info) { return std::string(info.param.modeloStr); });

TEST(Dialetos, LogosRecusados) {
  struct {
    TVORuPosPrinterModelo modelo;
    const char *mensagem;
  } casos[] = {{ppEscBematech, "Bematech apenas aceitas KeyCode1=1, KeyCode2=0"},
               {ppEscZJiang, "EscZJiang apenas aceitas KeyCode1=1, KeyCode2=0"},
               {ppEscDatecs, "EscDatecs apenas aceitas KeyCode1=1, KeyCode2=0"},
               {ppCustomPos, "Comando GravarLogoRasterStr ainda não suportado na CustomPos"}};
  for (const auto &c : casos) {
    TVORuPosPrinter p;
    p.SetModelo(c.modelo);
    try {
      p.PosPrinter()->ComandoGravarLogoRasterStr(H("FF"), 8, 1);
      ADD_FAILURE() << c.mensagem;
    } catch (const EPosPrinterException &e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
    }
  }
  // The Epson-derived printers that refuse NV graphics still print with FS p.
  TVORuPosPrinter p;
  p.SetModelo(ppEscZJiang);
  p.ConfigLogo.KeyCode1 = 1;
  p.ConfigLogo.KeyCode2 = 0;
  EXPECT_EQ(p.PosPrinter()->ComandoLogo(), H("1C700100"));
}

TEST(Dialetos, DarumaQRCodeGrandeAjustaModulo) {
  TVORuPosPrinter p;
  p.SetModelo(ppEscDaruma);
  p.ConfigQRCode.SetLarguraModulo(3);
  const QByteArray r = p.PosPrinter()->ComandoQrCode(QByteArray(300, 'x'));
  EXPECT_EQ(mostrar(r.left(6)), mostrar(H("1B81 2E01 03") + "M"));
  EXPECT_EQ(p.ConfigQRCode.LarguraModulo(), 4);
  EXPECT_EQ(p.ColunasFonteCondensada(), int(48 / 0.8421));
}

TEST(Dialetos, StatusBematechCurtoEhErroDeLeitura) {
  // The fake answers nothing to 1D F8 31: the Bematech reading fails as a read error.
  fakes::FakePosPrinter fake;
  TVORuPosPrinter p;
  p.SetModelo(ppEscBematech);
  p.SetPorta(fake.porta());
  p.Device().TimeOut = 50;
  p.Ativar();
  TVORuPosPrinterStatus st;
  p.PosPrinter()->LerStatus(st);
  EXPECT_TRUE(st.contem(stErroLeitura));
}

} // namespace
