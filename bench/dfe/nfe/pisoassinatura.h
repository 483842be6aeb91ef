#pragma once
// What the NF-e benchmarks that sign share: a component set up as a
// homologation issuer in SP with the test company's certificate and the
// libxml2 signing back end, and the bare signing floor they are measured
// against.
#include <QByteArray>

#include <openssl/evp.h>

namespace nfe {
class TVORuNFe;
}

// The component ready to generate, sign and validate; nothing is saved.
void PrepararComponente(nfe::TVORuNFe &comp);

// The company's private key the component signs with.
EVP_PKEY *ChaveDoComponente(nfe::TVORuNFe &comp);

// One signing by libxml2 and OpenSSL alone: parse + C14N 1.0 of infNFe +
// SHA-1 digest + RSA-2048 sign + serialise of `xml`.
void AssinarComoPiso(const QByteArray &xml, EVP_PKEY *chave);
