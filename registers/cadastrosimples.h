#pragma once
// The small registers a product refers to (groups, units, brands, active
// principles): one design, a list page with a search box and a grid and an
// edit page with the record's fields, told apart by a table of differences.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Connection;
class Query;
} // namespace db
namespace ui {
class DataSource;
class DBGrid;
} // namespace ui
namespace Ui {
class frmCadastroSimples;
}

struct TConfigCadastro {
  QString forma;          // object name (the form name the rights know)
  QString legenda;        // window caption
  QString tabela;         // table
  QString menu;           // menu entry whose rights apply; empty: the current one; "-": none
  bool porEmpresa = false;        // rows of the current company only (EMPRESA)
  bool codigoDigitado = false;    // the first column is typed by the user (text)
  bool parteNaDescricao = false;  // description search follows PESQUISA_POR_PARTE
  bool temAtivo = false;          // check box "Ativo"
  QString titulo0;        // title of the first column ("Código", "Sigla")
  int tamDescricao = 35;
  QString msgCodigoVazio; // empty: no check
  QString msgDescricaoVazia;
  QString msgErroGravar;  // empty: the application's error box
  bool pesquisaAposGravar = false;
  bool escFechaLista = false;
  QString confirmaSairEdicao; // empty: Esc cancels at once
  QString relatorio;      // report title
  bool ctrlDeleteApaga = false; // Ctrl+Delete in the grid deletes (after confirming)
};

class TfrmCadastroSimples : public ui::Form {
  Q_OBJECT
public:
  TfrmCadastroSimples(const TConfigCadastro &config, db::Connection &conexao, int empresa, QWidget *parent = nullptr);
  ~TfrmCadastroSimples() override;

  // The register's query; its current row is the chosen one after closing.
  db::Query &Consulta() const { return *fQuery; }
  ui::DBGrid *Grade() const { return fGrid; }

  void TituloClick(int coluna);
  void Pesquisar();
  void Novo();
  void Alterar();
  void Gravar();
  void Cancelar();
  void Imprimir();
  bool Editando() const;

  int idx = 0;
  QString vOrdem = QStringLiteral("asc");
  std::unique_ptr<Ui::frmCadastroSimples> ui;

protected:
  void showEvent(QShowEvent *event) override;
  bool previewKey(QObject *receiver, QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void escapePressed() override;

private:
  void mostraPagina(int pagina);
  QString titulo(int coluna) const;

  TConfigCadastro fCfg;
  db::Connection &fConexao;
  int fEmpresa;
  bool fParte = false;
  std::unique_ptr<db::Query> fQuery;
  ui::DataSource *fFonte = nullptr;
  ui::DBGrid *fGrid = nullptr;
};

class TfrmGrupo : public TfrmCadastroSimples {
  Q_OBJECT
public:
  TfrmGrupo(db::Connection &conexao, int empresa, QWidget *parent = nullptr);
};
class TfrmUnidade : public TfrmCadastroSimples {
  Q_OBJECT
public:
  TfrmUnidade(db::Connection &conexao, int empresa, QWidget *parent = nullptr);
};
class TfrmMarca : public TfrmCadastroSimples {
  Q_OBJECT
public:
  TfrmMarca(db::Connection &conexao, int empresa, QWidget *parent = nullptr);
};
class TfrmPrincipio : public TfrmCadastroSimples {
  Q_OBJECT
public:
  TfrmPrincipio(db::Connection &conexao, int empresa, QWidget *parent = nullptr);
};
