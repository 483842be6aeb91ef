#pragma once
// The IBGE municipality table: code, state and name of every Brazilian
// municipality. It is read from a cache file; when the file is missing (or a
// code is not in it) the table is fetched once from IBGE's public localities
// service and the file is written anew, whole or not at all.
#include <QList>
#include <QMutex>
#include <QString>

namespace dfe {

struct TVORuMunicipio {
  int Codigo = 0;
  QString UF;
  QString Nome;
};

class TVORuIBGE {
public:
  // IBGE's list of municipalities (JSON array of objects with "id" and "nome").
  QString URL = QStringLiteral("https://servicodados.ibge.gov.br/api/v1/localidades/municipios");
  QString ArquivoCache = QStringLiteral("VORuIBGE.txt");
  int TimeOut = 30000; // milliseconds

  // Municipalities with that code (at most one in IBGE's table). AFolder holds
  // the cache file; empty means the program folder. Throws EVORuDFeException
  // when the table can be neither read nor fetched.
  QList<TVORuMunicipio> BuscarPorCodigo(int ACodigo, const QString &AFolder = {});
  // Municipalities of that state whose name matches: the same name (letter
  // case, accents, hyphens and apostrophes aside) first, then names that
  // contain it.
  QList<TVORuMunicipio> BuscarPorNome(const QString &ANome, const QString &AUF, const QString &AFolder = {});

  // Forgets what was read, so that the next lookup reads the cache file again.
  void Limpar();

private:
  void Carregar(const QString &AFolder);
  void Baixar(const QString &ACaminho);
  static QList<TVORuMunicipio> LerCache(const QByteArray &ABytes);

  QMutex mutex_;
  QString caminho_;      // cache file the table came from
  bool baixado_ = false; // fetched during this run: a miss does not fetch again
  QList<TVORuMunicipio> municipios_;
};

// The one lookup object of the process, created on first use.
TVORuIBGE &VORuIBGE();

} // namespace dfe
