#pragma once
// The people list ("Contatos"): the persons of the logged-in company by kind
// and situation, searched by any listed column as the person types and
// sorted by a clicked title; it registers, changes, prints and deletes
// persons and shows a customer's credit movements.
#include "platform/ui/form.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace Ui {
class TfrmPessoas;
}
namespace db {
class Query;
}
class TfrmCadPessoa;

class TfrmPessoas : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmPessoas(QWidget *parent = nullptr);
  ~TfrmPessoas() override;

  // Rebuilds the list from the search text, search column, tabs and order.
  void localiza();
  void EscolheColuna(int coluna);
  void Novo();
  void Alterar();
  void Imprimir();
  void Atualizar();
  void Creditos();
  void Excluir();

  // The statement localiza gives the list for the current choices (the
  // typed text goes in as a parameter).
  QString Statement() const;

  std::unique_ptr<Ui::TfrmPessoas> ui;
  std::unique_ptr<db::Query> qryPessoas;
  int idx = 0;
  QString vOrdem = QStringLiteral(" ASC");
  QString vSql;

  static const QStringList Campos;
  static const QStringList Legendas;

  // How the register window is shown (modally); tests drive it instead.
  static std::function<void(TfrmCadPessoa &)> MostraCadastro;
  // The customer-credit window; until it is built F7 says so.
  static std::function<void(int cliente, QWidget *parent)> AbrirCreditos;
  // Where the print goes instead of the preview: the PDF, removed once this returns.
  static std::function<void(const QString &pdf, QWidget *parent)> MostraRelatorio;

protected:
  bool previewKey(QObject *receiver, QKeyEvent *event) override;

private:
  void Lista();
  void MoveCursor(int linha);
  int CodigoAtual() const;
  void CriaConsumidorFinal();
};
