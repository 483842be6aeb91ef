#pragma once
// The product's picture in the register, with its commands: pick a file,
// clear it, give it to every product of the same reference, search the web
// for it, and fill the product (and its picture) from the catalogue by GTIN.
#include "servicosweb.h"

#include <QWidget>
#include <functional>
#include <memory>

class QJsonObject;
namespace db {
class Connection;
class Query;
} // namespace db
namespace ui {
class DataSource;
}
namespace Ui {
class frmFotoProduto;
}

class TfrmFotoProduto : public QWidget {
  Q_OBJECT
public:
  TfrmFotoProduto(db::Connection &conexao, db::Query &produto, QWidget *parent = nullptr);
  ~TfrmFotoProduto() override;

  void setDataSource(ui::DataSource *fonte);

  // The button beside the bar code: checks the GTIN and the token, then asks
  // the catalogue on a background thread; the answer fills the product shown.
  void ConsultarGTINClick(const QString &codigoBarras, int empresa);
  bool Consultando() const { return consultando_; }
  void PreencherDadosGTIN(const QJsonObject &resposta, const QString &gtin);
  // Fetches the picture into the screen, the product and the cache; any error
  // is swallowed. True when a picture came.
  bool BaixarImagemProduto(const QString &endereco, const QString &gtin);

  void FOTOClick();
  void btnLimparImagemClick();
  void btnGoogleImagensClick();
  void btnUsarFotoReferenciaClick();

  // How a picture file is chosen (a file dialog; tests answer it).
  static std::function<QString(QWidget *)> &EscolherArquivo();

  TServicosWeb servicos;
  QString pastaImagens;
  std::unique_ptr<Ui::frmFotoProduto> ui;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  bool Editando() const;
  void Aviso(const QString &texto);
  void RespostaGTIN(bool sucesso, const QByteArray &corpo, const QString &mensagem, const QString &gtin);

  db::Connection &conexao_;
  db::Query &produto_;
  bool consultando_ = false;
};
