#pragma once
// The product selector of the fiscal, stock and history reports: three lists
// (code, reference, description) that choose one product or none. A code or
// reference typed and left selects the same product in the other lists.
#include <QObject>

class QComboBox;
namespace db {
class Connection;
}

class TSeletorProduto : public QObject {
  Q_OBJECT
public:
  // rotuloRef is the reference list's unrestricted caption ("  <Todos>", or " Todos").
  TSeletorProduto(QComboBox *cbCodigo, QComboBox *cbRef, QComboBox *cbProduto, db::Connection &conexao,
                  const QString &rotuloRef, QObject *parent = nullptr);

  // The chosen product's code; 0 for none.
  int Produto() const;
  // Takes over a code or reference still being typed (cbCodigoExit, cbRefExit).
  void cbCodigoExit();
  void cbRefExit();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void seleciona(int codigo);

  QComboBox *cbCodigo_;
  QComboBox *cbRef_;
  QComboBox *cbProduto_;
};
