// The receipt-printing service: terminal row to printer settings, and a
// receipt and the test page through the fake printer.
#include "core/impressao.h"
#include "dfe/print/posfixture.h"
#include "fakes/fakeposprinter.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "support/migrado.h"

using namespace pos;

namespace {

class ImpressaoTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }

  void terminal(const QString &tipo, const QString &modelo, const QString &porta, const QVariantList &numeros) {
    db::Query q(conn());
    q.SetSQL(QStringLiteral("UPDATE OR INSERT INTO VENDAS_TERMINAIS (NOME, TIPOIMPRESSORA, MODELO, PORTA, VELOCIDADE, "
                            "COLUNAS, LINHAS_ENTRE_CUPOM, ESPACO_ENTRE_LINHAS, L1, L2, L3, L4) VALUES (:NOME, :TIPO, "
                            ":MODELO, :PORTA, :VEL, :COL, :LIN, :ESP, :L1, :L2, :L3, :L4) MATCHING (NOME)"));
    q.ParamByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("CAIXA1"));
    q.ParamByName(QStringLiteral("TIPO")).SetAsString(tipo);
    q.ParamByName(QStringLiteral("MODELO")).SetAsString(modelo);
    q.ParamByName(QStringLiteral("PORTA")).SetAsString(porta);
    const char *nomes[] = {"VEL", "COL", "LIN", "ESP", "L1", "L2", "L3", "L4"};
    for (int i = 0; i < 8; ++i) {
      db::Param &p = q.ParamByName(QString::fromLatin1(nomes[i]));
      const QVariant v = numeros.value(i);
      if (v.isNull() || v.toString().isEmpty())
        p.Clear();
      else if (i == 2 || i == 3)
        p.SetAsString(v.toString());
      else
        p.SetAsInteger(v.toInt());
    }
    q.ExecSQL();
    conn().Commit();
  }
};

TEST_F(ImpressaoTest, LinhaDoTerminalConfiguraAImpressora) {
  struct Caso {
    const char *nome, *tipo, *modelo;
    QVariantList numeros;
    TVORuPosPrinterModelo eModelo;
    int eVel, eCol, eLin, eEsp, eL1, eL2, eL3, eL4;
  } casos[] = {
      {"elgin com colunas vazias", "2", "ELGIN", {}, ppEscPosEpson, 0, 42, 5, 0, 32, 32, 1, 1},
      {"vox preenchido", "2", "VOX", {9600, 48, "3", "30", 48, 0, 2, 2}, ppEscVox, 9600, 48, 3, 30, 48, 0, 2, 2},
      {"modelo desconhecido", "2", "XYZ", {0, 40, "x", "", 32, 32, 1, 1}, ppTexto, 0, 40, 5, 0, 32, 32, 1, 1},
      {"bematech", "2", "BEMATECH", {}, ppEscBematech, 0, 42, 5, 0, 32, 32, 1, 1},
      // Another printer kind keeps what the last configuration left.
      {"tipo 1 nao muda", "1", "DARUMA", {0, 80}, ppEscBematech, 0, 42, 5, 0, 32, 32, 1, 1},
  };
  TDMImpressao dm(conn(), QStringLiteral("CAIXA1"));
  const QString porta = path(QStringLiteral("impressora.prn"));
  for (const Caso &c : casos) {
    terminal(QString::fromLatin1(c.tipo), QString::fromLatin1(c.modelo), QStringLiteral("/nao/usada"), c.numeros);
    dm.ConfiguraImpressora(porta);
    const TVORuPosPrinter &p = dm.VORuPosPrinter1;
    EXPECT_EQ(p.Modelo(), c.eModelo) << c.nome;
    EXPECT_EQ(p.Ativo(), true) << c.nome;
    EXPECT_EQ(dm.VORuPosPrinter1.Device().Serial.Baud, c.eVel) << c.nome;
    EXPECT_EQ(p.ColunasFonteNormal, c.eCol) << c.nome;
    EXPECT_EQ(p.LinhasEntreCupons, c.eLin) << c.nome;
    EXPECT_EQ(p.EspacoEntreLinhas, c.eEsp) << c.nome;
    EXPECT_EQ(p.ConfigLogo.KeyCode1, c.eL1) << c.nome;
    EXPECT_EQ(p.ConfigLogo.KeyCode2, c.eL2) << c.nome;
    EXPECT_EQ(p.ConfigLogo.FatorX, c.eL3) << c.nome;
    EXPECT_EQ(p.ConfigLogo.FatorY, c.eL4) << c.nome;
    EXPECT_EQ(p.Porta(), porta) << c.nome;
  }
}

TEST_F(ImpressaoTest, ReciboETestePeloFake) {
  fakes::FakePosPrinter fake;
  // The port is written in capitals in the row and used in small letters.
  terminal(QStringLiteral("2"), QStringLiteral("EPSON"), fake.porta().toUpper(), {0, 42, "1", "0"});
  TDMImpressao dm(conn(), QStringLiteral("CAIXA1"));
  dm.ImprimeTexto(QStringLiteral("<n>A</n>\r\nB\n</corte_total>"));
  const QByteArray recibo = postest::H("1B32 1B7402 1B2108") + "A" + postest::H("1B2100 0A") + "B" +
                            postest::H("0A 200A 1D5600");
  EXPECT_EQ(postest::mostrar(fake.esperar(recibo.size())), postest::mostrar(recibo));
  // Every receipt reopens the port, so the next one starts with the initialisation again.
  fake.limpar();
  dm.ImprimeTexto(QStringLiteral("C"));
  EXPECT_EQ(postest::mostrar(fake.esperar(6)), postest::mostrar(postest::H("1B32 1B7402") + "C"));
  EXPECT_EQ(dm.VORuPosPrinter1.Porta(), fake.porta().toLower());

  fake.limpar();
  dm.TestaImpressora();
  const QByteArray golden = postest::lerGolden(QStringLiteral("pagina_teste_42.hex"));
  ASSERT_FALSE(golden.isEmpty());
  EXPECT_EQ(postest::mostrar(fake.esperar(golden.size())), postest::mostrar(golden));
}

TEST_F(ImpressaoTest, CortaPapelDesligadoTerminaComCorteParcial) {
  fakes::FakePosPrinter fake;
  terminal(QStringLiteral("2"), QStringLiteral("EPSON"), fake.porta(), {0, 42, "2", "0"});
  TDMImpressao dm(conn(), QStringLiteral("CAIXA1"));
  dm.VORuPosPrinter1.CortaPapel = false;
  dm.VORuPosPrinter1.EsperaComandoMs = 0;
  dm.ImprimeTexto(QStringLiteral("A\nB"));
  const QByteArray esperado = postest::H("1B32 1B7402") + "A\nB" + postest::H("1D5601");
  EXPECT_EQ(postest::mostrar(fake.esperar(esperado.size())), postest::mostrar(esperado));
}

TEST_F(ImpressaoTest, TestePaginaRelataFalha) {
  terminal(QStringLiteral("2"), QStringLiteral("EPSON"), QStringLiteral("tcp:127.0.0.1:1"), {});
  TDMImpressao dm(conn(), QStringLiteral("CAIXA1"));
  EXPECT_THROW(dm.TestaImpressora(), std::exception);
  // No logo file: nothing printed, no error.
  dm.ImprimeLogo();
}

} // namespace
