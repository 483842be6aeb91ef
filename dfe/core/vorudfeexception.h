#pragma once
// One exception family for the whole fiscal-document layer: every document
// family derives its own class from EVORuDFeException, so one handler
// catches them all. Messages are the operator's texts, never prefixed.
#include "dfe/core/voruutil.h"

namespace dfe {

class EVORuDFeException : public ZEDIvIzidireva {
public:
  explicit EVORuDFeException(const QString &message) : ZEDIvIzidireva(message) {}
  // The text was already assembled by the caller; kept apart for call sites
  // that distinguish the two forms.
  static EVORuDFeException CreateDef(const QString &message) { return EVORuDFeException(message); }
};

// A certificate whose private key cannot be exported.
class EVORuDFeExceptionNoPrivateKey : public EVORuDFeException {
public:
  using EVORuDFeException::EVORuDFeException;
};

// A transport time-out.
class EVORuDFeExceptionTimeOut : public EVORuDFeException {
public:
  using EVORuDFeException::EVORuDFeException;
};

} // namespace dfe
