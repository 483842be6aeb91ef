#pragma once
// Reads a received e-mail back into headers and decoded parts, so tests can
// compare what arrived with what was sent.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace fakes {

struct MimeEntity {
  QList<QPair<QByteArray, QByteArray>> headers; // unfolded, in order
  QByteArray body;                              // transfer encoding undone
  QList<MimeEntity> parts;                      // children of a multipart

  QByteArray header(const QByteArray &name) const;
  // A header with its RFC 2047 encoded words decoded.
  QString decodedHeader(const QByteArray &name) const;
  // Media type in lower case, without parameters ("text/plain").
  QByteArray mediaType() const;
  // A parameter of a header ("boundary", "charset", "filename"), RFC 2231 forms decoded.
  QString parameter(const QByteArray &headerName, const QByteArray &param) const;
  QString fileName() const;
  // Leaf parts in document order (the entity itself when it is not multipart).
  QList<MimeEntity> leaves() const;
};

MimeEntity parseMime(const QByteArray &message);

} // namespace fakes
