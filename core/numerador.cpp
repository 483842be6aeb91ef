#include "numerador.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <limits>

std::function<void(int ms)> EsperaNumerador = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };

namespace {

// Names of tables and columns go into the statement text, so they must be
// plain identifiers; values always go in as parameters.
QString identificador(const QString &nome) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
  const QString n = nome.trimmed();
  if (!re.match(n).hasMatch())
    throw Exception(QStringLiteral("Numerador: nome de tabela ou coluna invalido: \"%1\".").arg(nome));
  return n.toUpper();
}

// Runs one attempt after another in a transaction of its own that does not
// wait for locks: a counter row locked by another terminal, or a new counter
// row that another terminal inserted first, means trying again shortly.
int emTransacaoPropria(db::Connection &conexao, const std::function<int(db::Transaction &)> &tentativa) {
  db::TransactionOptions opcoes;
  opcoes.isolation = db::Isolation::ReadCommitted;
  opcoes.wait = false;
  db::Transaction transacao(conexao, opcoes);
  for (int n = 1;; ++n) {
    try {
      transacao.StartTransaction();
      const int resposta = tentativa(transacao);
      transacao.Commit();
      return resposta;
    } catch (const db::DatabaseError &e) {
      if (transacao.InTransaction()) {
        try {
          transacao.Rollback();
        } catch (const db::DatabaseError &) {
          // The attempt's own error is the one the caller needs.
        }
      }
      const bool repetir =
          (e.Category() == db::ErrorCategory::LockConflict || e.Category() == db::ErrorCategory::UniqueKey) &&
          n < TentativasNumerador;
      if (!repetir) throw;
      EsperaNumerador(10 + int(QRandomGenerator::global()->bounded(40)));
    } catch (...) {
      if (transacao.InTransaction()) transacao.Rollback();
      throw;
    }
  }
}

} // namespace

int Numerador(db::Connection &conexao, const QString &Tabela, const QString &Campo, const QString &filtra,
              const QString &where, const QString &Valor) {
  const QString tabela = identificador(Tabela);
  const QString campo = identificador(Campo);
  const QString modo = filtra.trimmed().toUpper();
  if (modo != QLatin1String("N") && modo != QLatin1String("S"))
    throw Exception(QStringLiteral("Numerador: filtro \"%1\" invalido (use S ou N).").arg(filtra));
  const bool porPai = modo == QLatin1String("S");
  const QString pai = porPai ? identificador(where) : QString();
  // The reservation is kept per parent value, as item numbers restart in each document.
  const QString filtro = porPai ? pai + QLatin1Char('=') + Valor.trimmed() : QString();

  return emTransacaoPropria(conexao, [&](db::Transaction &tr) {
    db::Query maior(conexao, &tr);
    QString sql = QStringLiteral("SELECT MAX(%1) MAIOR FROM %2").arg(campo, tabela);
    if (porPai) sql += QStringLiteral(" WHERE %1 = :VALOR").arg(pai);
    maior.SetSQL(sql);
    if (porPai) maior.ParamByName(QStringLiteral("VALOR")).SetAsString(Valor.trimmed());
    maior.Open();
    const qint64 proximo = maior.FieldByName(QStringLiteral("MAIOR")).AsInt64() + 1;

    // The row lock taken by this update keeps a second terminal out until the
    // number is committed; it then gets the next one.
    db::Query reserva(conexao, &tr);
    reserva.SetSQL(QStringLiteral("UPDATE CONTADOR_CHAVE SET ULTIMO = MAXVALUE(ULTIMO + 1, :PROXIMO) "
                                  "WHERE TABELA = :TABELA AND CAMPO = :CAMPO AND FILTRO = :FILTRO RETURNING ULTIMO"));
    reserva.ParamByName(QStringLiteral("PROXIMO")).SetAsInt64(proximo);
    reserva.ParamByName(QStringLiteral("TABELA")).SetAsString(tabela);
    reserva.ParamByName(QStringLiteral("CAMPO")).SetAsString(campo);
    reserva.ParamByName(QStringLiteral("FILTRO")).SetAsString(filtro);
    reserva.ExecSQL();
    if (reserva.RowsAffected() > 0 && !reserva.FieldByName(QStringLiteral("ULTIMO")).IsNull())
      return reserva.FieldByName(QStringLiteral("ULTIMO")).AsInteger();

    db::Query insere(conexao, &tr);
    insere.SetSQL(QStringLiteral("INSERT INTO CONTADOR_CHAVE (TABELA, CAMPO, FILTRO, ULTIMO) "
                                 "VALUES (:TABELA, :CAMPO, :FILTRO, :ULTIMO)"));
    insere.ParamByName(QStringLiteral("TABELA")).SetAsString(tabela);
    insere.ParamByName(QStringLiteral("CAMPO")).SetAsString(campo);
    insere.ParamByName(QStringLiteral("FILTRO")).SetAsString(filtro);
    insere.ParamByName(QStringLiteral("ULTIMO")).SetAsInt64(proximo);
    insere.ExecSQL();
    return int(proximo);
  });
}

int ReservaNumero(db::Connection &conexao, const QString &Tabela, const QString &Campo, const QString &Filtro,
                  int Proximo) {
  const QString tabela = identificador(Tabela);
  const QString campo = identificador(Campo);
  return emTransacaoPropria(conexao, [&](db::Transaction &tr) {
    db::Query reserva(conexao, &tr);
    reserva.SetSQL(QStringLiteral("UPDATE CONTADOR_CHAVE SET ULTIMO = MAXVALUE(ULTIMO + 1, :PROXIMO) "
                                  "WHERE TABELA = :TABELA AND CAMPO = :CAMPO AND FILTRO = :FILTRO RETURNING ULTIMO"));
    reserva.ParamByName(QStringLiteral("PROXIMO")).SetAsInteger(Proximo);
    reserva.ParamByName(QStringLiteral("TABELA")).SetAsString(tabela);
    reserva.ParamByName(QStringLiteral("CAMPO")).SetAsString(campo);
    reserva.ParamByName(QStringLiteral("FILTRO")).SetAsString(Filtro);
    reserva.ExecSQL();
    if (reserva.RowsAffected() > 0 && !reserva.FieldByName(QStringLiteral("ULTIMO")).IsNull())
      return reserva.FieldByName(QStringLiteral("ULTIMO")).AsInteger();
    db::Query insere(conexao, &tr);
    insere.SetSQL(QStringLiteral("INSERT INTO CONTADOR_CHAVE (TABELA, CAMPO, FILTRO, ULTIMO) "
                                 "VALUES (:TABELA, :CAMPO, :FILTRO, :ULTIMO)"));
    insere.ParamByName(QStringLiteral("TABELA")).SetAsString(tabela);
    insere.ParamByName(QStringLiteral("CAMPO")).SetAsString(campo);
    insere.ParamByName(QStringLiteral("FILTRO")).SetAsString(Filtro);
    insere.ParamByName(QStringLiteral("ULTIMO")).SetAsInteger(Proximo);
    insere.ExecSQL();
    return Proximo;
  });
}

int GetCodigoGenerator(db::Connection &conexao, const QString &pTabela) {
  const QString gerador = QStringLiteral("GEN_") + identificador(pTabela) + QStringLiteral("_ID");
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT GEN_ID(%1, 1) AS ID FROM RDB$DATABASE").arg(gerador));
  q.Open();
  return q.FieldByName(QStringLiteral("ID")).AsInteger();
}

int ProximoNumeroFiscal(db::Connection &conexao, const QString &aModelo, int aEmpresa, const QString &aSerie,
                        int aNumeroInicial, bool aForcarReinicio) {
  // "rps" and "RPS" name one series, so they must share one counter row.
  const QString modelo = aModelo.trimmed().toUpper();
  return emTransacaoPropria(conexao, [&](db::Transaction &tr) {
    const auto chave = [&](db::Query &q) {
      q.ParamByName(QStringLiteral("E")).SetAsInteger(aEmpresa);
      q.ParamByName(QStringLiteral("M")).SetAsString(modelo);
      q.ParamByName(QStringLiteral("S")).SetAsString(aSerie);
    };
    const auto insere = [&](int numero, bool comInicial) {
      db::Query q(conexao, &tr);
      q.SetSQL(QStringLiteral("INSERT INTO CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO, NUMERO_INICIAL) "
                              "VALUES (:E, :M, :S, :N, :NI)"));
      chave(q);
      q.ParamByName(QStringLiteral("N")).SetAsInteger(numero);
      if (comInicial)
        q.ParamByName(QStringLiteral("NI")).SetAsInteger(numero);
      else
        q.ParamByName(QStringLiteral("NI")).Clear();
      q.ExecSQL();
    };

    if (aForcarReinicio) {
      const int n = aNumeroInicial < 1 ? 1 : aNumeroInicial;
      db::Query q(conexao, &tr);
      q.SetSQL(QStringLiteral("UPDATE CONTADOR_FISCAL SET ULTIMO_NUMERO = :N, NUMERO_INICIAL = :NI "
                              "WHERE FKEMPRESA = :E AND MODELO = :M AND SERIE = :S"));
      chave(q);
      q.ParamByName(QStringLiteral("N")).SetAsInteger(n);
      q.ParamByName(QStringLiteral("NI")).SetAsInteger(n);
      if (q.ExecSQL() == 0) insere(n, true);
      return n;
    }

    db::Query q(conexao, &tr);
    q.SetSQL(QStringLiteral("UPDATE CONTADOR_FISCAL SET ULTIMO_NUMERO = ULTIMO_NUMERO + 1 "
                            "WHERE FKEMPRESA = :E AND MODELO = :M AND SERIE = :S RETURNING ULTIMO_NUMERO"));
    chave(q);
    q.ExecSQL();
    if (q.RowsAffected() > 0) {
      const db::Field &ultimo = q.FieldByName(QStringLiteral("ULTIMO_NUMERO"));
      if (!ultimo.IsNull() && ultimo.AsInteger() > 0) return ultimo.AsInteger();
    }

    QString sql;
    if (modelo == QLatin1String("55"))
      sql = QStringLiteral("SELECT COALESCE(MAX(NUMERO),0) MX FROM NFE_MASTER WHERE SERIE = :S AND FKEMPRESA = :E");
    else if (modelo == QLatin1String("65"))
      sql = QStringLiteral("SELECT COALESCE(MAX(NUMERO),0) MX FROM NFCE_MASTER WHERE SERIE = :S AND FKEMPRESA = :E");
    else if (modelo == QLatin1String("RPS"))
      sql = QStringLiteral(
          "SELECT COALESCE(MAX(NUMERO_RPS),0) MX FROM NFSE_MASTER WHERE SERIE_RPS = :S AND FKEMPRESA = :E");
    else
      throw Exception(QStringLiteral("ProximoNumeroFiscal: modelo %1 nao suportado (use 55, 65 ou RPS).").arg(aModelo));
    db::Query mx(conexao, &tr);
    mx.SetSQL(sql);
    mx.ParamByName(QStringLiteral("S")).SetAsString(aSerie);
    mx.ParamByName(QStringLiteral("E")).SetAsInteger(aEmpresa);
    mx.Open();
    const qint64 maior = mx.FieldByName(QStringLiteral("MX")).AsInt64();
    const qint64 resposta = maior < 1 ? 1 : maior + 1;
    if (resposta < 1 || resposta > std::numeric_limits<qint32>::max())
      throw Exception(QStringLiteral("ProximoNumeroFiscal: numero invalido (<=0) gerado p/ modelo ") + aModelo +
                      QStringLiteral(" serie ") + aSerie + QStringLiteral("."));
    // A counter row left at 0 or below still holds the key: bring it up to the
    // documents' number instead of inserting a second row, which could never succeed.
    if (q.RowsAffected() > 0) {
      db::Query ajusta(conexao, &tr);
      ajusta.SetSQL(QStringLiteral("UPDATE CONTADOR_FISCAL SET ULTIMO_NUMERO = :N, NUMERO_INICIAL = NULL "
                                   "WHERE FKEMPRESA = :E AND MODELO = :M AND SERIE = :S"));
      chave(ajusta);
      ajusta.ParamByName(QStringLiteral("N")).SetAsInteger(int(resposta));
      ajusta.ExecSQL();
    } else {
      insere(int(resposta), false);
    }
    return int(resposta);
  });
}

int GeraNumeroNFe(db::Connection &conexao, int idEmpresa, int idserie) {
  db::Query q(conexao);
  q.SetSQL(
      QStringLiteral("SELECT COALESCE(MAX(NUMERO),0) QTD FROM NFE_MASTER WHERE SERIE=:SERIE AND FKEMPRESA=:EMPRESA"));
  q.ParamByName(QStringLiteral("SERIE")).SetAsInteger(idserie);
  q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(idEmpresa);
  q.Open();
  return q.FieldByName(QStringLiteral("QTD")).AsInteger();
}

bool VerificaCodigoVenda(db::Connection &conexao, int Codigo) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT CODIGO FROM VENDAS_MASTER WHERE SITUACAO = 'F' AND CODIGO = :CODIGO"));
  q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(Codigo);
  q.Open();
  return !q.IsEmpty();
}

int BuscaIntervalo(db::Connection &conexao, const QString &tipo) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT FIRST 1 INTERVALO FROM FORMA_PAGAMENTO WHERE TIPO = :TIPO ORDER BY CODIGO"));
  q.ParamByName(QStringLiteral("TIPO")).SetAsString(tipo);
  q.Open();
  return q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("INTERVALO")).AsInteger();
}
