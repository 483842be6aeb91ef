#pragma once
// The shared queries that register and document screens bind to (people,
// groups, carriers and drivers, trailers, labels, languages, payment methods,
// NFC-e records, the purchase-XML import) with their event handlers: a new row
// gets its key from the numbering service, defaults are filled, every post and
// delete is committed, details follow their master. Also the display texts of
// the one-letter situations of accounts, quotes and restaurant tables.
#include <QString>
#include <memory>

namespace db {
class Connection;
class Query;
} // namespace db

class TConsultasCompartilhadas {
public:
  // Binds every handler; the queries are closed. idEmpresa is the current
  // company; vCodGrupo, when given, is where the group of the last XML line
  // posted is kept (Dados.vCodGrupo in the program).
  explicit TConsultasCompartilhadas(db::Connection &conexao, int idEmpresa, int *vCodGrupo = nullptr,
                                    int idUsuario = 0);
  ~TConsultasCompartilhadas();

  int idEmpresa = 0;
  int *vCodGrupo = nullptr;
  int idUsuario = 0;

  std::unique_ptr<db::Query> qryPessoas, qryGrupo, qrySabores, qryEntregador, qryTransp, qryMotorista,
      qryVeiculos_cavalo, qryVeiculos_Reboque, qryEtiqueta, qryEtq_Campos, qryEtq_impressao, qryIdiomas, qryFPG,
      qryPlano, qryVendedor, qryFichaCliente, qryNFCE_M, QRYNFCE_D, QryXmlDetail, qryXmlMaster, qryXMLProduto, qryCR,
      qryContasReceberDash, qryCRRecebimento, qryCP, qryContasPagarDash, qryCPPagamento, qryProdutos, qryProd,
      qryUnidade, qryFornecedor;

  // Handlers, public so that screens and tests can see what runs.
  void qryPessoasNewRecord(db::Query &DataSet);
  void qryPessoasBeforePost(db::Query &DataSet);
  void qryGrupoBeforePost(db::Query &DataSet);
  void qryTranspBeforePost(db::Query &DataSet);
  void qryMotoristaBeforeInsert(db::Query &DataSet);
  void qryMotoristaNewRecord(db::Query &DataSet);
  void qryMotoristaBeforePost(db::Query &DataSet);
  void qryVeiculos_ReboqueNewRecord(db::Query &DataSet);
  void qryEtiquetaNewRecord(db::Query &DataSet);
  void qryEtq_CamposBeforeInsert(db::Query &DataSet);
  void qryEtq_CamposNewRecord(db::Query &DataSet);
  void qryEtq_CamposBeforePost(db::Query &DataSet);
  void qryIdiomasNewRecord(db::Query &DataSet);
  void qryFPGBeforePost(db::Query &DataSet);
  void qryNFCE_MBeforePost(db::Query &DataSet);
  void QRYNFCE_DBeforePost(db::Query &DataSet);
  void QryXmlDetailAfterEdit(db::Query &DataSet);
  void QryXmlDetailBeforePost(db::Query &DataSet);
  void QryXmlDetailAfterPost(db::Query &DataSet);
  void QryXmlDetailAfterOpen(db::Query &DataSet);
  // The settlements (or payments) of the receivable (payable) the list stands on.
  void ReabreRecebimentos(db::Query &DataSet);
  void ReabrePagamentos(db::Query &DataSet);
  // Before a product list opens: its lookups (groups, units, suppliers) are read again.
  void ReabreLookupsProdutos(db::Query &DataSet);

  // Most fields a label model may have.
  static constexpr int MaxCamposEtiqueta = 5;

private:
  db::Connection &conexao_;
};

// Commits the query's transaction (the after-post and after-delete handlers).
void ComitaConsulta(db::Query &DataSet);

// Display texts of the calculated fields; other situations give "".
QString SituacaoConta(const QString &SITUACAO);     // qryContas.VIRTUAL_SITUACAO
QString SituacaoOrcamento(const QString &SITUACAO); // qryOrcamento.VIRTUAL_SITUACAO
QString SituacaoMesa(const QString &SITUACAO);      // qryMesas.VIRTUAL_SITUACAO
// qryMesas.VIRTUAL_MESA: "MESA 007" / "COMANDA 007" by the words in DESCRICAO.
QString NomeMesa(const QString &DESCRICAO, int CODIGO);
// The product column a label field prints, by the caption chosen; an unknown
// caption gives Atual back.
QString CampoDaEtiqueta(const QString &DESCRICAO, const QString &Atual);
