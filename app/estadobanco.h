#pragma once
// The database state view: where this database stands against the migration
// script carried by the running program, as an HTML report. It applies nothing.
#include <QList>

struct TLinhaEstado;

// Gathers the state (hourglass cursor meanwhile), builds the report and opens it.
void MostrarEstadoBanco();
// The report for these rows, opened in the viewer when it has rows.
void MostrarEstadoBanco(const QList<TLinhaEstado> &linhas);
