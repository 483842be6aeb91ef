#pragma once
// What a publisher of updates does: a key pair that signs archives and zip
// archives built entry by entry.
#include <QByteArray>
#include <QList>
#include <QString>
#include <tuple>

typedef struct evp_pkey_st EVP_PKEY;

class ChaveEditora {
public:
  ChaveEditora();
  ~ChaveEditora();
  ChaveEditora(const ChaveEditora &) = delete;
  ChaveEditora &operator=(const ChaveEditora &) = delete;
  QByteArray publica() const; // PEM
  QByteArray assinar(const QByteArray &dados) const;

private:
  EVP_PKEY *k_;
};

// A zip archive of those entries (name, bytes, unix mode), written to arquivo and returned.
QByteArray zipDe(const QString &arquivo, const QList<std::tuple<QByteArray, QByteArray, int>> &entradas);

// The published SHA-256 line of an archive.
QByteArray resumoPublicado(const QByteArray &zip);
