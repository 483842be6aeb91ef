// Cheques: value in figures and words, bank layouts, and the page-mode print.
#include "dfe/print/voruposcheque.h"
#include "platform/rtl/extenso.h"
#include "posfixture.h"

using namespace pos;
using postest::H;
using postest::mostrar;

namespace {

TEST(Extenso, ValoresPorExtenso) {
  struct {
    double valor;
    const char *texto;
  } casos[] = {
      {1234.5, "mil duzentos e trinta e quatro reais e cinquenta centavos"},
      {1, "um real"},
      {0.01, "um centavo"},
      {100, "cem reais"},
      {101.10, "cento e um reais e dez centavos"},
      {1100, "mil e cem reais"},
      {1001, "mil e um reais"},
      {21345, "vinte e um mil trezentos e quarenta e cinco reais"},
      {2000000, "dois milhões de reais"},
      {1000000.5, "um milhão de reais e cinquenta centavos"},
      {1999.99, "mil novecentos e noventa e nove reais e noventa e nove centavos"},
      {213.14, "duzentos e treze reais e quatorze centavos"},
  };
  for (const auto &c : casos)
    EXPECT_EQ(ValorPorExtenso(c.valor), QString::fromUtf8(c.texto)) << c.valor;
}

class ChequeArquivo : public TempDirTest {};

TEST_F(ChequeArquivo, LayoutsEmbutidosEDoArquivo) {
  TVORuPosCheques embutidos(path(QStringLiteral("nao-existe.ini")));
  EXPECT_EQ(embutidos.FindPosCheque(1)->Nome, QStringLiteral("BANCO DO BRASIL"));
  EXPECT_EQ(embutidos.FindPosCheque(33)->Nome, QStringLiteral("SANTANDER"));
  EXPECT_EQ(embutidos.FindPosCheque(999)->CodBanco, 341);
  EXPECT_EQ(embutidos.FindPosCheque(999, false), nullptr);
  EXPECT_EQ(embutidos.Dimensao(), QPoint(154, 93));
  EXPECT_EQ(embutidos.Count(), 9);
  EXPECT_EQ(embutidos.FindPosCheque(756)->Complemento, QPoint(165, 15));

  const QString ini = writeFile(QStringLiteral("VORuPosCheque.ini"),
                                "; sem secao Cheque\r\n[0422]\r\nNome=SAFRA\r\nValor=10\r\nExtenso=x,7\r\n");
  TVORuPosCheques arquivo(ini);
  const TVORuPosCheque *c = arquivo.FindPosCheque(1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->CodBanco, 422); // the only bank becomes the default
  EXPECT_EQ(c->Valor, QPoint(10, 0));
  EXPECT_EQ(c->Extenso, QPoint(0, 7));
  EXPECT_EQ(arquivo.Dimensao(), QPoint(0, 0));
  try {
    arquivo.SetFileName(path(QStringLiteral("outro.ini")));
    FAIL();
  } catch (const EPosPrinterException &e) {
    EXPECT_TRUE(e.message().endsWith(QStringLiteral("outro.ini não encontrado")));
  }
  EXPECT_EQ(arquivo.FileName(), ini);

  // No bank at all: a "PADRAO" layout for bank 0.
  TVORuPosCheques vazio(writeFile(QStringLiteral("vazio.ini"), "[Cheque]\r\nDimensao=100,50\r\n"));
  EXPECT_EQ(vazio.FindPosCheque(5)->Nome, QStringLiteral("PADRAO"));
  EXPECT_EQ(BancoDoCMC7("<34100123<0180000155>810000007002:"), 341);
  EXPECT_EQ(BancoDoCMC7("sem"), 0);
}

TEST_F(ChequeArquivo, ImprimeNaPaginaGirada) {
  TVORuPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  p.SetPorta(path(QStringLiteral("cheque.prn")));
  QStringList log;
  p.OnGravarLog = [&](const QString &l, bool &) { log << l; };
  p.Ativar();
  p.BufferAdd(QStringLiteral("descartada"));
  p.ImprimirCheque(999, 1234.5, QDateTime(QDate(2026, 3, 5), QTime(10, 0)), QStringLiteral("<n>JOSE</n>"),
                   QStringLiteral("SAO PAULO"), QStringLiteral("REF 1"), false, 5);
  p.Desativar();
  const QByteArray b = readFile(QStringLiteral("cheque.prn"));
  // Load (wait 5 s = 50 tenths), then the page frame with bank 341's places on a 154 x 93 cheque.
  const QByteArray esperado =
      H("1B32 1B7402") + H("1B3D01 1B660032 1B4A00 1D284702003004 1D2847020054 01") + H("1B4C") +
      H("1B5401 1B32 1B57 0000 0000 1C02 5A03") +
      // Valor 45,67: X = 5.65*109 = 615, Y = 6.2*26 = 161
      H("1B246702 1D24A100") + "#1.234,50#" + H("0A") +
      // Extenso 150,60: X = 5.65*4 = 22, Y = 6.2*33 = 204
      H("1B241600 1D24CC00") + "#mil duzentos e trinta e quatro reais e cinquenta centavos#" + H("0A") +
      // Favorecido 165,47: X = 5.65*1 = 5 (at least 1), Y = 6.2*46 = 285
      H("1B240500 1D241D01") + H("1B2108") + "JOSE" + H("1B2100") + H("0A") +
      // Cidade 95,40: X = 5.65*59 = 333, Y = 6.2*53 = 328
      H("1B244D01 1D244801") + "SAO PAULO" + H("0A") +
      // Dia 60,40: X = 5.65*94 = 531
      H("1B241302 1D244801") + "05" + H("0A") +
      // Mes 50,40: X = 5.65*104 = 587 (ç is 87 in code page 850)
      H("1B244B02 1D244801") + "Mar" + H("87") + "o" + H("0A") +
      // Ano 18,40: X = 5.65*136 = 768
      H("1B240003 1D244801") + "2026" + H("0A") +
      // Complemento 165,10: Y = 6.2*83 = 514
      H("1B240500 1D240202") + "REF 1" + H("0A") + H("1B0C 1B53 0C");
  EXPECT_EQ(mostrar(b), mostrar(esperado));
  EXPECT_TRUE(p.Buffer().isEmpty());
  EXPECT_TRUE(log.contains(QStringLiteral("   Banco 999 nao encontrado, usando Banco: 341")));
  EXPECT_EQ(p.ConfigModoPagina.Largura, 540);
  EXPECT_EQ(p.ConfigModoPagina.Direcao, dirBaixoParaTopo);
}

} // namespace
