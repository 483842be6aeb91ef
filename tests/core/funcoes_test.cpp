#include "core/funcoes.h"

#include "qtprint.h"
#include <QTime>
#include <cmath>

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(Truncar, CutsTowardZeroToTheGivenDecimals) {
  const struct {
    double valor;
    int casas;
    double esperado;
  } casos[] = {
      {2.999, 2, 2.99},
      {-2.999, 2, -2.99},
      {2.999, 7, 2.99},
      {2.999, 0, 2.99},
      {1.23456, 1, 1.2},
      {1.23456, 3, 1.234},
      {1.23456, 4, 1.2345},
      {-1.23456, 4, -1.2345},
      {0.29, 2, 0.29},
      {1.15, 2, 1.15},
      {4.35, 1, 4.3},
      {10, 2, 10},
      {0, 3, 0},
      {123456.789, 2, 123456.78},
  };
  for (const auto &c : casos)
    EXPECT_DOUBLE_EQ(Truncar(c.valor, c.casas), c.esperado) << c.valor << " " << c.casas;
}

TEST(Truncar, AnswersZeroWhenItCannotCompute) {
  EXPECT_EQ(Truncar(std::numeric_limits<double>::quiet_NaN(), 2), 0);
  EXPECT_EQ(Truncar(std::numeric_limits<double>::infinity(), 2), 0);
  EXPECT_EQ(Truncar(-std::numeric_limits<double>::infinity(), 3), 0);
}

TEST(TBRound, RoundsHalfAwayFromZeroIgnoringBinaryNoise) {
  const struct {
    double valor;
    int casas;
    double esperado;
  } casos[] = {
      {2.675, 2, 2.68}, {-2.675, 2, -2.68}, {-2.5, 0, -3},      {2.5, 0, 3},        {2.4999, 0, 2},
      {-2.4999, 0, -2}, {1.005, 2, 1.01},   {0.125, 2, 0.13},   {1.2344, 3, 1.234}, {1.2345, 3, 1.235},
      {10, 2, 10},      {0, 2, 0},          {-0.005, 2, -0.01}, {0.0049, 2, 0},
  };
  for (const auto &c : casos)
    EXPECT_DOUBLE_EQ(TBRound(c.valor, c.casas), c.esperado) << c.valor << " " << c.casas;
}

TEST(TextChecks, DigitsAndLetters) {
  const struct {
    QString texto;
    bool numero;
    bool letra;
  } casos[] = {
      {QString(), true, false},
      {QStringLiteral("0123456789"), true, false},
      {QStringLiteral("12a"), false, false},
      {QStringLiteral("1 2"), false, false},
      {QStringLiteral("-12"), false, false},
      {QStringLiteral("1,5"), false, false},
      {QStringLiteral("١٢"), false, false}, // digits of another script are not 0-9
      {QStringLiteral("abc"), false, true},
      {QStringLiteral("ABCxyz"), false, true},
      {QStringLiteral("Ação"), false, false},
      {QStringLiteral("AB C"), false, false},
      {QStringLiteral("A1"), false, false},
  };
  for (const auto &c : casos) {
    EXPECT_EQ(EhNumero(c.texto), c.numero) << c.texto.toStdString();
    EXPECT_EQ(EhSoNumero(c.texto), c.numero) << c.texto.toStdString();
    EXPECT_EQ(EhLetra(c.texto), c.letra) << c.texto.toStdString();
  }
  // The whole text is checked whatever its length.
  EXPECT_TRUE(EhNumero(QString(5000, u'7')));
  EXPECT_FALSE(EhNumero(QString(5000, u'7') + u'x'));
}

TEST(TextFormatting, LimpaStringAndFormataCPFCNPJ) {
  EXPECT_EQ(LimpaString(QStringLiteral("12.345.678/0001-90, x")), QStringLiteral("12345678000190 x"));
  const struct {
    QString valor;
    QString esperado;
  } casos[] = {
      {QStringLiteral("12345678000190"), QStringLiteral("12.345.678/0001-90")},
      {QStringLiteral("12345678901"), QStringLiteral("123.456.789-01")},
      {QStringLiteral("12345678901 "), QString()}, // 12 characters
      {QStringLiteral("1234567890"), QString()},
      {QStringLiteral("              "), QString()}, // 14 blanks
      {QString(), QString()},
      {QStringLiteral("ABCDEFGHIJKLMN"), QStringLiteral("AB.CDE.FGH/IJKL-MN")}, // the layout only
  };
  for (const auto &c : casos)
    EXPECT_EQ(FormataCPFCNPJ(c.valor), c.esperado) << c.valor.toStdString();
}

TEST(TextFormatting, SpacesAndAlinha) {
  EXPECT_EQ(Spaces(3), QStringLiteral("   "));
  EXPECT_EQ(Spaces(0), QString());
  EXPECT_EQ(Spaces(-2), QString());
  const struct {
    QString texto;
    int total;
    bool lado;
    QString esperado;
  } casos[] = {
      {QStringLiteral("12,50"), 8, true, QStringLiteral("   12,50")},
      {QStringLiteral("ARROZ"), 8, false, QStringLiteral("ARROZ   ")},
      {QStringLiteral("FEIJÃO"), 6, false, QStringLiteral("FEIJÃO")},
      {QStringLiteral("MACARRÃO"), 4, true, QStringLiteral("MACARRÃO")},
      {QString(), 2, true, QStringLiteral("  ")},
  };
  for (const auto &c : casos)
    EXPECT_EQ(Alinha(c.texto, c.total, c.lado), c.esperado) << c.texto.toStdString();
}

TEST(Helpers, IfThenVariantAndTimeDifference) {
  EXPECT_EQ(IfThenVariant(true, 1, QStringLiteral("b")), QVariant(1));
  EXPECT_EQ(IfThenVariant(false, 1, QStringLiteral("b")), QVariant(QStringLiteral("b")));
  const struct {
    QTime inicio, fim;
    int tempo;
    bool esperado;
  } casos[] = {
      {QTime(10, 0), QTime(10, 8), 10, true},      // 8 >= 10 - 2
      {QTime(10, 0), QTime(10, 7, 59), 10, false}, // 7 whole minutes
      {QTime(10, 8), QTime(10, 0), 10, true},      // order does not matter
      {QTime(10, 0), QTime(10, 0), 2, true},       {QTime(10, 0), QTime(10, 0), 3, false},
  };
  for (const auto &c : casos)
    EXPECT_EQ(VerificarDiferencaTempo(c.inicio, c.fim, c.tempo), c.esperado)
        << c.inicio.toString().toStdString() << " " << c.fim.toString().toStdString();
}

} // namespace
