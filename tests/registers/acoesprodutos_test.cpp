// The product list's record actions and outputs on a seeded database: a new
// product's defaults, duplicate, clone to another company, delete, the label
// rows of a product and the e-commerce export (against hand-written files).
#include "registers/acoesprodutos.h"
#include "registers/cadproduto.h"
#include "registers/produtos.h"

#include "golden.h"
#include "support/migrado.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/document.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AcoesProdutosTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    DbTest::SetUp();
    for (const char *s : {
             "INSERT INTO EMPRESA (CODIGO, FANTASIA, CFOP, ALIQ_ICMS, ALIQ_PIS, ALIQ_COF, ALIQ_IPI, CST_ICMS, "
             "CST_ENTRADA, CST_SAIDA, CST_IPI, CSOSN, CCLASSTRIB, DESC_AVISTA_ETIQUETAS, EXIBE_ESTOQUE_FISCAL) VALUES "
             "(1, 'LOJA UM', '5102', 18, 1.65, 7.6, 5, '00', '50', '01', '53', '102', ' 200034 ', -10, 'N')",
             "INSERT INTO EMPRESA (CODIGO, FANTASIA, CCLASSTRIB) VALUES (2, 'LOJA DOIS', '  ')",
             "INSERT INTO GRUPO (CODIGO, EMPRESA, DESCRICAO) VALUES (1, 1, 'BEBIDAS')",
             "INSERT INTO MARCA (CODIGO, DESCRICAO) VALUES (1, 'ACME')",
             "INSERT INTO FORMA_PAGAMENTO (CODIGO, PARCELAS) VALUES (1, 2)",
             "INSERT INTO FORMA_PAGAMENTO (CODIGO, PARCELAS) VALUES (6, 3)",
         })
      exec(QString::fromUtf8(s));
    struct P {
      int codigo, empresa;
      const char *descricao, *barra, *atual, *venda, *internet, *grade;
    } produtos[] = {
        {1, 1, "CAFÉ PILÃO", "7891000100103", "5", "10.5", "S", "N"},
        {2, 1, "CAMISA", "7891000200200", "0", "39.9", "S", "S"},
        {3, 1, "SABAO", "7891000300300", "3", "2", "N", "N"},
        {4, 2, "OUTRA EMPRESA", "7891000400400", "9", "9", "S", "N"},
        {5, 1, "OLEO", "7891000500509", "1234.567", "7", "S", "N"},
    };
    for (const P &p : produtos)
      exec(
          QStringLiteral("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, CODBARRA, QTD_ATUAL, PR_VENDA, PR_CUSTO, "
                         "INTERNET, GRADE, GRUPO, FK_MARCA, REFERENCIA, DT_CADASTRO, ATIVO, NCM, MEDIDAS) VALUES "
                         "(%1, %2, '%3', '%4', %5, %6, 4, '%7', '%8', 1, 1, 'R%1', '2025-01-10', 'S', '09012100', 'G')")
              .arg(p.codigo)
              .arg(p.empresa)
              .arg(QString::fromUtf8(p.descricao), QLatin1String(p.barra), QLatin1String(p.atual),
                   QLatin1String(p.venda), QLatin1String(p.internet), QLatin1String(p.grade)));
    exec("INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, CODBARRAS, DESCRICAO, TAMANHO, QTD, PRECO) "
         "VALUES (1, 2, '7898888000013', 'CAMISA P', 'P', 2, 39.9)");
    exec("INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, CODBARRAS, DESCRICAO, TAMANHO, QTD, PRECO) "
         "VALUES (2, 2, '7898888000020', 'CAMISA; M', 'M', 1.5, 39.9)");
    FilaEtiquetas().clear();
  }
  void TearDown() override {
    ui::setRightCheck({});
    FilaEtiquetas().clear();
    DbTest::TearDown();
  }
  QString valor(const QString &sql) {
    db::Query q(conn());
    q.SetSQL(sql);
    q.Open();
    const QString r = q.IsEmpty() ? QString() : q.Fields().front()->AsString();
    q.Close();
    if (conn().InTransaction()) conn().Commit();
    return r;
  }
};

TEST_F(AcoesProdutosTest, NewProductTakesTheListDefaultsAndTheCompanyFiscalData) {
  struct Caso {
    int empresa;
    const char *cclass, *cst;
  } casos[] = {{1, "200034", "200"}, {2, "000001", "000"}};
  for (const Caso &c : casos) {
    db::Query q(conn());
    q.SetSQL(QStringLiteral("SELECT * FROM PRODUTO WHERE CODIGO = -1"));
    q.Open();
    q.Append();
    PreencheNovoProduto(conn(), q, c.empresa);
    q.FieldByName("DESCRICAO").SetAsString("NOVO");
    q.Post();
    const int codigo = q.FieldByName("CODIGO").AsInteger();
    EXPECT_GT(codigo, 5);
    if (conn().InTransaction()) conn().Commit();
    const QString w = QStringLiteral(" FROM PRODUTO WHERE CODIGO = %1").arg(codigo);
    auto campo = [&](const char *f) { return valor(QStringLiteral("SELECT ") + QLatin1String(f) + w); };
    EXPECT_EQ(campo("TIPO"), "00-MERCADORIA PARA REVENDA");
    EXPECT_EQ(campo("QTD_MIN"), "1");
    EXPECT_EQ(campo("ESTOQUE_INICIAL"), "0");
    EXPECT_EQ(campo("ORDEM_TOUCH"), "A");
    EXPECT_EQ(campo("RESTAUTANTE"), "S");
    EXPECT_EQ(campo("TEMPO_ESPERA"), "1");
    EXPECT_EQ(campo("UNIDADE"), "UN");
    EXPECT_EQ(campo("NCM"), "00000000");
    EXPECT_EQ(campo("EMPRESA"), QString::number(c.empresa));
    EXPECT_EQ(campo("CCLASSTRIB"), c.cclass);
    EXPECT_EQ(campo("CST_IBS_CBS"), c.cst);
    if (c.empresa == 1) {
      EXPECT_EQ(campo("CFOP"), "5102");
      EXPECT_EQ(campo("ALIQ_ICM"), "18");
      EXPECT_EQ(campo("ALIQ_COF"), "7,6");
      EXPECT_EQ(campo("CSTICMS"), "00");
      EXPECT_EQ(campo("CSTE"), "50");
      EXPECT_EQ(campo("CSTS"), "01");
      EXPECT_EQ(campo("CSTIPI"), "53");
      EXPECT_EQ(campo("CSOSN"), "102");
    }
  }
}

TEST_F(AcoesProdutosTest, DuplicateKeepsTheProductButNotItsCodeBarCodeOrStock) {
  db::Query q(conn());
  q.SetSQL(QStringLiteral("SELECT * FROM PRODUTO WHERE CODIGO = -1"));
  q.Open();
  q.Append();
  EXPECT_FALSE(CopiaProdutoDuplicado(conn(), 999, q));
  ASSERT_TRUE(CopiaProdutoDuplicado(conn(), 1, q));
  q.Post();
  const int novo = q.FieldByName("CODIGO").AsInteger();
  if (conn().InTransaction()) conn().Commit();
  EXPECT_GT(novo, 5);
  const QString w = QStringLiteral(" FROM PRODUTO WHERE CODIGO = %1").arg(novo);
  EXPECT_EQ(valor("SELECT DESCRICAO" + w), QStringLiteral("CAFÉ PILÃO"));
  EXPECT_EQ(valor("SELECT PR_VENDA" + w), "10,5");
  EXPECT_EQ(valor("SELECT GRUPO" + w), "1");
  EXPECT_EQ(valor("SELECT NCM" + w), "09012100");
  EXPECT_EQ(valor("SELECT DT_CADASTRO" + w), valor("SELECT DT_CADASTRO FROM PRODUTO WHERE CODIGO = 1"));
  EXPECT_EQ(valor("SELECT COALESCE(CODBARRA, 'NULO')" + w), "NULO");
  EXPECT_EQ(valor("SELECT QTD_ATUAL" + w), "0");
}

TEST_F(AcoesProdutosTest, CloneCopiesOnlyThisCompanysProductsInOneGo) {
  EXPECT_EQ(ClonarProdutos(conn(), 1, 2), 4);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTO WHERE EMPRESA = 2"), "5");
  EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTO WHERE EMPRESA = 1"), "4");
  EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTO WHERE EMPRESA = 2 AND CODIGO > 5 AND PR_CUSTO = 0 AND PR_VENDA = 0 "
                  "AND QTD_ATUAL = 0"),
            "4");
  EXPECT_EQ(valor("SELECT LIST(DESCRICAO, '|') FROM (SELECT DESCRICAO FROM PRODUTO WHERE EMPRESA = 2 AND CODIGO > 5 "
                  "ORDER BY CODIGO)"),
            QStringLiteral("CAFÉ PILÃO|CAMISA|SABAO|OLEO"));
  // A failure part way leaves none of the copies.
  exec("CREATE EXCEPTION E_TESTE 'recusado'");
  exec("CREATE TRIGGER T_TESTE FOR PRODUTO BEFORE INSERT AS BEGIN IF (NEW.DESCRICAO = 'OLEO') THEN "
       "EXCEPTION E_TESTE; END");
  const QString antes = valor("SELECT COUNT(*) FROM PRODUTO");
  EXPECT_THROW(ClonarProdutos(conn(), 1, 2), std::exception);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTO"), antes);
}

TEST_F(AcoesProdutosTest, DeleteRefusedWhenOtherRowsReferToTheProduct) {
  exec("INSERT INTO EMBALAGEM (CODIGO, EMBALAGEM, AUXILIAR, FK_CODPRO, QUANTIDADE, FK_EMPRESA, ATIVO) "
       "VALUES (1, 'CX', '123', 3, 12, 1, 'S')");
  try {
    ExcluirProduto(conn(), 3);
    ADD_FAILURE() << "deleted";
  } catch (const Exception &e) {
    EXPECT_EQ(e.message(), "O produto possui movimentações e não pode ser excluído!\n");
  }
  EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTO WHERE CODIGO = 3"), "1");
  // Rows that name the product without a foreign key refuse it too.
  exec("INSERT INTO ACERTA_ESTOQUE (CODIGO, DATA, FKPRODUTO, E_S, QTD_A, TRANSACAO) VALUES "
       "(1, CURRENT_DATE, 1, 'E', 1, 'ENTRADA')");
  exec("INSERT INTO VENDAS_MASTER (CODIGO, SITUACAO, DATA_EMISSAO) VALUES (70, 'F', CURRENT_DATE)");
  exec("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD) VALUES (1, 70, 2, 1)");
  for (int produto : {1, 2}) {
    EXPECT_THROW(ExcluirProduto(conn(), produto), Exception) << produto;
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PRODUTO WHERE CODIGO = %1").arg(produto)), "1");
  }
  ExcluirProduto(conn(), 5);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTO WHERE CODIGO = 5"), "0");
}

TEST_F(AcoesProdutosTest, LabelRowsOfAProduct) {
  TEtiquetaProduto base;
  ASSERT_TRUE(LerEtiquetaProduto(conn(), 1, base));
  EXPECT_FALSE(LerEtiquetaProduto(conn(), 999, base = TEtiquetaProduto()));
  ASSERT_TRUE(LerEtiquetaProduto(conn(), 1, base));
  EXPECT_EQ(base.DESC_GRUPO, "BEBIDAS");
  EXPECT_EQ(base.DESC_MARCA, "ACME");
  EXPECT_EQ(base.Tamanho, "G");
  EXPECT_EQ(ParcelasPadraoEtiqueta(conn()), 3);
  const QList<TEtiquetaProduto> r = EtiquetasDaLista(base, 3, 2, Currency(-10));
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r[0], r[1]);
  EXPECT_EQ(r[0].prazo_etiq, 3);
  EXPECT_EQ(r[0].preco_vista, Currency::fromString("9.45"));
  EXPECT_EQ(r[0].valor_parcela, Currency::fromString("3.5"));
  EXPECT_TRUE(EtiquetasDaLista(base, 3, 0, Currency()).isEmpty());
  struct Recusa {
    int parcelas, quantidade;
    const char *mensagem;
  } recusas[] = {{100, 1, "Parcela Invalida!"}, {0, 1, "Parcela Invalida!"}, {3, 10000, "Quantidade Invalida !"}};
  for (const Recusa &c : recusas) {
    try {
      EtiquetasDaLista(base, c.parcelas, c.quantidade, Currency());
      ADD_FAILURE() << c.parcelas << " " << c.quantidade;
    } catch (const Exception &e) {
      EXPECT_EQ(e.message(), c.mensagem);
    }
  }
}

TEST_F(AcoesProdutosTest, EcommerceFileOfEachOption) {
  EXPECT_EQ(NomeArquivoEcommerce("C:\\Site\\", QDateTime(QDate(2026, 3, 5), QTime(9, 7))), "C:\\Site\\530907.txt");
  EXPECT_EQ(NomeArquivoEcommerce("/srv/site", QDateTime(QDate(2026, 12, 25), QTime(23, 59))), "/srv/site/25122359.txt");
  QTemporaryDir pasta;
  struct Caso {
    int opcao;
    const char *golden;
  } casos[] = {{oeSaldo, "ecommerce_saldo.txt.hex"},
               {oePrecos, "ecommerce_precos.txt.hex"},
               {oeProdutos, "ecommerce_produtos.txt.hex"}};
  for (const Caso &c : casos) {
    const QString arquivo = pasta.filePath(QStringLiteral("%1.txt").arg(c.opcao));
    QStringList status;
    EXPECT_EQ(ExportarEcommerce(conn(), 1, c.opcao, arquivo, [&](const QString &s) { status << s; }), 4);
    EXPECT_TRUE(status.contains("CAMISA P No: P"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray golden = lerGolden(QLatin1String(c.golden));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(f.readAll(), golden) << c.golden;
  }
  // None marked: the message, and no file.
  const QString vazio = pasta.filePath("vazio.txt");
  try {
    ExportarEcommerce(conn(), 3, oeSaldo, vazio);
    ADD_FAILURE() << "exported";
  } catch (const Exception &e) {
    EXPECT_EQ(e.message(), "Não Existem Produtos Marcados para integração Magento web");
  }
  EXPECT_FALSE(QFile::exists(vazio));
  // A folder that cannot be written: the error, and nothing left behind.
  {
    QFile bloqueio(pasta.filePath("arquivo"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
  }
  EXPECT_THROW(ExportarEcommerce(conn(), 1, oeSaldo, pasta.filePath("arquivo/x.txt")), std::exception);
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 4); // the three exports and the blocking file
}

class ListaProdutosAcoesTest : public AcoesProdutosTest {
protected:
  void buscar(TfrmProdutos &f, const QString &texto) {
    ui::testing::find<QLineEdit>(&f, "edtLoc")->setText(texto);
    f.cxpesquisaClick();
  }
};

TEST_F(ListaProdutosAcoesTest, EachActionOfTheList) {
  TfrmProdutos f(conn(), 1);
  ui::testing::showActive(&f);
  int autorizacoes = 0;
  bool autoriza = false;
  f.AutorizarSupervisor = [&] {
    ++autorizacoes;
    return autoriza;
  };
  // New: the register opens on a new row with the list's defaults; saving it lists it.
  f.MostrarCadastro = [](TFrmCadProduto &c) {
    EXPECT_EQ(c.qryProdutos().FieldByName("ORDEM_TOUCH").AsString(), "A");
    EXPECT_EQ(c.qryProdutos().FieldByName("CCLASSTRIB").AsString(), "200034");
    c.qryProdutos().FieldByName("DESCRICAO").SetAsString("NOVO PELA LISTA");
    c.qryProdutos().Post();
    if (c.qryProdutos().GetConnection().InTransaction()) c.qryProdutos().GetConnection().Commit();
    c.vCodProduto = c.qryProdutos().FieldByName("CODIGO").AsInteger();
    return int(QDialog::Accepted);
  };
  f.cxNovoClick();
  EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTO WHERE DESCRICAO = 'NOVO PELA LISTA' AND EMPRESA = 1"), "1");
  EXPECT_TRUE(f.actionButton("cxNovo")->isEnabled());

  // Edit asks the supervisor; refused, the register never opens.
  buscar(f, "SABAO");
  int abertos = 0;
  f.MostrarCadastro = [&](TFrmCadProduto &c) {
    ++abertos;
    EXPECT_EQ(c.qryProdutos().FieldByName("CODIGO").AsInteger(), 3);
    return int(QDialog::Rejected);
  };
  f.cxEditarClick();
  EXPECT_EQ(autorizacoes, 1);
  EXPECT_EQ(abertos, 0);
  autoriza = true;
  f.cxEditarClick();
  EXPECT_EQ(abertos, 1);

  // Duplicate: the register gets the copy; a code that does not exist duplicates nothing.
  f.MostrarCadastro = [&](TFrmCadProduto &c) {
    EXPECT_EQ(c.qryProdutos().FieldByName("DESCRICAO").AsString(), "SABAO");
    EXPECT_TRUE(c.qryProdutos().FieldByName("CODBARRA").IsNull());
    c.qryProdutos().Post();
    if (c.qryProdutos().GetConnection().InTransaction()) c.qryProdutos().GetConnection().Commit();
    return int(QDialog::Accepted);
  };
  EXPECT_TRUE(f.DuplicarProduto(3));
  EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTO WHERE DESCRICAO = 'SABAO'"), "2");
  EXPECT_FALSE(f.DuplicarProduto(999));

  // Web price search of the current product.
  QString pesquisado;
  f.AbrirBuscaWeb = [&](const QString &d) { pesquisado = d; };
  buscar(f, "OLEO");
  f.cxcomparaClick();
  EXPECT_EQ(pesquisado, "OLEO");

  // Stock movement and stock card.
  int movimentos = 0;
  f.AbrirMovimentacao = [&](int p) {
    EXPECT_EQ(p, 5);
    ++movimentos;
  };
  f.Atualiza_saldo_pro();
  EXPECT_EQ(movimentos, 1);

  // Delete: asked, then removed; answered no, kept.
  {
    ui::testing::ScriptedMessages msgs;
    msgs.answerConfirmation(false, "Tem certeza que Excluir este Registro ?");
    f.cxExcluirProdutos();
  }
  EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTO WHERE CODIGO = 5"), "1");
  {
    ui::testing::ScriptedMessages msgs;
    msgs.answerConfirmation(true, "Tem certeza que Excluir este Registro ?");
    f.cxExcluirProdutos();
  }
  EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTO WHERE CODIGO = 5"), "0");
  ui::setRightCheck([](const QString &d) { return d != "EXCLUIR"; });
  buscar(f, "SABAO");
  f.cxExcluirProdutos(); // without the right: no question, nothing deleted
  EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTO WHERE DESCRICAO = 'SABAO'"), "2");
}

TEST_F(ListaProdutosAcoesTest, CloneToTheChosenCompanyNeedsTheRight) {
  TfrmProdutos f(conn(), 1);
  ui::testing::showActive(&f);
  auto *pgc = ui::testing::find<QTabWidget>(&f, "pgc");
  {
    ui::testing::ScriptedMessages msgs;
    msgs.expectInformation("Selecione a Empresa que vai receber o(s) Produto(s)");
    f.cxClonarGeralClick();
  }
  ASSERT_EQ(pgc->currentIndex(), 2);
  ASSERT_TRUE(f.findChild<ui::DBGrid *>("DBGrid3")->dataSource()->dataSet()->Locate("CODIGO", qint64(2)));
  EXPECT_EQ(f.EmpresaEscolhida(), 2);
  // Without the right to create products, nothing is asked or copied.
  ui::setRightCheck([](const QString &d) { return d != "INCLUIR"; });
  f.cxClonarGeralClick();
  EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTO WHERE EMPRESA = 2"), "1");
  ui::setRightCheck({});
  {
    ui::testing::ScriptedMessages msgs;
    msgs.answerConfirmation(false, "Confirma Duplicar Todos Produtos?");
    msgs.expectInformation("Operação cancelada. Nenhum produto foi duplicado.");
    f.cxClonarGeralClick();
  }
  EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTO WHERE EMPRESA = 2"), "1");
  {
    ui::testing::ScriptedMessages msgs;
    msgs.answerConfirmation(true, "Confirma Duplicar Todos Produtos?");
    msgs.expectInformation("Empresa Atual: LOJA DOIS");
    f.cxClonarGeralClick();
  }
  EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTO WHERE EMPRESA = 2"), "5");
  EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTO WHERE EMPRESA = 1"), "4");
}

TEST_F(ListaProdutosAcoesTest, LabelCellQueuesRowsForTheLabelScreens) {
  TfrmProdutos f(conn(), 1);
  ui::testing::showActive(&f);
  buscar(f, "CAFÉ");
  {
    ui::testing::ScriptedMessages msgs;
    msgs.answerInput(QStringLiteral("4"), "Parcelas Max:");
    msgs.answerInput(std::nullopt, "Quantidade:"); // cancelled: the stock, 5, is used
    f.incluir_etiquetas();
  }
  ASSERT_EQ(FilaEtiquetas().size(), 5);
  EXPECT_EQ(FilaEtiquetas()[0].prazo_etiq, 4);
  EXPECT_EQ(FilaEtiquetas()[0].valor_parcela, Currency::fromString("2.625"));
  EXPECT_EQ(FilaEtiquetas()[0].preco_vista, Currency::fromString("9.45"));
  {
    ui::testing::ScriptedMessages msgs;
    msgs.answerInput(QStringLiteral("100"), "Parcelas Max:");
    msgs.expectWarning("Parcela Invalida!");
    f.incluir_etiquetas();
  }
  EXPECT_EQ(FilaEtiquetas().size(), 5);
  bool padrao = false;
  int telas = 0;
  f.AbrirEtiquetas = [&](bool p) {
    padrao = p;
    ++telas;
  };
  {
    ui::testing::ScriptedMessages msgs;
    msgs.answerConfirmation(true, "Usar Etiqueta Padrão Sistema  ?");
    f.cxetiquetaClick();
  }
  EXPECT_EQ(telas, 1);
  EXPECT_TRUE(padrao);
}

} // namespace

namespace {

TEST_F(ListaProdutosAcoesTest, StockListingRepeatsTheLastSearch) {
  exec("INSERT INTO MARCA (CODIGO, DESCRICAO) VALUES (2, 'ZETA')");
  exec("UPDATE PRODUTO SET FK_MARCA = 2 WHERE CODIGO IN (3, 5)");
  // The program folder of the listing: a temporary one holding the templates.
  QTemporaryDir programa;
  QDir().mkpath(programa.filePath("Relatorio"));
  ASSERT_TRUE(QFile::copy(testSourcePath("../resources/Relatorio/RelEstoque.trep"),
                          programa.filePath("Relatorio/RelEstoque.trep")));
  const QString pastaAnterior = programFolder();
  setProgramFolder(programa.path());
  struct Volta {
    QString pasta;
    ~Volta() { setProgramFolder(pasta); }
  } volta{pastaAnterior};
  TfrmProdutos f(conn(), 1);
  ui::testing::showActive(&f);
  QList<int> paginas;
  f.MostrarListagem = [&](const report::Document &doc) { paginas << doc.pageCount(); };
  // Before any search: every product of this company, none of the other.
  db::Query q(conn());
  MontaListagemEstoque(q, 1, false, cpDescricao, {}, false, spAtivos, " ASC");
  q.Open();
  QStringList linhas;
  for (q.First(); !q.Eof(); q.Next())
    linhas << q.FieldByName("CODIGO").AsString() + ":" + q.FieldByName("TOTAL_COMPRA").AsString();
  q.Close();
  EXPECT_EQ(linhas, QStringList({"1:20", "2:0", "5:4938,27", "3:12"}));
  // After a search by brand: that brand's products in the search's order.
  MontaListagemEstoque(q, 1, true, cpMarca, "ZET", false, spAtivos, " DESC");
  q.Open();
  linhas.clear();
  for (q.First(); !q.Eof(); q.Next())
    linhas << q.FieldByName("CODIGO").AsString();
  q.Close();
  EXPECT_EQ(linhas, QStringList({"3", "5"}));
  if (conn().InTransaction()) conn().Commit();

  f.SetCriterio(cpMarca);
  buscar(f, "ZET");
  f.cxImprimirClick();
  EXPECT_EQ(paginas, QList<int>({1}));
  EXPECT_TRUE(f.ParametroListagem().startsWith(" | SITUAÇÃO:Ativos | FILTRO:ZET | ORDENADO: "));
  buscar(f, "NADA");
  {
    ui::testing::ScriptedMessages msgs;
    msgs.expectWarning("Informações não encontradas!");
    f.cxImprimirClick();
  }
  EXPECT_EQ(paginas.size(), 1);
}

} // namespace

namespace {

TEST_F(AcoesProdutosTest, MovementInformationPanel) {
  const QDate hoje(2026, 12, 18);
  const QDateTime agora(hoje, QTime(10, 0));
  exec(QStringLiteral("UPDATE PRODUTO SET DT_CADASTRO = '%1' WHERE CODIGO = 3")
           .arg(hoje.addDays(-300).toString(Qt::ISODate)));
  // Nothing but the registration.
  TInformacoesMovimentacao i = busca_dados_produtos(conn(), 1, 3, agora);
  EXPECT_EQ(i.tempest, "300 Dia(s)");
  EXPECT_EQ(i.Temultven, "0 Dia(s)");
  EXPECT_TRUE(i.ultcom.isEmpty());
  // One manual entry 12 days ago and no output: 12 days since.
  exec(QStringLiteral("INSERT INTO ACERTA_ESTOQUE (CODIGO, DATA, FKPRODUTO, E_S, QTD_A, TRANSACAO) VALUES "
                      "(1, '%1', 3, 'E', 4, 'ENTRADA MANUAL')")
           .arg(hoje.addDays(-12).toString(Qt::ISODate)));
  i = busca_dados_produtos(conn(), 1, 3, agora);
  EXPECT_EQ(i.Temultven, "12 Dia(s)");
  EXPECT_EQ(i.ultnf, "ENTRADA MANUAL");
  EXPECT_EQ(i.prcust, "4,00");
  // A counter sale 5 days ago and a loss.
  exec(QStringLiteral("INSERT INTO VENDAS_MASTER (CODIGO, SITUACAO, DATA_EMISSAO) VALUES (70, 'F', '%1')")
           .arg(hoje.addDays(-5).toString(Qt::ISODate)));
  exec("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD) VALUES (1, 70, 3, 2)");
  exec(QStringLiteral("INSERT INTO ACERTA_ESTOQUE (CODIGO, DATA, FKPRODUTO, E_S, QTD_A, TRANSACAO) VALUES "
                      "(2, '%1', 3, 'S', 1, 'PERDAS/DISCARTES')")
           .arg(hoje.addDays(-2).toString(Qt::ISODate)));
  i = busca_dados_produtos(conn(), 1, 3, agora);
  EXPECT_EQ(i.Temultven, "5 Dia(s)");
  EXPECT_EQ(i.numultve, "70");
  EXPECT_TRUE(i.infosai.startsWith("\nSaida PDV"));
  EXPECT_TRUE(i.infosai.contains(QStringLiteral("Perda/Discate | %1 | 1").arg(hoje.addDays(-2).toString("dd/MM/yyyy"))))
      << i.infosai.toStdString();
}

} // namespace

namespace {

TEST_F(ListaProdutosAcoesTest, ExportPanelAndFiscalStockRefusal) {
  QTemporaryDir site;
  exec(QStringLiteral("UPDATE EMPRESA SET PASTA_MAGENTO = '%1' WHERE CODIGO = 1").arg(site.path()));
  TfrmProdutos f(conn(), 1);
  ui::testing::showActive(&f);
  f.Agora = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7)); };
  auto *painel = f.findChild<QWidget *>("pnlMagento");
  ASSERT_NE(painel, nullptr);
  EXPECT_FALSE(painel->isVisible());
  EXPECT_FALSE(f.actionButton("cxMagento")->isVisible());
  ui::testing::pressKey(f.findChild<QLineEdit *>("edtLoc"), Qt::Key_F7);
  EXPECT_TRUE(painel->isVisible());
  f.findChild<QRadioButton *>("rbProdutos")->setChecked(true);
  {
    ui::testing::ScriptedMessages msgs;
    msgs.expectInformation("Exportação Encerrada !");
    f.SpeedButton3Click();
  }
  EXPECT_EQ(f.findChild<QLabel *>("lblStatusMagento")->text(), "Atualizados: 4");
  QFile arquivo(site.filePath("530907.txt"));
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
  EXPECT_EQ(arquivo.readAll(), lerGolden("ecommerce_produtos.txt.hex"));
  f.findChild<QPushButton *>("SpeedButton4")->click();
  EXPECT_FALSE(painel->isVisible());
}

TEST_F(AcoesProdutosTest, MovementRefusedWhereTheCompanyKeepsAFiscalStock) {
  exec("UPDATE EMPRESA SET EXIBE_ESTOQUE_FISCAL = 'S' WHERE CODIGO = 1");
  TfrmProdutos f(conn(), 1);
  ui::testing::showActive(&f);
  int movimentos = 0, autorizacoes = 0;
  f.AbrirMovimentacao = [&](int) { ++movimentos; };
  f.AutorizarSupervisor = [&] { return ++autorizacoes > 0; };
  ui::testing::find<QLineEdit>(&f, "edtLoc")->setText("OLEO");
  f.cxpesquisaClick();
  {
    ui::testing::ScriptedMessages msgs;
    msgs.expectWarning("Não Permitido para empresas que controlam saldo Fiscal");
    f.Atualiza_saldo_pro();
  }
  EXPECT_EQ(movimentos, 0);
  EXPECT_EQ(autorizacoes, 0);
}

} // namespace
