#pragma once
// The settings of each workstation (VENDAS_TERMINAIS): printers, point of
// sale, checkout scale, SAT, receipt layout and TEF. They take effect at the
// next start of the program.
#include "platform/ui/form.h"

#include <functional>
#include <memory>

namespace Ui {
class frmTerminais;
}
namespace db {
class Query;
}
namespace ui {
class DataSource;
}

// What the SAT device answered when asked to start.
struct TRespostaSAT {
  bool inicializado = false;
  QString resposta; // the device's last answer
};

class TfrmTerminais : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmTerminais(QWidget *parent = nullptr);
  ~TfrmTerminais() override;

  // Starts the SAT device of this workstation's row as loaded at start-up
  // (type and library file); a failure on the way is thrown. By default the
  // device library (or the simulator) is opened and asked whether it works.
  static std::function<TRespostaSAT(const QString &tipo, const QString &caminho)> InicializarSAT;

  // Serial ports present on this computer (up to 64 of each kind) and the
  // installed printers; tests give their own.
  static std::function<QStringList()> PortasSeriais;
  static std::function<QStringList()> Impressoras;
  // The entries offered by the port lists: serial ports, "RAW:" + each printer,
  // then the fixed device names.
  static QStringList ListaPortas();
  // The TEF log file named by the text: a text with a folder is taken as it
  // stands, otherwise it lies in the program folder.
  static QString ArquivoLogTef(const QString &texto);
  static std::function<bool(const QString &)> AbrirArquivo;

  db::Query *qryTerminal() const { return qryTerminal_.get(); }

  void FormShow();
  void btnSalvarClick();
  void btnSairClick();
  void btnExcluirClick();
  void btnTestarImpressoraClick();
  void btnTestarSatClick();
  void btnTestarTefClick();
  void btnImpressoraGraficoClick();
  void CarregaImpressoras();
  void btnAbreLogTefClick();
  // What the port list of the field offers (empty until the button is used).
  QStringList PortasOferecidas(const QString &campo) const;
  void AjustaMeiaFolha();

protected:
  void showEvent(QShowEvent *event) override;
  bool previewKey(QObject *receiver, QKeyEvent *event) override;

private:
  // Posts the row being edited; false (with the message shown) when a
  // required field is missing.
  bool GravaLinha();
  void PreencheIdentificacaoTef();

  std::unique_ptr<Ui::frmTerminais> ui_;
  std::unique_ptr<db::Query> qryTerminal_;
  ui::DataSource *dsTerminal_ = nullptr;
  bool mostrado_ = false;
};
