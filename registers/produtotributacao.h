#pragma once
// The "Tributação" page of the product register: the tax classification of
// the product (goods code, ICMS, PIS/COFINS, IPI, the consumption-tax reform
// fields and the NFS-e service codes), the goods-code search, the fiscal status
// line and the copy of the tax block from another product.
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

namespace db {
class Connection;
class Query;
} // namespace db
namespace ui {
class DataSource;
}
namespace Ui {
class ProdutoTributacao;
class BarraFiscal;
} // namespace Ui
class QTimer;
class TVORuNCMs;

class TProdutoTributacao : public QWidget {
  Q_OBJECT
public:
  // empresa: the company whose regime and municipality count (asked each time).
  TProdutoTributacao(db::Connection &conexao, db::Query &produto, ui::DataSource *fonte, std::function<int()> empresa,
                     QWidget *parent = nullptr);
  ~TProdutoTributacao() override;

  Ui::ProdutoTributacao &Tela() { return *ui_; }
  // The status strip with "Replicar Tributação"; the register places it above its buttons.
  QWidget *BarraStatus() const { return barra_; }
  QWidget *PaginaImpostos() const;
  QWidget *PaginaReforma() const;
  void MostrarImpostos();
  void MostrarReforma();

  // The fiscal validator over the product row; false with its text when it fails.
  bool ValidarFiscal(QString &texto);
  void AtualizarStatusFiscal();
  // Restarts the 400 ms wait after a change of the product.
  void AgendarStatusFiscal();
  // Leaving the description: searches the NCM when the product has none.
  void BuscaNCMAutomatica();
  void ObterNCMProduto(const QString &texto);
  void verifica_ncm();
  void ReplicarTributacao();
  void btnTabelaNatRecClick();

  // Service page.
  bool EhServico() const;
  void AtualizaAbaServico();
  int CodigoIBGEEmpresa();
  void CarregarCodTribMunicipal();
  // Inside the product's save, after the product row and before the commit.
  void GravarClassificacaoNFSe();
  void btnConsultarClassificacaoClick();

  // The screen is loading or closing: no status refresh.
  bool Carregando = false;
  // The hidden log of the NCM search.
  QStringList LogNCM;

  // How the source product of a replication is chosen (the product search by default); 0 for none.
  static std::function<int(QWidget *parent)> &EscolherProdutoOrigem();
  // The federal NCM list for the validator; none on this platform unless set.
  TVORuNCMs *VORuNCMs = nullptr;

private:
  bool ProdutoAberto() const;
  void Editar();
  QString Campo(const char *nome) const;
  void AtualizarDescricaoNCM();
  void CarregarEmpresa();

  std::unique_ptr<Ui::ProdutoTributacao> ui_;
  std::unique_ptr<Ui::BarraFiscal> uiBarra_;
  QWidget *barra_ = nullptr;
  db::Connection &conexao_;
  db::Query &produto_;
  ui::DataSource *fonte_;
  std::function<int()> empresa_;
  int crt_ = 0;
  bool ativarReforma_ = false;
  bool empresaLida_ = false;
  bool FAtualizandoStatus = false;
  QTimer *timerStatus_;
  std::unique_ptr<db::Query> qryMotivo_;
  std::unique_ptr<db::Query> qryCClassTrib_;
};
