// The till shift summary and its closing, on a seeded shift, and the screen
// that picks a shift to look at.
#include "app/parresumocaixa.h"
#include "app/resumocaixa.h"
#include "vendasfixture.h"

#include "core/dados.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <thread>

using namespace ui::testing;

namespace {

class TillShift : public VendasTest {
protected:
  void SetUp() override {
    VendasTest::SetUp();
    const char *const linhas[] = {
        "UPDATE FORMA_PAGAMENTO SET GERACR = 'X', FKCONTADESTINO = 5 WHERE CODIGO = 1",
        "UPDATE FORMA_PAGAMENTO SET GERACR = 'D', FKCONTADESTINO = 6 WHERE CODIGO = 2",
        "INSERT INTO FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR) VALUES (3, 'SINAL OS 12', 'C', 'N')",
        "INSERT INTO USUARIOS (CODIGO, LOGIN) VALUES (2, 'BETO')",
        "UPDATE EMPRESA SET EXIBE_RESUMO_CAIXA = 'S', ID_PLANO_VENDA = 40 WHERE CODIGO = 1",
        "UPDATE VENDAS_MASTER SET LOTE = 7 WHERE CODIGO IN (1, 2)",
        // Shift 7 of ANA on the till account 3.
        "INSERT INTO CONTAS_MOVIMENTO (CODIGO, LOTE, ID_USUARIO, ID_CONTA_CAIXA, DATA, HORA, FKVENDA, HISTORICO, "
        "ENTRADA, SAIDA) "
        "VALUES (1, 7, 1, 3, '2026-04-01', '08:00', 0, 'ABERTURA DE CAIXA  ', 100, 0)",
        "INSERT INTO CONTAS_MOVIMENTO (CODIGO, LOTE, ID_USUARIO, ID_CONTA_CAIXA, DATA, HORA, FKVENDA, HISTORICO, "
        "ENTRADA, SAIDA) "
        "VALUES (2, 7, 1, 3, '2026-04-01', '10:00', 0, 'SUPRIMENTO', 50, 0)",
        "INSERT INTO CONTAS_MOVIMENTO (CODIGO, LOTE, ID_USUARIO, ID_CONTA_CAIXA, DATA, HORA, FKVENDA, HISTORICO, "
        "ENTRADA, SAIDA) "
        "VALUES (3, 7, 1, 3, '2026-04-01', '15:00', 0, 'SANGRIA', 0, 80)",
        "INSERT INTO CONTAS_MOVIMENTO (CODIGO, LOTE, ID_USUARIO, ID_CONTA_CAIXA, DATA, HORA, FKVENDA, HISTORICO, "
        "ENTRADA, SAIDA) "
        "VALUES (4, 7, 1, 3, '2026-04-01', '09:15', 1, 'VENDA 1', 220, 0)",
        "INSERT INTO CONTAS_MOVIMENTO (CODIGO, LOTE, ID_USUARIO, ID_CONTA_CAIXA, DATA, HORA, FKVENDA, HISTORICO, "
        "ENTRADA, SAIDA) "
        "VALUES (5, 7, 1, 3, '2026-04-01', '10:30', 2, 'VENDA 2', 60, 0)",
        "INSERT INTO CONTAS_MOVIMENTO (CODIGO, LOTE, ID_USUARIO, ID_CONTA_CAIXA, DATA, HORA, FKVENDA, HISTORICO, "
        "ENTRADA, SAIDA) "
        "VALUES (6, 7, 1, 3, '2026-04-01', '11:00', 0, 'RECEBIMENTO OS 5', 30, 0)",
        // Another operator on the same shift number, and ANA's card-only shift 9.
        "INSERT INTO CONTAS_MOVIMENTO (CODIGO, LOTE, ID_USUARIO, ID_CONTA_CAIXA, DATA, HORA, FKVENDA, HISTORICO, "
        "ENTRADA, SAIDA) "
        "VALUES (7, 7, 2, 3, '2026-04-01', '12:00', 0, 'SUPRIMENTO', 999, 0)",
        "INSERT INTO CONTAS_MOVIMENTO (CODIGO, LOTE, ID_USUARIO, ID_CONTA_CAIXA, DATA, HORA, FKVENDA, HISTORICO, "
        "ENTRADA, SAIDA) "
        "VALUES (8, 9, 1, 3, '2026-04-03', '14:05', 3, 'VENDA 3', 60, 0)",
        "INSERT INTO CRECEBER (CODIGO, FKCLIENTE, VALOR) VALUES (1, 10, 45)",
        "INSERT INTO CRRECEBIMENTO (CODIGO, FKRECEBER, VALOR_RECEBIDO, FKUSUARIO, ID_SUBCAIXA, FPG) VALUES (1, 1, 45, "
        "1, 7, 1)",
        "INSERT INTO CAIXA (CODIGO, ID_USUARIO, ID_SUBCAIXA, TIPO_MOVIMENTO, HISTORICO, ENTRADA, SAIDA, FPG) "
        "VALUES (1, 1, 7, 'OS', 'SINAL OS 12', 25, 0, 2)",
    };
    for (const char *l : linhas)
      executa(QString::fromUtf8(l));
    Dados->idCaixa = 3;
    Dados->vConta = QStringLiteral("CAIXA PDV 1");
    Dados->idUsuario = 1;
    Dados->vUsuario = QStringLiteral("ANA");
    terminal(QStringLiteral("1"), QStringLiteral("N"));
  }
  void terminal(const QString &tipo, const QString &meia) {
    executa(QStringLiteral(
                "UPDATE OR INSERT INTO VENDAS_TERMINAIS (NOME, TIPOFECHAMENTO, MEIAFOLHA) VALUES ('%1', '%2', '%3') "
                "MATCHING (NOME)")
                .arg(Dados->nometerminal, tipo, meia));
  }
  static QStringList grade(QWidget *f) {
    QStringList r;
    auto *g = find<QTableWidget>(f, "DBGrid1");
    for (int i = 0; i < g->rowCount(); ++i)
      r << g->item(i, 0)->text() + QLatin1Char(' ') + g->item(i, 1)->text() + QLatin1Char(' ') + g->item(i, 2)->text();
    return r;
  }
  const QStringList linhasDoTurno = {
      "ABERTURA DE CAIXA 100,00 0,00", "CARTAO CREDITO 120,00 0,00", "DINHEIRO 160,00 0,00",
      "REC.JOAO DA SILVA 45,00 0,00",  "SANGRIA 0,00 80,00",         "SINAL OS 12 25,00 0,00",
      "SUPRIMENTO DE CAIXA 50,00 0,00"};
};

TEST_F(TillShift, ClosingSummarisesTheShiftRecordsTheCountAndPostsTheLedger) {
  instalaModelo(QStringLiteral("RelResumoCaixaA4_D"));
  TfrmResumoCaixa f;
  f.setProperty("Tag", 1);
  f.FLote = 7;
  f.FUsuario = 1;
  showActive(&f);
  EXPECT_EQ(grade(&f), linhasDoTurno);
  EXPECT_EQ(find<QLabel>(&f, "lblDinheiro")->text(), QStringLiteral("275,00"));
  EXPECT_EQ(find<QLabel>(&f, "TENTRADA")->text(), QStringLiteral("500,00"));
  EXPECT_EQ(find<QLabel>(&f, "TTOTAL")->text(), QStringLiteral("420,00"));
  EXPECT_TRUE(find<QPushButton>(&f, "btnFinalizar")->isVisible());
  EXPECT_FALSE(find<QPushButton>(&f, "btnRecibo")->isVisible());
  shotPoint(&f, QStringLiteral("frmResumoCaixa"));

  // Nothing counted while cash is expected: refused, nothing written.
  msgs->expectError(QStringLiteral("Atenção! Informe o total em dinheiro no caixa!!"));
  pressKey(&f, Qt::Key_F10);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE TIPO_MOVIMENTO = 'VA'")), QStringLiteral("0"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RESUMO_CAIXA WHERE FLAG = 'B'")), QStringLiteral("0"));

  find<QLineEdit>(&f, "edtValor")->setText(QStringLiteral("270,00"));
  Dados->vPodeFecharCaixa = false;
  pressKey(&f, Qt::Key_F10);
  EXPECT_EQ(msgs->pending(), 0);
  EXPECT_TRUE(Dados->vPodeFecharCaixa);
  EXPECT_EQ(column(QStringLiteral("SELECT HISTORICO || ' ' || SAIDA FROM RESUMO_CAIXA WHERE LOTE = 7 AND USUARIO = 1 "
                                  "AND FLAG = 'B'")),
            QStringList{"FECHAMENTO DE CAIXA 270.00"});
  // One ledger row per method that posts, to its destination account.
  EXPECT_EQ(column(QStringLiteral(
                "SELECT FKCONTA || ' ' || ENTRADA || ' ' || SAIDA || ' ' || DOC || ' ' || FKPLANO || ' ' || "
                "RESUMO_CAIXA || ' ' || ID_USUARIO FROM CAIXA WHERE TIPO_MOVIMENTO = 'VA' ORDER BY FKCONTA")),
            (QStringList{"5 160.00 0.00 CX.3 40 S 1", "6 120.00 0.00 CX.3 40 S 1"}));
  EXPECT_TRUE(scalar(QStringLiteral("SELECT MIN(HISTORICO) FROM CAIXA WHERE TIPO_MOVIMENTO = 'VA'"))
                  .startsWith(QStringLiteral("FECHAMENTO DO CX:CAIXA PDV 1-ANA-")));
  const QStringList rel = linhasDoRelatorio(int(pdfs.size()) - 1);
  for (const char *l :
       {"FECHAMENTO DE CAIXA 0,00 270,00", "Dinheiro - Entradas: 355,00 Saídas: 350,00 Diferença: -5,00",
        "Outros - Entradas: 145,00 Saídas: 0,00 Saldo: 145,00", "101 CAFE TORRADO 500G 10,000 150,00",
        "Totais 500,00 350,00"})
    EXPECT_TRUE(rel.contains(QString::fromUtf8(l))) << l << "\n" << rel.join('\n').toStdString();
}

TEST_F(TillShift, ExpectedCashZeroRefusesACountAndAnInvalidLayoutIsSaid) {
  struct Caso {
    int lote;
    const char *tipo, *meia, *contado, *erro;
  };
  const Caso casos[] = {
      {9, "1", "N", "10,00", "Atenção! Total em dinheiro no caixa à zero!!"},
      {7, "0", "", "275,00", "Tipo de fechamento inválido: 0"},
  };
  for (const Caso &c : casos) {
    terminal(QString::fromLatin1(c.tipo), QString::fromLatin1(c.meia));
    TfrmResumoCaixa f;
    f.setProperty("Tag", 1);
    f.FLote = c.lote;
    f.FUsuario = 1;
    showActive(&f);
    find<QLineEdit>(&f, "edtValor")->setText(QString::fromLatin1(c.contado));
    msgs->expectError(QString::fromUtf8(c.erro));
    pressKey(&f, Qt::Key_F10);
    EXPECT_EQ(msgs->pending(), 0) << c.lote;
  }
  // The failed print came after the closing: the ledger rows of shift 7 stay.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE TIPO_MOVIMENTO = 'VA'")), QStringLiteral("2"));
}

TEST_F(TillShift, TwoTerminalsRebuildingTheSameShiftNeverMixTheirLines) {
  auto outra = newConnection();
  db::Transaction tr(*outra);
  tr.StartTransaction();
  TResumo deLa(*outra);
  // The other terminal is half-way through its rebuild.
  db::Query trava(*outra, &tr);
  trava.ExecSQL(QStringLiteral("UPDATE CONTAS_MOVIMENTO SET LOTE = LOTE WHERE LOTE = 7 AND ID_USUARIO = 1"));
  deLa.LimpaResumo(7, 1, tr);
  db::Query linha(*outra, &tr);
  linha.Open(
      QStringLiteral("SELECT CAST('DINHEIRO' AS VARCHAR(200)) AS HISTORICO, CAST('D' AS CHAR(1)) AS TIPO, "
                     "CAST(1 AS NUMERIC(18,2)) AS ENTRADA, CAST(0 AS NUMERIC(18,2)) AS SAIDA FROM RDB$DATABASE"));
  deLa.GetResumo(7, 1, linha, tr);
  deLa.InsereResumo(tr);
  std::string erro;
  bool terminou = false;
  std::thread aqui([&] {
    try {
      TResumo(*Dados->Conexao).Reconstroi(7, 1);
    } catch (const std::exception &e) {
      erro = e.what();
    }
    terminou = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(terminou); // it waits for the other terminal
  tr.Commit();
  aqui.join();
  const QStringList linhas =
      column(QStringLiteral("SELECT HISTORICO FROM RESUMO_CAIXA WHERE LOTE = 7 AND USUARIO = 1"));
  // One terminal's lines or the other's, never both.
  if (erro.empty())
    EXPECT_EQ(linhas.size(), 7) << linhas.join(',').toStdString();
  else
    EXPECT_EQ(linhas, QStringList{"DINHEIRO"}) << erro;
}

TEST_F(TillShift, EveryClosingLayoutAndTheBlindReceiptPrintTheShift) {
  for (const char *m : {"RelResumoCaixaPadrao", "RelResumoCaixa_Meia", "RelResumoCaixa80_D", "RelResumoCaixa80mm",
                        "RelReciboCaixaBobina"})
    instalaModelo(QString::fromLatin1(m));
  TResumo(*Dados->Conexao).Reconstroi(7, 1);
  struct Caso {
    const char *tipo, *meia;
    const char *linha;
  };
  const Caso casos[] = {{"0", "N", "DINHEIRO 160,00 0,00"},
                        {"0", "S", "DINHEIRO 160,00 0,00"},
                        {"2", "N", "PAO FRANCES KG 5,000 60,00"},
                        {"3", "N", "SANGRIA 0,00 80,00"}};
  for (const Caso &c : casos) {
    terminal(QString::fromLatin1(c.tipo), QString::fromLatin1(c.meia));
    TfrmResumoCaixa f;
    f.setProperty("Tag", 2);
    f.FLote = 7;
    f.FUsuario = 1;
    showActive(&f);
    EXPECT_FALSE(find<QLineEdit>(&f, "edtValor")->isVisible());
    pressKey(&f, Qt::Key_F2);
    const QStringList rel = linhasDoRelatorio(int(pdfs.size()) - 1);
    EXPECT_TRUE(rel.contains(QString::fromUtf8(c.linha))) << c.tipo << c.meia << "\n" << rel.join('\n').toStdString();
  }
  // Closed blind: no amounts on screen, F2 gives the receipt with the counted cash.
  executa(QStringLiteral("UPDATE EMPRESA SET EXIBE_RESUMO_CAIXA = 'N' WHERE CODIGO = 1"));
  TfrmResumoCaixa f;
  f.setProperty("Tag", 1);
  f.FLote = 7;
  f.FUsuario = 1;
  showActive(&f);
  EXPECT_FALSE(find<QWidget>(&f, "pnlTotais")->isVisible());
  EXPECT_TRUE(find<QTableWidget>(&f, "DBGrid1")->isColumnHidden(1));
  EXPECT_FALSE(find<QPushButton>(&f, "btnImprimir")->isVisible());
  find<QLineEdit>(&f, "edtValor")->setText(QStringLiteral("280,00"));
  const size_t antes = pdfs.size();
  pressKey(&f, Qt::Key_F2);
  ASSERT_EQ(pdfs.size(), antes + 1);
  const QString rel = linhasDoRelatorio(int(pdfs.size()) - 1).join('\n');
  EXPECT_TRUE(rel.contains(QStringLiteral("Informado: 280,00"))) << rel.toStdString();
  EXPECT_TRUE(rel.contains(QStringLiteral("FECHAMENTO DE CAIXA"))) << rel.toStdString();
}

TEST_F(TillShift, ParameterScreenOpensTheShiftOfTheChosenUserForViewing) {
  TResumo(*Dados->Conexao).Reconstroi(7, 1);
  TfrmParResumoCaixa f;
  showActive(&f);
  find<QDateEdit>(&f, "MaskInicio")->setDate(QDate(2026, 4, 1));
  msgs->expectInformation(QStringLiteral("Selecione o usuário!"));
  pressKey(&f, Qt::Key_F4);
  QComboBox *usuario = find<QComboBox>(&f, "CbUsuario");
  QComboBox *caixa = find<QComboBox>(&f, "cbCaixa");
  usuario->setCurrentIndex(usuario->findText(QStringLiteral("ANA")));
  ASSERT_EQ(caixa->count(), 1);
  EXPECT_EQ(caixa->itemText(0), QStringLiteral("08:00 - 15:00"));
  msgs->expectInformation(QStringLiteral("Selecione o Caixa!"));
  pressKey(&f, Qt::Key_F4);
  caixa->setCurrentIndex(0);
  QStringList visto;
  QString titulo;
  QVariant tag;
  bool imprimir = true, valor = true;
  QTimer::singleShot(0, [&] {
    auto *r = qobject_cast<TfrmResumoCaixa *>(QApplication::activeModalWidget());
    ASSERT_NE(r, nullptr);
    titulo = r->windowTitle();
    tag = r->property("Tag");
    visto = grade(r);
    imprimir = find<QPushButton>(r, "btnImprimir")->isVisible();
    valor = find<QLineEdit>(r, "edtValor")->isVisible();
    r->close();
  });
  pressKey(&f, Qt::Key_F4);
  EXPECT_EQ(titulo, QStringLiteral("Fechamento de Caixa - Usuário:ANA"));
  EXPECT_EQ(tag.toInt(), 2);
  EXPECT_EQ(visto, linhasDoTurno);
  EXPECT_FALSE(imprimir);
  EXPECT_FALSE(valor);
  // A user without movement on the date offers no shift.
  usuario->setCurrentIndex(usuario->findText(QStringLiteral("BETO")));
  find<QDateEdit>(&f, "MaskInicio")->setDate(QDate(2026, 4, 3));
  usuario->setCurrentIndex(usuario->findText(QStringLiteral("ANA")));
  usuario->setCurrentIndex(usuario->findText(QStringLiteral("BETO")));
  EXPECT_EQ(caixa->count(), 0);
  msgs->expectInformation(QStringLiteral("Selecione o Caixa!"));
  pressKey(&f, Qt::Key_F4);
  EXPECT_EQ(msgs->pending(), 0);
}

} // namespace
