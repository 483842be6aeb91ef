// The packaging screen driven as a person would: opened for a product and its
// company, a pack typed and saved, edited, switched inactive, and the checks
// of a save shown with the focus on their box.
#include "acessofixture.h"

#include "app/embalagem.h"
#include "app/telas.h"

#include "core/dados.h"
#include "registers/cadproduto.h"
#include "registers/embalagens.h"

#include "platform/db/connection.h"
#include "platform/ui/dbgrid.h"
#include "platform/report/document.h"
#include "platform/rtl/files.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class EmbalagemTelaTest : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    criaEmpresa(1, QStringLiteral("LOJA"));
    criaEmpresa(2, QStringLiteral("FILIAL"));
    exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO) VALUES (5, 'REFRIGERANTE LATA')");
    exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO) VALUES (6, 'AGUA MINERAL')");
    exec("INSERT INTO EMBALAGEM (CODIGO, EMBALAGEM, AUXILIAR, FK_CODPRO, QUANTIDADE, FK_EMPRESA, EAN_TRIBUTAVEL, "
         "ATIVO, PRECO) VALUES (1, 'CX', '777', 5, 24, 2, 'N', 'S', 0)");
    abrirDados();
    Dados->idEmpresa = 1;
  }
  // Runs the screen opened for the product and company.
  void roda(int produto, int empresa, const std::function<void(TfrmEmbalagem &)> &script) {
    TfrmEmbalagem tela;
    tela.FProdutoInicial = produto;
    tela.FEmpresaInicial = empresa;
    runModal(&tela, [&](ui::Form *) {
      script(tela);
      if (tela.isVisible()) tela.close();
    });
  }
  static void digita(TfrmEmbalagem &t, const char *campo, const QString &texto) {
    auto *e = find<QLineEdit>(&t, campo);
    e->clear();
    typeText(e, texto);
  }
};

TEST_F(EmbalagemTelaTest, OpenedForAProductListsItsPacksOfThatCompanyOnly) {
  exec("INSERT INTO EMBALAGEM (CODIGO, EMBALAGEM, AUXILIAR, FK_CODPRO, QUANTIDADE, FK_EMPRESA, EAN_TRIBUTAVEL, "
       "ATIVO, PRECO) VALUES (2, 'FD', '888', 5, 6, 1, 'S', 'S', 10)");
  roda(5, 1, [&](TfrmEmbalagem &t) {
    EXPECT_EQ(t.windowTitle(), "Cadastro de Embalagem");
    auto *grade = find<ui::DBGrid>(&t, "DBGridLista");
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->cellText(0, 1).trimmed(), "888");
    EXPECT_EQ(grade->cellText(0, 6), "LOJA");
    EXPECT_EQ(find<QLineEdit>(&t, "edtCodigo")->text(), "3"); // the next code
    shotPoint(&t, "frmEmbalagem");
    EXPECT_TRUE(find<QLineEdit>(&t, "edtCodigo")->isReadOnly());
    EXPECT_TRUE(find<QPushButton>(&t, "btnImprimirEtiquetas")->isEnabled());
    // No company chosen: the packs of every company.
    find<QComboBox>(&t, "cbEmpresa")->setCurrentIndex(-1);
    t.CarregarEmbalagens();
    EXPECT_EQ(grade->rowCount(), 2);
  });
}

TEST_F(EmbalagemTelaTest, TypedPackIsSavedWithAGeneratedCodeAndFoundByIt) {
  roda(5, 1, [&](TfrmEmbalagem &t) {
    digita(t, "edtEmbalagem", "fdx9");
    digita(t, "edtunimedida", "6X350ML");
    digita(t, "edtQuantidade", "2,5");
    find<QCheckBox>(&t, "chkEANTrib")->setChecked(true);
    msgs->expectInformation("Embalagem salva com sucesso.");
    EXPECT_TRUE(clickButton(&t, "Salvar"));
    // Ready for the next one: cleared boxes, next code, product and company kept.
    EXPECT_EQ(find<QLineEdit>(&t, "edtEmbalagem")->text(), "");
    EXPECT_EQ(find<QLineEdit>(&t, "edtQuantidade")->text(), "1");
    EXPECT_EQ(find<QLineEdit>(&t, "edtCodigo")->text(), "3");
    EXPECT_EQ(find<QComboBox>(&t, "cbProduto")->currentData().toInt(), 5);
    EXPECT_EQ(find<ui::DBGrid>(&t, "DBGridLista")->rowCount(), 1);
  });
  EXPECT_EQ(valor("SELECT EMBALAGEM || '|' || QUANTIDADE || '|' || PRECO || '|' || EAN_TRIBUTAVEL || '|' || ATIVO "
                  "|| '|' || UNI_MEDIDA FROM EMBALAGEM WHERE CODIGO = 2"),
            "FDX|2.50|0.00|S|S|6X350ML");
  const QString aux = valor("SELECT AUXILIAR FROM EMBALAGEM WHERE CODIGO = 2").trimmed();
  EXPECT_EQ(aux.size(), 10);
  EXPECT_NE(aux, "777");
  const auto achada = BuscarEmbalagemPorAuxiliar(*Dados->Conexao, aux);
  ASSERT_TRUE(achada);
  EXPECT_EQ(achada->FK_CODPRO, 5);
}

TEST_F(EmbalagemTelaTest, ChecksOfTheSaveStopWithTheFocusOnTheirBox) {
  struct {
    const char *embalagem, *quantidade, *preco;
    bool semProduto;
    const char *mensagem, *foco;
  } casos[] = {
      {"", "1", "", false, "Informe a embalagem.", "edtEmbalagem"},
      {"FD", "1", "", true, "Selecione o produto.", "cbProduto"},
      {"FD", "abc", "", false, "Quantidade invalida.", "edtQuantidade"},
      {"FD", "0", "", false, "A quantidade deve ser maior que zero.", "edtQuantidade"},
      {"FD", "1", "-1", false, "Preco invalido.", "edtPreco"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.mensagem);
    roda(5, 1, [&](TfrmEmbalagem &t) {
      digita(t, "edtEmbalagem", c.embalagem);
      digita(t, "edtQuantidade", c.quantidade);
      digita(t, "edtPreco", c.preco);
      if (c.semProduto) find<QComboBox>(&t, "cbProduto")->setCurrentIndex(-1);
      msgs->expectWarning(c.mensagem);
      clickButton(&t, "Salvar");
      EXPECT_EQ(t.focusWidget() ? t.focusWidget()->objectName() : QString(), c.foco);
    });
  }
  EXPECT_EQ(valor("SELECT COUNT(*) FROM EMBALAGEM"), "1");
}

TEST_F(EmbalagemTelaTest, EditUpdatesTheRowAndDeactivateKeepsItListed) {
  roda(5, 2, [&](TfrmEmbalagem &t) {
    auto *grade = find<ui::DBGrid>(&t, "DBGridLista");
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_TRUE(clickButton(&t, "Editar"));
    EXPECT_EQ(find<QLineEdit>(&t, "edtCodigo")->text(), "1");
    EXPECT_EQ(find<QLineEdit>(&t, "edtAuxiliar")->text(), "777");
    EXPECT_EQ(find<QLineEdit>(&t, "edtQuantidade")->text(), "24");
    EXPECT_EQ(find<QLineEdit>(&t, "edtPreco")->text(), ""); // price 0 shown blank
    EXPECT_EQ(find<QPushButton>(&t, "btnSalvar")->text(), "Atualizar");
    digita(t, "edtPreco", "35,9");
    msgs->expectInformation("Embalagem atualizada com sucesso.");
    EXPECT_TRUE(clickButton(&t, "Atualizar"));
    EXPECT_EQ(find<QPushButton>(&t, "btnSalvar")->text(), "Salvar");
    EXPECT_TRUE(clickButton(&t, "Desativar"));
    EXPECT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->cellText(0, 5).trimmed(), "N");
  });
  EXPECT_EQ(valor("SELECT COUNT(*) || '|' || MAX(PRECO) || '|' || MAX(ATIVO) FROM EMBALAGEM"), "1|35.90|N");
  EXPECT_FALSE(BuscarEmbalagemPorAuxiliar(*Dados->Conexao, "777"));
}

TEST_F(EmbalagemTelaTest, WithoutAListedPackTheRowActionsSaySo) {
  roda(6, 1, [&](TfrmEmbalagem &t) {
    EXPECT_EQ(find<ui::DBGrid>(&t, "DBGridLista")->rowCount(), 0);
    msgs->expectWarning("Selecione uma embalagem na lista.");
    clickButton(&t, "Ativar");
    EXPECT_TRUE(clickButton(&t, "Editar")); // nothing to edit: stays a new pack
    EXPECT_EQ(find<QPushButton>(&t, "btnSalvar")->text(), "Salvar");
    EXPECT_TRUE(clickButton(&t, "Gerar"));
    EXPECT_EQ(find<QLineEdit>(&t, "edtAuxiliar")->text().size(), 10);
  });
}

TEST_F(EmbalagemTelaTest, ProductRegisterButtonOpensItForThatProductAndCompany) {
  exec("UPDATE PRODUTO SET EMPRESA = 2 WHERE CODIGO = 5");
  RegistrarTelasDoPrograma();
  TFrmCadProduto cadastro(*Dados->Conexao);
  cadastro.AbrirProduto(5);
  cadastro.show();
  bool viu = false;
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(waitUntil([] { return frmEmbalagem && frmEmbalagem->isVisible(); }));
    TfrmEmbalagem &t = *frmEmbalagem;
    EXPECT_EQ(t.FProdutoInicial, 5);
    EXPECT_EQ(t.FEmpresaInicial, 2);
    EXPECT_EQ(find<QComboBox>(&t, "cbProduto")->currentText(), "REFRIGERANTE LATA");
    EXPECT_EQ(find<QComboBox>(&t, "cbEmpresa")->currentData().toInt(), 2);
    EXPECT_EQ(find<ui::DBGrid>(&t, "DBGridLista")->rowCount(), 1);
    viu = true;
    EXPECT_TRUE(clickButton(&t, "Fechar"));
  });
  EXPECT_TRUE(clickButton(&cadastro, "Embalagem"));
  EXPECT_TRUE(viu);
  EXPECT_EQ(frmEmbalagem, nullptr); // freed when closed
  cadastro.hide();
}

TEST_F(EmbalagemTelaTest, LabelOnTheChosenLayout) {
  QTemporaryDir programa;
  const QString anterior = programFolder();
  setProgramFolder(programa.path());
  auto escolher = TfrmEmbalagem::EscolherLayout();
  auto mostrar = TfrmEmbalagem::MostrarEtiqueta();
  auto editar = TfrmEmbalagem::EditarLayout();
  QString resposta;
  QStringList previas, editados;
  QList<int> paginas;
  TfrmEmbalagem::EscolherLayout() = [&](std::function<report::Document(const QString &)> previa, QWidget *) {
    for (const QString &l : LayoutsEmbalagem()) previas << previa(l).pageText(0);
    return resposta;
  };
  TfrmEmbalagem::MostrarEtiqueta() = [&](const report::Document &doc, QWidget *) { paginas << doc.pageCount(); };
  TfrmEmbalagem::EditarLayout() = [&](const QString &arquivo) { editados << arquivo; };
  roda(5, 2, [&](TfrmEmbalagem &t) {
    const QString padrao = PastaLayoutsEmbalagem() + "Etiqueta_Padrao.trep";
    resposta = padrao;
    t.ImprimirEtiqueta();
    EXPECT_EQ(paginas, QList<int>({1}));
    ASSERT_EQ(previas.size(), 1);
    EXPECT_TRUE(previas[0].contains("REFRIGERANTE LATA")) << previas[0].toStdString();
    EXPECT_TRUE(previas[0].contains("Emb: CX"));
    resposta = "editar|" + padrao;
    t.ImprimirEtiqueta();
    EXPECT_EQ(editados, QStringList({padrao}));
    resposta.clear();
    t.ImprimirEtiqueta();
    EXPECT_EQ(paginas.size(), 1);
    // No listed packaging: the message, no chooser.
    find<QComboBox>(&t, "cbProduto")->setCurrentIndex(find<QComboBox>(&t, "cbProduto")->findText("AGUA MINERAL"));
    t.CarregarEmbalagens();
    ScriptedMessages msgs;
    msgs.expectWarning("Selecione uma embalagem na lista para imprimir a etiqueta.");
    t.ImprimirEtiqueta();
  });
  EXPECT_EQ(previas.size(), 3); // the chooser ran three times; never without a packaging
  TfrmEmbalagem::EscolherLayout() = escolher;
  TfrmEmbalagem::MostrarEtiqueta() = mostrar;
  TfrmEmbalagem::EditarLayout() = editar;
  setProgramFolder(anterior);
}

} // namespace
