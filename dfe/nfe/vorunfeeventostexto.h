#pragma once
// What the event INI and JSON loaders share: telling an INI or JSON text
// from a file name, and reading the decimal numbers and local date-times of
// those forms.
#include <QDateTime>
#include <QString>

namespace nfe::eventostexto {

// Holds an opening and a closing square bracket and an equals sign.
bool EhTextoIni(const QString &ATexto);
// Trimmed, it begins and ends with braces, or with square brackets.
bool EhTextoJSON(const QString &ATexto);
// Not empty, at most 254 characters, not holding both angle brackets, and
// looking neither like INI nor like JSON.
bool PodeSerArquivo(const QString &ATexto);
// Every backslash-x and two hexadecimal digits become that Windows-1252 character.
QString DecodificarHex(const QString &ATexto);
// A point or a comma is the decimal separator; with several, all but the
// last are dropped. 0 when the text is no number.
double LerDecimal(const QString &ATexto);
// The same as a plain decimal text ("1234.56"); empty when it is no number.
QString NormalizarDecimal(const QString &ATexto);
// Day/month/year, optionally hours:minutes[:seconds]; a hyphen or a point may
// stand for the slash. Empty or "0": no date. Anything else raises EConvertError.
QDateTime LerDataHora(const QString &ATexto);

} // namespace nfe::eventostexto
