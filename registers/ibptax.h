#pragma once
// The approximate tax-burden table published by IBPT: one CSV file per state in
// the public layout (codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;
// estadual;municipal;vigenciainicio;vigenciafim;chave;versao;fonte), read into
// items, and the staged goods rows that replace table IBPT whole.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

struct TItemIBPT {
  QString NCM;
  QString Excecao;
  int Tabela = 0; // 0 goods (NCM), 1 services (NBS), 2 LC 116 items
  QString Descricao;
  double FederalNacional = 0;
  double FederalImportado = 0;
  double Estadual = 0;
  double Municipal = 0;
};

class TVORuIBPTax {
public:
  // The file's lines, as downloaded or read.
  QStringList Arquivo;
  QString URLDownload;
  QString CNPJEmpresa;
  QString Token;
  int TempoLimite = 30; // seconds

  QList<TItemIBPT> Itens;
  QString VersaoArquivo;
  QDate VigenciaInicio;
  QDate VigenciaFim;
  QString ChaveArquivo;
  QString Fonte;

  // Each bad line: its number (1 = the header) with its text, and why.
  std::function<void(const QString &linha, const QString &erro)> OnErroImportacao;

  // GET URLDownload into Arquivo; throws with the reason when no file came.
  void DownloadTabela();
  // Parses Arquivo (or the file when given); false when the file is not an
  // IBPT table or any of its lines is bad (each reported).
  bool AbrirTabela(const QString &arquivo = QString());
};

// One staged row, as the screen lists it and the table keeps it.
struct TCadastroIBPT {
  QString NCM;
  QString Descricao;
  int Ex = 0;
  int Tabela = 0;
  double AliqFedNacional = 0;
  double AliqFedImportado = 0;
  double AliqEstadual = 0;
  double AliqMunicipal = 0;
  QString VigenciaInicio;
  QString VigenciaFim;
  QString Chave;
  QString Versao;
  QString Fonte;
};

// Keeps the goods rows: an 8-character code whose exception reads as 0 or is
// not a number. progresso(index) runs once per item.
QList<TCadastroIBPT> PrepararCadastroIBPT(const TVORuIBPTax &tabela,
                                          const std::function<void(int)> &progresso = {});

// Replaces every row of IBPT by these in one transaction; on a failure the old
// table stays and the database's error is thrown. progresso(index) per row.
void GravarIBPT(db::Connection &conexao, const QList<TCadastroIBPT> &linhas,
                const std::function<void(int, const TCadastroIBPT &)> &progresso = {});
