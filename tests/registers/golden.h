#pragma once
// Hand-written golden files of the register tests (tests/registers/golden).
#include "support/tempdir.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace {

// Golden files: 'literal text' and hex byte pairs; '#' starts a comment.
// A missing file fails the test: goldens are written by hand.
inline QByteArray lerGolden(const QString &nome) {
  QFile f(testSourcePath(QStringLiteral("registers/golden/") + nome));
  if (!f.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "golden file missing: " << nome.toStdString();
    return {};
  }
  QByteArray out;
  for (const QByteArray &linha : f.readAll().split('\n')) {
    bool aspas = false;
    QByteArray hex;
    for (const char c : linha) {
      if (aspas) {
        if (c == '\'')
          aspas = false;
        else
          out += c;
      } else if (c == '\'')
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

} // namespace
