// The ICMS revenue codes per state and their display form.
#include "core/spedcodigosreceita.h"

#include <gtest/gtest.h>

TEST(CodigosReceita, OnlyGoiasHasAListKeptInItsOrderWithItsLeadingZeros) {
  const QList<TCodigoReceita> go = CodigosReceitaDaUF(QStringLiteral("  go "));
  ASSERT_EQ(go.size(), 36);
  EXPECT_EQ(go.first().Codigo, QStringLiteral("041"));
  EXPECT_EQ(go.last().Codigo, QStringLiteral("5079"));
  EXPECT_EQ(go[10].Codigo, QStringLiteral("108"));
  EXPECT_EQ(go[10].Descricao, QStringLiteral("ICMS normal"));
  for (const char *uf : {"SP", "", "G O", "GOI"}) EXPECT_TRUE(CodigosReceitaDaUF(QString::fromLatin1(uf)).isEmpty()) << uf;
}

TEST(CodigosReceita, DisplayForm) {
  const struct {
    const char *codigo, *descricao, *esperado;
  } casos[] = {{"108", "ICMS normal", "108 - ICMS normal"},
               {" 108 ", "  ICMS normal ", "108 - ICMS normal"},
               {"400", "", "400"},
               {"400", "   ", "400"},
               {"", "ICMS normal", ""},
               {"  ", "", ""}};
  for (const auto &c : casos)
    EXPECT_EQ(FormatarCodigoReceita(QString::fromLatin1(c.codigo), QString::fromLatin1(c.descricao)),
              QString::fromLatin1(c.esperado))
        << c.codigo << "|" << c.descricao;
}
