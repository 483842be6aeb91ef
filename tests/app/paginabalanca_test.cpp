// The scale label layout: which typed layouts are stored on every company's
// row, which are refused with their message, and the preview's green cells.
#include "acessofixture.h"

#include "app/paginabalanca.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/testing/driver.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class LayoutBalancaTest : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    exec("INSERT INTO VENDAS_PARAMETROS (EMPRESA, BAL_POS_VALOR, BAL_TAM_VALOR) VALUES (1, 7, 6)");
    exec("INSERT INTO VENDAS_PARAMETROS (EMPRESA, BAL_POS_VALOR, BAL_TAM_VALOR) VALUES (2, 3, 2)");
  }
  // Every row's layout, read from another connection.
  QString armazenado() {
    auto outra = newConnection();
    db::Query q(*outra);
    q.Open(QStringLiteral("SELECT LIST(BAL_POS_VALOR || '/' || BAL_TAM_VALOR, ' ') FROM "
                          "(SELECT BAL_POS_VALOR, BAL_TAM_VALOR FROM VENDAS_PARAMETROS ORDER BY EMPRESA)"));
    return q.Fields()[0]->AsString();
  }
};

TEST_F(LayoutBalancaTest, StoresAValidLayoutOnEveryRowAndRefusesOneThatDoesNotFit) {
  struct Caso {
    const char *posicao, *tamanho;
    const char *guardado; // every row afterwards
    const char *mensagem; // nullptr: stored without a word
  };
  const Caso casos[] = {
      {"9", "5", "9/5 9/5", nullptr},
      {" 2 ", " 11 ", "2/11 2/11", nullptr},
      {"13", "1", "13/1 13/1", nullptr},
      {"abc", "", "8/5 8/5", nullptr},
      {"10", "5", "7/6 3/2",
       "Layout da etiqueta de balanca invalido: posicao (10) e tamanho (5) do valor nao cabem no EAN-13 de 13 "
       "digitos. Layout NAO alterado (o restante da configuracao foi gravado)."},
      {"0", "5", "7/6 3/2", "posicao (0) e tamanho (5)"},
      {"14", "1", "7/6 3/2", "posicao (14) e tamanho (1)"},
      {"1", "0", "7/6 3/2", "posicao (1) e tamanho (0)"},
      {"-3", "x", "7/6 3/2", "posicao (-3) e tamanho (5)"},
      {"2147483647", "2", "7/6 3/2", "posicao (2147483647) e tamanho (2)"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.posicao) + " / " + c.tamanho);
    exec("UPDATE VENDAS_PARAMETROS SET BAL_POS_VALOR = IIF(EMPRESA = 1, 7, 3), BAL_TAM_VALOR = IIF(EMPRESA = 1, 6, 2)");
    if (c.mensagem) msgs->expectWarning(QString::fromUtf8(c.mensagem));
    const bool gravou = GravarLayoutBalanca(conn(), QString::fromUtf8(c.posicao), QString::fromUtf8(c.tamanho));
    EXPECT_EQ(gravou, c.mensagem == nullptr);
    EXPECT_EQ(armazenado(), QString::fromUtf8(c.guardado));
    EXPECT_EQ(msgs->pending(), 0);
  }
}

TEST_F(LayoutBalancaTest, AFailedUpdateIsToldAndTheLoadKeepsDefaultsForMissingValues) {
  // The first row (lowest company) gives the layout; zero or empty values keep 8 and 5.
  TLayoutBalanca l = CarregarLayoutBalanca(conn());
  EXPECT_EQ(l.posicao, 7);
  EXPECT_EQ(l.tamanho, 6);
  exec("UPDATE VENDAS_PARAMETROS SET BAL_POS_VALOR = 0, BAL_TAM_VALOR = NULL WHERE EMPRESA = 1");
  l = CarregarLayoutBalanca(conn());
  EXPECT_EQ(l.posicao, 8);
  EXPECT_EQ(l.tamanho, 5);

  // A database whose update never added the columns.
  exec("ALTER TABLE VENDAS_PARAMETROS DROP BAL_TAM_VALOR");
  l = CarregarLayoutBalanca(conn());
  EXPECT_EQ(l.posicao, 8);
  EXPECT_EQ(l.tamanho, 5);
  msgs->expectWarning(QStringLiteral("Nao foi possivel gravar o layout da etiqueta (a atualizacao do banco rodou?): "));
  EXPECT_FALSE(GravarLayoutBalanca(conn(), QStringLiteral("9"), QStringLiteral("5")));
  EXPECT_EQ(scalar("SELECT LIST(BAL_POS_VALOR, ' ') FROM VENDAS_PARAMETROS"), QStringLiteral("0 3"));
}

TEST(ModeloBalanca, PriceIsThreeAndAWeightKeepsOnlyAWeightModel) {
  const struct {
    bool preco;
    int atual, esperado;
  } casos[] = {{true, 1, 3}, {true, 0, 3}, {false, 1, 1}, {false, 2, 2}, {false, 4, 4}, {false, 3, 1}, {false, 0, 1},
               {false, 9, 1}};
  for (const auto &c : casos) EXPECT_EQ(ModeloBalancaAoGravar(c.preco, c.atual), c.esperado) << c.preco << c.atual;
}

TEST(PreviaEtiqueta, PaintsTheValueCellsGreenAndTheEndsSilver) {
  const QColor prata(192, 192, 192), verde(128, 224, 128), claro(232, 232, 232);
  const struct {
    const char *posicao, *tamanho;
    int primeiroVerde, ultimoVerde;
  } casos[] = {{"9", "3", 9, 11}, {"letras", "", 8, 12}, {"2", "1", 2, 2}, {"10", "5", 10, 12}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.posicao);
    QImage img(13 * 20 + 7, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      DesenhaPreviaEtiqueta(p, img.size(),
                            LayoutBalancaDosTextos(QString::fromUtf8(c.posicao), QString::fromUtf8(c.tamanho)));
    }
    for (int i = 1; i <= 13; ++i) {
      // Near the cell's lower-left corner, clear of the border and the digit.
      const QColor cor = img.pixelColor((i - 1) * 20 + 3, 40 - 14 - 3);
      const QColor esperada = (i == 1 || i == 13) ? prata : (i >= c.primeiroVerde && i <= c.ultimoVerde) ? verde : claro;
      EXPECT_EQ(cor, esperada) << "cell " << i;
    }
  }
  // A box narrower than 13 pixels draws nothing.
  QImage estreita(12, 40, QImage::Format_RGB32);
  estreita.fill(Qt::white);
  {
    QPainter p(&estreita);
    DesenhaPreviaEtiqueta(p, estreita.size(), {});
  }
  EXPECT_EQ(estreita.pixelColor(5, 5), QColor(Qt::white));
}

TEST_F(LayoutBalancaTest, ThePageShowsTheStoredLayoutAndFollowsTheTypedText) {
  TFrmPaginaBalanca pagina;
  pagina.CarregarLayoutBalanca(conn(), 3);
  struct {
    QLineEdit *edtBalPosValor, *edtBalTamValor;
    QLabel *lblAvancado;
    TPreviaEtiqueta *pbPreviaEtiqueta;
  } controles{pagina.findChild<QLineEdit *>(QStringLiteral("edtBalPosValor")),
              pagina.findChild<QLineEdit *>(QStringLiteral("edtBalTamValor")),
              pagina.findChild<QLabel *>(QStringLiteral("lblAvancado")),
              pagina.findChild<TPreviaEtiqueta *>(QStringLiteral("pbPreviaEtiqueta"))};
  auto *c = &controles;
  EXPECT_TRUE(pagina.EhPreco());
  EXPECT_EQ(c->edtBalPosValor->text(), QStringLiteral("7"));
  EXPECT_EQ(c->edtBalTamValor->text(), QStringLiteral("6"));
  pagina.CarregarLayoutBalanca(conn(), 2);
  EXPECT_FALSE(pagina.EhPreco());

  c->edtBalPosValor->setText(QStringLiteral("xx"));
  c->edtBalTamValor->setText(QStringLiteral("4"));
  EXPECT_EQ(c->pbPreviaEtiqueta->layoutBalanca().posicao, 8);
  EXPECT_EQ(c->pbPreviaEtiqueta->layoutBalanca().tamanho, 4);

  EXPECT_FALSE(pagina.AvancadoVisivel());
  pagina.AlternarAvancado();
  EXPECT_TRUE(pagina.AvancadoVisivel());
  EXPECT_TRUE(c->lblAvancado->text().contains(QStringLiteral("- Avancado (raramente muda)")));
  pagina.AlternarAvancado();
  EXPECT_TRUE(c->lblAvancado->text().contains(QStringLiteral("+ Avancado (raramente muda)")));

  c->edtBalPosValor->setText(QStringLiteral("9"));
  c->edtBalTamValor->setText(QStringLiteral("5"));
  pagina.resize(720, 520);
  shotPoint(&pagina, QStringLiteral("pagBalanca"));
  EXPECT_TRUE(pagina.GravarLayoutBalanca(conn()));
  EXPECT_EQ(armazenado(), QStringLiteral("9/5 9/5"));
}

} // namespace
