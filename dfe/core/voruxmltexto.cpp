#include "dfe/core/voruxmltexto.h"

namespace dfe {

QString RetirarEspacosEntreTags(const QString &text) {
  QString s = text;
  s.remove(QLatin1Char('\r'));
  s.remove(QLatin1Char('\n'));
  QString before;
  do {
    before = s;
    s.replace(QLatin1String(" <"), QLatin1String("<"));
    s.replace(QLatin1String("> "), QLatin1String(">"));
  } while (s != before);
  return s;
}

QString EscaparTagsXml(const QString &text) {
  // "&" first: a document that holds "&amp;" must arrive with it.
  QString s = text;
  s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
  s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
  s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
  return s;
}

QString DesescaparTagsXml(const QString &text) {
  QString s = text;
  s.replace(QLatin1String("&lt;"), QLatin1String("<"));
  s.replace(QLatin1String("&gt;"), QLatin1String(">"));
  s.replace(QLatin1String("&quot;"), QLatin1String("\""));
  return s;
}

QString EnvolverEmCDATA(const QString &text) { return QStringLiteral("<![CDATA[") + text + QStringLiteral("]]>"); }

QString RetirarCDATA(const QString &text) {
  QString s = text;
  s.remove(QLatin1String("<![CDATA["));
  s.remove(QLatin1String("]]>"));
  return s;
}

QString RetirarPrefixos(const QString &text, const QStringList &prefixes) {
  if (text.isEmpty()) return text;
  QString s = text;
  for (const QString &p : prefixes) {
    s.replace(QLatin1Char('<') + p, QLatin1String("<"));
    s.replace(QLatin1String("</") + p, QLatin1String("</"));
  }
  return s;
}

QString RetirarPrefixosPadrao(const QString &text) {
  static const QStringList prefixes{QStringLiteral("ns1:"), QStringLiteral("ns2:"), QStringLiteral("ns3:"),
                                    QStringLiteral("ns4:"), QStringLiteral("ns5:"), QStringLiteral("tc:"),
                                    QStringLiteral("ii:"),  QStringLiteral("p1:"),  QStringLiteral("nfse:"),
                                    QStringLiteral("m:"),   QStringLiteral("s01:")};
  return RetirarPrefixos(text, prefixes);
}

QString LimparFormatacaoXml(const QString &text) {
  QString s = text;
  s.remove(QLatin1Char('\n'));
  for (const char *br : {"<br >", "<br>", "</br>"})
    s.replace(QLatin1String(br), QLatin1String(";"));
  for (const char *junk : {"&#xD;", "&#xd;", "&amp;lt;", "&amp;gt;", "&#13;", "\t", "\n", "\r"})
    s.remove(QLatin1String(junk));
  return s;
}

} // namespace dfe
