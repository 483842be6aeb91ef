#pragma once
// The product's fiscal consistency rules: what the tax authority's web
// services reject in an NF-e/NFC-e item and what the EFD-Contribuições file
// needs. The rules only read the current row of the dataset, by column name.
#include <QString>
#include <QStringList>

namespace db {
class Connection;
class Query;
} // namespace db

// The federal NCM list, second source of the NCM look-up.
class TVORuNCMs {
public:
  virtual ~TVORuNCMs() = default;
  // True when the code is an active NCM; may throw when the list cannot load.
  virtual bool Validar(const QString &ncm) = 0;
};

class TValidadorProdutoFiscal {
public:
  TValidadorProdutoFiscal(db::Query &ADataset, db::Connection &AConexao, TVORuNCMs *AVORuNCMs, int ACRTEmpresa,
                          bool AAtivarReforma);

  // True when the row passes every rule; otherwise AMensagem lists every finding.
  bool Validar(QString &AMensagem);
  const QStringList &Erros() const { return FErros; }

private:
  QString Texto(const char *coluna) const;
  double Numero(const char *coluna) const;
  bool ReferenciaAusente(const char *coluna) const;
  void Adicionar(const QString &mensagem);

  void ValidarBasico();
  void ValidarFormatoNCM(const QString &ncm);
  void ValidarExistenciaNCM(const QString &ncm);
  void ValidarCombustivel(const QString &ncm, const QString &anp, const QString &pbio);
  void ValidarICMS();
  void ValidarNaturezaReceita();
  void ValidarPrecoVenda();
  void ValidarCEST();
  void ValidarOrigem();
  void ValidarCSTPisCofins();
  void ValidarCFOP();
  void ValidarInterestadual();
  void ValidarReformaClassificacao();
  void ValidarMonofasico();
  void ValidarDevolucao();
  void ValidarExportacao();
  void ValidarSeletivo();

  bool Fiscal() const;
  bool Simples() const { return FCRT == 1 || FCRT == 2 || FCRT == 4; }

  db::Query &FDataset;
  db::Connection &FConexao;
  TVORuNCMs *FVORuNCMs;
  int FCRT;
  bool FAtivarReforma;
  QStringList FErros;
};

// Trims characters with codes up to 32 at both ends (not only blanks).
QString AparaControle(const QString &texto);
