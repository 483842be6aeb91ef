// The printed-layout base: number formats, PDF folder and name, limits.
#include "dfe/core/vorudfereport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

using dfe::TVORuDFeReport;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

TEST(DFeReport, FormatosDeNumero) {
  TVORuDFeReport r;
  QLocale local;
  local.setNumberOptions(QLocale::OmitGroupSeparator);
  struct Caso {
    double valor;
    bool forcar;
    QString esperado;
  };
  const Caso casos[] = {
      {3, false, QStringLiteral("3")},
      {3, true, QStringLiteral("3,00")},
      {1234.5, false, QStringLiteral("1.234,50")},
      {-2, false, local.toString(-2.0, 'g', 15)},
      {-2.5, false, local.toString(-2.5, 'g', 15)},
      {1234567.125, true, QStringLiteral("1.234.567,13")},
  };
  for (const Caso &c : casos) EXPECT_EQ(r.FormatarQuantidade(c.valor, c.forcar), c.esperado) << c.valor;

  r.CasasDecimais.setvUnCom(12);
  EXPECT_EQ(r.CasasDecimais.vUnCom(), 10);
  r.CasasDecimais.setqCom(-1);
  EXPECT_EQ(r.CasasDecimais.qCom(), 0);
  r.CasasDecimais.setAliquota(9);
  EXPECT_EQ(r.CasasDecimais.Aliquota(), 4);
  EXPECT_EQ(r.FormatarQuantidade(1234.5, true), QStringLiteral("1235"));
  EXPECT_EQ(r.FormatarValorUnitario(1.5), QStringLiteral("1,5000000000"));
  EXPECT_EQ(r.FormatarAliquota(18), QStringLiteral("18,0000"));

  r.CasasDecimais.Formato = dfe::tdetMascara;
  r.CasasDecimais.MaskqCom = QStringLiteral("0.000");
  r.CasasDecimais.MaskvUnCom = QString(); // counts as two decimals
  r.CasasDecimais.MaskAliquota = QStringLiteral(",0.0");
  EXPECT_EQ(r.FormatarQuantidade(12345.5), QStringLiteral("12345,500"));
  EXPECT_EQ(r.FormatarValorUnitario(12345.678), QStringLiteral("12.345,68"));
  EXPECT_EQ(r.FormatarAliquota(7.25), QStringLiteral("7,3"));
  EXPECT_EQ(TVORuDFeReport::MascaraDeCasas(0), QStringLiteral("0"));
  EXPECT_EQ(TVORuDFeReport::MascaraDeCasas(3), QStringLiteral(",0.000"));
}

TEST(DFeReport, PastaENomeDoPDF) {
  TVORuDFeReport r;
  const QString padrao = QDir::currentPath() + QStringLiteral("/pdf/");
  EXPECT_EQ(r.PathPDF(), QCoreApplication::instance() ? QCoreApplication::applicationDirPath() + "/pdf/" : padrao);

  r.setPathPDF(QStringLiteral("  /srv/notas/danfe.pdf "));
  EXPECT_EQ(r.PathPDF(), QStringLiteral("/srv/notas/"));
  EXPECT_EQ(r.NomeDocumento(), QStringLiteral("danfe.pdf"));

  r.setNomeDocumento(QStringLiteral("nota 12"));
  EXPECT_EQ(r.NomeDocumento(), QStringLiteral("nota 12.pdf"));
  r.setNomeDocumento(QStringLiteral("/outra/pasta/x.PDF"));
  EXPECT_EQ(r.NomeDocumento(), QStringLiteral("x.PDF"));
  EXPECT_EQ(r.PathPDF(), QStringLiteral("/outra/pasta/"));

  // Empty values change nothing.
  r.setPathPDF(QStringLiteral("  "));
  r.setNomeDocumento(QString());
  EXPECT_EQ(r.PathPDF(), QStringLiteral("/outra/pasta/"));
  EXPECT_EQ(r.NomeDocumento(), QStringLiteral("x.PDF"));

  r.setPathPDF(QStringLiteral("/sem/barra"));
  EXPECT_EQ(r.PathPDF(), QStringLiteral("/sem/barra/"));

  // A family's sub-folder, with its trailing separator.
  class Familia : public TVORuDFeReport {
  public:
    QString GetSeparadorPathPDF(const QString &p) const override { return p + QStringLiteral("12345678000195"); }
  } f;
  f.setPathPDF(QStringLiteral("/base"));
  EXPECT_EQ(f.PathPDF(), QStringLiteral("/base/"));
  f.UsaSeparadorPathPDF = true;
  EXPECT_EQ(f.PathPDF(), QStringLiteral("/base/12345678000195/"));

  r.setNumCopias(-3);
  EXPECT_EQ(r.NumCopias(), 1);
  r.setNumCopias(2);
  EXPECT_EQ(r.NumCopias(), 2);
  EXPECT_DOUBLE_EQ(r.MargemDireita, 5.1);
}

TEST(DFeReport, DestacarPalavra) {
  EXPECT_EQ(TVORuDFeReport::DestacarPalavra(QStringLiteral("TOTAL e total TOTAL"), QStringLiteral("TOTAL"),
                                            QStringLiteral("<n>")),
            QStringLiteral("<n>TOTAL</n> e total <n>TOTAL</n>"));
  EXPECT_EQ(TVORuDFeReport::DestacarPalavra(QStringLiteral("a b"), QStringLiteral("b"), QStringLiteral("<c><n>")),
            QStringLiteral("a <c><n>b</c></n>"));
}
