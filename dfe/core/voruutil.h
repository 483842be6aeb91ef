#pragma once
// What the fiscal-document layer uses of the VORu general units: their
// exception, text cleaning, document-number check digits and the number and
// date texts of the field rules.
#include "platform/rtl/exception.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace dfe {

class ZEDIvIzidireva : public Exception {
public:
  using Exception::Exception;
};

// Accented letters to their plain letters ("São João" -> "Sao Joao").
QString TiraAcentos(const QString &text);
QString OnlyNumber(const QString &text);
// ASCII letters and digits only.
QString OnlyAlphaNum(const QString &text);
// Every run of blanks becomes one blank.
QString RemoverEspacosDuplos(const QString &text);
// CR LF, CR and LF each become `replacement`.
QString ChangeLineBreak(const QString &text, const QString &replacement);
// The text as the lines of a loaded file: every line ends in CR LF, the last one too.
QString LinhasCRLF(const QString &text);
// Check digits; a CNPJ may hold letters in its first twelve places.
bool ValidarCPF(const QString &cpf);
bool ValidarCNPJ(const QString &cnpj);

// "&", "<", ">", double and single quote to their references.
QString EscaparXml(const QString &text);
// Character references and the named entities of XML (and of HTML's Latin-1
// letters) back to characters; unknown ones stay as they are.
QString ParseText(const QString &text);

// The date and time of a fixed-layout text t read in parts; an impossible one
// (30 February, 25 hours) raises EConvertError naming t.
QDateTime DataHoraDasPartes(int y, int m, int d, int h, int n, int s, const QString &t);

// The value with exactly `decimals` decimals, rounded half away from zero on
// its shortest faithful decimal form, no thousands separator.
QString FormatarDecimal(double value, int decimals, QChar decimalChar = QLatin1Char('.'));

// The day-number zero (30/12/1899 00:00), the empty date of the field rules.
QDateTime DataZero();
// A variant holding a date-time, a date, a time, a day number or an ISO text,
// as a date-time; anything else raises EConvertError.
QDateTime VariantToDateTime(const QVariant &value);

} // namespace dfe
