#include "platform/ui/masks.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using ui::DocumentMask;
using ui::MaskKind;

namespace {

struct ValueCase {
  MaskKind kind;
  const char *uf;
  const char *text;
  bool valid;
  const char *formatted; // the value shaped by the mask
};

const ValueCase kValues[] = {
    {MaskKind::CPF, "", "52998224725", true, "529.982.247-25"},
    {MaskKind::CPF, "", "529.982.247-25", true, "529.982.247-25"},
    {MaskKind::CPF, "", "52998224724", false, "529.982.247-24"},  // wrong check digit
    {MaskKind::CPF, "", "11111111111", false, "111.111.111-11"},  // repeated digits
    {MaskKind::CPF, "", "5299822472", false, "529.982.247-2"},    // short
    {MaskKind::CPF, "", "529a98224725", false, "529.982.247-25"}, // letter
    {MaskKind::CNPJ, "", "11222333000181", true, "11.222.333/0001-81"},
    {MaskKind::CNPJ, "", "11.222.333/0001-80", false, "11.222.333/0001-80"},
    {MaskKind::CNPJ, "", "00000000000000", false, "00.000.000/0000-00"},
    {MaskKind::CNPJ, "", "12ABC34501DE35", true, "12.ABC.345/01DE-35"}, // alphanumeric
    {MaskKind::CNPJ, "", "12.abc.345/01de-35", true, "12.ABC.345/01DE-35"},
    {MaskKind::CNPJ, "", "12ABC34501DE36", false, "12.ABC.345/01DE-36"},
    {MaskKind::CNPJ, "", "12ABC34501DE3X", false, "12ABC34501DE3X"}, // check digits are digits
    {MaskKind::CPFCNPJ, "", "52998224725", true, "529.982.247-25"},
    {MaskKind::CPFCNPJ, "", "11222333000181", true, "11.222.333/0001-81"},
    {MaskKind::CPFCNPJ, "", "112223330001", false, "11.222.333/0001"},
    {MaskKind::CEP, "", "01310100", true, "01310-100"},
    {MaskKind::CEP, "", "0131010", false, "01310-10"},
    {MaskKind::CEP, "", "01310-10A", false, "01310-10"},
    {MaskKind::CEST, "", "0100100", true, "01.001.00"},
    {MaskKind::CEST, "", "010010", false, "01.001.0"},
    {MaskKind::NCM, "", "84713012", true, "8471.30.12"},
    {MaskKind::NCM, "", "8471301", false, "8471.30.1"},
    {MaskKind::IE, "SP", "110042490114", true, "110.042.490.114"},
    {MaskKind::IE, "SP", "11004249011", false, "110.042.490.11"},
    {MaskKind::IE, "MG", "0623079040081", true, "062.307.904/0081"},
    {MaskKind::IE, "BA", "12345663", true, "123456-63"},
    {MaskKind::IE, "", "123456", true, "123456"},
    {MaskKind::IE, "SP", "ISENTO", true, "ISENTO"},
    {MaskKind::IE, "SP", "isento", true, "ISENTO"},
    // The dotless i and the long s were once upper-cased into "ISENTO".
    {MaskKind::IE, "SP", "\xC4\xB1SENTO", false, "\xC4\xB1SENTO"},
    {MaskKind::IE, "SP", "I\xC5\xBF" "ENTO", false, "I\xC5\xBF" "ENTO"},
    {MaskKind::IE, "SP", "ISENT", false, "ISENT"},
    {MaskKind::Phone, "", "1133334444", true, "(11) 3333-4444"},
    {MaskKind::Phone, "", "11987654321", true, "(11) 98765-4321"},
    {MaskKind::Phone, "", "11387654321", false, "(11) 38765-4321"}, // eleven digits must be a mobile
    {MaskKind::Phone, "", "0133334444", false, "(01) 3333-4444"},   // no area code starts with 0
    {MaskKind::Phone, "", "33334444", false, "(33) 3344-44"},
};

} // namespace

TEST(DocumentMask, AcceptsAndRefusesValues) {
  for (const ValueCase &c : kValues) {
    SCOPED_TRACE(std::string(c.text) + " " + c.uf);
    EXPECT_EQ(DocumentMask::isValid(c.kind, QString::fromUtf8(c.text), QString::fromLatin1(c.uf)), c.valid);
    EXPECT_EQ(DocumentMask::format(c.kind, QString::fromUtf8(c.text), QString::fromLatin1(c.uf)).toStdString(),
              std::string(c.formatted));
  }
}

namespace {

struct TypingCase {
  MaskKind kind;
  const char *uf;
  const char *keys;
  const char *shown;
  bool acceptable;
};

// What a person sees after typing the keys into a masked box: refused keys
// leave no trace, the punctuation comes by itself.
const TypingCase kTyping[] = {
    {MaskKind::CPF, "", "52998224725", "529.982.247-25", true},
    {MaskKind::CPF, "", "529x98.22472599", "529.982.247-25", true}, // letter and extra digits refused
    {MaskKind::CPF, "", "52998224724", "529.982.247-24", false},
    {MaskKind::CPF, "", "1234", "123.4", false},
    {MaskKind::CNPJ, "", "12abc34501de35", "12.ABC.345/01DE-35", true},
    {MaskKind::CNPJ, "", "11222333000181", "11.222.333/0001-81", true},
    {MaskKind::CNPJ, "", "12ABC34501DEX35", "12.ABC.345/01DE-35", true}, // letter refused among check digits
    {MaskKind::CPFCNPJ, "", "52998224725", "529.982.247-25", true},
    {MaskKind::CPFCNPJ, "", "11222333000181", "11.222.333/0001-81", true},
    {MaskKind::CEP, "", "01310100", "01310-100", true},
    {MaskKind::CEP, "", "01310-1009", "01310-100", true},
    {MaskKind::CEST, "", "0100100", "01.001.00", true},
    {MaskKind::NCM, "", "84713012", "8471.30.12", true},
    {MaskKind::NCM, "", "8471a", "8471", false},
    {MaskKind::IE, "SP", "110042490114", "110.042.490.114", true},
    {MaskKind::IE, "SP", "isento", "ISENTO", true},
    {MaskKind::IE, "SP", "isentx", "ISENT", false},
    {MaskKind::Phone, "", "11987654321", "(11) 98765-4321", true},
    {MaskKind::Phone, "", "1133334444", "(11) 3333-4444", true},
    {MaskKind::Phone, "", "11333344", "(11) 3333-44", false},
};

} // namespace

TEST(DocumentMask, FormatsWhatIsTyped) {
  for (const TypingCase &c : kTyping) {
    SCOPED_TRACE(std::string(c.keys));
    QLineEdit edit;
    ui::applyMask(&edit, c.kind, QString::fromLatin1(c.uf));
    QTest::keyClicks(&edit, QString::fromUtf8(c.keys));
    EXPECT_EQ(edit.text().toStdString(), std::string(c.shown));
    EXPECT_EQ(edit.hasAcceptableInput(), c.acceptable);
    EXPECT_EQ(edit.cursorPosition(), edit.text().size());
  }
}

// What a box holds after a paste: "ISENTO" only in ASCII letters.
TEST(DocumentMask, PastedIsentoOnlyInAsciiLetters) {
  const struct {
    const char *text;
    QValidator::State state;
  } cases[] = {
      {"isento", QValidator::Acceptable},
      {"ISEN", QValidator::Intermediate},
      {"\xC4\xB1SENTO", QValidator::Invalid}, // dotless i
      {"I\xC5\xBF" "ENTO", QValidator::Invalid}, // long s
  };
  DocumentMask mask(MaskKind::IE);
  mask.setUF(QStringLiteral("SP"));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    QString input = QString::fromUtf8(c.text);
    int pos = int(input.size());
    EXPECT_EQ(mask.validate(input, pos), c.state);
  }
}

TEST(DocumentMask, BackspaceRemovesTheDigitAndItsDanglingPunctuation) {
  QLineEdit edit;
  ui::applyMask(&edit, MaskKind::CPF);
  QTest::keyClicks(&edit, "12345");
  ASSERT_EQ(edit.text(), "123.45");
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "123.4");
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "123");
  QTest::keyClicks(&edit, "4");
  EXPECT_EQ(edit.text(), "123.4");
}

TEST(DocumentMask, EmptyIsAcceptableAndStripGivesTheBareValue) {
  QLineEdit edit;
  ui::applyMask(&edit, MaskKind::CNPJ);
  EXPECT_TRUE(edit.hasAcceptableInput());
  EXPECT_EQ(DocumentMask::strip(MaskKind::CNPJ, "12.abc.345/01de-35"), "12ABC34501DE35");
  EXPECT_EQ(DocumentMask::strip(MaskKind::CPF, "529.982.247-25"), "52998224725");
}
