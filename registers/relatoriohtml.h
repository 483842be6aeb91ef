#pragma once
// Turns the rows of one or more queries into one self-contained HTML report:
// a header with the company, title, subtitle and who issued it when, optional
// information lines, a table of typed and aligned columns with a totals row,
// an optional signature line, and the small script that lets the same page
// print on A4 or, one value per line, on an 80 mm receipt printer.
#include "sessaorelatorio.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Query;
struct ParamValue;
} // namespace db

enum TAlinRel { raEsquerda = 0, raDireita = 1, raCentro = 2 };

struct TColRel {
  QString Titulo; // header caption; the label of each cell on 80 mm
  QString Campo;  // dataset field that fills the column
  TAlinRel Alin = raEsquerda;
  QString Formato; // lower case: moeda, qtd, inteiro, data, perc, or text
  bool Totalizar = false;
  double Total = 0;
};

class TRelatorioHtml {
public:
  // Takes the session of the central data module.
  TRelatorioHtml(const QString &aTitulo, const QString &aSubtitulo);
  TRelatorioHtml(const QString &aTitulo, const QString &aSubtitulo, TSessaoRelatorio aSessao);
  ~TRelatorioHtml();
  TRelatorioHtml(const TRelatorioHtml &) = delete;
  TRelatorioHtml &operator=(const TRelatorioHtml &) = delete;

  void AddColuna(const QString &aTitulo, const QString &aCampo, TAlinRel aAlin = raEsquerda,
                 const QString &aFormato = {}, bool aTotalizar = false);
  void AddInfo(const QString &aTexto);
  // Appends every record of an open dataset from the first; leaves it at its end, open.
  void CarregarDataset(db::Query &aDataset);
  // Runs aSQL on the session's connection with aParams bound by position (the
  // i-th distinct :NAME in order of first appearance) and loads its rows.
  void ExecutarSQL(const QString &aSQL, const QList<db::ParamValue> &aParams);
  // Writes the report into <program folder>/Relatorio/html/ and returns its path.
  QString GerarArquivo();
  // Writes the report and shows it in the viewer.
  void Abrir();

  int QtdLinhas() const { return FQtdLinhas; }
  const QString &RotuloAssinatura() const { return FRotuloAssinatura; }
  void SetRotuloAssinatura(const QString &aRotulo) { FRotuloAssinatura = aRotulo; }
  const QList<TColRel> &Colunas() const { return FCols; }

private:
  static QString EscaparHtml(const QString &s);
  static QString EscaparAtributo(const QString &s);
  static QString ClasseAlinhamento(TAlinRel aAlin);
  static QString FormatarCelula(db::Query &aDataset, const TColRel &aCol);
  QString MontarHtml() const;
  QString NomeArquivoRelatorio() const;

  QString FTitulo;
  QString FSubtitulo;
  QList<TColRel> FCols;
  QString FLinhas;
  int FQtdLinhas = 0;
  QStringList FInfos;
  QString FRotuloAssinatura;
  TSessaoRelatorio FSessao;
};
