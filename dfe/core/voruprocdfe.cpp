#include "dfe/core/voruprocdfe.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"

#include <QFile>
#include <QRegularExpression>

namespace dfe {

namespace {

// The text between the first ini and the next fim after it; '' when absent.
QString entre(const QString &ATexto, const QString &AIni, const QString &AFim) {
  const int a = ATexto.indexOf(AIni);
  if (a < 0) return QString();
  const int b = ATexto.indexOf(AFim, a + AIni.size());
  return b < 0 ? QString() : ATexto.mid(a + AIni.size(), b - a - AIni.size());
}

QString elemento(const QString &ANome, const QString &AValor) {
  return QLatin1Char('<') + ANome + QLatin1Char('>') + AValor + QStringLiteral("</") + ANome + QLatin1Char('>');
}

// The file's lines joined with CR LF.
QString lerArquivo(const QString &ACaminho) {
  QFile f(ACaminho);
  if (!f.exists()) throw EVORuDFeException(QStringLiteral("Arquivo não encontrado"));
  if (!f.open(QIODevice::ReadOnly)) throw EVORuDFeException(QStringLiteral("Arquivo não encontrado"));
  return QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n"))).join(QStringLiteral("\r\n"));
}

} // namespace

TProcDFe::TProcDFe(const QString &AVersao, const QString &ANameSpace, const QString &AtagGrupo, const QString &AtagDFe)
    : versao_(AVersao), nameSpace_(ANameSpace), tagGrupo_(AtagGrupo), tagDFe_(AtagDFe) {}

void TProcDFe::Assign(const TProcDFe &Source) {
  PathDFe = Source.PathDFe;
  PathRetConsReciDFe = Source.PathRetConsReciDFe;
  PathRetConsSitDFe = Source.PathRetConsSitDFe;
  Id = Source.Id;
  tpAmb = Source.tpAmb;
  verAplic = Source.verAplic;
  chDFe = Source.chDFe;
  dhRecbto = Source.dhRecbto;
  nProt = Source.nProt;
  digVal = Source.digVal;
  cStat = Source.cStat;
  xMotivo = Source.xMotivo;
  cMsg = Source.cMsg;
  xMsg = Source.xMsg;
  XML_DFe = Source.XML_DFe;
  XML_prot = Source.XML_prot;
}

QString TProcDFe::protocoloDosCampos() const {
  const QString &D = tagDFe_;
  // The authoriser's state names the offset; a contingency authoriser ("SV...")
  // stands for the state of the document's key.
  const QString uf = verAplic.startsWith(QLatin1String("SV"), Qt::CaseInsensitive) ? pcn::CUFtoUF(chDFe.left(2).toInt())
                                                                                   : verAplic.left(2).toUpper();
  const QString recebimento =
      dhRecbto.toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss")) + GetUTCUF(uf, dhRecbto.toUTC());
  // Values from outside go in escaped: the file must stay well-formed.
  return QStringLiteral("<prot") + D + QStringLiteral(" versao=\"") + versao_ + QStringLiteral("\">") +
         QStringLiteral("<infProt Id=\"ID") + nProt + QStringLiteral("\">") +
         elemento(QStringLiteral("tpAmb"), pcn::TpAmbToStr(tpAmb)) +
         elemento(QStringLiteral("verAplic"), EscaparXml(verAplic)) +
         elemento(QStringLiteral("ch") + D, EscaparXml(chDFe)) + elemento(QStringLiteral("dhRecbto"), recebimento) +
         elemento(QStringLiteral("nProt"), nProt) + elemento(QStringLiteral("digVal"), EscaparXml(digVal)) +
         elemento(QStringLiteral("cStat"), QString::number(cStat)) +
         elemento(QStringLiteral("xMotivo"), EscaparXml(xMotivo)) +
         elemento(QStringLiteral("cMsg"), QString::number(cMsg)) + elemento(QStringLiteral("xMsg"), EscaparXml(xMsg)) +
         QStringLiteral("</infProt></prot") + D + QLatin1Char('>');
}

QString TProcDFe::protocoloDoRecibo() {
  const QString texto = lerArquivo(PathRetConsReciDFe);
  const QString &D = tagDFe_;
  try {
    TVORuXmlDocument doc;
    doc.LoadFromXml(texto);
    const TVORuXmlNode *raiz = doc.Root();
    if (!raiz) return QString();
    const TVORuXmlNode *prot = raiz->Childrens().FindAnyNs(QStringLiteral("prot") + D);
    if (!prot) return QString();
    const TVORuXmlNode *inf = prot->Childrens().FindAnyNs(QStringLiteral("infProt"));
    const TVORuXmlNode *fonte = inf ? inf : prot;
    const TVORuXmlNode *ch = fonte->Childrens().FindAnyNs(QStringLiteral("ch") + D);
    if (ch && ch->Content().trimmed() == chDFe) {
      const TVORuXmlNode *n = fonte->Childrens().FindAnyNs(QStringLiteral("nProt"));
      nProt = n ? n->Content().trimmed() : QString();
    }
    if (nProt.trimmed().isEmpty()) return QString();
    QString p = prot->OuterXml();
    if (!p.contains(QLatin1String("infProt Id")))
      p.replace(QStringLiteral("<infProt>"), QStringLiteral("<infProt Id=\"ID") + nProt + QStringLiteral("\">"));
    return p;
  } catch (const std::exception &) {
    return QString();
  }
}

QString TProcDFe::protocoloDaSituacao() const {
  const QString s = lerArquivo(PathRetConsSitDFe);
  const QString &D = tagDFe_;
  const QString c = entre(s, QStringLiteral("<cStat>"), QStringLiteral("</cStat>")).trimmed();
  const bool cancelado = c == QLatin1String("101") || c == QLatin1String("151") || c == QLatin1String("155");
  const QString g = cancelado ? entre(s, QStringLiteral("<infCanc"), QStringLiteral("</infCanc>"))
                              : entre(s, QStringLiteral("<infProt"), QStringLiteral("</infProt>"));
  const auto de = [](const QString &t, const QString &n) {
    return elemento(n, entre(t, QLatin1Char('<') + n + QLatin1Char('>'), QStringLiteral("</") + n + QLatin1Char('>')));
  };
  return QStringLiteral("<prot") + D + QStringLiteral(" versao=\"") + versao_ + QStringLiteral("\">") +
         QStringLiteral("<infProt Id=\"ID") + entre(g, QStringLiteral("<nProt>"), QStringLiteral("</nProt>")) +
         QStringLiteral("\">") + de(s, QStringLiteral("tpAmb")) + de(s, QStringLiteral("verAplic")) +
         de(s, QStringLiteral("ch") + D) + de(g, QStringLiteral("dhRecbto")) + de(g, QStringLiteral("nProt")) +
         de(s, QStringLiteral("digVal")) + de(s, QStringLiteral("cStat")) + de(s, QStringLiteral("xMotivo")) +
         de(s, QStringLiteral("cMsg")) + de(s, QStringLiteral("xMsg")) + QStringLiteral("</infProt></prot") + D +
         QLatin1Char('>');
}

QString TProcDFe::GerarXML() {
  const QString &D = tagDFe_;
  if (XML_DFe.isEmpty() && XML_prot.isEmpty()) {
    nProt = OnlyNumber(nProt);
    const QString t = lerArquivo(PathDFe);
    chDFe = entre(t, QStringLiteral("Id=\"") + D, QStringLiteral("\""));
    if (chDFe.trimmed().isEmpty())
      throw EVORuDFeException(QStringLiteral("Numero da chave da DFe:") + QStringLiteral("Nenhum valor informado"));
    QString p;
    const bool recibo = !PathRetConsReciDFe.isEmpty(), situacao = !PathRetConsSitDFe.isEmpty();
    if (!recibo && !situacao)
      p = protocoloDosCampos();
    else if (recibo && !situacao)
      p = protocoloDoRecibo();
    else if (situacao && !recibo)
      p = protocoloDaSituacao();
    XML_DFe = t;
    XML_prot = p;
  }
  if (XML_DFe.isEmpty() || XML_prot.isEmpty()) return QString();
  return QLatin1Char('<') + tagGrupo_ + QLatin1Char(' ') + nameSpace_ + QStringLiteral(" versao=\"") + versao_ +
         QStringLiteral("\">") + QLatin1Char('<') + D + QStringLiteral(" xmlns") +
         entre(XML_DFe, QLatin1Char('<') + D + QStringLiteral(" xmlns"), QStringLiteral("</") + D + QLatin1Char('>')) +
         QStringLiteral("</") + D + QLatin1Char('>') + XML_prot + QStringLiteral("</") + tagGrupo_ + QLatin1Char('>');
}

} // namespace dfe
