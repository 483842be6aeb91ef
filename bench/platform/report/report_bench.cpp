// A 50-page list report from 5,000 rows to PDF: layout, then the PDF file.
#include "platform/report/datasource.h"
#include "platform/report/report.h"
#include "platform/report/templatereader.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const char *const ListTemplate = R"T(report name="RelProdutos"
page size=A4 margins=10,8,10,8
band pageheader height=8
  text x=0 y=0 w=190 h=6 size=11 bold "Relação de produtos"
band columnheader height=4
  text x=0 y=0 w=20 h=4 size=6 bold "Código"
  text x=22 y=0 w=100 h=4 size=6 bold "Descrição"
  text x=125 y=0 w=15 h=4 size=6 bold align=right "Qtde"
  text x=142 y=0 w=22 h=4 size=6 bold align=right "Unitário"
  text x=166 y=0 w=24 h=4 size=6 bold align=right "Total"
band detail source=produtos height=2.6
  text x=0 y=0 w=20 h=2.6 size=6 "[CODIGO]"
  text x=22 y=0 w=100 h=2.6 size=6 "[DESCRICAO]"
  text x=125 y=0 w=15 h=2.6 size=6 align=right "[QTDE:0.000]"
  text x=142 y=0 w=22 h=2.6 size=6 align=right "[UNITARIO:#,##0.00]"
  text x=166 y=0 w=24 h=2.6 size=6 align=right "[TOTAL:#,##0.00]"
band summary height=6
  text x=100 y=1 w=90 h=5 bold align=right "Total: [SUM(TOTAL):#,##0.00]"
band pagefooter height=5
  text x=0 y=0 w=190 h=4 size=7 align=right "Página [Page] de [Pages]"
)T";

std::unique_ptr<report::ListDataSource> products(int rows) {
  auto src = std::make_unique<report::ListDataSource>(QStringList{QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                                                                  QStringLiteral("QTDE"), QStringLiteral("UNITARIO"),
                                                                  QStringLiteral("TOTAL")});
  for (int i = 1; i <= rows; ++i) {
    const Currency unit = Currency::fromScaled(qint64(i % 977) * 37 + 99, 2);
    const Currency qty = Currency::fromScaled(qint64(i % 13 + 1) * 250, 3);
    src->AppendRow({QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                    QStringLiteral("Produto de teste número %1 com descrição média").arg(i), qty, unit, qty * unit});
  }
  return src;
}

void ListReportToPdf(benchmark::State &state) {
  const auto src = products(5000);
  report::Report rel(report::parseTemplate(ListTemplate));
  rel.setDataSource(QStringLiteral("produtos"), src.get());
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("lista.pdf"));
  int pages = 0;
  for (auto _ : state) {
    const report::Document doc = rel.prepare();
    doc.savePdf(file);
    pages = doc.pageCount();
  }
  state.counters["pages"] = pages;
  state.counters["s_per_page"] =
      benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["pdf_kb"] = double(QFileInfo(file).size()) / 1024;
}
BENCHMARK(ListReportToPdf)->Unit(benchmark::kMillisecond);

void ListReportLayoutOnly(benchmark::State &state) {
  const auto src = products(5000);
  report::Report rel(report::parseTemplate(ListTemplate));
  rel.setDataSource(QStringLiteral("produtos"), src.get());
  for (auto _ : state)
    benchmark::DoNotOptimize(rel.prepare().pageCount());
}
BENCHMARK(ListReportLayoutOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
