#pragma once
// The stock card of one product: every purchase, point-of-sale sale, NF-e,
// NFC-e and manual movement that moved its stock, one tab per source, with
// value and quantity totals and a printable HTML report. Cancelled purchases
// and cancelled NF-e are listed but counted in no total.
#include "platform/ui/form.h"

#include <QString>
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
class FrmCardex;
}

// What the total labels show after the lists are opened.
struct TTotaisCardex {
  QString lblTotCompras, lblTotVendas, lblTotNFe, lblTotNFCe, lblSubTotVendas, lblperdas;
  QString lbCompras, lbVendas, lbNFe, lbNFCe, lbEntradaManual;
};

class TFrmCardex : public ui::Form {
  Q_OBJECT
public:
  TFrmCardex(db::Connection &conexao, int empresa, QWidget *parent = nullptr);
  ~TFrmCardex() override;

  int iCodProd = 0;
  // Folder "relatorio.html" is written to; the program's folder by default.
  QString PastaRelatorio;

  void AbrirQuerys(int iCod);
  TTotaisCardex Totais() const;
  // The report's text.
  QString MontarRelatorioHTML();
  // Writes relatorio.html and, with abrir, opens it with the system's program; answers its path.
  QString GerarRelatorioHTML(bool abrir = true);

  db::Query &qryProdEntrada() const { return *fQuerys[0]; }
  db::Query &qryVendas() const { return *fQuerys[1]; }
  db::Query &qryNFe() const { return *fQuerys[2]; }
  db::Query &qryNFCe() const { return *fQuerys[3]; }
  db::Query &qryEntradaManual() const { return *fQuerys[4]; }
  db::Query &qrySaidaManual() const { return *fQuerys[5]; }
  db::Query &Qryperdas() const { return *fQuerys[6]; }

  std::unique_ptr<Ui::FrmCardex> ui;

protected:
  void showEvent(QShowEvent *event) override;
  bool previewKey(QObject *receiver, QKeyEvent *event) override;

private:
  void calculaTotais();

  db::Connection &fConexao;
  int fEmpresa;
  std::unique_ptr<db::Query> fQuerys[7];
  ui::DataSource *fFontes[7] = {};
  ui::DBGrid *fGrades[7] = {};
};
