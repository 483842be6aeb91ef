// The tag language: scanning, plain and block tags, columns and barcode data.
#include "dfe/print/voruescposepson.h"
#include "posfixture.h"

using namespace pos;
using postest::H;
using postest::mostrar;

namespace {

QByteArray decod(TVORuPosPrinter &p, const char *texto) { return p.DecodificarTagsFormatacao(QByteArray(texto)); }

struct CasoTag {
  const char *nome;
  TVORuPosPrinterModelo modelo;
  const char *texto;
  QByteArray esperado;
};

class TagTabela : public ::testing::TestWithParam<CasoTag> {};

TEST_P(TagTabela, DecodificaComoEsperado) {
  const CasoTag &c = GetParam();
  TVORuPosPrinter p;
  p.SetModelo(c.modelo);
  p.LinhasEntreCupons = 2;
  EXPECT_EQ(mostrar(decod(p, c.texto)), mostrar(c.esperado)) << c.nome;
}

const QByteArray tracos48(48, '-'), tracos64(64, '-'), tracos24(24, '-');

INSTANTIATE_TEST_SUITE_P(
    Casos, TagTabela,
    ::testing::Values(
        CasoTag{"linha simples normal", ppEscPosEpson, "</linha_simples>", tracos48},
        CasoTag{"linha simples condensada", ppEscPosEpson, "<c></linha_simples>", H("1B2101") + tracos64},
        CasoTag{"linha simples expandida", ppEscPosEpson, "<e></linha_simples>", H("1B2120") + tracos24},
        CasoTag{"texto: sempre 48", ppTexto, "<c></linha_simples><e></linha_dupla>", tracos48 + QByteArray(48, '=')},
        CasoTag{"texto: negrito some", ppTexto, "<n>palavra</n>", "palavra"},
        CasoTag{"texto: ean13 vira 12 digitos", ppTexto, "<ean13>7891234567895</ean13>", "789123456789"},
        CasoTag{"texto: corte so pula linhas", ppTexto, "</corte_total>", " \n \n"},
        CasoTag{"ean13 com hifens", ppEscPosEpson, "<ean13>789-1234-56789-5</ean13>",
                H("1D77021D68321D48001D6B430C") + "789123456789"},
        CasoTag{"inter impar ganha zero", ppEscPosEpson, "<inter>12345</inter>",
                H("1D77021D68321D48001D6B4606") + "012345"},
        CasoTag{"code128c empacotado", ppEscPosEpson, "<code128c>12345</code128c>",
                H("1D77021D68321D48001D6B4905 7B43 01172D")},
        CasoTag{"code128 com prefixo proprio", ppEscPosEpson, "<code128>{AXY</code128>",
                H("1D77021D68321D48001D6B4904") + "{AXY"},
        CasoTag{"code39 filtra", ppEscPosEpson, "<code39>ab-12</code39>", H("1D77021D68321D48001D6B4503") + "-12"},
        CasoTag{"msi nao suportada no epson", ppEscPosEpson, "<msi>123</msi>", "123"},
        CasoTag{"italico nao suportado", ppEscPosEpson, "<i>x</i>", "x"},
        CasoTag{"maiusculas", ppEscPosEpson, "<CE>ab</CE>", QByteArray(23, ' ') + "ab" + QByteArray(23, ' ')},
        CasoTag{"sem fechamento de >", ppEscPosEpson, "a<b c", "a<b c"},
        CasoTag{"segundo < inicia a tag", ppEscPosEpson, "x<y<n>z", "x<y" + H("1B2108") + "z"},
        CasoTag{"tag desconhecida em minusculas", ppEscPosEpson, "<FOO>", "<foo>"},
        CasoTag{"ce sem fechar vira texto", ppEscPosEpson, "<ce>abc", "abc"},
        CasoTag{"ce aninhado", ppEscPosEpson, "<ce>a<ce>b</ce>c</ce>",
                QByteArray(23, ' ') + "ab" + QByteArray(23, ' ') + "c" + H("1B6101")},
        CasoTag{"ce dentro de expandido", ppEscPosEpson, "<e><ce>ab</ce>",
                H("1B2120") + QByteArray(11, ' ') + "ab" + QByteArray(11, ' ')},
        CasoTag{"ce com expandido dentro", ppEscPosEpson, "<ce><e>ab</e></ce>",
                QByteArray(20, ' ') + H("1B2120") + "ab" + H("1B2100") + QByteArray(20, ' ')},
        CasoTag{"ae corta a 48", ppEscPosEpson,
                "<ae>123456789012345678901234567890123456789012345678901234567890</ae>",
                "123456789012345678901234567890123456789012345678"},
        CasoTag{"linha longa passa inteira", ppEscPosEpson,
                "123456789012345678901234567890123456789012345678901234567890",
                "123456789012345678901234567890123456789012345678901234567890"},
        CasoTag{"ad", ppEscPosEpson, "<ad>fim</ad>", QByteArray(45, ' ') + "fim"},
        CasoTag{"negrito e sublinhado combinados", ppEscPosEpson, "<n><s>x</n>",
                H("1B2108") + H("1B2188") + "x" + H("1B2180")},
        CasoTag{"invertido", ppEscPosEpson, "<in>x</in>", H("1D4201") + "x" + H("1D4200")},
        CasoTag{"fonte b e a", ppEscPosEpson, "</fb>x</fa>", H("1B4D01") + "x" + H("1B4D00")},
        CasoTag{"corte com pulo", ppEscPosEpson, "</corte_parcial>", H("200A200A1D5601")},
        CasoTag{"gaveta com letra abre a 1", ppEscPosEpson, "<abre_gaveta>x</abre_gaveta>", H("1B7000 32C8")},
        CasoTag{"gaveta 2", ppEscPosEpson, "<abre_gaveta>2</abre_gaveta>", H("1B7001 32C8")},
        CasoTag{"mp_pos sem virgula", ppEscPosEpson, "<mp_pos>100</mp_pos>", H("1B246400 1D240000")},
        CasoTag{"mp_pos x,y", ppEscPosEpson, "<mp_pos>10,300</mp_pos>", H("1B240A00 1D242C01")},
        CasoTag{"modo pagina", ppEscPosEpson, "<mp>x</mp></mp_imprimir>", H("1B4C") + "x" + H("1B0C1B53 1B0C")},
        CasoTag{"ignorar_tags", ppEscPosEpson, "<ignorar_tags><n>x</n></ignorar_tags>", "<n>x</n>"},
        CasoTag{"cr e lf", ppEscPosEpson, "</cr></lf>", H("0D 200A")},
        CasoTag{"beep", ppEscPosEpson, "</beep>", H("1B2841050061640132 32")},
        CasoTag{"zera", ppEscPosEpson, "</zera>", H("1B40 1B32 1B7402")}),
    [](const auto &info) {
      std::string n = info.param.nome;
      for (char &c : n)
        if (!isalnum(static_cast<unsigned char>(c)))
          c = '_';
      return n;
    });

TEST(TagLanguage, AjustesGuardamConfiguracao) {
  TVORuPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  EXPECT_EQ(decod(p, "<qrcode_largura>99</qrcode_largura><qrcode_error>x</qrcode_error>"), QByteArray());
  EXPECT_EQ(p.ConfigQRCode.LarguraModulo(), 16);
  EXPECT_EQ(p.ConfigQRCode.ErrorLevel(), 0); // not a number: kept
  decod(p, "<barra_mostrar>TRUE</barra_mostrar><barra_altura>80</barra_altura><logo_kc1>300</logo_kc1>"
           "<logo_imprimir>0</logo_imprimir><mp_direcao>x</mp_direcao><mp_espaco>258</mp_espaco>");
  EXPECT_TRUE(p.ConfigBarras.MostrarCodigo);
  EXPECT_EQ(p.ConfigBarras.Altura, 80);
  EXPECT_EQ(p.ConfigLogo.KeyCode1, 300 & 0xFF);
  EXPECT_TRUE(p.ConfigLogo.IgnorarLogo);
  EXPECT_EQ(p.ConfigModoPagina.Direcao, dirEsquerdaParaDireita);
  EXPECT_EQ(p.ConfigModoPagina.EspacoEntreLinhas, 2);
  // The setting outlives the text: the next barcode shows its digits and is 80 dots high.
  EXPECT_EQ(mostrar(decod(p, "<ean8>1234567</ean8>")), mostrar(H("1D77021D68501D48021D6B4407") + "1234567"));
  EXPECT_EQ(decod(p, "</logo>"), QByteArray()); // IgnorarLogo
}

TEST(TagLanguage, EstadoDeFonteEAlinhamento) {
  TVORuPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  decod(p, "<c><n></ad>");
  EXPECT_TRUE(p.FonteStatus().contem(ftCondensado));
  EXPECT_TRUE(p.FonteStatus().contem(ftNegrito));
  EXPECT_EQ(p.Alinhamento(), alDireita);
  EXPECT_EQ(p.Colunas(), 64);
  decod(p, "</fb></reset>");
  EXPECT_EQ(p.FonteStatus(), (TVORuPosFonte{ftNormal, ftFonteB}));
  decod(p, "</fn>");
  EXPECT_EQ(p.FonteStatus(), TVORuPosFonte{ftNormal});
  decod(p, "<mp>");
  EXPECT_TRUE(p.ModoPagina());
}

TEST(TagLanguage, IgnorarETraduzir) {
  TVORuPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  p.IgnorarTags = true;
  EXPECT_EQ(decod(p, "<n>forte</n> <ce><c>miudo</c></ce><x>"), QByteArray("forte <c>miudo</c><x>"));
  p.IgnorarTags = false;
  p.TraduzirTags = false;
  EXPECT_EQ(decod(p, "<n>forte</n>"), QByteArray("<n>forte</n>"));
}

TEST(TagLanguage, CortaPapelDesligadoSoPula) {
  TVORuPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  p.LinhasEntreCupons = 1;
  p.CortaPapel = false;
  EXPECT_EQ(decod(p, "</corte>"), H("200A"));
  p.CortaPapel = true;
  p.TipoCorte = ctParcial;
  EXPECT_EQ(decod(p, "</corte>"), H("200A 1D5601"));
}

TEST(TagLanguage, BmpArquivoAusenteFalha) {
  TVORuPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  try {
    decod(p, "<bmp>/nao/existe.bmp</bmp>");
    FAIL() << "expected an exception";
  } catch (const EPosPrinterException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Arquivo: /nao/existe.bmp não encontrado"));
  }
  // Base64 that is not a monochrome BMP.
  EXPECT_THROW(decod(p, "<bmp>QUJDRA==</bmp>"), EPosPrinterException);
}

TEST(TagLanguage, RetornarTagsListaORegistro) {
  TVORuPosPrinter p;
  QStringList l;
  p.RetornarTags(l, false);
  ASSERT_EQ(l.size(), 78);
  EXPECT_EQ(l.first(), QStringLiteral("<e>"));
  EXPECT_EQ(l.last(), QStringLiteral("<ignorar_tags>"));
  EXPECT_EQ(l.count(QStringLiteral("<qrcode>")), 2);
  p.RetornarTags(l, true);
  EXPECT_EQ(l[33], QStringLiteral("<ad> - Bloco - Texto Alinhado a Direita"));
  EXPECT_EQ(l[0], QStringLiteral("<e> - Liga Expandido"));
}

} // namespace
