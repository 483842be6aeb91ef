// The login window driven as a person would: user, password, company.
#include "acessofixture.h"

#include "app/acesso.h"
#include "app/swhdblookupcombobox.h"

#include "core/cripto.h"
#include "core/dados.h"
#include "core/senhas.h"

#include "platform/db/query.h"
#include "platform/ui/testing/driver.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class AcessoTest : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    criaUsuario(2, QStringLiteral("BRUNO"), QStringLiteral("OUTRA"));
    criaUsuario(1, QStringLiteral("CARLA"), QStringLiteral("SEGREDO"), true);
    criaUsuario(3, QStringLiteral("ANTIGO"), QStringLiteral("X"), false, false);
    criaEmpresa(1, QStringLiteral("LOJA DO CENTRO"));
    criaEmpresa(2, QStringLiteral("FILIAL"));
  }
  void escolheEmpresa(TfrmAcesso *f, int codigo) { f->CbEmpresa->setKeyValue(codigo); }
};

TEST_F(AcessoTest, AWrongPasswordIsRefusedAndTheRightOneLogsIntoTheChosenCompany) {
  criaTerminal();
  abrirDados();
  Dados->vTarvendo = true; // the back office, as the main window shows the login
  TfrmAcesso form;
  const int r = runModal(&form, [&](ui::Form *) {
    shotPoint(&form, QStringLiteral("frmAcesso"));
    // The user of code 1 is chosen whatever comes first in the list; only active users are listed.
    EXPECT_EQ(form.CbUsuario->currentText(), "CARLA");
    EXPECT_EQ(form.CbUsuario->findText(QStringLiteral("ANTIGO")), -1);
    EXPECT_EQ(form.CbEmpresa->currentText(), "FILIAL");
    typeInto(&form, QStringLiteral("edtsenha"), QStringLiteral("errada"));
    msgs->expectWarning(QStringLiteral("Senha incorreta!"));
    clickButton(&form, QStringLiteral("Confirma (Enter)"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.edtsenha->text().isEmpty());
    EXPECT_EQ(Dados->idUsuario, 0);

    // Typed in lower case, entered in upper case.
    typeInto(&form, QStringLiteral("edtsenha"), QStringLiteral("segredo"));
    EXPECT_EQ(form.edtsenha->text(), "SEGREDO");
    escolheEmpresa(&form, 1);
    clickButton(&form, QStringLiteral("Confirma (Enter)"));
  });
  EXPECT_EQ(r, QDialog::Accepted);
  EXPECT_EQ(Dados->idUsuario, 1);
  EXPECT_EQ(Dados->vUsuario, "CARLA");
  EXPECT_TRUE(Dados->eSupervisor);
  EXPECT_EQ(Dados->idEmpresa, 1);
  EXPECT_EQ(Dados->qryEmpresa->FieldByName(QStringLiteral("CODIGO")).AsInteger(), 1);
  EXPECT_FALSE(Dados->Sispath.isEmpty());
  EXPECT_EQ(valor("SELECT LOGADO FROM VENDAS_TERMINAIS"), "S");
  EXPECT_EQ(encerramentos, 0);
}

struct CasoLogin {
  const char *nome;
  bool retaguarda;      // vTarvendo
  const char *direitoPdv; // VISUALIZAR of MnPDV; "" no row
  bool terminal;
  const char *mensagem;  // "" none
  bool entra;
  bool encerra;
};

class AcessoCasos : public AcessoTest, public ::testing::WithParamInterface<CasoLogin> {};

TEST_P(AcessoCasos, PointOfSaleRightAndTerminalRow) {
  const CasoLogin &c = GetParam();
  if (c.terminal) criaTerminal(QStringLiteral("S"));
  criaTela(50, QStringLiteral("MnPDV"));
  if (*c.direitoPdv) direito(2, 50, QString::fromLatin1(c.direitoPdv) + QStringLiteral("SSS"));
  abrirDados();
  Dados->vTarvendo = c.retaguarda;
  TfrmAcesso form;
  const int r = runModal(&form, [&](ui::Form *) {
    form.CbUsuario->setKeyValue(2);
    typeInto(&form, QStringLiteral("edtsenha"), QStringLiteral("outra"));
    if (*c.mensagem) msgs->expectWarning(QString::fromUtf8(c.mensagem));
    clickButton(&form, QStringLiteral("Confirma (Enter)"));
  });
  EXPECT_EQ(r == QDialog::Accepted, c.entra);
  EXPECT_EQ(encerramentos, c.encerra ? 1 : 0);
  EXPECT_EQ(Dados->vFechaPrograma, c.encerra);
  if (c.terminal) {
    EXPECT_EQ(valor("SELECT LOGADO FROM VENDAS_TERMINAIS"), "S");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AcessoCasos,
    ::testing::Values(CasoLogin{"RetaguardaSemDireitoDeCaixa", true, "", true, "", true, false},
                      CasoLogin{"CaixaSemDireito", false, "N", true, "Usuário não é caixa!", false, true},
                      CasoLogin{"CaixaSemLinhaDeDireito", false, "", true, "Usuário não é caixa!", false, true},
                      CasoLogin{"CaixaComDireito", false, "S", true, "", true, false},
                      CasoLogin{"SemTerminal", true, "", false,
                                "Terminal não cadastrado!\r\nAcesse o Tarvendo para realizar o cadastro do terminal",
                                false, true}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(AcessoTest, NoUserChosenIsAskedFor) {
  exec("DELETE FROM USUARIOS WHERE CODIGO = 1");
  criaTerminal();
  abrirDados();
  TfrmAcesso form;
  runModal(&form, [&](ui::Form *) {
    EXPECT_EQ(form.CbUsuario->currentIndex(), -1);
    msgs->expectWarning(QStringLiteral("Informe o usuário"));
    clickButton(&form, QStringLiteral("Confirma (Enter)"));
    EXPECT_TRUE(form.isVisible());
    clickButton(&form, QStringLiteral("Cancelar"));
  });
  EXPECT_EQ(Dados->idUsuario, 0);
}

TEST_F(AcessoTest, AnOldScrambledPasswordSurvivesATerminalWithTheWrongKeyAndBecomesAHashAtTheGoodLogin) {
  struct ChaveDeVolta {
    ~ChaveDeVolta() { SetCryptChave(CryptChavePadrao()); }
  } volta;
  const TCryptChave chaveDaLoja{QByteArray("ChaveDaLojaComQuarentaEOitoCaracteresASCII012345"), 0x33};
  SetCryptChave(chaveDaLoja);
  const QString antiga = Crypt(QStringLiteral("C"), QStringLiteral("ANTIGA"));
  criaUsuario(4, QStringLiteral("VELHO"), QStringLiteral("-"));
  exec(QStringLiteral("UPDATE USUARIOS SET SENHA = '%1' WHERE CODIGO = 4").arg(antiga));
  criaTerminal();
  const auto entra = [&](bool aceita) {
    TfrmAcesso form;
    const int r = runModal(&form, [&](ui::Form *) {
      form.CbUsuario->setKeyValue(4);
      typeInto(&form, QStringLiteral("edtsenha"), QStringLiteral("antiga"));
      if (!aceita) msgs->expectWarning(QStringLiteral("Senha incorreta!"));
      clickButton(&form, QStringLiteral("Confirma (Enter)"));
      if (!aceita) clickButton(&form, QStringLiteral("Cancelar"));
    });
    return r == QDialog::Accepted;
  };

  // A terminal whose Banco.ini lacks the shop's key: connecting changes nothing
  // and the login is refused without touching the stored value.
  SetCryptChave(CryptChavePadrao());
  abrirDados();
  Dados->vTarvendo = true; // the back office: no point-of-sale right needed
  EXPECT_EQ(valor("SELECT SENHA FROM USUARIOS WHERE CODIGO = 4"), antiga);
  EXPECT_FALSE(entra(false));
  EXPECT_EQ(valor("SELECT SENHA FROM USUARIOS WHERE CODIGO = 4"), antiga);

  // The terminal with the right key logs in, and only then is the value a hash.
  SetCryptChave(chaveDaLoja);
  Dados->vFechaPrograma = false;
  EXPECT_TRUE(entra(true));
  const QString hash = valor("SELECT SENHA FROM USUARIOS WHERE CODIGO = 4");
  EXPECT_TRUE(EhHashSenha(hash));
  EXPECT_FALSE(SenhaPrecisaAtualizar(hash));
  EXPECT_TRUE(ConfereSenha(QStringLiteral("ANTIGA"), hash));
  EXPECT_EQ(valor("SELECT ECAIXA FROM USUARIOS WHERE CODIGO = 4"), "C");

  // From now on the key no longer matters.
  SetCryptChave(CryptChavePadrao());
  EXPECT_TRUE(entra(true));
  EXPECT_EQ(valor("SELECT SENHA FROM USUARIOS WHERE CODIGO = 4"), hash);
}

TEST_F(AcessoTest, OnlyCancelEndsTheWindowWithoutALoginAndItEndsTheProgram) {
  criaTerminal();
  abrirDados();
  TfrmAcesso form;
  const int r = runModal(&form, [&](ui::Form *) {
    pressKey(form.CbUsuario, Qt::Key_Escape);
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(encerramentos, 0);
    // Enter moves to the next control.
    form.CbUsuario->setFocus();
    pressKey(form.CbUsuario, Qt::Key_Return);
    EXPECT_EQ(focused(&form), form.edtsenha);
    // The white panel stays centred.
    form.resize(1000, 700);
    EXPECT_EQ(form.pnl_principal->geometry().center().x(), form.rect().center().x());
    EXPECT_NEAR(form.pnl_principal->geometry().center().y(), form.rect().center().y(), 1);
    clickButton(&form, QStringLiteral("Cancelar"));
  });
  EXPECT_EQ(r, QDialog::Rejected);
  EXPECT_EQ(encerramentos, 1);
  EXPECT_TRUE(Dados->vFechaPrograma);
}

} // namespace
