#pragma once
// The IBPT screen: reads the state's approximate tax-burden file (downloaded
// or picked from disk), lists the goods rows it will keep and, on confirmation,
// replaces table IBPT with them.
#include "ibptax.h"

#include "platform/ui/form.h"

#include <functional>
#include <memory>

namespace db {
class Connection;
}
namespace Ui {
class FrmIBPT;
}
class QStandardItemModel;

class TfrmIBPT : public ui::Form {
  Q_OBJECT
public:
  TfrmIBPT(db::Connection &conexao, int empresa, QWidget *parent = nullptr);
  ~TfrmIBPT() override;

  void btnDownloadClick();
  void btnImportarClick();
  void Button1Click();
  void btnConfirmarClick();
  // Writes the staged rows; false (with its message shown) on a failure.
  bool Gravar();

  const QList<TCadastroIBPT> &tmpCadastro() const { return tmpCadastro_; }
  Ui::FrmIBPT &Tela() { return *ui_; }
  // The file dialog ("Tabela IBPTax|*.csv"); tests answer it.
  static std::function<QString(QWidget *parent, const QString &pasta)> &EscolherArquivo();

private:
  void Importar();
  void MostrarStaging();
  QString PastaIBPT() const;

  std::unique_ptr<Ui::FrmIBPT> ui_;
  db::Connection &conexao_;
  int empresa_;
  TVORuIBPTax tabela_;
  QList<TCadastroIBPT> tmpCadastro_;
  QStandardItemModel *modelo_;
};
