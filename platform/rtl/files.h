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
// Writes a file that holds a secret (a key, a certificate): it is created
// readable and writable by its owner only before its first byte is written,
// never through a symbolic link, and replaces what was there.
void writePrivateFile(const QString &path, const QByteArray &bytes);
// Keeps only characters that are safe in a file name (no folders, no '..').
QString safeFileName(const QString &name);
