#pragma once
// Lets a page shown in an embedded browser call a method of the program by
// name: the arguments come as Base64 texts and are converted to the types of
// the method's parameters. Only methods the target's class publishes to the
// meta-object system (Q_INVOKABLE or slots) can be reached.
#include <QPointer>
#include <QObject>
#include <QString>
#include <QStringList>

class TCallBackJS {
public:
  TCallBackJS() = default;

  // Stores the target and returns the bridge, so that calls can be chained.
  TCallBackJS &ClassProvider(QObject *Value);
  QObject *Parent() const { return FParent; }

  // Calls the method named Value with one Base64 entry of Params per
  // parameter, in order. Integers are read as decimal integers, floating
  // point as an amount with decimal comma, texts with every "%20" turned into
  // a blank; other kinds get an empty value. True when the method ran; false
  // on any failure (no target, no such method, a missing entry, a text that is
  // not a number). Never throws; the method's own result is dropped.
  bool TryGetValue(const QString &Value, const QStringList &Params);

private:
  QPointer<QObject> FParent;
};

// The one instance, alive for the whole run of the program.
TCallBackJS &CallBackJS();
