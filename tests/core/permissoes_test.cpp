// Rights rows kept complete, and screens showing only the buttons their rights allow.
#include "esquemacore.h"

#include "core/permissoes.h"
#include "platform/db/query.h"
#include "platform/ui/form.h"

#include <QPushButton>

namespace {

class PermissoesTest : public CoreDbTest {
protected:
  void SetUp() override {
    CoreDbTest::SetUp();
    // Start without the screens the migration script registers.
    exec("DELETE FROM PEMISSOES");
    exec("DELETE FROM TELAS");
    exec("INSERT INTO USUARIOS (CODIGO, LOGIN) VALUES (1, 'ANA')");
    exec("INSERT INTO TELAS (CODIGO, TELA, NOME, PAI) VALUES (10, 'MnGrupo', 'Grupos', 1)");
    exec("INSERT INTO TELAS (CODIGO, TELA, NOME, PAI) VALUES (11, 'MnMarca', 'Marcas', 1)");
  }
  QString direitos(int usuario) {
    return valor(QStringLiteral("SELECT LIST(R, ' ') FROM (SELECT FKTELA || ':' || VISUALIZAR || INCLUIR || EDITAR || "
                                "EXCLUIR || VISIVEL R FROM PEMISSOES WHERE FKUSUARIO = %1 ORDER BY FKTELA)")
                     .arg(usuario));
  }
};

TEST_F(PermissoesTest, NewUsersAndNewScreensGetFullRightsAndTakenRightsStayTaken) {
  AjustaPermissoes(conn());
  EXPECT_EQ(direitos(1), "10:SSSSS 11:SSSSS");
  exec("UPDATE PEMISSOES SET INCLUIR = 'N', EXCLUIR = 'N' WHERE FKTELA = 10");

  exec("INSERT INTO USUARIOS (CODIGO, LOGIN) VALUES (2, 'BRUNO')");
  exec("INSERT INTO TELAS (CODIGO, TELA, NOME, PAI) VALUES (12, 'MnCfop', 'CFOP', 1)");
  AjustaPermissoes(conn());
  EXPECT_EQ(direitos(1), "10:SNSNS 11:SSSSS 12:SSSSS");
  EXPECT_EQ(direitos(2), "10:SSSSS 11:SSSSS 12:SSSSS");
  AjustaPermissoes(conn());
  EXPECT_EQ(valor("SELECT COUNT(*) FROM PEMISSOES"), "6");
}

TEST_F(PermissoesTest, ARowInsertedMeanwhileByAnotherTerminalCountsAsDone) {
  InserePermissoes(conn(), 1, 10);
  exec("UPDATE PEMISSOES SET EDITAR = 'N'");
  InserePermissoes(conn(), 1, 10);
  EXPECT_EQ(direitos(1), "10:SSNSS");
}

TEST_F(PermissoesTest, OpeningAScreenTiesItsFormToTheMenuEntryAndLoadsTheRights) {
  AjustaPermissoes(conn());
  exec("UPDATE PEMISSOES SET EXCLUIR = 'N' WHERE FKTELA = 10");
  db::Query botao(conn());
  PreparaQryPermissoesBotao(botao);

  Habilitacoes(conn(), botao, "MnGrupo", "frmGrupo", 1);
  EXPECT_EQ(valor("SELECT GRUPO FROM TELAS WHERE TELA = 'MnGrupo'"), "frmGrupo");
  EXPECT_EQ(valor("SELECT COALESCE(GRUPO, '-') FROM TELAS WHERE TELA = 'MnMarca'"), "-");
  ASSERT_EQ(botao.RecordCount(), 1);
  EXPECT_TRUE(DireitoDaTela(botao, "INCLUIR"));
  EXPECT_TRUE(DireitoDaTela(botao, "EDITAR"));
  EXPECT_FALSE(DireitoDaTela(botao, "EXCLUIR"));
  EXPECT_TRUE(DireitoDaTela(botao, "LOCALIZAR")) << "not a screen right";

  // A second entry opening the same form: one row per entry, the first applies.
  Habilitacoes(conn(), botao, "MnMarca", "frmGrupo", 1);
  EXPECT_EQ(botao.RecordCount(), 2);
  EXPECT_FALSE(DireitoDaTela(botao, "EXCLUIR"));

  // Another user, or a form no entry opens, has no rights there.
  Habilitacoes(conn(), botao, "MnGrupo", "frmGrupo", 2);
  EXPECT_FALSE(DireitoDaTela(botao, "INCLUIR"));
  Habilitacoes(conn(), botao, "MnNaoExiste", "frmOutro", 1);
  EXPECT_FALSE(DireitoDaTela(botao, "VISUALIZAR"));
}

TEST_F(PermissoesTest, AFailedScreenRecordIsSwallowedAndTakesNoPendingWork) {
  conn().StartTransaction();
  conn().ExecSQL("INSERT INTO USUARIOS (CODIGO, LOGIN) VALUES (2, 'BRUNO')");
  UpdateTela(conn(), "MnGrupo", QString(150, 'x')); // longer than GRUPO
  EXPECT_TRUE(conn().InTransaction());
  conn().Commit();
  EXPECT_EQ(valor("SELECT LOGIN FROM USUARIOS WHERE CODIGO = 2"), "BRUNO");
  EXPECT_EQ(valor("SELECT COALESCE(GRUPO, '-') FROM TELAS WHERE TELA = 'MnGrupo'"), "-");
}

// A register screen as every screen ties itself to the rights while it is created.
class TfrmCadastroTeste : public ui::Form {
public:
  TfrmCadastroTeste(db::Connection &conexao, db::Query &botao, const QString &aMenu, int usuario) {
    setObjectName("frmCadastroTeste");
    Habilitacoes(conexao, botao, aMenu, objectName(), usuario);
    ui::setRightCheck([&botao](const QString &direito) { return DireitoDaTela(botao, direito); });
    setActions({{"btnNovo", "F2 | Novo", [] {}, "INCLUIR"},
                {"btnAlterar", "F3 | Alterar", [] {}, "EDITAR"},
                {"btnExcluir", "F4 | Excluir", [] {}, "EXCLUIR"},
                {"btnSair", "Esc | Sair", [] {}, {}}});
    ui::setRightCheck({});
  }
};

TEST_F(PermissoesTest, AFormBoundToAMenuEntryShowsOnlyTheButtonsItsRightsAllow) {
  AjustaPermissoes(conn());
  struct Caso {
    const char *incluir, *editar, *excluir;
    bool novo, alterar, apagar;
  };
  const Caso casos[] = {{"S", "S", "S", true, true, true},
                        {"N", "S", "S", false, true, true},
                        {"S", "N", "S", true, false, true},
                        {"S", "S", "N", true, true, false},
                        {"N", "N", "N", false, false, false}};
  db::Query botao(conn());
  PreparaQryPermissoesBotao(botao);
  for (const Caso &c : casos) {
    exec(QStringLiteral("UPDATE PEMISSOES SET INCLUIR = '%1', EDITAR = '%2', EXCLUIR = '%3' WHERE FKTELA = 11")
             .arg(c.incluir, c.editar, c.excluir));
    TfrmCadastroTeste tela(conn(), botao, "MnMarca", 1);
    tela.show();
    const QString caso = QStringLiteral("%1%2%3").arg(c.incluir, c.editar, c.excluir);
    EXPECT_EQ(tela.actionButton("btnNovo")->isVisible(), c.novo) << caso.toStdString();
    EXPECT_EQ(tela.actionButton("btnAlterar")->isVisible(), c.alterar) << caso.toStdString();
    EXPECT_EQ(tela.actionButton("btnExcluir")->isVisible(), c.apagar) << caso.toStdString();
    EXPECT_TRUE(tela.actionButton("btnSair")->isVisible());
  }
  EXPECT_EQ(valor("SELECT GRUPO FROM TELAS WHERE TELA = 'MnMarca'"), "frmCadastroTeste");
}

} // namespace
