#include "migrado.h"

#include "core/migracoes.h"
#include "core/migrador.h"
#include "platform/rtl/exception.h"

#include <QFile>

dbtest::Template migratedTemplate() {
  QFile f(QStringLiteral(":/MIGRACOES"));
  f.open(QIODevice::ReadOnly);
  // The reference tables the script loads are part of what the template holds.
  const QStringList linhas =
      ExpandirCargas(LinhasDoScript(QString::fromUtf8(f.readAll())), LerReferenciaDoPrograma, {});
  return {QStringLiteral("migrado"), linhas.join(QLatin1Char('\n')).toUtf8(), [](db::Connection &c) {
            TMigrador m(c, false);
            m.CarregarFonte(QStringLiteral(":/MIGRACOES"));
            m.Preparar();
            m.Executar();
            if (m.Erros() > 0) throw Exception(m.Log().join(QLatin1Char('\n')));
          }};
}
