#pragma once
// Windows-1252, the code page of older files the system reads and writes.
#include <QByteArray>
#include <QString>

QString fromWindows1252(const QByteArray &bytes);
// Characters with no place in the code page become '?'.
QByteArray toWindows1252(const QString &text);
// UTF-8 when the bytes are valid UTF-8 (a BOM is dropped), else Windows-1252.
QString decodeTextFile(const QByteArray &bytes, bool *wasUtf8 = nullptr);
