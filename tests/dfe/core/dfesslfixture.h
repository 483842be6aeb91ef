#pragma once
// A facade holding the test company certificate, and a helper that returns
// the message an expression raises.
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfessl.h"
#include "fakes/testpki.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

inline std::unique_ptr<dfe::TDFeSSL> facadeComCertificado(const fakes::CompanyCertificateOptions &o = {}) {
  auto ssl = std::make_unique<dfe::TDFeSSL>();
  ssl->SetSSLCryptLib(dfe::cryOpenSSL);
  ssl->SetDadosPFX(fakes::TestPki::shared().companyPkcs12(o));
  ssl->SetSenha(o.password.toUtf8());
  ssl->CertificadosCA = fakes::TestPki::shared().authorityPem();
  return ssl;
}

// The message of the EVORuDFeException that f raises; a failure when it raises none.
template <typename F> QString mensagemDe(F &&f) {
  try {
    f();
  } catch (const dfe::EVORuDFeException &e) {
    return e.message();
  }
  ADD_FAILURE() << "no exception raised";
  return QString();
}
