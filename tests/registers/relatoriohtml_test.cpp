// The HTML report: cells by format, totals, escaping, the header, the file
// name from title and time, the file itself, and queries with parameters.
#include "support/dbfixture.h"

#include "registers/relatoriohtml.h"
#include "registers/visualizadorhtml.h"

#include "platform/db/query.h"
#include "platform/db/value.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/ui/testing/scriptedmessages.h"

#include "core/dados.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QDateTime kAgora(QDate(2026, 3, 3), QTime(14, 5, 9));

class RelatorioHtmlTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    pastaAnterior_ = programFolder();
    setProgramFolder(dir());
    conn().ExecSQL("CREATE TABLE EMPRESA (CODIGO INTEGER NOT NULL PRIMARY KEY, RAZAO VARCHAR(60), CNPJ VARCHAR(20))");
    conn().ExecSQL("INSERT INTO EMPRESA VALUES (1, '  Loja <Boa> & Cia  ', ' 12.345.678/0001-95 ')");
    conn().ExecSQL("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), QTD NUMERIC(15,3), "
                   "VALOR NUMERIC(15,2), EMISSAO DATE)");
    conn().ExecSQL("INSERT INTO ITEM VALUES (1, 'Parafuso', 1500, 1234.5, '2026-03-01')");
    conn().ExecSQL("INSERT INTO ITEM VALUES (2, 'Porca', 2.5, NULL, NULL)");
    conn().ExecSQL("INSERT INTO ITEM VALUES (3, 'Arruela', 0.125, 10.25, '2026-02-28')");
    empresa_ = std::make_unique<db::Query>(conn());
    empresa_->SetSQL("select * from EMPRESA where CODIGO = 1");
  }
  void TearDown() override {
    empresa_.reset();
    setProgramFolder(pastaAnterior_);
    DbTest::TearDown();
  }

  TSessaoRelatorio sessao(bool empresaAberta = true) {
    if (empresaAberta && !empresa_->Active()) empresa_->Open();
    TSessaoRelatorio s;
    s.Conexao = &conn();
    s.qryEmpresa = empresa_.get();
    s.vUsuario = QStringLiteral("MARIA");
    s.Agora = [] { return kAgora; };
    return s;
  }

  // Text of the written file (BOM checked and removed).
  static QString texto(const QString &caminho) {
    QByteArray bytes = readFileBytes(caminho);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    return QString::fromUtf8(bytes.mid(3));
  }
  static QString entre(const QString &texto, const QString &de, const QString &ate) {
    const qsizetype i = texto.indexOf(de);
    if (i < 0) return QStringLiteral("<missing %1>").arg(de);
    const qsizetype j = texto.indexOf(ate, i + de.size());
    return texto.mid(i + de.size(), j - i - de.size());
  }
  static QString corpo(TRelatorioHtml &r) {
    return entre(texto(r.GerarArquivo()), QStringLiteral("<tbody>\r\n"), QStringLiteral("</tbody>"));
  }
  static QString rodape(TRelatorioHtml &r) {
    return entre(texto(r.GerarArquivo()), QStringLiteral("<tfoot><tr>\r\n"), QStringLiteral("</tr></tfoot>"));
  }

  std::unique_ptr<db::Query> empresa_;
  QString pastaAnterior_;
};

TEST_F(RelatorioHtmlTest, WholeDocumentMatchesTheReviewedFile) {
  TRelatorioHtml r(QStringLiteral("Comissao de Tecnicos"), QStringLiteral("Período 01/03/2026 a 03/03/2026"), sessao());
  r.AddColuna(QStringLiteral("Código"), QStringLiteral("ID"), raCentro, QStringLiteral("inteiro"));
  r.AddColuna(QStringLiteral("Nome"), QStringLiteral("NOME"));
  r.AddColuna(QStringLiteral("Qtd"), QStringLiteral("QTD"), raDireita, QStringLiteral("qtd"), true);
  r.AddColuna(QStringLiteral("Valor"), QStringLiteral("VALOR"), raDireita, QStringLiteral("moeda"), true);
  r.AddColuna(QStringLiteral("Emissão"), QStringLiteral("EMISSAO"), raEsquerda, QStringLiteral("data"));
  r.AddInfo(QStringLiteral("Situação: Todas"));
  r.AddInfo(QStringLiteral("Técnico: <todos>"));
  r.SetRotuloAssinatura(QStringLiteral("Assinatura do cliente"));
  r.ExecutarSQL(QStringLiteral("select * from ITEM order by ID"), {});
  EXPECT_EQ(r.QtdLinhas(), 3);

  const QString caminho = r.GerarArquivo();
  EXPECT_EQ(caminho, dir() + QStringLiteral("/Relatorio/html/Comissao_de_Tecnicos20260303_140509.html"));
  const QByteArray esperado = readFileBytes(testSourcePath(QStringLiteral("registers/relatorio_completo.html")));
  const QByteArray gerado = readFileBytes(caminho);
  EXPECT_EQ(QString::fromUtf8(gerado), QString::fromUtf8(esperado));
  EXPECT_TRUE(gerado.endsWith("</body></html>\r\n"));
  EXPECT_FALSE(gerado.endsWith("\r\n\r\n"));
}

TEST_F(RelatorioHtmlTest, CellFormats) {
  struct Caso {
    const char *formato;
    const char *expressao;
    const char *celula;
  };
  const Caso casos[] = {
      {"moeda", "cast(1234.5 as numeric(15,2))", "1.234,50"},
      {"moeda", "cast(1234567.891 as double precision)", "1.234.567,89"},
      {"MOEDA", "cast(0.5 as double precision)", "0,50"},
      {"moeda", "cast(-1234.5 as double precision)", "-1.234,50"},
      {"moeda", "cast(1.005 as double precision)", "1,01"},
      {"moeda", "cast(999.995 as double precision)", "1.000,00"},
      {"moeda", "cast(-0.001 as double precision)", "0,00"},
      {"qtd", "cast(1500 as numeric(15,3))", "1.500"},
      {"qtd", "cast(2.5 as numeric(15,3))", "2,5"},
      {"qtd", "cast(0.12345 as double precision)", "0,123"},
      {"qtd", "cast(1234567.1 as double precision)", "1.234.567,1"},
      {"inteiro", "cast(1234 as integer)", "1234"},
      {"inteiro", "cast(12.5 as double precision)", "13"},
      {"inteiro", "cast(-2.4 as double precision)", "-2"},
      {"data", "cast('2026-03-01' as date)", "01/03/2026"},
      {"data", "cast('2026-12-31 23:59:59' as timestamp)", "31/12/2026"},
      {"perc", "cast(12.345 as double precision)", "12,35%"},
      {"perc", "cast(1500 as numeric(15,2))", "1.500,00%"},
      {"", "cast(' a<b & c>  ' as varchar(20))", "a&lt;b &amp; c&gt;"},
      {"outro", "cast('x\"y''z' as varchar(20))", "x\"y'z"},
      {"", "cast(1234.5 as numeric(15,2))", "1234,5"},
      {"moeda", "cast(null as numeric(15,2))", ""},
      {"", "cast(null as varchar(5))", ""},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.formato) + " " + c.expressao);
    TRelatorioHtml r(QStringLiteral("T"), {}, sessao());
    r.AddColuna(QStringLiteral("V"), QStringLiteral("V"), raEsquerda, QString::fromUtf8(c.formato));
    r.ExecutarSQL(QStringLiteral("select %1 as V from rdb$database").arg(QString::fromUtf8(c.expressao)), {});
    EXPECT_EQ(corpo(r), QStringLiteral("<tr><td data-l=\"V\">%1</td></tr>\r\n").arg(QString::fromUtf8(c.celula)));
  }
}

TEST_F(RelatorioHtmlTest, RowsCarryLabelsAndAlignmentAndAMissingFieldGivesEmptyCells) {
  TRelatorioHtml r(QStringLiteral("T"), {}, sessao());
  r.AddColuna(QStringLiteral("Nome \"curto\" <x>"), QStringLiteral("NOME"), raCentro);
  r.AddColuna(QStringLiteral("Falta"), QStringLiteral("NAO_EXISTE"), raDireita, QStringLiteral("moeda"), true);
  r.ExecutarSQL(QStringLiteral("select NOME from ITEM where ID = 2"), {});
  EXPECT_EQ(corpo(r), QStringLiteral("<tr><td data-l=\"Nome &quot;curto&quot; &lt;x&gt;\" class=\"cen\">Porca</td>"
                                     "<td data-l=\"Falta\" class=\"dir\"></td></tr>\r\n"));
  const QString html = texto(r.GerarArquivo());
  EXPECT_TRUE(html.contains(QStringLiteral("\r\n<th class=\"cen\">Nome \"curto\" &lt;x&gt;</th>\r\n")));
  EXPECT_TRUE(html.contains(QStringLiteral("\r\n<th class=\"dir\">Falta</th>\r\n")));
  EXPECT_EQ(r.Colunas().at(1).Total, 0.0);
}

TEST_F(RelatorioHtmlTest, TotalsRow) {
  struct Caso {
    const char *nome;
    std::function<void(TRelatorioHtml &)> colunas;
    const char *rodape;
  };
  const Caso casos[] = {
      {"first column caption, nulls skipped",
       [](TRelatorioHtml &r) {
         r.AddColuna(QStringLiteral("Nome"), QStringLiteral("NOME"));
         r.AddColuna(QStringLiteral("Valor"), QStringLiteral("VALOR"), raDireita, QStringLiteral("moeda"), true);
         r.AddColuna(QStringLiteral("Emissão"), QStringLiteral("EMISSAO"), raEsquerda, QStringLiteral("data"));
       },
       "<td>TOTAL</td>\r\n<td class=\"dir\" data-l=\"TOTAL Valor\">1.244,75</td>\r\n<td></td>\r\n"},
      {"first column totalled has no caption; totals keep two decimals",
       [](TRelatorioHtml &r) {
         r.AddColuna(QStringLiteral("Id"), QStringLiteral("ID"), raDireita, QStringLiteral("inteiro"), true);
         r.AddColuna(QStringLiteral("Nome"), QStringLiteral("NOME"));
         r.AddColuna(QStringLiteral("Qtd \"kg\""), QStringLiteral("QTD"), raDireita, QStringLiteral("qtd"), true);
       },
       "<td class=\"dir\" data-l=\"TOTAL Id\">6,00</td>\r\n<td></td>\r\n"
       "<td class=\"dir\" data-l=\"TOTAL Qtd &quot;kg&quot;\">1.502,63</td>\r\n"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    TRelatorioHtml r(QStringLiteral("T"), {}, sessao());
    c.colunas(r);
    r.ExecutarSQL(QStringLiteral("select * from ITEM order by ID"), {});
    EXPECT_EQ(rodape(r), QString::fromUtf8(c.rodape));
  }
  TRelatorioHtml semTotal(QStringLiteral("T"), {}, sessao());
  semTotal.AddColuna(QStringLiteral("Nome"), QStringLiteral("NOME"));
  semTotal.ExecutarSQL(QStringLiteral("select * from ITEM"), {});
  EXPECT_FALSE(texto(semTotal.GerarArquivo()).contains(QStringLiteral("<tfoot>")));
}

TEST_F(RelatorioHtmlTest, SeveralQueriesAppendRowsAndKeepOneRunningTotal) {
  TRelatorioHtml r(QStringLiteral("T"), {}, sessao());
  r.AddColuna(QStringLiteral("Nome"), QStringLiteral("NOME"));
  r.AddColuna(QStringLiteral("Valor"), QStringLiteral("VALOR"), raDireita, QStringLiteral("moeda"), true);
  r.ExecutarSQL(QStringLiteral("select * from ITEM where ID = :ID"), {db::ParamValue{qint64(3)}});
  r.ExecutarSQL(QStringLiteral("select * from ITEM where ID = :ID"), {db::ParamValue{qint64(1)}});
  EXPECT_EQ(r.QtdLinhas(), 2);
  EXPECT_EQ(corpo(r), QStringLiteral("<tr><td data-l=\"Nome\">Arruela</td><td data-l=\"Valor\" class=\"dir\">10,25</td>"
                                     "</tr>\r\n<tr><td data-l=\"Nome\">Parafuso</td><td data-l=\"Valor\" "
                                     "class=\"dir\">1.234,50</td></tr>\r\n"));
  EXPECT_DOUBLE_EQ(r.Colunas().at(1).Total, 1244.75);
  EXPECT_TRUE(texto(r.GerarArquivo()).contains(QStringLiteral(" &nbsp;|&nbsp; 2 registro(s)</div>")));
}

TEST_F(RelatorioHtmlTest, ParametersGoByPositionOfFirstAppearance) {
  TRelatorioHtml r(QStringLiteral("T"), {}, sessao());
  r.AddColuna(QStringLiteral("Id"), QStringLiteral("ID"));
  // :ATE is the first parameter, :DE the second; :ATE used twice is still one.
  r.ExecutarSQL(QStringLiteral("select ID from ITEM where EMISSAO <= :ATE and EMISSAO >= :DE and :ATE > '2000-01-01' "
                               "order by ID"),
                {db::ParamValue{QDate(2026, 2, 28)}, db::ParamValue{QDate(2026, 2, 1)}});
  EXPECT_EQ(corpo(r), QStringLiteral("<tr><td data-l=\"Id\">3</td></tr>\r\n"));
}

TEST_F(RelatorioHtmlTest, QueryErrorsReachTheCaller) {
  struct Caso {
    const char *sql;
    QList<db::ParamValue> params;
  };
  const Caso casos[] = {
      {"select * from NAO_EXISTE", {}},
      {"select * from ITEM where ID = :ID", {}},
      {"select * from ITEM where ID = :ID", {db::ParamValue{qint64(1)}, db::ParamValue{qint64(2)}}},
      {"select * from ITEM", {db::ParamValue{qint64(1)}}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.sql);
    TRelatorioHtml r(QStringLiteral("T"), {}, sessao());
    r.AddColuna(QStringLiteral("Id"), QStringLiteral("ID"));
    EXPECT_THROW(r.ExecutarSQL(QString::fromUtf8(c.sql), c.params), Exception);
    EXPECT_EQ(r.QtdLinhas(), 0);
  }
  TSessaoRelatorio semConexao = sessao();
  semConexao.Conexao = nullptr;
  TRelatorioHtml r(QStringLiteral("T"), {}, semConexao);
  EXPECT_THROW(r.ExecutarSQL(QStringLiteral("select * from ITEM"), {}), Exception);
}

TEST_F(RelatorioHtmlTest, LoadsAnOpenDatasetFromItsFirstRowAndLeavesItOpenAtTheEnd) {
  db::Query q(conn());
  q.Open(QStringLiteral("select * from ITEM order by ID"));
  q.Last();
  TRelatorioHtml r(QStringLiteral("T"), {}, sessao());
  r.AddColuna(QStringLiteral("Id"), QStringLiteral("ID"));
  r.CarregarDataset(q);
  EXPECT_EQ(r.QtdLinhas(), 3);
  EXPECT_TRUE(q.Active());
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(corpo(r), QStringLiteral("<tr><td data-l=\"Id\">1</td></tr>\r\n<tr><td data-l=\"Id\">2</td></tr>\r\n"
                                     "<tr><td data-l=\"Id\">3</td></tr>\r\n"));
}

TEST_F(RelatorioHtmlTest, EmptyReportIsStillWholeWithZeroTotals) {
  TRelatorioHtml r(QStringLiteral("Vazio"), {}, sessao());
  r.AddColuna(QStringLiteral("Nome"), QStringLiteral("NOME"));
  r.AddColuna(QStringLiteral("Valor"), QStringLiteral("VALOR"), raDireita, QStringLiteral("moeda"), true);
  r.ExecutarSQL(QStringLiteral("select * from ITEM where ID < 0"), {});
  EXPECT_EQ(r.QtdLinhas(), 0);
  const QString html = texto(r.GerarArquivo());
  EXPECT_TRUE(html.contains(QStringLiteral("\r\n</tr></thead><tbody>\r\n</tbody>\r\n")));
  EXPECT_TRUE(html.contains(QStringLiteral("<div class=\"meta\">Emitido em 03/03/2026 14:05 por MARIA &nbsp;|&nbsp; 0 "
                                           "registro(s)</div>\r\n")));
  EXPECT_TRUE(html.contains(QStringLiteral("<td class=\"dir\" data-l=\"TOTAL Valor\">0,00</td>")));
  EXPECT_FALSE(html.contains(QStringLiteral("class=\"sub\">")));
  EXPECT_FALSE(html.contains(QStringLiteral("<div class=\"infos\">")));
  EXPECT_FALSE(html.contains(QStringLiteral("<div class=\"assin\">")));
  EXPECT_TRUE(html.endsWith(QStringLiteral("</script>\r\n</body></html>\r\n")));
}

TEST_F(RelatorioHtmlTest, HeaderTextsAreEscaped) {
  TSessaoRelatorio s = sessao();
  s.vUsuario = QStringLiteral("Zé & <Cia>");
  TRelatorioHtml r(QStringLiteral("Vendas <\"A&B\"> d'Ávila"), QStringLiteral("a>b"), s);
  r.AddInfo(QStringLiteral("x<y&z"));
  r.SetRotuloAssinatura(QStringLiteral("Assinatura <do> \"cliente\""));
  const QString html = texto(r.GerarArquivo());
  for (const char *parte : {
           "<title>Vendas &lt;\"A&amp;B\"&gt; d'Ávila</title>\r\n",
           "<h1>Vendas &lt;\"A&amp;B\"&gt; d'Ávila</h1>\r\n",
           "<div class=\"sub\">a&gt;b</div>\r\n",
           "<div class=\"empresa\">Loja &lt;Boa&gt; &amp; Cia &nbsp;|&nbsp; CNPJ: 12.345.678/0001-95</div>\r\n",
           " por Zé &amp; &lt;Cia&gt; &nbsp;|&nbsp; ",
           "<div class=\"infos\">\r\n<div>x&lt;y&amp;z</div>\r\n</div>\r\n",
           "<div class=\"assin\"><div class=\"linha\"></div>Assinatura &lt;do&gt; \"cliente\"</div>\r\n",
       }) {
    SCOPED_TRACE(parte);
    EXPECT_TRUE(html.contains(QString::fromUtf8(parte)));
  }
}

TEST_F(RelatorioHtmlTest, CompanyIsEmptyWhileItsQueryIsClosed) {
  TRelatorioHtml r(QStringLiteral("T"), {}, sessao(false));
  EXPECT_TRUE(
      texto(r.GerarArquivo()).contains(QStringLiteral("\r\n<div class=\"empresa\"> &nbsp;|&nbsp; CNPJ: </div>\r\n")));
}

TEST_F(RelatorioHtmlTest, FileNameComesFromTitleAndTime) {
  struct Caso {
    const char *titulo;
    QDateTime agora;
    const char *nome;
  };
  const Caso casos[] = {
      {"Comissao de Tecnicos", kAgora, "Comissao_de_Tecnicos20260303_140509.html"},
      {"  Relatório: Vendas / Mês ", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)),
       "Relat_rio_Vendas_M_s_20261231_235958.html"},
      {"ÇÃÕ", QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)), "20250102_030405.html"},
      {"OS-2026/03", kAgora, "OS_2026_0320260303_140509.html"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.titulo);
    TSessaoRelatorio s = sessao();
    const QDateTime agora = c.agora;
    s.Agora = [agora] { return agora; };
    TRelatorioHtml r(QString::fromUtf8(c.titulo), {}, s);
    const QString caminho = r.GerarArquivo();
    EXPECT_EQ(QFileInfo(caminho).fileName(), QString::fromUtf8(c.nome));
    EXPECT_EQ(QFileInfo(caminho).absolutePath(), QDir(dir()).filePath(QStringLiteral("Relatorio/html")));
    EXPECT_TRUE(QFileInfo::exists(caminho));
  }
}

TEST_F(RelatorioHtmlTest, SameTitleInTheSameSecondOverwritesAndLinesEndInCrLf) {
  TRelatorioHtml primeiro(QStringLiteral("Igual"), {}, sessao());
  primeiro.AddColuna(QStringLiteral("Nome"), QStringLiteral("NOME"));
  primeiro.ExecutarSQL(QStringLiteral("select cast('a' || ascii_char(10) || 'b' || ascii_char(13) || 'c' as "
                                      "varchar(10)) as NOME from rdb$database"),
                       {});
  const QString caminho = primeiro.GerarArquivo();
  TRelatorioHtml segundo(QStringLiteral("Igual"), QStringLiteral("segundo"), sessao());
  EXPECT_EQ(segundo.GerarArquivo(), caminho);
  EXPECT_TRUE(texto(caminho).contains(QStringLiteral("<div class=\"sub\">segundo</div>")));

  // Line breaks inside a cell become CR LF like every other line.
  const QByteArray bytes = readFileBytes(primeiro.GerarArquivo());
  EXPECT_TRUE(bytes.contains("<td data-l=\"Nome\">a\r\nb\r\nc</td>"));
  EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
  EXPECT_EQ(bytes.count("\r"), bytes.count("\r\n"));
}

TEST_F(RelatorioHtmlTest, AbrirWritesTheFileAndHandsItToTheSystemWithoutBrowser) {
  QStringList abertos;
  TServicosVisualizador servicos;
  servicos.NavegadorDisponivel = [] { return false; };
  servicos.AbrirNoSistema = [&abertos](const QString &arquivo) {
    abertos << arquivo;
    return true;
  };
  TServicosVisualizadorScope scope(servicos);
  TRelatorioHtml r(QStringLiteral("Aberto"), {}, sessao());
  r.Abrir();
  ASSERT_EQ(abertos.size(), 1);
  EXPECT_EQ(QFileInfo(abertos.at(0)).fileName(), QStringLiteral("Aberto20260303_140509.html"));
  EXPECT_TRUE(QFileInfo::exists(abertos.at(0)));
}

TEST_F(RelatorioHtmlTest, NewReportsTakeTheSessionOfTheCentralDataModule) {
  conn().ExecSQL("ALTER TABLE EMPRESA ADD ID_CIDADE INTEGER");
  conn().ExecSQL("CREATE TABLE CIDADE (CODIGO INTEGER, CODUF INTEGER, UF CHAR(2))");
  conn().Commit();
  writeFile(QStringLiteral("Banco.ini"), (QStringLiteral("[BD]\r\nUSER=SYSDBA\r\nPORT=3050\r\nIP=\r\nPath=") +
                                          databasePath() + QStringLiteral("\r\n"))
                                             .toUtf8());
  ui::testing::ScriptedMessages msgs;
  TDados::TemConexaoInternet = [] { return true; };
  struct Guarda {
    ~Guarda() {
      delete Dados;
      Dados = nullptr;
    }
  } guarda;
  new TDados();
  ASSERT_NE(Dados, nullptr);
  ASSERT_TRUE(Dados->Conexao->Connected());
  if (!Dados->qryEmpresa->Active()) Dados->qryEmpresa->Open();
  Dados->vUsuario = QStringLiteral("JOAO");

  TRelatorioHtml r(QStringLiteral("Sessao"), {});
  r.AddColuna(QStringLiteral("Id"), QStringLiteral("ID"));
  r.ExecutarSQL(QStringLiteral("select ID from ITEM"), {});
  const QString caminho = r.GerarArquivo();
  EXPECT_TRUE(
      QFileInfo(caminho).fileName().contains(QRegularExpression(QStringLiteral("^Sessao\\d{8}_\\d{6}\\.html$"))));
  const QString html = texto(caminho);
  EXPECT_TRUE(html.contains(QStringLiteral(" por JOAO &nbsp;|&nbsp; 3 registro(s)")));
  EXPECT_TRUE(html.contains(QStringLiteral("<div class=\"empresa\">Loja &lt;Boa&gt; &amp; Cia &nbsp;|&nbsp; CNPJ: "
                                           "12.345.678/0001-95</div>")));
}

} // namespace
