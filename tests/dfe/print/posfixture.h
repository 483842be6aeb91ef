#pragma once
// Helpers of the receipt-printer tests: hex golden files and byte literals.
#include "dfe/print/voruposprinter.h"
#include "support/tempdir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace postest {

// Golden files: hex byte pairs and "quoted ASCII", '#' starts a comment.
// A missing file fails the test: goldens are written by hand, never by the test.
inline QByteArray lerGolden(const QString &nome) {
  QFile f(testSourcePath(QStringLiteral("dfe/print/golden/") + nome));
  if (!f.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "golden file missing: " << nome.toStdString();
    return {};
  }
  QByteArray out;
  for (QByteArray linha : f.readAll().split('\n')) {
    bool aspas = false;
    QByteArray hex;
    for (qsizetype i = 0; i < linha.size(); ++i) {
      const char c = linha[i];
      if (aspas) {
        if (c == '"')
          aspas = false;
        else
          out += c;
      } else if (c == '"')
        aspas = true;
      else if (c == '#')
        break;
      else if (QByteArray("0123456789abcdefABCDEF").contains(c)) {
        hex += c;
        if (hex.size() == 2) {
          out += char(hex.toInt(nullptr, 16));
          hex.clear();
        }
      }
    }
  }
  return out;
}

// "1B 40" -> bytes.
inline QByteArray H(const char *hex) { return QByteArray::fromHex(QByteArray(hex).replace(' ', "")); }

inline std::string mostrar(const QByteArray &b) { return b.toHex(' ').toStdString(); }

} // namespace postest
