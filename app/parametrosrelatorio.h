#pragma once
// What the report-parameter screens share: lookup lists whose first row (code
// 0, a label in angle brackets) means no restriction, the chosen code, and
// the company record every template prints in its header.
#include <QString>

class QComboBox;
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
