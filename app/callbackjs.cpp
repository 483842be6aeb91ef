#include "callbackjs.h"

#include "platform/rtl/currency.h"
#include "platform/rtl/exception.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QRegularExpression>
#include <QVariant>
#include <vector>

TCallBackJS &TCallBackJS::ClassProvider(QObject *Value) {
  FParent = Value;
  return *this;
}

namespace {

QVariant Converte(const QString &texto, QMetaType tipo) {
  switch (tipo.id()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::Long:
  case QMetaType::ULong:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Short:
  case QMetaType::UShort: {
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok, 10);
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(texto));
    QVariant v(n);
    if (!v.convert(tipo)) throw EConvertError(QStringLiteral("'%1' is out of range").arg(texto));
    if (v.toLongLong() != n) throw EConvertError(QStringLiteral("'%1' is out of range").arg(texto));
    return v;
  }
  case QMetaType::Double:
  case QMetaType::Float: {
    QVariant v(Currency::fromString(texto).toDouble());
    v.convert(tipo);
    return v;
  }
  case QMetaType::QString: {
    static const QRegularExpression espaco(QStringLiteral("%20"), QRegularExpression::CaseInsensitiveOption);
    return QString(texto).replace(espaco, QStringLiteral(" "));
  }
  default:
    return QVariant(tipo); // an empty value of that type
  }
}

} // namespace

bool TCallBackJS::TryGetValue(const QString &Value, const QStringList &Params) {
  try {
    if (!FParent) throw Exception(QStringLiteral("Dependencia não Injetada para Callback"));
    const QMetaObject *meta = FParent->metaObject();
    QMetaMethod metodo;
    for (int i = meta->methodCount() - 1; i >= 0; --i) { // the derived class first
      const QMetaMethod m = meta->method(i);
      if ((m.methodType() == QMetaMethod::Method || m.methodType() == QMetaMethod::Slot) &&
          QString::fromLatin1(m.name()) == Value) {
        metodo = m;
        break;
      }
    }
    if (!metodo.isValid() || metodo.parameterCount() > 10) return false;
    std::vector<QVariant> valores;
    valores.reserve(size_t(metodo.parameterCount()));
    for (int i = 0; i < metodo.parameterCount(); ++i) {
      if (i >= Params.size()) return false;
      const QByteArray bytes = QByteArray::fromBase64(Params.at(i).toLatin1());
      valores.push_back(Converte(QString::fromUtf8(bytes), metodo.parameterMetaType(i)));
    }
    QGenericArgument a[10];
    for (size_t i = 0; i < valores.size(); ++i)
      a[i] = QGenericArgument(valores[i].metaType().name(), valores[i].constData());
    return metodo.invoke(FParent.data(), Qt::DirectConnection, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8],
                         a[9]);
  } catch (...) {
    return false;
  }
}

TCallBackJS &CallBackJS() {
  static TCallBackJS instancia;
  return instancia;
}
