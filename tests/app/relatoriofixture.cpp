#include "relatoriofixture.h"

#include "app/exiberelatorio.h"
#include "core/dados.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "platform/ui/actions.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

void RelatorioTest::SetUp() {
  DbTest::SetUp();
  setProgramFolder(dir());
  QDir().mkpath(path(QStringLiteral("Relatorio")));
  writeFile(QStringLiteral("Banco.ini"),
            (QStringLiteral("[BD]\r\nUSER=SYSDBA\r\nPORT=3050\r\nIP=\r\nPath=") + databasePath() + QStringLiteral("\r\n"))
                .toUtf8());
  executa(QStringLiteral("INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CIDADE, CNPJ, IE) VALUES "
                         "(1, 'ZETA COMERCIO LTDA', 'MERCEARIA BOA VISTA', 'RECIFE', '11222333000181', '')"));
  executa(QStringLiteral("INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CIDADE, CNPJ, IE) VALUES "
                         "(2, 'ALFA PAES LTDA', 'PADARIA CENTRAL', 'FORTALEZA', '33444555000172', '')"));
  msgs = std::make_unique<ui::testing::ScriptedMessages>();
  Dados = new TDados();
  Dados->qryEmpresa->Close();
  Dados->qryEmpresa->Open();
  Dados->qryEmpresa->Locate(QStringLiteral("CODIGO"), qint64(1));
  Dados->idEmpresa = 1;
  exibirAnterior = ExibirRelatorio();
  ExibirRelatorio() = [this](const report::Document &doc) {
    const QString arquivo = path(QStringLiteral("rel%1.pdf").arg(pdfs.size()));
    doc.savePdf(arquivo);
    pdfs.push_back(arquivo);
    // A folder to keep the reports in, to look at them after the run.
    const QString guardar = qEnvironmentVariable("TARVENDO_TEST_RELATORIOS");
    if (!guardar.isEmpty())
      QFile::copy(arquivo, guardar + QLatin1Char('/') +
                               QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                               QStringLiteral("-%1.pdf").arg(pdfs.size()));
  };
}

void RelatorioTest::TearDown() {
  ExibirRelatorio() = exibirAnterior;
  delete Dados;
  Dados = nullptr;
  ui::setRightCheck({});
  msgs.reset();
  setProgramFolder(QCoreApplication::applicationDirPath());
  DbTest::TearDown();
}

void RelatorioTest::executa(const QString &sql) {
  db::Query q(conn());
  q.ExecSQL(sql);
  conn().Commit();
}

void RelatorioTest::instalaModelo(const QString &nome) {
  const QString origem = QStringLiteral(TARVENDO_RELATORIOS "/") + nome + QStringLiteral(".trep");
  QFile f(origem);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << origem.toStdString();
  writeFile(QStringLiteral("Relatorio/") + nome + QStringLiteral(".trep"), f.readAll());
}

QString RelatorioTest::textoDoRelatorio(int indice) {
  if (indice >= int(pdfs.size())) return {};
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfs[indice], QStringLiteral("-")});
  p.waitForFinished(10000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList RelatorioTest::linhasDoRelatorio(int indice) {
  QStringList r;
  for (QString l : textoDoRelatorio(indice).split(QLatin1Char('\n'))) {
    l = l.simplified();
    if (!l.isEmpty()) r << l;
  }
  return r;
}
