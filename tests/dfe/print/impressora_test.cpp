// The printer component end to end: through the fake printer (TCP and
// pseudo-terminal) and through a file port.
#include "dfe/print/voruescposepson.h"
#include "fakes/fakeposprinter.h"
#include "posfixture.h"

#include <QFile>

using namespace pos;
using fakes::FakePosPrinter;
using postest::H;
using postest::mostrar;

namespace {

const QString kRecibo = QStringLiteral("</logo>\n<n>CUPOM</n>\nPão 1,50\n<code128c>12345</code128c>\n"
                                       "<qrcode>ABC</qrcode>\n<bmp>1111000011110000\n0000111100001111</bmp>\n"
                                       "</corte_total>");

TEST(ImpressoraFake, ReciboCompletoPeloTcpIgualAoGolden) {
  FakePosPrinter fake;
  TVORuPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  p.SetPorta(fake.porta());
  p.LinhasEntreCupons = 3;
  p.Ativar();
  p.Imprimir(kRecibo);
  p.Desativar();
  const QByteArray golden = postest::lerGolden(QStringLiteral("recibo_escpos.hex"));
  ASSERT_FALSE(golden.isEmpty());
  EXPECT_EQ(mostrar(fake.esperar(golden.size())), mostrar(golden));
}

TEST(ImpressoraFake, StatusLidoComoUmaEpson) {
  struct Caso {
    const char *nome;
    bool tampa, semPapel, pouco, gaveta;
    TVORuPosPrinterStatus esperado;
    const char *erroImprimir;
  } casos[] = {
      {"tudo certo", false, false, false, false, {}, nullptr},
      {"sem papel", false, true, false, false, {stOffLine, stSemPapel, stPoucoPapel}, "Impressora Sem Papel"},
      {"tampa aberta", true, false, false, false, {stOffLine, stTampaAberta}, "Impressora com Tampa Aberta"},
      {"pouco papel", false, false, true, false, {stPoucoPapel}, nullptr},
      {"gaveta aberta", false, false, false, true, {stGavetaAberta}, nullptr},
  };
  FakePosPrinter fake;
  for (const Caso &c : casos) {
    fake.tampaAberta = c.tampa;
    fake.semPapel = c.semPapel;
    fake.poucoPapel = c.pouco;
    fake.gavetaAberta = c.gaveta;
    TVORuPosPrinter p;
    p.SetModelo(ppEscPosEpson);
    p.SetPorta(fake.porta());
    EXPECT_EQ(p.LerStatusImpressora(2).bits(), c.esperado.bits()) << c.nome;
    EXPECT_FALSE(p.Ativo()) << c.nome; // left as it was found
    p.VerificarImpressora = true;
    p.Ativar();
    fake.limpar();
    if (c.erroImprimir) {
      try {
        p.Imprimir(QStringLiteral("x"));
        ADD_FAILURE() << c.nome;
      } catch (const EPosPrinterException &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.erroImprimir)) << c.nome;
      }
      EXPECT_FALSE(fake.esperar(1, 50).contains('x')) << c.nome;
    } else {
      p.Imprimir(QStringLiteral("x"));
      EXPECT_TRUE(fake.esperar(fake.recebido().size() + 1).endsWith('x')) << c.nome;
    }
  }
}

TEST(ImpressoraFake, InformacoesECapacidades) {
  FakePosPrinter fake;
  TVORuPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  p.SetPorta(fake.porta());
  const QStringList info = p.LerInfoImpressora().split(QStringLiteral("\r\n"));
  EXPECT_EQ(info, (QStringList{"Fabricante=EPSON", "Firmware=1.01 ESC/POS", "Modelo=TM-T20X", "Serial=X5YF012345",
                               "Guilhotina=1", "Cheque=0", " MICR=0", "Autenticacao=0"}));
  EXPECT_EQ(p.TemGuilhotina(), 1);
  EXPECT_EQ(p.TemCheque(), 0);
  EXPECT_EQ(p.TemMICR(), 0);
  try {
    p.ImprimirCheque(1, 1, QDateTime::currentDateTime(), {}, {}, {});
    FAIL();
  } catch (const EPosPrinterException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Sem Impressora de Cheques"));
  }
  try {
    p.LerCMC7();
    FAIL();
  } catch (const EPosPrinterException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Sem leitor MICR"));
  }
}

TEST(ImpressoraFake, ControlePortaAbreEFechaEmVoltaDaLeitura) {
  FakePosPrinter fake;
  fake.semPapel = true;
  TVORuPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  p.SetPorta(fake.porta());
  p.ControlePorta = true;
  p.Ativar();
  EXPECT_FALSE(p.Device().Ativo());
  // The first status read also asks for the capabilities; neither closes the port under the other.
  const TVORuPosPrinterStatus st = p.LerStatusImpressora();
  EXPECT_TRUE(st.contem(stSemPapel));
  EXPECT_FALSE(st.contem(stErroLeitura));
  EXPECT_FALSE(p.Device().Ativo());
  EXPECT_TRUE(p.Ativo());
}

TEST(ImpressoraFake, SerialPorPseudoTerminal) {
  FakePosPrinter fake(FakePosPrinter::Transporte::Pty);
  TVORuPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  p.SetPorta(fake.porta());
  p.Device().Serial.Baud = 115200;
  ASSERT_EQ(p.Device().Tipo(), device::TipoDevice::dtSerial);
  p.Ativar();
  p.Imprimir(QStringLiteral("<n>ok</n>"));
  EXPECT_EQ(mostrar(fake.esperar(13)), mostrar(H("1B32 1B7402 1B2108") + "ok" + H("1B2100")));
  fake.semPapel = true;
  const TVORuPosPrinterStatus st = p.LerStatusImpressora();
  EXPECT_TRUE(st.contem(stSemPapel));
  EXPECT_FALSE(st.contem(stErroLeitura));
  EXPECT_TRUE(p.Ativo());
  p.Desativar();
}

class ImpressoraArquivo : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    p.SetModelo(ppEscPosEpson);
    p.SetPorta(path(QStringLiteral("porta.prn")));
    p.EsperaComandoMs = 0;
    p.OnGravarLog = [this](const QString &l, bool &) { log << l; };
  }
  QByteArray enviado() const { return readFile(QStringLiteral("porta.prn")); }
  TVORuPosPrinter p;
  QStringList log;
};

TEST_F(ImpressoraArquivo, InicializacaoSoNoPrimeiroEnvio) {
  p.Ativar();
  p.Imprimir(QStringLiteral("a"));
  p.Imprimir(QStringLiteral("b"));
  EXPECT_EQ(enviado(), H("1B32 1B7402") + "ab");
  p.Zerar(); // exactly Cmd.Zera: no prefix; then Inicializar sends it
  EXPECT_EQ(enviado(), H("1B32 1B7402") + "ab" + H("1B40 1B32 1B7402"));
  p.Desativar();
  p.Ativar();
  p.ImprimirCmd(H("1B40"));
  p.Imprimir(QStringLiteral("c"));
  EXPECT_TRUE(enviado().endsWith(QByteArray(H("1B40 1B32 1B7402") + "c")));
}

TEST_F(ImpressoraArquivo, CopiasBufferEAtivacao) {
  p.BufferAdd(QStringLiteral("perdida"));
  try {
    p.Imprimir(QStringLiteral("x"));
    FAIL();
  } catch (const EPosPrinterException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Não está Ativo"));
  }
  EXPECT_TRUE(p.Buffer().isEmpty());
  p.Ativar();
  p.BufferAdd(QStringLiteral("l1"));
  p.Imprimir(QStringLiteral("x"), false, true, true, 0);
  EXPECT_TRUE(p.Buffer().isEmpty());
  EXPECT_EQ(enviado(), QByteArray());
  p.Imprimir(QStringLiteral("y"), true, true, true, 2);
  EXPECT_EQ(enviado(), H("1B32 1B7402") + "y\ny\n");
  p.LinhasBuffer = 3;
  for (const char *l : {"1", "2", "3"})
    p.BufferAdd(QString::fromLatin1(l));
  EXPECT_EQ(p.Buffer().size(), 3);
  p.BufferAdd(QStringLiteral("4"));
  EXPECT_TRUE(p.Buffer().isEmpty());
  EXPECT_TRUE(enviado().endsWith("1\n2\n3\n4"));
  EXPECT_TRUE(log.contains(QStringLiteral("Esvaziando Buffer: 4 linhas")));
}

TEST_F(ImpressoraArquivo, ErroAoDecodificarGuardaOBuffer) {
  p.Ativar();
  p.BufferAdd(QStringLiteral("linha 1"));
  p.BufferAdd(QStringLiteral("linha 2"));
  EXPECT_THROW(p.Imprimir(QStringLiteral("<bmp>/nao/existe.bmp</bmp>")), EPosPrinterException);
  EXPECT_EQ(p.Buffer(), (QStringList{"linha 1", "linha 2"}));
  EXPECT_EQ(enviado(), QByteArray());
  p.Imprimir(QStringLiteral("\nfim"));
  EXPECT_EQ(enviado(), H("1B32 1B7402") + "linha 1\nlinha 2\nfim");
  EXPECT_TRUE(p.Buffer().isEmpty());
}

TEST_F(ImpressoraArquivo, ControlePortaEEventoDeEnvio) {
  p.ControlePorta = true;
  p.Imprimir(QStringLiteral("a\r\nb\rc"));
  EXPECT_TRUE(p.Ativo());
  EXPECT_FALSE(p.Device().Ativo());
  p.Imprimir(QStringLiteral("d"));
  // A file port closed after each send counts as not initialised again.
  EXPECT_EQ(enviado(), H("1B32 1B7402") + "a\nb\nc" + H("1B32 1B7402") + "d");
  QByteArray capturado;
  p.OnEnviarStringDevice = [&](const QByteArray &d, bool &tratado) {
    capturado = d;
    tratado = true;
  };
  p.Imprimir(QStringLiteral("e"));
  EXPECT_EQ(capturado, H("1B32 1B7402") + "e");
  EXPECT_FALSE(enviado().endsWith("e"));
}

TEST_F(ImpressoraArquivo, ComandosDiretos) {
  p.Ativar();
  p.Inicializar();
  p.LinhasEntreCupons = 2;
  p.CortaPapel = false;
  p.PularLinhas(0);
  p.CortarPapel(true);
  p.AbrirGaveta(2);
  p.ConfigLogo.IgnorarLogo = true;
  p.ImprimirLogo(-1, -1, -1, -1);
  p.Imprimir(QStringLiteral("</logo>"));
  EXPECT_EQ(mostrar(enviado()),
            mostrar(H("1B32 1B7402 200A200A 1D5601 1B7001 32C8 1D284C0600 3045 2020 0101")));
  EXPECT_TRUE(log.contains(QStringLiteral("CortarPapel(Parcial)")));
  EXPECT_TRUE(log.contains(QStringLiteral("ImprimirLogo( -1, -1, -1, -1 )")));
}

TEST_F(ImpressoraArquivo, PaginaSemAcentosELog) {
  p.PaginaDeCodigo = pcNone;
  p.Ativar();
  p.Imprimir(QStringLiteral("<n>Ação</n>"));
  EXPECT_EQ(enviado(), H("1B32 1B2108") + "Acao" + H("1B2100"));
  EXPECT_TRUE(log.contains(QStringLiteral("TraduzirTag(<n>) -> [ESC]![BS]")));
  EXPECT_TRUE(log.contains(QStringLiteral("Imprimir, Copias:1, DecodificarTags:SIM, TraduzirTags:SIM")));
}

TEST_F(ImpressoraArquivo, ImprimirTagsListaCondensadaELiteral) {
  p.Ativar();
  p.LinhasEntreCupons = 1;
  p.ImprimirTags();
  const QByteArray b = enviado();
  EXPECT_TRUE(b.startsWith(QByteArray(H("1B40 1B32 1B7402 1B2101") + "\n<e> - Liga Expandido\n</e> - Desliga Expandido\n")));
  EXPECT_TRUE(b.contains("\n<ad> - Bloco - Texto Alinhado a Direita\n"));
  EXPECT_TRUE(b.endsWith(QByteArray(QByteArray("<ignorar_tags> - Bloco - Ignora todas as Tags contidas no Bloco\n\n") +
                                    H("200A 1D5600"))))
      << mostrar(b.right(20));
  EXPECT_TRUE(log.contains(QStringLiteral("ImprimirTags")));
}

TEST_F(ImpressoraArquivo, PortaSemLeitura) {
  EXPECT_EQ(p.LerStatusImpressora(3).bits(), TVORuPosPrinterStatus{stApenasEscrita}.bits());
  try {
    p.LerInfoImpressora();
    FAIL();
  } catch (const EPosPrinterException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Leitura de Informações não disponível na porta: File"));
  }
  EXPECT_EQ(p.TemCheque(), -1);
}

TEST_F(ImpressoraArquivo, TrocaDeModelo) {
  log.clear();
  p.SetModelo(ppEscPosEpson);
  EXPECT_TRUE(log.isEmpty());
  EXPECT_THROW(p.SetModelo(ppExterno), EPosPrinterException);
  EXPECT_EQ(p.Modelo(), ppEscPosEpson);
  TVORuEscPosEpson externo(nullptr);
  externo.ModeloStr = QStringLiteral("Externo");
  p.SetModeloExterno(&externo);
  EXPECT_EQ(p.Modelo(), ppExterno);
  EXPECT_EQ(p.PosPrinter(), &externo);
  p.SetModelo(ppTexto);
  EXPECT_EQ(p.PosPrinter()->ModeloStr, QStringLiteral("Texto"));
  p.SetModeloExterno(&externo);
  p.SetModeloExterno(nullptr);
  EXPECT_EQ(p.Modelo(), ppTexto);
  EXPECT_EQ(p.PosPrinter()->ModeloStr, QStringLiteral("Texto"));
}

TEST_F(ImpressoraArquivo, LogEmArquivoComHora) {
  p.OnGravarLog = nullptr;
  p.ArqLOG = path(QStringLiteral("impressora.log"));
  p.Agora = [] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 12)); };
  p.Ativar();
  p.Imprimir(QStringLiteral("<n>"));
  const QString log = QString::fromUtf8(readFile(QStringLiteral("impressora.log")));
  EXPECT_TRUE(log.contains(QStringLiteral("ATIVAR - 05/03/26 14:07:09:012\r\n  - Modelo.: EscPosEpson\r\n")));
  EXPECT_TRUE(log.contains(QStringLiteral("  - Tipo...: File\r\n")));
  EXPECT_TRUE(log.contains(QStringLiteral("-- 05/03 14:07:09:012 - Ativando a porta: ")));
  EXPECT_TRUE(log.contains(QStringLiteral("-- 05/03 14:07:09:012 - TraduzirTag(<n>) -> [ESC]![BS]")));
  EXPECT_TRUE(log.contains(QStringLiteral("EnviarStringDevice([ESC]2[ESC]t[STX][ESC]![BS])")));
}

} // namespace
