#pragma once
// What the HTTP and SMTP clients share over libcurl: TLS set-up, one transfer
// that can be cut short from another thread, and errors in words people read.
#include "neterror.h"
#include "tlsoptions.h"

#include <atomic>
#include <curl/curl.h>

namespace net::detail {

void initCurl();

// The TLS settings of one transfer, with the extra authorities already read.
class TlsSetup {
public:
  explicit TlsSetup(const TlsOptions &options);
  ~TlsSetup();
  TlsSetup(const TlsSetup &) = delete;
  TlsSetup &operator=(const TlsSetup &) = delete;
  // Must outlive the transfer on easy.
  void apply(CURL *easy) const;

private:
  static CURLcode prepareContext(CURL *easy, void *sslCtx, void *self);
  struct Data;
  std::unique_ptr<Data> d;
};

// Runs easy on multi until done; a set abort flag (with curl_multi_wakeup) ends it.
CURLcode runTransfer(CURLM *multi, CURL *easy, const std::atomic<bool> &aborted);

// The NetError for a failed transfer; detail is libcurl's error buffer, target the host.
NetError transferError(CURLcode code, const char *detail, const QString &target);

} // namespace net::detail
