#pragma once
// One copy of the program per user session: a lock file in the user's runtime
// folder named "Mutex_" + the program's file name, held for the whole run. A
// copy of the program under another file name takes another lock. A lock left
// by a copy that died is taken over.
#include <QString>
#include <memory>

class QLockFile;

class TInstanciaUnica {
public:
  explicit TInstanciaUnica(const QString &nomeDoPrograma);
  ~TInstanciaUnica();
  TInstanciaUnica(const TInstanciaUnica &) = delete;
  TInstanciaUnica &operator=(const TInstanciaUnica &) = delete;

  // True when this process now holds the lock; false when another copy does
  // (or the lock cannot be made at all).
  bool Adquirir();
  const QString &Arquivo() const { return arquivo_; }

private:
  QString arquivo_;
  std::unique_ptr<QLockFile> lock_;
};
