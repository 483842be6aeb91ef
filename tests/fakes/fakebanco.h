#pragma once
// A bank's slip-registration web service on 127.0.0.1: it registers a title
// (answering its barcode, typed line and our-number) or refuses it with
// rejections, as a real bank does for a payer without CPF/CNPJ or a
// non-positive amount. A test can also force the next answers' HTTP status.
#include "fakehttpserver.h"

#include <QString>
#include <atomic>

namespace fakes {

class FakeBanco {
public:
  FakeBanco();
  // Where the component posts its registrations.
  QString url() const;
  // Every answer from now on has this status (0: the bank decides).
  void forcaStatus(int status) { status_ = status; }
  int registrados() const { return registrados_; }
  FakeHttpServer &servidor() { return server_; }

private:
  FakeAnswer responde(const RecordedRequest &r);
  FakeHttpServer server_;
  std::atomic<int> status_{0};
  std::atomic<int> registrados_{0};
};

} // namespace fakes
