// The rights screen: who may open it, what a click stores, and the restart
// that applies the rights.
#include "acessofixture.h"

#include "app/permissoes.h"

#include "core/dados.h"
#include "core/permissoes.h"

#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/testing/driver.h"

#include <QCheckBox>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class TelaPermissoesTest : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    exec("DELETE FROM PEMISSOES");
    exec("DELETE FROM TELAS");
    criaUsuario(1, "ADMIN", "a", true);
    criaUsuario(2, "BETO", "b");
    criaTerminal();
    // Two groups (PAI 0 and 1) and a screen in each, plus the rights screen itself.
    tela(10, "MnCadastros", "Cadastros", 0, 0);
    tela(11, "MnFinanceiro", "Financeiro", 1, 0);
    tela(20, "MnClientes", "Clientes", 0, 1);
    tela(21, "MnContas", "Contas", 1, 1);
    tela(30, "MnPermissoes", "Permissões", 0, 1);
    for (int t : {10, 11, 20, 21, 30}) {
      direito(1, t, "SNSN");
      direito(2, t, "NNNN");
    }
    abrirDados();
    Dados->Conexao->Open(params());
    Dados->idUsuario = 1;
    Dados->idEmpresa = 1;
    Dados->nometerminal = TDados::Getcomputer();
    TfrmPermissoes::Confirmar = [this](const QString &pergunta, const QString &texto) {
      perguntas << pergunta + " / " + texto;
      return resposta;
    };
  }
  void TearDown() override {
    TfrmPermissoes::Confirmar = nullptr;
    AppTest::TearDown();
  }
  void tela(int codigo, const QString &nome, const QString &texto, int pai, int nivel) {
    exec(QString("INSERT INTO TELAS (CODIGO, TELA, NOME, PAI, NIVEL) VALUES (%1, '%2', '%3', %4, %5)")
             .arg(codigo).arg(nome, texto).arg(pai).arg(nivel));
  }
  // The user's rights, screen by screen: "20:SNNN,21:NNNN,...".
  QString direitos(int usuario) {
    return valor(QString("SELECT LIST(FKTELA || ':' || VISUALIZAR || INCLUIR || EDITAR || EXCLUIR, ',') FROM "
                         "(SELECT * FROM PEMISSOES WHERE FKUSUARIO = %1 ORDER BY FKTELA)")
                     .arg(usuario));
  }
  void escolheUsuario(TfrmPermissoes &frm, int codigo) {
    ASSERT_TRUE(frm.qryUsuarios()->Locate("CODIGO", qint64(codigo)));
    ASSERT_EQ(frm.qryPermissoes()->FieldByName("FKUSUARIO").AsInteger(), codigo);
  }
  int linhaDaTela(TfrmPermissoes &frm, int tela) {
    db::Query &q = *frm.qryPermissoes();
    for (q.First(); !q.Eof(); q.Next())
      if (q.FieldByName("FKTELA").AsInteger() == tela) return q.RecNo() - 1;
    return -1;
  }
  QStringList perguntas;
  bool resposta = false;
};

TEST_F(TelaPermissoesTest, ClicksAndColumnBoxesStoreTheRightsOfTheShownRows) {
  TfrmPermissoes frm;
  runModal(&frm, [&](ui::Form *) {
    auto *tabs = find<QTabBar>(&frm, "tabGrupos");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Todos");
    EXPECT_EQ(tabs->tabText(1), "Cadastros");
    EXPECT_EQ(tabs->tabText(2), "Financeiro");
    escolheUsuario(frm, 2);
    EXPECT_EQ(frm.qryPermissoes()->RecordCount(), 5);

    // A click on the "Editar" cell of "Contas" toggles it; a second click brings it back.
    auto *grade = find<ui::DBGrid>(&frm, "grdPermissoes");
    const int linha = linhaDaTela(frm, 21);
    ASSERT_GE(linha, 0);
    const QRect celula = grade->view()->visualRect(grade->view()->model()->index(linha, 3));
    QTest::mouseClick(grade->view()->viewport(), Qt::LeftButton, {}, celula.center());
    EXPECT_EQ(direitos(2), "10:NNNN,11:NNNN,20:NNNN,21:NNSN,30:NNNN");
    frm.AlternaDireito(linhaDaTela(frm, 21), "EDITAR");
    EXPECT_EQ(direitos(2), "10:NNNN,11:NNNN,20:NNNN,21:NNNN,30:NNNN");
    // A click on "Tela" changes nothing.
    frm.AlternaDireito(linhaDaTela(frm, 21), "NOME");
    EXPECT_EQ(direitos(2), "10:NNNN,11:NNNN,20:NNNN,21:NNNN,30:NNNN");

    // "Ver" ticked on the tab of group 1 reaches only that group's rows.
    tabs->setCurrentIndex(2);
    EXPECT_EQ(frm.qryPermissoes()->RecordCount(), 2);
    find<QCheckBox>(&frm, "chkVer")->click();
    EXPECT_EQ(direitos(2), "10:NNNN,11:SNNN,20:NNNN,21:SNNN,30:NNNN");
    // On "Todos" it reaches every row; unticking sets 'N' everywhere.
    tabs->setCurrentIndex(0);
    find<QCheckBox>(&frm, "chkExcluir")->click();
    EXPECT_EQ(direitos(2), "10:NNNS,11:SNNS,20:NNNS,21:SNNS,30:NNNS");
    find<QCheckBox>(&frm, "chkExcluir")->click();
    EXPECT_EQ(direitos(2), "10:NNNN,11:SNNN,20:NNNN,21:SNNN,30:NNNN");
    pressKey(&frm, Qt::Key_Escape);
  });
  EXPECT_EQ(direitos(1), "10:SNSN,11:SNSN,20:SNSN,21:SNSN,30:SNSN"); // the others' rows untouched
}

TEST_F(TelaPermissoesTest, NobodyRaisesHisOwnRights) {
  TfrmPermissoes frm;
  runModal(&frm, [&](ui::Form *) {
    escolheUsuario(frm, 1);
    msgs->expectWarning("próprias permissões");
    frm.AlternaDireito(linhaDaTela(frm, 20), "INCLUIR");
    msgs->expectWarning("próprias permissões");
    frm.MarcaColuna("EXCLUIR", true);
    EXPECT_EQ(direitos(1), "10:SNSN,11:SNSN,20:SNSN,21:SNSN,30:SNSN");
    // Lowering his own is allowed.
    frm.AlternaDireito(linhaDaTela(frm, 20), "EDITAR");
    EXPECT_EQ(direitos(1), "10:SNSN,11:SNSN,20:SNNN,21:SNSN,30:SNSN");
    pressKey(&frm, Qt::Key_Escape);
  });
}

TEST_F(TelaPermissoesTest, AUserWithoutTheScreensOwnRightChangesNothing) {
  for (const char *seu : {"NNNN", "SNNN", "NNSN"}) {
    SCOPED_TRACE(seu);
    exec(QString("UPDATE PEMISSOES SET VISUALIZAR = '%1', INCLUIR = '%2', EDITAR = '%3', EXCLUIR = '%4' "
                 "WHERE FKUSUARIO = 1 AND FKTELA = 30")
             .arg(QChar(seu[0]), QChar(seu[1]), QChar(seu[2]), QChar(seu[3])));
    TfrmPermissoes frm;
    msgs->expectWarning("sem permissão");
    // The screen says so and closes itself.
    EXPECT_EQ(frm.showModal(), QDialog::Rejected);
    EXPECT_FALSE(frm.qryPermissoes()->Active());
    frm.MarcaColuna("VISUALIZAR", true);
    frm.AlternaDireito(0, "VISUALIZAR");
    EXPECT_EQ(direitos(2), "10:NNNN,11:NNNN,20:NNNN,21:NNNN,30:NNNN");
  }
}

TEST_F(TelaPermissoesTest, ApplyAndRestartEndsTheProgramAndTheNewRightsApplyAtTheNextStart) {
  TfrmPermissoes frm;
  runModal(&frm, [&](ui::Form *) {
    escolheUsuario(frm, 2);
    frm.AlternaDireito(linhaDaTela(frm, 20), "INCLUIR");
    clickButton(&frm, "Aplicar e Reiniciar"); // answered "no": stays open
    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(encerramentos, 0);
    resposta = true;
    clickButton(&frm, "Aplicar e Reiniciar");
  });
  ASSERT_EQ(perguntas.size(), 2);
  EXPECT_EQ(perguntas[0], "Deseja reiniciar o sistema? / Reinciar o sistema é necessário para aplicar as novas "
                          "permissões.");
  EXPECT_EQ(encerramentos, 1);
  EXPECT_TRUE(Dados->vFechaPrograma);
  EXPECT_EQ(valor("SELECT EMPRESA_ATIVA FROM VENDAS_TERMINAIS"), "1");

  // The next start reads the new rights for the screen.
  db::Query botoes(conn());
  PreparaQryPermissoesBotao(botoes);
  exec("UPDATE TELAS SET GRUPO = 'TfrmClientes' WHERE CODIGO = 20");
  botoes.ParamByName("GRUPO").SetAsString("TfrmClientes");
  botoes.ParamByName("USUARIO").SetAsInteger(2);
  botoes.Open();
  EXPECT_TRUE(DireitoDaTela(botoes, "INCLUIR"));
  EXPECT_FALSE(DireitoDaTela(botoes, "EDITAR"));
}

} // namespace
