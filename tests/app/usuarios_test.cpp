// The users screen and the password change, driven as a person would, and the
// login that follows them.
#include "acessofixture.h"

#include "app/acesso.h"
#include "app/camposenha.h"
#include "app/swhdblookupcombobox.h"
#include "app/trocasenha.h"
#include "app/usuarios.h"

#include "core/dados.h"
#include "core/senhas.h"

#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/testing/driver.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class UsuariosTest : public AppTest {
protected:
  // Logs in as user 1 in the back office.
  void entraComo(int usuario, bool supervisor) {
    Dados->idUsuario = usuario;
    Dados->eSupervisor = supervisor;
    Dados->vTarvendo = true;
    Dados->aMenu = QStringLiteral("MnUsuarios");
    Dados->aUsuario = QStringLiteral("Principal");
  }
  // Tries the login window with that user and password; true when it let him in.
  bool login(int usuario, const QString &senha, const QString &mensagem = {}) {
    TfrmAcesso form;
    const int r = runModal(&form, [&](ui::Form *) {
      form.CbUsuario->setKeyValue(usuario);
      typeInto(&form, QStringLiteral("edtsenha"), senha);
      if (!mensagem.isEmpty()) msgs->expectWarning(mensagem);
      clickButton(&form, QStringLiteral("Confirma (Enter)"));
      if (form.isVisible()) clickButton(&form, QStringLiteral("Cancelar"));
    });
    return r == QDialog::Accepted;
  }
  QString direitos(int usuario) {
    return valor(QStringLiteral("SELECT LIST(R, ' ') FROM (SELECT FKTELA || ':' || VISUALIZAR || INCLUIR || EDITAR || "
                                "EXCLUIR || VISIVEL R FROM PEMISSOES WHERE FKUSUARIO = %1 ORDER BY FKTELA)")
                     .arg(usuario));
  }
  void escolheNaGrade(ui::DBGrid *grade, int linha) {
    grade->view()->setCurrentIndex(grade->view()->model()->index(linha, 0));
  }
};

TEST_F(UsuariosTest, TheFirstUserIsAnActiveSupervisorWhoLogsInAfterTheProgramEnds) {
  criaEmpresa(1, QStringLiteral("LOJA"));
  criaTerminal();
  criaTela(10, QStringLiteral("MnGrupo"));
  exec("INSERT INTO VENDEDORES (CODIGO, NOME, ATIVO, EMPRESA) VALUES (7, 'BALCAO', 'S', 1)");
  abrirDados();
  Dados->aUsuario = QStringLiteral("Novo");
  {
    TFrmUsuarios form;
    runModal(&form, [&](ui::Form *) {
      EXPECT_EQ(form.pgc->currentIndex(), 1);
      EXPECT_FALSE(form.chkAtivo->isEnabled());
      EXPECT_FALSE(form.chkSupervisor->isEnabled());
      EXPECT_TRUE(form.chkSupervisor->isChecked());
      EXPECT_TRUE(form.chkAtivo->isChecked());
      EXPECT_EQ(focused(&form), form.edtLogin);
      typeText(form.edtLogin, QStringLiteral("maria"));
      pressKey(form.edtLogin, Qt::Key_Return);
      typeText(focused(&form), QStringLiteral("abc1"));
      typeInto(&form, QStringLiteral("edtConfirma"), QStringLiteral("abc1"));
      msgs->expectInformation(QStringLiteral("Feche o sistema, abra novamente e faça login com o novo usuário!"));
      pressKey(form.edtConfirma, Qt::Key_F10);
    });
  }
  EXPECT_EQ(encerramentos, 1);
  EXPECT_TRUE(Dados->vFechaPrograma);
  EXPECT_EQ(valor("SELECT CODIGO || LOGIN || ATIVO || SUPERVISOR || ECAIXA || FK_VENDEDOR FROM USUARIOS"),
            "1MARIASSC7");
  const QString guardada = valor("SELECT SENHA FROM USUARIOS");
  EXPECT_FALSE(guardada.contains(QStringLiteral("ABC1")));
  EXPECT_TRUE(ConfereSenha(QStringLiteral("ABC1"), guardada));
  // Screen 1 is the database state view that the migration script registers.
  EXPECT_EQ(direitos(1), "1:SSSSS 10:SSSSS");

  Dados->vFechaPrograma = false;
  Dados->vTarvendo = true;
  EXPECT_TRUE(login(1, QStringLiteral("abc1")));
  EXPECT_EQ(Dados->vUsuario, "MARIA");
  EXPECT_TRUE(Dados->eSupervisor);
}

struct CasoSalvar {
  const char *nome;
  bool novo;
  const char *login;
  const char *senha;
  const char *confirma;
  const char *mensagem; // "" : saved
};

class UsuariosSalvar : public UsuariosTest, public ::testing::WithParamInterface<CasoSalvar> {};

TEST_P(UsuariosSalvar, NameAndPasswordRules) {
  const CasoSalvar &c = GetParam();
  criaUsuario(1, QStringLiteral("CHEFE"), QStringLiteral("VELHA"), true);
  criaTela(20, QStringLiteral("MnUsuarios"));
  direito(1, 20, QStringLiteral("SSSS"));
  abrirDados();
  entraComo(1, true);
  const QString antes = valor("SELECT SENHA FROM USUARIOS WHERE CODIGO = 1");
  TFrmUsuarios form;
  runModal(&form, [&](ui::Form *) {
    pressKey(form.grdUsuarios->view(), c.novo ? Qt::Key_F2 : Qt::Key_F3);
    ASSERT_EQ(form.pgc->currentIndex(), 1);
    // The stored password is never shown.
    EXPECT_TRUE(form.edtSenha->text().isEmpty());
    form.edtLogin->setFocus();
    form.edtLogin->selectAll();
    typeText(form.edtLogin, QString::fromLatin1(c.login));
    if (!*c.login) pressKey(form.edtLogin, Qt::Key_Backspace);
    typeInto(&form, QStringLiteral("edtSenha"), QString::fromLatin1(c.senha));
    typeInto(&form, QStringLiteral("edtConfirma"), QString::fromLatin1(c.confirma));
    if (*c.mensagem)
      msgs->expectWarning(QString::fromUtf8(c.mensagem));
    else if (c.novo)
      msgs->expectInformation(QStringLiteral("Feche o sistema"));
    pressKey(form.edtConfirma, Qt::Key_F10);
    EXPECT_EQ(form.pgc->currentIndex(), *c.mensagem ? 1 : 0);
    if (*c.mensagem) pressKey(form.edtConfirma, Qt::Key_Escape);
    EXPECT_EQ(form.pgc->currentIndex(), 0);
    form.close();
  });
  EXPECT_EQ(encerramentos, 0);
  const int usuarios = valor("SELECT COUNT(*) FROM USUARIOS").toInt();
  EXPECT_EQ(usuarios, (c.novo && !*c.mensagem) ? 2 : 1);
  const QString depois = valor("SELECT SENHA FROM USUARIOS WHERE CODIGO = 1");
  if (c.novo && !*c.mensagem) {
    const QString gravada = valor("SELECT SENHA FROM USUARIOS WHERE LOGIN = 'ZE'");
    EXPECT_TRUE(ConfereSenha(QString::fromLatin1(c.senha), gravada));
    EXPECT_FALSE(ConfereSenha(QString::fromLatin1(c.senha).left(10), gravada));
  }
  if (!c.novo && !*c.mensagem) {
    EXPECT_EQ(depois, antes);
    EXPECT_EQ(valor("SELECT LOGIN FROM USUARIOS WHERE CODIGO = 1"), QString::fromLatin1(c.login));
  }
  if (!c.novo && *c.mensagem) {
    EXPECT_EQ(depois, antes);
    EXPECT_EQ(valor("SELECT LOGIN FROM USUARIOS WHERE CODIGO = 1"), "CHEFE");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, UsuariosSalvar,
    ::testing::Values(CasoSalvar{"NovoSemNome", true, "", "A", "A", "Digite o usuário!"},
                      CasoSalvar{"NovoSemConfirmacao", true, "ZE", "A", "", "Digite a senha!"},
                      CasoSalvar{"NovoSemSenha", true, "ZE", "", "", "Digite a senha!"},
                      CasoSalvar{"NovoSenhasDiferentes", true, "ZE", "A", "B",
                                 "Senhas são diferentes!\r\nSenhas devem ser iguais!"},
                      // Longer than the old cap of 10: every character counts, as at the login.
                      CasoSalvar{"NovoGravado", true, "ZE", "SENHACOMVINTEEUMCHARS", "SENHACOMVINTEEUMCHARS", ""},
                      CasoSalvar{"AlteradoSoComConfirmacao", false, "CHEFE", "", "X", "Digite a senha!"},
                      CasoSalvar{"AlteradoSemSenhaMantemAAntiga", false, "CHEFE2", "", "", ""}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(UsuariosTest, WithoutTheIncludeRightThereIsNoNewButtonAndF2DoesNothing) {
  criaUsuario(1, QStringLiteral("CHEFE"), QStringLiteral("VELHA"), true);
  criaTela(20, QStringLiteral("MnUsuarios"));
  direito(1, 20, QStringLiteral("SNSS"));
  abrirDados();
  entraComo(1, false);
  TFrmUsuarios form;
  runModal(&form, [&](ui::Form *) {
    EXPECT_FALSE(form.actionButton(QStringLiteral("cxNovo"))->isVisible());
    EXPECT_TRUE(form.actionButton(QStringLiteral("cxEditar"))->isVisible());
    EXPECT_FALSE(form.btnExibe->isVisibleTo(&form));
    pressKey(form.grdUsuarios->view(), Qt::Key_F2);
    EXPECT_EQ(form.pgc->currentIndex(), 0);
    form.close();
  });
  EXPECT_EQ(valor("SELECT COUNT(*) FROM USUARIOS"), "1");
}

TEST_F(UsuariosTest, RightsAreCopiedFromTheChosenUserAndCopyingFromHimselfChangesNothing) {
  criaUsuario(1, QStringLiteral("ANA"), QStringLiteral("A"), true);
  criaUsuario(2, QStringLiteral("BIA"), QStringLiteral("B"));
  criaTela(10, QStringLiteral("MnGrupo"));
  criaTela(11, QStringLiteral("MnMarca"));
  criaTela(12, QStringLiteral("MnCfop"));
  criaTela(20, QStringLiteral("MnUsuarios"));
  direito(1, 10, QStringLiteral("SNSN"));
  direito(1, 11, QStringLiteral("NNNN"));
  direito(1, 20, QStringLiteral("SSSS"));
  direito(2, 10, QStringLiteral("SSSS"));
  direito(2, 12, QStringLiteral("SSSS"));
  abrirDados();
  entraComo(1, true);
  TFrmUsuarios form;
  runModal(&form, [&](ui::Form *) {
    // BIA is the second row (by login); change her and copy ANA's rights.
    escolheNaGrade(form.grdUsuarios, 1);
    pressKey(form.grdUsuarios->view(), Qt::Key_F3);
    EXPECT_FALSE(form.grdCopiar->isEnabled());
    form.chkCopiar->click();
    EXPECT_TRUE(form.grdCopiar->isEnabled());
    escolheNaGrade(form.grdCopiar, 0);
    pressKey(form.edtLogin, Qt::Key_F10);
    form.close();
  });
  EXPECT_EQ(direitos(2), "10:SNSNS 11:NNNNS 12:SSSSS 20:SSSSS");
  const QString antes = direitos(1);
  TFrmUsuarios::CopiaPermissoes(1, 1);
  EXPECT_EQ(direitos(1), antes);
}

TEST_F(UsuariosTest, ADeactivatedUserLeavesTheLoginListAndComesBackWhenActivated) {
  criaUsuario(1, QStringLiteral("ANA"), QStringLiteral("A"), true);
  criaUsuario(2, QStringLiteral("BIA"), QStringLiteral("B"));
  criaTela(20, QStringLiteral("MnUsuarios"));
  direito(1, 20, QStringLiteral("SSSS"));
  abrirDados();
  entraComo(1, true);
  auto alternaAtivo = [&] {
    TFrmUsuarios form;
    runModal(&form, [&](ui::Form *) {
      escolheNaGrade(form.grdUsuarios, 1);
      pressKey(form.grdUsuarios->view(), Qt::Key_F3);
      form.chkAtivo->click();
      pressKey(form.edtLogin, Qt::Key_F10);
      form.close();
    });
  };
  auto naLista = [&] {
    TfrmAcesso acesso;
    return acesso.CbUsuario->findText(QStringLiteral("BIA")) >= 0;
  };
  EXPECT_TRUE(naLista());
  alternaAtivo();
  EXPECT_EQ(valor("SELECT ATIVO FROM USUARIOS WHERE CODIGO = 2"), "N");
  EXPECT_FALSE(naLista());
  alternaAtivo();
  EXPECT_EQ(valor("SELECT ATIVO FROM USUARIOS WHERE CODIGO = 2"), "S");
  EXPECT_TRUE(naLista());
}

TEST_F(UsuariosTest, ScreenshotOfTheList) {
  criaUsuario(1, QStringLiteral("ANA"), QStringLiteral("A"), true);
  criaUsuario(2, QStringLiteral("BIA"), QStringLiteral("B"), false, false);
  criaTela(20, QStringLiteral("MnUsuarios"));
  direito(1, 20, QStringLiteral("SSSS"));
  abrirDados();
  entraComo(1, true);
  TFrmUsuarios form;
  runModal(&form, [&](ui::Form *) {
    EXPECT_EQ(form.grdUsuarios->cellText(1, 1), "NÃO");
    EXPECT_EQ(form.grdUsuarios->cellText(0, 3), "SIM");
    shotPoint(&form, QStringLiteral("FrmUsuarios"));
    pressKey(form.grdUsuarios->view(), Qt::Key_F3);
    shotPoint(&form, QStringLiteral("FrmUsuariosDados"));
    pressKey(form.edtLogin, Qt::Key_Escape);
    form.close();
  });
}

struct CasoTroca {
  const char *nome;
  const char *atual;
  const char *nova;
  const char *confirma;
  const char *mensagem;
};

class TrocaSenha : public UsuariosTest, public ::testing::WithParamInterface<CasoTroca> {};

TEST_P(TrocaSenha, TheNewPasswordCountsFromTheNextLogin) {
  const CasoTroca &c = GetParam();
  criaEmpresa(1, QStringLiteral("LOJA"));
  criaTerminal();
  criaUsuario(1, QStringLiteral("ANA"), QStringLiteral("VELHA"), true);
  abrirDados();
  entraComo(1, true);
  TFrmTrocaSenha form;
  const int r = runModal(&form, [&](ui::Form *) {
    typeInto(&form, QStringLiteral("edtSenhaAtual"), QString::fromLatin1(c.atual));
    typeInto(&form, QStringLiteral("edtNovaSenha"), QString::fromLatin1(c.nova));
    typeInto(&form, QStringLiteral("edtConfirmar"), QString::fromLatin1(c.confirma));
    shotPoint(&form, QStringLiteral("FrmTrocaSenha"));
    if (*c.mensagem) msgs->expectWarning(QString::fromUtf8(c.mensagem));
    pressKey(form.edtConfirmar, Qt::Key_F10);
    if (form.isVisible()) {
      msgs->answerConfirmation(false, QStringLiteral("Tem Certeza de que deseja sair da tela?"));
      pressKey(form.edtConfirmar, Qt::Key_Escape);
      EXPECT_TRUE(form.isVisible());
      msgs->answerConfirmation(true, QStringLiteral("Tem Certeza de que deseja sair da tela?"));
      pressKey(form.edtConfirmar, Qt::Key_Escape);
    }
  });
  EXPECT_EQ(r == QDialog::Accepted, !*c.mensagem);
  const bool trocou = !*c.mensagem;
  EXPECT_EQ(login(1, QStringLiteral("velha"), trocou ? QStringLiteral("Senha incorreta!") : QString()), !trocou);
  if (trocou) {
    EXPECT_TRUE(login(1, QString::fromLatin1(c.nova)));
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, TrocaSenha,
                         ::testing::Values(CasoTroca{"AtualErrada", "outra", "nova", "nova", "Senha atual incorreta!"},
                                           CasoTroca{"Diferentes", "velha", "nova", "novo", "Senhas não são iguais!"},
                                           CasoTroca{"NovaVazia", "velha", "", "", "Digite a senha!"},
                                           CasoTroca{"Trocada", "velha", "nova", "nova", ""}),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
