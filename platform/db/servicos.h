#pragma once
// The database server's service manager: backups written by the server itself.
#include <QString>
#include <functional>

namespace db {

struct ConnectionParams;

// Backs up params.database into backupFile (a path on the server's machine)
// through the backup service, with verbose output: each line goes to onLine as
// the service produces it. Any failure of the service, including one it
// reports only in its output, throws DatabaseError.
void BackupDatabase(const ConnectionParams &params, const QString &backupFile,
                    const std::function<void(const QString &)> &onLine = {});

} // namespace db
