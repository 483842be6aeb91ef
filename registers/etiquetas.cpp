#include "etiquetas.h"

#include "gradeauto.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/textcodec.h"

#include <QFile>
#include <QRegularExpression>
#include <cstdlib>

namespace {

void commitLeitura(db::Connection &c) {
  if (c.InTransaction() && !c.DefaultTransaction().Explicit()) c.Commit();
}

} // namespace

QString DigitoEAN13(const QString &texto) {
  int soma = 0;
  for (int i = 0; i < 12 && i < texto.size(); ++i) {
    const int d = texto[i].digitValue();
    if (d < 0) throw EConvertError(QStringLiteral("'%1' não é um código de barras válido").arg(texto));
    soma += d * (i % 2 == 0 ? 1 : 3);
  }
  return QString::number((10 - soma % 10) % 10);
}

QString GerarCodigoBarrasInterno(int codigo) {
  const QString corpo = QStringLiteral("777") + QStringLiteral("%1").arg(codigo, 9, 10, QLatin1Char('0'));
  return corpo + DigitoEAN13(corpo);
}

QString GerarCodigoBarrasGrade(int item) { return GeraEANGD(item); }

QString CodigoBalanca(int codigo, int tamanho, int digitos, const QString &prefixo) {
  const int L = tamanho > 0 ? tamanho : 8;
  if (L - 1 < 2) return {};
  const int D = digitos > 0 ? digitos : 4;
  const QString p = prefixo.trimmed();
  const QChar P = p.isEmpty() ? QLatin1Char('2') : p.at(0);
  const QString r = QString(P) + QStringLiteral("%1").arg(codigo, D, 10, QLatin1Char('0'));
  return r.leftJustified(L - 1, QLatin1Char('0'));
}

QString Gera_prefixo(db::Connection &conexao, int empresa, int codigo) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT MODELO_BALANCA, PREFIXO_BALANCA, ZERO_BALANCA, BAL_POS_VALOR "
                          "FROM VENDAS_PARAMETROS WHERE EMPRESA = :E"));
  q.ParamByName(QStringLiteral("E")).SetAsInteger(empresa);
  q.Open();
  QString r;
  if (!q.IsEmpty() && q.FieldByName(QStringLiteral("MODELO_BALANCA")).AsInteger() != 0) {
    bool ok = false;
    const int digitos = q.FieldByName(QStringLiteral("ZERO_BALANCA")).AsString().trimmed().toInt(&ok);
    r = CodigoBalanca(codigo, q.FieldByName(QStringLiteral("BAL_POS_VALOR")).AsInteger(), ok ? digitos : 0,
                      q.FieldByName(QStringLiteral("PREFIXO_BALANCA")).AsString());
  }
  q.Close();
  commitLeitura(conexao);
  return r;
}

QList<TEtiquetaProduto> &FilaEtiquetas() {
  static QList<TEtiquetaProduto> fila;
  return fila;
}

Currency PrecoVistaEtiqueta(Currency preco, Currency desconto) {
  if (desconto.isZero()) return preco;
  const Currency d = desconto < Currency() ? -desconto : desconto;
  return preco - preco * d / Currency(100);
}

Currency ValorParcelaEtiqueta(Currency preco, int parcelas) {
  // The instalments divide the price: fewer than one is refused, never divided by.
  if (parcelas < 1) throw Exception(QStringLiteral("Parcela Invalida!"));
  // Thousandths = raw / (10 * parcelas), halves away from zero, in integers.
  const std::int64_t den = std::int64_t(parcelas) * 10;
  const std::int64_t num = preco.raw();
  const std::int64_t q = (std::llabs(num) * 2 + den) / (2 * den);
  return Currency::fromScaled(num < 0 ? -q : q, 3);
}

int ParcelasPadraoEtiqueta(db::Connection &conexao) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT CODIGO, PARCELAS FROM FORMA_PAGAMENTO ORDER BY 1"));
  q.Open();
  int r = 0;
  if (!q.IsEmpty()) {
    r = q.FieldByName(QStringLiteral("PARCELAS")).AsInteger();
    if (q.Locate(QStringLiteral("CODIGO"), qint64(6))) r = q.FieldByName(QStringLiteral("PARCELAS")).AsInteger();
  }
  q.Close();
  commitLeitura(conexao);
  return r;
}

bool LerEtiquetaProduto(db::Connection &conexao, int codigo, TEtiquetaProduto &e) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT P.*, G.DESCRICAO AS DESC_GRUPO, M.DESCRICAO AS DESC_MARCA FROM PRODUTO P "
                          "LEFT JOIN GRUPO G ON G.CODIGO = P.GRUPO LEFT JOIN MARCA M ON M.CODIGO = P.FK_MARCA "
                          "WHERE P.CODIGO = :C"));
  q.ParamByName(QStringLiteral("C")).SetAsInteger(codigo);
  q.Open();
  const bool achou = !q.IsEmpty();
  if (achou) {
    auto t = [&q](const char *f, int tamanho = -1) {
      const QString v = q.FieldByName(QLatin1String(f)).AsString();
      return tamanho < 0 ? v : v.left(tamanho);
    };
    e = TEtiquetaProduto();
    e.CODIGO = e.fk_produto = q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
    e.CODBARRA = t("CODBARRA");
    e.DESCRICAO = t("DESCRICAO", 100);
    e.PR_VENDA = q.FieldByName(QStringLiteral("PR_VENDA")).AsCurrency();
    e.PRECO_ATACADO = q.FieldByName(QStringLiteral("PRECO_ATACADO")).AsCurrency();
    e.REFERENCIA = t("REFERENCIA");
    e.APLICACAO = t("APLICACAO", 50);
    e.DESC_GRUPO = t("DESC_GRUPO", 35);
    e.DESC_MARCA = t("DESC_MARCA", 35);
    e.UNIDADE = t("UNIDADE", 3);
    e.qtd_atacado = int(q.FieldByName(QStringLiteral("QTD_ATACADO")).AsFloat());
    e.Tamanho = t("MEDIDAS", 6);
    e.Cor = t("COR");
    e.dt_ult_com = q.FieldByName(QStringLiteral("DT_ULT_COMP")).AsDate();
    e.antatu = t("ANTATU");
  }
  q.Close();
  commitLeitura(conexao);
  return achou;
}

QByteArray TextoEPL2(const QString &texto) {
  QString t = texto;
  t.replace(QRegularExpression(QStringLiteral("[\\r\\n]")), QStringLiteral(" "));
  t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  t.replace(QLatin1Char('"'), QStringLiteral("\\\""));
  return toWindows1252(t);
}

QByteArray GerarEPL2(const QList<TEtiquetaProduto> &etiquetas, const QString &fantasia) {
  QByteArray r;
  const auto linha = [&r](const QByteArray &l) { r += l + "\r\n"; };
  const auto campo = [](const QByteArray &comando, const QString &valor) -> QByteArray {
    return comando + '"' + TextoEPL2(valor) + '"';
  };
  for (qsizetype i = 0; i < etiquetas.size(); i += 2) {
    linha("N");
    // Form length: 160 dots of label, 8 of gap.
    linha("Q160,8");
    linha("R0,0");
    for (qsizetype k = i; k < i + 2 && k < etiquetas.size(); ++k) {
      const TEtiquetaProduto &e = etiquetas[k];
      const QByteArray x = k == i ? "125" : "442";
      const QString data = e.dt_ult_com.isValid() ? e.dt_ult_com.toString(QStringLiteral("dd/MM/yy")) : QString();
      linha(campo("A" + x + ",00,0,1,1,2,N,", fantasia.trimmed() + QStringLiteral("       No.") + e.Tamanho));
      linha(campo("B" + x + ",22,0,1,2,4,45,B,", QString::number(e.CODIGO)));
      linha(campo("A" + x + ",98,0,1,1,1,N,", e.DESCRICAO.trimmed()));
      linha(campo("A" + x + ",116,0,1,1,1,N,", QStringLiteral("Ref: ") + e.REFERENCIA.trimmed()));
      linha(campo("A" + x + ",134,0,1,1,1,N,", QStringLiteral("Cor: ") + e.Cor.trimmed()));
      linha(campo("A" + x + ",152,0,1,1,1,N,", QStringLiteral("DT: ") + data + QStringLiteral(" - ") + e.antatu));
      linha(campo("A" + x + ",152,0,2,1,2,N,", QStringLiteral("R$ ") + e.PR_VENDA.toFixed(2, QLatin1Char(','))));
    }
    linha("P1");
  }
  return r;
}

QString DispositivoPorta(const QString &porta) {
  const QString p = porta.trimmed();
  static const QRegularExpression lpt(QStringLiteral("^lpt([1-3]):?$"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression com(QStringLiteral("^com([1-9]):?$"), QRegularExpression::CaseInsensitiveOption);
  if (const auto m = lpt.match(p); m.hasMatch()) return QStringLiteral("/dev/usb/lp%1").arg(m.captured(1).toInt() - 1);
  if (const auto m = com.match(p); m.hasMatch()) return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
  return p;
}

void EnviarEPL2(const QString &porta, const QByteArray &comandos) {
  const QString dispositivo = DispositivoPorta(porta);
  if (dispositivo.isEmpty()) throw Exception(QStringLiteral("Porta da Etiquetadora não definida"));
  QFile f(dispositivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(comandos) != comandos.size() || !f.flush())
    throw Exception(QStringLiteral("Não foi possível enviar a etiqueta para a porta ") + porta + QStringLiteral(": ") +
                    f.errorString());
}
