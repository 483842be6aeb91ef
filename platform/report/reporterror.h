#pragma once
// Errors of the report layer: a missing or malformed template, a bad barcode value, an output that failed.
#include "platform/rtl/exception.h"

namespace report {

class EReportError : public Exception {
public:
  using Exception::Exception;
};

} // namespace report
