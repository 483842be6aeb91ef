#include "instanciaunica.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

TInstanciaUnica::TInstanciaUnica(const QString &nomeDoPrograma) {
  QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (pasta.isEmpty()) pasta = QDir::tempPath();
  arquivo_ = pasta + QStringLiteral("/Mutex_") + nomeDoPrograma + QStringLiteral(".lock");
}

TInstanciaUnica::~TInstanciaUnica() = default;

bool TInstanciaUnica::Adquirir() {
  if (lock_ && lock_->isLocked()) return true;
  QDir().mkpath(QFileInfo(arquivo_).absolutePath());
  lock_ = std::make_unique<QLockFile>(arquivo_);
  lock_->setStaleLockTime(0); // only a holder that is gone frees it, however long the run
  return lock_->tryLock(0);
}
