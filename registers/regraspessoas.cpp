#include "regraspessoas.h"

#include "core/dados.h"
#include "core/numerador.h"
#include "core/supervisor.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"

#include <QDate>

TEmpresaPessoas TEmpresaPessoas::Ler(db::Connection &conexao, int empresa) {
  TEmpresaPessoas e;
  e.codigo = empresa;
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT RAZAO, UF, ID_CIDADE, CIDADE, BLOQUEAR_CPF, PESQUISA_POR_PARTE FROM EMPRESA "
                          "WHERE CODIGO = :E"));
  q.ParamByName(QStringLiteral("E")).SetAsInteger(empresa);
  q.Open();
  if (q.IsEmpty()) return e;
  e.razao = q.FieldByName(QStringLiteral("RAZAO")).AsString();
  e.uf = q.FieldByName(QStringLiteral("UF")).AsString();
  e.idCidade = q.FieldByName(QStringLiteral("ID_CIDADE")).AsInteger();
  e.cidade = q.FieldByName(QStringLiteral("CIDADE")).AsString();
  e.bloquearCPF = q.FieldByName(QStringLiteral("BLOQUEAR_CPF")).AsString() == QLatin1String("S");
  e.pesquisaPorParte = q.FieldByName(QStringLiteral("PESQUISA_POR_PARTE")).AsString() == QLatin1String("S");
  return e;
}

namespace {

void novaPessoa(db::Query &q, int empresa) {
  db::Connection &c = q.GetConnection();
  const TEmpresaPessoas e = TEmpresaPessoas::Ler(c, empresa);
  auto s = [&](const char *campo, const QString &v) { q.FieldByName(QString::fromLatin1(campo)).SetAsString(v); };
  q.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(GetCodigoGenerator(c, QStringLiteral("PESSOA")));
  for (const char *campo : {"ATIVO", "CLI"})
    s(campo, QStringLiteral("S"));
  q.FieldByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
  for (const char *campo : {"FORN", "FAB", "FUN", "ADM", "CCF", "SPC", "TRAN", "FATURA", "CHEQUE", "PARC", "TECNICO",
                            "ATENDENTE", "GOVERNAMENTAL"})
    s(campo, QStringLiteral("N"));
  s("IE", QString());
  q.FieldByName(QStringLiteral("LIMITE")).SetAsInteger(0);
  q.FieldByName(QStringLiteral("SALARIO")).SetAsInteger(0);
  s("ISENTO", QStringLiteral("2"));
  s("UF", e.uf);
  q.FieldByName(QStringLiteral("CODMUN")).SetAsInteger(e.idCidade);
  s("MUNICIPIO", e.cidade.left(35));
  q.FieldByName(QStringLiteral("DT_CADASTRO")).SetAsDate(QDate::currentDate());
}

} // namespace

void PreparaQryPessoas(db::Query &q, int empresa) {
  q.OnNewRecord = [empresa](db::Query &d) { novaPessoa(d, empresa); };
  q.BeforePost = [](db::Query &d) {
    if (d.State() == db::DatasetState::Insert)
      d.FieldByName(QStringLiteral("CODIGO"))
          .SetAsInteger(Numerador(d.GetConnection(), QStringLiteral("PESSOA"), QStringLiteral("CODIGO"),
                                  QStringLiteral("N"), QString(), QString()));
    db::Field &ref = d.FieldByName(QStringLiteral("REFERENCIA"));
    if (ref.IsNull()) ref.SetAsString(d.FieldByName(QStringLiteral("CODIGO")).AsString());
  };
  q.AfterPost = [](db::Query &d) { d.GetConnection().Commit(); };
}

std::unique_ptr<db::Query> CriaQryPessoas(db::Connection &conexao, int empresa) {
  auto q = std::make_unique<db::Query>(conexao);
  q->SetSQL(QStringLiteral("select * from PESSOA where empresa=:id /*where*/"));
  q->SetMacro(QStringLiteral("where"), QString());
  q->ParamByName(QStringLiteral("ID")).SetAsInteger(empresa);
  PreparaQryPessoas(*q, empresa);
  return q;
}

QString SemMascara(const QString &texto) {
  QString r;
  for (const QChar ch : texto)
    if (!QStringLiteral(" ()-,./").contains(ch)) r += ch;
  return r;
}

namespace {

// The document column without the punctuation the masks put in it.
const char *const DocumentoSemMascara =
    "UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(CNPJ,''),'.',''),'-',''),'/',''),' ',''),"
    "'(',''),')',''),',',''))";

} // namespace

int PessoaComMesmoDocumento(db::Connection &conexao, const QString &documento, int codigo, QString *razao) {
  const QString doc = SemMascara(documento).toUpper();
  if (doc.isEmpty() || doc.count(QLatin1Char('0')) == doc.size()) return 0;
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT FIRST 1 CODIGO, RAZAO FROM PESSOA WHERE CODIGO <> :COD AND %1 = :DOC ORDER BY CODIGO")
               .arg(QLatin1String(DocumentoSemMascara)));
  q.ParamByName(QStringLiteral("COD")).SetAsInteger(codigo);
  q.ParamByName(QStringLiteral("DOC")).SetAsString(doc);
  q.Open();
  if (q.IsEmpty()) return 0;
  if (razao) *razao = q.FieldByName(QStringLiteral("RAZAO")).AsString();
  return q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
}

bool PessoaComMesmoNome(db::Connection &conexao, const QString &razao, int codigo) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT FIRST 1 CODIGO FROM PESSOA WHERE CODIGO <> :COD AND RAZAO = :RAZAO"));
  q.ParamByName(QStringLiteral("COD")).SetAsInteger(codigo);
  q.ParamByName(QStringLiteral("RAZAO")).SetAsString(razao);
  q.Open();
  return !q.IsEmpty();
}

bool AutorizacaoSupervisor(QWidget *parent) {
  if (!Dados) return false;
  Dados->vAutorizar = true;
  if (Dados->eSupervisor) return true;
  Dados->vAutorizar = false;
  TFrmSupervisor janela(parent);
  janela.showModal();
  return Dados->vAutorizar;
}

void IniciaNovaPessoa(db::Query &q) {
  q.Append();
  q.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("FÍSICA"));
  q.FieldByName(QStringLiteral("REGIME_TRIBUTARIO")).SetAsString(QStringLiteral("SIMPLES"));
}

void AplicaBuscaPessoas(db::Query &q, const QString &base, const QString &coluna, const QString &texto,
                        const QString &antes, const QString &depois, const QString &resto) {
  static const QStringList colunas = {
      QStringLiteral("CODIGO"),    QStringLiteral("RAZAO"), QStringLiteral("FANTASIA"),
      QStringLiteral("CNPJ"),      QStringLiteral("IE"),    QStringLiteral("ENDERECO"),
      QStringLiteral("MUNICIPIO"), QStringLiteral("UF"),    QStringLiteral("TIPO_RECEBIMENTO")};
  const QString col = coluna.toUpper();
  if (!colunas.contains(col)) throw Exception(QStringLiteral("Coluna de pesquisa inválida: %1").arg(coluna));
  const QString t = texto.trimmed();
  QString condicao;
  bool numero = false;
  qint64 codigo = 0;
  if (!t.isEmpty()) {
    if (col == QLatin1String("CODIGO")) {
      codigo = t.toLongLong(&numero);
      condicao = numero ? QStringLiteral(" and CODIGO = :BUSCA_CODIGO") : QStringLiteral(" and 1 = 0");
    } else {
      condicao = QStringLiteral(" and %1 LIKE CAST(:BUSCA_TEXTO AS VARCHAR(200))").arg(col);
    }
  }
  QString sql = base;
  sql.replace(QStringLiteral("/*where*/"), condicao + resto);
  q.Close();
  q.SetSQL(sql);
  if (numero) q.ParamByName(QStringLiteral("BUSCA_CODIGO")).SetAsInt64(codigo);
  if (condicao.contains(QLatin1String(":BUSCA_TEXTO")))
    q.ParamByName(QStringLiteral("BUSCA_TEXTO")).SetAsString(antes + t + depois);
}
