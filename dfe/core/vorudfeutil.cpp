#include "dfe/core/vorudfeutil.h"

#include "dfe/core/vorudfeconversao.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/voruibge.h"
#include "dfe/core/voruutil.h"
#include "platform/rtl/validador.h"

#include <QCryptographicHash>

#include <openssl/rand.h>

#include <algorithm>
#include <array>

namespace dfe {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool allDigits(const QString &s) { return !s.isEmpty() && std::all_of(s.begin(), s.end(), isDigit); }

// Positions counted from 1, as the layouts count them.
QString pos(const QString &s, int from, int len) { return s.mid(from - 1, len); }

std::int64_t toInt64(const QString &s) {
  bool ok = false;
  const std::int64_t v = s.toLongLong(&ok);
  return ok ? v : 0;
}

int toInt(const QString &s) { return static_cast<int>(toInt64(s)); }

// Zero-padded on the left to width; a longer text keeps its first characters.
QString padCut(const QString &s, int width) { return s.rightJustified(width, QLatin1Char('0'), true); }

QString padCut(std::int64_t v, int width) { return padCut(QString::number(v), width); }

// Remainder rule shared by the layouts' modulo-11 digits.
int digitFromSum(int sum) {
  const int r = sum % 11;
  return r < 2 ? 0 : 11 - r;
}

// Modulo 11 over weights running 2..9 from the right, repeating.
int modulo11(const QString &digits) {
  int sum = 0;
  int w = 2;
  for (int i = digits.size() - 1; i >= 0; --i) {
    sum += (digits[i].unicode() - '0') * w;
    w = w == 9 ? 2 : w + 1;
  }
  return digitFromSum(sum);
}

// Modulo 11 over weights 1, 2, 3, ... from the right, never repeating.
int modulo11Crescente(const QString &digits) {
  int sum = 0;
  for (int i = digits.size() - 1, w = 1; i >= 0; --i, ++w)
    sum += (digits[i].unicode() - '0') * w;
  return digitFromSum(sum);
}

std::int64_t noves(int digitos) {
  std::int64_t v = 0;
  for (int i = 0; i < digitos; ++i)
    v = v * 10 + 9;
  return v;
}

// The ten repeated digits and the ten ascending runs of one code length.
bool codigoProibido(std::int64_t codigo, int digitos) {
  if (digitos != 7 && digitos != 8) return false;
  for (int d = 0; d <= 9; ++d) {
    QString repetido(digitos, QChar(u'0' + d));
    QString sequencia;
    for (int i = 0; i < digitos; ++i)
      sequencia += QChar(u'0' + (d + i) % 10);
    if (codigo == repetido.toLongLong() || codigo == sequencia.toLongLong()) return true;
  }
  return false;
}

const std::array<int, 29> kCodigosUF = {12, 27, 16, 13, 29, 23, 53, 32, 52, 21, 51, 50, 31, 15, 25,
                                        41, 26, 22, 33, 24, 43, 11, 14, 42, 35, 28, 17, 90, 91};

// Municipalities created after the check-digit rule whose codes break it.
const std::array<int, 9> kMunicipiosExcecao = {2201919, 2202251, 2201988, 2611533, 3117836,
                                               3152131, 4305871, 5203939, 5203962};

const std::array<int, 254> kPaises = {
    9946, 132,  7560, 175,  230,  370,  400,  418,  434,  477,  531,  590,  639,  647,  655,  698,  728,  736,  779,
    809,  9950, 817,  833,  850,  876,  884,  2291, 906,  973,  990,  981,  1015, 1058, 1082, 1112, 310,  1155, 1198,
    1279, 1457, 1414, 1490, 1511, 1546, 1376, 1538, 7889, 1589, 1600, 1635, 5118, 7412, 1651, 1694, 1732, 1775, 8885,
    1830, 1872, 1902, 1937, 1961, 1988, 1953, 1996, 2003, 2321, 7838, 2356, 2402, 6874, 2445, 2399, 2437, 2470, 2461,
    2453, 2496, 2518, 7544, 2534, 2550, 2593, 8702, 2674, 2712, 1619, 2755, 2810, 2852, 2895, 2917, 2933, 2976, 3018,
    3050, 3093, 3131, 3174, 1504, 3379, 3255, 3298, 3344, 3310, 3417, 3450, 3514, 3557, 3573, 3611, 3654, 3727, 3697,
    3751, 3794, 3832, 3867, 3913, 3999, 1508, 3964, 4030, 4111, 4200, 4235, 4260, 4278, 4316, 4340, 4383, 4405, 4421,
    4456, 4472, 4499, 4502, 4525, 4553, 4588, 4618, 4642, 4677, 3595, 4723, 4740, 4766, 4774, 4855, 4880, 4885, 4936,
    930,  4995, 4901, 5053, 4944, 4952, 4979, 4985, 5010, 5070, 5088, 5177, 5215, 5258, 5282, 5312, 5355, 5380, 5428,
    5487, 5568, 9970, 5665, 5738, 5754, 5780, 5800, 5452, 5762, 5860, 5894, 5932, 5991, 6033, 6114, 6076, 9903, 6238,
    6254, 6289, 6408, 6475, 6602, 6700, 6750, 6769, 6858, 6781, 6777, 6904, 6912, 6971, 7102, 7153, 6955, 6980, 6998,
    699,  7005, 7200, 7056, 7285, 7358, 7370, 7315, 7447, 7480, 7501, 7595, 7600, 7641, 7676, 7706, 7722, 7765, 7803,
    7919, 7820, 7951, 8001, 8109, 8052, 8150, 8206, 8230, 8249, 8273, 8281, 8311, 8338, 8451, 8478, 5517, 8486, 8508,
    8583, 8630, 8664, 8737, 8907, 6653, 8958};

// Items of the national service list: item, first and last sub-item of each run.
struct FaixaServico {
  int item, de, ate;
};
const FaixaServico kListaServicos[] = {
    {1, 1, 8},   {2, 1, 1},   {3, 2, 5},  {4, 1, 23},  {5, 1, 9},  {6, 1, 5},   {7, 1, 13},  {7, 16, 22}, {8, 1, 2},
    {9, 1, 3},   {10, 1, 10}, {11, 1, 4}, {12, 1, 17}, {13, 2, 5}, {14, 1, 13}, {15, 1, 18}, {16, 1, 1},  {17, 1, 6},
    {17, 8, 24}, {18, 1, 1},  {19, 1, 1}, {20, 1, 3},  {21, 1, 1}, {22, 1, 1},  {23, 1, 1},  {24, 1, 1},  {25, 1, 4},
    {26, 1, 1},  {27, 1, 1},  {28, 1, 1}, {29, 1, 1},  {30, 1, 1}, {31, 1, 1},  {32, 1, 1},  {33, 1, 1},  {34, 1, 1},
    {35, 1, 1},  {36, 1, 1},  {37, 1, 1}, {38, 1, 1},  {39, 1, 1}, {40, 1, 1}};

int digitoMunicipio(const QString &seis) {
  int sum = 0;
  for (int i = 0; i < 6; ++i) {
    const int p = (seis[i].unicode() - '0') * (i % 2 == 0 ? 1 : 2);
    sum += p / 10 + p % 10;
  }
  const int r = sum % 10;
  return r == 0 ? 0 : 10 - r;
}

int anoDoisDigitos(const QDate &d) { return d.year() % 100; }

} // namespace

// ---- access key ----

QString ObterChaveSemPrefixo(const QString &AChave) {
  for (int i = 0; i + 1 < AChave.size(); ++i)
    if (isDigit(AChave[i]) && isDigit(AChave[i + 1])) return AChave.mid(i);
  return QString();
}

bool CalcularDigitoChaveAcesso(const QString &AChaveSemDigito, int &Digito) {
  if (AChaveSemDigito.size() != 43) return false;
  // Weights 2..9 from the right; letters of an alphanumeric CNPJ count as code - 48.
  int sum = 0;
  int w = 2;
  for (int i = 42; i >= 0; --i) {
    sum += (AChaveSemDigito[i].toUpper().unicode() - 48) * w;
    w = w == 9 ? 2 : w + 1;
  }
  Digito = digitFromSum(sum);
  return true;
}

QString GerarChaveAcesso(int AUF, const QDate &ADataEmissao, const QString &ACNPJ, int ASerie, int ANumero, int ATpEmi,
                         int ACodigo, int AModelo, int ASiteAutoriz) {
  std::int64_t codigo = ACodigo;
  if (codigo == -1 || codigo == 0)
    codigo = GerarCodigoDFe(ANumero, 8);
  else if (codigo < 0)
    codigo = 0;
  QString chave = padCut(AUF, 2) + ADataEmissao.toString(QStringLiteral("yyMM")) +
                  padCut(OnlyAlphaNum(ACNPJ).toUpper(), 14) + padCut(AModelo, 2) + padCut(ASerie, 3) +
                  padCut(ANumero, 9) + padCut(ATpEmi, 1);
  if (ASiteAutoriz == -1)
    chave += padCut(codigo, 8);
  else
    chave += padCut(ASiteAutoriz, 1) + padCut(codigo, 7);
  int digito = 0;
  CalcularDigitoChaveAcesso(chave, digito);
  return chave + QString::number(digito);
}

bool ValidarChaveAcesso(const QString &AChave) {
  // Only a prefix of letters ("NFe", "CTe") goes before the key.
  qsizetype inicio = 0;
  while (inicio < AChave.size() && AChave[inicio].unicode() < 128 && AChave[inicio].isLetter())
    ++inicio;
  const QString chave = AChave.mid(inicio);
  if (chave.size() != 44) return false;
  // ASCII digits throughout, but for the issuer field (positions 7-20), where
  // an alphanumeric CNPJ puts capital letters; its own check runs below.
  for (qsizetype i = 0; i < 44; ++i) {
    const QChar c = chave[i];
    const bool letraPermitida = i >= 6 && i < 20 && c >= QLatin1Char('A') && c <= QLatin1Char('Z');
    if (!isDigit(c) && !letraPermitida) return false;
  }
  int digito = 0;
  if (!CalcularDigitoChaveAcesso(chave.left(43), digito)) return false;
  if (!isDigit(chave[43]) || digito != chave[43].unicode() - '0') return false;
  bool ok = false;
  const int uf = pos(chave, 1, 2).toInt(&ok);
  if (!ok || !ValidarCodigoUF(uf)) return false;
  if (!ValidarAAMM(pos(chave, 3, 4))) return false;
  const QString emitente = ExtrairCNPJChaveAcesso(chave);
  return emitente.size() == 11 ? ValidarCPF(emitente) : ValidarCNPJ(emitente);
}

QString FormatarChaveAcesso(const QString &AChave) {
  const QString chave = ObterChaveSemPrefixo(AChave);
  QString out;
  for (int i = 0; i < chave.size(); i += 4)
    out += chave.mid(i, 4) + QLatin1Char(' ');
  return out.trimmed();
}

int ExtrairUFChaveAcesso(const QString &AChave) { return toInt(pos(ObterChaveSemPrefixo(AChave), 1, 2)); }

QString ExtrairModeloChaveAcesso(const QString &AChave) { return pos(ObterChaveSemPrefixo(AChave), 21, 2); }

int ExtrairSerieChaveAcesso(const QString &AChave) {
  const QString chave = ObterChaveSemPrefixo(AChave);
  return toInt(ExtrairModeloChaveAcesso(chave) == QLatin1String("59") ? pos(chave, 23, 9) : pos(chave, 23, 3));
}

int ExtrairTipoEmissaoChaveAcesso(const QString &AChave) {
  const QString chave = ObterChaveSemPrefixo(AChave);
  return ExtrairModeloChaveAcesso(chave) == QLatin1String("59") ? 0 : toInt(pos(chave, 35, 1));
}

std::int64_t ExtrairCodigoChaveAcesso(const QString &AChave) {
  const QString chave = ObterChaveSemPrefixo(AChave);
  const QString modelo = ExtrairModeloChaveAcesso(chave);
  if (modelo == QLatin1String("59")) return toInt64(pos(chave, 38, 6));
  if (modelo == QLatin1String("62") || modelo == QLatin1String("66") || modelo == QLatin1String("99"))
    return toInt64(pos(chave, 37, 7));
  return toInt64(pos(chave, 36, 8));
}

int ExtrairDigitoChaveAcesso(const QString &AChave) {
  const QString chave = ObterChaveSemPrefixo(AChave);
  return chave.isEmpty() ? 0 : toInt(chave.right(1));
}

QString ExtrairCNPJChaveAcesso(const QString &AChave) {
  const QString chave = ObterChaveSemPrefixo(AChave);
  const QString modelo = ExtrairModeloChaveAcesso(chave);
  const int serie = ExtrairSerieChaveAcesso(chave);
  const int tpEmis = ExtrairTipoEmissaoChaveAcesso(chave);
  bool cpf = false;
  if (modelo == QLatin1String("55") || modelo == QLatin1String("65"))
    cpf = tpEmis != 3 ? (serie >= 910 && serie <= 969) : pos(chave, 30, 1) == QLatin1String("2");
  else if (modelo == QLatin1String("57"))
    cpf = tpEmis == 3;
  else if (modelo == QLatin1String("58"))
    cpf = serie >= 920 && serie <= 969;
  return cpf ? pos(chave, 10, 11) : pos(chave, 7, 14);
}

// ---- numeric code ----

std::uint64_t NumeroAleatorioSeguro(std::uint64_t limite) {
  if (limite <= 1) return 0;
  // Rejection sampling keeps every value equally likely.
  const std::uint64_t teto = UINT64_MAX - UINT64_MAX % limite;
  std::uint64_t v = 0;
  do {
    if (RAND_bytes(reinterpret_cast<unsigned char *>(&v), sizeof v) != 1)
      throw EVORuDFeException(QStringLiteral("Gerador de números aleatórios indisponível"));
  } while (v >= teto);
  return v % limite;
}

std::int64_t GerarCodigoDFe(std::int64_t ANumeroDoc, int ADigitos) {
  return GerarCodigoDFe(ANumeroDoc, ADigitos, NumeroAleatorioSeguro);
}

std::int64_t GerarCodigoDFe(std::int64_t ANumeroDoc, int ADigitos, const TFonteAleatoriaDFe &AFonte) {
  const std::uint64_t limite = static_cast<std::uint64_t>(noves(ADigitos));
  std::int64_t codigo = 0;
  do {
    codigo = static_cast<std::int64_t>(AFonte(limite) % std::max<std::uint64_t>(limite, 1));
  } while (!ValidarCodigoDFe(codigo, ANumeroDoc, ADigitos));
  return codigo;
}

bool ValidarCodigoDFe(std::int64_t ACodigo, std::int64_t ANumeroDoc, int ADigitos) {
  return ACodigo != ANumeroDoc && !codigoProibido(ACodigo, ADigitos);
}

// ---- field checks ----

bool ValidarCodigoUF(int ACodigo) {
  return std::find(kCodigosUF.begin(), kCodigosUF.end(), ACodigo) != kCodigosUF.end();
}

bool ValidarUF(const QString &AUF) {
  if (AUF == QLatin1String("EX")) return true;
  for (const char *uf : DFeUF)
    if (AUF == QLatin1String(uf)) return true;
  return false;
}

bool ValidarAAMM(const QString &AAAMM) {
  if (AAAMM.size() != 4 || !allDigits(AAAMM)) return false;
  const int mes = AAAMM.right(2).toInt();
  return mes >= 1 && mes <= 12;
}

bool ValidarCodigoMunicipio(int ACodigo) {
  if (ACodigo == 9999999) return true;
  const QString c = QString::number(ACodigo);
  for (const int excecao : kMunicipiosExcecao)
    if (c.left(6) == QString::number(excecao).left(6)) return ACodigo == excecao;
  if (c.size() != 7 || !ValidarCodigoUF(c.left(2).toInt()) || c.mid(2, 4) == QLatin1String("0000")) return false;
  return digitoMunicipio(c.left(6)) == c[6].unicode() - '0';
}

QString ValidarCodigoMunicipioStr(const QString &ACodigo) {
  if (ACodigo == QLatin1String("9999999")) return ACodigo;
  for (const int excecao : kMunicipiosExcecao) {
    const QString listado = QString::number(excecao);
    if (ACodigo.size() >= 6 && ACodigo.left(6) == listado.left(6)) return listado;
  }
  const QString seis = ACodigo.left(6);
  bool ok = false;
  const int uf = ACodigo.left(2).toInt(&ok);
  if (ACodigo.size() > 5 && allDigits(seis) && ok && ValidarCodigoUF(uf) && ACodigo.mid(2, 4) != QLatin1String("0000"))
    return seis + QString::number(digitoMunicipio(seis));
  return QStringLiteral("Codigo Invalido");
}

int ValidarCodigoPais(int ACodigo) {
  const int p = std::abs(ACodigo) % 10000;
  if (std::find(kPaises.begin(), kPaises.end(), p) != kPaises.end()) return 1;
  const QString s = QString::number(p).rightJustified(4, QLatin1Char('0'));
  const int sum = (s[0].unicode() - '0') * 4 + (s[1].unicode() - '0') * 3 + (s[2].unicode() - '0') * 2;
  return digitFromSum(sum) == s[3].unicode() - '0' ? 0 : -1;
}

bool ValidarNumeroRE(const QString &ANumero, const QDate &ADataRef) {
  if (ANumero.isEmpty() || ANumero == QLatin1String("000000000000")) return true;
  if (ANumero.size() != 12 || !allDigits(ANumero)) return false;
  const int ano = ANumero.left(2).toInt();
  const int yy = anoDoisDigitos(ADataRef);
  const int seq = ANumero.right(3).toInt();
  return ano >= yy - 1 && ano <= yy + 1 && seq >= 1 && seq <= 999;
}

bool ValidarNDraw(const QString &ANumero, const QDate &ADataRef) {
  QString n = OnlyNumber(ANumero);
  if (n.size() == 11) n = n.mid(2);
  if (n.size() != 9) return false;
  const int ano = n.left(2).toInt();
  const int yy = anoDoisDigitos(ADataRef);
  if (ano < yy - 2 || ano > yy + 2) return false;
  return modulo11(n.left(8)) == n[8].unicode() - '0';
}

bool ValidarNRECOPI(const QString &ANumero) {
  const QString n = OnlyNumber(ANumero);
  if (n.size() != 20) return false;
  return modulo11Crescente(n.left(18)) == n[18].unicode() - '0' &&
         modulo11Crescente(n.left(19)) == n[19].unicode() - '0';
}

bool ValidarNVE(const QString &ANVE) {
  if (ANVE.size() != 6) return false;
  for (int i = 0; i < 2; ++i) {
    const char16_t u = ANVE[i].unicode();
    if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))) return false;
  }
  return allDigits(ANVE.mid(2));
}

bool ValidarISUF(const QString &AISUF) {
  const QString n = OnlyNumber(AISUF);
  if (n.size() < 9) return false;
  int sum = 0;
  for (int i = 0; i < 8; ++i)
    sum += (n[i].unicode() - '0') * (9 - i);
  return digitFromSum(sum) == n[8].unicode() - '0';
}

bool ValidarItemListaServicos(int AItem) {
  const int item = AItem / 100;
  const int sub = AItem % 100;
  for (const FaixaServico &f : kListaServicos)
    if (f.item == item && sub >= f.de && sub <= f.ate) return true;
  return false;
}

bool ValidarModeloNFRef(int AModelo, double AVersao) {
  if (AVersao < 4.0) return AModelo == 1;
  return AModelo == 1 || AModelo == 2;
}

// The shared validator: masked ("06.929.383/0001-63") and bare numbers alike.
bool ValidarCNPJBool(const QString &ACNPJ) { return validador::cnpjValido(ACNPJ); }

bool ValidarCPFBool(const QString &ACPF) { return validador::cpfValido(ACPF); }

bool ValidarCNPJouCPF(const QString &ADocumento) {
  const QString doc = OnlyAlphaNum(ADocumento);
  return doc.size() > 11 ? ValidarCNPJ(doc) : ValidarCPF(doc);
}

bool ValidarGTIN(const QString &AGTIN) {
  const qsizetype n = AGTIN.size();
  if ((n != 8 && n != 12 && n != 13 && n != 14) || !allDigits(AGTIN)) return false;
  // Weights 3 and 1 alternate from the digit next to the check digit.
  int sum = 0;
  for (qsizetype i = n - 2, w = 3; i >= 0; --i, w = 4 - w)
    sum += (AGTIN[i].unicode() - '0') * int(w);
  return (10 - sum % 10) % 10 == AGTIN[n - 1].unicode() - '0';
}

bool ValidarPrefixoGTIN(const QString &AGTIN) { return allDigits(AGTIN) && validador::prefixoGTINValido(AGTIN); }

bool ValidarIE(const QString &AIE, const QString &AUF) { return validador::ieValida(AIE, AUF); }

// ---- formatting ----

QString FormatarNumeroDocumentoFiscal(const QString &ANumero) {
  const QString n = ANumero.trimmed().rightJustified(9, QLatin1Char('0')).left(9);
  return n.left(3) + QLatin1Char('.') + n.mid(3, 3) + QLatin1Char('.') + n.mid(6, 3);
}

QString AjustarNro(bool APreencher, const QString &ANro) {
  const QString nro = ANro.trimmed();
  if (!APreencher || !allDigits(nro)) return nro;
  if (nro.size() == 1) return QStringLiteral("00") + nro;
  if (nro.size() == 2) return QStringLiteral("0") + nro;
  return nro;
}

// ---- XML text ----

bool XmlEstaAssinado(const QString &AXML) { return AXML.toLower().contains(QLatin1String("<signature")); }

QString GerarModeloAssinatura(const QString &URI, bool AddX509Data, const QString &IdSignature, TSSLC14NMode C14NMode,
                              const QString &IdSignatureValue, TSSLDgst Digest) {
  const QString c14n = C14NMode == cmC14N_EXCLUSIVE ? QStringLiteral("http://www.w3.org/2001/10/xml-exc-c14n#")
                                                    : QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
  QString metodo, resumo;
  switch (Digest) {
  case dgstSHA256:
    metodo = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
    resumo = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256");
    break;
  case dgstSHA512:
    metodo = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha512");
    resumo = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha512");
    break;
  default:
    metodo = QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1");
    resumo = QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1");
    break;
  }
  const QString referencia = URI.isEmpty() ? QString() : QStringLiteral("#") + URI;
  return QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"") + IdSignature +
         QStringLiteral("><SignedInfo><CanonicalizationMethod Algorithm=\"") + c14n +
         QStringLiteral("\" /><SignatureMethod Algorithm=\"") + metodo + QStringLiteral("\" /><Reference URI=\"") +
         referencia +
         QStringLiteral("\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" "
                        "/><Transform Algorithm=\"") +
         c14n + QStringLiteral("\" /></Transforms><DigestMethod Algorithm=\"") + resumo +
         QStringLiteral("\" /><DigestValue></DigestValue></Reference></SignedInfo><SignatureValue") + IdSignatureValue +
         QStringLiteral("></SignatureValue><KeyInfo>") +
         (AddX509Data ? QStringLiteral("<X509Data><X509Certificate></X509Certificate></X509Data>") : QString()) +
         QStringLiteral("</KeyInfo></Signature>");
}

QString ExtrairURI(const QString &AXML, const QString &docElement, const QString &IdAttr) {
  const QString atributo = IdAttr.isEmpty() ? QStringLiteral("Id") : IdAttr;
  int inicio = 0;
  if (!docElement.isEmpty()) {
    // A start tag: the name followed by a blank, ">" or "/".
    const QString abre = QLatin1Char('<') + docElement;
    inicio = -1;
    for (int p = AXML.indexOf(abre); p >= 0; p = AXML.indexOf(abre, p + 1)) {
      const int depois = p + abre.size();
      if (depois < AXML.size() &&
          (AXML.at(depois).isSpace() || AXML.at(depois) == QLatin1Char('>') || AXML.at(depois) == QLatin1Char('/'))) {
        inicio = p;
        break;
      }
    }
    if (inicio < 0) return QString();
  }
  int p = AXML.indexOf(atributo, inicio);
  while (p >= 0) {
    int q = p + atributo.size();
    while (q < AXML.size() && AXML.at(q).isSpace())
      ++q;
    if (q < AXML.size() && AXML.at(q) == QLatin1Char('=')) {
      const int aspa1 = AXML.indexOf(QLatin1Char('"'), q);
      if (aspa1 < 0) throw EVORuDFeException(QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
      const int aspa2 = AXML.indexOf(QLatin1Char('"'), aspa1 + 1);
      if (aspa2 < 0) throw EVORuDFeException(QStringLiteral("Não encontrei inicio do URI: aspas final"));
      return AXML.mid(aspa1 + 1, aspa2 - aspa1 - 1);
    }
    p = AXML.indexOf(atributo, p + 1);
  }
  return QString();
}

QString ExtrairGrupoXml(const QString &AXML, const QString &AGrupo, const QString &ANameSpace) {
  QString declaracao;
  const qsizetype decl = AXML.indexOf(QLatin1String("<?"));
  if (decl >= 0) {
    const qsizetype fimDecl = AXML.indexOf(QLatin1String("?>"), decl);
    if (fimDecl >= 0) declaracao = AXML.mid(decl, fimDecl + 2 - decl);
  }
  const QString fechamento = QStringLiteral("</") + AGrupo + QLatin1Char('>');
  QString resultado;
  const qsizetype comNs = AXML.indexOf(QLatin1Char('<') + AGrupo + QStringLiteral(" xmlns"));
  if (comNs >= 0) {
    const qsizetype fim = AXML.indexOf(fechamento, comNs);
    if (fim >= 0) resultado = AXML.mid(comNs, fim + fechamento.size() - comNs);
  }
  if (resultado.isEmpty()) {
    // The first element of that name, letter case ignored; a prefixed one
    // only when no plain one exists.
    QString interno;
    bool achou = false;
    auto procurar = [&](const QString &abreNome, const QString &fechaNome) {
      for (qsizetype p = AXML.indexOf(abreNome, 0, Qt::CaseInsensitive); p >= 0;
           p = AXML.indexOf(abreNome, p + 1, Qt::CaseInsensitive)) {
        const qsizetype depois = p + abreNome.size();
        if (depois >= AXML.size()) break;
        const QChar c = AXML[depois];
        if (c != QLatin1Char('>') && !c.isSpace() && c != QLatin1Char('/')) continue;
        const qsizetype fimAbre = AXML.indexOf(QLatin1Char('>'), p);
        if (fimAbre < 0) break;
        if (AXML[fimAbre - 1] == QLatin1Char('/')) {
          achou = true;
          return;
        }
        const qsizetype fim = AXML.indexOf(fechaNome, fimAbre, Qt::CaseInsensitive);
        if (fim < 0) continue;
        interno = AXML.mid(fimAbre + 1, fim - fimAbre - 1);
        achou = true;
        return;
      }
    };
    procurar(QLatin1Char('<') + AGrupo, fechamento);
    if (!achou) {
      // "<prefix:Grupo": find the prefix at the first such tag.
      const QString alvo = QLatin1Char(':') + AGrupo;
      for (qsizetype p = AXML.indexOf(alvo, 0, Qt::CaseInsensitive); p >= 0 && !achou;
           p = AXML.indexOf(alvo, p + 1, Qt::CaseInsensitive)) {
        const qsizetype abre = AXML.lastIndexOf(QLatin1Char('<'), p);
        if (abre < 0) continue;
        const QString prefixo = AXML.mid(abre + 1, p - abre - 1);
        if (prefixo.isEmpty() || prefixo.startsWith(QLatin1Char('/')) || prefixo.contains(QLatin1Char(' '))) continue;
        procurar(QLatin1Char('<') + prefixo + alvo, QStringLiteral("</") + prefixo + alvo + QLatin1Char('>'));
      }
    }
    if (achou)
      resultado = QLatin1Char('<') + AGrupo + QStringLiteral(" xmlns=\"") + ANameSpace + QStringLiteral("\">") +
                  interno + fechamento;
  }
  return resultado.isEmpty() ? resultado : declaracao + resultado;
}

QString CalcularHashCSRT(const QString &ACSRT, const QString &AChave) {
  const QByteArray dados = (ACSRT + AChave).toLatin1();
  return QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha1).toBase64());
}

void BuscarMunicipioPorCodigo(int ACodigo, QString &AUF, QString &AMunicipio, const QString &APasta,
                              bool ALevantarErro) {
  AUF.clear();
  AMunicipio.clear();
  if (!ValidarCodigoUF(ACodigo / 100000)) return;
  try {
    const QList<TVORuMunicipio> achados = VORuIBGE().BuscarPorCodigo(ACodigo, APasta);
    if (achados.isEmpty()) return;
    AUF = achados.front().UF;
    AMunicipio = achados.front().Nome;
  } catch (const Exception &e) {
    if (ALevantarErro) throw EVORuDFeException(e.message());
  }
}

int BuscarCodigoMunicipio(const QString &ACidade, const QString &AUF, const QString &APasta) {
  const QList<TVORuMunicipio> achados = VORuIBGE().BuscarPorNome(ACidade, AUF, APasta);
  return achados.isEmpty() ? 0 : achados.front().Codigo;
}

} // namespace dfe
