#include "financeiro.h"

#include "auditoriapdv.h"
#include "dados.h"
#include "numerador.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"

#include <QFile>
#include <QTime>

namespace {

int proximaChave(db::Connection &c, const char *tabela) {
  return Numerador(c, QLatin1String(tabela), QStringLiteral("CODIGO"), QStringLiteral("N"), QString(), QString());
}

void executa(db::Connection &c, const QString &sql, const QString &param, int valor) {
  db::Query q(c);
  q.SetSQL(sql);
  q.ParamByName(param).SetAsInteger(valor);
  q.ExecSQL();
  if (c.InTransaction()) c.Commit();
}

void textoOuNulo(db::Param &p, const QString &v) {
  if (v.isEmpty())
    p.Clear();
  else
    p.SetAsString(v);
}

} // namespace

void InsereCaixa(db::Connection &conexao, int Empresa, int IDCR, int FKPLANO, int FKCONTA, int ID_USUARIO,
                 const QString &TIPO_MOVIMENTO, const QString &FPG, const QString &DOC, const QString &HISTORICO,
                 const QString &TRANSFERENCIA, const QString &ECARTAO, Currency ENTRADA) {
  const int codigo = proximaChave(conexao, "CAIXA");
  db::Query q(conexao);
  q.SetSQL(QStringLiteral(
      "INSERT INTO CAIXA (CODIGO, EMISSAO, HORA_EMISSAO, DT_CADASTRO, DOC, FKPLANO, FKCONTA, HISTORICO, "
      "TRANSFERENCIA, ECARTAO, ID_USUARIO, TIPO_MOVIMENTO, FPG, ENTRADA, SAIDA, EMPRESA, FKRECEBER) VALUES "
      "(:CODIGO, :EMISSAO, :HORA, :DT_CADASTRO, :DOC, :FKPLANO, :FKCONTA, :HISTORICO, :TRANSFERENCIA, :ECARTAO, "
      ":ID_USUARIO, :TIPO_MOVIMENTO, :FPG, :ENTRADA, 0, :EMPRESA, :FKRECEBER)"));
  const QDate hoje = QDate::currentDate();
  q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
  q.ParamByName(QStringLiteral("EMISSAO")).SetAsDate(hoje);
  q.ParamByName(QStringLiteral("HORA")).SetAsTime(QTime::currentTime());
  q.ParamByName(QStringLiteral("DT_CADASTRO")).SetAsDate(hoje);
  q.ParamByName(QStringLiteral("DOC")).SetAsString(DOC);
  q.ParamByName(QStringLiteral("FKPLANO")).SetAsInteger(FKPLANO);
  q.ParamByName(QStringLiteral("FKCONTA")).SetAsInteger(FKCONTA);
  q.ParamByName(QStringLiteral("HISTORICO")).SetAsString(HISTORICO.left(50));
  textoOuNulo(q.ParamByName(QStringLiteral("TRANSFERENCIA")), TRANSFERENCIA.trimmed());
  q.ParamByName(QStringLiteral("ECARTAO")).SetAsString(ECARTAO);
  q.ParamByName(QStringLiteral("ID_USUARIO")).SetAsInteger(ID_USUARIO);
  q.ParamByName(QStringLiteral("TIPO_MOVIMENTO")).SetAsString(TIPO_MOVIMENTO);
  textoOuNulo(q.ParamByName(QStringLiteral("FPG")), FPG.trimmed());
  q.ParamByName(QStringLiteral("ENTRADA")).SetAsCurrency(ENTRADA);
  q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(Empresa);
  q.ParamByName(QStringLiteral("FKRECEBER")).SetAsInteger(IDCR);
  q.ExecSQL();
}

void qryCaixaNewRecord(db::Query &DataSet) {
  DataSet.FieldByName(QStringLiteral("DT_CADASTRO")).SetAsDate(QDate::currentDate());
}

void qryCaixaBeforePost(db::Query &DataSet) {
  if (DataSet.State() == db::DatasetState::Insert)
    DataSet.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(proximaChave(DataSet.GetConnection(), "CAIXA"));
}

void qryCaixaAfterPost(db::Query &DataSet) {
  db::Connection &c = DataSet.GetConnection();
  db::Transaction &tr = DataSet.GetTransaction();
  const auto campo = [&](const char *nome) -> db::Field & { return DataSet.FieldByName(QLatin1String(nome)); };
  if (campo("TRANSFERENCIA").AsInteger() == 1) {
    const Currency entrada = campo("SAIDA").AsCurrency();
    const Currency saida = campo("ENTRADA").AsCurrency();
    int empresa = campo("EMPRESA").AsInteger();
    if (empresa < 1 && Dados) empresa = Dados->idEmpresa;
    db::Query e(c, &tr);
    e.SetSQL(
        QStringLiteral("SELECT ID_PLANO_TRANSFERENCIA_C, ID_PLANO_TRANSFERENCIA_D FROM EMPRESA WHERE CODIGO = :E"));
    e.ParamByName(QStringLiteral("E")).SetAsInteger(empresa);
    e.Open();
    int plano = 0;
    if (!e.IsEmpty()) {
      if (saida > Currency()) plano = e.FieldByName(QStringLiteral("ID_PLANO_TRANSFERENCIA_D")).AsInteger();
      if (entrada > Currency()) plano = e.FieldByName(QStringLiteral("ID_PLANO_TRANSFERENCIA_C")).AsInteger();
    }
    e.Close();
    db::Query m(c, &tr);
    m.SetSQL(QStringLiteral(
        "INSERT INTO CAIXA (CODIGO, EMISSAO, DOC, FKCONTA, FK_PAI, HISTORICO, ENTRADA, SAIDA, SALDO, FKPLANO, "
        "BLOQUEADO, FKVENDA, TRANSFERENCIA) VALUES (:CODIGO, :EMISSAO, :DOC, :FKCONTA, :FK_PAI, :HISTORICO, "
        ":ENTRADA, :SAIDA, 0, :FKPLANO, 'S', :FKVENDA, 1)"));
    m.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(proximaChave(c, "CAIXA"));
    m.ParamByName(QStringLiteral("EMISSAO")).SetAsDate(QDate::currentDate());
    m.ParamByName(QStringLiteral("DOC")).SetAsString(QStringLiteral("TRF.") + campo("CODIGO").AsString());
    m.ParamByName(QStringLiteral("FKCONTA")).SetValue(campo("FK_CONTA1").Value());
    m.ParamByName(QStringLiteral("FK_PAI")).SetValue(campo("FKCONTA").Value());
    m.ParamByName(QStringLiteral("HISTORICO"))
        .SetAsString(QString(QStringLiteral("TRANSFERENCIA P/ CAIXA Nº") + campo("FKCONTA").AsString()).left(50));
    m.ParamByName(QStringLiteral("ENTRADA")).SetAsCurrency(entrada);
    m.ParamByName(QStringLiteral("SAIDA")).SetAsCurrency(saida);
    m.ParamByName(QStringLiteral("FKPLANO")).SetAsInteger(plano);
    m.ParamByName(QStringLiteral("FKVENDA")).SetValue(campo("FKVENDA").Value());
    m.ExecSQL();
  }
  if (tr.InTransaction()) tr.Commit();
}

void LigaEventosCaixa(db::Query &qryCaixa) {
  qryCaixa.OnNewRecord = qryCaixaNewRecord;
  qryCaixa.BeforePost = qryCaixaBeforePost;
  qryCaixa.AfterPost = qryCaixaAfterPost;
}

void qryCCBeforePost(db::Query &DataSet) {
  if (DataSet.State() == db::DatasetState::Insert)
    DataSet.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(proximaChave(DataSet.GetConnection(), "PESSOA_CONTA"));
}

void EstornaFinanceiro(db::Connection &conexao, int Codigo, int idUsuario) {
  db::Transaction tr(conexao);
  tr.StartTransaction();
  QString arquivo;
  try {
    TAuditoriaPDV auditoria(conexao);
    auditoria.RegistrarEstornoFinanceiro(Codigo, idUsuario, QString(), &tr);

    db::Query r(conexao, &tr);
    r.SetSQL(QStringLiteral("SELECT FIRST 1 REMESSA_ARQUIVO, ID_CBR_REMESSA_UUID FROM CRECEBER WHERE FK_VENDA = :VD"));
    r.ParamByName(QStringLiteral("VD")).SetAsInteger(Codigo);
    r.Open();
    if (!r.IsEmpty()) {
      arquivo = r.FieldByName(QStringLiteral("REMESSA_ARQUIVO")).AsString();
      db::Query u(conexao, &tr);
      u.SetSQL(QStringLiteral("update cbr_remessa set CANCELADA='S' where ID_CBR_REMESSA_UUID=:ID"));
      u.ParamByName(QStringLiteral("ID")).SetAsString(r.FieldByName(QStringLiteral("ID_CBR_REMESSA_UUID")).AsString());
      u.ExecSQL();
    }
    r.Close();
    for (const char *sql :
         {"DELETE FROM CAIXA WHERE FKVENDA=:VD", "DELETE FROM CRECEBER WHERE FK_VENDA=:VD",
          "DELETE FROM PESSOA_CONTA WHERE FKVENDA=:VD", "DELETE FROM CONTAS_MOVIMENTO WHERE FKVENDA=:VD",
          "DELETE FROM CLIENTE_CREDITO WHERE FK_VENDA=:VD AND TIPO='U'"}) {
      db::Query d(conexao, &tr);
      d.SetSQL(QLatin1String(sql));
      d.ParamByName(QStringLiteral("VD")).SetAsInteger(Codigo);
      d.ExecSQL();
    }
    tr.Commit();
  } catch (...) {
    if (tr.InTransaction()) tr.Rollback();
    throw;
  }
  if (!arquivo.isEmpty() && QFile::exists(arquivo)) QFile::remove(arquivo);
}

void DeletaRemessa(db::Connection &conexao, const QString &Caminho, const QString &Arquivo) {
  if (!Caminho.isEmpty() && QFile::exists(Caminho)) QFile::remove(Caminho);
  db::Query u(conexao);
  u.SetSQL(QStringLiteral("update cbr_remessa set CANCELADA='S' where ID_CBR_REMESSA_UUID=:ID"));
  u.ParamByName(QStringLiteral("ID")).SetAsString(Arquivo);
  u.ExecSQL();
  if (conexao.InTransaction()) conexao.Commit();
}

void LimpaCaixa(db::Connection &conexao, int Codigo) {
  executa(conexao, QStringLiteral("DELETE FROM CAIXA WHERE FKRECEBER=:CODIGO"), QStringLiteral("CODIGO"), Codigo);
}

void limpaFlagCR(db::Connection &conexao, int Codigo) {
  executa(conexao, QStringLiteral("update creceber set flag='N' where fkcliente=:id"), QStringLiteral("id"), Codigo);
}

void limpaFlagCP(db::Connection &conexao, int Codigo) {
  executa(conexao, QStringLiteral("update cpagar set flag='N' where FKFORNECE=:id"), QStringLiteral("id"), Codigo);
}

void LimpaReservadasVazias(db::Connection &conexao, int ACaixa, int ACodigoCorrente) {
  if (ACaixa < 1) return;
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("DELETE FROM VENDAS_MASTER WHERE SITUACAO = 'X' AND FK_CAIXA = :CAIXA "
                          "AND CODIGO <> :CORRENTE AND NOT EXISTS (SELECT 1 FROM VENDAS_DETALHE "
                          "WHERE FKVENDA = VENDAS_MASTER.CODIGO)"));
  q.ParamByName(QStringLiteral("CAIXA")).SetAsInteger(ACaixa);
  q.ParamByName(QStringLiteral("CORRENTE")).SetAsInteger(ACodigoCorrente);
  q.ExecSQL();
  if (conexao.InTransaction()) conexao.Commit();
}

bool VendaTemDevolucaoAtiva(db::Connection &conexao, int aVenda) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM DEVOLUCAO_MASTER WHERE FK_VENDA=:VD AND SITUACAO IN ('A','F')"));
  q.ParamByName(QStringLiteral("VD")).SetAsInteger(aVenda);
  q.Open();
  return q.Fields().front()->AsInteger() > 0;
}

bool checanfce(db::Connection &conexao, int Codigo) {
  try {
    db::Query q(conexao);
    q.SetSQL(QStringLiteral("select NUMERO FROM NFCE_MASTER WHERE FK_VENDA=:ID AND SITUACAO<>'G' AND SITUACAO<>'O'"));
    q.ParamByName(QStringLiteral("ID")).SetAsInteger(Codigo);
    q.Open();
    return !q.IsEmpty() && q.FieldByName(QStringLiteral("NUMERO")).AsInteger() > 0;
  } catch (const std::exception &e) {
    throw Exception(QString::fromUtf8(e.what()));
  }
}

QString GetParcelas(db::Connection &conexao, int Codigo) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT DTVENCIMENTO, VALOR FROM CRECEBER WHERE FK_VENDA = :VD"));
  q.ParamByName(QStringLiteral("VD")).SetAsInteger(Codigo);
  q.Open();
  QString texto;
  for (q.First(); !q.Eof(); q.Next())
    texto += QLatin1Char(' ') + q.FieldByName(QStringLiteral("DTVENCIMENTO")).AsDate().toString("dd/MM/yyyy") +
             QLatin1Char(' ') + q.FieldByName(QStringLiteral("VALOR")).AsCurrency().toFixed(2, QLatin1Char(','));
  return texto.trimmed();
}

double DiasAtraso(const QDate &DataVencimento, const QDate &DataAtual, int Carencia) {
  if (DataAtual > DataVencimento.addDays(Carencia)) return double(DataVencimento.daysTo(DataAtual));
  return 0;
}

double CalculaJuros(db::Connection &conexao, int Empresa, const QDate &DTVENCIMENTO) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT CARENCIA_JUROS, JUROS_DIA FROM EMPRESA WHERE CODIGO = :E"));
  q.ParamByName(QStringLiteral("E")).SetAsInteger(Empresa);
  q.Open();
  if (q.IsEmpty()) return 0;
  return DiasAtraso(DTVENCIMENTO, QDate::currentDate(), q.FieldByName(QStringLiteral("CARENCIA_JUROS")).AsInteger()) *
         q.FieldByName(QStringLiteral("JUROS_DIA")).AsFloat();
}

double BuscaValor(db::Connection &conexao, int Codigo, const QString &tp) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("select SUM(fpg.valor) from vendas_fpg fpg where fpg.vendas_master = :CODIGO "
                          "and fpg.tipo = :TP and fpg.valor > 0"));
  q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(Codigo);
  q.ParamByName(QStringLiteral("TP")).SetAsString(tp);
  q.Open();
  return q.Fields().front()->AsFloat();
}

double BuscaTaxaCartao(db::Connection &conexao, int id) {
  try {
    db::Query q(conexao);
    q.SetSQL(
        QStringLiteral("select coalesce(sum(fpg.taxa),0) as TAXA from forma_pagamento fpg where fpg.codigo = :ID"));
    q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
    q.Open();
    return q.FieldByName(QStringLiteral("TAXA")).AsFloat();
  } catch (...) {
    return 0;
  }
}

int RetornoNumeroBoleto(db::Connection &conexao) {
  db::Query q(conexao);
  q.Open(QStringLiteral("select coalesce(max(nboleto),0) as numero from creceber where tipo='B'"));
  int proximo = q.FieldByName(QStringLiteral("NUMERO")).AsInteger();
  q.Close();
  if (proximo != 0) {
    ++proximo;
  } else {
    q.Open(QStringLiteral("select first 1 coalesce(numero_boleto,0) as numero from cbr_config"));
    proximo = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("NUMERO")).AsInteger();
    q.Close();
    if (proximo < 1) proximo = 1;
  }
  if (conexao.InTransaction()) conexao.Commit();
  return ReservaNumero(conexao, QStringLiteral("CRECEBER"), QStringLiteral("NBOLETO"), QStringLiteral("TIPO=B"),
                       proximo);
}

void UpdateTipoBoleto(db::Connection &conexao, int Codigo) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT NBOLETO FROM CRECEBER WHERE CODIGO = :C"));
  q.ParamByName(QStringLiteral("C")).SetAsInteger(Codigo);
  q.Open();
  const bool temNumero = !q.IsEmpty() && !q.FieldByName(QStringLiteral("NBOLETO")).IsNull();
  q.Close();
  if (temNumero) return;
  const int numero = RetornoNumeroBoleto(conexao);
  db::Query u(conexao);
  u.SetSQL(QStringLiteral("update creceber set TIPO='B', NBOLETO=:NBOLETO where codigo=:codigo"));
  u.ParamByName(QStringLiteral("NBOLETO")).SetAsInteger(numero);
  u.ParamByName(QStringLiteral("codigo")).SetAsInteger(Codigo);
  u.ExecSQL();
  if (conexao.InTransaction()) conexao.Commit();
}

bool VinculacaoPagObrigatoriaCE(db::Connection &conexao) {
  db::Query q(conexao);
  q.Open(QStringLiteral("SELECT FIRST 1 UF, CRT, OBRIG_VINC_PAG, DT_VIGENCIA_VINC_PAG FROM EMPRESA"));
  if (q.IsEmpty()) return false;
  if (q.FieldByName(QStringLiteral("UF")).AsString().trimmed() != QLatin1String("CE")) return false;
  if (q.FieldByName(QStringLiteral("CRT")).AsInteger() == 4) return false;
  if (q.FieldByName(QStringLiteral("OBRIG_VINC_PAG")).AsString().trimmed() != QLatin1String("S")) return false;
  const db::Field &vigencia = q.FieldByName(QStringLiteral("DT_VIGENCIA_VINC_PAG"));
  return vigencia.IsNull() || vigencia.AsDate() <= QDate::currentDate();
}

QDate DataVigenciaGrupoVincPag(const QString &AGrupo, const QDate &ADtOverride) {
  if (ADtOverride.isValid()) return ADtOverride;
  bool ok = false;
  int grupo = AGrupo.trimmed().toInt(&ok);
  if (!ok) grupo = 3;
  if (grupo == 1) return QDate(2026, 1, 5);
  if (grupo == 2) return QDate(2026, 3, 2);
  return QDate(2026, 7, 1);
}
