#include "mimereader.h"

namespace fakes {

namespace {

QByteArray decodeQuotedPrintable(const QByteArray &in, bool underscoreIsSpace) {
  QByteArray out;
  for (int i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '=' && in.mid(i + 1, 2) == "\r\n") {
      i += 2; // soft line break
    } else if (c == '=' && i + 2 < in.size()) {
      out += QByteArray::fromHex(in.mid(i + 1, 2));
      i += 2;
    } else if (c == '_' && underscoreIsSpace) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

QString decodeWords(const QByteArray &value) {
  QString out;
  int pos = 0;
  bool lastWasWord = false;
  while (pos < value.size()) {
    const int start = value.indexOf("=?", pos);
    if (start < 0) {
      out += QString::fromUtf8(value.mid(pos));
      break;
    }
    const int q1 = value.indexOf('?', start + 2);
    const int q2 = q1 < 0 ? -1 : value.indexOf('?', q1 + 1);
    const int end = q2 < 0 ? -1 : value.indexOf("?=", q2 + 1);
    if (end < 0) {
      out += QString::fromUtf8(value.mid(pos));
      break;
    }
    const QByteArray between = value.mid(pos, start - pos);
    if (!(lastWasWord && between.trimmed().isEmpty())) out += QString::fromUtf8(between);
    const QByteArray encoding = value.mid(q1 + 1, q2 - q1 - 1).toUpper();
    const QByteArray text = value.mid(q2 + 1, end - q2 - 1);
    out += QString::fromUtf8(encoding == "B" ? QByteArray::fromBase64(text) : decodeQuotedPrintable(text, true));
    lastWasWord = true;
    pos = end + 2;
  }
  return out;
}

} // namespace

QByteArray MimeEntity::header(const QByteArray &name) const {
  for (const auto &h : headers)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
  return {};
}

QString MimeEntity::decodedHeader(const QByteArray &name) const { return decodeWords(header(name)); }

QByteArray MimeEntity::mediaType() const {
  QByteArray type = header("Content-Type");
  const int semi = type.indexOf(';');
  if (semi >= 0) type.truncate(semi);
  type = type.trimmed().toLower();
  return type.isEmpty() ? QByteArray("text/plain") : type;
}

QString MimeEntity::parameter(const QByteArray &headerName, const QByteArray &param) const {
  const QList<QByteArray> pieces = header(headerName).split(';');
  for (int i = 1; i < pieces.size(); ++i) {
    const QByteArray piece = pieces[i].trimmed();
    const int eq = piece.indexOf('=');
    if (eq < 0) continue;
    const QByteArray name = piece.left(eq).trimmed().toLower();
    QByteArray value = piece.mid(eq + 1).trimmed();
    if (name == param.toLower() + '*') {
      // RFC 2231: charset'language'percent-encoded
      const int q = value.indexOf('\'', value.indexOf('\'') + 1);
      return QString::fromUtf8(QByteArray::fromPercentEncoding(value.mid(q + 1)));
    }
    if (name == param.toLower()) {
      if (value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
      return decodeWords(value);
    }
  }
  return {};
}

QString MimeEntity::fileName() const {
  const QString name = parameter("Content-Disposition", "filename");
  return name.isEmpty() ? parameter("Content-Type", "name") : name;
}

QList<MimeEntity> MimeEntity::leaves() const {
  if (parts.isEmpty()) return {*this};
  QList<MimeEntity> out;
  for (const MimeEntity &p : parts)
    out += p.leaves();
  return out;
}

MimeEntity parseMime(const QByteArray &message) {
  MimeEntity e;
  int split = message.indexOf("\r\n\r\n");
  const QByteArray head = split < 0 ? message : message.left(split);
  const QByteArray raw = split < 0 ? QByteArray() : message.mid(split + 4);
  for (const QByteArray &line : head.split('\n')) {
    const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
    if ((l.startsWith(' ') || l.startsWith('\t')) && !e.headers.isEmpty()) {
      e.headers.last().second += ' ' + l.trimmed();
    } else if (const int colon = l.indexOf(':'); colon > 0) {
      e.headers.append({l.left(colon).trimmed(), l.mid(colon + 1).trimmed()});
    }
  }
  if (e.mediaType().startsWith("multipart/")) {
    const QByteArray delimiter = "--" + e.parameter("Content-Type", "boundary").toUtf8();
    int pos = raw.indexOf(delimiter);
    while (pos >= 0) {
      int start = pos + int(delimiter.size());
      if (raw.mid(start, 2) == "--") break;
      start = raw.indexOf("\r\n", start) + 2;
      const int next = raw.indexOf(QByteArray("\r\n" + delimiter), start);
      if (next < 0) break;
      e.parts.append(parseMime(raw.mid(start, next - start)));
      pos = next + 2;
    }
    return e;
  }
  const QByteArray encoding = e.header("Content-Transfer-Encoding").trimmed().toLower();
  if (encoding == "base64")
    e.body = QByteArray::fromBase64(QByteArray(raw).replace("\r\n", ""));
  else if (encoding == "quoted-printable")
    e.body = decodeQuotedPrintable(raw, false);
  else
    e.body = raw;
  return e;
}

} // namespace fakes
