#pragma once
// The people register window: edits the current row of a person query that
// the caller has put in insert or edit state, with the person's contacts,
// special sizes and photo, and fills it from the CNPJ and CEP lookups.
#include "platform/ui/form.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace Ui {
class TfrmCadPessoa;
}
namespace db {
class Query;
}
class QWidget;

// The state registry query of the NFC-e service: sets IE and
// REGIME_TRIBUTARIO of the person being edited and returns the service's
// reason text. Until that service is built it reports itself unavailable.
class TConsultaIE {
public:
  virtual ~TConsultaIE() = default;
  virtual bool Disponivel() const { return false; }
  virtual QString ConsultaIE(const QString &aDocumento, const QString &aUF, db::Query &pessoa);
};
// The query the register uses; tests put their own.
TConsultaIE &ConsultaIEDoPrograma();
void DefinirConsultaIE(TConsultaIE *consulta);

class TfrmCadPessoa : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmCadPessoa(db::Query &pessoa, QWidget *parent = nullptr);
  ~TfrmCadPessoa() override;

  // F5: checks and saves the person; false when a check stopped it.
  bool Salvar();
  void BuscaCNPJ();
  void BuscarCEP();
  // The taxpayer type follows the IE: typed makes it a contributor, erased
  // turns a contributor into a non-contributor.
  void CorrigeIE();
  void AjustaMascaraDocumento();
  void AjustaCamposPorTipo();
  void Compras();

  void IncluirContato();
  void GravarContato();
  void ExcluirContato();
  void IncluirTamanho();
  void AlterarTamanho();
  void GravarTamanho();
  void ExcluirTamanho();
  void CarregarFoto(const QString &arquivo);
  void LimparImagem();

  // Opens the sales-history window for a customer (set by the report screens).
  static std::function<void(int cliente, QWidget *parent)> AbrirHistorico;

  std::unique_ptr<Ui::TfrmCadPessoa> ui;
  db::Query &qryPessoas;
  std::unique_ptr<db::Query> qryContatos;
  std::unique_ptr<db::Query> qryTamanhos;

protected:
  bool previewKey(QObject *receiver, QKeyEvent *event) override;
  void done(int r) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QList<QWidget *> ControlesDaPessoa() const;
  void CarregaListas();
  void Mostra();
  void MostraContato();
  void MostraTamanho();
  void Grava();
  void GravaContato();
  void GravaTamanho();
  void ListaContatos();
  void ListaTamanhos();
  bool PessoaGravadaParaDetalhe();
  bool Exige(const QString &valor, const QString &mensagem, QWidget *foco, const QString &titulo);
  bool podeGravarDetalhe_ = true;
  bool carregando_ = false;
};
