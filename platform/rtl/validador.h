#pragma once
// Checks of the Brazilian document numbers: CNPJ (numeric and alphanumeric),
// CPF, state registration (IE) of every state, CEP and GTIN. Each check
// answers an empty text when the value is valid, or the message to show.
// Punctuation of the usual masks (points, hyphens, slashes, blanks, commas,
// parentheses) is ignored; letters are compared in upper case.
#include <QString>

namespace validador {

// Letters a-z upper-cased, every other character as it is. QString::toUpper
// would turn the dotless i and the long s into I and S.
QString maiusculasAscii(const QString &text);
// The value without mask punctuation, upper-cased: "12.abc.345/01de-35" -> "12ABC34501DE35".
QString semMascara(const QString &text);

// Fourteen characters: twelve digits or letters A-Z, then two check digits;
// each character is worth its character code minus 48. Fourteen equal digits are refused.
QString validarCNPJ(const QString &cnpj);
// Eleven digits with two check digits; eleven equal digits are refused.
QString validarCPF(const QString &cpf);
// State registration of uf (two letters); "ISENTO" is valid in every state.
QString validarIE(const QString &ie, const QString &uf);
// Eight digits, not all zero.
QString validarCEP(const QString &cep);
// GTIN-8, -12, -13 or -14 with its modulo-10 check digit.
QString validarGTIN(const QString &gtin);
// The GS1 prefix of a GTIN (8, 12, 13 or 14 digits) can stand on a trade
// item: restricted-circulation numbers (in-store and scale-label codes),
// coupon and refund-receipt prefixes and the never-assigned 140-199 range are
// refused. Prefixes of member organisations are not listed one by one: GS1
// keeps assigning them, and a stale list would refuse real products.
QString validarPrefixoGTIN(const QString &gtin);

inline bool cnpjValido(const QString &cnpj) { return validarCNPJ(cnpj).isEmpty(); }
inline bool cpfValido(const QString &cpf) { return validarCPF(cpf).isEmpty(); }
inline bool ieValida(const QString &ie, const QString &uf) { return validarIE(ie, uf).isEmpty(); }
inline bool cepValido(const QString &cep) { return validarCEP(cep).isEmpty(); }
inline bool gtinValido(const QString &gtin) { return validarGTIN(gtin).isEmpty(); }
inline bool prefixoGTINValido(const QString &gtin) { return validarPrefixoGTIN(gtin).isEmpty(); }

// The two check digits of a CNPJ whose first twelve characters are given
// (digits or letters); empty when base is not twelve such characters.
QString digitosCNPJ(const QString &base);
// The two check digits of a CPF whose first nine digits are given; empty when
// base is not nine digits.
QString digitosCPF(const QString &base);

// The twenty-seven state codes.
bool ufValida(const QString &uf);

} // namespace validador
