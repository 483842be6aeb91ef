// Label layouts: a new layout, the five-field limit, the preview of the
// sample columns and the test print written to the printer's port (a file).
#include "acessofixture.h"

#include "app/paginaetiquetas.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/ui/testing/driver.h"

#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class EtiquetasTest : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    porta = dir() + QStringLiteral("/etiquetadora.prn");
    exec(QStringLiteral("INSERT INTO ETIQUETAS (CODIGO, DESCRICAO, LARGURA, ALTURA, ESQUERDA, TOPO, COLUNAS, "
                        "ESPACAMENTO, BARRA_ALTURA, BARRA_LARGURA, BARRA_FINA, PORTA, MODELO, DPI, BACKFEED) VALUES "
                        "(1, 'GONDOLA', 33, 25, 2, 1, 3, 0, 10, 2, 1, '%1', 'etqZPLI', 'dpi203', 'bfNone')")
             .arg(porta));
    // Code at (2, 3), name at (2, 8), barcode at (4, 14), font 2.
    exec("INSERT INTO ETIQUETA_CAMPOS (CODIGO, FK_ETIQUETAS, DESCRICAO, COLUNA, LINHA, FONTES) VALUES "
         "(1, 1, 'CÓDIGO', 2, 3, 2)");
    exec("INSERT INTO ETIQUETA_CAMPOS (CODIGO, FK_ETIQUETAS, DESCRICAO, COLUNA, LINHA, FONTES) VALUES "
         "(2, 1, 'DESCRIÇÃO', 2, 8, 3)");
    exec("INSERT INTO ETIQUETA_CAMPOS (CODIGO, FK_ETIQUETAS, DESCRICAO, COLUNA, LINHA, FONTES) VALUES "
         "(3, 1, 'CÓDIGO DE BARRA', 4, 14, 0)");
    abrirDados();
  }
  QByteArray impresso() {
    QFile f(porta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray b = f.readAll();
    f.close();
    QFile::remove(porta);
    return b;
  }
  QString porta;
};

TEST_F(EtiquetasTest, ANewLayoutIsStoredWithZeroSizesAndALabelKeepsAtMostFiveFields) {
  TFrmPaginaEtiquetas pagina;
  pagina.Preparar();
  pagina.Novo();
  typeInto(&pagina, QStringLiteral("DESCRICAO"), QStringLiteral("PRATELEIRA"));
  pagina.Gravar();
  EXPECT_EQ(scalar("SELECT CODIGO || ':' || DESCRICAO || ':' || LARGURA || ALTURA || ESQUERDA || TOPO || COLUNAS || "
                   "ESPACAMENTO || BARRA_ALTURA || BARRA_LARGURA || BARRA_FINA FROM ETIQUETAS WHERE CODIGO <> 1"),
            QStringLiteral("2:PRATELEIRA:0.000.000.000.0000.000.000.000.00"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ETIQUETA_CAMPOS WHERE FK_ETIQUETAS = 2"), QStringLiteral("0"));

  // Back to the first layout: it has three fields, takes two more and refuses a sixth.
  pagina.qryEtiqueta().First();
  pagina.Alterar();
  for (int i = 0; i < 3; ++i) {
    pagina.IncluirCampo();
    if (pagina.qryEtq_Campos().State() == db::DatasetState::Insert)
      pagina.qryEtq_Campos().FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("PREÇO"));
  }
  pagina.Gravar();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ETIQUETA_CAMPOS WHERE FK_ETIQUETAS = 1"), QStringLiteral("5"));
}

TEST_F(EtiquetasTest, ThePreviewLaysTheColumnsSideBySideAndTheTestPrintFollowsIt) {
  TFrmPaginaEtiquetas pagina;
  pagina.resize(760, 540);
  pagina.show();
  pagina.Preparar();
  // Before any preview the three sample columns are printed.
  msgs->answerInput(QStringLiteral("2"), QStringLiteral("Informe o numero de cópias"));
  pagina.Alterar();
  pagina.ImprimirTeste();
  const QByteArray tres = impresso();
  // 203 dpi: 8 dots a millimetre; the second column is 33 mm (one label) to the right.
  EXPECT_TRUE(tres.startsWith("^XA\n")) << tres.toStdString();
  for (const char *linha : {"^FO16,24^A2N^FD001^FS", "^FO16,64^A3N^FDPRODUTO UM^FS", "^FO280,24^A2N^FD002^FS",
                            "^FO543,24^A2N^FD003^FS", "^FO32,112^BY1^BEN,80,Y,N^FD9788543105932^FS",
                            "^FO296,112^BY1^BEN,80,Y,N^FD9788543105933^FS", "^PQ2\n^XZ\n"})
    EXPECT_TRUE(tres.contains(linha)) << linha << "\n" << tres.toStdString();

  // Two columns: the second panel stands ESQUERDA to the right of the first; the third is hidden.
  pagina.qryEtiqueta().FieldByName(QStringLiteral("COLUNAS")).SetAsInteger(2);
  pagina.MostraPrevia();
  auto *p1 = findWidget(&pagina, QStringLiteral("pnlColuna1"));
  auto *p2 = findWidget(&pagina, QStringLiteral("pnlColuna2"));
  EXPECT_EQ(p1->geometry(), QRect(2, 1, 99, 25));
  EXPECT_EQ(p2->geometry(), QRect(2 + 2 + 99, 1, 99, 25));
  EXPECT_TRUE(findWidget(&pagina, QStringLiteral("pnlColuna3"))->isHidden());
  EXPECT_EQ(findWidget(&pagina, QStringLiteral("lblCol1_2"))->pos(), QPoint(10, 40));
  EXPECT_TRUE(findWidget(&pagina, QStringLiteral("lblCol1_4"))->isHidden());
  shotPoint(&pagina, QStringLiteral("pagEtiquetas"));
  msgs->answerInput(QStringLiteral("x"));
  pagina.ImprimirTeste();
  const QByteArray duas = impresso();
  EXPECT_TRUE(duas.contains("^FD002^FS"));
  EXPECT_FALSE(duas.contains("^FD003^FS"));
  EXPECT_FALSE(duas.contains("R$ 10,00")) << "texts the preview hid are not printed";
  EXPECT_TRUE(duas.endsWith("^PQ1\n^XZ\n"));

  // Four columns preview nothing and print an empty label.
  pagina.Alterar();
  pagina.qryEtiqueta().FieldByName(QStringLiteral("COLUNAS")).SetAsInteger(4);
  pagina.MostraPrevia();
  for (const char *p : {"pnlColuna1", "pnlColuna2", "pnlColuna3"})
    EXPECT_TRUE(findWidget(&pagina, QString::fromLatin1(p))->isHidden()) << p;
  msgs->answerInput(QStringLiteral("1"));
  pagina.ImprimirTeste();
  const QByteArray vazia = impresso();
  EXPECT_FALSE(vazia.contains("^FO")) << vazia.toStdString();
  EXPECT_TRUE(vazia.endsWith("^PQ1\n^XZ\n"));
  EXPECT_EQ(msgs->pending(), 0);
}

TEST_F(EtiquetasTest, EachPrinterLanguageAndAPrinterThatCannotStart) {
  const struct {
    const char *modelo;
    const char *esperado; // a line of the output
  } casos[] = {{"etqEpl2", "A16,64,0,3,1,1,N,\"PRODUTO UM\""},
               {"etqPplb", "B32,112,0,E30,1,2,80,B,\"9788543105932\""},
               {"etqPpla", "131100000800020PRODUTO UM"}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.modelo);
    exec(QStringLiteral("UPDATE ETIQUETAS SET MODELO = '%1'").arg(QString::fromLatin1(c.modelo)));
    TFrmPaginaEtiquetas pagina;
    pagina.Preparar();
    pagina.Alterar();
    msgs->answerInput(QStringLiteral("1"));
    pagina.ImprimirTeste();
    const QByteArray saida = impresso();
    EXPECT_TRUE(saida.contains(c.esperado)) << saida.toStdString();
  }
  exec("UPDATE ETIQUETAS SET MODELO = 'etqNenhum'");
  TFrmPaginaEtiquetas pagina;
  pagina.Preparar();
  pagina.Alterar();
  msgs->answerInput(QStringLiteral("1"));
  msgs->expectError(QStringLiteral("Modelo de Etiquetadora não definido"));
  pagina.ImprimirTeste();
  EXPECT_FALSE(QFile::exists(porta));
  EXPECT_EQ(msgs->pending(), 0);
}

} // namespace

namespace {

TEST_F(EtiquetasTest, ThePortListOffersTheFixedNamesThePresentSerialPortsAndThePrinters) {
  const auto seriais = TFrmPaginaEtiquetas::PortasSeriaisPresentes;
  const auto impressoras = TFrmPaginaEtiquetas::ImpressorasInstaladas;
  TFrmPaginaEtiquetas::PortasSeriaisPresentes = [] { return QStringList{QStringLiteral("COM4"), QStringLiteral("/dev/ttyACM0")}; };
  TFrmPaginaEtiquetas::ImpressorasInstaladas = [] { return QStringList{QStringLiteral("Zebra_GC420")}; };
  const QStringList esperadas = {"LPT1", "LPT2", "COM1", "COM2", "COM3", "\\\\localhost\\ZEBRA", "\\\\127.0.0.1\\ARGOX",
                                 "Digite a porta", "COM4", "/dev/ttyACM0", "LPT1", "LPT2", "LPT3", "/dev/ttyS0",
                                 "/dev/ttyS1", "/dev/ttyUSB0", "/dev/ttyUSB1", "RAW:Zebra_GC420"};
  EXPECT_EQ(TFrmPaginaEtiquetas::CarregaPortas(), esperadas);
  {
    TFrmPaginaEtiquetas pagina;
    pagina.Preparar();
    auto *portas = find<QComboBox>(&pagina, QStringLiteral("PORTA"));
    ASSERT_NE(portas, nullptr);
    QStringList oferecidas;
    for (int i = 0; i < portas->count(); ++i) oferecidas << portas->itemText(i);
    EXPECT_EQ(oferecidas, esperadas);
    // The stored port shows even when it is not in the list, and a typed one is kept.
    pagina.Alterar();
    EXPECT_EQ(portas->currentText(), porta);
    portas->setFocus();
    portas->lineEdit()->selectAll();
    typeInto(&pagina, QStringLiteral("PORTA"), QStringLiteral("TCP:10.0.0.9:9100"));
    pagina.Gravar();
  }
  EXPECT_EQ(scalar("SELECT PORTA FROM ETIQUETAS WHERE CODIGO = 1"), QStringLiteral("TCP:10.0.0.9:9100"));
  TFrmPaginaEtiquetas::PortasSeriaisPresentes = seriais;
  TFrmPaginaEtiquetas::ImpressorasInstaladas = impressoras;
}

} // namespace
