#pragma once
// Pick lists of the service codes of an NFS-e: whole classifications already
// configured for the company's products in the municipality or accepted in
// authorised NFS-e, and NBS codes ranked from what was used before.
#include "platform/ui/form.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace db {
class Connection;
}
namespace Ui {
class FrmConsultaNFSe;
}
class QStandardItemModel;

struct TClassificacaoNFSe {
  int Produto = 0; // 0: from an authorised NFS-e
  QString Descricao;
  QString LC116;
  QString CodigoTributarioMunicipal;
  QString CNAE;
  QString NBS;
  double AliquotaISS = 0;
  QString Origem;
};

// The shared window: a header with the search box, the list and the two buttons.
class TfrmConsultaNFSeBase : public ui::Form {
  Q_OBJECT
public:
  ~TfrmConsultaNFSeBase() override;
  // Rows shown now (after the search).
  int LinhasVisiveis() const;
  // Index in FData of the current row, -1 with none.
  int LinhaAtual() const;
  void Pesquisar(const QString &texto);
  Ui::FrmConsultaNFSe &Tela() { return *ui_; }

protected:
  struct Coluna {
    QString campo, titulo;
    int largura; // characters
  };
  TfrmConsultaNFSeBase(QWidget *parent, const QList<Coluna> &colunas);
  bool previewKey(QObject *receiver, QKeyEvent *event) override;
  void Mostrar();
  void IrPara(int indice);
  void Confirmar();
  // Text the search looks into, per row.
  virtual QString TextoBusca(const QStringList &linha) const = 0;
  virtual QString Exibir(int coluna, const QString &valor) const { (void)coluna; return valor; }

  QList<QStringList> FData;
  QList<Coluna> colunas_;

private:
  std::unique_ptr<Ui::FrmConsultaNFSe> ui_;
  QStandardItemModel *modelo_;
  QList<int> visiveis_;
};

class TfrmConsultaClassificacaoNFSe : public TfrmConsultaNFSeBase {
  Q_OBJECT
public:
  TfrmConsultaClassificacaoNFSe(QWidget *aOwner, db::Connection &aConexao, int aEmpresa, int aMunicipioIBGE,
                                int aProdutoAtual);
  bool ObterSelecionado(TClassificacaoNFSe &oClassificacao) const;

protected:
  QString TextoBusca(const QStringList &linha) const override;
  QString Exibir(int coluna, const QString &valor) const override;

private:
  void Carregar();
  db::Connection &FConexao;
  int FEmpresa;
  int FMunicipioIBGE;
  int FProdutoAtual;
};

class TfrmConsultaNBSNFSe : public TfrmConsultaNFSeBase {
  Q_OBJECT
public:
  TfrmConsultaNBSNFSe(QWidget *aOwner, db::Connection &aConexao, int aEmpresa, int aMunicipio, const QString &aLC,
                      const QString &aCodMun, const QString &aCNAE, const QString &aNBSAtual);
  QString NBSSelecionado() const;

protected:
  QString TextoBusca(const QStringList &linha) const override;

private:
  void Carregar();
  void Adicionar(const QString &nbs, const QString &descricao, const QString &lc, const QString &codMun,
                 const QString &cnae, const QString &origem);
  db::Connection &FConexao;
  int FEmpresa;
  int FMunicipio;
  QString FLC116, FCodigoMunicipal, FCNAE;
};

bool ConsultarClassificacaoNFSe(db::Connection &conexao, int empresa, int municipioIBGE, int produtoAtual,
                                TClassificacaoNFSe &classificacao, QWidget *parent = nullptr);
bool ConsultarNBSNFSe(db::Connection &conexao, int empresa, int municipio, QString &nbs, const QString &nbsAtual,
                      const QString &cnae, const QString &codigoMunicipal, const QString &lc116,
                      QWidget *parent = nullptr);
