#pragma once
// Takes the addresses the program asks the desktop to open
// (QDesktopServices::setUrlHandler), so that a test sees them.
#include <QList>
#include <QObject>
#include <QUrl>

class AbridorEnderecos : public QObject {
  Q_OBJECT
public:
  QList<QUrl> *lista = nullptr;
public Q_SLOTS:
  void abrir(const QUrl &u) { lista->append(u); }
};
