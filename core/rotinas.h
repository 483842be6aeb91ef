#pragma once
// Free routines that screens of many kinds share.
#include "platform/rtl/exception.h"

#include <QJsonValue>
#include <QString>

class QWidget;

// A value at a path of a JSON document could not be read as text.
class EJSONException : public Exception {
public:
  using Exception::Exception;
};

// Folder of the running program file with a trailing separator; empty when
// the program file cannot be found.
QString PastaExecutavel();
// The file's version from its fixed version block: "major.minor.release.build"
// when Completa, else "major.minor"; SemPontos drops the dots. "1.0.0" (as it
// stands) when the file has no version block or cannot be read.
QString VersaoDoArquivo(const QString &Arquivo, bool Completa, bool SemPontos);
// Gives the panel (or window) rounded corners of the given radius.
void ArredondarPainel(QWidget *Painel, int Raio);
void ArredondarForm(QWidget *Form, int Raio);
// ASCII letters, upper-cased, and digits only.
QString SoLetrasNumeros(const QString &Texto);
// The value at a path ("a.b[2].c") as text: strings as they are, numbers and
// Booleans in their JSON text. Absent or null gives Padrao; an object or array
// raises EJSONException.
QString LerJSONTextoDef(const QJsonValue &Json, const QString &Caminho, const QString &Padrao);
// The same, but a missing path raises EJSONException.
QString LerJSONTexto(const QJsonValue &Json, const QString &Caminho);
QString SeTexto(bool Condicao, const QString &SeVerdadeiro, const QString &SeFalso);
// A Yes/No question, No by default; the caption is "Confirmar" when blank.
bool ConfirmarSimNao(const QString &Titulo, const QString &Mensagem);
