#include "migrado.h"

#include "core/migrador.h"
#include "platform/rtl/exception.h"

#include <QFile>

dbtest::Template migratedTemplate() {
  QFile f(QStringLiteral(":/MIGRACOES"));
  f.open(QIODevice::ReadOnly);
  return {QStringLiteral("migrado"), f.readAll(), [](db::Connection &c) {
            TMigrador m(c, false);
            m.CarregarFonte(QStringLiteral(":/MIGRACOES"));
            m.Preparar();
            m.Executar();
            if (m.Erros() > 0) throw Exception(m.Log().join(QLatin1Char('\n')));
          }};
}
