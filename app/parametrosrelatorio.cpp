#include "parametrosrelatorio.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/report.h"

#include <QComboBox>
#include <QDateEdit>

void PreencheListaIrrestrita(QComboBox *combo, db::Connection &conexao, const QString &sql, const QString &rotulo) {
  combo->clear();
  combo->addItem(rotulo, 0);
  db::Query q(conexao);
  q.SetSQL(sql);
  q.Open();
  for (; !q.Eof(); q.Next())
    combo->addItem(q.Fields()[1]->AsString(), q.Fields()[0]->AsInteger());
  q.Close();
  combo->setCurrentIndex(0);
}

int CodigoEscolhido(const QComboBox *combo) { return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt(); }

void PublicaEmpresa(report::Report &rel) {
  db::Query &e = *Dados->qryEmpresa;
  const bool tem = e.Active() && !e.IsEmpty();
  for (const char *campo : {"CODIGO", "FANTASIA", "RAZAO", "CNPJ", "IE", "ENDERECO", "CIDADE", "UF", "FONE", "EMAIL"}) {
    const QString nome = QString::fromLatin1(campo);
    const db::Field *f = tem ? e.FindField(nome) : nullptr;
    rel.setVariable(QStringLiteral("EMPRESA_") + nome, f ? f->AsString() : QString());
  }
}

void PeriodoDoMes(QDateEdit *inicio, QDateEdit *fim) {
  const QDate hoje = QDate::currentDate();
  inicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  fim->setDate(hoje);
}

void FimDoMesAoSairDoInicio(QDateEdit *inicio, QDateEdit *fim) {
  QObject::connect(inicio, &QDateEdit::editingFinished, fim, [inicio, fim] {
    const QDate d = inicio->date();
    fim->setDate(QDate(d.year(), d.month(), d.daysInMonth()));
  });
}

QString DataRel(const QDate &data) { return data.toString(QStringLiteral("dd/MM/yyyy")); }
