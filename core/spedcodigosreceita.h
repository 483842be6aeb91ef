#pragma once
// The ICMS revenue codes a state's tax office asks for in the SPED file's
// debit balance (only Goiás publishes a list), and their display form.
#include <QList>
#include <QString>

struct TCodigoReceita {
  QString Codigo; // a text: its leading zeros belong to it
  QString Descricao;
};

// The codes of a state (trimmed, upper-cased); empty for states without a list.
QList<TCodigoReceita> CodigosReceitaDaUF(const QString &UF);
// Code, " - " and description; the code alone without a description; empty without a code.
QString FormatarCodigoReceita(const QString &Codigo, const QString &Descricao);
