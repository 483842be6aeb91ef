// Point-of-sale audit trail, cash postings and the WhatsApp queue on a migrated database.
#include "esquemacore.h"

#include "core/auditoriapdv.h"
#include "core/destinodocumento.h"
#include "core/financeiro.h"
#include "core/numerozap.h"
#include "core/segredos.h"
#include "core/whatsapp.h"

#include "platform/rtl/files.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QCommandLinkButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/connection.h"
#include "platform/db/query.h"

#include "qtprint.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMessageAuthenticationCode>

namespace {

class AuditoriaTest : public CoreDbTest {};

TEST_F(AuditoriaTest, AWithdrawalIsRecordedWithItsAmountsAndNoSale) {
  TAuditoriaPDV aud(conn());
  const int codigo = aud.RegistrarSangria(3, 0, 7, 50.00, QString(300, QLatin1Char('m')));
  ASSERT_GT(codigo, 0);
  EXPECT_EQ(
      valor(QStringLiteral("SELECT EVENTO || '|' || VLR_TOTAL || '|' || VLR_GAVETA || '|' || VLR_CAIXA || '|' || "
                           "COALESCE(FK_VENDA, -1) || '|' || ID_OPERADOR || '|' || COALESCE(ID_SUPERVISOR, -1) || "
                           "'|' || FK_LOTE || '|' || ORIGEM || '|' || CHAR_LENGTH(MOTIVO) FROM AUDITORIA_PDV "
                           "WHERE CODIGO = %1")
                .arg(codigo)),
      "SANGRIA|50.00|50.00|0.00|-1|3|-1|7|APP|255");
}

TEST_F(AuditoriaTest, DeletedSaleItemsAreCapturedWithOrWithoutContext) {
  exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO) VALUES (1, 'CAFE')");
  exec("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, COD_BARRA, UNIDADE, QTD, PRECO, VDESCONTO, TOTAL) "
       "VALUES (1, 10, 1, '789', 'UN', 2, 3.5, 0, 7)");
  exec("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD) VALUES (2, 10, 1, 1)");
  exec("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD) VALUES (3, 10, 1, 1)");

  exec("DELETE FROM VENDAS_DETALHE WHERE CODIGO = 1");
  EXPECT_EQ(valor("SELECT EVENTO || '|' || ORIGEM || '|' || COALESCE(FK_AUDITORIA, -1) || '|' || DESCRICAO || '|' || "
                  "COD_BARRA || '|' || QTD || '|' || TOTAL FROM AUDITORIA_PDV_ITEM"),
            "NAO_AUDITADO|TRIGGER|-1|CAFE|789|2.000|7.00");

  TAuditoriaPDV aud(conn());
  const int cab = aud.NovoEvento("EXCLUI_ITEM", 10, 0, 0, 0, 1, 7, 0, 7, 0, 0, "errado", "", "");
  ASSERT_GT(cab, 0);
  EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(ID_OPERADOR, -1) FROM AUDITORIA_PDV WHERE CODIGO = %1").arg(cab)),
            "-1");
  aud.AtivarCapturaItens(cab, 0, 5, "EXCLUI_ITEM", "errado");
  exec("DELETE FROM VENDAS_DETALHE WHERE CODIGO = 2");
  aud.DesativarCapturaItens();
  EXPECT_EQ(valor("SELECT FK_AUDITORIA || '|' || EVENTO || '|' || ID_OPERADOR || '|' || ID_SUPERVISOR || '|' || MOTIVO "
                  "FROM AUDITORIA_PDV_ITEM WHERE FK_VENDA = 10 AND QTD = 1 AND EVENTO <> 'NAO_AUDITADO'"),
            QStringLiteral("%1|EXCLUI_ITEM|0|5|errado").arg(cab));
  exec("DELETE FROM VENDAS_DETALHE WHERE CODIGO = 3");
  EXPECT_EQ(valor("SELECT COUNT(*) FROM AUDITORIA_PDV_ITEM WHERE EVENTO = 'NAO_AUDITADO'"), "2");
}

TEST_F(AuditoriaTest, AReversalIsRecordedOnlyWhenTheSaleStillHasMoney) {
  TAuditoriaPDV aud(conn());
  exec("INSERT INTO CAIXA (CODIGO, FKVENDA, ENTRADA, SAIDA) VALUES (1, 5, 10.004, 10)");
  EXPECT_EQ(aud.RegistrarEstornoFinanceiro(5, 1, ""), 0);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM AUDITORIA_PDV"), "0");
  exec("INSERT INTO CONTAS_MOVIMENTO (CODIGO, FKVENDA, LOTE, ENTRADA) VALUES (1, 6, 4, 20)");
  exec("INSERT INTO CONTAS_MOVIMENTO (CODIGO, FKVENDA, LOTE, ENTRADA) VALUES (2, 6, 3, 5)");
  const int codigo = aud.RegistrarEstornoFinanceiro(6, 1, "");
  ASSERT_GT(codigo, 0);
  EXPECT_EQ(valor("SELECT EVENTO || '|' || VLR_CAIXA || '|' || VLR_GAVETA || '|' || FK_LOTE FROM AUDITORIA_PDV"),
            "ESTORNO_FINANC|0.00|25.00|3");
}

class CaixaTest : public CoreDbTest {};

TEST_F(CaixaTest, ATransferGetsItsLockedMirrorOnTheDestination) {
  exec("INSERT INTO EMPRESA (CODIGO, ID_PLANO_TRANSFERENCIA_C, ID_PLANO_TRANSFERENCIA_D) VALUES (1, 31, 32)");
  db::Query q(conn());
  LigaEventosCaixa(q);
  q.Open("SELECT * FROM CAIXA WHERE 1 = 0");
  q.Append();
  q.FieldByName("FKCONTA").SetAsInteger(1);
  q.FieldByName("FK_CONTA1").SetAsInteger(2);
  q.FieldByName("SAIDA").SetAsCurrency(Currency(100));
  q.FieldByName("ENTRADA").SetAsCurrency(Currency(0));
  q.FieldByName("TRANSFERENCIA").SetAsInteger(1);
  q.FieldByName("EMPRESA").SetAsInteger(1);
  q.Post();
  const QString origem = q.FieldByName("CODIGO").AsString();
  EXPECT_FALSE(conn().InTransaction());
  EXPECT_EQ(
      valor("SELECT DOC || '|' || ENTRADA || '|' || SAIDA || '|' || FKCONTA || '|' || FK_PAI || '|' || FKPLANO || "
            "'|' || BLOQUEADO || '|' || HISTORICO FROM CAIXA WHERE FK_PAI IS NOT NULL"),
      QStringLiteral("TRF.%1|100.00|0.00|2|1|31|S|TRANSFERENCIA P/ CAIXA Nº1").arg(origem));
  EXPECT_EQ(valor("SELECT COUNT(*) FROM CAIXA"), "2");
}

TEST_F(CaixaTest, LateDaysCountFromTheDueDateOnceTheGraceIsOver) {
  struct {
    QDate vence, hoje;
    int carencia;
    double dias;
  } casos[] = {
      {QDate(2026, 3, 1), QDate(2026, 3, 5), 3, 4},  {QDate(2026, 3, 1), QDate(2026, 3, 5), 4, 0},
      {QDate(2026, 3, 1), QDate(2026, 3, 1), 0, 0},  {QDate(2026, 3, 1), QDate(2026, 2, 20), 0, 0},
      {QDate(2026, 2, 27), QDate(2026, 3, 2), 0, 3},
  };
  for (const auto &c : casos)
    EXPECT_EQ(DiasAtraso(c.vence, c.hoje, c.carencia), c.dias) << c.vence.toString().toStdString();
  exec("INSERT INTO EMPRESA (CODIGO, CARENCIA_JUROS, JUROS_DIA) VALUES (1, 0, 0.5)");
  EXPECT_DOUBLE_EQ(CalculaJuros(conn(), 1, QDate::currentDate().addDays(-4)), 2.0);
}

TEST_F(CaixaTest, SlipNumbersStartAtTheConfiguredNumberAndNeverRepeat) {
  exec("INSERT INTO CBR_CONFIG (CODIGO, NUMERO_BOLETO) VALUES (1, 1000)");
  EXPECT_EQ(RetornoNumeroBoleto(conn()), 1000);
  exec("INSERT INTO CRECEBER (CODIGO, TIPO, NBOLETO) VALUES (1, 'B', 1000)");
  EXPECT_EQ(RetornoNumeroBoleto(conn()), 1001);
  EXPECT_EQ(RetornoNumeroBoleto(conn()), 1002) << "a number handed out is not handed out again";

  exec("INSERT INTO CRECEBER (CODIGO, TIPO, NBOLETO) VALUES (2, 'C', 77)");
  UpdateTipoBoleto(conn(), 2);
  EXPECT_EQ(valor("SELECT TIPO || NBOLETO FROM CRECEBER WHERE CODIGO = 2"), "C77");
  exec("INSERT INTO CRECEBER (CODIGO) VALUES (3)");
  UpdateTipoBoleto(conn(), 3);
  EXPECT_EQ(valor("SELECT TIPO || NBOLETO FROM CRECEBER WHERE CODIGO = 3"), "B1003");
}

TEST_F(CaixaTest, ASaleIsReversedWholeOrNotAtAll) {
  const QString remessa = dir() + "/remessa.rem";
  {
    QFile f(remessa);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  exec("INSERT INTO CAIXA (CODIGO, FKVENDA, ENTRADA) VALUES (1, 5, 30)");
  exec("INSERT INTO CRECEBER (CODIGO, FK_VENDA, REMESSA_ARQUIVO, ID_CBR_REMESSA_UUID) VALUES (1, 5, '" + remessa +
       "', 'U1')");
  exec("INSERT INTO CBR_REMESSA (CODIGO, ID_CBR_REMESSA_UUID, CANCELADA) VALUES (1, 'U1', 'N')");
  exec("INSERT INTO PESSOA_CONTA (CODIGO, FKVENDA) VALUES (1, 5)");
  exec("INSERT INTO CONTAS_MOVIMENTO (CODIGO, FKVENDA, ENTRADA) VALUES (1, 5, 30)");
  exec("INSERT INTO CLIENTE_CREDITO (CODIGO, FK_VENDA, TIPO) VALUES (1, 5, 'U')");
  exec("INSERT INTO CLIENTE_CREDITO (CODIGO, FK_VENDA, TIPO) VALUES (2, 5, 'C')");
  const char *contagem =
      "SELECT (SELECT COUNT(*) FROM CAIXA) || (SELECT COUNT(*) FROM CRECEBER) || (SELECT COUNT(*) FROM PESSOA_CONTA) "
      "|| "
      "(SELECT COUNT(*) FROM CONTAS_MOVIMENTO) || (SELECT COUNT(*) FROM CLIENTE_CREDITO) || "
      "(SELECT CANCELADA FROM CBR_REMESSA) || (SELECT COUNT(*) FROM AUDITORIA_PDV) FROM RDB$DATABASE";

  // The last delete fails: nothing of the reversal stays.
  exec("CREATE EXCEPTION E_TESTE 'recusado'");
  exec("CREATE TRIGGER T_TESTE FOR CLIENTE_CREDITO BEFORE DELETE AS BEGIN EXCEPTION E_TESTE; END");
  EXPECT_ANY_THROW(EstornaFinanceiro(conn(), 5, 1));
  EXPECT_EQ(valor(contagem), "11112N0");
  EXPECT_TRUE(QFile::exists(remessa));

  exec("DROP TRIGGER T_TESTE");
  EstornaFinanceiro(conn(), 5, 1);
  EXPECT_EQ(valor(contagem), "00001S1");
  EXPECT_FALSE(QFile::exists(remessa));
}

TEST_F(CaixaTest, CashLinesFlagsAndSaleLookups) {
  const auto insere = [&] {
    InsereCaixa(conn(), 1, 40, 7, 2, 3, "CR", "4", "DOC1", QString(60, QLatin1Char('H')), "", "N",
                Currency::fromString("12,34"));
  };
  // The line belongs to the caller's transaction.
  conn().StartTransaction();
  insere();
  conn().Rollback();
  EXPECT_EQ(valor("SELECT COUNT(*) FROM CAIXA"), "0");
  conn().StartTransaction();
  insere();
  conn().Commit();
  EXPECT_EQ(
      valor("SELECT EMPRESA || '|' || FKRECEBER || '|' || FKPLANO || '|' || FKCONTA || '|' || ID_USUARIO || '|' || "
            "TIPO_MOVIMENTO || '|' || FPG || '|' || DOC || '|' || CHAR_LENGTH(HISTORICO) || '|' || ENTRADA || '|' || "
            "SAIDA || '|' || IIF(EMISSAO = CURRENT_DATE, 'HOJE', 'ERRO') FROM CAIXA"),
      "1|40|7|2|3|CR|4|DOC1|50|12.34|0.00|HOJE");
  LimpaCaixa(conn(), 40);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM CAIXA"), "0");

  exec("INSERT INTO CRECEBER (CODIGO, FKCLIENTE, FLAG) VALUES (1, 5, 'S')");
  exec("INSERT INTO CRECEBER (CODIGO, FKCLIENTE, FLAG) VALUES (2, 6, 'S')");
  exec("INSERT INTO CPAGAR (CODIGO, FKFORNECE, FLAG) VALUES (1, 5, 'S')");
  limpaFlagCR(conn(), 5);
  limpaFlagCP(conn(), 5);
  EXPECT_EQ(valor("SELECT LIST(FLAG) FROM (SELECT FLAG FROM CRECEBER ORDER BY CODIGO)"), "N,S");
  EXPECT_EQ(valor("SELECT FLAG FROM CPAGAR"), "N");

  exec("INSERT INTO DEVOLUCAO_MASTER (CODIGO, FK_VENDA, SITUACAO) VALUES (1, 8, 'C')");
  EXPECT_FALSE(VendaTemDevolucaoAtiva(conn(), 8));
  exec("INSERT INTO DEVOLUCAO_MASTER (CODIGO, FK_VENDA, SITUACAO) VALUES (2, 8, 'F')");
  EXPECT_TRUE(VendaTemDevolucaoAtiva(conn(), 8));

  exec("INSERT INTO VENDAS_FPG (CODIGO, VENDAS_MASTER, TIPO, VALOR) VALUES (1, 8, 'C', 10)");
  exec("INSERT INTO VENDAS_FPG (CODIGO, VENDAS_MASTER, TIPO, VALOR) VALUES (2, 8, 'C', 5.5)");
  exec("INSERT INTO VENDAS_FPG (CODIGO, VENDAS_MASTER, TIPO, VALOR) VALUES (3, 8, 'C', -2)");
  exec("INSERT INTO VENDAS_FPG (CODIGO, VENDAS_MASTER, TIPO, VALOR) VALUES (4, 8, 'D', 7)");
  EXPECT_DOUBLE_EQ(BuscaValor(conn(), 8, "C"), 15.5);
  exec("INSERT INTO FORMA_PAGAMENTO (CODIGO, TIPO, TAXA) VALUES (1, 'C', 2.5)");
  EXPECT_DOUBLE_EQ(BuscaTaxaCartao(conn(), 1), 2.5);
  EXPECT_DOUBLE_EQ(BuscaTaxaCartao(conn(), 2), 0);

  db::Query cc(conn());
  cc.BeforePost = qryCCBeforePost;
  cc.Open("SELECT * FROM PESSOA_CONTA WHERE 1 = 0");
  cc.Append();
  cc.FieldByName("FKVENDA").SetAsInteger(8);
  cc.Post();
  conn().Commit();
  EXPECT_EQ(valor("SELECT CODIGO || '|' || FKVENDA FROM PESSOA_CONTA"), "1|8");
}

TEST_F(CaixaTest, SmallCleanUpsAndLookups) {
  exec("INSERT INTO VENDAS_MASTER (CODIGO, SITUACAO, FK_CAIXA) VALUES (1, 'X', 1)");
  exec("INSERT INTO VENDAS_MASTER (CODIGO, SITUACAO, FK_CAIXA) VALUES (2, 'X', 1)");
  exec("INSERT INTO VENDAS_MASTER (CODIGO, SITUACAO, FK_CAIXA) VALUES (3, 'X', 1)");
  exec("INSERT INTO VENDAS_MASTER (CODIGO, SITUACAO, FK_CAIXA) VALUES (4, 'F', 1)");
  exec("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA) VALUES (1, 3)");
  LimpaReservadasVazias(conn(), 1, 1);
  EXPECT_EQ(valor("SELECT LIST(CODIGO) FROM (SELECT CODIGO FROM VENDAS_MASTER ORDER BY CODIGO)"), "1,3,4");

  EXPECT_EQ(GetParcelas(conn(), 9), "");
  exec("INSERT INTO CRECEBER (CODIGO, FK_VENDA, DTVENCIMENTO, VALOR) VALUES (11, 9, '2026-04-10', 50)");
  exec("INSERT INTO CRECEBER (CODIGO, FK_VENDA, DTVENCIMENTO, VALOR) VALUES (12, 9, '2026-05-10', 25.5)");
  EXPECT_EQ(GetParcelas(conn(), 9), "10/04/2026 50,00 10/05/2026 25,50");

  exec("INSERT INTO NFCE_MASTER (CODIGO, FK_VENDA, NUMERO, SITUACAO) VALUES (1, 20, 15, 'O')");
  EXPECT_FALSE(checanfce(conn(), 20));
  exec("INSERT INTO NFCE_MASTER (CODIGO, FK_VENDA, NUMERO, SITUACAO) VALUES (2, 21, 16, 'T')");
  EXPECT_TRUE(checanfce(conn(), 21));

  exec("INSERT INTO EMPRESA (CODIGO, UF, CRT, OBRIG_VINC_PAG, DT_VIGENCIA_VINC_PAG) VALUES (1, 'CE', 1, 'S', NULL)");
  EXPECT_TRUE(VinculacaoPagObrigatoriaCE(conn()));
  exec("UPDATE EMPRESA SET DT_VIGENCIA_VINC_PAG = DATEADD(1 DAY TO CURRENT_DATE)");
  EXPECT_FALSE(VinculacaoPagObrigatoriaCE(conn()));
  EXPECT_EQ(DataVigenciaGrupoVincPag(" 2 ", QDate()), QDate(2026, 3, 2));
  EXPECT_EQ(DataVigenciaGrupoVincPag("x", QDate()), QDate(2026, 7, 1));
}

class WhatsAppTest : public CoreDbTest {};

TEST_F(WhatsAppTest, PhoneNumbersBecomeChatAddresses) {
  struct {
    const char *entrada, *saida;
  } casos[] = {
      {"(11) 98765-4321", "5511987654321@c.us"},
      {"1132654321", "551132654321@c.us"},
      {"5511987654321", "5511987654321@c.us"},
      {"987654321", ""},
      {"441132654321", ""},
      {"", ""},
  };
  for (const auto &c : casos)
    EXPECT_EQ(TWhatsApp::NormalizarFone(c.entrada), QString(c.saida)) << c.entrada;
  EXPECT_EQ(TWhatsApp::SugestaoDoNumero("+55 (11) 98765-4321"), "11987654321");
}

TEST_F(WhatsAppTest, TheSealIsAnHmacOverTheTrimmedFields) {
  const QByteArray chave = ChaveSeloZapPadrao();
  const QString selo =
      SeloMensagemZap("5511987654321@c.us", "Seu pedido está pronto", "2026-03-05", "14:30:00", chave, "BUILD");
  EXPECT_EQ(selo, "5c37be85cc7452d8ee167c3b16b383738c729d2658ac536152ee96de787bddb6");
  EXPECT_EQ(SeloMensagemZap("5511987654321@c.us", "Seu pedido está pronto  ", "2026-03-05", "14:30:00", chave, "BUILD"),
            selo);
  EXPECT_NE(SeloMensagemZap("5511987654321@c.us", "Seu pedido está pronto", "2026-03-06", "14:30:00", chave, "BUILD"),
            selo);
  EXPECT_NE(SeloMensagemZap("5511987654322@c.us", "Seu pedido está pronto", "2026-03-05", "14:30:00", chave, "BUILD"),
            selo);
  EXPECT_EQ(SeloMensagemZap("5511987654321@c.us", "Ola", "2026-03-05", "14:30:00", "outra-chave", ""),
            "f163c2b125b21f42f52a359a96d1c8ba12717a36a1b90f421f44ddb4f16468e2");
}

TEST_F(WhatsAppTest, AQueuedRowCarriesItsSealUnderTheShopsKey) {
  const QDateTime quando(QDate(2026, 3, 5), QTime(14, 30, 0));
  InsereMensagemZap(conn(), "/tmp/a.pdf", "(11) 98765-4321", "Ola", "", "MARIA", "LOJA", "VENDA", quando);
  EXPECT_EQ(valor("SELECT FONE || '|' || STATUS || '|' || NOME || '|' || ANEXO || '|' || DATA || '|' || HORA FROM "
                  "MENSAGEM_ZAP"),
            "5511987654321@c.us|PENDENTES|MARIA|/tmp/a.pdf|2026-03-05|14:30:00.0000");
  const QString build = TextoBuildPombix();
  EXPECT_EQ(build.size(), 64);
  EXPECT_EQ(valor("SELECT SELO FROM MENSAGEM_ZAP"),
            SeloMensagemZap("5511987654321@c.us", "Ola", "2026-03-05", "14:30:00", ChaveSeloZapPadrao(), build));

  // The shop's own key, kept enciphered, seals the next rows.
  SetArquivoChaveSegredos(dir() + "/chave");
  struct Volta {
    ~Volta() { SetArquivoChaveSegredos(QString()); }
  } volta;
  GravaChaveSeloZap(conn(), "segredo-da-loja");
  EXPECT_NE(valor("SELECT CHAVE_SELO_ZAP FROM CONFIG"), "segredo-da-loja");
  EXPECT_EQ(ChaveSeloZap(conn()), QByteArray("segredo-da-loja"));
  InsereMensagemZap(conn(), "", "11987654321", "Ola", "", "", "", "", quando);
  EXPECT_EQ(valor("SELECT SELO FROM MENSAGEM_ZAP WHERE CODIGO = 2"),
            SeloMensagemZap("5511987654321@c.us", "Ola", "2026-03-05", "14:30:00", "segredo-da-loja", build));
}

TEST_F(WhatsAppTest, SendingQueuesOrExplainsWhy) {
  EXPECT_EQ(TWhatsApp::Enviar("123", "x", "", "", "", "", &conn()), TWhatsResultado::wrNumeroInvalido);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM MENSAGEM_ZAP"), "0");
  EXPECT_EQ(TWhatsApp::Enviar("11987654321", "x", "", "TESTE", "", "", &conn()),
            TWhatsResultado::wrEnfileiradaSemServidor);
  EXPECT_EQ(valor("SELECT FONE FROM MENSAGEM_ZAP"), "5511987654321@c.us");
  exec("ALTER TABLE MENSAGEM_ZAP DROP SELO");
  EXPECT_EQ(TWhatsApp::Enviar("11987654321", "x", "", "", "", "", &conn()), TWhatsResultado::wrErro);
  EXPECT_TRUE(TWhatsApp::DescreverResultado(TWhatsResultado::wrErro).contains("Motivo: "));
}

} // namespace

namespace {

TEST_F(WhatsAppTest, TheNumberDialogTellsWhetherTheNumberCanBeSent) {
  TFormNumeroZap dlg("Cupom 15", "MARIA", TWhatsApp::SugestaoDoNumero("55 11 98765-4321"));
  EXPECT_EQ(dlg.findChild<QLineEdit *>("FEdit")->text(), "11987654321");
  EXPECT_TRUE(dlg.findChild<QPushButton *>("FBtnOk")->isEnabled());
  EXPECT_EQ(dlg.findChild<QLabel *>("FLblEstado")->text(), "Pombix fechado - entra na fila e sai quando abrir.");
  dlg.findChild<QLineEdit *>("FEdit")->setText("1198");
  EXPECT_FALSE(dlg.findChild<QPushButton *>("FBtnOk")->isEnabled());
  EXPECT_TRUE(dlg.findChild<QLabel *>("FLblEstado")->text().startsWith("Numero incompleto - ex.: "));
  dlg.findChild<QLineEdit *>("FEdit")->clear();
  EXPECT_EQ(dlg.findChild<QLabel *>("FLblEstado")->text(), "Informe o DDD e o numero, somente numeros.");
  EXPECT_FALSE(dlg.findChild<QPushButton *>("FBtnOk")->isEnabled());
  EXPECT_EQ(dlg.windowTitle(), "Enviar por WhatsApp");
  EXPECT_EQ(dlg.findChild<QLineEdit *>("FEdit")->maxLength(), 13);
}

TEST_F(WhatsAppTest, TheDocumentChoiceIsCancelUnlessAButtonIsPressed) {
  {
    TfrmDestinoDocumento dlg("Venda", "Imprimir o cupom?");
    dlg.findChild<QCommandLinkButton *>("btnWhatsApp")->click();
    EXPECT_EQ(dlg.Destino(), TDestinoDocumento::ddWhatsApp);
  }
  TfrmDestinoDocumento dlg("Venda", "Imprimir o cupom?");
  dlg.show();
  dlg.close();
  EXPECT_EQ(dlg.Destino(), TDestinoDocumento::ddCancelar);
}

TEST_F(WhatsAppTest, AWindowsCompanionCountsAsMissingAndTheMessageStaysQueued) {
  setProgramFolder(dir());
  QDir().mkpath(dir() + "/Pombix");
  {
    QFile f(dir() + "/Pombix/Pombix.exe");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(TWhatsApp::CaminhoServidor(), dir() + "/Pombix/Pombix.exe");
  EXPECT_FALSE(TWhatsApp::IniciarServidor());
  ui::testing::ScriptedMessages msgs;
  msgs.expectWarning("O Pombix nao foi encontrado nesta instalacao.");
  EXPECT_FALSE(TWhatsApp::GarantirServidor());
  EXPECT_EQ(msgs.pending(), 0);
  EXPECT_TRUE(msgs.shown().first().text.contains(dir() + "/Pombix/Pombix.exe"));
  EXPECT_EQ(TWhatsApp::Enviar("11987654321", "x", "", "", "", "", &conn()), TWhatsResultado::wrEnfileiradaSemServidor);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM MENSAGEM_ZAP"), "1");
  setProgramFolder(QCoreApplication::applicationDirPath());
}

} // namespace
