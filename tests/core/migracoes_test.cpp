// Cutting the migration script into steps, identities, checksums, statement
// splitting, the pending rule and the state listing: plain text, no database.
#include "core/dados.h"
#include "core/migracoes.h"
#include "core/migrador.h"

#include "platform/rtl/exception.h"
#include "support/fuzzrunner.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

struct Parsed {
  std::vector<TMigracao> steps;
  QStringList avisos;
};

Parsed parse(const QString &text) {
  Parsed p;
  p.steps = LerMigracoes(LinhasDoScript(text), [&](const QString &a) { p.avisos.append(a); });
  return p;
}

} // namespace

TEST(LerMigracoes, LegacyBlocksEndAtCommitLinesAndTrailingTextIsOneMoreBlock) {
  const Parsed p = parse(QStringLiteral("ALTER TABLE A ADD X INTEGER;\nCOMMIT;\n"
                                        "UPDATE B SET Y = 1;\ncommit\n"
                                        "DELETE FROM C;\n  COMMIT WORK\n"
                                        "UPDATE COMMITTED_ROWS SET Z = 1;\nCOMMITTED_ROWS = 2;\n"
                                        "INSERT INTO D VALUES (1);\n"));
  ASSERT_EQ(p.steps.size(), 4u);
  EXPECT_EQ(p.steps[0].Corpo, QStringList{QStringLiteral("ALTER TABLE A ADD X INTEGER;")});
  EXPECT_EQ(p.steps[1].Corpo, QStringList{QStringLiteral("UPDATE B SET Y = 1;")});
  EXPECT_EQ(p.steps[2].Corpo, QStringList{QStringLiteral("DELETE FROM C;")});
  // A line beginning COMMITTED_ROWS is no COMMIT: it stays in the block.
  EXPECT_EQ(p.steps[3].Corpo.size(), 3);
  for (const TMigracao &m : p.steps) {
    EXPECT_FALSE(m.Explicita);
    EXPECT_EQ(m.Tipo, QLatin1Char('U'));
    EXPECT_EQ(m.ID, QStringLiteral("auto_") + m.Checksum);
  }
  EXPECT_EQ(p.steps[0].Descricao, QStringLiteral("Alterando A"));
  EXPECT_TRUE(p.avisos.isEmpty());
}

TEST(LerMigracoes, HeaderLines) {
  struct Case {
    const char *header;
    const char *id;
    const char *descricao;
    char tipo;
  };
  const Case cases[] = {
      {"--#migracao R:  seed_x | text", "seed_x", "text", 'R'},
      {"--#migracao abc", "abc", "", 'U'},
      {"  --#MIGRACAO r:lower|Desc com | barra", "lower", "Desc com | barra", 'R'},
      {"--#Migracao 20260725_01_tela | Registra a tela", "20260725_01_tela", "Registra a tela", 'U'},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.header);
    const Parsed p = parse(QString::fromUtf8(c.header) + QStringLiteral("\nSELECT 1 FROM RDB$DATABASE;\n"));
    ASSERT_EQ(p.steps.size(), 1u);
    EXPECT_EQ(p.steps[0].ID, QString::fromUtf8(c.id));
    EXPECT_EQ(p.steps[0].Descricao, QString::fromUtf8(c.descricao));
    EXPECT_EQ(p.steps[0].Tipo, QLatin1Char(c.tipo));
    EXPECT_TRUE(p.steps[0].Explicita);
    EXPECT_EQ(p.steps[0].Corpo, QStringList{QStringLiteral("SELECT 1 FROM RDB$DATABASE;")});
  }
}

TEST(LerMigracoes, HeaderWithoutIdWarnsAndTheBlockIsImplicit) {
  const Parsed p =
      parse(QStringLiteral("--#migracao a | A\nUPDATE A SET X = 1;\n--#migracao  | sem id\nUPDATE B SET Y = 2;\n"));
  ASSERT_EQ(p.steps.size(), 2u);
  EXPECT_EQ(p.steps[0].ID, QStringLiteral("a"));
  EXPECT_FALSE(p.steps[1].Explicita);
  EXPECT_EQ(p.steps[1].ID, QStringLiteral("auto_") + p.steps[1].Checksum);
  EXPECT_EQ(p.steps[1].Descricao, QStringLiteral("Atualizando B"));
  ASSERT_EQ(p.avisos.size(), 1);
  EXPECT_EQ(p.avisos[0], QStringLiteral("Cabecalho de migracao sem ID na linha 3 - bloco tratado como legado"));
}

TEST(LerMigracoes, HeaderInsideBlockCommentIsBodyText) {
  const Parsed p =
      parse(QStringLiteral("--#migracao a | A\n/* comeca\n--#migracao b | B\nfim */ UPDATE A SET X = 1;\n"
                           "--#migracao c\nUPDATE C SET Z = 1; /* so nesta linha */\n--#migracao d\nX;\n"));
  ASSERT_EQ(p.steps.size(), 3u);
  EXPECT_EQ(p.steps[0].ID, QStringLiteral("a"));
  EXPECT_EQ(p.steps[0].Corpo.size(), 3);
  EXPECT_EQ(p.steps[1].ID, QStringLiteral("c"));
  EXPECT_EQ(p.steps[2].ID, QStringLiteral("d"));
}

// A "/*" inside a literal or after "--" once hid every later header, so the
// steps merged into one; a header inside a literal or a comment still open is
// body text, and the script's end inside one is reported.
TEST(LerMigracoes, HeadersOnlyOutsideLiteralsAndComments) {
  struct Row {
    const char *finding;
    const char *script;
    QStringList ids;
    int avisos;
  } rows[] = {
      {"'/*' inside a literal",
       "--#migracao a | A\nUPDATE T SET OBS = 'use /* ...';\n--#migracao b | B\nX;\n--#migracao c | C\nY;\n",
       {"a", "b", "c"}, 0},
      {"'/*' after a line comment",
       "--#migracao a | A\nX; -- see /* the note\n--#migracao b | B\nY;\n", {"a", "b"}, 0},
      {"'/*' in a double-quoted name", "--#migracao a\nSELECT \"/*\" FROM T;\n--#migracao b\nY;\n", {"a", "b"}, 0},
      {"doubled quote inside a literal",
       "--#migracao a\nUPDATE T SET O = 'it''s /* no';\n--#migracao b\nY;\n", {"a", "b"}, 0},
      {"header inside a literal spanning lines",
       "--#migracao a\nUPDATE T SET O = 'linha\n--#migracao b\n';\n--#migracao c\nY;\n", {"a", "c"}, 0},
      {"header inside a block comment", "--#migracao a\n/*\n--#migracao b\n*/\n--#migracao c\nY;\n", {"a", "c"}, 0},
      {"literal left open to the end", "--#migracao a\nUPDATE T SET O = 'aberto;\n--#migracao b\nY;\n", {"a"}, 1},
      {"COMMIT inside a literal of a legacy block", "UPDATE T SET O = '\nCOMMIT;\n';\nCOMMIT;\nX;\n", {"", ""}, 0},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.finding);
    const Parsed p = parse(QString::fromUtf8(r.script));
    QStringList ids;
    for (const TMigracao &m : p.steps)
      ids << (m.Explicita ? m.ID : QString());
    EXPECT_EQ(ids, r.ids);
    EXPECT_EQ(p.avisos.size(), r.avisos) << p.avisos.join(QLatin1Char('\n')).toStdString();
  }
  const Parsed aberto = parse(QStringLiteral("--#migracao a\nX;\nUPDATE T SET O = 'aberto;\n--#migracao b\n"));
  ASSERT_EQ(aberto.avisos.size(), 1);
  EXPECT_EQ(aberto.avisos[0], QStringLiteral("Texto entre aspas ou comentario aberto na linha 3 vai ate o fim do "
                                             "script - nenhum cabecalho depois dele foi reconhecido"));
}

TEST(LerMigracoes, HeaderFollowedByHeaderYieldsNoStepAndCommitLinesAfterHeadersStayInTheBody) {
  const Parsed p = parse(QStringLiteral("UPDATE L SET A = 1;\nCOMMIT;\n--#migracao vazio | nada\n\n   \n"
                                        "--#migracao b | B\nUPDATE B SET Y = 1;\nCOMMIT;\nUPDATE B SET Y = 2;\n"));
  ASSERT_EQ(p.steps.size(), 2u);
  EXPECT_FALSE(p.steps[0].Explicita);
  EXPECT_EQ(p.steps[1].ID, QStringLiteral("b"));
  EXPECT_EQ(p.steps[1].Corpo.size(), 3);
}

TEST(LerMigracoes, RepeatedIdentitiesGetSuffixesAndWarnings) {
  const Parsed p = parse(QStringLiteral("UPDATE A SET X = 1;\nCOMMIT;\nUPDATE A SET X = 1;\nCOMMIT;\n"
                                        "UPDATE A SET X = 1;\nCOMMIT;\n"
                                        "--#migracao dup | primeira\nUPDATE B SET Y = 1;\n"
                                        "--#migracao dup | segunda\nUPDATE B SET Y = 2;\n"));
  ASSERT_EQ(p.steps.size(), 5u);
  const QString auto0 = p.steps[0].ID;
  EXPECT_EQ(p.steps[1].ID, auto0 + QStringLiteral("_2"));
  EXPECT_EQ(p.steps[2].ID, auto0 + QStringLiteral("_3"));
  EXPECT_EQ(p.steps[3].ID, QStringLiteral("dup"));
  EXPECT_EQ(p.steps[4].ID, QStringLiteral("dup_2"));
  ASSERT_EQ(p.avisos.size(), 3);
  EXPECT_EQ(p.avisos[0], QStringLiteral("Bloco duplicado na fonte de migracoes (Atualizando A) - registrado como ") +
                             auto0 + QStringLiteral("_2"));
  EXPECT_EQ(p.avisos[2],
            QStringLiteral("ID de migracao REPETIDO: dup (registrado como dup_2) - IDs explicitos devem ser unicos"));

  // A suffixed identity never takes one that the script gives another step.
  const struct {
    const char *script;
    QStringList ids;
  } rows[] = {
      {"--#migracao a\nX;\n--#migracao a\nY;\n--#migracao a_2\nZ;\n", {"a", "a_2", "a_2_2"}},
      {"--#migracao a_2\nX;\n--#migracao a\nY;\n--#migracao a\nZ;\n", {"a_2", "a", "a_3"}},
  };
  for (const auto &r : rows) {
    QStringList ids;
    for (const TMigracao &m : parse(QString::fromUtf8(r.script)).steps)
      ids << m.ID;
    EXPECT_EQ(ids, r.ids) << r.script;
  }
}

TEST(ChecksumCorpo, NormalisesBlanksButNotComments) {
  const QString base = ChecksumCorpo({QStringLiteral("SELECT 1 FROM RDB$DATABASE;"), QStringLiteral("-- fim")});
  // MD5 of "SELECT 1 FROM RDB$DATABASE;\n-- fim\n".
  EXPECT_EQ(base, QStringLiteral("a1598bdf69b695ff65b0c0a041e242b7"));
  EXPECT_EQ(ChecksumCorpo({QStringLiteral("SELECT 1 FROM RDB$DATABASE;   \r"), QString(), QStringLiteral("  "),
                           QStringLiteral("-- fim\t")}),
            base);
  EXPECT_NE(ChecksumCorpo({QStringLiteral("SELECT 1 FROM RDB$DATABASE;"), QStringLiteral("-- outro")}), base);
  EXPECT_NE(ChecksumCorpo({QStringLiteral("  SELECT 1 FROM RDB$DATABASE;"), QStringLiteral("-- fim")}), base);
}

TEST(ChecksumCorpo, CrLfScriptGivesTheSameStepsAsLf) {
  const QString lf = QStringLiteral("--#migracao a | A\nUPDATE A SET X = 1;\n\nUPDATE A SET Y = 2;\n");
  QString crlf = lf;
  crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  const Parsed a = parse(lf), b = parse(QChar(0xFEFF) + crlf);
  ASSERT_EQ(a.steps.size(), 1u);
  ASSERT_EQ(b.steps.size(), 1u);
  EXPECT_EQ(a.steps[0].Checksum, b.steps[0].Checksum);
  EXPECT_EQ(a.steps[0].Corpo, b.steps[0].Corpo);
}

TEST(DescreverBloco, Descriptions) {
  struct Case {
    QStringList linhas;
    QString descricao;
  };
  const QString longa = QString(80, QLatin1Char('x'));
  const QList<Case> cases = {
      {{}, QStringLiteral("Bloco vazio")},
      {{QStringLiteral("  "), QStringLiteral("-- ===== /* ***")}, QStringLiteral("Bloco vazio")},
      {{QStringLiteral("update vendas_master set X = 1;")}, QStringLiteral("Atualizando vendas_master (pode demorar)")},
      {{QStringLiteral("UPDATE  PRODUTO SET X = 1;")}, QStringLiteral("Atualizando PRODUTO")},
      {{QStringLiteral("INSERT INTO NFE_DETALHE(A) VALUES (1);")},
       QStringLiteral("Inserindo em NFE_DETALHE (pode demorar)")},
      {{QStringLiteral("DELETE FROM Contador;")}, QStringLiteral("Removendo de Contador (pode demorar)")},
      {{QStringLiteral("ALTER TABLE VENDAS_MASTER ADD X INTEGER;")}, QStringLiteral("Alterando VENDAS_MASTER")},
      {{QStringLiteral("CREATE TABLE T1 (A INTEGER);")}, QStringLiteral("Criando tabela T1")},
      {{QStringLiteral("CREATE SEQUENCE GEN_X;")}, QStringLiteral("Criando sequence GEN_X")},
      {{QStringLiteral("CREATE INDEX IDX ON T(A);")}, QStringLiteral("Criando indice")},
      {{QStringLiteral("CREATE OR ALTER TRIGGER T FOR X")}, QStringLiteral("Criando/alterando trigger")},
      {{QStringLiteral("CREATE TRIGGER T FOR X")}, QStringLiteral("Criando trigger")},
      {{QStringLiteral("CREATE FUNCTION F")}, QStringLiteral("Criando function")},
      {{QStringLiteral("SET TERM ^ ;"), QStringLiteral("EXECUTE BLOCK AS")}, QStringLiteral("Bloco com EXECUTE BLOCK")},
      {{QStringLiteral("execute block as begin end")}, QStringLiteral("Executando EXECUTE BLOCK")},
      {{QStringLiteral("-- ======"), QStringLiteral("-- Cria a tabela de teste"),
        QStringLiteral("CREATE TABLE X (A INT);")},
       QStringLiteral("-- Cria a tabela de teste")},
      {{longa}, longa.left(67) + QStringLiteral("...")},
      {{longa.left(70)}, longa.left(70)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(qPrintable(c.linhas.join(QLatin1Char('|'))));
    EXPECT_EQ(DescreverBloco(c.linhas), c.descricao);
  }
}

TEST(DividirComandos, StatementsChunksAndSetTerm) {
  QList<QStringList> comandos;
  QStringList legendas;
  DividirComandos({QStringLiteral(""), QStringLiteral("-- primeiro"), QStringLiteral("CREATE TABLE T1 (A INTEGER);"),
                   QStringLiteral(""), QStringLiteral("UPDATE T1"), QStringLiteral("  SET A = 1;"),
                   QStringLiteral("-- comentario com ponto e virgula;"), QStringLiteral("INSERT INTO T1 VALUES (2);"),
                   QStringLiteral("COMMIT;"), QStringLiteral("  "), QStringLiteral("COMMIT;"),
                   QStringLiteral("SET TERM ^ ;"), QStringLiteral("EXECUTE BLOCK AS BEGIN"),
                   QStringLiteral("  INSERT INTO T1 VALUES (3);"), QStringLiteral("  INSERT INTO T1 VALUES (4);"),
                   QStringLiteral("END^"), QStringLiteral("SET TERM ; ^"), QStringLiteral("commit"),
                   QStringLiteral("DELETE FROM T1 WHERE A = 9")},
                  comandos, legendas);
  ASSERT_EQ(comandos.size(), 5);
  EXPECT_EQ(comandos[0], (QStringList{QStringLiteral("-- primeiro"), QStringLiteral("CREATE TABLE T1 (A INTEGER);")}));
  EXPECT_EQ(comandos[1], (QStringList{QStringLiteral("UPDATE T1"), QStringLiteral("  SET A = 1;")}));
  EXPECT_EQ(comandos[2], (QStringList{QStringLiteral("-- comentario com ponto e virgula;"),
                                      QStringLiteral("INSERT INTO T1 VALUES (2);")}));
  EXPECT_EQ(comandos[3].size(), 6); // the SET TERM chunk is one statement
  EXPECT_EQ(comandos[4], QStringList{QStringLiteral("DELETE FROM T1 WHERE A = 9")});
  EXPECT_EQ(legendas, (QStringList{QStringLiteral("-- primeiro"), QStringLiteral("Atualizando T1"),
                                   QStringLiteral("-- comentario com ponto e virgula;"),
                                   QStringLiteral("Bloco com EXECUTE BLOCK"), QStringLiteral("Removendo de T1")}));
}

// A line ending in ';' inside a literal or a comment once cut the statement there.
TEST(DividirComandos, CutsOnlyOutsideLiteralsAndComments) {
  struct Row {
    const char *finding;
    QStringList corpo;
    QList<QStringList> comandos;
  } rows[] = {
      {"literal with a line ending in ';'",
       {"INSERT INTO T VALUES ('a;", "b');", "X;"},
       {{"INSERT INTO T VALUES ('a;", "b');"}, {"X;"}}},
      {"block comment with a line ending in ';'",
       {"UPDATE T /* why;", "because */ SET A = 1;", "X;"},
       {{"UPDATE T /* why;", "because */ SET A = 1;"}, {"X;"}}},
      {"COMMIT inside a literal", {"UPDATE T SET O = '", "COMMIT;", "';"}, {{"UPDATE T SET O = '", "COMMIT;", "';"}}},
      {"SET TERM inside a literal", {"UPDATE T SET O = '", "SET TERM ^ ;", "';", "X;"},
       {{"UPDATE T SET O = '", "SET TERM ^ ;", "';"}, {"X;"}}},
      {"';' after a closed literal", {"UPDATE T SET O = 'a'';''';", "X;"}, {{"UPDATE T SET O = 'a'';''';"}, {"X;"}}},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.finding);
    QList<QStringList> comandos;
    QStringList legendas;
    DividirComandos(r.corpo, comandos, legendas);
    EXPECT_EQ(comandos, r.comandos);
    EXPECT_EQ(legendas.size(), comandos.size());
  }
}

TEST(CalcularPendentes, PendingRule) {
  auto step = [](const QString &id, char tipo, const QString &checksum) {
    TMigracao m;
    m.ID = id;
    m.Tipo = QLatin1Char(tipo);
    m.Checksum = checksum;
    m.Explicita = true;
    return m;
  };
  auto row = [](char situacao, const QString &checksum) {
    TMigracaoAplicada a;
    a.Situacao = QLatin1Char(situacao);
    a.Checksum = checksum;
    return a;
  };
  const std::vector<TMigracao> steps = {
      step(QStringLiteral("nova"), 'U', QStringLiteral("aa")),      // 0: no row: pending
      step(QStringLiteral("falhou"), 'U', QStringLiteral("bb")),    // 1: 'E': pending
      step(QStringLiteral("ok"), 'U', QStringLiteral("cc")),        // 2: applied, same
      step(QStringLiteral("editada"), 'U', QStringLiteral("dd")),   // 3: applied, edited: warn only
      step(QStringLiteral("rep_igual"), 'R', QStringLiteral("ee")), // 4: same checksum (other case)
      step(QStringLiteral("rep_mudou"), 'R', QStringLiteral("ff")), // 5: changed: pending
      step(QStringLiteral("rep_vazio"), 'R', QStringLiteral("11")), // 6: empty recorded: pending
      step(QStringLiteral("sem_sum"), 'U', QStringLiteral("22")),   // 7: applied, empty recorded: no warning
  };
  QMap<QString, TMigracaoAplicada> livro;
  livro.insert(QStringLiteral("falhou"), row('E', QStringLiteral("bb")));
  livro.insert(QStringLiteral("ok"), row('O', QStringLiteral("cc")));
  livro.insert(QStringLiteral("editada"), row('O', QStringLiteral("00")));
  livro.insert(QStringLiteral("rep_igual"), row('O', QStringLiteral("EE")));
  livro.insert(QStringLiteral("rep_mudou"), row('O', QStringLiteral("f0")));
  livro.insert(QStringLiteral("rep_vazio"), row('O', QString()));
  livro.insert(QStringLiteral("sem_sum"), row('O', QString()));
  QStringList avisos;
  const QList<int> pendentes = CalcularPendentes(steps, livro, [&](const QString &a) { avisos.append(a); });
  EXPECT_EQ(pendentes, (QList<int>{0, 1, 5, 6}));
  EXPECT_EQ(avisos, QStringList{QStringLiteral("Migracao editada foi EDITADA depois de aplicada - nao sera reaplicada. "
                                               "Correcao deve virar migracao nova.")});

  const QList<TLinhaEstado> estado = MontarEstado(steps, livro, pendentes);
  QStringList situacoes;
  for (const TLinhaEstado &e : estado)
    situacoes.append(e.ID + QLatin1Char('=') + e.Situacao);
  EXPECT_EQ(situacoes, (QStringList{QStringLiteral("nova=PENDENTE"), QStringLiteral("falhou=ERRO"),
                                    QStringLiteral("ok=APLICADA"), QStringLiteral("editada=APLICADA"),
                                    QStringLiteral("rep_igual=APLICADA"), QStringLiteral("rep_mudou=PENDENTE"),
                                    QStringLiteral("rep_vazio=PENDENTE"), QStringLiteral("sem_sum=APLICADA")}));
  EXPECT_EQ(estado[0].Ordem, 1);
  EXPECT_EQ(estado[5].Tipo, QStringLiteral("repetivel"));
  EXPECT_EQ(estado[2].Tipo, QStringLiteral("unica"));
}

TEST(MontarEstado, OrphanedLedgerRowsComeLast) {
  TMigracao m;
  m.ID = QStringLiteral("a");
  QMap<QString, TMigracaoAplicada> livro;
  TMigracaoAplicada velha;
  velha.Situacao = QLatin1Char('O');
  velha.Tentativas = 3;
  velha.Erro = QStringLiteral("x");
  livro.insert(QStringLiteral("sumiu"), velha);
  const QList<TLinhaEstado> estado = MontarEstado({m}, livro, {0});
  ASSERT_EQ(estado.size(), 2);
  EXPECT_EQ(estado[0].Situacao, QStringLiteral("PENDENTE"));
  EXPECT_EQ(estado[1].Ordem, 0);
  EXPECT_EQ(estado[1].ID, QStringLiteral("sumiu"));
  EXPECT_EQ(estado[1].Situacao, QStringLiteral("ORFA"));
  EXPECT_EQ(estado[1].Descricao, QStringLiteral("(nao existe mais na fonte)"));
  EXPECT_EQ(estado[1].Tentativas, 3);
  EXPECT_EQ(estado[1].Erro, QStringLiteral("x"));
}

TEST(BarraDeProgresso, StartOfEachStepAndEnd) {
  // Before step k of n the bar stands at round((k-1)/n*100); 100 percent of the last step ends at 100.
  const struct {
    int etapa, total, inicio;
  } cases[] = {{1, 3, 0}, {2, 3, 33}, {3, 3, 67}, {1, 1, 0}, {5, 8, 50}, {2, 7, 14}};
  for (const auto &c : cases)
    EXPECT_EQ(PosicaoInicialDaEtapa(c.etapa, c.total), c.inicio) << c.etapa << "/" << c.total;
  for (int n = 1; n <= 40; ++n)
    EXPECT_EQ(PosicaoNaEtapa(n, n, 100), 100) << n;
}

int FuzzMigracoes(const std::uint8_t *data, std::size_t size);

TEST(MigracoesFuzz, SeededMutations) {
  QFile script(QStringLiteral(":/MIGRACOES"));
  QByteArray real;
  if (script.open(QIODevice::ReadOnly)) real = script.readAll().left(4000);
  const fuzz::Corpus corpus{
      {"--#migracao a | A\nUPDATE T SET OBS = 'use /* ...';\n--#migracao R:b | B\nX;\nCOMMIT;\n",
       "UPDATE L SET A = 1;\nCOMMIT;\n/* x\n--#migracao c\n*/\nSET TERM ^ ;\nEXECUTE BLOCK AS BEGIN END^\nSET TERM ; ^\n",
       "\xEF\xBB\xBF--#migracao d\r\nINSERT INTO T VALUES ('a;\r\nb');\r\n", real, ""},
      {"--#migracao ", "|", "R:", "'", "\"", "/*", "*/", "--", ";", "\n", "\r\n", "COMMIT;", "SET TERM ^ ;", "^"}};
  RecordProperty("inputs", fuzz::RunSeeded(FuzzMigracoes, corpus, 20261221));
}

TEST(ExpandirCargas, RowsBecomeGuardedUpsertsInBlocksOfSixtyAndBadLinesFailTheirStep) {
  QString csv = QStringLiteral("codigo,nome,extra\n1,\"ALAND, ILHAS\",x\n2,Alta Floresta D'Oeste,\n");
  for (int i = 3; i <= 61; ++i)
    csv += QString::number(i) + QStringLiteral(",N") + QString::number(i) + QStringLiteral(",\r\n");
  const TLerReferencia ler = [&](const QString &arquivo) -> std::optional<QByteArray> {
    if (arquivo == QLatin1String("ref/t.csv")) return csv.toUtf8();
    if (arquivo == QLatin1String("ref/torta.csv")) return QByteArray("codigo,nome\n1,a,b\n");
    return std::nullopt;
  };
  QStringList avisos;
  const auto aviso = [&](const QString &a) { avisos.append(a); };
  const QString carga = QStringLiteral("--#carga ref/t.csv -> PAISES (CODIGO=codigo, NOME=nome) MATCHING (CODIGO)");
  const QStringList out = ExpandirCargas({QStringLiteral("--#migracao R:x | X"), carga}, ler, aviso);
  EXPECT_TRUE(avisos.isEmpty());
  EXPECT_EQ(out.mid(0, 2), (QStringList{QStringLiteral("--#migracao R:x | X"), carga}));
  EXPECT_EQ(out.count(QStringLiteral("EXECUTE BLOCK AS")), 2); // 61 rows: 60 + 1
  EXPECT_EQ(out.count(QStringLiteral("END^")), 2);
  EXPECT_TRUE(out.contains(
      QStringLiteral("  UPDATE OR INSERT INTO PAISES (CODIGO, NOME) VALUES ('1', 'ALAND, ILHAS') MATCHING (CODIGO);")));
  EXPECT_TRUE(out.contains(QStringLiteral(
      "  UPDATE OR INSERT INTO PAISES (CODIGO, NOME) VALUES ('2', 'Alta Floresta D''Oeste') MATCHING (CODIGO);")));
  EXPECT_TRUE(out.contains(
      QStringLiteral("  UPDATE OR INSERT INTO PAISES (CODIGO, NOME) VALUES ('61', 'N61') MATCHING (CODIGO);")));
  // The runner runs the blocks as one statement, committed once.
  const std::vector<TMigracao> steps = LerMigracoes(out, {});
  ASSERT_EQ(steps.size(), 1u);
  QList<QStringList> comandos;
  QStringList legendas;
  DividirComandos(steps[0].Corpo, comandos, legendas);
  EXPECT_EQ(comandos.size(), 1);

  // A changed table changes the step's checksum, so a repeatable step runs again.
  const QString antes = steps[0].Checksum;
  csv.replace(QStringLiteral("N61"), QStringLiteral("NOVO"));
  EXPECT_NE(LerMigracoes(ExpandirCargas(out.mid(0, 2), ler, aviso), {})[0].Checksum, antes);

  const struct {
    const char *linha, *aviso;
  } ruins[] = {
      {"--#carga ref/falta.csv -> PAISES (CODIGO=codigo) MATCHING (CODIGO)",
       "Tabela de referencia ref/falta.csv nao encontrada no executavel"},
      {"--#carga ref/t.csv -> PAISES (CODIGO=codigo, NOME=sigla) MATCHING (CODIGO)",
       "Coluna sigla ausente em ref/t.csv"},
      {"--#carga ref/t.csv -> PAISES (CODIGO=codigo) MATCHING (NOME)", "Linha de carga invalida"},
      {"--#carga ref/t.csv -> PAISES; DROP TABLE X (CODIGO=codigo) MATCHING (CODIGO)", "Linha de carga invalida"},
      {"--#carga ref/torta.csv -> PAISES (CODIGO=codigo) MATCHING (CODIGO)",
       "Linha 2 de ref/torta.csv tem 3 campo(s); o cabecalho tem 2"},
  };
  for (const auto &r : ruins) {
    avisos.clear();
    const QStringList o = ExpandirCargas({QString::fromUtf8(r.linha)}, ler, aviso);
    ASSERT_EQ(avisos.size(), 1) << r.linha;
    EXPECT_TRUE(avisos[0].startsWith(QString::fromUtf8(r.aviso))) << avisos[0].toStdString();
    ASSERT_FALSE(o.isEmpty());
    EXPECT_TRUE(o.last().startsWith(QStringLiteral("SELECT CAST('"))) << r.linha;
    EXPECT_EQ(o.count(QStringLiteral("EXECUTE BLOCK AS")), 0) << r.linha;
  }
}
