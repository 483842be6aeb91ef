// The product register's lookups and keys, offscreen: F2 in the lookup lists
// and in the tax code fields, the lookup buttons, the new-supplier button, the
// type list, and the grouped size grid of a product never saved.
#include "registers/cadastrosimples.h"
#include "registers/cadpessoa.h"
#include "registers/cadproduto.h"
#include "registers/pessoas.h"
#include "registers/tabela.h"

#include "support/migrado.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class CadProdutoTeclasTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    DbTest::SetUp();
    mostrarAntes = TFrmCadProduto::MostrarRegistro();
    cadastroAntes = TfrmPessoas::MostraCadastro;
    exec("INSERT INTO EMPRESA (CODIGO, UF, CIDADE, ID_CIDADE, CRT, CSOSN, CST_SAIDA, CFOP) VALUES (1, 'SP', 'CAMPINAS', "
         "3509502, 1, '102', '49', '5102')");
    exec("INSERT INTO IBPT (CODIGO, EX, TIPO, DESCRICAO) VALUES ('64035990', 0, 0, 'CALCADOS')");
    exec("INSERT INTO GRUPO (CODIGO, DESCRICAO, EMPRESA, ATIVO, BAL_CHECK) VALUES (1, 'BEBIDAS', 1, 'S', 'N')");
    exec("INSERT INTO GRUPO (CODIGO, DESCRICAO, EMPRESA, ATIVO, BAL_CHECK) VALUES (2, 'FRIOS', 1, 'S', 'S')");
    exec("INSERT INTO MARCA (CODIGO, DESCRICAO, ATIVO) VALUES (7, 'NESTLE', 'S')");
    exec("INSERT INTO UNIDADE (CODIGO, DESCRICAO) VALUES ('KG', 'QUILOGRAMA')");
    exec("INSERT INTO UNIDADE (CODIGO, DESCRICAO) VALUES ('UN', 'UNIDADE')");
    exec("INSERT INTO PRINCIPIO_ATIVO (CODIGO, DESCRICAO) VALUES (3, 'DIPIRONA')");
    exec("INSERT INTO PESSOA (CODIGO, RAZAO, FORN, EMPRESA) VALUES (50, 'DISTRIBUIDORA ANTIGA', 'S', 1)");
    exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO, CODBARRA, REFERENCIA, NCM, GRUPO, GRADE, TIPO, ATIVO, ULTFORN, "
         "PRODUTO_PESADO, MEDICAMENTO, DT_CADASTRO) VALUES (10, 'QUEIJO', '7891000315507', '10', '04069000', 1, 'N', "
         "'00-MERCADORIA PARA REVENDA', 'S', 50, 'N', 'S', CURRENT_DATE)");
  }
  void TearDown() override {
    TFrmCadProduto::MostrarRegistro() = mostrarAntes;
    TfrmPessoas::MostraCadastro = cadastroAntes;
    DbTest::TearDown();
  }
  std::unique_ptr<TFrmCadProduto> tela(int id) {
    auto f = std::make_unique<TFrmCadProduto>(conn());
    f->idEmpresa = 1;
    f->usuario = QStringLiteral("MARIA");
    f->AbrirProduto(id);
    return f;
  }
  QString lido(const QString &sql) {
    auto outra = newConnection();
    db::Query q(*outra);
    q.Open(sql);
    const QString v = q.IsEmpty() ? QString() : q.Fields()[0]->AsString();
    q.Close();
    if (outra->InTransaction()) outra->Commit();
    return v;
  }
  static void digita(QWidget *form, const QString &campo, const QString &texto) {
    QWidget *w = findWidget(form, campo);
    ASSERT_NE(w, nullptr);
    w->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, texto);
  }
  static void sai(ScriptedMessages &m, ui::Form *f) {
    m.answerConfirmation(true, "Sair do cadastro de produtos ?").answerConfirmation(false, "Deseja salvar");
    pressKey(f, Qt::Key_Escape);
  }
  std::function<void(ui::Form &)> mostrarAntes;
  std::function<void(TfrmCadPessoa &)> cadastroAntes;
};

TEST_F(CadProdutoTeclasTest, F2InALookupListOrATaxCodeFieldOpensItsWindow) {
  ScriptedMessages m;
  QStringList abertos;
  TFrmCadProduto::MostrarRegistro() = [&](ui::Form &registro) { abertos << registro.objectName(); };
  auto f = tela(10);
  runModal(f.get(), [&](ui::Form *form) {
    const struct {
      const char *campo, *registro;
    } listas[] = {{"GRUPO", "frmGrupo"}, {"FK_MARCA", "frmMarca"}, {"UNIDADE", "frmUnidade"}};
    for (const auto &l : listas) {
      findWidget(form, l.campo)->setFocus();
      pressKey(form, Qt::Key_F2);
      ASSERT_FALSE(abertos.isEmpty()) << l.campo;
      EXPECT_EQ(abertos.back(), l.registro) << l.campo;
    }
    // The tax code fields live on the tax pages; any control editing one of
    // those columns answers F2 with the code reference, kept and not blocking.
    for (const char *coluna : {"CSTICMS", "CST_EXTERNO", "CST_IBS_CBS", "CRED_PRES_CBS_PERC", "CRED_PRES_IBS_PERC",
                               "VIGENCIA_INI", "VIGENCIA_FIM", "CST_IS", "OBS_TRIBUT_REFORMA"}) {
      auto *campo = new ui::DBEdit(form->findChild<QWidget *>("tsParametros"));
      campo->setDataField(QString::fromLatin1(coluna));
      campo->show();
      campo->setFocus();
      pressKey(form, Qt::Key_F2);
      ASSERT_NE(f->InformacoesICMS(), nullptr) << coluna;
      EXPECT_TRUE(f->InformacoesICMS()->isVisible()) << coluna;
      EXPECT_FALSE(f->InformacoesICMS()->isModal());
      EXPECT_EQ(f->InformacoesICMS()->windowTitle(), "Informações ICMS");
      f->InformacoesICMS()->hide();
      delete campo;
    }
    EXPECT_EQ(f->findChildren<TFrmTabela *>().size(), 1); // made once
    // Enter in a lookup list moves on to the next field.
    for (const char *lista : {"GRUPO", "FK_MARCA", "UNIDADE"}) {
      findWidget(form, lista)->setFocus();
      pressKey(form, Qt::Key_Return);
      EXPECT_NE(focused(form)->objectName(), lista);
    }
    // F2 elsewhere opens nothing.
    findWidget(form, "DESCRICAO")->setFocus();
    pressKey(form, Qt::Key_F2);
    EXPECT_EQ(abertos.size(), 3);
    sai(m, form);
  });
}

TEST_F(CadProdutoTeclasTest, LookupButtonsCopyTheRegistersCurrentRow) {
  ScriptedMessages m;
  QToolButton *aberto = nullptr;
  // The person moves to the last row of the register and closes it.
  TFrmCadProduto::MostrarRegistro() = [&](ui::Form &registro) {
    EXPECT_FALSE(aberto->isEnabled()); // the button waits for the register
    auto &r = dynamic_cast<TfrmCadastroSimples &>(registro);
    r.Pesquisar();
    r.Consulta().Last();
  };
  auto f = tela(10);
  runModal(f.get(), [&](ui::Form *form) {
    const struct {
      const char *botao, *coluna, *valor, *foco;
    } casos[] = {
        {"btnGrupo", "GRUPO", "2", "GRUPO"},       // FRIOS, a weighed group
        {"btnMarca", "FK_MARCA", "7", "FK_MARCA"},
        {"btnUnidade", "UNIDADE", "UN", "PR_CUSTO"},
        {"btnPrincipio", "FK_PRINCIPIO_ATIVO", "3", nullptr},
    };
    for (const auto &c : casos) {
      aberto = find<QToolButton>(form, c.botao);
      aberto->click();
      EXPECT_TRUE(aberto->isEnabled()) << c.botao;
      EXPECT_EQ(f->qryProdutos().FieldByName(c.coluna).AsString(), c.valor) << c.botao;
      if (c.foco) {
        EXPECT_EQ(focused(form)->objectName(), c.foco) << c.botao;
      }
    }
    EXPECT_EQ(f->qryProdutos().FieldByName("PRODUTO_PESADO").AsString(), "S");
    EXPECT_EQ(find<ui::DBLookupCombo>(form, "GRUPO")->currentText(), "FRIOS");
    EXPECT_EQ(find<ui::DBLookupCombo>(form, "FK_MARCA")->currentText(), "NESTLE");
    sai(m, form);
  });
}

TEST_F(CadProdutoTeclasTest, TheNewSupplierButtonRegistersOneAndLeavesTheProductsSupplier) {
  ScriptedMessages m;
  int mostrados = 0;
  TfrmPessoas::MostraCadastro = [&](TfrmCadPessoa &c) {
    ++mostrados;
    db::Query &p = c.qryPessoas;
    EXPECT_EQ(p.State(), db::DatasetState::Insert);
    const struct {
      const char *campo, *valor;
    } esperados[] = {{"ATIVO", "S"}, {"TIPO", "JURÍDICA"}, {"CLI", "S"}, {"FORN", "S"}, {"FAB", "N"}, {"FUN", "N"},
                     {"ADM", "N"}, {"TRAN", "N"}, {"TECNICO", "N"}, {"ATENDENTE", "N"}, {"CCF", "N"}, {"SPC", "N"},
                     {"FATURA", "N"}, {"CHEQUE", "N"}, {"ISENTO", "2"}, {"REGIME_TRIBUTARIO", "SIMPLES"},
                     {"UF", "SP"}, {"EMPRESA", "1"}, {"CODMUN", "3509502"}, {"MUNICIPIO", "CAMPINAS"}};
    for (const auto &e : esperados) EXPECT_EQ(p.FieldByName(e.campo).AsString(), QString::fromUtf8(e.valor)) << e.campo;
    EXPECT_GT(p.FieldByName("CODIGO").AsInteger(), 0);
    EXPECT_EQ(p.FieldByName("DT_CADASTRO").AsDate(), QDate::currentDate());
    p.FieldByName("RAZAO").SetAsString("ATACADAO NOVO");
    p.Post();
    EXPECT_EQ(p.State(), db::DatasetState::Browse);
  };
  auto f = tela(10);
  runModal(f.get(), [&](ui::Form *form) {
    auto *lista = find<ui::DBLookupCombo>(form, "ULTFORN");
    EXPECT_EQ(lista->currentText(), "DISTRIBUIDORA ANTIGA");
    find<QToolButton>(form, "btnNovoFornecedor")->click();
    EXPECT_EQ(mostrados, 1);
    EXPECT_NE(lista->findText("ATACADAO NOVO"), -1);
    EXPECT_EQ(lista->currentText(), "DISTRIBUIDORA ANTIGA");
    EXPECT_EQ(f->qryProdutos().FieldByName("ULTFORN").AsInteger(), 50);
    sai(m, form);
  });
  // Numbered on saving: the next code after the largest.
  EXPECT_EQ(lido("SELECT CODIGO || '|' || FORN || '|' || TIPO FROM PESSOA WHERE RAZAO = 'ATACADAO NOVO'"),
            "51|S|JURÍDICA");
}

TEST_F(CadProdutoTeclasTest, TheTypeIsOneOfTheTwelveTypes) {
  ScriptedMessages m;
  auto f = tela(10);
  runModal(f.get(), [&](ui::Form *form) {
    auto *tipo = find<ui::DBComboBox>(form, "TIPO");
    ASSERT_EQ(tipo->count(), 12);
    EXPECT_EQ(tipo->itemText(1), "01-MATÉRIA PRIMA "); // with its trailing blank
    EXPECT_EQ(tipo->itemText(11), "99-OUTROS");
    EXPECT_EQ(tipo->currentText(), "00-MERCADORIA PARA REVENDA");
    tipo->setFocus();
    for (int i = 0; i < 9; ++i) QTest::keyClick(tipo, Qt::Key_Down);
    EXPECT_EQ(f->qryProdutos().FieldByName("TIPO").AsString(), "09-SERVIÇOS");
    sai(m, form);
  });
}

TEST_F(CadProdutoTeclasTest, TheGroupedSizeGridOfANewProductGoesThroughTheRegistersSave) {
  ScriptedMessages m;
  auto f = tela(-1);
  // Runs the size grid from the register, answering its window.
  auto gera = [&](ui::Form *form, bool aceita) {
    QTimer::singleShot(0, [aceita] {
      auto *grade = qobject_cast<ui::Form *>(QApplication::activeModalWidget());
      ASSERT_NE(grade, nullptr);
      clickButton(grade, "Gerar Grade");
      if (!aceita && grade->isVisible()) clickButton(grade, " Sair");
    });
    find<QPushButton>(form, "btnGerarAutomatico")->click();
  };
  runModal(f.get(), [&](ui::Form *form) {
    typeText(focused(form), "BOTA COURO");
    // What the fiscal check asks of every saved product.
    db::Query &q = f->qryProdutos();
    q.FieldByName("GRUPO").SetAsInteger(1);
    q.FieldByName("FK_MARCA").SetAsInteger(7);
    q.FieldByName("UNIDADE").SetAsString("UN");
    q.FieldByName("NCM").SetAsString("64035990");
    q.FieldByName("PR_VENDA").SetAsFloat(199.9);
    digita(form, "CODBARRA", "7891000315507");
    digita(form, "ESTOQUE_INICIAL", "5");
    digita(form, "QTD_MIN", "1");
    // The duplicate bar code stops it before any row is written.
    m.answerConfirmation(false, "Deseja atualizar Saldo do Produto Pai ?")
        .expectWarning("Já existe produto cadastrado com este CÓDIGO DE BARRAS!\n10-QUEIJO");
    gera(form, false);
    const QString codigo = f->qryProdutos().FieldByName("CODIGO").AsString();
    EXPECT_EQ(f->qryProdutos().State(), db::DatasetState::Insert);
    EXPECT_EQ(lido("SELECT COUNT(*) FROM PRODUTO WHERE CODIGO = " + codigo), "0");
    EXPECT_EQ(lido("SELECT COUNT(*) FROM PRODUTO_GRADE"), "0");
    EXPECT_EQ(lido("SELECT COUNT(*) FROM ACERTA_ESTOQUE"), "0");

    digita(form, "CODBARRA", "SEM GTIN");
    digita(form, "QTD_MIN", "2");
    m.answerConfirmation(true, "Deseja atualizar Saldo do Produto Pai ?")
        .expectInformation("12 tamanho(s) gerado(s) na grade do produto.");
    gera(form, true);
    // Saved with its initial stock, still open for editing.
    EXPECT_EQ(f->qryProdutos().State(), db::DatasetState::Edit);
    EXPECT_EQ(lido("SELECT DESCRICAO || '|' || GRADE || '|' || QTD_ATUAL FROM PRODUTO WHERE CODIGO = " + codigo),
              "BOTA COURO|S|144.000000");
    EXPECT_EQ(lido("SELECT COUNT(*) FROM PRODUTO_GRADE WHERE FK_PRODUTO = " + codigo), "12");
    EXPECT_EQ(lido("SELECT COUNT(*) FROM ACERTA_ESTOQUE WHERE FKPRODUTO = " + codigo + " AND QTD_A = 5"), "1");
    shotPoint(form, "FrmCadProdutoPrincipal");
    find<QPushButton>(form, "btnGradeMenu")->click();
    EXPECT_EQ(find<QTabWidget>(form, "pgcEstoque")->currentWidget()->objectName(), "tsGrade");
    shotPoint(form, "FrmCadProdutoGrade");
    m.expectInformation("Gravado com Sucesso!");
    pressKey(form, Qt::Key_F5);
  });
  const QString codigo = QString::number(f->vCodProduto);
  EXPECT_EQ(lido("SELECT COUNT(*) || '|' || SUM(QTD_A) FROM ACERTA_ESTOQUE WHERE FKPRODUTO = " + codigo),
            "14|293.000");
  EXPECT_EQ(lido("SELECT COUNT(*) FROM PRODUTO WHERE DESCRICAO = 'BOTA COURO'"), "1");
  EXPECT_EQ(m.pending(), 0);
}

} // namespace
