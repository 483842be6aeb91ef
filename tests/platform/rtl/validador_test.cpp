#include <gtest/gtest.h>

#include "platform/rtl/validador.h"

#include <QList>
#include <QSet>

#include <ostream>

using namespace validador;

// Messages read as text when a check fails.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Caso {
  const char *valor;
  const char *mensagem; // empty: valid
};

// The same number with its last check digit changed to every other digit.
QList<QString> comUltimoDigitoTrocado(const QString &valor) {
  QList<QString> out;
  const int atual = valor.back().digitValue();
  for (int d = 0; d <= 9; ++d)
    if (d != atual) out << valor.left(valor.size() - 1) + QString::number(d);
  return out;
}

} // namespace

TEST(Validador, CNPJ) {
  const Caso casos[] = {
      {"11222333000181", ""},
      {"11.222.333/0001-81", ""},
      {"  11.222.333/0001-81 ", ""},
      {"12ABC34501DE35", ""}, // alphanumeric form
      {"12.ABC.345/01DE-35", ""},
      {"12.abc.345/01de-35", ""}, // typed in lower case
      {"11222333000182", "CNPJ inválido."},
      {"11222333000191", "CNPJ inválido."},
      {"12ABC34501DE36", "CNPJ inválido."},
      {"12ABD34501DE35", "CNPJ inválido."}, // a letter changed: the digits no longer match
      {"00000000000000", "CNPJ inválido."},
      {"11111111111111", "CNPJ inválido."},
      {"99999999999999", "CNPJ inválido."},
      {"1122233300018", "CNPJ deve ter 14 caracteres."},
      {"112223330001811", "CNPJ deve ter 14 caracteres."},
      {"", "CNPJ não informado."},
      {" ./- ", "CNPJ não informado."},
      {"12ABC34501DEA5", "CNPJ contém caracteres inválidos."}, // letter in a check digit
      {"12ABC*4501DE35", "CNPJ contém caracteres inválidos."},
      {"12ABÇ34501DE35", "CNPJ contém caracteres inválidos."},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(validarCNPJ(QString::fromUtf8(c.valor)), QString::fromUtf8(c.mensagem)) << c.valor;
  EXPECT_TRUE(cnpjValido("11222333000181"));
  EXPECT_FALSE(cnpjValido("11222333000180"));
}

TEST(Validador, CNPJCheckDigitsCountLettersAsCodeMinus48) {
  // 'A' is worth 17, 'Z' 42: the digits of a base of letters alone are those of the values.
  EXPECT_EQ(digitosCNPJ("112223330001"), "81");
  EXPECT_EQ(digitosCNPJ("12ABC34501DE"), "35");
  EXPECT_EQ(digitosCNPJ("12ABC34501D"), "");
  EXPECT_EQ(digitosCNPJ("12ABC34501D-"), "");
  // A letter in the base counts with its own value: the next letter breaks the digits.
  for (char letra = 'A'; letra < 'Z'; ++letra) {
    const QString base = QStringLiteral("00000000000") + QLatin1Char(letra);
    const QString cnpj = base + digitosCNPJ(base);
    EXPECT_TRUE(cnpjValido(cnpj)) << cnpj.toStdString();
    const QString trocado = QStringLiteral("00000000000") + QLatin1Char(letra + 1) + cnpj.right(2);
    EXPECT_EQ(validarCNPJ(trocado), "CNPJ inválido.") << trocado.toStdString();
  }
  // 'A' (17) in the last base position (weight 2 and 3): first digit 11 - 34 % 11 = 10 -> 0,
  // second 11 - (51 + 0) % 11 = 4.
  EXPECT_EQ(digitosCNPJ("00000000000A"), "04");
}

TEST(Validador, CPF) {
  const Caso casos[] = {
      {"11144477735", ""},
      {"111.444.777-35", ""},
      {"52998224725", ""},
      {"11144477734", "CPF inválido."},
      {"11144477725", "CPF inválido."},
      {"00000000000", "CPF inválido."},
      {"11111111111", "CPF inválido."},
      {"99999999999", "CPF inválido."},
      {"1114447773", "CPF deve ter 11 dígitos."},
      {"111444777350", "CPF deve ter 11 dígitos."},
      {"1114447773A", "CPF contém caracteres inválidos."},
      {"", "CPF não informado."},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(validarCPF(QString::fromUtf8(c.valor)), QString::fromUtf8(c.mensagem)) << c.valor;
  EXPECT_EQ(digitosCPF("111444777"), "35");
  EXPECT_EQ(digitosCPF("11144477"), "");
}

// Registrations of every state as the states publish them in their examples.
TEST(Validador, StateRegistrationOfEveryState) {
  const struct {
    const char *uf;
    const char *ie;
  } validas[] = {
      {"AC", "01.004.823/001-12"},  {"AL", "240000048"},   {"AP", "030123459"},       {"AM", "04.145.871-0"},
      {"BA", "123456-63"},          {"BA", "612345-57"},   {"BA", "1000003-06"},      {"CE", "06000001-5"},
      {"DF", "07300001001-09"},     {"ES", "999999990"},   {"GO", "10.987.654-7"},    {"MA", "120000385"},
      {"MT", "0013000001-9"},       {"MT", "130000019"},   {"MS", "283456787"},       {"MG", "062.307.904/0081"},
      {"PA", "15-999999-5"},        {"PB", "06000001-5"},  {"PR", "123.45678-50"},    {"PE", "0321418-40"},
      {"PE", "18.1.001.0000004-9"}, {"PI", "012345679"},   {"RJ", "99.999.99-3"},     {"RN", "20.040.040-1"},
      {"RN", "20.0.040.040-0"},     {"RS", "224/3658792"}, {"RO", "0000000062521-3"}, {"RO", "101.62521-3"},
      {"RR", "24006628-1"},         {"SC", "251.040.852"}, {"SP", "110.042.490.114"}, {"SP", "P-01100424.3/002"},
      {"SE", "27123456-3"},         {"TO", "29010227836"}, {"TO", "290227836"},       {"sp", " 110042490114 "},
  };
  QSet<QString> estados;
  for (const auto &c : validas) {
    estados.insert(QString::fromLatin1(c.uf).toUpper());
    EXPECT_EQ(validarIE(QString::fromLatin1(c.ie), QString::fromLatin1(c.uf)), QString()) << c.uf << " " << c.ie;
    // Any other last digit is refused (the rural producer's check digit is not the last).
    const QString v = semMascara(QString::fromLatin1(c.ie));
    if (v.startsWith('P')) continue;
    for (const QString &errada : comUltimoDigitoTrocado(v))
      EXPECT_EQ(validarIE(errada, QString::fromLatin1(c.uf)),
                QStringLiteral("Inscrição Estadual inválida para %1.").arg(QString::fromLatin1(c.uf).toUpper()))
          << c.uf << " " << errada.toStdString();
  }
  EXPECT_EQ(estados.size(), 27);
}

TEST(Validador, StateRegistrationRefusals) {
  const struct {
    const char *uf;
    const char *ie;
    const char *mensagem;
  } casos[] = {
      {"SP", "ISENTO", ""},
      {"MG", "isento", ""},
      {"SP", "11004249011", "Inscrição Estadual inválida para SP."},   // one digit short
      {"SP", "110042491114", "Inscrição Estadual inválida para SP."},  // first check digit wrong
      {"SP", "P011004244002", "Inscrição Estadual inválida para SP."}, // rural producer, wrong digit
      {"RJ", "P01100424", "Inscrição Estadual contém caracteres inválidos."},
      {"AC", "0200482300112", "Inscrição Estadual inválida para AC."}, // must begin with 01
      {"AL", "250000048", "Inscrição Estadual inválida para AL."},     // must begin with 24
      {"AP", "040123459", "Inscrição Estadual inválida para AP."},     // must begin with 03
      {"DF", "0830000100109", "Inscrição Estadual inválida para DF."}, // must begin with 07
      {"GO", "129876547", "Inscrição Estadual inválida para GO."},     // 12 is no prefix of Goiás
      {"MA", "130000385", "Inscrição Estadual inválida para MA."},     // must begin with 12
      {"RN", "210400401", "Inscrição Estadual inválida para RN."},     // must begin with 20
      {"RR", "250066281", "Inscrição Estadual inválida para RR."},     // must begin with 24
      {"TO", "29050227836", "Inscrição Estadual inválida para TO."},   // 05 is no kind of company
      {"MG", "0623079040081", ""},
      {"MG", "0623079040091", "Inscrição Estadual inválida para MG."}, // first digit wrong
      {"BA", "123456-73", "Inscrição Estadual inválida para BA."},     // first digit wrong
      {"PR", "123.45678-40", "Inscrição Estadual inválida para PR."},
      {"AC", "0100482300102", "Inscrição Estadual inválida para AC."},
      {"SP", "", "Inscrição Estadual não informada."},
      {"XX", "110042490114", "UF inválida: \"XX\"."},
      {"", "110042490114", "UF inválida: \"\"."},
  };
  for (const auto &c : casos)
    EXPECT_EQ(validarIE(QString::fromUtf8(c.ie), QString::fromUtf8(c.uf)), QString::fromUtf8(c.mensagem))
        << c.uf << " " << c.ie;
  EXPECT_TRUE(ufValida("rs"));
  EXPECT_FALSE(ufValida("EX"));
}

TEST(Validador, CEP) {
  const Caso casos[] = {
      {"01310100", ""},
      {"01310-100", ""},
      {"01.310-100", ""},
      {"0131010", "CEP deve ter 8 dígitos."},
      {"013101000", "CEP deve ter 8 dígitos."},
      {"0131A100", "CEP deve ter 8 dígitos."},
      {"00000-000", "CEP inválido."},
      {"", "CEP não informado."},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(validarCEP(QString::fromUtf8(c.valor)), QString::fromUtf8(c.mensagem)) << c.valor;
}

TEST(Validador, GTIN) {
  const Caso casos[] = {
      {"96385074", ""},       // GTIN-8
      {"036000291452", ""},   // GTIN-12 (UPC-A)
      {"7894900011517", ""},  // GTIN-13
      {"4006381333931", ""},  // GTIN-13
      {"17894900011514", ""}, // GTIN-14 of the same item in a case
      {"96385075", "Dígito verificador do GTIN inválido."},
      {"036000291453", "Dígito verificador do GTIN inválido."},
      {"7894900011516", "Dígito verificador do GTIN inválido."},
      {"17894900011515", "Dígito verificador do GTIN inválido."},
      {"789490001151", "Dígito verificador do GTIN inválido."},
      {"78949000115", "GTIN deve ter 8, 12, 13 ou 14 dígitos."},
      {"789490001151700", "GTIN deve ter 8, 12, 13 ou 14 dígitos."},
      {"SEM GTIN", "GTIN contém caracteres inválidos."},
      {"", "GTIN não informado."},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(validarGTIN(QString::fromUtf8(c.valor)), QString::fromUtf8(c.mensagem)) << c.valor;
}

TEST(Validador, GTINPrefix) {
  const Caso casos[] = {
      {"7894900011517", ""},  // Brazil
      {"4006381333931", ""},  // Germany
      {"9788535902778", ""},  // a book (ISBN)
      {"9771234567003", ""},  // a periodical (ISSN)
      {"036000291452", ""},   // GTIN-12 of GS1 US
      {"17894900011514", ""}, // case of a Brazilian item
      {"96385074", ""},       // GTIN-8 from the global office range
      {"2000123000018", "GTIN de circulação restrita (prefixo 200) não identifica produto comercial."},
      {"2912345012348", "GTIN de circulação restrita (prefixo 291) não identifica produto comercial."},
      {"0212345678906", "GTIN de circulação restrita (prefixo 021) não identifica produto comercial."},
      {"412345678903", "GTIN de circulação restrita (prefixo 041) não identifica produto comercial."},
      {"12000123000015", "GTIN de circulação restrita (prefixo 200) não identifica produto comercial."},
      {"20123451", "GTIN de circulação restrita (prefixo 2) não identifica produto comercial."},
      {"01234565", "GTIN de circulação restrita (prefixo 0) não identifica produto comercial."},
      {"512345678900", "Prefixo 051 do GTIN é reservado a cupons e recibos."},
      {"9801234567891", "Prefixo 980 do GTIN é reservado a cupons e recibos."},
      {"9991234567891", "Prefixo 999 do GTIN é reservado a cupons e recibos."},
      {"1501234567890", "Prefixo 150 do GTIN não foi atribuído pela GS1."},
      {"1391234567890", ""}, // GS1 US, the last of its range
      {"SEM GTIN", "GTIN contém caracteres inválidos."},
      {"78949000115", "GTIN deve ter 8, 12, 13 ou 14 dígitos."},
      {"", "GTIN não informado."},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(validarPrefixoGTIN(QString::fromUtf8(c.valor)), QString::fromUtf8(c.mensagem)) << c.valor;
}

TEST(Validador, MaskPunctuationIsDropped) {
  EXPECT_EQ(semMascara(" 12.abc.345/01de-35 "), "12ABC34501DE35");
  EXPECT_EQ(semMascara("(11) 3456-7890, ramal"), "1134567890RAMAL");
}
