#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfeutil.h"

#include "qstringprint.h"

#include "support/fuzzrunner.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace dfe;

int FuzzChaveAcesso(const std::uint8_t *data, std::size_t size);

namespace {

// Keys built from their parts, with the key they must give and the fields
// that must come back out of it.
struct KeyCase {
  const char *what;
  int uf;
  QDate data;
  const char *doc;
  int modelo, serie, numero, tpEmis, codigo, site;
  const char *chave;
  const char *emitente;
  std::int64_t codigoLido;
};

class ChaveAcesso : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ChaveAcesso, BuildsValidatesAndExtracts) {
  const KeyCase &c = GetParam();
  const QString chave = GerarChaveAcesso(c.uf, c.data, QString::fromLatin1(c.doc), c.serie, c.numero, c.tpEmis,
                                         c.codigo, c.modelo, c.site);
  EXPECT_EQ(chave, QString::fromLatin1(c.chave));
  EXPECT_TRUE(ValidarChaveAcesso(chave));
  EXPECT_TRUE(ValidarChaveAcesso(QStringLiteral("NFe") + chave));
  EXPECT_EQ(ExtrairUFChaveAcesso(chave), c.uf);
  EXPECT_EQ(ExtrairModeloChaveAcesso(chave), QString::number(c.modelo));
  EXPECT_EQ(ExtrairSerieChaveAcesso(chave), c.serie);
  EXPECT_EQ(ExtrairTipoEmissaoChaveAcesso(chave), c.tpEmis);
  EXPECT_EQ(ExtrairCodigoChaveAcesso(chave), c.codigoLido);
  EXPECT_EQ(ExtrairDigitoChaveAcesso(chave), chave.right(1).toInt());
  EXPECT_EQ(ExtrairCNPJChaveAcesso(QStringLiteral("CTe") + chave), QString::fromLatin1(c.emitente));

  // Every single changed digit must be caught, wherever it is.
  for (int i = 0; i < 44; ++i) {
    QString mudada = chave;
    if (!mudada[i].isDigit()) continue;
    mudada[i] = QChar(u'0' + (mudada[i].unicode() - '0' + 1) % 10);
    EXPECT_FALSE(ValidarChaveAcesso(mudada)) << "position " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChaveAcesso,
    ::testing::Values(KeyCase{"NF-e by a CNPJ", 35, QDate(2024, 3, 5), "11.222.333/0001-81", 55, 1, 1234, 1, 12345670,
                              -1, "35240311222333000181550010000012341123456706", "11222333000181", 12345670},
                      KeyCase{"NF-e by a CPF (series 920) with an authoriser-site digit", 35, QDate(2024, 3, 5),
                              "529.982.247-25", 55, 920, 7, 1, 1234567, 5,
                              "35240300052998224725559200000000071512345675", "52998224725", 51234567},
                      KeyCase{"alphanumeric CNPJ: letters weigh their code minus 48", 35, QDate(2024, 3, 9),
                              "12.ABC.345/01DE-35", 55, 1, 1, 1, 87654321, -1,
                              "35240312ABC34501DE35550010000000011876543210", "12ABC34501DE35", 87654321}),
    [](const ::testing::TestParamInfo<KeyCase> &i) { return std::to_string(i.index); });

TEST(ChaveAcessoRegras, InvalidKeysFail) {
  const QString boa = QStringLiteral("35240311222333000181550010000012341123456706");
  // Year-month 1313 with a recomputed, right check digit.
  QString mes13 = QStringLiteral("351313") + boa.mid(6, 37);
  int dv = 0;
  ASSERT_TRUE(CalcularDigitoChaveAcesso(mes13, dv));
  EXPECT_FALSE(ValidarChaveAcesso(mes13 + QString::number(dv)));
  // State code 99 with a right check digit.
  QString uf99 = QStringLiteral("99") + boa.mid(2, 41);
  ASSERT_TRUE(CalcularDigitoChaveAcesso(uf99, dv));
  EXPECT_FALSE(ValidarChaveAcesso(uf99 + QString::number(dv)));
  EXPECT_FALSE(ValidarChaveAcesso(boa.left(43)));
  EXPECT_FALSE(ValidarChaveAcesso(boa + QLatin1Char('0')));
  EXPECT_FALSE(ValidarChaveAcesso(QString()));
  EXPECT_FALSE(CalcularDigitoChaveAcesso(boa.left(42), dv));
}

// Positions 21-43 were never checked to be digits (a control byte and a '*'
// with a matching weighted sum validated) and any prefix before the digits was
// skipped: the key is 44 ASCII digits after at most a prefix of letters, with
// capital letters only where an alphanumeric CNPJ stands.
TEST(ChaveAcessoRegras, OnlyAsciiDigitsAfterALetterPrefix) {
  const QString boa = QStringLiteral("35240311222333000181550010000012341123456706");
  // A key with its digit recomputed over the changed first 43 characters.
  const auto comDigito = [](QString chave43) -> QString {
    int dv = 0;
    if (!CalcularDigitoChaveAcesso(chave43, dv)) return QString();
    return chave43 + QString::number(dv);
  };
  // A control byte and a '*', with the check digit computed over them.
  QString controle = boa.left(43);
  controle[40] = QChar(0x06);
  controle[41] = QLatin1Char('*');
  struct Row {
    const char *finding;
    QString chave;
    bool valida;
  } rows[] = {
      {"the key", boa, true},
      {"letter prefix", QStringLiteral("NFe") + boa, true},
      {"control byte and '*' in 21-43", comDigito(controle), false},
      {"letter in 21-43", comDigito(boa.left(30) + QLatin1Char('A') + boa.mid(31, 12)), false},
      {"Arabic-Indic digit in 21-43", comDigito(boa.left(30) + QChar(0x0661) + boa.mid(31, 12)), false},
      {"digits before the key", QStringLiteral("12") + boa, false},
      {"symbols before the key", QStringLiteral("*\x01") + boa, false},
      {"blank before the key", QStringLiteral(" ") + boa, false},
      {"prefix with a digit", QStringLiteral("N1") + boa, false},
      {"non-ASCII letter prefix", QString(QChar(0x0131)) + boa, false},
      {"lower-case letter in the CNPJ", comDigito(QStringLiteral("352403") + QStringLiteral("12abc34501de35") +
                                                  boa.mid(20, 23)),
       false},
      {"alphanumeric CNPJ", QStringLiteral("35240312ABC34501DE35550010000000011876543210"), true},
      {"dotless i in the CNPJ", comDigito(QStringLiteral("352403") + QStringLiteral("12") + QChar(0x0131) +
                                          QStringLiteral("BC34501DE35") + boa.mid(20, 23)),
       false},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.finding);
    EXPECT_EQ(ValidarChaveAcesso(r.chave), r.valida) << r.chave.toStdString();
  }
}

TEST(ChaveAcessoRegras, SeededFuzzing) {
  const fuzz::Corpus corpus{{"35240311222333000181550010000012341123456706",
                             "NFe35240312ABC34501DE35550010000000011876543210",
                             "CTe35240300052998224725559200000000071512345675", "ID1a2b", ""},
                            {"NFe", "0", "9", "A", "a", "*", "\x01", "\xD9\xA1", "\xC4\xB1", " ", "-"}};
  RecordProperty("inputs", fuzz::RunSeeded(FuzzChaveAcesso, corpus, 20261224));
}

TEST(ChaveAcessoRegras, PrefixFormatAndIssuerByModel) {
  const QString boa = QStringLiteral("35240311222333000181550010000012341123456706");
  EXPECT_EQ(ObterChaveSemPrefixo(QStringLiteral("NFe") + boa), boa);
  EXPECT_EQ(ObterChaveSemPrefixo(QStringLiteral("ID1a2b")), QString());
  EXPECT_EQ(FormatarChaveAcesso(QStringLiteral("NFe") + boa),
            QStringLiteral("3524 0311 2223 3300 0181 5500 1000 0012 3411 2345 6706"));
  EXPECT_EQ(ExtrairUFChaveAcesso(QStringLiteral("xx")), 0);

  struct Row {
    const char *modelo;
    const char *serie;
    char tpEmis;
    int tamanho;
  } rows[] = {{"55", "001", '1', 14}, {"55", "910", '1', 11}, {"65", "969", '1', 11},
              {"55", "970", '1', 14}, {"57", "001", '3', 11}, {"57", "920", '1', 14},
              {"58", "920", '1', 11}, {"58", "919", '1', 14}, {"67", "920", '1', 14}};
  for (const Row &r : rows) {
    QString chave = boa;
    chave.replace(20, 2, QLatin1String(r.modelo));
    chave.replace(22, 3, QLatin1String(r.serie));
    chave[34] = QLatin1Char(r.tpEmis);
    EXPECT_EQ(ExtrairCNPJChaveAcesso(chave).size(), r.tamanho) << r.modelo << " " << r.serie;
  }
  // Model 55 under emission type 3: position 30 decides.
  QString scan = boa;
  scan[34] = QLatin1Char('3');
  scan[29] = QLatin1Char('2');
  EXPECT_EQ(ExtrairCNPJChaveAcesso(scan), scan.mid(9, 11));
}

TEST(ChaveAcessoRegras, CfeSatAndSevenDigitCodes) {
  // Model 59: nine-digit equipment serial at 23-31, six-digit code at 38-43, no emission type.
  const QString sat = QStringLiteral("3524031122233300018159900004019000123456789") + QLatin1Char('0');
  EXPECT_EQ(ExtrairSerieChaveAcesso(sat), 900004019);
  EXPECT_EQ(ExtrairTipoEmissaoChaveAcesso(sat), 0);
  EXPECT_EQ(ExtrairCodigoChaveAcesso(sat), 456789);
  const QString m66 = QStringLiteral("35240311222333000181660010000012341123456706");
  EXPECT_EQ(ExtrairCodigoChaveAcesso(m66), 2345670);
}

TEST(CodigoNumerico, DrawAndRules) {
  // -1 and 0 draw a code; another negative writes zeros.
  for (int codigo : {-1, 0}) {
    const QString chave =
        GerarChaveAcesso(35, QDate(2024, 3, 5), QStringLiteral("11222333000181"), 1, 1234, 1, codigo, 55, -1);
    EXPECT_TRUE(ValidarChaveAcesso(chave));
    EXPECT_TRUE(ValidarCodigoDFe(ExtrairCodigoChaveAcesso(chave), 1234, 8));
  }
  EXPECT_EQ(GerarChaveAcesso(35, QDate(2024, 3, 5), QStringLiteral("11222333000181"), 1, 1234, 1, -5).mid(35, 8),
            QStringLiteral("00000000"));

  struct Row {
    std::int64_t codigo, numero;
    int digitos;
    bool valido;
  } rows[] = {{12345678, 1, 8, false}, {0, 1, 8, false},        {99999999, 1, 8, false}, {1234567, 1, 8, false},
              {90123456, 1, 8, false}, {55555555, 1, 8, false}, {1234567, 1, 7, false},  {9012345, 1, 7, false},
              {1234, 1234, 8, false},  {12345670, 1, 8, true},  {1234567, 1, 6, true},   {7654321, 1, 7, true}};
  for (const Row &r : rows)
    EXPECT_EQ(ValidarCodigoDFe(r.codigo, r.numero, r.digitos), r.valido) << r.codigo;

  // A source that first gives forbidden codes and the number itself: the draw goes on.
  QList<std::uint64_t> sorteios = {11111111, 1234, 12345678, 42424242};
  std::uint64_t limiteVisto = 0;
  const std::int64_t codigo = GerarCodigoDFe(1234, 8, [&](std::uint64_t limite) {
    limiteVisto = limite;
    return sorteios.takeFirst();
  });
  EXPECT_EQ(codigo, 42424242);
  EXPECT_EQ(limiteVisto, 99999999u);
  EXPECT_TRUE(sorteios.isEmpty());

  // The secure source spreads its codes and stays below the bound.
  QSet<std::int64_t> vistos;
  for (int i = 0; i < 200; ++i) {
    const std::int64_t c = GerarCodigoDFe(1, 8);
    ASSERT_GE(c, 0);
    ASSERT_LT(c, 99999999);
    vistos.insert(c);
  }
  EXPECT_GT(vistos.size(), 195);
}

TEST(Verificacoes, StatesAndMonths) {
  for (int c : {12, 27, 16, 13, 29, 23, 53, 32, 52, 21, 51, 50, 31, 15, 25,
                41, 26, 22, 33, 24, 43, 11, 14, 42, 35, 28, 17, 90, 91})
    EXPECT_TRUE(ValidarCodigoUF(c)) << c;
  for (int c : {0, 10, 18, 30, 92, 99})
    EXPECT_FALSE(ValidarCodigoUF(c)) << c;
  EXPECT_TRUE(ValidarUF(QStringLiteral("SP")));
  EXPECT_TRUE(ValidarUF(QStringLiteral("EX")));
  EXPECT_FALSE(ValidarUF(QStringLiteral("sp")));
  EXPECT_FALSE(ValidarUF(QStringLiteral("XX")));
  struct Row {
    const char *aamm;
    bool ok;
  } rows[] = {{"2401", true}, {"2412", true},  {"2400", false}, {"2413", false},
              {"240", false}, {"24a1", false}, {"24011", false}};
  for (const Row &r : rows)
    EXPECT_EQ(ValidarAAMM(QLatin1String(r.aamm)), r.ok) << r.aamm;
}

TEST(Verificacoes, Municipalities) {
  struct Row {
    int codigo;
    bool ok;
  } rows[] = {{3550308, true},  {3304557, true},  {5208707, true},  {3550307, false}, {9999999, true},
              {2201919, true},  {2201918, false}, {5203962, true},  {5203963, false}, {9950308, false},
              {3500000, false}, {355030, false},  {35503080, false}};
  for (const Row &r : rows)
    EXPECT_EQ(ValidarCodigoMunicipio(r.codigo), r.ok) << r.codigo;

  struct StrRow {
    const char *in, *out;
  } strRows[] = {{"3550300", "3550308"},        {"355030", "3550308"},        {"9999999", "9999999"},
                 {"2201910", "2201919"},        {"35503", "Codigo Invalido"}, {"3500001", "Codigo Invalido"},
                 {"9950308", "Codigo Invalido"}};
  for (const StrRow &r : strRows)
    EXPECT_EQ(ValidarCodigoMunicipioStr(QLatin1String(r.in)), QLatin1String(r.out)) << r.in;
}

TEST(Verificacoes, CountriesAndRegistrations) {
  struct Pais {
    int codigo, resultado;
  } paises[] = {{1058, 1}, {105, -1}, {132, 1}, {9946, 1}, {1236, 0}, {1234, -1}, {11058, 1}};
  for (const Pais &p : paises)
    EXPECT_EQ(ValidarCodigoPais(p.codigo), p.resultado) << p.codigo;

  const QDate ref(2026, 6, 1);
  struct Row {
    const char *valor;
    bool ok;
  } re[] = {{"", true},
            {"000000000000", true},
            {"261234567001", true},
            {"271234567999", true},
            {"251234567001", true},
            {"241234567001", false},
            {"281234567001", false},
            {"261234567000", false},
            {"26123456700", false},
            {"26123456700a", false}};
  for (const Row &r : re)
    EXPECT_EQ(ValidarNumeroRE(QLatin1String(r.valor), ref), r.ok) << r.valor;

  Row draw[] = {{"261234560", true},  {"20261234560", true}, {"2612.3456-0", true},
                {"261234561", false}, {"231234560", false},  {"26123456", false}};
  for (const Row &r : draw)
    EXPECT_EQ(ValidarNDraw(QLatin1String(r.valor), ref), r.ok) << r.valor;

  Row recopi[] = {{"20150101000123456776", true},
                  {"2015.0101.0001.2345.67-76", true},
                  {"20150101000123456766", false},
                  {"20150101000123456775", false},
                  {"2015010100012345677", false}};
  for (const Row &r : recopi)
    EXPECT_EQ(ValidarNRECOPI(QLatin1String(r.valor)), r.ok) << r.valor;

  Row suframa[] = {{"101234562", true}, {"10.1234.56-2", true}, {"101234563", false}, {"10123456", false}};
  for (const Row &r : suframa)
    EXPECT_EQ(ValidarISUF(QLatin1String(r.valor)), r.ok) << r.valor;

  Row nve[] = {{"AA0001", true}, {"zz9999", true}, {"A10001", false}, {"AA001", false}, {"AA00011", false}};
  for (const Row &r : nve)
    EXPECT_EQ(ValidarNVE(QLatin1String(r.valor)), r.ok) << r.valor;
}

TEST(Verificacoes, ServiceListAndReferencedModels) {
  int validos = 0;
  for (int c = 0; c <= 4100; ++c)
    validos += ValidarItemListaServicos(c) ? 1 : 0;
  EXPECT_EQ(validos, 193);
  for (int c : {101, 108, 201, 302, 423, 716, 722, 1701, 1708, 1724, 2003, 2504, 4001})
    EXPECT_TRUE(ValidarItemListaServicos(c)) << c;
  for (int c : {100, 109, 202, 301, 714, 715, 1707, 2004, 2505, 4002, 4101})
    EXPECT_FALSE(ValidarItemListaServicos(c)) << c;

  EXPECT_TRUE(ValidarModeloNFRef(1, 3.10));
  EXPECT_FALSE(ValidarModeloNFRef(2, 3.10));
  EXPECT_TRUE(ValidarModeloNFRef(2, 4.00));
  EXPECT_FALSE(ValidarModeloNFRef(55, 4.00));
  EXPECT_TRUE(ValidarCNPJouCPF(QStringLiteral("11.222.333/0001-81")));
  EXPECT_TRUE(ValidarCNPJouCPF(QStringLiteral("529.982.247-25")));
  EXPECT_FALSE(ValidarCNPJouCPF(QStringLiteral("529.982.247-24")));
  // State registrations go through the shared validator, for the state given.
  EXPECT_TRUE(ValidarIE(QStringLiteral("110042490114"), QStringLiteral("SP")));
  EXPECT_TRUE(ValidarIE(QStringLiteral("ISENTO"), QStringLiteral("MG")));
  EXPECT_FALSE(ValidarIE(QStringLiteral("110042490115"), QStringLiteral("SP")));
  EXPECT_FALSE(ValidarIE(QStringLiteral("110042490114"), QStringLiteral("RJ")));
}

TEST(Verificacoes, MaskedAndBareDocumentNumbersAreAcceptedAlike) {
  struct Row {
    const char *mascarado;
    const char *nu;
    bool cnpj;
    bool valido;
  };
  const Row rows[] = {
      {"06.929.383/0001-63", "06929383000163", true, true}, {"11.222.333/0001-81", "11222333000181", true, true},
      {"12.ABC.345/01DE-35", "12ABC34501DE35", true, true}, {"06.929.383/0001-64", "06929383000164", true, false},
      {"529.982.247-25", "52998224725", false, true},       {"111.444.777-35", "11144477735", false, true},
      {"529.982.247-24", "52998224724", false, false},
  };
  for (const Row &r : rows) {
    for (const char *forma : {r.mascarado, r.nu}) {
      const QString numero = QString::fromLatin1(forma);
      EXPECT_EQ(r.cnpj ? ValidarCNPJBool(numero) : ValidarCPFBool(numero), r.valido) << forma;
      EXPECT_FALSE(r.cnpj ? ValidarCPFBool(numero) : ValidarCNPJBool(numero)) << forma;
      EXPECT_EQ(ValidarCNPJouCPF(numero), r.valido) << forma;
    }
  }
}

TEST(Verificacoes, Gtin) {
  struct Row {
    const char *gtin;
    bool ok;
  } rows[] = {{"7891000315507", true},
              {"7891000315508", false},
              {"96385074", true},
              {"96385075", false},
              {"036000291452", true},
              {"17891000315504", true},
              {"17891000315505", false},
              {"789100031550", false},
              {"78910003155070", false},
              {"789100031550A", false},
              {"", false}};
  for (const Row &r : rows)
    EXPECT_EQ(ValidarGTIN(QLatin1String(r.gtin)), r.ok) << r.gtin;
}

TEST(Verificacoes, GtinPrefix) {
  struct Row {
    const char *gtin;
    bool ok;
  } rows[] = {{"7891000315507", true},
              {"17891000315504", true},
              {"2000123000018", false},
              {"20123451", false},
              {"9801234567891", false},
              {"789-1000315507", false},
              {"", false}};
  for (const Row &r : rows)
    EXPECT_EQ(ValidarPrefixoGTIN(QLatin1String(r.gtin)), r.ok) << r.gtin;
}

TEST(Formatacao, NumbersAndStreetNumbers) {
  EXPECT_EQ(FormatarNumeroDocumentoFiscal(QStringLiteral(" 1234 ")), QStringLiteral("000.001.234"));
  EXPECT_EQ(FormatarNumeroDocumentoFiscal(QStringLiteral("1234567890")), QStringLiteral("123.456.789"));
  struct Row {
    bool preencher;
    const char *in, *out;
  } rows[] = {{true, "5", "005"},   {true, "12", "012"}, {true, " 123 ", "123"},
              {true, "S/N", "S/N"}, {false, "5", "5"},   {true, "1A", "1A"}};
  for (const Row &r : rows)
    EXPECT_EQ(AjustarNro(r.preencher, QLatin1String(r.in)), QLatin1String(r.out)) << r.in;
}

TEST(TextoXml, SignedUriGroupAndHash) {
  EXPECT_TRUE(XmlEstaAssinado(QStringLiteral("<NFe><Signature xmlns=\"x\"/></NFe>")));
  EXPECT_FALSE(XmlEstaAssinado(QStringLiteral("<NFe/>")));

  const QString xml = QStringLiteral("<NFe><infNFe versao=\"4.00\" Id=\"NFe123\"><evento Id=\"ID9\"/></infNFe></NFe>");
  EXPECT_EQ(ExtrairURI(xml), QStringLiteral("NFe123"));
  EXPECT_EQ(ExtrairURI(xml, QStringLiteral("evento")), QStringLiteral("ID9"));
  EXPECT_EQ(ExtrairURI(xml, QStringLiteral("ausente")), QString());
  EXPECT_EQ(ExtrairURI(QStringLiteral("<a b=\"1\"/>")), QString());
  try {
    ExtrairURI(QStringLiteral("<a Id=NFe1/>"));
    ADD_FAILURE();
  } catch (const EVORuDFeException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
  }
  try {
    ExtrairURI(QStringLiteral("<a Id=\"NFe1/>"));
    ADD_FAILURE();
  } catch (const EVORuDFeException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Não encontrei inicio do URI: aspas final"));
  }

  const QString decl = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  EXPECT_EQ(ExtrairGrupoXml(decl + QStringLiteral("<a><NFe xmlns=\"n\"><x/></NFe></a>"), QStringLiteral("NFe"),
                            QStringLiteral("other")),
            decl + QStringLiteral("<NFe xmlns=\"n\"><x/></NFe>"));
  EXPECT_EQ(ExtrairGrupoXml(QStringLiteral("<a><nfe><x>1</x></nfe></a>"), QStringLiteral("NFe"), QStringLiteral("n")),
            QStringLiteral("<NFe xmlns=\"n\"><x>1</x></NFe>"));
  EXPECT_EQ(ExtrairGrupoXml(QStringLiteral("<a><p:NFe><x/></p:NFe></a>"), QStringLiteral("NFe"), QStringLiteral("n")),
            QStringLiteral("<NFe xmlns=\"n\"><x/></NFe>"));
  EXPECT_EQ(ExtrairGrupoXml(decl + QStringLiteral("<a/>"), QStringLiteral("NFe"), QStringLiteral("n")), QString());

  // The worked example of the technical note on the CSRT.
  EXPECT_EQ(CalcularHashCSRT(QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"),
                             QStringLiteral("41180678393592000146558900000006041028190697")),
            QStringLiteral("aWv6LeEM4X6u4+qBI2OYZ8grigw="));
}

} // namespace
