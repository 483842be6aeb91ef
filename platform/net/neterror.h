#pragma once
// Failure of a network transfer: a message for people and the transfer library's code.
#include "platform/rtl/exception.h"

namespace net {

class NetError : public Exception {
public:
  explicit NetError(QString message, int curlCode = 0) : Exception(std::move(message)), curlCode_(curlCode) {}
  // The libcurl result (CURLE_*), 0 when the failure came before any transfer.
  int curlCode() const noexcept { return curlCode_; }

private:
  int curlCode_;
};

} // namespace net
