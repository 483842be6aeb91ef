#pragma once
// The program folder and small file helpers shared by every layer.
#include <QByteArray>
#include <QString>

// Folder of the running program, with a trailing '/'. Tests may point it elsewhere.
QString programFolder();
void setProgramFolder(const QString &folder);

// Adds a trailing '/' when missing (also accepts '\\' as already present).
QString includeTrailingPathDelimiter(const QString &path);
// Creates the folder and its parents; throws EInOutError when it cannot.
void ensureFolder(const QString &path);
// Whole file; throws EInOutError when it cannot be read.
QByteArray readFileBytes(const QString &path);
// Writes through a temporary file and renames it, so a reader never sees half a file.
void writeFileAtomic(const QString &path, const QByteArray &bytes);
// Keeps only characters that are safe in a file name (no folders, no '..').
QString safeFileName(const QString &name);
