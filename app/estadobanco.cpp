#include "estadobanco.h"

#include "core/dados.h"
#include "core/execute.h"
#include "core/migracoes.h"
#include "registers/relatoriohtml.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QCursor>

namespace {

// Restores the cursor however the gathering ends.
class Ampulheta {
public:
  Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Ampulheta() { QApplication::restoreOverrideCursor(); }
  Ampulheta(const Ampulheta &) = delete;
  Ampulheta &operator=(const Ampulheta &) = delete;
};

// The report reads datasets: each row goes through one typed single-row
// statement with its values bound, so the table needs no schema of its own and
// works on a database whose steps have not run.
const QString kLinha =
    QStringLiteral("SELECT CAST(:ORDEM AS INTEGER) AS ORDEM, CAST(:SITUACAO AS VARCHAR(10)) AS SITUACAO, "
                   "CAST(:DESCRICAO AS VARCHAR(200)) AS DESCRICAO, CAST(:ID AS VARCHAR(60)) AS ID, "
                   "CAST(:TIPO AS VARCHAR(12)) AS TIPO, CAST(:QUANDO AS VARCHAR(20)) AS QUANDO, "
                   "CAST(:DURACAO_MS AS INTEGER) AS DURACAO_MS, CAST(:TENTATIVAS AS INTEGER) AS TENTATIVAS, "
                   "CAST(:ERRO AS VARCHAR(500)) AS ERRO FROM RDB$DATABASE");

// The ledger keeps up to 1000 characters of an error; the view shows the first 500.
QString cortar(const QString &s, int n) { return s.left(n); }

} // namespace

void MostrarEstadoBanco() {
  QList<TLinhaEstado> linhas;
  {
    Ampulheta a;
    linhas = TfrmExecute::LevantarEstado();
  }
  MostrarEstadoBanco(linhas);
}

void MostrarEstadoBanco(const QList<TLinhaEstado> &linhas) {
  if (linhas.isEmpty()) {
    ui::warning(QStringLiteral("Nao foi possivel ler a fonte de migracoes deste executavel.\r\n\r\n"
                               "Isso indica que o recurso MIGRACOES nao foi embutido no executavel: "
                               "a compilacao precisa incluir esse recurso."),
                QStringLiteral("Estado do Banco"));
    return;
  }
  int aplicadas = 0, pendentes = 0, erros = 0, orfas = 0;
  for (const TLinhaEstado &l : linhas) {
    if (l.Situacao == u"APLICADA")
      ++aplicadas;
    else if (l.Situacao == u"PENDENTE")
      ++pendentes;
    else if (l.Situacao == u"ERRO")
      ++erros;
    else
      ++orfas;
  }

  TRelatorioHtml rel(QStringLiteral("Estado do Banco de Dados"),
                     QStringLiteral("Livro de migrações (SCHEMA_MIGRACAO)"));
  rel.AddInfo(QStringLiteral("%1 migrações na versão instalada  |  aplicadas: %2  |  pendentes: %3  |  com erro: %4")
                  .arg(linhas.size() - orfas)
                  .arg(aplicadas)
                  .arg(pendentes)
                  .arg(erros));
  if (pendentes == 0)
    rel.AddInfo(QStringLiteral("Banco em dia: nenhuma migração pendente."));
  else
    rel.AddInfo(
        QStringLiteral("ATENÇÃO: %1 migração(ões) PENDENTE(S) - serão aplicadas na próxima abertura do sistema.")
            .arg(pendentes));
  if (erros > 0)
    rel.AddInfo(QStringLiteral("%1 migração(ões) FALHOU/FALHARAM - serão tentadas de novo no próximo login. Veja a "
                               "coluna Erro.")
                    .arg(erros));
  if (orfas > 0)
    rel.AddInfo(QStringLiteral("%1 registro(s) ÓRFÃO(S): constam no livro deste banco mas não existem mais na versão "
                               "instalada (bloco removido ou editado). Não rodam mais.")
                    .arg(orfas));

  rel.AddColuna(QStringLiteral("#"), QStringLiteral("ORDEM"), raCentro, QStringLiteral("inteiro"));
  rel.AddColuna(QStringLiteral("Situação"), QStringLiteral("SITUACAO"), raCentro);
  rel.AddColuna(QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), raEsquerda);
  rel.AddColuna(QStringLiteral("Identificador"), QStringLiteral("ID"), raEsquerda);
  rel.AddColuna(QStringLiteral("Aplicada em"), QStringLiteral("QUANDO"), raCentro);
  rel.AddColuna(QStringLiteral("ms"), QStringLiteral("DURACAO_MS"), raDireita, QStringLiteral("inteiro"));
  rel.AddColuna(QStringLiteral("Tent."), QStringLiteral("TENTATIVAS"), raCentro, QStringLiteral("inteiro"));
  rel.AddColuna(QStringLiteral("Erro"), QStringLiteral("ERRO"), raEsquerda);

  db::Query q(*Dados->Conexao);
  q.SetSQL(kLinha);
  for (const TLinhaEstado &l : linhas) {
    q.Close();
    q.ParamByName(QStringLiteral("ORDEM")).SetAsInteger(l.Ordem);
    q.ParamByName(QStringLiteral("SITUACAO")).SetAsString(l.Situacao);
    q.ParamByName(QStringLiteral("DESCRICAO")).SetAsString(cortar(l.Descricao, 200));
    q.ParamByName(QStringLiteral("ID")).SetAsString(cortar(l.ID, 60));
    q.ParamByName(QStringLiteral("TIPO")).SetAsString(l.Tipo);
    const bool temData = l.AplicadaEm.isValid() && l.AplicadaEm.date().year() > 1899;
    q.ParamByName(QStringLiteral("QUANDO"))
        .SetAsString(temData ? l.AplicadaEm.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString());
    q.ParamByName(QStringLiteral("DURACAO_MS")).SetAsInteger(l.DuracaoMs);
    q.ParamByName(QStringLiteral("TENTATIVAS")).SetAsInteger(l.Tentativas);
    q.ParamByName(QStringLiteral("ERRO")).SetAsString(cortar(l.Erro, 500));
    q.Open();
    rel.CarregarDataset(q);
  }
  q.Close();
  if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
  if (rel.QtdLinhas() > 0) rel.Abrir();
}
