#pragma once
// The person register's data rules that the register window, the people list
// and the customer search share: the person query with its new-row defaults
// and its numbering, the company settings they read, and the searches.
#include <QString>
#include <memory>

namespace db {
class Connection;
class Query;
} // namespace db

// What the people screens read of the logged-in company.
struct TEmpresaPessoas {
  int codigo = 0;
  QString razao;
  QString uf;
  int idCidade = 0;
  QString cidade;
  bool bloquearCPF = false;      // BLOQUEAR_CPF 'S': a second person with the same document is refused
  bool pesquisaPorParte = false; // PESQUISA_POR_PARTE 'S': names match anywhere, not only at the start

  static TEmpresaPessoas Ler(db::Connection &conexao, int empresa);
};

// The person query "select * from PESSOA where empresa=:id /*where*/" of the
// company, with its handlers: a new row gets the register's defaults and a
// provisional code; posting an inserted row gives it its final code from the
// reserved numbering (never a code another terminal holds) and REFERENCIA
// when empty; every post commits.
std::unique_ptr<db::Query> CriaQryPessoas(db::Connection &conexao, int empresa);
void PreparaQryPessoas(db::Query &q, int empresa);

// The mask punctuation of documents and phones removed: " ()-,./".
QString SemMascara(const QString &texto);

// The code of another person (not `codigo`) whose document has the same
// characters once punctuation is ignored; 0 when none, and for an empty or
// all-zero document.
int PessoaComMesmoDocumento(db::Connection &conexao, const QString &documento, int codigo, QString *razao = nullptr);
// Another person (not `codigo`) whose name is exactly `razao`.
bool PessoaComMesmoNome(db::Connection &conexao, const QString &razao, int codigo);

class QWidget;
// A supervisor's authorisation: at once for a supervisor, otherwise through
// the supervisor window; true when authorised.
bool AutorizacaoSupervisor(QWidget *parent);

// Puts the person query in insert with what the people list's "Novo" sets
// beyond the new-row defaults: an individual, simple tax regime.
void IniciaNovaPessoa(db::Query &q);

// The people searches: the statement `base` with its "/*where*/" marker
// replaced by the search on `coluna` (one of the listed person columns) and by
// `resto` (fixed text of the caller), the typed text always bound as a
// parameter. CODIGO is compared with the typed text read as a whole number
// (text that is not one matches nobody); any other column with LIKE
// `antes` + text + `depois`. An empty text searches nothing.
void AplicaBuscaPessoas(db::Query &q, const QString &base, const QString &coluna, const QString &texto,
                        const QString &antes, const QString &depois, const QString &resto = {});
