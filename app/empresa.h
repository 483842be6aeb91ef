#pragma once
// The company screen: one row of EMPRESA (identity and address of the issuer,
// accounting and numbering parameters, back-office and point-of-sale switches,
// default taxes of new products, Pix institution, loyalty, order-number
// calling, card payments and texts) and the company's taxation-type defaults.
// The caller opens qryEmpresa for a company (parameter COD) in edit mode, or
// with COD -1 and a new row appended, then shows the screen modally.
#include "platform/ui/form.h"

#include <QDate>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace db {
class Query;
}

namespace ui {
class DataSource;
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBImage;
class DBLookupCombo;
class DBMemo;
} // namespace ui

class TBuscaCEP;
namespace Ui {
class frmEmpresa;
}

class TfrmEmpresa : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmEmpresa(QWidget *parent = nullptr);
  ~TfrmEmpresa() override;

  std::unique_ptr<db::Query> qryEmpresa;
  // Rows of PRODUTO_IMPOSTOS_PADRAO of this company, ordered by CODIGO.
  std::unique_ptr<db::Query> qryProdImpPadrao;
  std::unique_ptr<db::Query> qryCidade;
  std::unique_ptr<db::Query> qryPaises;
  std::unique_ptr<db::Query> qryContador;
  std::unique_ptr<db::Query> qryCClassTrib;
  // The postal-code lookup (its service address can be changed before use).
  std::unique_ptr<TBuscaCEP> BuscaCEP;

  // Handlers under the names of the screen.
  void cxGravarClick();
  void CxSairClick();
  void BuscaDocumento();
  void BuscarCEP();
  void AtualizaStatusPix();
  void AtualizaStatusVinculacao();
  void ReiniciarSenhaClick();
  // Opens the inner page "Por Tipo de Tributação": creates the four default rows when there are none.
  void MostraTributacao();

  // Raises "Tamanho do CNAE inválido!" for a CNAE of another length than 7.
  static void ValidaCNAE(const QString &cnae);
  // Check of "CNPJ Software House": alphanumeric CNPJ, fourteen equal digits refused.
  static bool ValidaCNPJ(const QString &cnpj);
  // The codes of the screen's lists, one a line.
  static QString ListaCST();
  static QString ListaCSOSN();
  static QString ListaIPI();

  // The day the binding status line compares with (today unless a test says otherwise).
  QDate Hoje;

  QTabWidget *pgcPrincipal = nullptr;
  QTabWidget *pgcParametros = nullptr;
  QTabWidget *pgcImpostos = nullptr;
  QWidget *tsDadosBasico = nullptr;
  QWidget *tsNormal = nullptr;
  QWidget *tsTributacao = nullptr;
  QWidget *tsConfigPDV = nullptr;
  QWidget *tsVinculacao = nullptr;
  ui::DBEdit *edtCNPJ = nullptr;
  ui::DBEdit *edtCEP = nullptr;
  ui::DBEdit *edtFantasia = nullptr;
  ui::DBEdit *edtCNAE = nullptr;
  ui::DBEdit *edtCNPJRepresentante = nullptr;
  ui::DBEdit *edtEmailContador = nullptr;
  ui::DBLookupCombo *cbxCidade = nullptr;
  ui::DBMemo *memoCobranca = nullptr;
  ui::DBImage *imgLogomarca = nullptr;
  ui::DBGrid *grdTributacao = nullptr;
  QLineEdit *edtTokenTEF = nullptr;
  QLineEdit *edtTokenCosmos = nullptr;
  QLabel *lblStatusPix = nullptr;
  QLabel *lblExplicacaoPix = nullptr;
  QLabel *lblStatusVinculacao = nullptr;
  ui::DBDateEdit *edtVigencia = nullptr;

  bool previewKey(QObject *receiver, QKeyEvent *event) override;

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void escapePressed() override;

private:
  // What the pages of the form do: lists, checks on leaving fields, buttons.
  void ligaDadosBasico();
  void ligaParametros();
  void ligaImpostos();
  void ligaPix();
  void ligaVinculacao();
  void focaTipo();
  // Required text; false (after the message, on the first page, the field focused) when empty.
  bool exige(const QString &campo, const QString &mensagem);
  void gravaSegredo(QLineEdit *edit, const QString &campo);
  void posGravacao();
  void saiCampoFantasia();
  void saiCampoCidade();
  void saiCampoCNPJRepresentante();
  void saiCampoEmailContador();
  void saiCodigoTributacao(QLineEdit *edit, int tamanho, const QString &mensagem);

  std::unique_ptr<Ui::frmEmpresa> ui_;
  ui::DataSource *dtsEmpresa = nullptr;
  ui::DataSource *dtsProdImpPadrao = nullptr;
  QWidget *primeiroCampo = nullptr;
  bool mostraNormal = false;
  bool primeiraExibicao = true;
};
