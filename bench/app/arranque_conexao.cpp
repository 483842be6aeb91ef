// The database client alone: attach to the file given, read one row, detach.
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QString>
#include <cstdio>
#include <exception>

int main(int argc, char **argv) {
  if (argc < 2) return 2;
  try {
    db::ConnectionParams p;
    p.database = QString::fromLocal8Bit(argv[1]);
    db::Connection c;
    c.Open(p);
    db::Query q(c);
    q.Open(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    q.Close();
    c.Close();
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
