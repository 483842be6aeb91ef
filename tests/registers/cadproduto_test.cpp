// The product register driven as a person would, offscreen: typing, the
// function keys and Esc, the boxes it shows and the rows it leaves.
#include "registers/cadproduto.h"
#include "core/avisacx.h"

#include "support/migrado.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QApplication>
#include <QColor>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class CadProdutoTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  // A Simples Nacional company whose new products take consistent fiscal defaults,
  // and the group, brand, unit and NCM a product needs to pass the fiscal check.
  void SetUp() override {
    DbTest::SetUp();
    exec(QStringLiteral("INSERT INTO EMPRESA (CODIGO, RAZAO, CRT, CSOSN, CST_SAIDA, CFOP) VALUES (1, 'LOJA', 1, '102', "
                        "'49', '5102')"));
    exec(QStringLiteral("INSERT INTO GRUPO (CODIGO, DESCRICAO) VALUES (1, 'GERAL')"));
    exec(QStringLiteral("INSERT INTO MARCA (CODIGO, DESCRICAO) VALUES (1, 'DIVERSAS')"));
    exec(QStringLiteral("INSERT INTO IBPT (CODIGO, EX, TIPO, DESCRICAO) VALUES ('10063021', 0, 0, 'ARROZ')"));
    exec(QStringLiteral("INSERT INTO IBPT (CODIGO, EX, TIPO, DESCRICAO) VALUES ('27111910', 0, 0, 'GLP')"));
  }
  // F5 on a product whose group, brand, unit, NCM and price are filled where still missing.
  static void gravaF5(ui::Form *form) {
    // What is still being typed reaches its field first, as leaving the field would.
    if (auto *c = dynamic_cast<ui::DataControl *>(QApplication::focusWidget())) c->commit();
    db::Query &q = static_cast<TFrmCadProduto *>(form)->qryProdutos();
    const auto falta = [&q](const char *f) { return q.FieldByName(QLatin1String(f)).AsString().trimmed().isEmpty(); };
    if (q.FieldByName(QStringLiteral("GRUPO")).AsInteger() < 1) q.FieldByName(QStringLiteral("GRUPO")).SetAsInteger(1);
    if (q.FieldByName(QStringLiteral("FK_MARCA")).AsInteger() < 1) q.FieldByName(QStringLiteral("FK_MARCA")).SetAsInteger(1);
    if (falta("UNIDADE")) q.FieldByName(QStringLiteral("UNIDADE")).SetAsString(QStringLiteral("UN"));
    if (q.FieldByName(QStringLiteral("NCM")).AsString().trimmed() == QLatin1String("00000000") || falta("NCM"))
      q.FieldByName(QStringLiteral("NCM")).SetAsString(QStringLiteral("10063021"));
    if (q.FieldByName(QStringLiteral("COMBUSTIVEL")).AsString() == QLatin1String("S")) {
      // A fuel: an NCM of chapter 27 and, for LPG, its shares and conversion factor.
      q.FieldByName(QStringLiteral("NCM")).SetAsString(QStringLiteral("27111910"));
      if (q.FieldByName(QStringLiteral("ANP")).AsString().trimmed() == QLatin1String("210203001")) {
        if (q.FieldByName(QStringLiteral("GLP")).AsFloat() + q.FieldByName(QStringLiteral("GNN")).AsFloat() +
                q.FieldByName(QStringLiteral("GNI")).AsFloat() ==
            0)
          q.FieldByName(QStringLiteral("GLP")).SetAsFloat(100);
        if (q.FieldByName(QStringLiteral("FATOR_CONV_TRIBUTAVEL")).AsFloat() <= 0)
          q.FieldByName(QStringLiteral("FATOR_CONV_TRIBUTAVEL")).SetAsFloat(13);
      }
    }
    if (q.FieldByName(QStringLiteral("PR_VENDA")).AsFloat() <= 0 && q.FieldByName(QStringLiteral("PR_CUSTO")).AsFloat() <= 0)
      q.FieldByName(QStringLiteral("PR_VENDA")).SetAsFloat(1);
    pressKey(form, Qt::Key_F5);
  }

  std::unique_ptr<TFrmCadProduto> tela(int id) {
    auto f = std::make_unique<TFrmCadProduto>(conn());
    f->idEmpresa = 1;
    f->usuario = QStringLiteral("MARIA");
    f->AbrirProduto(id);
    return f;
  }
  void produto(int codigo, const QString &descricao, double custo, double venda, const QString &kit = "N",
               const QString &barra = "SEM GTIN") {
    exec(QStringLiteral("INSERT INTO PRODUTO (CODIGO, DESCRICAO, PR_CUSTO, PR_CUSTO2, PR_VENDA, MARGEM, PERC_CUSTO, "
                        "COMPOSICAO, ATIVO, CODBARRA, REFERENCIA, NCM, GRUPO, GRADE, TIPO, DT_CADASTRO) VALUES "
                        "(%1, '%2', %3, %3, %4, 0, 0, '%5', 'S', '%6', '%1', '00000000', 0, 'N', "
                        "'00-MERCADORIA PARA REVENDA', CURRENT_DATE)")
             .arg(codigo)
             .arg(descricao)
             .arg(custo)
             .arg(venda)
             .arg(kit, barra));
  }
  // What another terminal reads: a connection of its own.
  QString lido(const QString &sql) {
    auto outra = newConnection();
    db::Query q(*outra);
    q.Open(sql);
    const QString v = q.IsEmpty() ? QString() : q.Fields()[0]->AsString();
    q.Close();
    if (outra->InTransaction()) outra->Commit();
    return v;
  }
  // Selects what a field shows and types over it, as a person does.
  static void digita(QWidget *form, const QString &campo, const QString &texto) {
    QWidget *w = findWidget(form, campo);
    ASSERT_NE(w, nullptr);
    w->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, texto);
  }
  static QString campo(TFrmCadProduto &f, const char *nome) {
    return QString::number(f.qryProdutos().FieldByName(QLatin1String(nome)).AsFloat(), 'f', 2);
  }
  // Esc, "Sair do cadastro de produtos ?" Sim, "Deseja salvar as alterações?" Não.
  static void saiSemGravar(ScriptedMessages &m, ui::Form *f) {
    m.answerConfirmation(true, "Sair do cadastro de produtos ?").answerConfirmation(false, "Deseja salvar as alterações?");
    pressKey(f, Qt::Key_Escape);
  }
};

TEST_F(CadProdutoTest, ANewProductTypedAndSavedWithF5IsReadBackWithItsInitialStock) {
  ScriptedMessages m;
  auto f = tela(-1);
  const int r = runModal(f.get(), [&](ui::Form *form) {
    EXPECT_EQ(focused(form)->objectName(), "DESCRICAO");
    EXPECT_EQ(form->findChild<QLabel *>("LbTestoque")->text(), "0dia(s)");
    typeText(focused(form), "ARROZ TIPO 1");
    digita(form, "ESTOQUE_INICIAL", "5");
    form->findChild<QTabWidget *>("pgcPrincipal")->setCurrentIndex(1);
    digita(form, "PR_VENDA", "22,90");
    m.expectInformation("Gravado com Sucesso!");
    gravaF5(form);
  });
  EXPECT_EQ(r, QDialog::Accepted);
  const int codigo = f->vCodProduto;
  ASSERT_GT(codigo, 0);
  EXPECT_EQ(lido(QStringLiteral("SELECT DESCRICAO || '|' || PR_VENDA || '|' || QTD_ATUAL || '|' || CODBARRA FROM "
                                "PRODUTO WHERE CODIGO = %1")
                     .arg(codigo)),
            "ARROZ TIPO 1|22.90|5.000000|SEM GTIN");
  EXPECT_EQ(lido(QStringLiteral("SELECT COUNT(*) || '|' || MAX(QTD_A) || '|' || MAX(QTD_F) || '|' || MAX(E_S) || '|' "
                                "|| IIF(MAX(DATA) = CURRENT_DATE, 'HOJE', 'ERRO') FROM ACERTA_ESTOQUE WHERE "
                                "FKPRODUTO = %1")
                     .arg(codigo)),
            "1|5.000|0.000|E|HOJE");
  // The replaced price of a new product is 0.
  EXPECT_EQ(lido(QStringLiteral("SELECT COUNT(*) || '|' || MAX(ULTIMO_PRECO) || '|' || MAX(USUARIO) FROM "
                                "PROD_ULTIMOS_PRECOS WHERE FKPRODUTO = %1")
                     .arg(codigo)),
            "1|0.00|MARIA");

  // Saved again unchanged: no second initial balance and no price history.
  auto g = tela(codigo);
  runModal(g.get(), [&](ui::Form *form) {
    m.expectInformation("Gravado com Sucesso!");
    gravaF5(form);
  });
  EXPECT_EQ(lido(QStringLiteral("SELECT COUNT(*) FROM ACERTA_ESTOQUE WHERE FKPRODUTO = %1").arg(codigo)), "1");
  EXPECT_EQ(lido(QStringLiteral("SELECT COUNT(*) FROM PROD_ULTIMOS_PRECOS WHERE FKPRODUTO = %1").arg(codigo)), "1");
}

TEST_F(CadProdutoTest, EachRefusalShowsItsMessageAndWritesNothing) {
  produto(1, "CAFE 500G", 10, 15, "N", "7891000315507");
  struct {
    const char *descricao, *barra;
    std::function<void(ScriptedMessages &)> espera;
    bool grava;
  } casos[] = {
      {"CHA", "7891000315507",
       [](ScriptedMessages &m) { m.expectWarning("Já existe produto cadastrado com este CÓDIGO DE BARRAS!\n1-CAFE 500G"); },
       false},
      {"CAFE 500G", "",
       [](ScriptedMessages &m) {
         m.answerConfirmation(false, "Já existe produto cadastrado com esta DESCRIÇÃO!\nDeseja Continuar ?");
       },
       false},
      // "SEM GTIN" skips the bar-code check, not the description's.
      {"CAFE 500G", "SEM GTIN",
       [](ScriptedMessages &m) {
         m.answerConfirmation(true, "Já existe produto cadastrado com esta DESCRIÇÃO!\nDeseja Continuar ?")
             .expectInformation("Gravado com Sucesso!");
       },
       true},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.descricao);
    const QString antes = lido("SELECT COUNT(*) FROM PRODUTO");
    ScriptedMessages m;
    auto f = tela(-1);
    runModal(f.get(), [&](ui::Form *form) {
      typeInto(form, "DESCRICAO", c.descricao);
      if (*c.barra) typeInto(form, "CODBARRA", c.barra);
      c.espera(m);
      gravaF5(form);
      if (!c.grava) {
        EXPECT_TRUE(form->isVisible());
        saiSemGravar(m, form);
      }
    });
    EXPECT_EQ(lido("SELECT COUNT(*) FROM PRODUTO"), QString::number(antes.toInt() + (c.grava ? 1 : 0)));
    EXPECT_EQ(lido("SELECT COUNT(*) FROM ACERTA_ESTOQUE"), "0");
    if (!c.grava) {
      EXPECT_EQ(f->vCodProduto, 0);
    }
  }
}

TEST_F(CadProdutoTest, EscOnAnUntouchedNewProductLeavesWithoutTheSaveQuestion) {
  ScriptedMessages m;
  auto f = tela(-1);
  const int r = runModal(f.get(), [&](ui::Form *form) {
    m.answerConfirmation(true, "Sair do cadastro de produtos ?");
    pressKey(form, Qt::Key_Escape);
  });
  EXPECT_NE(r, -1);
  EXPECT_EQ(lido("SELECT COUNT(*) FROM PRODUTO"), "0");
  EXPECT_EQ(f->vCodProduto, 0);
}

TEST_F(CadProdutoTest, AnExistingProductKeepsItsReferenceAndLosesItsGridWhenGradeIsOff) {
  produto(7, "CAMISA", 20, 40);
  produto(8, "CAMISA", 20, 40); // a twin description is not questioned on an existing product
  exec("UPDATE PRODUTO SET REFERENCIA = 'AB.12', GRADE = 'S' WHERE CODIGO = 7");
  exec("INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, TAMANHO) VALUES (1, 7, 'CAMISA', 'M')");
  ScriptedMessages m;
  auto f = tela(7);
  runModal(f.get(), [&](ui::Form *form) {
    EXPECT_EQ(findWidget(form, "REFERENCIA")->property("text").toString(), "AB.12");
    QTest::mouseClick(find<ui::DBCheckBox>(form, "GRADE"), Qt::LeftButton, {}, QPoint(5, 5));
    m.expectInformation("Gravado com Sucesso!");
    gravaF5(form);
  });
  EXPECT_EQ(lido("SELECT REFERENCIA || '|' || GRADE FROM PRODUTO WHERE CODIGO = 7"), "AB.12|N");
  EXPECT_EQ(lido("SELECT COUNT(*) FROM PRODUTO_GRADE WHERE FK_PRODUTO = 7"), "0");
  EXPECT_EQ(lido("SELECT COUNT(*) FROM PROD_ULTIMOS_PRECOS"), "0");
}

TEST_F(CadProdutoTest, LeavingAPriceFieldWorksOutTheOthers) {
  struct Passo {
    const char *campo, *texto;
    const char *custo2, *venda, *margem, *perc, *anterior;
  };
  const QList<Passo> passos = {
      // % Custos with no purchase cost changes nothing else.
      {"PERC_CUSTO", "10", "0.00", "0.00", "0.00", "10.00", "0.00"},
      {"PR_CUSTO", "10", "11.00", "11.00", "0.00", "10.00", "10.00"},
      {"MARGEM", "50", "11.00", "16.50", "50.00", "10.00", "10.00"},
      {"PR_VENDA", "20", "11.00", "20.00", "81.82", "10.00", "10.00"},
      {"PR_VENDA", "9", "11.00", "9.00", "0.00", "10.00", "10.00"},
      {"PR_CUSTO2", "12", "12.00", "12.00", "0.00", "20.00", "10.00"},
  };
  ScriptedMessages m;
  auto f = tela(-1);
  runModal(f.get(), [&](ui::Form *form) {
    form->findChild<QTabWidget *>("pgcPrincipal")->setCurrentIndex(1);
    for (const Passo &p : passos) {
      SCOPED_TRACE(QStringLiteral("%1 = %2").arg(p.campo, p.texto).toStdString());
      digita(form, p.campo, p.texto);
      pressKey(form, Qt::Key_Return); // leaves the field
      EXPECT_EQ(campo(*f, "PR_CUSTO2"), p.custo2);
      EXPECT_EQ(campo(*f, "PR_VENDA"), p.venda);
      EXPECT_EQ(campo(*f, "MARGEM"), p.margem);
      EXPECT_EQ(campo(*f, "PERC_CUSTO"), p.perc);
      EXPECT_EQ(campo(*f, "PR_CUSTO_ANTERIOR"), p.anterior);
    }
    // Prices alone leave a new product blank: it is dropped without a question.
    m.answerConfirmation(true, "Sair do cadastro de produtos ?");
    pressKey(form, Qt::Key_Escape);
  });
  EXPECT_EQ(lido("SELECT COUNT(*) FROM PRODUTO"), "0");
}

TEST_F(CadProdutoTest, AKitOfThreeComponentsIsWrittenOnlyWithTheKit) {
  produto(1, "ARROZ", 8, 10);
  produto(2, "FEIJAO", 4, 5);
  produto(3, "OLEO", 6, 7.5);
  produto(4, "CESTA PRONTA", 0, 0, "S");
  auto monta = [&](ui::Form *form, ScriptedMessages &m) {
    typeInto(form, "DESCRICAO", "CESTA BASICA");
    QTest::mouseClick(find<ui::DBCheckBox>(form, "COMPOSICAO"), Qt::LeftButton, {}, QPoint(5, 5));
    form->findChild<QTabWidget *>("pgcPrincipal")->setCurrentIndex(1);
    digita(form, "MARGEM", "20");
    form->findChild<QTabWidget *>("pgcPrincipal")->setCurrentIndex(2);
    const int kit = form->findChild<QLabel *>("lblcodigo")->text().toInt();
    struct {
      QString id, qtd;
      const char *erro;
    } inclusoes[] = {
        {"1", "2", nullptr},
        {QString::number(kit), "1", "O componente nao pode ser o proprio produto (auto-referencia)."},
        {"2", "0", "Informe uma quantidade maior que zero para o componente."},
        {"4", "1", "O componente tambem e uma composicao (kit). Nao e permitido kit dentro de kit."},
        {"2", "1", nullptr},
        {"3", "1", nullptr},
    };
    for (const auto &i : inclusoes) {
      if (i.erro) m.expectError(i.erro);
      digita(form, "edtIdComponente", i.id);
      digita(form, "edtQtdComponente", i.qtd);
      clickButton(form, "Incluir");
    }
  };
  // Cancelled: neither the kit nor its components reach the database.
  {
    ScriptedMessages m;
    auto f = tela(-1);
    runModal(f.get(), [&](ui::Form *form) {
      monta(form, m);
      EXPECT_EQ(f->Componentes().size(), 3);
      EXPECT_EQ(campo(*f, "PR_CUSTO"), "32.50"); // 2 x 10.00 + 5.00 + 7.50
      EXPECT_EQ(campo(*f, "PR_VENDA"), "39.00");
      EXPECT_EQ(form->findChild<QLabel *>("lblTotalCusto")->text(), "R$ 18,00"); // 8 + 4 + 6, each once
      EXPECT_EQ(lido("SELECT COUNT(*) FROM PRODUTO_COMPOSICAO"), "0");
      saiSemGravar(m, form);
    });
    EXPECT_EQ(lido("SELECT COUNT(*) FROM PRODUTO_COMPOSICAO"), "0");
    EXPECT_EQ(lido("SELECT COUNT(*) FROM PRODUTO"), "4");
  }
  // Saved: the kit and its three components together.
  int kit = 0;
  {
    ScriptedMessages m;
    auto f = tela(-1);
    runModal(f.get(), [&](ui::Form *form) {
      monta(form, m);
      m.expectInformation("Gravado com Sucesso!");
      gravaF5(form);
    });
    kit = f->vCodProduto;
  }
  EXPECT_EQ(lido(QStringLiteral("SELECT PR_CUSTO || '|' || PR_VENDA || '|' || COMPOSICAO FROM PRODUTO WHERE CODIGO = %1")
                     .arg(kit)),
            "32.50|39.00|S");
  EXPECT_EQ(lido(QStringLiteral("SELECT LIST(ID_PRODUTO || ':' || QUANTIDADE || ':' || PRECO || ':' || TOTAL, ' ') "
                                "FROM (SELECT * FROM PRODUTO_COMPOSICAO WHERE FK_PRODUTO = %1 ORDER BY ID_PRODUTO)")
                     .arg(kit)),
            "1:2.000:10.00:20.00 2:1.000:5.00:5.00 3:1.000:7.50:7.50");
  // Removing every component brings cost and price to 0.
  {
    ScriptedMessages m;
    auto f = tela(kit);
    runModal(f.get(), [&](ui::Form *form) {
      form->findChild<QTabWidget *>("pgcPrincipal")->setCurrentIndex(2);
      EXPECT_EQ(form->findChild<QTableWidget *>("grdComposicao")->rowCount(), 3);
      for (int i = 0; i < 3; ++i) {
        form->findChild<QTableWidget *>("grdComposicao")->setCurrentCell(0, 0);
        clickButton(form, "Excluir");
      }
      EXPECT_EQ(campo(*f, "PR_CUSTO"), "0.00");
      EXPECT_EQ(campo(*f, "PR_VENDA"), "0.00");
      m.expectInformation("Gravado com Sucesso!");
      gravaF5(form);
    });
  }
  EXPECT_EQ(lido(QStringLiteral("SELECT COUNT(*) FROM PRODUTO_COMPOSICAO WHERE FK_PRODUTO = %1").arg(kit)), "0");
}

TEST_F(CadProdutoTest, StockPagesFollowTheirFlags) {
  produto(20, "CAMISETA", 10, 20);
  exec("UPDATE PRODUTO SET GRADE = 'S', CONTROLA_LOTE = 'S' WHERE CODIGO = 20");
  ScriptedMessages m;
  auto f = tela(20);
  runModal(f.get(), [&](ui::Form *form) {
    auto *pgc = form->findChild<QTabWidget *>("pgcEstoque");
    auto visiveis = [pgc] {
      QStringList r;
      for (int i = 0; i < pgc->count(); ++i)
        if (pgc->isTabVisible(i)) r << pgc->widget(i)->objectName();
      return r;
    };
    EXPECT_EQ(visiveis(), QStringList({"tsGrade", "tsLote"}));
    EXPECT_EQ(pgc->currentWidget()->objectName(), "tsGrade");
    form->findChild<QTabWidget *>("pgcPrincipal")->setCurrentIndex(0);
    // Unticking "Usa grade" while its page is active moves to the batches.
    QTest::mouseClick(find<ui::DBCheckBox>(form, "GRADE"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(visiveis(), QStringList({"tsLote"}));
    EXPECT_EQ(pgc->currentWidget()->objectName(), "tsLote");
    QTest::mouseClick(find<ui::DBCheckBox>(form, "CONTROLA_LOTE"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(visiveis(), QStringList({"tsVazio"}));
    // Ticking a box opens its page.
    form->findChild<QTabWidget *>("pgcPrincipal")->setCurrentIndex(0);
    QTest::mouseClick(find<ui::DBCheckBox>(form, "COMPOSICAO"), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(find<ui::DBCheckBox>(form, "GRADE"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(visiveis(), QStringList({"tsGrade", "tsComposicao"}));
    EXPECT_EQ(form->findChild<QTabWidget *>("pgcPrincipal")->currentWidget()->objectName(), "tsEstoque");
    EXPECT_EQ(pgc->currentWidget()->objectName(), "tsGrade");
    m.answerConfirmation(true, "Sair do cadastro de produtos ?").answerConfirmation(false, "Deseja salvar");
    pressKey(form, Qt::Key_Escape);
  });
}

TEST_F(CadProdutoTest, GridRowsAndBatchesAreSavedAndReadBack) {
  produto(30, "CAMISETA", 10, 20);
  exec("UPDATE PRODUTO SET GRADE = 'S', CONTROLA_LOTE = 'S' WHERE CODIGO = 30");
  exec("INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, COR, TAMANHO, QTD) VALUES (900, 30, 'CAMISETA', "
       "'VERDE', 'G', 2)");
  exec("INSERT INTO ESTOQUE_LOTE (CODIGO, FK_PRODUTO, NUMERO_LOTE, ATIVO, QTD) VALUES (70, 30, 'L-VELHO', 'N', 1)");
  exec("INSERT INTO ESTOQUE_LOTE (CODIGO, FK_PRODUTO, NUMERO_LOTE, QTD) VALUES (71, 30, 'L-ATIVO', 3)");
  ScriptedMessages m;
  auto f = tela(30);
  runModal(f.get(), [&](ui::Form *form) {
    auto *pgc = form->findChild<QTabWidget *>("pgcEstoque");
    form->findChild<QTabWidget *>("pgcPrincipal")->setCurrentIndex(2);
    EXPECT_EQ(form->findChild<QLabel *>("lblTotalGrade")->text(), "2,000");
    // A row typed in lower case is kept in upper case with a bar code.
    QTableView *grade = form->findChild<ui::DBGrid *>("grdGrade")->view();
    grade->setFocus();
    pressKey(form, Qt::Key_Insert);
    ASSERT_EQ(f->qryGrade().State(), db::DatasetState::Insert);
    f->qryGrade().FieldByName("DESCRICAO").SetAsString("camiseta");
    f->qryGrade().FieldByName("COR").SetAsString("azul");
    f->qryGrade().FieldByName("TAMANHO").SetAsString("p");
    f->qryGrade().FieldByName("QTD").SetAsFloat(4);
    f->qryGrade().Post();
    EXPECT_EQ(form->findChild<QLabel *>("lblTotalGrade")->text(), "6,000");
    shotPoint(form, "FrmCadProdutoGrade");
    // The old row goes through its "Excluir" cell.
    ASSERT_TRUE(f->qryGrade().Locate("CODIGO", qint64(900)));
    const int linha = f->qryGrade().RecNo() - 1;
    m.answerConfirmation(true, "Tem certeza que Excluir Item ?");
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(linha, 0)).center());
    // The batches: the inactive one is not listed; a new one gets its defaults.
    pgc->setCurrentWidget(form->findChild<QWidget *>("tsLote"));
    EXPECT_EQ(f->qryLote().RecordCount(), 1);
    EXPECT_EQ(f->qryLote().FieldByName("NUMERO_LOTE").AsString(), "L-ATIVO");
    form->findChild<ui::DBGrid *>("grdLote")->view()->setFocus();
    pressKey(form, Qt::Key_Insert);
    ASSERT_EQ(f->qryLote().State(), db::DatasetState::Insert);
    f->qryLote().FieldByName("NUMERO_LOTE").SetAsString("L-2027");
    f->qryLote().FieldByName("DT_VALIDADE").SetAsDate(QDate(2027, 6, 30));
    m.expectInformation("Gravado com Sucesso!");
    gravaF5(form);
  });
  EXPECT_EQ(lido("SELECT LIST(COR || '/' || TAMANHO || '/' || CAST(QTD AS INTEGER) || '/' || CHAR_LENGTH(CODBARRAS), "
                 "' ') FROM PRODUTO_GRADE WHERE FK_PRODUTO = 30"),
            "AZUL/P/4/13");
  EXPECT_EQ(lido("SELECT NUMERO_LOTE || '|' || ATIVO || '|' || CAST(QTD AS INTEGER) || '|' || "
                 "IIF(DATA_CADASTRO = CURRENT_DATE, 'HOJE', 'ERRO') || '|' || DT_VALIDADE FROM ESTOQUE_LOTE "
                 "WHERE CODIGO NOT IN (70, 71)"),
            "L-2027|S|0|HOJE|2027-06-30");
}

TEST_F(CadProdutoTest, EverySideMenuEntryReachesItsPage) {
  produto(40, "CESTA", 0, 0, "S");
  exec("UPDATE PRODUTO SET GRADE = 'S' WHERE CODIGO = 40");
  ScriptedMessages m;
  auto f = tela(40);
  runModal(f.get(), [&](ui::Form *form) {
    auto *pgc = form->findChild<QTabWidget *>("pgcPrincipal");
    auto *estoque = form->findChild<QTabWidget *>("pgcEstoque");
    EXPECT_FALSE(pgc->tabBar()->isVisible());
    EXPECT_EQ(pgc->currentWidget()->objectName(), "tsPrincipal");
    EXPECT_TRUE(find<QPushButton>(form, "btnComplementar")->isChecked());
    struct {
      const char *botao, *pagina, *interna;
    } entradas[] = {
        {"btnComercial", "tsComercial", nullptr},
        {"btnEstoque", "tsEstoque", "tsComposicao"},
        {"btnComplementar", "tsPrincipal", nullptr},
        {"btnGradeMenu", "tsEstoque", "tsGrade"}, // hidden, still reachable
    };
    for (const auto &e : entradas) {
      find<QPushButton>(form, e.botao)->click();
      EXPECT_EQ(pgc->currentWidget()->objectName(), e.pagina) << e.botao;
      if (e.interna) {
        EXPECT_EQ(estoque->currentWidget()->objectName(), e.interna) << e.botao;
      }
    }
    EXPECT_FALSE(find<QPushButton>(form, "btnGradeMenu")->isVisible());
    EXPECT_TRUE(find<QPushButton>(form, "btnEstoque")->isChecked());
    m.answerConfirmation(true, "Sair do cadastro de produtos ?").answerConfirmation(false, "Deseja salvar");
    pressKey(form, Qt::Key_Escape);
  });
}

TEST_F(CadProdutoTest, FieldReactions) {
  ScriptedMessages m;
  auto f = tela(-1);
  runModal(f.get(), [&](ui::Form *form) {
    // A blank reference takes the code shown; the initial stock of a new product is its stock.
    findWidget(form, "REFERENCIA")->setFocus();
    pressKey(form, Qt::Key_Return);
    EXPECT_EQ(f->qryProdutos().FieldByName("REFERENCIA").AsString(), f->qryProdutos().FieldByName("CODIGO").AsString());
    EXPECT_FALSE(f->qryProdutos().FieldByName("REFERENCIA").AsString().isEmpty());
    digita(form, "ESTOQUE_INICIAL", "7");
    pressKey(form, Qt::Key_Return);
    EXPECT_EQ(campo(*f, "QTD_ATUAL"), "7.00");
    // A gift voucher anywhere in the description.
    m.expectInformation("GIFT CARD, ou, Vale presente");
    digita(form, "DESCRICAO", "VALE *GIFT-CARD* 50");
    pressKey(form, Qt::Key_Return);
    EXPECT_FALSE(findWidget(form, "COMBUSTIVEL")->isEnabled());
    digita(form, "DESCRICAO", "CAFE");
    pressKey(form, Qt::Key_Return);
    EXPECT_TRUE(findWidget(form, "COMBUSTIVEL")->isEnabled());
    // "Serviço" sets and clears the service type, leaving other types alone.
    struct {
      const char *tipo;
      const char *depois;
    } casos[] = {
        {"00-MERCADORIA PARA REVENDA", "09-SERVIÇOS"}, // ticked
        {"09-SERVIÇOS", "00-MERCADORIA PARA REVENDA"}, // unticked
        {"09-SERVIÇOS", "09-SERVIÇOS"},                 // ticked on a service
        {"01-MATÉRIA PRIMA", "01-MATÉRIA PRIMA"},       // unticked on another type
    };
    form->findChild<QTabWidget *>("pgcPrincipal")->setCurrentIndex(0);
    for (const auto &c : casos) {
      f->qryProdutos().FieldByName("TIPO").SetAsString(QString::fromUtf8(c.tipo));
      QTest::mouseClick(find<ui::DBCheckBox>(form, "SERVICO"), Qt::LeftButton, {}, QPoint(5, 5));
      EXPECT_EQ(f->qryProdutos().FieldByName("TIPO").AsString(), QString::fromUtf8(c.depois)) << c.tipo;
    }
    saiSemGravar(m, form);
  });
  EXPECT_EQ(lido("SELECT COUNT(*) FROM PRODUTO"), "0");
}

TEST_F(CadProdutoTest, SectorPageScaleAndFuelFieldsWithTheirNotices) {
  produto(60, "GASOLINA COMUM", 5, 6);
  ScriptedMessages m;
  auto f = tela(60);
  runModal(f.get(), [&](ui::Form *form) {
    auto *pgc = form->findChild<QTabWidget *>("pgcPrincipal");
    auto *setorial = form->findChild<QTabWidget *>("pgcSetorial");
    auto *combustivel = findWidget(form, "tsCombustivel");
    find<QPushButton>(form, "btnSetorial")->click();
    EXPECT_EQ(pgc->currentWidget()->objectName(), "tsSetorial");
    EXPECT_EQ(setorial->currentWidget()->objectName(), "tsBalanca");
    EXPECT_TRUE(find<QPushButton>(form, "btnSetorial")->isChecked());
    EXPECT_FALSE(find<QPushButton>(form, "btnCombustivel")->isVisible());
    // Not a fuel: no fuel page, and its hidden button leaves the page as it is.
    EXPECT_FALSE(setorial->isTabVisible(setorial->indexOf(combustivel)));
    find<QPushButton>(form, "btnCombustivel")->click();
    EXPECT_EQ(setorial->currentWidget()->objectName(), "tsBalanca");
    digita(form, "CALORIAS", "120");
    digita(form, "PREFIXO_BALANCA", "00060");
    // The nutrition notice, in the notice window.
    QString titulo, texto;
    QTimer::singleShot(0, [&] {
      ASSERT_TRUE(waitUntil([] { return frmavisa_cx && frmavisa_cx->isVisible(); }));
      titulo = frmavisa_cx->lblTitulo->text();
      texto = frmavisa_cx->lblMensagem->text();
      frmavisa_cx->close();
    });
    find<QToolButton>(form, "btnInfoNutricional")->click();
    EXPECT_EQ(titulo, "Informação");
    EXPECT_TRUE(texto.startsWith("A lei que torna obrigatorio a rotulagem nutricional")) << texto.toStdString();
    EXPECT_EQ(texto.count('\n'), 3);
    // Ticked as a fuel: its page appears and its button reaches it.
    f->qryProdutos().FieldByName("COMBUSTIVEL").SetAsString("S");
    EXPECT_TRUE(setorial->isTabVisible(setorial->indexOf(combustivel)));
    find<QPushButton>(form, "btnComplementar")->click();
    find<QPushButton>(form, "btnCombustivel")->click();
    EXPECT_EQ(pgc->currentWidget()->objectName(), "tsSetorial");
    EXPECT_EQ(setorial->currentWidget(), combustivel);
    digita(form, "ANP", "210203001");
    QTimer::singleShot(0, [&] {
      ASSERT_TRUE(waitUntil([] { return frmavisa_cx && frmavisa_cx->isVisible(); }));
      titulo = frmavisa_cx->lblTitulo->text();
      frmavisa_cx->close();
    });
    find<QToolButton>(form, "btnInfoAdRem")->click();
    EXPECT_EQ(titulo, "A alíquota Ad Rem do imposto retido anteriormente");
    m.expectInformation("Gravado com Sucesso!");
    gravaF5(form);
  });
  EXPECT_EQ(lido("SELECT CALORIAS || '|' || TRIM(PREFIXO_BALANCA) || '|' || COMBUSTIVEL || '|' || TRIM(ANP) "
                 "FROM PRODUTO WHERE CODIGO = 60"),
            "120|00060|S|210203001");
}

TEST_F(CadProdutoTest, InformationIconsShowTheirNotice) {
  produto(61, "ARROZ", 5, 6);
  ScriptedMessages m;
  auto f = tela(61);
  runModal(f.get(), [&](ui::Form *form) {
    const struct {
      const char *botao, *inicio;
      int linhas;
    } casos[] = {
        {"btnInfoCodigo", "Codigo Interno do Produto.", 4},
        {"btnInfoCadastro", "Data em que o produto foi inserido", 3},
        {"btnInfoUltCompra", "Data da ultima aquisição da mercadoria", 3},
        {"btnInfoAntAtu", "Estoque anterior e o Estoque atual", 2},
        {"btnInfoTempoEstoque", "Tempo que a mercadoria esta no estoque", 4},
    };
    for (const auto &c : casos) {
      QString titulo, texto;
      QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitUntil([] { return frmavisa_cx && frmavisa_cx->isVisible(); }));
        titulo = frmavisa_cx->lblTitulo->text();
        texto = frmavisa_cx->lblMensagem->text();
        frmavisa_cx->close();
      });
      find<QToolButton>(form, c.botao)->click();
      EXPECT_EQ(titulo, "Informação") << c.botao;
      EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.inicio))) << c.botao;
      EXPECT_EQ(texto.split('\n').size(), c.linhas) << c.botao;
      EXPECT_EQ(frmavisa_cx, nullptr) << c.botao; // freed when closed
    }
    saiSemGravar(m, form);
  });
}

TEST_F(CadProdutoTest, EqualReferencesListsTheActiveProductsWithThatReference) {
  produto(70, "CAMISA AZUL", 20, 40);
  produto(71, "CAMISA VERDE", 21, 41);
  produto(72, "CAMISA ROXA", 22, 42);
  produto(73, "CALCA", 30, 60);
  exec("UPDATE PRODUTO SET REFERENCIA = 'REF-9' WHERE CODIGO IN (70, 71, 72)");
  exec("UPDATE PRODUTO SET ATIVO = 'N' WHERE CODIGO = 72");
  ScriptedMessages m;
  auto f = tela(70);
  runModal(f.get(), [&](ui::Form *form) {
    auto *pgc = form->findChild<QTabWidget *>("pgcPrincipal");
    auto *complementar = form->findChild<QTabWidget *>("pgcComplementar");
    EXPECT_EQ(complementar->currentWidget()->objectName(), "tsParametros");
    EXPECT_FALSE(find<QPushButton>(form, "btnReferencias")->isVisible());
    find<QPushButton>(form, "btnComercial")->click();
    find<QPushButton>(form, "btnReferencias")->click();
    EXPECT_EQ(pgc->currentWidget()->objectName(), "tsPrincipal");
    EXPECT_EQ(complementar->currentWidget()->objectName(), "tsReferencias");
    auto *grade = find<ui::DBGrid>(form, "grdReferencias");
    ASSERT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(grade->cellText(0, 1), "CAMISA AZUL");
    EXPECT_EQ(grade->cellText(1, 1), "CAMISA VERDE");
    EXPECT_EQ(grade->cellText(1, 5), "41,00");
    EXPECT_EQ(grade->rowBackground(0), QColor(Qt::white));
    EXPECT_EQ(grade->rowBackground(1), QColor(0xE7, 0xEC, 0xF1));
    saiSemGravar(m, form);
  });
}

TEST_F(CadProdutoTest, AdditionalPageWithTheMedicineBox) {
  produto(80, "DIPIRONA 500MG", 2, 5);
  exec("INSERT INTO PRINCIPIO_ATIVO (CODIGO, DESCRICAO) VALUES (3, 'DIPIRONA MONOIDRATADA')");
  exec("INSERT INTO PRINCIPIO_ATIVO (CODIGO, DESCRICAO) VALUES (4, 'AMOXICILINA')");
  ScriptedMessages m;
  auto f = tela(80);
  runModal(f.get(), [&](ui::Form *form) {
    auto *complementar = form->findChild<QTabWidget *>("pgcComplementar");
    EXPECT_FALSE(find<QPushButton>(form, "btnAdicionais")->isVisible());
    find<QPushButton>(form, "btnSetorial")->click();
    find<QPushButton>(form, "btnAdicionais")->click();
    EXPECT_EQ(form->findChild<QTabWidget *>("pgcPrincipal")->currentWidget()->objectName(), "tsPrincipal");
    EXPECT_EQ(complementar->currentWidget()->objectName(), "tsAdicionais");
    auto *caixa = findWidget(form, "grpMedicamento");
    EXPECT_FALSE(caixa->isEnabled());
    QTest::mouseClick(find<ui::DBCheckBox>(form, "MEDICAMENTO"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(caixa->isEnabled());
    auto *principio = find<ui::DBLookupCombo>(form, "FK_PRINCIPIO_ATIVO");
    principio->showPopup(); // reads the list
    principio->hidePopup();
    const int escolhido = principio->findText("DIPIRONA MONOIDRATADA");
    ASSERT_GE(escolhido, 0);
    principio->setCurrentIndex(escolhido);
    Q_EMIT principio->activated(escolhido); // as a pick from the list
    digita(form, "LOCALIZACAO", "prateleira 3");
    m.expectInformation("Gravado com Sucesso!");
    gravaF5(form);
  });
  EXPECT_EQ(lido("SELECT MEDICAMENTO || '|' || FK_PRINCIPIO_ATIVO || '|' || LOCALIZACAO FROM PRODUTO WHERE CODIGO = 80"),
            "S|3|PRATELEIRA 3");
}

TEST_F(CadProdutoTest, PromotionIsClearedOnlyOnOk) {
  produto(50, "SUCO", 3, 6);
  exec("UPDATE PRODUTO SET PRECO_PROMO_VAREJO = 5, PRECO_PROMO_ATACADO = 4.5, INICIO_PROMOCAO = '2026-01-01', "
       "FIM_PROMOCAO = '2026-12-31' WHERE CODIGO = 50");
  ScriptedMessages m;
  auto f = tela(50);
  runModal(f.get(), [&](ui::Form *form) {
    find<QPushButton>(form, "btnComercial")->click();
    m.answerConfirmation(false, "Confirma Limpar Promoção ?");
    clickButton(form, "Limpa Promoção");
    EXPECT_EQ(lido("SELECT '' || PRECO_PROMO_VAREJO FROM PRODUTO WHERE CODIGO = 50"), "5.00");
    m.answerConfirmation(true, "Confirma Limpar Promoção ?");
    clickButton(form, "Limpa Promoção");
    // The prices written empty become 0, as every product's numbers do.
    EXPECT_EQ(lido("SELECT PRECO_PROMO_VAREJO || '|' || PRECO_PROMO_ATACADO || '|' || COALESCE(INICIO_PROMOCAO, 'x') "
                   "|| COALESCE(FIM_PROMOCAO, 'x') FROM PRODUTO WHERE CODIGO = 50"),
              "0.00|0.00|xx");
    clickButton(form, "Validade Indefinida");
    EXPECT_EQ(f->qryProdutos().FieldByName("INICIO_PROMOCAO").AsDate(), QDate::currentDate());
    EXPECT_EQ(f->qryProdutos().FieldByName("FIM_PROMOCAO").AsDate(), QDate::currentDate().addMonths(600));
    saiSemGravar(m, form);
  });
}

TEST_F(CadProdutoTest, PictureOfALoadedProduct) {
  produto(1, "ARROZ", 8, 10);
  produto(2, "FEIJAO", 4, 5);
  produto(12, "CESTA BASICA", 0, 0, "S", "7891000315507");
  exec("UPDATE PRODUTO SET UNIDADE = 'UN', NCM = '19059090', ESTOQUE_INICIAL = 12, QTD_ATUAL = 12, MARGEM = 20, "
       "PR_CUSTO = 25, PR_CUSTO2 = 25, PR_VENDA = 30, DT_CADASTRO = CURRENT_DATE - 3 WHERE CODIGO = 12");
  exec("INSERT INTO PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE, PRECO, CUSTO, TOTAL) VALUES "
       "(12, 1, 2, 10, 8, 20)");
  exec("INSERT INTO PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE, PRECO, CUSTO, TOTAL) VALUES "
       "(12, 2, 1, 5, 4, 5)");
  ScriptedMessages m;
  auto f = tela(12);
  runModal(f.get(), [&](ui::Form *form) {
    EXPECT_EQ(form->findChild<QLabel *>("LbTestoque")->text(), "3dia(s)");
    EXPECT_EQ(form->findChild<QLabel *>("lblcodigo")->text(), "12");
    EXPECT_EQ(form->findChild<QLabel *>("lblTotalCusto")->text(), "R$ 12,00");
    shotPoint(form, "FrmCadProduto");
    form->findChild<QTabWidget *>("pgcPrincipal")->setCurrentIndex(2);
    shotPoint(form, "FrmCadProdutoComposicao");
    m.answerConfirmation(true, "Sair do cadastro de produtos ?").answerConfirmation(false, "Deseja salvar");
    pressKey(form, Qt::Key_Escape);
  });
}

} // namespace
