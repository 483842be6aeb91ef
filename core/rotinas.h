#pragma once
// Free routines that screens of many kinds share.
#include "platform/rtl/exception.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>

class QWidget;
namespace db {
class Query;
}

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

// Full file name for the XML of a purchase invoice: the incoming-XML folder
// (VENDAS_PARAMETROS.PATHXMLENTRADA, else "Xml_Compra" beside the program),
// the issuer's CNPJ and the year and month of issue, created when missing.
// Empty, with no folder created, unless the key has exactly 44 digits.
QString CaminhoXmlCompra(const QString &Chave);
// Writes the XML there as UTF-8; the file written, or empty when nothing was.
QString SalvarXmlCompra(const QString &Xml, const QString &Chave);
// Commits the main connection when a transaction is open.
void CommitSePendente();

// A value bound to :nome of a statement.
struct ParametroSQL {
  QString nome;
  QVariant valor; // a null QVariant binds NULL
};
// Runs one statement on the main connection and commits. Values from outside
// go in only as bound parameters. Errors reach the caller.
void ExecutarSQL(const QString &SQL, const QList<ParametroSQL> &Parametros = {});

// Loads the cash summary of a shift into Query (on the main connection):
// mode 0 the view RESUMO_CAIXA, mode 1 the products sold. True when it holds
// rows; otherwise Mensagem says why. Another mode raises.
bool CarregarResumoCaixa(int Modo, int Lote, int Usuario, db::Query &Query, QString &Mensagem);
// With Flag "S": the sale was paid (at least in part) through a payment form
// that uses the card terminal (TEF or super TEF).
bool VendaPagaComTEF(int Venda, const QString &Flag);
