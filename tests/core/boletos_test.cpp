// Bank-slip routines on a migrated database against the fake bank: the title
// from the customer and the slip settings, the registration and its report,
// the PDF and the manager row; a refusal leaves neither PDF nor row.
#include "esquemacore.h"

#include "core/boletos.h"

#include "fakes/fakebanco.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class BoletoTest : public CoreDbTest {
protected:
  void SetUp() override {
    CoreDbTest::SetUp();
    msgs = std::make_unique<ui::testing::ScriptedMessages>();
    pasta = pastaTmp.path() + QLatin1Char('/');
    exec("INSERT INTO EMPRESA (CODIGO, FANTASIA) VALUES (1, 'LOJA')");
    exec(
        "INSERT INTO PESSOA (CODIGO, RAZAO, CNPJ, ENDERECO, NUMERO, BAIRRO, MUNICIPIO, UF, CEP) VALUES "
        "(5, 'CLIENTE BOM LTDA', '12.345.678/0001-95', 'RUA A', '10', 'CENTRO', 'BELO HORIZONTE', 'MG', '30.140-071')");
    exec("INSERT INTO PESSOA (CODIGO, RAZAO, CNPJ) VALUES (6, 'SEM DOCUMENTO', '')");
    dm.VORuBoleto.Configuracoes.WebService.URL = banco.url();
    dm.VORuBoleto.Banco.Numero = "077";
  }
  void TearDown() override {
    msgs.reset();
    CoreDbTest::TearDown();
  }
  TContextoBoleto ctx() { return {conn(), 1, pasta}; }
  bool inclui(int cliente, const QString &doc, double valor, QString &cb, const QString &i1 = {},
              const QString &i2 = {}, const QString &dtJuros = {}) {
    return IncluiBoleto(ctx(), dm, cliente, QDate(2027, 1, 10), doc, valor, 0, 0, 0, 0, dtJuros, "", "", "", i1, i2,
                        QDate(2026, 12, 31), cb);
  }
  // The NF-e instalment's calling order: include, register, render, record.
  QString emite(int cliente, double valor) {
    ZerarListaBoleto(dm);
    QString cb;
    if (!inclui(cliente, "#000000123", valor, cb)) return "inclusao";
    if (!RegistraBoleto(ctx(), dm)) return "registro";
    QString path, erro;
    GerarBoleto(ctx(), dm, path, erro, false);
    if (!erro.isEmpty()) return erro;
    GravarNoGerenciadorBoleto(ctx(), dm, "NFeFatura", path, 0, 77, cb);
    return path;
  }
  int pdfs() {
    return QDir(pasta + "Boleto/" + QDate::currentDate().toString("MMyyyy")).entryList({"*.pdf"}, QDir::Files).size();
  }

  fakes::FakeBanco banco;
  QTemporaryDir pastaTmp;
  QString pasta;
  TdmBoleto dm;
  std::unique_ptr<ui::testing::ScriptedMessages> msgs;
};

TEST_F(BoletoTest, ARegisteredSlipWritesItsPdfReportAndManagerRow) {
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::blue);
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  {
    db::Query q(conn());
    q.SetSQL("UPDATE EMPRESA SET LOGOMARCA = :L WHERE CODIGO = 1");
    q.ParamByName("L").SetAsBlob(png);
    q.ExecSQL();
    conn().Commit();
  }
  const QString path = emite(5, 150.5);
  EXPECT_EQ(dm.VORuBoleto.ListadeBoletos.front()->ArquivoLogoEmp, pasta + "voru_logo.jpg");
  QFile logo(pasta + "voru_logo.jpg");
  ASSERT_TRUE(logo.open(QIODevice::ReadOnly));
  EXPECT_EQ(logo.readAll(), png);
  const QString esperado =
      pasta + "Boleto/" + QDate::currentDate().toString("MMyyyy") + "/Boleto_#000000123_10012027_12345678000195.pdf";
  ASSERT_EQ(path.toStdString(), esperado.toStdString());
  QFile pdf(path);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(4) == "%PDF");
  EXPECT_EQ(valor("SELECT CODIGO || '|' || NUMERO_DOCUMENTO || '|' || VENCIMENTO || '|' || DATA_DOCUMENTO || '|' || "
                  "VALOR_DOCUMENTO || '|' || SACADO_NOME_SACADO || '|' || SACADO_CNPJCPF || '|' || SACADO_CEP || '|' "
                  "|| SACADO_CIDADE || '|' || INSTRUCAO1 || INSTRUCAO2 || '|' || FK_NFE_FATURA || '|' || FK_CRECEBER "
                  "|| '|' || COALESCE(STATUS, '-') || '|' || COALESCE(RETORNO_WEB_SERVICE, '-') || '|' || "
                  "CHAR_LENGTH(LINHA_DIGITAVEL) || '|' || PATH_PDF_BOLETO FROM BOLETO_GERENCIADOR")
                .toStdString(),
            QString("1|#000000123|2027-01-10|2026-12-31|150.500|CLIENTE BOM LTDA|12345678000195|30140071|"
                    "BELO HORIZONTE|0000|77|0|-|-|44|" +
                    esperado)
                .toStdString());
  QFile rel(pasta + "Boleto/RetornoRegistro.txt");
  ASSERT_TRUE(rel.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(rel.readAll());
  EXPECT_TRUE(texto.startsWith("Cod_Retorno=0\r\nMsg_Retorno=Registrado\r\nOri_Retorno=\r\nHTTP_Result=200\r\nJSON={"));
  EXPECT_TRUE(texto.contains("\r\nHEADER\r\nVersao=1.2\r\n"));
  EXPECT_TRUE(texto.contains("Operacao=INCLUI_BOLETO\r\n"));
  EXPECT_TRUE(texto.contains("Data_Hora=31/12/2026 10:20:30\r\n"));
  EXPECT_TRUE(texto.contains("\r\nTITULO_RETORNO\r\nvencimento_titulo=10/01/2027\r\n"));
  EXPECT_TRUE(texto.contains("local_pagamento=PAGAVEL EM QUALQUER BANCO\r\n"));
}

TEST_F(BoletoTest, ARefusalWritesNeitherPdfNorManagerRow) {
  EXPECT_EQ(emite(6, 10).toStdString(), "registro");
  EXPECT_EQ(pdfs(), 0);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM BOLETO_GERENCIADOR"), "0");
  QFile rel(pasta + "Boleto/RetornoRegistro.txt");
  ASSERT_TRUE(rel.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(rel.readAll());
  EXPECT_TRUE(texto.contains("HTTP_Result=400\r\n"));
  EXPECT_TRUE(texto.contains("[Rejeicao0]\r\nCampo=pagador.cpfCnpj\r\nCodigo=400\r\n"));
  EXPECT_FALSE(texto.contains("TITULO_RETORNO"));
  // Rendering an empty list reports through the error text, without a box.
  ZerarListaBoleto(dm);
  QString path, erro;
  GerarBoleto(ctx(), dm, path, erro, false);
  EXPECT_EQ(erro.toStdString(), "Falha ao Gerar Boleto.\r\nFalha: \r\nNenhum boleto na lista.");
  EXPECT_TRUE(path.isEmpty());
}

TEST_F(BoletoTest, AnHttpStatusAbove299FailsEvenWithoutRejections) {
  banco.forcaStatus(300);
  EXPECT_EQ(emite(5, 10).toStdString(), "registro");
  EXPECT_EQ(valor("SELECT COUNT(*) FROM BOLETO_GERENCIADOR"), "0");
  banco.forcaStatus(299);
  EXPECT_TRUE(QFile::exists(emite(5, 10)));
  EXPECT_EQ(valor("SELECT COUNT(*) FROM BOLETO_GERENCIADOR"), "1");
}

TEST_F(BoletoTest, AnUnknownCustomerIsAnError) {
  msgs->expectError("Falha ao incluir Boleto.\r\nFalha: \r\nCliente 99 não encontrado.");
  QString cb;
  EXPECT_FALSE(inclui(99, "1", 10, cb));
  EXPECT_TRUE(cb.isEmpty());
  EXPECT_TRUE(dm.VORuBoleto.ListadeBoletos.empty());
}

TEST_F(BoletoTest, TransportFailureIsReportedAndFalse) {
  dm.VORuBoleto.Configuracoes.WebService.URL = "http://127.0.0.1:1/x";
  dm.VORuBoleto.Configuracoes.WebService.TimeOutMs = 2000;
  msgs->expectError("Falha ao registrar Boleto.\r\nFalha: \r\n");
  EXPECT_EQ(emite(5, 10).toStdString(), "registro");
}

struct CasoParametros {
  const char *nome;
  const char *sql; // slip settings of company 1
  const char *especie;
  bool aceite;
  boleto::TACBrBolLayOut layout;
  int detalhes;
};

class BoletoParametros : public BoletoTest, public ::testing::WithParamInterface<CasoParametros> {};

TEST_P(BoletoParametros, TitleTakesTheCompanySettings) {
  const CasoParametros &c = GetParam();
  if (*c.sql) exec(QString::fromUtf8(c.sql));
  QString cb;
  ASSERT_TRUE(inclui(5, "DOC-1", 99.9, cb, " 5", "123", "15/01/2027"));
  ASSERT_EQ(dm.VORuBoleto.ListadeBoletos.size(), 1u);
  const boleto::TVORuTitulo &t = *dm.VORuBoleto.ListadeBoletos.front();
  EXPECT_EQ(t.EspecieDoc, c.especie);
  EXPECT_EQ(t.Aceite == boleto::atSim, c.aceite);
  EXPECT_EQ(dm.VORuBoletoReport.LayOut, c.layout);
  EXPECT_EQ(t.Detalhamento.size(), c.detalhes);
  if (c.detalhes == 2) {
    EXPECT_EQ(t.Detalhamento.at(0), "Referente ao documento DOC-1 com vencimento em 10/01/2027");
    EXPECT_EQ(t.Detalhamento.at(1), "Valor do documento: R$ 99,90");
  }
  EXPECT_EQ(t.Instrucao1, "50");
  EXPECT_EQ(t.Instrucao2, "12");
  EXPECT_EQ(t.DataMoraJuros, QDate(2027, 1, 15));
  EXPECT_FALSE(t.DataDesconto.isValid());
  EXPECT_EQ(t.OcorrenciaOriginal.Tipo, boleto::toRemessaBaixar);
  EXPECT_EQ(t.CodigoMoraJuros, boleto::cjIsento);
  EXPECT_EQ(t.TipoPagamento, boleto::tpNao_Aceita_Valor_Divergente);
  EXPECT_EQ(t.QtdePagamentoParcial, 1);
  EXPECT_EQ(t.Sacado.CNPJCPF, "12345678000195");
  EXPECT_EQ(cb.size(), 44);
  EXPECT_EQ(cb, dm.VORuBoleto.Banco.MontarCodigoBarras(t));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, BoletoParametros,
    ::testing::Values(
        CasoParametros{"SemParametros", "", "DM", false, boleto::lPadrao, 0},
        CasoParametros{"ParametrosAceiteSimMinusculoNaoAceita",
                       "INSERT INTO BOLETO_PARAMETROS (CODIGO, FK_EMPRESA, ESPECIE_DOCTO, ACEITE, LAYOUT) VALUES "
                       "(1, 1, 'DS', 'Sim', 'LFATURADETAL')",
                       "DS", false, boleto::lFaturaDetal, 2},
        CasoParametros{"ParametrosAceiteSIM",
                       "INSERT INTO BOLETO_PARAMETROS (CODIGO, FK_EMPRESA, ESPECIE_DOCTO, ACEITE, LAYOUT) VALUES "
                       "(1, 1, 'DM', 'SIM', 'lNaoExiste')",
                       "DM", true, boleto::lPadrao, 0},
        CasoParametros{"CbrConfigSimMinusculoAceita",
                       "INSERT INTO CBR_CONFIG (CODIGO, ID_EMPRESA, ESPECIEDOC, COBACEITE, LAYOUT_IMPRESSAO) VALUES "
                       "(1, 1, ' ', 'sim', 6)",
                       "DM", true, boleto::lFaturaDetal, 2},
        CasoParametros{"CbrConfigLayoutForaDaFaixa",
                       "INSERT INTO CBR_CONFIG (CODIGO, ID_EMPRESA, ESPECIEDOC, COBACEITE, LAYOUT_IMPRESSAO) VALUES "
                       "(1, 1, 'NP', 'N', 11)",
                       "NP", false, boleto::lPadrao, 0}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(BoletoTest, ManagerKeysAreReservedAndFollowTheLargest) {
  exec("INSERT INTO BOLETO_GERENCIADOR (CODIGO) VALUES (41)");
  ZerarListaBoleto(dm);
  QString cb;
  ASSERT_TRUE(inclui(5, "1", 10, cb));
  GravarNoGerenciadorBoleto(ctx(), dm, "NFeFatura", "x.pdf", 3, 0, cb);
  GravarNoGerenciadorBoleto(ctx(), dm, "NFeFatura", "y.pdf", 3, 0, cb);
  EXPECT_EQ(valor("SELECT LIST(CODIGO, ',') FROM (SELECT CODIGO FROM BOLETO_GERENCIADOR ORDER BY CODIGO)"), "41,42,43");
  // A key handed out and then freed is not handed out again.
  exec("DELETE FROM BOLETO_GERENCIADOR WHERE CODIGO = 43");
  GravarNoGerenciadorBoleto(ctx(), dm, "NFeFatura", "z.pdf", 3, 0, cb);
  EXPECT_EQ(valor("SELECT MAX(CODIGO) FROM BOLETO_GERENCIADOR"), "44");
}

TEST_F(BoletoTest, EmptyManagerTableStartsAtOneAndSettingsFileIsRead) {
  QFile ini(pasta + "tarvendo_Boleto.ini");
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[Banco]\nNumero=341\n[Cedente]\nAgencia=1234\nConta=55555\n[WebService]\nURL=" + banco.url().toUtf8() +
            "\n");
  ini.close();
  dm.VORuBoleto.Configuracoes.WebService.URL.clear();
  CarregarParametrosBoleto(ctx(), dm, "/opt/x/tarvendo.bin");
  EXPECT_EQ(dm.VORuBoleto.Banco.Numero, "341");
  EXPECT_EQ(dm.VORuBoleto.Configuracoes.WebService.URL, banco.url());
  EXPECT_EQ(dm.VORuBoleto.VORuBoletoFC, &dm.VORuBoletoReport);
  EXPECT_EQ(dm.VORuBoleto.Configuracoes.Arquivos.PathGravarRegistro, pasta + "Boleto/Logs");
  const QString path = emite(5, 10);
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(valor("SELECT CODIGO FROM BOLETO_GERENCIADOR"), "1");
  EXPECT_FALSE(QDir(pasta + "Boleto/Logs").entryList(QDir::Files).isEmpty());
}

TEST(BoletoTextos, DigitsAndInstructions) {
  EXPECT_EQ(SoNumero("12.345-6/a"), "123456");
  EXPECT_EQ(InstrucaoBoleto(""), "00");
  EXPECT_EQ(InstrucaoBoleto("5"), "50");
  EXPECT_EQ(InstrucaoBoleto(" 123 "), "12");
}

} // namespace
