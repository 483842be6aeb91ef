#include "rotinas.h"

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
  if (!lerBlocoVersao(Arquivo, alto, baixo)) return QStringLiteral("1.0.0");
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
