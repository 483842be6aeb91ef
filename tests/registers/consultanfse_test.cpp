// The NFS-e pick lists: whole classifications from the products' municipal
// settings and authorised NFS-e, and NBS codes ranked from the learned map,
// the products, authorised NFS-e and the NBS table; searched, picked or left.
#include "registers/cadproduto.h"
#include "registers/consultanfse.h"
#include "registers/produtotributacao.h"

#include "support/migrado.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include "ui_consultanfse.h"
#include "ui_produtotributacao.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class ConsultaNFSeTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    DbTest::SetUp();
    exec("INSERT INTO EMPRESA (CODIGO, RAZAO, CRT, ID_CIDADE) VALUES (1, 'LOJA', 1, 3550308)");
    exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO, EMPRESA) VALUES (10, 'MANUTENCAO DE COMPUTADOR', 1)");
    exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO, EMPRESA) VALUES (11, 'CONSULTORIA', 1)");
    exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO, EMPRESA) VALUES (12, 'OUTRA EMPRESA', 2)");
    exec("INSERT INTO NFSE_SERVICO_MUN (CODIGO, FK_PRODUTO, COD_MUN_IBGE, ITEM_LC116, COD_TRIB_MUN, CNAE, COD_NBS, "
         "ALIQ_ISS) VALUES (1, 10, 3550308, '14.01', '1401-001', '9511800', '120012000', 2)");
    exec("INSERT INTO NFSE_SERVICO_MUN (CODIGO, FK_PRODUTO, COD_MUN_IBGE, ITEM_LC116, COD_TRIB_MUN, CNAE, COD_NBS, "
         "ALIQ_ISS) VALUES (2, 11, 3550308, '17.01', '1701-001', '7020400', '', 5)");
    exec("INSERT INTO NFSE_SERVICO_MUN (CODIGO, FK_PRODUTO, COD_MUN_IBGE, ITEM_LC116) VALUES (3, 11, 3304557, '99.99')");
    exec("INSERT INTO NFSE_SERVICO_MUN (CODIGO, FK_PRODUTO, COD_MUN_IBGE, ITEM_LC116) VALUES (4, 12, 3550308, '88.88')");
    exec("INSERT INTO NFSE_MASTER (CODIGO, FKEMPRESA, SITUACAO, COD_SERVICO_LC116, COD_TRIB_MUN, CNAE, COD_NBS, "
         "ALIQ_ISS) VALUES (1, 1, '2', '01.07', '0107-001', '6209100', '115029000', 3)");
    exec("INSERT INTO NFSE_DETALHE (CODIGO, FK_NFSE, DESCRICAO) VALUES (1, 1, 'SUPORTE TECNICO')");
    exec("INSERT INTO NFSE_MASTER (CODIGO, FKEMPRESA, SITUACAO, COD_SERVICO_LC116, COD_NBS) VALUES (2, 1, '1', "
         "'01.01', '999999999')");
    exec("INSERT INTO NFSE_DETALHE (CODIGO, FK_NFSE, DESCRICAO) VALUES (2, 2, 'NAO AUTORIZADA')");
  }
  static QStringList coluna(TfrmConsultaNFSeBase &f, int c) {
    QStringList r;
    auto *m = f.Tela().grdLista->model();
    for (int i = 0; i < m->rowCount(); ++i) r << m->index(i, c).data().toString();
    return r;
  }
};

TEST_F(ConsultaNFSeTest, ClassificationsComeFromTheMunicipalSettingsThenTheAuthorisedHistory) {
  TfrmConsultaClassificacaoNFSe f(nullptr, conn(), 1, 3550308, 11);
  f.show();
  shotPoint(&f, QStringLiteral("frmConsultaClassificacaoNFSe"));
  EXPECT_EQ(coluna(f, 1), (QStringList{"CONSULTORIA", "MANUTENCAO DE COMPUTADOR", "SUPORTE TECNICO"}));
  EXPECT_EQ(coluna(f, 7), (QStringList{"Cadastro municipal", "Cadastro municipal", "Historico autorizado"}));
  EXPECT_EQ(coluna(f, 6), (QStringList{"5.0000", "2.0000", "3.0000"}));
  // The current product's row is preselected.
  TClassificacaoNFSe c;
  ASSERT_TRUE(f.ObterSelecionado(c));
  EXPECT_EQ(c.Produto, 11);
  EXPECT_EQ(c.LC116, "17.01");
  // Lower-case search finds upper-case rows, over every visible column.
  f.Tela().edBusca->setText(" suporte ");
  EXPECT_EQ(f.LinhasVisiveis(), 1);
  ASSERT_TRUE(f.ObterSelecionado(c));
  EXPECT_EQ(c.Produto, 0);
  EXPECT_EQ(c.CodigoTributarioMunicipal, "0107-001");
  EXPECT_EQ(c.NBS, "115029000");
  EXPECT_EQ(c.AliquotaISS, 3);
  EXPECT_EQ(c.Origem, "Historico autorizado");
  f.Tela().edBusca->setText("1401-001");
  EXPECT_EQ(f.LinhasVisiveis(), 1);
  f.Tela().edBusca->setText("");
  EXPECT_EQ(f.LinhasVisiveis(), 3);

  // A product not in the list: the last row loaded stays current.
  TfrmConsultaClassificacaoNFSe g(nullptr, conn(), 1, 3550308, 99);
  ASSERT_TRUE(g.ObterSelecionado(c));
  EXPECT_EQ(c.Descricao, "SUPORTE TECNICO");
}

TEST_F(ConsultaNFSeTest, NbsListIsRankedAndEachCodeListedOnce) {
  exec("INSERT INTO NFSE_NBS_MAPA (CODIGO, FKEMPRESA, NBS, DESCRICAO, ITEM_LC116, COD_TRIB_MUN, CNAE, ATIVO, "
       "ULTIMO_USO, VEZES_USADO) VALUES (1, 1, '115029000', 'SUPORTE EM TI', '01.07', '0107-001', '6209100', 'S', "
       "'2027-01-10 10:00', 3)");
  exec("INSERT INTO NFSE_NBS_MAPA (CODIGO, FKEMPRESA, NBS, DESCRICAO, ITEM_LC116, COD_TRIB_MUN, CNAE, ATIVO, "
       "ULTIMO_USO, VEZES_USADO) VALUES (2, 1, '120012000', 'REPARO', '01.07', '0107-001', '6209199', NULL, "
       "'2027-01-11 10:00', 1)");
  exec("INSERT INTO NFSE_NBS_MAPA (CODIGO, FKEMPRESA, NBS, ATIVO) VALUES (3, 1, '777777777', 'N')");
  exec("INSERT INTO NFSE_NBS_INDOP (NBS, DESCRICAO) VALUES ('115029000', 'Servicos de suporte em TI')");
  exec("INSERT INTO NFSE_NBS_INDOP (NBS, DESCRICAO) VALUES ('101010100', NULL)");
  TfrmConsultaNBSNFSe f(nullptr, conn(), 1, 3550308, " 01.07 ", "0107-001", "6209100", "");
  EXPECT_EQ(coluna(f, 0), (QStringList{"120012000", "115029000", "101010100"}));
  // The map's description and origin decide a code offered again by later sources.
  EXPECT_EQ(coluna(f, 1), (QStringList{"REPARO", "SUPORTE EM TI", "Descricao NBS nao cadastrada"}));
  EXPECT_EQ(coluna(f, 5), (QStringList{"Historico aprendido", "Combinacao ja autorizada", "Tabela NBS/IBS-CBS"}));
  EXPECT_EQ(f.NBSSelecionado(), "101010100") << "no current NBS: the last row loaded";
  TfrmConsultaNBSNFSe g(nullptr, conn(), 1, 3550308, "", "", "", "115029000 ");
  EXPECT_EQ(g.NBSSelecionado(), "115029000");
  g.Tela().edBusca->setText("suporte");
  EXPECT_EQ(g.LinhasVisiveis(), 1);
}

TEST_F(ConsultaNFSeTest, EnterPicksEscLeavesAndAnEmptyListPicksNothing) {
  ScriptedMessages m;
  QString nbs = "x";
  QTimer::singleShot(0, [] {
    QWidget *w = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (w = QApplication::activeModalWidget()) != nullptr; }));
    pressKey(w, Qt::Key_Escape);
  });
  EXPECT_FALSE(ConsultarNBSNFSe(conn(), 1, 3550308, nbs, "", "", "", ""));
  EXPECT_TRUE(nbs.isEmpty());

  // Enter in the search box goes to the list; Enter there picks its row.
  QTimer::singleShot(0, [] {
    QWidget *w = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (w = QApplication::activeModalWidget()) != nullptr; }));
    auto *busca = w->findChild<QLineEdit *>("edBusca");
    busca->setFocus();
    typeText(busca, "manut");
    pressKey(busca, Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    pressKey(w->findChild<QTableView *>("grdLista"), Qt::Key_Return);
  });
  TClassificacaoNFSe c;
  EXPECT_TRUE(ConsultarClassificacaoNFSe(conn(), 1, 3550308, 0, c));
  EXPECT_EQ(c.Produto, 10);
  EXPECT_EQ(c.CNAE, "9511800");

  // Nothing for this municipality and company: "ENTER" does nothing, Esc leaves.
  QTimer::singleShot(0, [] {
    QWidget *w = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (w = QApplication::activeModalWidget()) != nullptr; }));
    clickButton(w, "ENTER | Usar codigos");
    EXPECT_TRUE(w->isVisible());
    pressKey(w, Qt::Key_Escape);
  });
  EXPECT_FALSE(ConsultarClassificacaoNFSe(conn(), 3, 1100015, 0, c));
}

TEST_F(ConsultaNFSeTest, TheRegisterTakesTheCodesOfThePickedClassification) {
  exec("UPDATE PRODUTO SET GRUPO = 1, FK_MARCA = 1, UNIDADE = 'UN', NCM = '00000000', PR_VENDA = 50, SERVICO = 'S', "
       "TIPO = '09-SERVIÇOS', ALIQ_ISS = 4, ATIVO = 'S', GRADE = 'N', COMPOSICAO = 'N', COMBUSTIVEL = 'N' "
       "WHERE CODIGO = 11");
  ScriptedMessages m;
  auto f = std::make_unique<TFrmCadProduto>(conn());
  f->idEmpresa = 1;
  f->AbrirProduto(11);
  runModal(f.get(), [&](ui::Form *form) {
    TProdutoTributacao &t = f->Tributacao();
    EXPECT_EQ(t.Tela().edCodTribMunicipal->text(), "1701-001");
    QTimer::singleShot(0, [] {
      QWidget *w = nullptr;
      ASSERT_TRUE(waitUntil([&] { return (w = QApplication::activeModalWidget()) != nullptr; }));
      auto *busca = w->findChild<QLineEdit *>("edBusca");
      busca->setText("SUPORTE");
      clickButton(w, "ENTER | Usar codigos");
    });
    m.expectInformation("Classificacao carregada de \"Historico autorizado\". Confira os dados e grave o produto.");
    t.Tela().btnConsultarClassificacao->click();
    db::Query &q = f->qryProdutos();
    EXPECT_EQ(q.FieldByName("COD_SERVICO_LC116").AsString(), "01.07");
    EXPECT_EQ(q.FieldByName("CNAE_SERVICO").AsString(), "6209100");
    EXPECT_EQ(q.FieldByName("NCM_NBS").AsString(), "115029000");
    EXPECT_EQ(q.FieldByName("ALIQ_ISS").AsFloat(), 3);
    EXPECT_EQ(t.Tela().edCodTribMunicipal->text(), "0107-001");
    // A rate of 0 keeps the product's rate.
    exec("UPDATE NFSE_SERVICO_MUN SET ALIQ_ISS = 0 WHERE CODIGO = 1");
    QTimer::singleShot(0, [] {
      QWidget *w = nullptr;
      ASSERT_TRUE(waitUntil([&] { return (w = QApplication::activeModalWidget()) != nullptr; }));
      w->findChild<QLineEdit *>("edBusca")->setText("MANUTENCAO");
      clickButton(w, "ENTER | Usar codigos");
    });
    m.expectInformation("Cadastro municipal");
    t.Tela().btnConsultarClassificacao->click();
    EXPECT_EQ(q.FieldByName("COD_SERVICO_LC116").AsString(), "14.01");
    EXPECT_EQ(q.FieldByName("ALIQ_ISS").AsFloat(), 3);
    m.answerConfirmation(true, "Sair do cadastro de produtos ?").answerConfirmation(false, "Deseja salvar");
    pressKey(form, Qt::Key_Escape);
  });
}

} // namespace
