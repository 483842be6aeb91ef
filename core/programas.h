#pragma once
// Outside programs: starting one and waiting for it while the screens stay
// responsive, opening a web address in the browser, and finding a window of
// another program by its caption.
#include <QString>
#include <QStringList>
#include <functional>

class QUrl;

// Starts programa with argumentos and waits for it to end, checking every
// intervaloMs milliseconds while window events keep running. Answers its exit
// code; raises EInOutError with the system's reason when it cannot start and
// when it crashes.
int ExecutaEEspera(const QString &programa, const QStringList &argumentos, int intervaloMs = 100);

// Opens an http or https address in the default browser; false when the
// address is of another kind or nothing could open it. Tests replace it.
extern std::function<bool(const QUrl &)> AbrirEnderecoNoNavegador;

// The identifier of the window captioned exactly titulo in a window list as
// "wmctrl -l" writes it (identifier, desktop, host, caption); empty when none.
QString JanelaComTitulo(const QString &listagem, const QString &titulo);

// Asks the window manager to close the window captioned exactly titulo, through
// wmctrl when it is installed; false when there was no such window or no way
// to reach it.
bool FechaJanelaComTitulo(const QString &titulo);

// Where the price-comparison helper lives under the program folder.
QString CaminhoLarvesco(const QString &pastaPrograma);
