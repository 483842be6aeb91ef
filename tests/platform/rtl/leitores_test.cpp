// Text that comes from outside (typed values, INI files, document numbers)
// read without silent wrong results: each row is a case that once read
// wrong, beside the nearby cases that must keep working.
#include "platform/rtl/currency.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/inifile.h"
#include "platform/rtl/validador.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

} // namespace

TEST(LeituraDeValores, TextThatDoesNotFitIsRefused) {
  struct Row {
    const char *text;
    std::optional<std::int64_t> raw; // nullopt: EConvertError
  } rows[] = {
      {"922337203685478", std::nullopt},           // once wrapped to -922.337.203.685.477,16
      {"-999999999999999", std::nullopt},          // once wrapped to a positive value
      {"922337203685477,5808", std::nullopt},      // one past the largest
      {"922337203685477,58075", std::nullopt},     // rounds past the largest
      {"99999999999999999999999", std::nullopt},
      {"922337203685477,5807", kMax},
      {"-922337203685477,5808", kMin},
      {"0000000000000000012,5", 125000},           // leading zeros are no magnitude
      {"12R$34", std::nullopt},                    // once read as 1234
      {"10R$", std::nullopt},
      {"R$R$ 1", std::nullopt},
      {"R$ 1.234,56", 12345600},
      {"R$-0,01", -100},
      {"-R$ 0,50", -5000},
      {"١٢٣", std::nullopt},                        // Arabic-Indic digits
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.text);
    std::optional<std::int64_t> got;
    try {
      got = Currency::fromString(QString::fromUtf8(r.text)).raw();
    } catch (const EConvertError &) {
    }
    EXPECT_EQ(got, r.raw);
  }
  try {
    Currency::fromString(QStringLiteral("922337203685478"));
  } catch (const EConvertError &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Valor fora da faixa monetária: 922337203685478"));
  }
}

TEST(LeituraDeValores, EveryValueFormatsWithItsSign) {
  struct Row {
    std::int64_t raw;
    const char *format2;
    const char *fixed4;
  } rows[] = {
      {kMax, "922.337.203.685.477,58", "922337203685477.5807"}, // the largest once showed negative
      {kMin, "-922.337.203.685.477,58", "-922337203685477.5808"}, // its negation was undefined
      {kMax - 1, "922.337.203.685.477,58", "922337203685477.5806"},
      {-50, "-0,01", "-0.0050"},
      {0, "0,00", "0.0000"},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.raw);
    const Currency v = Currency::fromRaw(r.raw);
    EXPECT_EQ(v.format(2), QString::fromLatin1(r.format2));
    EXPECT_EQ(v.toFixed(4), QString::fromLatin1(r.fixed4));
    EXPECT_EQ(Currency::fromString(v.toString()), v);
  }
  EXPECT_EQ(Currency::fromRaw(kMin).scaled(0), -922337203685478);
  EXPECT_EQ(Currency::fromRaw(kMax).scaled(2), 92233720368547758);
}

class LeituraDeIni : public TempDirTest {};

TEST_F(LeituraDeIni, FilesReadAsWritten) {
  struct Row {
    const char *finding;
    QByteArray bytes;
    const char *section;
    const char *key;
    const char *value;
  } rows[] = {
      // A BOM followed by a byte that is not UTF-8 once kept the BOM as text and lost [BD].
      {"BOM then Windows-1252", "\xEF\xBB\xBF[BD]\r\nSENHA=s\xE9nha\r\n", "BD", "SENHA", "s\xC3\xA9nha"},
      {"BOM then UTF-8", "\xEF\xBB\xBF[BD]\nSENHA=s\xC3\xA9nha\n", "BD", "SENHA", "s\xC3\xA9nha"},
      // Only the first copy of a repeated section was read.
      {"repeated section", "[BD]\nIP=1.2.3.4\n[LOG]\nA=1\n[bd]\nSENHA=x\n", "BD", "SENHA", "x"},
      {"repeated section keeps the first", "[BD]\nIP=1.2.3.4\n[LOG]\nA=1\n[bd]\nSENHA=x\n", "BD", "IP", "1.2.3.4"},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.finding);
    const IniFile ini(writeFile("Banco.ini", r.bytes), false);
    EXPECT_EQ(ini.ReadString(QLatin1String(r.section), QLatin1String(r.key), QStringLiteral("?")),
              QString::fromUtf8(r.value));
  }
  // A repeated section is one section for every kind of access.
  IniFile ini(writeFile("Rep.ini", "[BD]\nIP=a\n[LOG]\n[BD]\nSENHA=x\n"), false);
  EXPECT_EQ(ini.ReadSections(), (QStringList{"BD", "LOG"}));
  EXPECT_EQ(ini.ReadSection("BD"), (QStringList{"IP", "SENHA"}));
  EXPECT_TRUE(ini.ValueExists("BD", "SENHA"));
  ini.WriteString("BD", "SENHA", "y");
  ini.EraseSection("LOG");
  EXPECT_EQ(IniFile::fromText(ini.toText()).ReadSectionValues("BD"), (QStringList{"IP=a", "SENHA=y"}));
  ini.EraseSection("BD");
  EXPECT_FALSE(ini.SectionExists("BD"));
}

TEST_F(LeituraDeIni, ValuesWithLineBreaksAreRefused) {
  const QString p = writeFile("Proxy.ini", "[Proxy]\nUsuario=a\n");
  struct Row {
    const char *section;
    const char *key;
    const char *value;
  } rows[] = {
      {"Proxy", "Usuario", "x\n[SEGURANCA]\nARQUIVO_CHAVE=/outra/chave"}, // once made a section
      {"Proxy", "Senha", "x\r[SEGURANCA]"},
      {"Proxy", "Servidor\nARQUIVO_CHAVE", "y"},
      {"Proxy\n[SEGURANCA]", "Usuario", "y"},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.value);
    IniFile ini(p);
    EXPECT_THROW(ini.WriteString(QString::fromUtf8(r.section), QString::fromUtf8(r.key), QString::fromUtf8(r.value)),
                 EConvertError);
    const IniFile lido(p);
    EXPECT_FALSE(lido.SectionExists("SEGURANCA"));
    EXPECT_EQ(lido.ReadString("Proxy", "Usuario", "?"), "a");
  }
  IniFile ini(p);
  ini.WriteString("Proxy", "Usuario", " [SEGURANCA] =x ");
  EXPECT_EQ(IniFile(p).ReadString("Proxy", "Usuario", "?"), "[SEGURANCA] =x");
}

TEST(LeituraDeDocumentos, OnlyAsciiLettersAndDigitsCount) {
  // An alphanumeric CNPJ with an I and an S in its base, with its right digits.
  const QString base = QStringLiteral("12ISB34501DS");
  const QString cnpj = base + validador::digitosCNPJ(base);
  ASSERT_EQ(cnpj.size(), 14);
  struct Row {
    QString text;
    bool cnpj; // false: a state registration of SP
    bool valid;
  } rows[] = {
      {cnpj, true, true},
      {cnpj.toLower(), true, true},
      {QString(cnpj).replace(2, 1, QChar(0x0131)), true, false}, // dotless i, once read as I
      {QString(cnpj).replace(3, 1, QChar(0x017F)), true, false}, // long s, once read as S
      {QStringLiteral("11222333000181"), true, true},
      {QString::fromUtf8("١١٢٢٢٣٣٣٠٠٠١٨١"), true, false},
      {QStringLiteral("ISENTO"), false, true},
      {QStringLiteral("isento"), false, true},
      {QString::fromUtf8("\xC4\xB1SENTO"), false, false}, // dotless i
      {QString::fromUtf8("I\xC5\xBF" "ENTO"), false, false}, // long s
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.text.toStdString());
    EXPECT_EQ(r.cnpj ? validador::cnpjValido(r.text) : validador::ieValida(r.text, QStringLiteral("SP")), r.valid);
  }
  EXPECT_FALSE(validador::cepValido(QString::fromUtf8("٠١٣١٠١٠٠")));
}
