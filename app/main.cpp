// Program entry. Reads the database settings beside the program; the start-up
// sequence grows here as the data layer and the main window arrive.
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/inifile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Sistema Vorpex"));
  try {
    const QString iniPath = programFolder() + QStringLiteral("Banco.ini");
    if (!QFileInfo::exists(iniPath)) {
      std::fprintf(stderr, "%s\n", qUtf8Printable(QStringLiteral("Arquivo %1 não encontrado.").arg(iniPath)));
      return 1;
    }
    const IniFile ini(iniPath, false);
    const QString path = ini.ReadString(QStringLiteral("BD"), QStringLiteral("Path"), QString());
    const QString ip = ini.ReadString(QStringLiteral("BD"), QStringLiteral("IP"), QString());
    std::printf(
        "%s\n",
        qUtf8Printable(
            QStringLiteral("Banco de dados: %1%2").arg(ip.isEmpty() ? QString() : ip + QLatin1Char(':'), path)));
    return 0;
  } catch (const Exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
