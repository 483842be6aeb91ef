// The data module's keys, terminal row and rights, on a database brought up by
// the program's own migration runner.
#include "corefixture.h"

#include "core/dados.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/form.h"

#include <QPushButton>

namespace {

class DadosOperacoesTest : public SpineTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    SpineTest::SetUp();
    writeBancoIni();
  }
  void exec(const QString &sql) {
    conn().ExecSQL(sql);
    if (conn().InTransaction()) conn().Commit();
  }
};

TEST_F(DadosOperacoesTest, TheTerminalRowIsCreatedThenRefreshedAndTheCompanyGetsItsSalesSettings) {
  exec("INSERT INTO EMPRESA (CODIGO, RAZAO) VALUES (4, 'LOJA')");
  abrirDados();
  Dados->nometerminal = "CAIXA01";
  Dados->CriaTerminal();
  EXPECT_EQ(scalar("SELECT NOME || ' ' || EMPRESA || ' ' || MODELO || ' ' || DATA_SISTEMA FROM VENDAS_TERMINAIS"),
            "CAIXA01 4 ELGIN " + QDate::currentDate().toString("yyyy-MM-dd"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM VENDAS_PARAMETROS WHERE EMPRESA = 4"), "1");
  EXPECT_EQ(Dados->FDataSistema.date(), QDate::currentDate());

  exec("UPDATE VENDAS_TERMINAIS SET IP = NULL, DATA_SISTEMA = '2020-01-01', DELIVERY = 'N', RESTAURANTE = 'S'");
  Dados->CriaTerminal();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM VENDAS_TERMINAIS"), "1");
  EXPECT_FALSE(scalar("SELECT IP FROM VENDAS_TERMINAIS").isEmpty());
  EXPECT_EQ(scalar("SELECT DATA_SISTEMA FROM VENDAS_TERMINAIS"), QDate::currentDate().toString("dd/MM/yyyy"));

  Dados->idEmpresa = 4;
  Dados->AtualizaTerminal();
  EXPECT_EQ(scalar("SELECT EMPRESA_ATIVA FROM VENDAS_TERMINAIS"), "4");
  Dados->ChecaPDV();
  EXPECT_EQ(Dados->FTIpoPDV, "RESTAURANTE");
  // A company exists, so nothing is cleaned away.
  Dados->LimpaTerminais();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM VENDAS_TERMINAIS"), "1");
}

TEST_F(DadosOperacoesTest, KeysAndFiscalNumbersThroughTheDataModule) {
  exec("INSERT INTO TELAS (CODIGO, TELA) VALUES (41, 'MnGrupo')");
  abrirDados();
  EXPECT_EQ(Dados->Numerador("TELAS", "CODIGO", "N", "", ""), 42);
  EXPECT_EQ(Dados->Numerador("TELAS", "CODIGO", "N", "", ""), 43);
  exec("UPDATE OR INSERT INTO CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO) VALUES (1, '65', '1', 120) "
       "MATCHING (FKEMPRESA, MODELO, SERIE)");
  EXPECT_EQ(Dados->ProximoNumeroFiscal("65", 1, "1", 0, false), 121);
}

// A register screen ties itself to its menu entry's rights while it is created.
class TfrmMarca : public ui::Form {
public:
  TfrmMarca() {
    setObjectName("frmMarca");
    Dados->Habilitacoes(Dados->aMenu, objectName());
    setActions({{"btnNovo", "F2 | Novo", [] {}, "INCLUIR"},
                {"btnAlterar", "F3 | Alterar", [] {}, "EDITAR"},
                {"btnExcluir", "F4 | Excluir", [] {}, "EXCLUIR"},
                {"btnSair", "Esc | Sair", [] {}, {}}});
  }
};

TEST_F(DadosOperacoesTest, ANewScreenAndANewUserGetRightsAndTheScreenFollowsThem) {
  // Start without the screens the migration script registers.
  exec("DELETE FROM PEMISSOES");
  exec("DELETE FROM TELAS");
  exec("INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, ECAIXA) VALUES (1, 'ANA', 'X', 'C')");
  exec("INSERT INTO TELAS (CODIGO, TELA, NOME) VALUES (1, 'MnGrupo', 'Grupos')");
  abrirDados();
  Dados->AjustaPermissoes();
  exec("INSERT INTO TELAS (CODIGO, TELA, NOME) VALUES (2, 'MnMarca', 'Marcas')");
  exec("INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, ECAIXA) VALUES (2, 'BRUNO', 'X', 'C')");
  Dados->AjustaPermissoes();
  EXPECT_EQ(scalar("SELECT LIST(FKUSUARIO || '/' || FKTELA || VISUALIZAR || INCLUIR || EDITAR || EXCLUIR || VISIVEL) "
                   "FROM (SELECT * FROM PEMISSOES ORDER BY FKUSUARIO, FKTELA)"),
            "1/1SSSSS,1/2SSSSS,2/1SSSSS,2/2SSSSS");

  exec("UPDATE PEMISSOES SET INCLUIR = 'N', EXCLUIR = 'N' WHERE FKUSUARIO = 2 AND FKTELA = 2");
  Dados->aMenu = "MnMarca";
  Dados->idUsuario = 2;
  {
    TfrmMarca tela;
    tela.show();
    EXPECT_FALSE(tela.actionButton("btnNovo")->isVisible());
    EXPECT_TRUE(tela.actionButton("btnAlterar")->isVisible());
    EXPECT_FALSE(tela.actionButton("btnExcluir")->isVisible());
    EXPECT_TRUE(tela.actionButton("btnSair")->isVisible());
  }
  EXPECT_EQ(scalar("SELECT GRUPO FROM TELAS WHERE TELA = 'MnMarca'"), "frmMarca");
  Dados->idUsuario = 1;
  TfrmMarca tela;
  tela.show();
  EXPECT_TRUE(tela.actionButton("btnNovo")->isVisible());
  EXPECT_TRUE(tela.actionButton("btnExcluir")->isVisible());
}

} // namespace
