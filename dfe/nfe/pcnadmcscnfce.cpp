#include "dfe/nfe/pcnadmcscnfce.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"

#include <QDateTime>

namespace nfe {

namespace {

dfe::TVORuXmlNode *filho(const dfe::TVORuXmlNode *ANode, const QString &ANome) {
  return ANode ? ANode->Childrens().FindAnyNs(ANome) : nullptr;
}
QString texto(const dfe::TVORuXmlNode *ANode, const QString &ANome) {
  const dfe::TVORuXmlNode *n = filho(ANode, ANome);
  return n ? n->Content().trimmed() : QString();
}
int inteiro(const dfe::TVORuXmlNode *ANode, const QString &ANome) { return texto(ANode, ANome).toInt(); }

} // namespace

// Values are escaped: a stray "<" or "&" in a typed token would otherwise
// break the message or add elements to it.
QString TAdmCSCNFCe::GerarXML() const {
  QString t = QStringLiteral("<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"") + Versao +
              QStringLiteral("\"><tpAmb>") + pcn::TpAmbToStr(tpAmb) + QStringLiteral("</tpAmb><indOp>") +
              IndOpToStr(indOP) + QStringLiteral("</indOp><raizCNPJ>") + dfe::EscaparXml(raizCNPJ) +
              QStringLiteral("</raizCNPJ>");
  if (indOP == ioRevogaCSC)
    t += QStringLiteral("<dadosCsc><idCsc>") + QStringLiteral("%1").arg(idCsc, 6, 10, QLatin1Char('0')) +
         QStringLiteral("</idCsc><codigoCsc>") + dfe::EscaparXml(codigoCsc) + QStringLiteral("</codigoCsc></dadosCsc>");
  return t + QStringLiteral("</admCscNFCe>");
}

QString TAdmCSCNFCe::ObterNomeArquivo() {
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral("-ped-csc.xml");
}

bool TRetAdmCSCNFCe::LerXml() {
  if (XmlRetorno.isEmpty()) return false;
  try {
    dfe::TVORuXmlDocument doc;
    doc.LoadFromXml(XmlRetorno);
    const dfe::TVORuXmlNode *r = doc.Root();
    if (!r) return false;
    const dfe::TVORuXmlAttribute *v = r->Attributes().Items(QStringLiteral("versao"));
    versao = v ? v->Content().trimmed() : QString();
    bool ok = false;
    tpAmb = pcn::StrToTpAmb(ok, texto(r, QStringLiteral("tpAmb")));
    indOP = StrToIndOp(ok, texto(r, QStringLiteral("indOp")));
    if (!ok) indOP = ioConsultaCSC;
    cStat = inteiro(r, QStringLiteral("cStat"));
    xMotivo = texto(r, QStringLiteral("xMotivo"));
    dadosCsc.Clear();
    for (const dfe::TVORuXmlNode *d : r->Childrens().FindAllAnyNs(QStringLiteral("dadosCsc"))) {
      TRetdadosCscCollectionItem &i = dadosCsc.New();
      i.idCsc = inteiro(d, QStringLiteral("idCsc"));
      i.codigoCsc = texto(d, QStringLiteral("codigoCsc"));
    }
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

} // namespace nfe
