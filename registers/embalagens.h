#pragma once
// Packagings of a product (EMBALAGEM): a pack sold with a code of its own, its
// quantity of the product, price and company; the checks of a save, the
// generator of auxiliary codes, the look-up by that code at the counter, and
// the folder of the packaging label layouts.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Connection;
}
namespace report {
class Document;
}

struct TEmbalagem {
  int CODIGO = 0;
  QString EMBALAGEM;
  QString AUXILIAR;
  QString UNI_MEDIDA;
  int FK_CODPRO = 0;
  int FK_EMPRESA = 0;
  double QUANTIDADE = 0;
  double PRECO = 0;
  QString EAN_TRIBUTAVEL;
  QString ATIVO;
};

// What the packaging boxes hold when "Salvar" or "Atualizar" is pressed.
struct TEmbalagemDigitada {
  QString codigo;
  QString embalagem;
  QString uniMedida;
  QString auxiliar;
  QString quantidade;
  QString preco;
  int produto = 0; // 0: none chosen
  int empresa = 0; // 0: none chosen
  bool eanTributavel = false;
};

// Ten random digits that no packaging has as its auxiliary code; after 5000
// taken codes "Nao foi possivel gerar um codigo auxiliar unico." is raised.
// digito draws one digit 0..9 (tests give their own).
QString GerarAuxiliarEmbalagem(db::Connection &conexao, const std::function<int()> &digito = {});

// Checks the typed values in order, each failure raised with its message;
// then fills a blank auxiliary code and a missing code (shown back in e),
// writes the row (an update when editing) and commits. A database error is
// rolled back and raised as "Erro ao salvar embalagem: <message>".
int SalvarEmbalagem(db::Connection &conexao, TEmbalagemDigitada &e, bool editando);
// ATIVO 'S' or 'N'; an error is rolled back and raised as "Erro ao atualizar status: ...".
void AlterarAtivoEmbalagem(db::Connection &conexao, int codigo, const QString &ativo);
// The active packaging whose auxiliary code is the typed or scanned code
// (both trimmed, upper case); none when there is no such packaging.
std::optional<TEmbalagem> BuscarEmbalagemPorAuxiliar(db::Connection &conexao, const QString &codigo);

// Packaging label layouts are report templates of the program's report layer.
inline constexpr char ExtensaoLayoutEmbalagem[] = ".trep";
// The layouts folder, created when missing with its default layout
// "Etiqueta_Padrao".
QString PastaLayoutsEmbalagem();
// The file of a new layout named by the user, created from the default layout
// when missing; empty for a blank name or one that would leave the folder.
QString NovoLayoutEmbalagem(const QString &nome);
// The layout files of the folder, full names, sorted.
QStringList LayoutsEmbalagem();
// Field references written with the data set's name ([frxDBEtiquetas.PRODUTO])
// become the bare form ([PRODUTO]) the layouts use; nothing when the file is missing.
void NormalizarLayoutEmbalagem(const QString &arquivo);
// The label of packaging `codigo` laid out on the layout file; raises
// "Nenhum dado encontrado para a embalagem selecionada." when there is none.
report::Document EtiquetaEmbalagem(db::Connection &conexao, int codigo, const QString &layout);
