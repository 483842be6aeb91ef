// The transfer between accounts, driven as a person would: the balance check,
// the validations and the two linked cash-book entries (both or none).
#include "acessofixture.h"

#include "app/menu.h"
#include "app/telas.h"
#include "app/transferencia.h"

#include "core/dados.h"
#include "core/transferencia.h"

#include "platform/db/connection.h"
#include "platform/ui/testing/driver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

struct Campos {
  QComboBox *cbContaO, *cbContaD;
  QLineEdit *DataEmissao, *edtValor;
};
Campos campos(QWidget *f) {
  return {find<QComboBox>(f, "cbContaO"), find<QComboBox>(f, "cbContaD"), find<QLineEdit>(f, "DataEmissao"),
          find<QLineEdit>(f, "edtValor")};
}

class TransferenciaTest : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    criaEmpresa(1, QStringLiteral("LOJA"));
    exec("UPDATE EMPRESA SET ID_PLANO_TRANSFERENCIA_D = 41, ID_PLANO_TRANSFERENCIA_C = 42 WHERE CODIGO = 1");
    exec("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (0, 'CAIXA GERAL', 'C')");
    exec("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (1, 'BANCO', 'B')");
    exec("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (2, 'SISTEMA', 'S')");
    exec("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (3, 'BANCO', 'B')");
    // Balance of CAIXA GERAL: 100 today, plus 50 in ten days.
    exec("INSERT INTO CAIXA (CODIGO, FKCONTA, EMISSAO, ENTRADA, SAIDA) VALUES (1, 0, CURRENT_DATE - 3, 130, 0)");
    exec("INSERT INTO CAIXA (CODIGO, FKCONTA, EMISSAO, ENTRADA, SAIDA) VALUES (2, 0, CURRENT_DATE, 0, 30)");
    exec("INSERT INTO CAIXA (CODIGO, FKCONTA, EMISSAO, ENTRADA, SAIDA) VALUES (3, 0, CURRENT_DATE + 10, 50, 0)");
    abrirDados();
    Dados->idEmpresa = 1;
    Dados->idUsuario = 7;
  }

  // Runs the screen: picks the accounts by code, types the date and amount,
  // presses F2; returns whether the window closed accepted.
  int transfere(int origem, int destino, const QString &data, const QString &valor,
                const std::function<void(TfrmTransferencia &)> &antes = {}) {
    TfrmTransferencia form;
    return runModal(&form, [&](ui::Form *) {
      Campos c = campos(&form);
      auto *u = &c;
      u->cbContaO->setCurrentIndex(u->cbContaO->findData(origem));
      u->cbContaD->setCurrentIndex(u->cbContaD->findData(destino));
      if (!data.isNull()) u->DataEmissao->setText(data);
      u->edtValor->setText(valor);
      if (antes) antes(form);
      pressKey(u->edtValor, Qt::Key_F2);
      if (form.isVisible()) form.close();
    });
  }
  int linhasCaixa() { return valor("SELECT COUNT(*) FROM CAIXA").toInt(); }
};

TEST_F(TransferenciaTest, ListsLeaveOutSystemAccountsAndTheOrigin) {
  TfrmTransferencia form;
  runModal(&form, [&](ui::Form *) {
    Campos c = campos(&form);
    auto *u = &c;
    EXPECT_EQ(u->cbContaO->count(), 3);
    EXPECT_EQ(u->cbContaO->currentData().toInt(), 0);
    EXPECT_EQ(u->cbContaO->currentText(), "CAIXA GERAL");
    EXPECT_EQ(u->cbContaD->findData(0), -1);
    EXPECT_EQ(u->cbContaD->findData(2), -1);
    EXPECT_EQ(u->cbContaD->count(), 2);
    EXPECT_EQ(u->edtValor->text(), "0,00");
    EXPECT_EQ(u->DataEmissao->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    u->cbContaO->setCurrentIndex(u->cbContaO->findData(1));
    EXPECT_EQ(u->cbContaD->findData(1), -1);
    // The destination keeps its key: code 0 shows once the list holds it.
    EXPECT_EQ(u->cbContaD->currentText(), "CAIXA GERAL");
    shotPoint(&form, QStringLiteral("frmTransferencia"));
    form.close();
  });
}

TEST_F(TransferenciaTest, AmountEqualToTheBalanceWritesTwoLinkedEntries) {
  msgs->answerConfirmation(true, "Deseja realmente fazer transferência?");
  msgs->expectInformation("Transferência realizada com sucesso!");
  EXPECT_EQ(transfere(0, 1, QString(), "100,00"), QDialog::Accepted);
  ASSERT_EQ(linhasCaixa(), 5);
  const QString saida = valor("SELECT MIN(CODIGO) FROM CAIXA WHERE CODIGO > 3");
  const QString entrada = valor("SELECT MAX(CODIGO) FROM CAIXA");
  EXPECT_EQ(
      valor("SELECT DOC || '|' || HISTORICO || '|' || ENTRADA || '|' || SAIDA || '|' || TIPO_MOVIMENTO || '|' "
            "|| ID_USUARIO || '|' || FKPLANO || '|' || FKCONTA || '|' || FKVENDA || '|' || TRANSFERENCIA || '|' "
            "|| EMPRESA || '|' || IIF(EMISSAO = CURRENT_DATE, 'S', 'N') FROM CAIXA WHERE CODIGO = " +
            saida)
          .toStdString(),
      QString("TRF." + saida + "|TRANSFERÊNCIA P/ BANCO|0.00|100.00|TS|7|41|0|0|" + saida + "|1|S").toStdString());
  EXPECT_EQ(valor("SELECT DOC || '|' || HISTORICO || '|' || ENTRADA || '|' || SAIDA || '|' || TIPO_MOVIMENTO || '|' "
                  "|| ID_USUARIO || '|' || FKPLANO || '|' || FKCONTA || '|' || FKVENDA || '|' || TRANSFERENCIA FROM "
                  "CAIXA WHERE CODIGO = " +
                  entrada)
                .toStdString(),
            QString("TRF." + entrada + "|TRANSFERÊNCIA - CAIXA GERAL|100.00|0.00|TE|7|42|1|0|" + saida).toStdString());
}

struct CasoRecusa {
  const char *nome;
  int origem, destino;
  const char *data;
  const char *valor;
  const char *mensagem;
};

class TransferenciaRecusa : public TransferenciaTest, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(TransferenciaRecusa, LeavesTheWindowOpenAndWritesNothing) {
  const CasoRecusa &c = GetParam();
  msgs->answerConfirmation(true);
  msgs->expectWarning(QString::fromUtf8(c.mensagem));
  bool aberta = false;
  transfere(c.origem, c.destino, c.data ? QString::fromUtf8(c.data) : QString(), QString::fromUtf8(c.valor),
            [&](TfrmTransferencia &f) {
              QObject::connect(f.btnTransferir, &QPushButton::clicked, &f, [&] { aberta = f.isVisible(); });
            });
  EXPECT_TRUE(aberta);
  EXPECT_EQ(linhasCaixa(), 3);
}

INSTANTIATE_TEST_SUITE_P(Casos, TransferenciaRecusa,
                         ::testing::Values(CasoRecusa{"UmCentavoAMais", 0, 1, nullptr, "100,01", "Saldo Atual:100,00"},
                                           CasoRecusa{"SemOrigem", -9, 1, nullptr, "10", "Selecione Conta de origem!"},
                                           CasoRecusa{"SemDestino", 0, -9, nullptr, "10",
                                                      "Selecione Conta de Destino!"},
                                           CasoRecusa{"MesmaDescricao", 1, 3, nullptr, "10",
                                                      "Transferência não pode ser feita pra mesma conta!"},
                                           CasoRecusa{"SemValor", 0, 1, nullptr, "", "Informe o valor!"},
                                           CasoRecusa{"ValorZero", 0, 1, nullptr, "0,00", "Valor não pode ser zero!"}),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(TransferenciaTest, AFutureDateCountsEveryEntryUpToIt) {
  msgs->answerConfirmation(true);
  msgs->expectInformation("Transferência realizada com sucesso!");
  EXPECT_EQ(transfere(0, 1, QDate::currentDate().addDays(10).toString("dd/MM/yyyy"), "150,00"), QDialog::Accepted);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM CAIXA WHERE EMISSAO = CURRENT_DATE + 10 AND TIPO_MOVIMENTO IN ('TS', 'TE')"),
            "2");
}

TEST_F(TransferenciaTest, AnsweringNoClosesWithoutWriting) {
  msgs->answerConfirmation(false);
  EXPECT_EQ(transfere(0, 1, QString(), "10"), QDialog::Rejected);
  EXPECT_EQ(linhasCaixa(), 3);
}

TEST_F(TransferenciaTest, AFailureOnTheSecondEntryLeavesNeither) {
  // The incoming entry loses its key, so the database refuses it.
  exec("CREATE TRIGGER TRG_FALHA_TE FOR CAIXA BEFORE INSERT AS BEGIN IF (NEW.TIPO_MOVIMENTO = 'TE') THEN "
       "NEW.CODIGO = NULL; END");
  msgs->answerConfirmation(true);
  msgs->expectError("Transferência não foi realizada!");
  bool aberta = false, habilitado = false;
  transfere(0, 1, QString(), "10", [&](TfrmTransferencia &f) {
    QObject::connect(f.btnTransferir, &QPushButton::clicked, &f, [&] {
      aberta = f.isVisible();
      habilitado = f.btnTransferir->isEnabled();
    });
  });
  EXPECT_TRUE(aberta);
  EXPECT_TRUE(habilitado);
  EXPECT_EQ(linhasCaixa(), 3);
  EXPECT_EQ(SaldoConta(conn(), 0, QDate::currentDate()).toFixed(2), "100.00");
}

TEST_F(TransferenciaTest, TheMenuEntryOpensTheScreen) {
  RegistrarTelasDoPrograma();
  const TEntradaMenu *e = EntradaMenu(QStringLiteral("MnTransfConta"));
  ASSERT_NE(e, nullptr);
  auto fabrica = FabricaDaTela(e->tela);
  ASSERT_TRUE(fabrica);
  auto tela = fabrica();
  EXPECT_NE(dynamic_cast<TfrmTransferencia *>(tela.get()), nullptr);
}

} // namespace
