#include "servicos.h"

#include "fbclient.h"

#include <ibase.h>

using namespace Firebird;

namespace db {

namespace {

QString serviceManagerName(const ConnectionParams &params) {
  if (params.host.isEmpty()) return QStringLiteral("service_mgr");
  return params.host + '/' + QString::number(params.port) + QStringLiteral(":service_mgr");
}

QByteArray bufferOf(IXpbBuilder *b, ThrowStatusWrapper *st) {
  return QByteArray(reinterpret_cast<const char *>(b->getBuffer(st)), int(b->getBufferLength(st)));
}

// The service's own report of a failed backup comes as an output line; the
// status of the query does not always carry it.
bool isErrorLine(const QString &line) { return line.contains(QStringLiteral("ERROR:")); }

} // namespace

void BackupDatabase(const ConnectionParams &params, const QString &backupFile,
                    const std::function<void(const QString &)> &onLine) {
  const QByteArray attachSpb = fbCall([&](ThrowStatusWrapper *st) {
    IXpbBuilder *b = fbUtil()->getXpbBuilder(st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
    b->insertString(st, isc_spb_user_name, params.user.toUtf8().constData());
    b->insertString(st, isc_spb_password, params.password.toUtf8().constData());
    QByteArray bytes = bufferOf(b, st);
    b->dispose();
    return bytes;
  });
  const QByteArray startSpb = fbCall([&](ThrowStatusWrapper *st) {
    IXpbBuilder *b = fbUtil()->getXpbBuilder(st, IXpbBuilder::SPB_START, nullptr, 0);
    b->insertTag(st, isc_action_svc_backup);
    b->insertString(st, isc_spb_dbname, params.database.toUtf8().constData());
    b->insertString(st, isc_spb_bkp_file, backupFile.toUtf8().constData());
    b->insertTag(st, isc_spb_verbose);
    QByteArray bytes = bufferOf(b, st);
    b->dispose();
    return bytes;
  });

  const QByteArray name = serviceManagerName(params).toUtf8();
  IProvider *provider = fbMaster()->getDispatcher();
  IService *svc = nullptr;
  QStringList errorLines;
  try {
    svc = provider->attachServiceManager(fbStatus(), name.constData(), unsigned(attachSpb.size()),
                                         reinterpret_cast<const unsigned char *>(attachSpb.constData()));
    svc->start(fbStatus(), unsigned(startSpb.size()), reinterpret_cast<const unsigned char *>(startSpb.constData()));
    const unsigned char items[] = {isc_info_svc_line};
    unsigned char buffer[16384];
    bool more = true;
    while (more) {
      svc->query(fbStatus(), 0, nullptr, sizeof(items), items, sizeof(buffer), buffer);
      const unsigned char *p = buffer;
      const unsigned char *end = buffer + sizeof(buffer);
      more = false;
      while (p < end && *p != isc_info_end) {
        const unsigned char tag = *p++;
        if (tag != isc_info_svc_line || p + 2 > end) break;
        const int len = int(isc_portable_integer(p, 2));
        p += 2;
        if (len <= 0 || p + len > end) break; // an empty line: the service has finished
        const QString line = QString::fromUtf8(reinterpret_cast<const char *>(p), len);
        p += len;
        more = true;
        if (isErrorLine(line)) errorLines << line;
        if (onLine) onLine(line);
      }
    }
    svc->detach(fbStatus());
    svc = nullptr;
  } catch (const FbException &e) {
    if (svc) svc->release();
    provider->release();
    throwDatabaseError(e);
  }
  provider->release();
  if (!errorLines.isEmpty()) throw DatabaseError(errorLines.join('\n'));
}

} // namespace db
