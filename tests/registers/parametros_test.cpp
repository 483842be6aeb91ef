#include "pessoasfixture.h"

#include "core/dados.h"
#include "platform/ui/testing/driver.h"
#include "registers/parametros.h"
#include "support/tempdir.h"
#include "ui_parametros.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <ostream>

using namespace ui::testing;

static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class HistoricoTest : public PessoasTest {
protected:
  void SetUp() override {
    PessoasTest::SetUp();
    QDir().mkpath(dir() + QStringLiteral("/Relatorio"));
    const QDir origem(testSourcePath(QStringLiteral("../resources/Relatorio")));
    for (const QString &f : origem.entryList({QStringLiteral("*.trep")}))
      QFile::copy(origem.filePath(f), dir() + QStringLiteral("/Relatorio/") + f);
    TFrmParametros::MostraRelatorio = [this](const QString &pdf, QWidget *) {
      QProcess p;
      p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
      p.waitForFinished(20000);
      texto_ = QString::fromUtf8(p.readAllStandardOutput());
    };

    executa("INSERT INTO VENDEDORES (CODIGO, NOME) VALUES (1, 'VENDEDOR UM')");
    executa("INSERT INTO VENDEDORES (CODIGO, NOME) VALUES (2, 'VENDEDORA DOIS')");
    pessoa(2, "ANA COMPRADORA");
    pessoa(3, "BETO COMPRADOR");
    pessoa(4, "FORNECEDOR XIS");
    pessoa(5, "FORNECEDOR YPSILON");
    executa("UPDATE PESSOA SET CLI = 'N', FORN = 'S' WHERE CODIGO IN (4, 5)");
    executa("INSERT INTO PRODUTO (CODIGO, DESCRICAO) VALUES (1, 'CANETA AZUL')");
    executa("INSERT INTO PRODUTO (CODIGO, DESCRICAO) VALUES (2, 'CADERNO')");
    executa("INSERT INTO FORMA_PAGAMENTO (CODIGO, DESCRICAO) VALUES (1, 'DINHEIRO')");
    const char *vendas[] = {
        "(101, '2026-12-01', 2, 1, 'F', 51.10, 0, 0, 51.10)", "(102, '2026-12-05', 3, 2, 'F', 302.20, 0, 0, 302.20)",
        "(103, '2026-12-06', 2, 1, 'C', 77.70, 0, 0, 77.70)", "(104, '2026-12-07', 2, 1, 'A', 88.80, 0, 0, 88.80)",
        "(105, '2025-01-10', 2, 1, 'F', 20.50, 0, 0, 20.50)",
    };
    for (const char *v : vendas)
      executa(QStringLiteral("INSERT INTO VENDAS_MASTER (CODIGO, DATA_EMISSAO, ID_CLIENTE, FK_VENDEDOR, SITUACAO, "
                             "SUBTOTAL, DESCONTO, ACRESCIMO, TOTAL) VALUES ") +
              QString::fromLatin1(v));
    executa("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL) "
            "VALUES (1, 101, 1, 1, 2, 25.55, 51.10)");
    executa("INSERT INTO VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR) VALUES (1, 101, 1, 51.10)");
    const char *notas[] = {
        "(1, 9001, '2026-12-03', 2, 1, '2', NULL, 'S', 155.50)",
        "(2, 9002, '2026-12-03', 2, 1, '2', 101, 'S', 912)",
        "(3, 9003, '2026-12-03', 2, 1, '2', NULL, 'N', 933)",
        "(4, 9004, '2026-12-03', 2, 1, '1', NULL, 'S', 944)",
    };
    for (const char *n : notas)
      executa(QStringLiteral("INSERT INTO NFE_MASTER (CODIGO, NUMERO, DATA_EMISSAO, ID_CLIENTE, FK_VENDEDOR, SITUACAO, "
                             "FKVENDA, GERA_ES, TOTAL) VALUES ") +
              QString::fromLatin1(n));
    executa("INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL) VALUES (1, 1, 1, 2, 3, "
            "51.8333, 155.50)");
    executa("INSERT INTO CAIXA (CODIGO, FK_NFE, ENTRADA) VALUES (1, 1, 100)");
    executa("INSERT INTO CRECEBER (CODIGO, FK_NFE, VALOR) VALUES (1, 1, 55.50)");
    const char *compras[] = {
        "(1, 'NF1', 4, '2026-11-10', '2026-11-12', 'F', 500.40)",
        "(2, 'NF2', 5, '2026-12-01', '2026-12-20', 'F', 800.80)",
        "(3, 'NF3', 4, '2026-12-02', '2026-12-02', 'A', 999.90)",
    };
    for (const char *c : compras)
      executa(
          QStringLiteral("INSERT INTO COMPRA (ID, NUMERO, FORNECEDOR, DTEMISSAO, DTENTRADA, STATUS, TOTAL) VALUES ") +
          QString::fromLatin1(c));
    executa("INSERT INTO COMPRA_ITENS (ID, FK_COMPRA, ITEM, FK_PRODUTO, QTD, PRECO, TOTAL) VALUES (1, 1, 1, 1, 10, "
            "50.04, 500.40)");
  }
  void TearDown() override {
    tela.reset();
    TFrmParametros::MostraRelatorio = {};
    PessoasTest::TearDown();
  }
  TFrmParametros &abre(const QString &modo) {
    tela = std::make_unique<TFrmParametros>();
    tela->setProperty("vtipo", modo);
    showActive(tela.get());
    return *tela;
  }
  // Runs F4 and answers the report's text.
  QString imprime() {
    texto_.clear();
    pressKey(tela.get(), Qt::Key_F4);
    return texto_;
  }
  static void escolhe(QComboBox *c, const QString &texto) { c->setCurrentIndex(c->findText(texto)); }

  std::unique_ptr<TFrmParametros> tela;
  QString texto_;
};

} // namespace

// Each report lists what its choices select, from its template, with the choices as PARAMETRO.
TEST_F(HistoricoTest, EachReportHoldsTheSeededRows) {
  const struct {
    const char *caso;
    const char *modo;
    std::function<void(Ui::TFrmParametros &)> escolhas;
    QStringList tem;
    QStringList naoTem;
  } casos[] = {
      {"vendas por cliente, todos",
       "1",
       [](Ui::TFrmParametros &) {},
       {"CLIENTE:<todos os clientes>", "51,10", "302,20", "20,50", "155,50", "PDV", "NFE", "9001", "Total: 529,30"},
       {"77,70", "88,80", "912,00", "933,00", "944,00", "PERÍODO"}},
      {"vendas de um cliente",
       "1",
       [](Ui::TFrmParametros &u) { escolhe(u.cbxCliente, "BETO COMPRADOR"); },
       {"CLIENTE:BETO COMPRADOR", "302,20"},
       {"51,10", "155,50"}},
      {"vendas de um vendedor",
       "2",
       [](Ui::TFrmParametros &u) { escolhe(u.cbxVendedor, "VENDEDORA DOIS"); },
       {"VENDEDOR:VENDEDORA DOIS", "302,20"},
       {"51,10", "155,50"}},
      {"lista detalhada do periodo",
       "4",
       [](Ui::TFrmParametros &u) {
         u.rbDetalhado->setChecked(true);
         u.chkPeriodo->setChecked(true);
         u.dtInicio->setDate(QDate(2026, 12, 1));
         u.dtFim->setDate(QDate(2026, 12, 31));
       },
       {"CLIENTE:<todos os clientes> VENDEDOR:<Todos os vendedores> | PERÍODO DE:01/12/2026 ATÉ 31/12/2026",
        "CANETA AZUL", "CADERNO", "DINHEIRO: 51.10", "A VISTA: 100.00 A PRAZO: 55.50", "302,20"},
       {"20,50", "77,70"}},
      {"compras resumidas",
       "3",
       [](Ui::TFrmParametros &) {},
       {"FORNECEDOR:<todos os fornecedores>", "NF1", "NF2", "FORNECEDOR XIS", "500,40", "800,80"},
       {"999,90"}},
      {"compras de um fornecedor",
       "3",
       [](Ui::TFrmParametros &u) { escolhe(u.cbxFornecedor, "FORNECEDOR YPSILON"); },
       {"800,80"},
       {"500,40"}},
      {"compras detalhadas por entrada",
       "3",
       [](Ui::TFrmParametros &u) {
         u.rbDetalhado->setChecked(true);
         escolhe(u.cbxOrdem, "ENTRADA");
       },
       {"CANETA AZUL", "NF1", "NF2", "10,000"},
       {"999,90"}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.caso);
    abre(QString::fromLatin1(c.modo));
    c.escolhas(*tela->ui);
    const QString texto = imprime();
    ASSERT_FALSE(texto.isEmpty());
    EXPECT_TRUE(texto.contains("LOJA MATRIZ LTDA"));
    for (const QString &t : c.tem)
      EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    for (const QString &t : c.naoTem)
      EXPECT_FALSE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
  }
}

// Ordered by value, the largest comes first; for purchases the statement runs and keeps the period on emission.
TEST_F(HistoricoTest, OrderByValueRuns) {
  abre("1");
  escolhe(tela->ui->cbxOrdem, "VALOR");
  QString texto = imprime();
  EXPECT_LT(texto.indexOf("302,20"), texto.indexOf("155,50"));
  EXPECT_LT(texto.indexOf("155,50"), texto.indexOf("51,10"));

  abre("3");
  escolhe(tela->ui->cbxOrdem, "VALOR");
  tela->ui->chkPeriodo->setChecked(true);
  tela->ui->dtInicio->setDate(QDate(2026, 11, 1));
  tela->ui->dtFim->setDate(QDate(2026, 12, 31));
  texto = imprime();
  ASSERT_FALSE(texto.isEmpty());
  EXPECT_LT(texto.indexOf("800,80"), texto.indexOf("500,40"));
  tela->ui->dtInicio->setDate(QDate(2026, 11, 30));
  texto = imprime();
  EXPECT_TRUE(texto.contains("800,80"));
  EXPECT_FALSE(texto.contains("500,40"));
}

// The windows of each mode show their panels and order choices; opened for a customer, that customer stays chosen.
TEST_F(HistoricoTest, ModesAndThePresetCustomer) {
  abre("3");
  EXPECT_EQ(tela->windowTitle(), "Histórico de Compras");
  EXPECT_TRUE(tela->ui->pnlFornecedor->isVisible());
  EXPECT_FALSE(tela->ui->pnlCliente->isVisible());
  EXPECT_FALSE(tela->ui->pnlSituacao->isVisible());
  EXPECT_EQ(tela->ui->cbxOrdem->count(), 3);
  EXPECT_EQ(tela->ui->dtInicio->date(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
  abre("4");
  EXPECT_EQ(tela->windowTitle(), "Histórico de Vendas");
  EXPECT_TRUE(tela->ui->pnlCliente->isVisible());
  EXPECT_TRUE(tela->ui->pnlVendedor->isVisible());

  tela = std::make_unique<TFrmParametros>();
  tela->SetVtipo("1");
  tela->DefinirCliente(3);
  showActive(tela.get());
  EXPECT_EQ(tela->windowTitle(), "Rel. de Vendas p/ Cliente");
  EXPECT_EQ(tela->ui->cbxCliente->currentText(), "BETO COMPRADOR");
  const QString texto = imprime();
  EXPECT_TRUE(texto.contains("302,20"));
  EXPECT_FALSE(texto.contains("51,10"));
  shotPoint(tela.get(), QStringLiteral("FrmParametros"));
}

// A template missing from Relatorio/ is reported, not shown as an empty report.
TEST_F(HistoricoTest, MissingTemplateIsReported) {
  QFile::remove(dir() + QStringLiteral("/Relatorio/RelHist_Vendas.trep"));
  abre("1");
  msgs->expectError("Arquivo Relatório não encontrado!");
  EXPECT_TRUE(imprime().isEmpty());
}
