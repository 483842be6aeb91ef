#include "embalagens.h"

#include "platform/report/datasource.h"
#include "platform/report/document.h"
#include "platform/report/report.h"

#include "core/numerador.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>

namespace {

int proximoCodigo(db::Connection &conexao) {
  return Numerador(conexao, QStringLiteral("EMBALAGEM"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {});
}

// The trimmed text with commas as full stops, in the invariant format.
std::optional<double> numeroDigitado(const QString &texto) {
  bool ok = false;
  const double v = QLocale::c().toDouble(QString(texto.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
  if (!ok) return std::nullopt;
  return v;
}

// The default packaging label in the report layer's template format: a page
// of 90 by 30 mm with 2 mm margins and one data band of the packaging.
const char *const kLayoutPadrao = R"(# Etiqueta de Embalagem: fields [PRODUTO] [AUXILIAR] [EMBALAGEM] [QUANTIDADE] [PRECO] [EMPRESA]
report name="EtiquetaEmbalagem"
page size=custom width=90 height=30 margins=2,2,2,2
band detail source=frxDBEtiquetas height=24
  text x=0 y=0 w=84.7 h=4.2 size=10 bold shrink "[PRODUTO]"
  barcode x=0 y=4.8 w=58.2 h=6.6 type=code128 "[AUXILIAR]"
  text x=0 y=11.5 w=58.2 h=2.7 size=6 align=center "[AUXILIAR]"
  text x=60.9 y=5.3 w=23.8 h=3.7 size=9 "Emb: [EMBALAGEM]"
  text x=60.9 y=9.5 w=23.8 h=3.7 size=9 "Qtd: [QUANTIDADE]"
  text x=0 y=14.3 w=31.8 h=3.7 size=9 "Preco: [PRECO]"
  text x=32.8 y=14.3 w=51.9 h=3.7 size=8 shrink "[EMPRESA]"
)";

} // namespace

QString GerarAuxiliarEmbalagem(db::Connection &conexao, const std::function<int()> &digito) {
  // One read transaction and one prepared statement for every try.
  db::Transaction leitura(conexao);
  leitura.StartTransaction();
  db::Query q(conexao, &leitura);
  q.SetSQL(QStringLiteral("SELECT 1 FROM EMBALAGEM WHERE UPPER(TRIM(AUXILIAR)) = :A"));
  for (int tentativa = 0; tentativa < 5000; ++tentativa) {
    QString codigo;
    for (int i = 0; i < 10; ++i)
      codigo += QChar(u'0' + (digito ? digito() : int(QRandomGenerator::global()->bounded(10))));
    q.ParamByName(QStringLiteral("A")).SetAsString(codigo);
    q.Open();
    const bool livre = q.IsEmpty();
    q.Close();
    if (livre) {
      leitura.Commit();
      return codigo;
    }
  }
  leitura.Commit();
  throw Exception(QStringLiteral("Nao foi possivel gerar um codigo auxiliar unico."));
}

int SalvarEmbalagem(db::Connection &conexao, TEmbalagemDigitada &e, bool editando) {
  if (e.codigo.trimmed().isEmpty()) throw Exception(QStringLiteral("Codigo invalido."));
  if (e.embalagem.trimmed().isEmpty()) throw Exception(QStringLiteral("Informe a embalagem."));
  if (e.produto <= 0) throw Exception(QStringLiteral("Selecione o produto."));
  if (e.empresa <= 0) throw Exception(QStringLiteral("Selecione a empresa."));
  const std::optional<double> qtd = numeroDigitado(e.quantidade);
  if (!qtd) throw Exception(QStringLiteral("Quantidade invalida."));
  if (*qtd <= 0) throw Exception(QStringLiteral("A quantidade deve ser maior que zero."));
  const std::optional<double> preco = e.preco.trimmed().isEmpty() ? std::optional<double>(0) : numeroDigitado(e.preco);
  if (!preco || *preco < 0) throw Exception(QStringLiteral("Preco invalido."));

  e.auxiliar = e.auxiliar.trimmed();
  if (e.auxiliar.isEmpty()) e.auxiliar = GerarAuxiliarEmbalagem(conexao);
  int codigo = e.codigo.trimmed().toInt();
  if (codigo < 1) codigo = proximoCodigo(conexao);
  e.codigo = QString::number(codigo);
  try {
    conexao.StartTransaction();
    db::Query q(conexao);
    q.SetSQL(editando ? QStringLiteral("UPDATE EMBALAGEM SET EMBALAGEM = :EMBALAGEM, AUXILIAR = :AUXILIAR, "
                                       "FK_CODPRO = :PRODUTO, QUANTIDADE = :QTD, PRECO = :PRECO, FK_EMPRESA = :EMPRESA, "
                                       "EAN_TRIBUTAVEL = :EAN, UNI_MEDIDA = :MEDIDA WHERE CODIGO = :CODIGO")
                      : QStringLiteral("INSERT INTO EMBALAGEM (CODIGO, EMBALAGEM, AUXILIAR, FK_CODPRO, QUANTIDADE, PRECO, "
                                       "FK_EMPRESA, EAN_TRIBUTAVEL, UNI_MEDIDA, ATIVO) VALUES (:CODIGO, :EMBALAGEM, "
                                       ":AUXILIAR, :PRODUTO, :QTD, :PRECO, :EMPRESA, :EAN, :MEDIDA, 'S')"));
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    q.ParamByName(QStringLiteral("EMBALAGEM")).SetAsString(e.embalagem.trimmed().toUpper().left(3));
    q.ParamByName(QStringLiteral("AUXILIAR")).SetAsString(e.auxiliar);
    q.ParamByName(QStringLiteral("PRODUTO")).SetAsInteger(e.produto);
    q.ParamByName(QStringLiteral("QTD")).SetAsFloat(*qtd);
    q.ParamByName(QStringLiteral("PRECO")).SetAsFloat(*preco);
    q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(e.empresa);
    q.ParamByName(QStringLiteral("EAN")).SetAsString(e.eanTributavel ? QStringLiteral("S") : QStringLiteral("N"));
    q.ParamByName(QStringLiteral("MEDIDA")).SetAsString(e.uniMedida);
    q.ExecSQL();
    conexao.Commit();
  } catch (const std::exception &ex) {
    if (conexao.InTransaction()) conexao.Rollback();
    const auto *base = dynamic_cast<const Exception *>(&ex);
    throw Exception(QStringLiteral("Erro ao salvar embalagem: ") + (base ? base->message() : QString::fromUtf8(ex.what())));
  }
  return codigo;
}

void AlterarAtivoEmbalagem(db::Connection &conexao, int codigo, const QString &ativo) {
  try {
    conexao.StartTransaction();
    db::Query q(conexao);
    q.SetSQL(QStringLiteral("UPDATE EMBALAGEM SET ATIVO = :ATIVO WHERE CODIGO = :CODIGO"));
    q.ParamByName(QStringLiteral("ATIVO")).SetAsString(ativo);
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    q.ExecSQL();
    conexao.Commit();
  } catch (const std::exception &ex) {
    if (conexao.InTransaction()) conexao.Rollback();
    const auto *base = dynamic_cast<const Exception *>(&ex);
    throw Exception(QStringLiteral("Erro ao atualizar status: ") + (base ? base->message() : QString::fromUtf8(ex.what())));
  }
}

std::optional<TEmbalagem> BuscarEmbalagemPorAuxiliar(db::Connection &conexao, const QString &codigo) {
  const QString aux = codigo.trimmed().toUpper();
  if (aux.isEmpty()) return std::nullopt;
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT FIRST 1 CODIGO, EMBALAGEM, AUXILIAR, UNI_MEDIDA, FK_CODPRO, FK_EMPRESA, QUANTIDADE, "
                          "PRECO, EAN_TRIBUTAVEL, ATIVO FROM EMBALAGEM WHERE UPPER(TRIM(AUXILIAR)) = :A AND ATIVO = 'S' "
                          "ORDER BY CODIGO"));
  q.ParamByName(QStringLiteral("A")).SetAsString(aux);
  q.Open();
  std::optional<TEmbalagem> r;
  if (!q.IsEmpty()) {
    TEmbalagem e;
    e.CODIGO = q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
    e.EMBALAGEM = q.FieldByName(QStringLiteral("EMBALAGEM")).AsString().trimmed();
    e.AUXILIAR = q.FieldByName(QStringLiteral("AUXILIAR")).AsString().trimmed();
    e.UNI_MEDIDA = q.FieldByName(QStringLiteral("UNI_MEDIDA")).AsString();
    e.FK_CODPRO = q.FieldByName(QStringLiteral("FK_CODPRO")).AsInteger();
    e.FK_EMPRESA = q.FieldByName(QStringLiteral("FK_EMPRESA")).AsInteger();
    e.QUANTIDADE = q.FieldByName(QStringLiteral("QUANTIDADE")).AsFloat();
    e.PRECO = q.FieldByName(QStringLiteral("PRECO")).AsFloat();
    e.EAN_TRIBUTAVEL = q.FieldByName(QStringLiteral("EAN_TRIBUTAVEL")).AsString();
    e.ATIVO = q.FieldByName(QStringLiteral("ATIVO")).AsString();
    r = e;
  }
  q.Close();
  if (conexao.InTransaction() && !conexao.DefaultTransaction().Explicit()) conexao.Commit();
  return r;
}

QString PastaLayoutsEmbalagem() {
  const QString pasta = programFolder() + QStringLiteral("Etiquetas_emb/");
  ensureFolder(pasta);
  const QString padrao = pasta + QStringLiteral("Etiqueta_Padrao") + QLatin1String(ExtensaoLayoutEmbalagem);
  if (!QFile::exists(padrao)) writeFileAtomic(padrao, QByteArray(kLayoutPadrao));
  return pasta;
}

QString NovoLayoutEmbalagem(const QString &nome) {
  const QString n = nome.trimmed();
  // A name typed by the user is a file of the layouts folder and nothing else.
  if (n.isEmpty() || n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) || n.contains(QLatin1String("..")) ||
      n != safeFileName(n))
    return {};
  const QString pasta = PastaLayoutsEmbalagem();
  const QString arquivo = pasta + n + QLatin1String(ExtensaoLayoutEmbalagem);
  if (!QFile::exists(arquivo))
    QFile::copy(pasta + QStringLiteral("Etiqueta_Padrao") + QLatin1String(ExtensaoLayoutEmbalagem), arquivo);
  return arquivo;
}

QStringList LayoutsEmbalagem() {
  const QString pasta = PastaLayoutsEmbalagem();
  QStringList r;
  for (const QString &f : QDir(pasta).entryList({QStringLiteral("*") + QLatin1String(ExtensaoLayoutEmbalagem)},
                                                QDir::Files, QDir::Name))
    r << pasta + f;
  r.sort();
  return r;
}

void NormalizarLayoutEmbalagem(const QString &arquivo) {
  if (!QFile::exists(arquivo)) return;
  QString texto = QString::fromUtf8(readFileBytes(arquivo));
  const QString antes = texto;
  for (const char *campo : {"AUXILIAR", "PRODUTO", "EMBALAGEM", "QUANTIDADE", "PRECO", "EMPRESA"}) {
    const QString nome = QLatin1String(campo);
    for (const QString &forma : {QStringLiteral("[frxDBEtiquetas.\"%1\"]"), QStringLiteral("[frxDBEtiquetas.%1]")})
      texto.replace(forma.arg(nome), QLatin1Char('[') + nome + QLatin1Char(']'), Qt::CaseInsensitive);
  }
  if (texto != antes) writeFileAtomic(arquivo, texto.toUtf8());
}

report::Document EtiquetaEmbalagem(db::Connection &conexao, int codigo, const QString &layout) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT E.CODIGO, E.EMBALAGEM, E.UNI_MEDIDA, E.AUXILIAR, E.QUANTIDADE, E.PRECO, "
                          "P.DESCRICAO AS PRODUTO, COALESCE(NULLIF(TRIM(M.FANTASIA), ''), M.RAZAO) AS EMPRESA "
                          "FROM EMBALAGEM E LEFT JOIN PRODUTO P ON P.CODIGO = E.FK_CODPRO "
                          "LEFT JOIN EMPRESA M ON M.CODIGO = E.FK_EMPRESA WHERE E.CODIGO = :C"));
  q.ParamByName(QStringLiteral("C")).SetAsInteger(codigo);
  q.Open();
  if (q.IsEmpty()) {
    q.Close();
    if (conexao.InTransaction() && !conexao.DefaultTransaction().Explicit()) conexao.Commit();
    throw Exception(QStringLiteral("Nenhum dado encontrado para a embalagem selecionada."));
  }
  report::ListDataSource dados({QStringLiteral("CODIGO"), QStringLiteral("EMBALAGEM"), QStringLiteral("UNI_MEDIDA"),
                                QStringLiteral("AUXILIAR"), QStringLiteral("QUANTIDADE"), QStringLiteral("PRECO"),
                                QStringLiteral("PRODUTO"), QStringLiteral("EMPRESA")});
  const auto t = [&q](const char *f) { return report::Value(q.FieldByName(QLatin1String(f)).AsString().trimmed()); };
  dados.AppendRow({report::Value(q.FieldByName(QStringLiteral("CODIGO")).AsInteger()), t("EMBALAGEM"), t("UNI_MEDIDA"),
                   t("AUXILIAR"), report::Value(q.FieldByName(QStringLiteral("QUANTIDADE")).AsCurrency().toString()),
                   report::Value(q.FieldByName(QStringLiteral("PRECO")).AsCurrency().toFixed(2, QLatin1Char(','))),
                   t("PRODUTO"), t("EMPRESA")});
  q.Close();
  if (conexao.InTransaction() && !conexao.DefaultTransaction().Explicit()) conexao.Commit();
  report::Report rel = report::Report::fromFile(layout);
  rel.setDataSource(QStringLiteral("frxDBEtiquetas"), &dados);
  return rel.prepare();
}
