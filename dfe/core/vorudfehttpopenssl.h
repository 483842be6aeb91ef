#pragma once
// The HTTP back end over the program's libcurl client (OpenSSL underneath):
// the facade's proxy, time-out, TLS version and client certificate apply to
// every request, and the server is always verified.
#include "dfe/core/vorudfessl.h"

namespace net {
class HttpClient;
}

namespace dfe {

class TDFeHttpOpenSSL : public TDFeSSLHttpClass {
public:
  explicit TDFeHttpOpenSSL(TDFeSSL *ADFeSSL);
  ~TDFeHttpOpenSSL() override;

  void LimparResposta() override;
  void Execute() override;
  void Abortar() override;
  QString LastErrorDesc() const override;

private:
  std::unique_ptr<net::HttpClient> client_;
  QString erroTransporte_;
  QString erroProprio_;
};

} // namespace dfe
