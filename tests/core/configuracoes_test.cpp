// Settings records on a migrated database: defaults of new rows, the e-mail
// password stored once and enciphered, the remote-app fields, the name
// back-fill, the lookups, and user passwords kept as hashes.
#include "corefixture.h"
#include "qtprint.h"

#include "core/cripto.h"
#include "core/dados.h"
#include "core/rotinas.h"
#include "core/segredos.h"
#include "core/senhas.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class ConfigTest : public SpineTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    SpineTest::SetUp();
    SetArquivoChaveSegredos(path(QStringLiteral("tarvendo.chave")));
  }
  void TearDown() override {
    SetArquivoChaveSegredos(QString());
    SpineTest::TearDown();
  }
  void exec(const QString &sql) { conn().ExecSQL(sql); }
};

TEST_F(ConfigTest, ASecondComputerWithoutTheKeyFileIsToldAtStartAndCreatesNoKeyOfItsOwn) {
  const QString arquivoA = path(QStringLiteral("a/tarvendo.chave"));
  const QString arquivoB = path(QStringLiteral("b/tarvendo.chave"));
  const auto computador = [&](const QString &arquivo) {
    delete Dados;
    Dados = nullptr;
    writeBancoIni(QStringLiteral("[SEGURANCA]\r\nARQUIVO_CHAVE=%1\r\n").arg(arquivo));
  };
  // The first computer to store a secret makes the key; the database keeps its fingerprint.
  computador(arquivoA);
  abrirDados();
  const QString armazenado = CifraSegredo(QStringLiteral("s3nh@"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT IMPRESSAO FROM CHAVE_SEGREDOS")),
            ImpressaoChave(QByteArray::fromHex(readFileBytes(arquivoA).trimmed())));

  // The second computer, without the file: told at start, with the file and the fix.
  computador(arquivoB);
  msgs->expectWarning(arquivoB);
  abrirDados();
  ASSERT_EQ(msgs->shown().size(), 1);
  EXPECT_TRUE(msgs->shown()[0].text.contains(QStringLiteral("Copie o arquivo de chave")));
  // Storing or reading a secret there fails the same way and makes no key.
  try {
    CifraSegredo(QStringLiteral("outro"));
    ADD_FAILURE() << "a second key was made";
  } catch (const ESegredo &e) {
    EXPECT_TRUE(e.message().contains(arquivoB));
  }
  EXPECT_THROW(DecifraSegredo(armazenado), ESegredo);
  EXPECT_FALSE(QFileInfo::exists(arquivoB));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CHAVE_SEGREDOS")), QStringLiteral("1"));

  // A different key file is told apart; the copied file works.
  writeFile(QStringLiteral("b/tarvendo.chave"), QByteArray(64, 'a') + '\n');
  computador(arquivoB);
  msgs->expectWarning(QStringLiteral("não é a chave que o banco de dados usa"));
  abrirDados();
  EXPECT_THROW(CifraSegredo(QStringLiteral("outro")), ESegredo);
  ASSERT_TRUE(QFile::remove(arquivoB));
  ASSERT_TRUE(QFile::copy(arquivoA, arquivoB));
  computador(arquivoB);
  abrirDados();
  EXPECT_EQ(DecifraSegredo(armazenado), QStringLiteral("s3nh@"));
}

TEST_F(ConfigTest, ANewCompanyRowCarriesTheDefaults) {
  writeBancoIni();
  abrirDados();
  db::Query &q = *Dados->qryEmpresa;
  q.Open();
  const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
  q.Append();
  q.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(7);
  q.Post();
  const struct {
    const char *coluna;
    QString valor;
  } casos[] = {
      {"ID_UF", "15"},
      {"ID_CIDADE", "1505502"},
      {"USU_CAD", "0"},
      {"USU_ATU", "0"},
      {"CRT", "1"},
      {"CFOP", "5102"},
      {"CSOSN", "102"},
      {"CST_ICMS", "041"},
      {"CST_ENTRADA", "07"},
      {"CST_SAIDA", "07"},
      {"CST_IPI", "53"},
      {"ALIQ_PIS", "0"},
      {"ALIQ_COF", "0"},
      {"ALIQ_IPI", "0"},
      {"ALIQ_ICMS", "0"},
      {"OBSFISCO", "I - \"DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL\"; e II - \"NÃO GERA "
                   "DIREITO A CRÉDITO FISCAL DE ISS E DE IPI\"."},
      {"OBS_CARNE", "OBRIGADO PELA PREFERÊNCIA!"},
      {"ID_PLANO_TRANSFERENCIA_C", "3"},
      {"ID_PLANO_TRANSFERENCIA_D", "4"},
      {"ID_CAIXA_GERAL", "1"},
      {"ID_PLANO_VENDA", "2"},
      {"ID_PLANO_TAXA_CARTAO", "8"},
      {"ID_PLANO_CONTA_DEVOLUCAO", "9"},
      {"ID_PLA_CONTA_FICHA_CLI", "10"},
      {"ID_PLANO_CONTA_RETIRADA", "11"},
      {"LIMITE_DIARIO", "1"},
      {"PRAZO_MAXIMO", "1"},
      {"N_INICIAL_NFCE", "1"},
      {"N_INICIAL_NFE", "1"},
      {"EMPRESA_PADRAO", "1"},
      {"BLOQUEAR_ESTOQUE_NEGATIVO", "S"},
      {"IMP_F5", "S"},
      {"IMP_F6", "S"},
      {"MOSTRA_RESUMO_CAIXA", "S"},
      {"USA_PDV", "S"},
      {"EXIBE_RESUMO_CAIXA", "S"},
      {"CHECA_ESTOQUE_FISCAL", "S"},
      {"CAIXA_RAPIDO", "S"},
      {"RECIBO_VIAS", "N"},
      {"RECOLHE_FCP", "N"},
      {"CAIXA_UNICO", "N"},
      {"BLOQUEAR_PRECO", "N"},
      {"ENVIAR_EMAIL_NFE", "N"},
      {"LANCAR_CARTAO_CREDITO", "N"},
      {"TABELA_PRECO", "N"},
      {"EXCLUI_PDV", "N"},
      {"DESCONTO_PROD_PROMO", "N"},
      {"TRANSPORTADORA", "N"},
      {"VENDA_SEMENTE", "N"},
      {"INFORMAR_GTIN", "N"},
  };
  db::Query lido(conn());
  lido.Open(QStringLiteral("SELECT * FROM EMPRESA WHERE CODIGO = 7"));
  ASSERT_FALSE(lido.IsEmpty());
  QStringList comValor;
  for (const auto &f : lido.Fields())
    if (!f->IsNull()) comValor << f->FieldName();
  for (const auto &c : casos) {
    const QString coluna = QString::fromLatin1(c.coluna);
    EXPECT_EQ(lido.FieldByName(coluna).AsString(), c.valor) << c.coluna;
    comValor.removeAll(coluna);
  }
  EXPECT_GE(lido.FieldByName(QStringLiteral("FUNDACAO")).AsDateTime(), antes);
  comValor.removeAll(QStringLiteral("FUNDACAO"));
  comValor.removeAll(QStringLiteral("CODIGO"));
  EXPECT_EQ(comValor, QStringList()) << "no other column is filled";
}

TEST_F(ConfigTest, SavingACompanyTakesTheStateOfItsCity) {
  exec(QStringLiteral("UPDATE OR INSERT INTO CIDADE (CODIGO, DESCRICAO, UF, CODUF) VALUES (3550308, 'SÃO PAULO', 'SP', "
                      "35) MATCHING (CODIGO)"));
  exec(QStringLiteral("INSERT INTO EMPRESA (CODIGO, ID_CIDADE, ID_UF) VALUES (1, 3550308, 15)"));
  exec(QStringLiteral("INSERT INTO EMPRESA (CODIGO, ID_CIDADE, ID_UF) VALUES (2, 999, 41)"));
  writeBancoIni();
  abrirDados();
  db::Query &q = *Dados->qryEmpresa;
  for (int codigo : {1, 2}) {
    ASSERT_TRUE(q.Locate(QStringLiteral("CODIGO"), qint64(codigo)));
    q.Edit();
    q.FieldByName(QStringLiteral("RAZAO")).SetAsString(QStringLiteral("LOJA"));
    q.Post();
  }
  // Company 2 has no city on record: it keeps its state instead of losing it.
  EXPECT_EQ(column(QStringLiteral("SELECT ID_UF FROM EMPRESA ORDER BY CODIGO")),
            (QStringList{QStringLiteral("35"), QStringLiteral("41")}));
}

TEST_F(ConfigTest, ANewSalesSettingsRowCarriesTheDefaultsAndPathsUnderTheProgram) {
  exec(QStringLiteral("INSERT INTO EMPRESA (CODIGO, UF) VALUES (3, 'PA')"));
  writeBancoIni();
  abrirDados();
  db::Query &empresa = *Dados->qryEmpresa;
  ASSERT_TRUE(empresa.Locate(QStringLiteral("CODIGO"), qint64(3)));
  db::Query &cfg = *Dados->qryConfig;
  cfg.Close();
  cfg.ParamByName(QStringLiteral("ID")).SetAsInteger(3);
  cfg.Open();
  cfg.Append();
  cfg.Post();
  db::Query lido(conn());
  lido.Open(QStringLiteral("SELECT * FROM VENDAS_PARAMETROS WHERE EMPRESA = 3"));
  ASSERT_FALSE(lido.IsEmpty());
  const QString pasta = programFolder();
  const struct {
    const char *coluna;
    QString valor;
  } casos[] = {
      {"UF", "PA"},
      {"AMBIENTE", "1"},
      {"TIPO_EMISSAO", "4"},
      {"FORMAEMISSAO", "0"},
      {"MODELODF", "1"},
      {"VERSAODF", "3"},
      {"VERSAOQRCODE", "2"},
      {"VERSAONFE", "3"},
      {"SSL_TIPO", "5"},
      {"CRYPTLIB", "3"},
      {"HTTPLIB", "2"},
      {"XMLSIGN", "4"},
      {"ATUALIZARXML", "S"},
      {"VISUALIZAERROSCHEMA", "N"},
      {"RETIRARACENTOS", "S"},
      {"FORMATOALERTA", "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."},
      {"SALVARGERAL", "N"},
      {"VISUALIZAR", "N"},
      {"SALVARSOAP", "N"},
      {"SALVARARQUIVO", "N"},
      {"LITERAL", "N"},
      {"EMISSAOPATHNFE", "N"},
      {"SALVARPATHEVENTO", "N"},
      {"SEPARARPORMODELO", "N"},
      {"EMAILSSL", "N"},
      {"FAZENTREGA", "N"},
      {"AJUSTARAUTO", "S"},
      {"PASTAMENSAL", "S"},
      {"SEPARARPORCNPJ", "S"},
      {"AGUARDAR", "5"},
      {"TENTATIVAS", "5"},
      {"INTERVALO", "10"},
      {"SERIE", "1"},
      {"SERIE_NFE", "1"},
      {"PESQUISA", "DESCRIÇÃO"},
      {"CLIENTE_PADRAO", "1"},
      {"VENDEDOR_PADRAO", "1"},
      {"PATHSALVAR", pasta + "NFCe/xml"},
      {"PATHSCHEMAS", pasta + "Schemas/NFe"},
      {"PATHSCHEMAS_NFE", pasta + "Schemas/NFe"},
      {"PATHNFE", pasta + "NFCe/enviadas"},
      {"PATHCAN", pasta + "NFCe/Cancelamento"},
      {"PATHINUTI", pasta + "NFCe/Inutilizacao"},
      {"PATHEVENTO", pasta + "NFCe/Evento"},
      {"PATHPDF", pasta + "NFCe/PDF"},
      {"PATHCCE_NFE", pasta + "NFE/CCe"},
      {"PATHCAN_NFE", pasta + "NFE/Cancelamento"},
      {"PATHINUTI_NFE", pasta + "NFE/Inutilizacao"},
      {"PATHEVENTO_NFE", pasta + "NFE/Evento"},
      {"PATHPDF_NFE", pasta + "NFE/PDF"},
      {"PATHSALVARNFE", pasta + "NFE/Xml"},
      {"PATHENVIADA_NFE", pasta + "NFE/enviadas"},
  };
  QStringList comValor;
  for (const auto &f : lido.Fields())
    if (!f->IsNull()) comValor << f->FieldName();
  for (const auto &c : casos) {
    EXPECT_EQ(lido.FieldByName(QString::fromLatin1(c.coluna)).AsString(), c.valor) << c.coluna;
    comValor.removeAll(QString::fromLatin1(c.coluna));
  }
  comValor.removeAll(QStringLiteral("EMPRESA"));
  EXPECT_EQ(lido.FieldByName(QStringLiteral("EMPRESA")).AsInteger(), 3);
  EXPECT_EQ(comValor, QStringList()) << "all other columns stay NULL";

  // SPED settings of the same company.
  Dados->idUsuario = 5;
  db::Query &sped = *Dados->qrySped_Config;
  sped.ParamByName(QStringLiteral("ID")).SetAsInteger(3);
  sped.Open();
  sped.Append();
  sped.Post();
  EXPECT_EQ(scalar(QStringLiteral("SELECT FK_EMPRESA || '/' || FK_USUARIO FROM SPED_CONFIG")), QStringLiteral("3/5"));
}

TEST_F(ConfigTest, TheEmailPasswordIsEncipheredOnceAndReadBack) {
  exec(QStringLiteral("INSERT INTO EMPRESA (CODIGO) VALUES (1)"));
  exec(QStringLiteral("INSERT INTO VENDAS_PARAMETROS (EMPRESA, EMAILHOST) VALUES (1, 'smtp.loja')"));
  writeBancoIni();
  abrirDados();
  db::Query &cfg = *Dados->qryConfig;
  cfg.Close();
  cfg.Open();
  cfg.Edit();
  cfg.FieldByName(QStringLiteral("EMAILSENHA")).SetAsString(QStringLiteral("segredo do e-mail"));
  cfg.Post();
  const QString gravada = scalar(QStringLiteral("SELECT EMAILSENHA FROM VENDAS_PARAMETROS"));
  EXPECT_TRUE(EhSegredoCifrado(gravada)) << gravada.toStdString();
  // Saving other settings twice without retyping leaves the password as it was.
  for (int i = 0; i < 2; ++i) {
    cfg.Edit();
    cfg.FieldByName(QStringLiteral("EMAILHOST")).SetAsString(QStringLiteral("smtp%1").arg(i));
    cfg.Post();
  }
  EXPECT_EQ(scalar(QStringLiteral("SELECT EMAILSENHA FROM VENDAS_PARAMETROS")), gravada);
  EXPECT_EQ(DecifraSegredo(gravada), QStringLiteral("segredo do e-mail"));
  EmailConfig = TEmail();
  EmailConfig.GetEmail();
  EXPECT_EQ(EmailConfig.Senha, QStringLiteral("segredo do e-mail"));
  // A value written by the old scrambler is still read.
  exec(QStringLiteral("UPDATE VENDAS_PARAMETROS SET EMAILSENHA = '%1'")
           .arg(Crypt(QStringLiteral("C"), QStringLiteral("antiga"))));
  cfg.Close();
  EmailConfig.GetEmail();
  EXPECT_EQ(EmailConfig.Senha, QStringLiteral("antiga"));
  // A new row's password is enciphered as it is first saved.
  exec(QStringLiteral("INSERT INTO EMPRESA (CODIGO) VALUES (2)"));
  cfg.Close();
  cfg.ParamByName(QStringLiteral("ID")).SetAsInteger(2);
  cfg.Open();
  cfg.Append();
  cfg.FieldByName(QStringLiteral("EMPRESA")).SetAsInteger(2);
  cfg.FieldByName(QStringLiteral("EMAILSENHA")).SetAsString(QStringLiteral("nova"));
  cfg.Post();
  const QString nova = scalar(QStringLiteral("SELECT EMAILSENHA FROM VENDAS_PARAMETROS WHERE EMPRESA = 2"));
  EXPECT_TRUE(EhSegredoCifrado(nova));
  EXPECT_EQ(DecifraSegredo(nova), QStringLiteral("nova"));
}

TEST_F(ConfigTest, EditingConfigReadsTheRemoteAppConnection) {
  exec(QStringLiteral("UPDATE CONFIG SET SERVIDOR_APP = 'app.loja', USUARIO_APP = '%1', SENHA_APP = '%2', "
                      "DATABASE_APP = '%3'")
           .arg(Crypt(QStringLiteral("C"), QStringLiteral("usuario")), CifraSegredo(QStringLiteral("s3nh@")),
                CifraSegredo(QStringLiteral("banco"))));
  writeBancoIni();
  abrirDados();
  db::Query &p = *Dados->qryParametro;
  p.Edit();
  EXPECT_EQ(Dados->ServidorAPP, QStringLiteral("app.loja"));
  EXPECT_EQ(Dados->UsuarioAPP, QStringLiteral("usuario"));
  EXPECT_EQ(Dados->SenhaAPP, QStringLiteral("s3nh@"));
  EXPECT_EQ(Dados->DatabaseAPP, QStringLiteral("banco"));
  p.Cancel();
  // A value that cannot be read empties the three and the edit goes on.
  exec(QStringLiteral("UPDATE CONFIG SET SENHA_APP = 'AESGCM1:AAAA'"));
  p.Close();
  p.Open();
  p.Edit();
  EXPECT_EQ(p.State(), db::DatasetState::Edit);
  EXPECT_EQ(Dados->ServidorAPP, QStringLiteral("app.loja"));
  EXPECT_EQ(Dados->UsuarioAPP, QString());
  EXPECT_EQ(Dados->SenhaAPP, QString());
  EXPECT_EQ(Dados->DatabaseAPP, QString());
  p.FieldByName(QStringLiteral("SERVIDOR_APP")).SetAsString(QStringLiteral("outro"));
  p.Post();
  auto outra = newConnection();
  db::Query q(*outra);
  q.Open(QStringLiteral("SELECT SERVIDOR_APP FROM CONFIG"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("SERVIDOR_APP")).AsString(), QStringLiteral("outro")) << "committed";
}

TEST_F(ConfigTest, PlainUserPasswordsBecomeHashesAtConnectAndLoginStillWorks) {
  exec(QStringLiteral("INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, ECAIXA) VALUES (1, 'ANA', 'PLANA', NULL)"));
  const QString antiga = Crypt(QStringLiteral("C"), QStringLiteral("ANTIGA"));
  exec(QStringLiteral("INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, ECAIXA) VALUES (2, 'BIA', '%1', 'C')").arg(antiga));
  writeBancoIni();
  abrirDados();
  const QString plana = scalar(QStringLiteral("SELECT SENHA FROM USUARIOS WHERE CODIGO = 1"));
  EXPECT_TRUE(EhHashSenha(plana));
  EXPECT_EQ(scalar(QStringLiteral("SELECT ECAIXA FROM USUARIOS WHERE CODIGO = 1")), QStringLiteral("C"));
  EXPECT_TRUE(ConfereSenha(QStringLiteral("PLANA"), plana));
  EXPECT_FALSE(ConfereSenha(QStringLiteral("PLANAX"), plana));
  // The scrambled one waits for its user's login (where it is verified) and still logs in.
  const QString velha = scalar(QStringLiteral("SELECT SENHA FROM USUARIOS WHERE CODIGO = 2"));
  EXPECT_EQ(velha, antiga);
  EXPECT_TRUE(ConfereSenha(QStringLiteral("ANTIGA"), velha));
  EXPECT_FALSE(ConfereSenha(QStringLiteral("ANTIGAX"), velha));
  // A password change stores a new hash; the next connect leaves it alone.
  const QString nova = GeraHashSenha(QStringLiteral("NOVA"));
  exec(QStringLiteral("UPDATE USUARIOS SET SENHA = '%1' WHERE CODIGO = 1").arg(nova));
  Dados->Conexao->Reconnect();
  EXPECT_EQ(scalar(QStringLiteral("SELECT SENHA FROM USUARIOS WHERE CODIGO = 1")), nova);
}

// Creates the table in the shape a test uses, or adds to the program's own
// table the columns of that shape it lacks.
void tabelaDoTeste(db::Connection &c, const QString &create) {
  const QString nome = create.section(QLatin1Char(' '), 2, 2);
  if (!c.TableExists(nome)) {
    c.ExecSQL(create);
    return;
  }
  const QString corpo = create.mid(create.indexOf(QLatin1Char('(')) + 1).chopped(1);
  QStringList defs;
  int nivel = 0, inicio = 0;
  for (int i = 0; i <= corpo.size(); ++i) {
    if (i == corpo.size() || (corpo[i] == QLatin1Char(',') && nivel == 0)) {
      defs << corpo.mid(inicio, i - inicio).trimmed();
      inicio = i + 1;
    } else if (corpo[i] == QLatin1Char('(')) {
      ++nivel;
    } else if (corpo[i] == QLatin1Char(')')) {
      --nivel;
    }
  }
  // Keyed otherwise than the test's shape: the test's own table takes its place.
  if (!c.ColumnExists(nome, defs.first().section(QLatin1Char(' '), 0, 0))) {
    c.ExecSQL(QStringLiteral("DROP TABLE %1").arg(nome));
    c.ExecSQL(create);
    return;
  }
  for (const QString &d : defs)
    if (!c.ColumnExists(nome, d.section(QLatin1Char(' '), 0, 0)))
      c.ExecSQL(QStringLiteral("ALTER TABLE %1 ADD %2").arg(nome, d));
}

// Tables of the document families the back-fill reads, in the shape it uses.
void criarDocumentos(db::Connection &c) {
  for (const char *sql : {
           "CREATE TABLE PRODUTO (CODIGO INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(100))",
           "CREATE TABLE COMPRA (ID INTEGER NOT NULL PRIMARY KEY, FORNECEDOR INTEGER, NOME VARCHAR(100))",
           "CREATE TABLE COMPRA_ITENS (ID INTEGER NOT NULL PRIMARY KEY, FK_PRODUTO INTEGER, DESCRICAO VARCHAR(100))",
           "CREATE TABLE ORCAMENTO (CODIGO INTEGER NOT NULL PRIMARY KEY, FK_CLIENTE INTEGER, CLIENTE VARCHAR(100))",
           "CREATE TABLE ORCAMENTO_ITEM (CODIGO INTEGER NOT NULL PRIMARY KEY, FK_PRODUTO INTEGER, DESCRICAO "
           "VARCHAR(100))",
           "CREATE TABLE OS_MASTER (CODIGO INTEGER NOT NULL PRIMARY KEY, FK_CLIENTE INTEGER, NOME VARCHAR(100))",
           "CREATE TABLE OS_DETALHE (CODIGO INTEGER NOT NULL PRIMARY KEY, FK_PRODUTO INTEGER, DISCRIMINACAO "
           "VARCHAR(100))",
           "CREATE TABLE NFE_MASTER (CODIGO INTEGER NOT NULL PRIMARY KEY, ID_CLIENTE INTEGER, NOME VARCHAR(100))",
           "CREATE TABLE NFE_DETALHE (CODIGO INTEGER NOT NULL PRIMARY KEY, ID_PRODUTO INTEGER, DESCRICAO VARCHAR(100))",
       })
    tabelaDoTeste(c, QString::fromLatin1(sql));
  if (c.InTransaction()) c.Commit();
  for (const char *sql : {
           "INSERT INTO PESSOA (CODIGO, RAZAO) VALUES (1, 'CLIENTE UM')",
           "INSERT INTO PRODUTO (CODIGO, DESCRICAO) VALUES (10, 'ARROZ')",
       })
    c.ExecSQL(QString::fromLatin1(sql));
}

TEST_F(ConfigTest, AjustaCamposNovosFillsOnlyEmptyNamesOfEachFamily) {
  criarDocumentos(conn());
  const struct {
    const char *tela, *mestre, *chave, *nome, *pessoa, *itens, *descricao, *produto;
  } familias[] = {
      {"compra", "COMPRA", "ID", "NOME", "FORNECEDOR", "COMPRA_ITENS", "DESCRICAO", "FK_PRODUTO"},
      {"orcamento", "ORCAMENTO", "CODIGO", "CLIENTE", "FK_CLIENTE", "ORCAMENTO_ITEM", "DESCRICAO", "FK_PRODUTO"},
      {"os", "OS_MASTER", "CODIGO", "NOME", "FK_CLIENTE", "OS_DETALHE", "DISCRIMINACAO", "FK_PRODUTO"},
      {"nfe", "NFE_MASTER", "CODIGO", "NOME", "ID_CLIENTE", "NFE_DETALHE", "DESCRICAO", "ID_PRODUTO"},
  };
  for (const auto &f : familias) {
    // 1: empty name, person exists; 2: already named; 3: person gone.
    exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (1, 1, NULL)").arg(f.mestre, f.chave, f.pessoa, f.nome));
    exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (2, 1, 'JA TINHA')")
             .arg(f.mestre, f.chave, f.pessoa, f.nome));
    exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (3, 99, NULL)").arg(f.mestre, f.chave, f.pessoa, f.nome));
    exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (1, 10, NULL)")
             .arg(f.itens, f.itens == QLatin1String("COMPRA_ITENS") ? "ID" : "CODIGO", f.produto, f.descricao));
    exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (2, 10, 'ARROZ TIPO 1')")
             .arg(f.itens, f.itens == QLatin1String("COMPRA_ITENS") ? "ID" : "CODIGO", f.produto, f.descricao));
  }
  writeBancoIni();
  abrirDados();
  Dados->AjustaCamposNovos(QStringLiteral("outra"));
  Dados->AjustaCamposNovos(QStringLiteral("OS"));
  for (const auto &f : familias)
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL").arg(f.mestre, f.nome)),
              QStringLiteral("2"))
        << "unknown or differently written names change nothing: " << f.tela;
  for (const auto &f : familias) {
    Dados->AjustaCamposNovos(QString::fromLatin1(f.tela));
    EXPECT_EQ(
        column(QStringLiteral("SELECT COALESCE(%1, '<null>') FROM %2 ORDER BY %3").arg(f.nome, f.mestre, f.chave)),
        (QStringList{QStringLiteral("CLIENTE UM"), QStringLiteral("JA TINHA"), QStringLiteral("<null>")}))
        << f.tela;
    EXPECT_EQ(column(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(f.descricao, f.itens)),
              (QStringList{QStringLiteral("ARROZ"), QStringLiteral("ARROZ TIPO 1")}))
        << f.tela;
  }
  exec(QStringLiteral("DROP TABLE OS_DETALHE"));
  EXPECT_THROW(Dados->AjustaCamposNovos(QStringLiteral("os")), Exception);
}

TEST_F(ConfigTest, LookupsOfCitiesRatesPeoplePaymentsAccountsAndCfop) {
  for (const char *sql : {
           "UPDATE OR INSERT INTO CIDADE (CODIGO, DESCRICAO, UF) VALUES (1501402, 'BELÉM', 'PA') MATCHING (CODIGO)",
           "UPDATE OR INSERT INTO CIDADE (CODIGO, DESCRICAO, UF) VALUES (1505502, ' PARAUAPEBAS ', 'PA') MATCHING "
           "(CODIGO)",
           "UPDATE OR INSERT INTO CIDADE (CODIGO, DESCRICAO, UF) VALUES (3550308, 'SÃO PAULO', 'SP') MATCHING (CODIGO)",
           "INSERT INTO TABELA_ICMS (ORIGEM, PA, SP, P_I, T_O) VALUES ('SP', 7, 18, 7.5, 12)",
           "INSERT INTO PESSOA (CODIGO, RAZAO, EMAIL1, REFERENCIA, CNPJ) VALUES (1, 'ANA', 'ana@x', 'REF1', "
           "'000.000.000-00')",
           "INSERT INTO PESSOA (CODIGO, RAZAO, EMAIL1, REFERENCIA, CNPJ) VALUES (2, 'BIA', NULL, 'REF2', '123')",
           "INSERT INTO FORMA_PAGAMENTO (CODIGO, TIPO, ATALHO, INTERVALO) VALUES (4, 'D', 'F2', 0)",
           "INSERT INTO FORMA_PAGAMENTO (CODIGO, TIPO, ATALHO, INTERVALO) VALUES (3, 'C', 'F3', 30)",
           "INSERT INTO FORMA_PAGAMENTO (CODIGO, TIPO, ATALHO, INTERVALO) VALUES (5, 'C', 'F4', 15)",
           "INSERT INTO PLANO (CODIGO) VALUES (8)",
           "INSERT INTO CFOP (CODIGO) VALUES (5102)",
       })
    exec(QString::fromUtf8(sql));
  writeBancoIni();
  abrirDados();
  const struct {
    QString cidade, uf;
    int codigo;
  } cidades[] = {
      {QStringLiteral("BELÉM"), QStringLiteral("PA"), 1501402},
      {QStringLiteral("belém"), QStringLiteral("PA"), 1501402},
      {QStringLiteral(" Belém "), QStringLiteral("PA"), 1501402},
      {QStringLiteral("Belem"), QStringLiteral("PA"), 0},
      {QStringLiteral("parauapebas"), QStringLiteral("PA"), 1505502},
      {QStringLiteral("BELÉM"), QStringLiteral("SP"), 0},
      {QStringLiteral("x' OR 1=1 --"), QStringLiteral("PA"), 0},
  };
  for (const auto &c : cidades)
    EXPECT_EQ(Dados->BuscaCodigoIbge(c.cidade, c.uf), c.codigo) << c.cidade.toStdString();

  EXPECT_DOUBLE_EQ(Dados->BuscaIcms(QString(), QStringLiteral("SP"), QStringLiteral("PA")), 7);
  EXPECT_DOUBLE_EQ(Dados->BuscaIcms(QString(), QStringLiteral("SP"), QStringLiteral("TO")), 12);
  EXPECT_DOUBLE_EQ(Dados->BuscaIcms(QString(), QStringLiteral("SP"), QStringLiteral("PI")), 7.5);
  EXPECT_DOUBLE_EQ(Dados->BuscaIcms(QString(), QStringLiteral("SP"), QStringLiteral("MG")), 0) << "NULL rate";
  EXPECT_DOUBLE_EQ(Dados->BuscaIcms(QString(), QStringLiteral("RJ"), QStringLiteral("PA")), 0) << "no origin row";
  EXPECT_THROW(Dados->BuscaIcms(QString(), QStringLiteral("SP"), QStringLiteral("XX")), Exception);

  EXPECT_EQ(Dados->PegaNomePessoa(1), QStringLiteral("ANA"));
  EXPECT_EQ(Dados->PegaNomePessoa(9), QString());
  EXPECT_EQ(Dados->buscaemailPessoa(1), QStringLiteral("ana@x"));
  EXPECT_EQ(Dados->buscaemailPessoa(2), QString());
  EXPECT_EQ(Dados->buscacodigoPessoa(QStringLiteral("REF2")), 2);
  EXPECT_EQ(Dados->buscacodigoPessoa(QStringLiteral("REF9")), 0);
  EXPECT_EQ(Dados->buscafpg(QStringLiteral("C")), 3);
  EXPECT_EQ(Dados->buscafpg(QStringLiteral("X")), 0);
  EXPECT_EQ(Dados->BuscaIntervalo(QStringLiteral("C")), 30);
  EXPECT_EQ(Dados->GetIdFormaForAtalho(QStringLiteral("F4")), 5);
  EXPECT_EQ(Dados->GetIdFormaForAtalho(QStringLiteral("F4' OR 1=1")), 0);
  EXPECT_TRUE(Dados->BuscaPlanoConta(8));
  EXPECT_FALSE(Dados->BuscaPlanoConta(9));
  EXPECT_EQ(Dados->BuscarCFOP(QStringLiteral("5102")), QStringLiteral("SIM"));
  EXPECT_EQ(Dados->BuscarCFOP(QStringLiteral("6102")), QStringLiteral("NAO"));
  EXPECT_THROW(Dados->BuscarCFOP(QStringLiteral("51O2")), EConvertError);

  Dados->limpacadrapido();
  EXPECT_EQ(column(QStringLiteral("SELECT CNPJ FROM PESSOA ORDER BY CODIGO")),
            (QStringList{QString(), QStringLiteral("123")}));
}

TEST_F(ConfigTest, ExecutarSQLBindsOutsideValuesAndCommits) {
  writeBancoIni();
  abrirDados();
  const QString nome = QStringLiteral("O'Brien'); DELETE FROM PESSOA; --");
  ExecutarSQL(QStringLiteral("INSERT INTO PESSOA (CODIGO, RAZAO, EMAIL1) VALUES (:C, :R, :E)"),
              {{QStringLiteral("C"), 1}, {QStringLiteral("R"), nome}, {QStringLiteral("E"), QVariant()}});
  ExecutarSQL(QStringLiteral("INSERT INTO PESSOA (CODIGO, RAZAO) VALUES (2, 'SEM PARAMETROS')"));
  auto outra = newConnection();
  db::Query q(*outra);
  q.Open(QStringLiteral("SELECT CODIGO, RAZAO, EMAIL1 FROM PESSOA ORDER BY CODIGO"));
  ASSERT_EQ(q.RecordCount(), 2) << "committed, seen from another connection";
  EXPECT_EQ(q.FieldByName(QStringLiteral("RAZAO")).AsString(), nome);
  EXPECT_TRUE(q.FieldByName(QStringLiteral("EMAIL1")).IsNull());
  EXPECT_THROW(ExecutarSQL(QStringLiteral("INSERT INTO NADA VALUES (1)")), Exception);
  EXPECT_THROW(ExecutarSQL(QStringLiteral("UPDATE PESSOA SET RAZAO = :R"), {{QStringLiteral("X"), 1}}), Exception);
}

TEST_F(ConfigTest, PurchaseXmlGoesUnderTheIssuerAndMonth) {
  writeBancoIni();
  abrirDados();
  const QString chave = QStringLiteral("15240712345678000190550010000012341000012345");
  ASSERT_EQ(chave.size(), 44);
  const QString esperado =
      programFolder() + QStringLiteral("Xml_Compra/12345678000190/202407/") + chave + QStringLiteral("-entNFe.xml");
  EXPECT_EQ(SalvarXmlCompra(QStringLiteral("<nfeProc>ção</nfeProc>"),
                            QStringLiteral("NFe ") + chave.left(20) + u'.' + chave.mid(20)),
            esperado);
  QFile f(esperado);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("<nfeProc>ção</nfeProc>"));
  EXPECT_EQ(SalvarXmlCompra(QStringLiteral("  \n"), chave), QString());
  const QString curta = chave.left(43);
  EXPECT_EQ(CaminhoXmlCompra(QStringLiteral(" ") + curta.left(10) + u'.' + curta.mid(10)), QString());
  EXPECT_EQ(SalvarXmlCompra(QStringLiteral("<x/>"), curta), QString());
  EXPECT_EQ(QDir(programFolder() + QStringLiteral("Xml_Compra")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("12345678000190")})
      << "an invalid key creates no folder";

  // The configured folder wins.
  exec(QStringLiteral("INSERT INTO EMPRESA (CODIGO) VALUES (1)"));
  exec(QStringLiteral("INSERT INTO VENDAS_PARAMETROS (EMPRESA, PATHXMLENTRADA) VALUES (1, ' %1 ')")
           .arg(path(QStringLiteral("entrada"))));
  Dados->qryConfig->Close();
  Dados->qryConfig->Open();
  EXPECT_EQ(CaminhoXmlCompra(chave),
            path(QStringLiteral("entrada/12345678000190/202407/")) + chave + QStringLiteral("-entNFe.xml"));
  EXPECT_TRUE(QDir(path(QStringLiteral("entrada/12345678000190/202407"))).exists());
  // A folder that cannot be written gives an empty answer.
  writeFile(QStringLiteral("bloqueio"), "x");
  exec(QStringLiteral("UPDATE VENDAS_PARAMETROS SET PATHXMLENTRADA = '%1'").arg(path(QStringLiteral("bloqueio"))));
  Dados->qryConfig->Close();
  Dados->qryConfig->Open();
  EXPECT_EQ(SalvarXmlCompra(QStringLiteral("<x/>"), chave), QString());
}

TEST_F(ConfigTest, CashSummaryAndCardTerminalPayments) {
  for (const char *sql : {
           "CREATE TABLE PRODUTO (CODIGO INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(100), UNIDADE VARCHAR(6))",
           "CREATE TABLE VENDAS_MASTER (CODIGO INTEGER NOT NULL PRIMARY KEY, LOTE INTEGER, FK_USUARIO INTEGER, "
           "SITUACAO CHAR(1))",
           "CREATE TABLE VENDAS_DETALHE (CODIGO INTEGER NOT NULL PRIMARY KEY, FKVENDA INTEGER, ID_PRODUTO INTEGER, QTD "
           "NUMERIC(15,3), TOTAL NUMERIC(15,2))",
           "CREATE TABLE VENDAS_FPG (CODIGO INTEGER NOT NULL PRIMARY KEY, VENDAS_MASTER INTEGER, ID_FORMA INTEGER, "
           "VALOR NUMERIC(15,2), TIPO CHAR(1))",
       })
    if (QString::fromLatin1(sql).startsWith(QLatin1String("CREATE TABLE")))
      tabelaDoTeste(conn(), QString::fromLatin1(sql));
    else
      exec(QString::fromLatin1(sql));
  if (conn().InTransaction()) conn().Commit();
  for (const char *sql : {
           "INSERT INTO PRODUTO (CODIGO, DESCRICAO, UNIDADE) VALUES (1, 'FEIJAO', 'KG')",
           "INSERT INTO PRODUTO (CODIGO, DESCRICAO, UNIDADE) VALUES (2, 'ARROZ', 'UN')",
           "INSERT INTO VENDAS_MASTER (CODIGO, LOTE, FK_USUARIO, SITUACAO) VALUES (1, 10, 5, 'F')",
           "INSERT INTO VENDAS_MASTER (CODIGO, LOTE, FK_USUARIO, SITUACAO) VALUES (2, 10, 5, 'F')",
           "INSERT INTO VENDAS_MASTER (CODIGO, LOTE, FK_USUARIO, SITUACAO) VALUES (3, 10, 5, 'C')",
           "INSERT INTO VENDAS_MASTER (CODIGO, LOTE, FK_USUARIO, SITUACAO) VALUES (4, 11, 5, 'F')",
           "INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL) VALUES (1, 1, 1, 2, 10)",
           "INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL) VALUES (2, 2, 1, 1, 5)",
           "INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL) VALUES (3, 2, 2, 3, 9)",
           "INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL) VALUES (4, 3, 2, 7, 21)",
           "INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL) VALUES (5, 4, 2, 1, 3)",
           "INSERT INTO FORMA_PAGAMENTO (CODIGO, TIPO, USA_TEF, USA_SUPERTEF) VALUES (1, 'C', 'S', NULL)",
           "INSERT INTO FORMA_PAGAMENTO (CODIGO, TIPO, USA_TEF, USA_SUPERTEF) VALUES (2, 'D', NULL, NULL)",
           "INSERT INTO FORMA_PAGAMENTO (CODIGO, TIPO, USA_TEF, USA_SUPERTEF) VALUES (3, 'P', 'N', 'S')",
           "INSERT INTO VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR, TIPO) VALUES (1, 1, 1, 10, 'C')",
           "INSERT INTO VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR, TIPO) VALUES (2, 2, 2, 14, 'D')",
           "INSERT INTO VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR, TIPO) VALUES (3, 2, 1, 0, 'C')",
           "INSERT INTO VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR, TIPO) VALUES (4, 3, 3, 5, 'P')",
           "INSERT INTO VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR, TIPO) VALUES (5, 4, 1, 3, 'D')",
           "INSERT INTO VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR, TIPO) VALUES (6, 4, 2, 3, 'A')",
           // The till summary's staging lines of two shifts.
           "INSERT INTO RESUMO_CAIXA (CODIGO, LOTE, USUARIO, FLAG, HISTORICO, ENTRADA, SAIDA) "
           "VALUES (1, 10, 5, 'A', 'VENDA', 45, 0)",
           "INSERT INTO RESUMO_CAIXA (CODIGO, LOTE, USUARIO, FLAG, HISTORICO, ENTRADA, SAIDA) "
           "VALUES (2, 11, 5, 'A', 'VENDA', 3, 0)",
       })
    exec(QString::fromLatin1(sql));
  writeBancoIni();
  abrirDados();
  db::Query q(*Dados->Conexao);
  QString msg = QStringLiteral("antiga");
  ASSERT_TRUE(CarregarResumoCaixa(1, 10, 5, q, msg)) << msg.toStdString();
  EXPECT_EQ(msg, QString());
  QStringList linhas;
  for (q.First(); !q.Eof(); q.Next())
    linhas << QStringLiteral("%1 %2 %3 %4")
                  .arg(q.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                       q.FieldByName(QStringLiteral("UNIDADE")).AsString())
                  .arg(q.FieldByName(QStringLiteral("QTD")).AsFloat())
                  .arg(q.FieldByName(QStringLiteral("TOTAL")).AsFloat());
  EXPECT_EQ(linhas, (QStringList{QStringLiteral("ARROZ UN 3 9"), QStringLiteral("FEIJAO KG 3 15")}));
  ASSERT_TRUE(CarregarResumoCaixa(0, 10, 5, q, msg)) << msg.toStdString();
  EXPECT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName(QStringLiteral("ENTRADA")).AsFloat(), 45);
  EXPECT_FALSE(CarregarResumoCaixa(1, 99, 5, q, msg));
  EXPECT_EQ(msg, QStringLiteral("Não exite dados Para Exibir!!"));
  q.Close();
  exec(QStringLiteral("DROP TABLE RESUMO_CAIXA"));
  EXPECT_FALSE(CarregarResumoCaixa(0, 10, 5, q, msg));
  EXPECT_TRUE(msg.startsWith(QStringLiteral("Erro ao executar consulta: "))) << msg.toStdString();
  EXPECT_THROW(CarregarResumoCaixa(2, 10, 5, q, msg), Exception);

  const struct {
    int venda;
    const char *flag;
    bool tef;
  } casos[] = {
      {1, "S", true},  {1, "N", false}, {1, "", false}, {2, "S", false}, // TEF form only with a zero value
      {3, "S", true},                                                    // super TEF
      {4, "S", false},                                                   // TEF form paid with type D
      {9, "S", false},
  };
  for (const auto &c : casos)
    EXPECT_EQ(VendaPagaComTEF(c.venda, QString::fromLatin1(c.flag)), c.tef) << c.venda << c.flag;
}

} // namespace
