#include "rotinas.h"

#include "dados.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>
#include <QtEndian>

namespace {

QString textoJson(const QJsonValue &v, const QString &caminho) {
  switch (v.type()) {
  case QJsonValue::String:
    return v.toString();
  case QJsonValue::Bool:
    return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  case QJsonValue::Double:
    return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
  default:
    throw EJSONException(QStringLiteral("O valor de '%1' não é um texto, número ou lógico.").arg(caminho));
  }
}

// Walks "a.b[2].c"; false when a step is missing or the value there is null.
bool acharJson(const QJsonValue &raiz, const QString &caminho, QJsonValue &achado) {
  QJsonValue atual = raiz;
  int i = 0;
  const int n = static_cast<int>(caminho.size());
  while (i < n) {
    if (caminho[i] == u'[') {
      const int fim = static_cast<int>(caminho.indexOf(u']', i));
      if (fim < 0) return false;
      bool ok = false;
      const int indice = caminho.mid(i + 1, fim - i - 1).toInt(&ok);
      if (!ok || !atual.isArray() || indice < 0 || indice >= atual.toArray().size()) return false;
      atual = atual.toArray().at(indice);
      i = fim + 1;
    } else {
      if (caminho[i] == u'.') ++i;
      int fim = i;
      while (fim < n && caminho[fim] != u'.' && caminho[fim] != u'[')
        ++fim;
      const QString nome = caminho.mid(i, fim - i);
      if (!atual.isObject() || !atual.toObject().contains(nome)) return false;
      atual = atual.toObject().value(nome);
      i = fim;
    }
  }
  if (atual.isNull() || atual.isUndefined()) return false;
  achado = atual;
  return true;
}

// The fixed version block of a Windows version resource: its signature, then
// the structure version, then the file version as two 32-bit words.
constexpr quint32 AssinaturaVersao = 0xFEEF04BD;
constexpr quint32 EstruturaVersao = 0x00010000;

bool lerBlocoVersao(const QString &arquivo, quint32 &alto, quint32 &baixo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) return false;
  qint64 total = f.size();
  const uchar *p = f.map(0, total);
  QByteArray lido;
  if (!p) {
    lido = f.readAll();
    p = reinterpret_cast<const uchar *>(lido.constData());
    total = lido.size();
  }
  // Any offset: the block is aligned within its resource, not within the file.
  for (qint64 i = 0; i + 16 <= total; ++i) {
    if (qFromLittleEndian<quint32>(p + i) == AssinaturaVersao &&
        qFromLittleEndian<quint32>(p + i + 4) == EstruturaVersao) {
      alto = qFromLittleEndian<quint32>(p + i + 8);
      baixo = qFromLittleEndian<quint32>(p + i + 12);
      return true;
    }
  }
  return false;
}

// Programs built for this platform carry no version block: the running
// program answers with the version it was built as.
bool versaoDoPrograma(const QString &arquivo, quint32 &alto, quint32 &baixo) {
  const QFileInfo alvo(arquivo);
  const QFileInfo programa(QCoreApplication::applicationFilePath());
  if (!alvo.exists() || !programa.exists() || alvo.canonicalFilePath() != programa.canonicalFilePath()) return false;
  const QStringList partes = QStringLiteral(TARVENDO_VERSAO).split(u'.');
  quint32 n[4] = {0, 0, 0, 0};
  for (int i = 0; i < partes.size() && i < 4; ++i)
    n[i] = partes[i].toUInt() & 0xFFFF;
  alto = (n[0] << 16) | n[1];
  baixo = (n[2] << 16) | n[3];
  return true;
}

void arredondar(QWidget *w, int raio) {
  QPainterPath caminho;
  caminho.addRoundedRect(QRectF(0, 0, w->width() + 1, w->height() + 1), raio / 2.0, raio / 2.0);
  w->setMask(QRegion(caminho.toFillPolygon().toPolygon()));
  w->update();
}

} // namespace

QString PastaExecutavel() {
  const QString programa = QCoreApplication::applicationFilePath();
  const QFileInfo info(programa);
  if (programa.isEmpty() || !info.exists()) return {};
  return info.absolutePath() + u'/';
}

QString VersaoDoArquivo(const QString &Arquivo, bool Completa, bool SemPontos) {
  quint32 alto = 0;
  quint32 baixo = 0;
  if (!versaoDoPrograma(Arquivo, alto, baixo) && !lerBlocoVersao(Arquivo, alto, baixo)) return QStringLiteral("1.0.0");
  QString versao =
      Completa ? QStringLiteral("%1.%2.%3.%4").arg(alto >> 16).arg(alto & 0xFFFF).arg(baixo >> 16).arg(baixo & 0xFFFF)
               : QStringLiteral("%1.%2").arg(alto >> 16).arg(alto & 0xFFFF);
  if (SemPontos) versao.remove(u'.');
  return versao;
}

void ArredondarPainel(QWidget *Painel, int Raio) { arredondar(Painel, Raio); }

void ArredondarForm(QWidget *Form, int Raio) { arredondar(Form, Raio); }

QString SoLetrasNumeros(const QString &Texto) {
  QString out;
  out.reserve(Texto.size());
  for (const QChar c : Texto) {
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
      out += c;
    else if (c >= u'a' && c <= u'z')
      out += QChar(c.unicode() - (u'a' - u'A'));
  }
  return out;
}

QString LerJSONTextoDef(const QJsonValue &Json, const QString &Caminho, const QString &Padrao) {
  QJsonValue v;
  return acharJson(Json, Caminho, v) ? textoJson(v, Caminho) : Padrao;
}

QString LerJSONTexto(const QJsonValue &Json, const QString &Caminho) {
  QJsonValue v;
  if (!acharJson(Json, Caminho, v)) throw EJSONException(QStringLiteral("Valor '%1' não encontrado.").arg(Caminho));
  return textoJson(v, Caminho);
}

QString SeTexto(bool Condicao, const QString &SeVerdadeiro, const QString &SeFalso) {
  return Condicao ? SeVerdadeiro : SeFalso;
}

bool ConfirmarSimNao(const QString &Titulo, const QString &Mensagem) {
  const QString titulo = Titulo.trimmed().isEmpty() ? QStringLiteral("Confirmar") : Titulo;
  return ui::messageService().confirm(titulo, Mensagem);
}

namespace {

void vincular(db::Param &p, const QVariant &v) {
  if (v.isNull()) {
    p.Clear();
    return;
  }
  switch (v.typeId()) {
  case QMetaType::Int:
  case QMetaType::Short:
    p.SetAsInteger(v.toInt());
    break;
  case QMetaType::LongLong:
  case QMetaType::UInt:
    p.SetAsInt64(v.toLongLong());
    break;
  case QMetaType::Double:
  case QMetaType::Float:
    p.SetAsFloat(v.toDouble());
    break;
  case QMetaType::Bool:
    p.SetAsBoolean(v.toBool());
    break;
  case QMetaType::QDate:
    p.SetAsDate(v.toDate());
    break;
  case QMetaType::QTime:
    p.SetAsTime(v.toTime());
    break;
  case QMetaType::QDateTime:
    p.SetAsDateTime(v.toDateTime());
    break;
  case QMetaType::QByteArray:
    p.SetAsBlob(v.toByteArray());
    break;
  case QMetaType::QString:
    p.SetAsString(v.toString());
    break;
  default:
    throw Exception(QStringLiteral("Tipo de parâmetro não suportado: %1").arg(p.Name()));
  }
}

} // namespace

QString CaminhoXmlCompra(const QString &Chave) {
  QString chave;
  for (const QChar c : Chave)
    if (c >= u'0' && c <= u'9') chave += c;
  if (chave.size() != 44) return {};
  QString base;
  db::Query &config = *Dados->qryConfig;
  if (config.Active() && !config.IsEmpty())
    if (db::Field *f = config.FindField(QStringLiteral("PATHXMLENTRADA"))) base = f->AsString().trimmed();
  if (base.isEmpty()) base = programFolder() + QStringLiteral("Xml_Compra");
  const QString pasta =
      includeTrailingPathDelimiter(base) + chave.mid(6, 14) + u'/' + QStringLiteral("20") + chave.mid(2, 4);
  ensureFolder(pasta);
  return pasta + u'/' + chave + QStringLiteral("-entNFe.xml");
}

QString SalvarXmlCompra(const QString &Xml, const QString &Chave) {
  if (Xml.trimmed().isEmpty()) return {};
  try {
    const QString arquivo = CaminhoXmlCompra(Chave);
    if (arquivo.isEmpty()) return {};
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    const QByteArray bytes = Xml.toUtf8();
    if (f.write(bytes) != bytes.size()) return {};
    return arquivo;
  } catch (const std::exception &) {
    return {};
  }
}

void CommitSePendente() {
  if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
}

void ExecutarSQL(const QString &SQL, const QList<ParametroSQL> &Parametros) {
  db::Query q(*Dados->Conexao);
  q.SetSQL(SQL);
  for (const ParametroSQL &p : Parametros)
    vincular(q.ParamByName(p.nome), p.valor);
  q.ExecSQL();
  CommitSePendente();
}

bool CarregarResumoCaixa(int Modo, int Lote, int Usuario, db::Query &Query, QString &Mensagem) {
  Query.Close();
  Query.SetSQL(QString());
  Mensagem.clear();
  if (Modo == 0)
    Query.SetSQL(QStringLiteral("SELECT * FROM RESUMO_CAIXA WHERE LOTE = :LOTE AND USUARIO = :USUARIO "
                                "ORDER BY FLAG, HISTORICO"));
  else if (Modo == 1)
    Query.SetSQL(QStringLiteral("SELECT P.CODIGO, P.DESCRICAO, P.UNIDADE, SUM(D.QTD) AS QTD, SUM(D.TOTAL) AS TOTAL "
                                "FROM VENDAS_MASTER M JOIN VENDAS_DETALHE D ON D.FKVENDA = M.CODIGO "
                                "LEFT JOIN PRODUTO P ON P.CODIGO = D.ID_PRODUTO "
                                "WHERE M.LOTE = :LOTE AND M.FK_USUARIO = :USUARIO AND M.SITUACAO = 'F' "
                                "GROUP BY P.CODIGO, P.DESCRICAO, P.UNIDADE ORDER BY P.DESCRICAO"));
  // Another mode leaves the statement empty and fails here, as callers expect.
  Query.ParamByName(QStringLiteral("LOTE")).SetAsInteger(Lote);
  Query.ParamByName(QStringLiteral("USUARIO")).SetAsInteger(Usuario);
  try {
    Query.Open();
    if (Query.IsEmpty()) {
      Mensagem = QStringLiteral("Não exite dados Para Exibir!!");
      return false;
    }
    return true;
  } catch (const std::exception &e) {
    Mensagem = QStringLiteral("Erro ao executar consulta: ") + QString::fromUtf8(e.what());
    return false;
  }
}

bool VendaPagaComTEF(int Venda, const QString &Flag) {
  db::Query &q = *Dados->qryConsulta;
  q.Close();
  q.SetSQL(
      QStringLiteral("SELECT F.ID_FORMA AS CODIGO, SUM(F.VALOR) AS VALOR, COALESCE(FP.USA_TEF, 'N') AS USA_TEF, "
                     "COALESCE(FP.USA_SUPERTEF, 'N') AS USA_SUPERTEF FROM VENDAS_FPG F "
                     "LEFT JOIN FORMA_PAGAMENTO FP ON FP.CODIGO = F.ID_FORMA "
                     "WHERE F.VENDAS_MASTER = :VENDA AND F.VALOR > 0 AND F.TIPO IN ('C', 'E', 'I', 'R', 'O', 'P', 'A') "
                     "GROUP BY F.ID_FORMA, FP.USA_TEF, FP.USA_SUPERTEF"));
  q.ParamByName(QStringLiteral("VENDA")).SetAsInteger(Venda);
  q.Open();
  if (Flag != QLatin1String("S")) return false;
  for (q.First(); !q.Eof(); q.Next())
    if (q.FieldByName(QStringLiteral("USA_TEF")).AsString() == QLatin1String("S") ||
        q.FieldByName(QStringLiteral("USA_SUPERTEF")).AsString() == QLatin1String("S"))
      return true;
  return false;
}
