#pragma once
// What the report-parameter screens share: lookup lists whose first row (code
// 0, a label in angle brackets) means no restriction, the chosen code, and
// the company record every template prints in its header.
#include <QDate>
#include <QString>

class QComboBox;
class QDateEdit;
namespace db {
class Connection;
}
namespace report {
class Report;
}

// Fills combo with the unrestricted row and then the rows of sql (code, caption);
// the unrestricted row is selected.
void PreencheListaIrrestrita(QComboBox *combo, db::Connection &conexao, const QString &sql, const QString &rotulo);
// The code of the chosen row; 0 for the unrestricted row or none.
int CodigoEscolhido(const QComboBox *combo);
// Publishes the current company's record to the template as EMPRESA_<field>.
void PublicaEmpresa(report::Report &rel);
// Start on the first day of the current month, end today.
void PeriodoDoMes(QDateEdit *inicio, QDateEdit *fim);
// Leaving the start date moves the end date to the last day of the start's month.
void FimDoMesAoSairDoInicio(QDateEdit *inicio, QDateEdit *fim);
// A date as the reports print it (dd/MM/yyyy).
QString DataRel(const QDate &data);
