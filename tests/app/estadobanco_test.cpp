#include "principalfixture.h"

#include "app/estadobanco.h"
#include "app/principal.h"
#include "core/dados.h"
#include "core/execute.h"
#include "core/migracoes.h"
#include "core/migrador.h"
#include "registers/visualizadorhtml.h"

#include "platform/db/connection.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The viewer without a browser: the report goes to the "default program",
// which here only records the file.
class ArquivoAberto {
public:
  // abre: whether the default program starts for the file.
  explicit ArquivoAberto(bool abre = true) : abre_(abre), scope_(servicos()) {}
  const QString &arquivo() const { return arquivo_; }
  QString html() const {
    QFile f(arquivo_);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
  }

private:
  TServicosVisualizador servicos() {
    TServicosVisualizador s = ServicosVisualizadorPadrao();
    s.NavegadorDisponivel = [] { return false; };
    s.AbrirNoSistema = [this](const QString &a) {
      arquivo_ = a;
      return abre_;
    };
    return s;
  }
  bool abre_;
  QString arquivo_;
  TServicosVisualizadorScope scope_;
};

class EstadoBancoTest : public PrincipalTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return std::nullopt; }
  void TearDown() override {
    TfrmExecute::RecursoMigracoes() = QStringLiteral(":/MIGRACOES");
    PrincipalTest::TearDown();
  }
};

} // namespace

TEST_F(EstadoBancoTest, AFailedStepIsListedWithItsErrorAndCountedApart) {
  const QString script = QStringLiteral("--#migracao 20260101_01_tabela_a | Tabela A\n"
                                        "CREATE TABLE A (X INTEGER);\n"
                                        "\n"
                                        "--#migracao 20260101_02_coluna_errada | Coluna em tabela que nao existe\n"
                                        "ALTER TABLE NAO_EXISTE ADD Y INTEGER;\n"
                                        "\n"
                                        "--#migracao 20260101_03_tabela_c | Tabela C\n"
                                        "CREATE TABLE C (Z INTEGER);\n");
  const QString arquivo = writeFile(QStringLiteral("script.sql"), script.toUtf8());
  {
    TMigrador m(conn(), false);
    m.CarregarFonte(arquivo);
    m.Preparar();
    m.Executar();
    ASSERT_EQ(m.Erros(), 1);
  }
  writeFile(QStringLiteral("Banco.ini"), (QStringLiteral("[BD]\r\nUSER=SYSDBA\r\nPORT=3050\r\nIP=\r\nPath=") +
                                          databasePath() + QStringLiteral("\r\n"))
                                             .toUtf8());
  Dados = new TDados();
  TfrmExecute::RecursoMigracoes() = arquivo;

  ArquivoAberto aberto;
  MostrarEstadoBanco();
  ASSERT_FALSE(aberto.arquivo().isEmpty());
  EXPECT_TRUE(QFileInfo(aberto.arquivo()).fileName().startsWith(QStringLiteral("Estado_do_Banco_de_Dados")));
  const QString html = aberto.html();
  EXPECT_TRUE(html.contains(QStringLiteral("3 migrações na versão instalada  |  aplicadas: 2  |  pendentes: 0  |  "
                                           "com erro: 1")))
      << qPrintable(html);
  EXPECT_TRUE(html.contains(QStringLiteral("Banco em dia: nenhuma migração pendente.")));
  EXPECT_TRUE(html.contains(QStringLiteral("1 migração(ões) FALHOU/FALHARAM - serão tentadas de novo no próximo login. "
                                           "Veja a coluna Erro.")));
  EXPECT_FALSE(html.contains(QStringLiteral("ÓRFÃO")));
  // The failed step's row carries its state and the engine's own text.
  const qsizetype linha = html.indexOf(QStringLiteral("20260101_02_coluna_errada"));
  ASSERT_GE(linha, 0);
  const QString resto = html.mid(linha, html.indexOf(QStringLiteral("</tr>"), linha) - linha);
  const QString celulas = html.mid(html.lastIndexOf(QStringLiteral("<tr>"), linha), 400);
  EXPECT_TRUE(celulas.contains(QStringLiteral(">ERRO<"))) << qPrintable(celulas);
  EXPECT_TRUE(resto.contains(QStringLiteral("NAO_EXISTE"))) << qPrintable(resto);
}

TEST_F(EstadoBancoTest, NoRowsTellsThatTheScriptWasNotBuiltIn) {
  msgs->expectWarning(QStringLiteral("Nao foi possivel ler a fonte de migracoes deste executavel."));
  ArquivoAberto aberto;
  MostrarEstadoBanco(QList<TLinhaEstado>{});
  EXPECT_TRUE(aberto.arquivo().isEmpty());
}

TEST_F(EstadoBancoTest, WithNeitherBrowserNorDefaultProgramTheUserIsToldWhereTheReportIsSaved) {
  const QString arquivo = writeFile(QStringLiteral("script.sql"),
                                    "--#migracao 20260101_01_tabela_a | Tabela A\nCREATE TABLE A (X INTEGER);\n");
  {
    TMigrador m(conn(), false);
    m.CarregarFonte(arquivo);
    m.Preparar();
    m.Executar();
  }
  writeFile(QStringLiteral("Banco.ini"), (QStringLiteral("[BD]\r\nUSER=SYSDBA\r\nPORT=3050\r\nIP=\r\nPath=") +
                                          databasePath() + QStringLiteral("\r\n"))
                                             .toUtf8());
  Dados = new TDados();
  TfrmExecute::RecursoMigracoes() = arquivo;

  msgs->expectWarning(QStringLiteral("Não foi possível exibir o relatório"));
  ArquivoAberto aberto(false);
  MostrarEstadoBanco();
  ASSERT_FALSE(aberto.arquivo().isEmpty());
  ASSERT_EQ(msgs->shown().size(), 1);
  EXPECT_TRUE(msgs->shown()[0].text.endsWith(QStringLiteral("O relatório foi salvo em:\r\n") + aberto.arquivo()))
      << msgs->shown()[0].text.toStdString();
  EXPECT_TRUE(QFileInfo::exists(aberto.arquivo()));
}
