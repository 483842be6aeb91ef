#pragma once
// Members of the lookup services' JSON answers read as the text the address
// fields keep, whether the service sends a string or a number.
#include <QJsonObject>
#include <QString>

// A string trimmed; an integer in its digits; any other number as written
// (12.5 stays "12.5", never rounded); a number too large to be exact, a
// boolean, null or a missing member: empty.
QString TextoJson(const QJsonObject &o, const char *nome);
// A postal code: a string trimmed; an integer of up to eight digits padded
// with zeros on the left (1310100 -> "01310100"); anything else empty.
QString CepJson(const QJsonObject &o, const char *nome);
