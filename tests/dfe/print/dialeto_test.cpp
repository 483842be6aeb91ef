// The dialect base (plain text) and the Epson ESC/POS byte tables.
#include "dfe/print/voruescposepson.h"
#include "platform/device/codepages.h"
#include "posfixture.h"

using namespace pos;
using postest::H;
using postest::mostrar;

namespace {

TEST(DialetoTexto, OperacoesDaBase) {
  TVORuPosPrinter p;
  TVORuPosPrinterClass &d = *p.PosPrinter();
  EXPECT_EQ(d.ModeloStr, QStringLiteral("Texto"));
  EXPECT_EQ(d.ComandoPuloLinhas(3), QByteArray(" \n \n \n"));
  EXPECT_EQ(d.ComandoPuloLinhas(0), QByteArray());
  EXPECT_EQ(d.ComandoEspacoEntreLinhas(30), QByteArray()); // no spacing command in the table
  EXPECT_EQ(d.ComandoQrCode("abc"), QByteArray("abc"));
  EXPECT_EQ(d.ComandoCodBarras(QStringLiteral("<ean13>"), "123"), QByteArray("123"));
  EXPECT_EQ(d.ComandoInicializa(), QByteArray());
  EXPECT_EQ(d.Cmd.PuloDeLinha, H("0A"));
  EXPECT_EQ(d.Cmd.PuloDePagina, H("0C"));
  EXPECT_EQ(d.RazaoColunaFonte.Condensada, 1.0);
  EXPECT_EQ(p.ColunasFonteCondensada(), 48);
}

TEST(DialetoTexto, QRCodeLimitaFaixas) {
  struct {
    int tipo, largura, nivel;
    int eTipo, eLargura, eNivel;
  } casos[] = {{0, 20, 5, 1, 16, 3}, {3, 0, -1, 2, 1, 0}, {1, 7, 2, 1, 7, 2}};
  for (const auto &c : casos) {
    TVORuConfigQRCode q;
    q.SetTipo(c.tipo);
    q.SetLarguraModulo(c.largura);
    q.SetErrorLevel(c.nivel);
    EXPECT_EQ(q.Tipo(), c.eTipo);
    EXPECT_EQ(q.LarguraModulo(), c.eLargura);
    EXPECT_EQ(q.ErrorLevel(), c.eNivel);
  }
}

TEST(EscPos, CodigosDeBarras) {
  struct {
    const char *tag;
    QByteArray dados;
    bool mostrar;
    int largura, altura;
    QByteArray esperado;
  } casos[] = {
      {"<code128c>", "12345", false, 0, 0, H("1D7702 1D6832 1D4800 1D6B49 05 7B4301172D")},
      {"<code128>", "{Babc", false, 0, 0, H("1D7702 1D6832 1D4800 1D6B49 05") + "{Babc"},
      {"<code128a>", "AB", true, 9, 300, H("1D7704 1D68FF 1D4802 1D6B49 04") + "{AAB"},
      {"<upca>", "12345678901", false, 1, 1, H("1D7701 1D6801 1D4800 1D6B41 0B") + "12345678901"},
      {"<codabar>", "A12B", false, 0, 0, H("1D7702 1D6832 1D4800 1D6B47 04") + "A12B"},
      {"<std>", "123", false, 0, 0, QByteArray("123")}, // not an Epson symbology: data as text
  };
  for (const auto &c : casos)
    EXPECT_EQ(mostrar(MontarCodBarrasEscPos(QString::fromLatin1(c.tag), c.dados, c.mostrar, c.largura, c.altura)),
              mostrar(c.esperado))
        << c.tag;
  // Without code sets the "{C" goes and the length follows the data.
  EXPECT_EQ(mostrar(MontarCodBarrasSemCodeSet(QStringLiteral("<code128c>"), "12345", false, 0, 0)),
            mostrar(H("1D7702 1D6832 1D4800 1D6B49 05") + "12345"));
}

TEST(EscPos, QRCodeCabecalhos) {
  TVORuPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  const QByteArray dados(300, 'x');
  const QByteArray r = p.PosPrinter()->ComandoQrCode(dados);
  EXPECT_EQ(mostrar(r.left(25)), mostrar(H("1D286B0400314132 00 1D286B0300314304 1D286B03003145 30")));
  EXPECT_EQ(mostrar(r.mid(25, 8)), mostrar(H("1D286B2F01315030")));
  EXPECT_EQ(r.mid(33, 300), dados);
  EXPECT_EQ(mostrar(r.mid(333)), mostrar(H("1D286B0300315130")));
}

TEST(EscPos, ImagensELogos) {
  TVORuPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  auto *d = static_cast<TVORuEscPosEpson *>(p.PosPrinter());
  // Raster over 65535 bytes: GS 8 L with a four-byte length.
  const QByteArray grande(70000, '\x55');
  QByteArray r = d->ComandoImprimirImagemRasterStr(grande, 560, 1000);
  EXPECT_EQ(mostrar(r.left(7)), mostrar(H("1D384C") + LE4(70000 + 10)));
  EXPECT_EQ(mostrar(r.mid(7, 10)), mostrar(H("307030010131 3002 E803")));
  EXPECT_EQ(mostrar(r.right(7)), mostrar(H("1D284C02003032")));
  // Small one: GS ( L.
  r = d->ComandoImprimirImagemRasterStr(H("F0"), 8, 1);
  EXPECT_EQ(mostrar(r), mostrar(H("1D284C0B00 307030010131 0800 0100 F0 1D284C02003032")));
  // NV logo: print, store, erase.
  p.ConfigLogo.KeyCode1 = 0x30;
  p.ConfigLogo.KeyCode2 = 0x31;
  p.ConfigLogo.FatorX = 2;
  EXPECT_EQ(mostrar(d->ComandoLogo()), mostrar(H("1D284C0600 3045 3031 0201")));
  EXPECT_EQ(mostrar(d->ComandoGravarLogoRasterStr(H("FF"), 8, 1)),
            mostrar(H("1D284C0D00 304330 3031 01 0800 0100 31 FF 01")));
  EXPECT_EQ(mostrar(d->ComandoApagarLogo()), mostrar(H("1D284C0400 3042 3031")));
  p.ConfigLogo.KeyCode1 = 10;
  try {
    d->ComandoLogo();
    FAIL();
  } catch (const EPosPrinterException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("KeyCode1 deve estar entre 32 a 126"));
  }
  // Older commands: key code "1" is logo 1.
  p.ConfigLogo.KeyCode1 = 0x31;
  p.ConfigLogo.KeyCode2 = 0;
  p.ConfigLogo.FatorX = 1;
  p.ConfigLogo.FatorY = 3;
  EXPECT_EQ(mostrar(d->ComandoLogo()), mostrar(H("1C700102")));
  // FS q: x in units of 8 dots, y bytes per column, x*y*8 data bytes.
  EXPECT_EQ(mostrar(d->ComandoGravarLogoRasterStr(H("80 80"), 2, 2)),
            mostrar(H("1C7101 0100 0100 C0") + QByteArray(7, '\0')));
  p.ConfigLogo.KeyCode1 = 0x32;
  EXPECT_THROW(d->ComandoApagarLogo(), EPosPrinterException);
  // Column bands when KeyCode2 is 0: ESC 3 16, one band of 24 dots, line feed, back to the default spacing.
  p.ConfigLogo.KeyCode2 = 0;
  r = d->ComandoImprimirImagemRasterStr(H("80"), 1, 1);
  EXPECT_EQ(mostrar(r), mostrar(H("1B3310 1B2A21 0100 800000 0A 1B32")));
}

TEST(EscPos, FontesPaginasGavetaModoPagina) {
  TVORuPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  TVORuPosPrinterClass &d = *p.PosPrinter();
  EXPECT_EQ(d.ComandoPaginaCodigo(pc437), H("1B7400"));
  EXPECT_EQ(d.ComandoPaginaCodigo(pc852), H("1B7412"));
  EXPECT_EQ(d.ComandoPaginaCodigo(pc860), H("1B7403"));
  EXPECT_EQ(d.ComandoPaginaCodigo(pc1252), H("1B7410"));
  EXPECT_EQ(d.ComandoPaginaCodigo(pcUTF8), QByteArray());
  EXPECT_EQ(d.ComandoPaginaCodigo(pcNone), QByteArray());
  EXPECT_EQ(d.ComandoEspacoEntreLinhas(30), H("1B331E"));
  EXPECT_EQ(d.ComandoFonte(ftAlturaDupla, true), H("1B2110"));
  p.DecodificarTagsFormatacao("<in>");
  EXPECT_EQ(d.ComandoFonte(ftNegrito, true), H("1B2108 1D4201"));
  p.ConfigGaveta.TempoON = 10;
  p.ConfigGaveta.TempoOFF = 20;
  EXPECT_EQ(d.ComandoGaveta(3), H("1B70010A14"));
  p.ConfigModoPagina = {512, 500, 8, 16, dirTopoParaBaixo, 30};
  EXPECT_EQ(mostrar(d.ComandoConfiguraModoPagina()), mostrar(H("1B5403 1B331E 1B57 0800 1000 0002 F401")));
  EXPECT_EQ(d.ComandoEjetarCheque(), H("10050318 1B53 1C6132 0C"));
  EXPECT_EQ(d.ComandoCarregaCheque(false, 30), H("1B3D01 1B66002C 1B4A00 1D284702003004 1D2847020054 01"));
}

TEST(PaginaCodigo, ConversaoDeTexto) {
  using device::PaginaCodigo;
  EXPECT_EQ(device::codificarPagina(QStringLiteral("Ação é"), PaginaCodigo::Cp850), H("41 87 C6 6F 20 82"));
  EXPECT_EQ(device::codificarPagina(QStringLiteral("Ação\x01"), PaginaCodigo::Nenhuma), QByteArray("Acao "));
  EXPECT_EQ(device::codificarPagina(QStringLiteral("ç"), PaginaCodigo::Cp437), H("87"));
  EXPECT_EQ(device::codificarPagina(QStringLiteral("ã"), PaginaCodigo::Cp860), H("84"));
  EXPECT_EQ(device::codificarPagina(QStringLiteral("€"), PaginaCodigo::Cp850), QByteArray("?"));
  EXPECT_EQ(device::decodificarPagina(H("87C6"), PaginaCodigo::Cp850), QStringLiteral("çã"));
}

TEST(Calculos, AlturasERegiao) {
  struct {
    int tamanho, altura;
  } qr[] = {{1, 248}, {19, 248}, {20, 280}, {37, 280}, {38, 312}, {527, 664}, {528, 696}, {599, 696}};
  for (const auto &c : qr)
    EXPECT_EQ(TVORuPosPrinter::CalcularAlturaQRCodeAlfaNumM(QString(c.tamanho, QLatin1Char('A'))), c.altura)
        << c.tamanho;
  try {
    TVORuPosPrinter::CalcularAlturaQRCodeAlfaNumM(QString(600, QLatin1Char('A')));
    FAIL();
  } catch (const EPosPrinterException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("QRCode muito grande"));
  }
  TVORuPosPrinter p;
  EXPECT_EQ(p.CalcularAlturaTexto(3), 186);
  EXPECT_EQ(p.CalcularLinhasAltura(93), 2); // 1.5 goes to the even neighbour
  p.EspacoEntreLinhas = 30;
  EXPECT_EQ(p.CalcularAlturaTexto(3), 96);
  p.EspacoEntreLinhas = 0;
  EXPECT_EQ(p.ConfigurarRegiaoModoPagina(0, 0, 500, 512, dirTopoParaBaixo),
            QStringLiteral("<mp_direcao>1</mp_direcao><mp_esquerda>0</mp_esquerda><mp_topo>0</mp_topo>"
                           "<mp_altura>500</mp_altura><mp_largura>512</mp_largura><mp_espaco>0</mp_espaco>"
                           "</mp_configurar>"));
}

} // namespace
