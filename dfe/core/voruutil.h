#pragma once
// The general exception of the VORu general units, base of the fiscal-document
// family and raised by the code conversions.
#include "platform/rtl/exception.h"

namespace dfe {

class ZEDIvIzidireva : public Exception {
public:
  using Exception::Exception;
};

} // namespace dfe
