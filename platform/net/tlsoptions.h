#pragma once
// How a connection protects itself: the oldest TLS it accepts, authorities
// trusted beside the system's, and the client certificate it may present.
#include <QByteArray>
#include <QString>
#include <memory>

namespace net {

class ClientCertificate;

// SSL 2/3 and TLS 1.0/1.1 are never offered.
enum class TlsVersion { Tls12, Tls13 };

struct TlsOptions {
  TlsVersion minimumVersion = TlsVersion::Tls12;
  // Extra trusted authorities (PEM or DER) added to the system's; the server is always verified.
  QString extraAuthorityFile;
  QByteArray extraAuthority;
  std::shared_ptr<const ClientCertificate> clientCertificate;
};

} // namespace net
