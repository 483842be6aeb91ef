#pragma once
// The fiscal and technical settings of the active company and of the
// installation: its VENDAS_PARAMETROS row, the CONFIG row and its SPED_CONFIG
// row, edited together and posted by "F2 | Gravar". Secrets are never shown
// back: an empty secret field keeps the stored value.
#include "platform/ui/form.h"

#include <QDateTime>
#include <functional>
#include <memory>

namespace ui {
class DataSource;
}
namespace Ui {
class frmConfig;
}
class TFrmPaginaBalanca;
namespace dfe {
class TDFeSSL;
}
namespace nfe {
class TVORuNFe;
}

// The answer of the state's NF-e status service.
struct TRetornoStatusServico {
  int tpAmb = 0; // 1 production, 2 homologation
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  int cUF = 0;
  QDateTime dhRecbto;
  QString xObs;
};

class TfrmConfig : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmConfig(QWidget *parent = nullptr);
  ~TfrmConfig() override;

  void cxGravarClick();
  void cxSairClick();
  // Leaving the "Regime Tributário" list fills the SPED indicators of the regime.
  void RegimeTributarioExit();
  // "Testar Conexao": connects to the remote app database with the page's fields.
  void btnTestarConexaoClick();

  // "Valid. Certificado": stores the certificate's expiry as DD/MM/YYYY.
  void btnValidCertificadoClick();
  // "Status Serviço ": asks the state's NF-e service and fills the panel.
  void btnStatusServicoClick();

  bool previewKey(QObject *receiver, QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

  // Choosing the SSL or the signature library: the component's rule picks
  // the other libraries, and the four lists take what it chose.
  void BibliotecaSSLEscolhida();
  void BibliotecaAssinaturaEscolhida();
  // Leaving the SSL list: a PFX library needs no store serial and the store no PFX file.
  void BibliotecaSSLExit();
  // The button beside "Número de Série": a certificate of the system's store.
  void btnNumeroSerieClick();

  // The NF-e status query, given the loaded certificate, the environment
  // (true: production), the schema folder and the state whose service is
  // asked. By default the NF-e component's status service; errors are raised.
  using ConsultaStatus = std::function<TRetornoStatusServico(dfe::TDFeSSL &ssl, bool producao, const QString &schemas,
                                                             const QString &uf)>;
  static ConsultaStatus &ConsultaStatusServico();
  // Lets a test point the component at another authority before it asks.
  static std::function<void(nfe::TVORuNFe &)> AjustarComponenteNFe;

  // The folder and file dialogs (tests answer them): the chosen path, or
  // empty when the person gave up.
  static std::function<QString(QWidget *parent, const QString &inicio)> EscolherPasta;
  static std::function<QString(QWidget *parent, const QString &inicio)> EscolherLogo;

private:
  // The list of ICMS revenue codes of the company's state.
  void CarregarCodigosReceita(const QString &uf);
  // Empty CT-e series, version and folders take their defaults.
  void PadroesCTe();
  // The folder button beside a folder field.
  void EscolhePasta(const QString &campo);
  void CarregarConexoes();
  // Typed secrets into their columns (the record seals them as it is posted).
  void aplicarSegredosDigitados();
  void limparSegredosDigitados();
  // Posts and commits the pending edits, then sets the facade from the row.
  void prepararCertificado();
  // The CONFIG columns of the "Conexão" page; false (told) when a secret could not be sealed.
  bool GravaConexoes();

  std::unique_ptr<Ui::frmConfig> ui_;
  ui::DataSource *dtsConfig_ = nullptr;
  ui::DataSource *dtsSped_ = nullptr;
  // The stored user and database of the remote app were read; when not, the
  // empty fields must not overwrite them.
  bool conexoesLidas_ = false;
  std::unique_ptr<dfe::TDFeSSL> ssl_;
  // The screen's own fiscal component: its library rule and the store.
  std::unique_ptr<nfe::TVORuNFe> componente_;
};
