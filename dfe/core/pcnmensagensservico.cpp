#include "dfe/core/pcnmensagensservico.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/core/voruxmlreader.h"

#include <QRegularExpression>

namespace pcn {

using dfe::EscaparXml;
using dfe::LerConteudoNode;
using dfe::OnlyNumber;
using dfe::TVORuXmlDocument;
using dfe::TVORuXmlNode;

namespace {

const QString kNameSpaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

// Dates of a direct child by local name.
QDateTime dataHora(const TVORuXmlNode *ANode, const QString &ANome) {
  return dfe::LerConteudoFilho(ANode, ANome, dfe::tcDatHor).toDateTime();
}
QDate data(const TVORuXmlNode *ANode, const QString &ANome) {
  return dfe::LerConteudoFilho(ANode, ANome, dfe::tcDat).toDateTime().date();
}

// The environment code: strict refuses an unknown one, lenient takes the first member.
dfe::TVORuTipoAmbiente ambienteEstrito(const QString &ACodigo) {
  bool ok = false;
  const dfe::TVORuTipoAmbiente a = StrToTpAmb(ok, ACodigo);
  if (!ok) throw dfe::EVORuDFeException(QStringLiteral("Valor inválido para tpAmb: ") + ACodigo);
  return a;
}
dfe::TVORuTipoAmbiente ambienteTolerante(const QString &ACodigo) {
  bool ok = false;
  const dfe::TVORuTipoAmbiente a = StrToTpAmb(ok, ACodigo);
  return ok ? a : dfe::taProducao;
}

// Left-padded with zeros when present and shorter.
QString completar(const QString &AValor, int ATamanho) {
  return !AValor.isEmpty() && AValor.size() < ATamanho ? AValor.rightJustified(ATamanho, QLatin1Char('0')) : AValor;
}

QString elemento(const QString &ANome, const QString &AValor) {
  return QLatin1Char('<') + ANome + QLatin1Char('>') + EscaparXml(AValor) + QStringLiteral("</") + ANome +
         QLatin1Char('>');
}

std::unique_ptr<TVORuXmlDocument> carregar(const QString &AXml) {
  auto doc = std::make_unique<TVORuXmlDocument>();
  doc->LoadFromXml(AXml);
  return doc;
}

} // namespace

// ---- service status ----

TConsStatServ::TConsStatServ(const QString &AVersao, const QString &ANameSpace, const QString &AtagGrupoMsg,
                             bool AGerarcUF)
    : versao_(AVersao), nameSpace_(ANameSpace), tagGrupoMsg_(AtagGrupoMsg), gerarcUF_(AGerarcUF) {}

QString TConsStatServ::GerarXML() const {
  QString t = QStringLiteral("<consStatServ") + tagGrupoMsg_ + QLatin1Char(' ') + nameSpace_ +
              QStringLiteral(" versao=\"") + EscaparXml(versao_) + QStringLiteral("\">") +
              elemento(QStringLiteral("tpAmb"), TpAmbToStr(tpAmb));
  if (gerarcUF_) t += elemento(QStringLiteral("cUF"), QString::number(cUF));
  return t + QStringLiteral("<xServ>STATUS</xServ></consStatServ") + tagGrupoMsg_ + QLatin1Char('>');
}

QString TConsStatServ::ObterNomeArquivo() {
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral("-ped-sta.xml");
}

bool TRetConsStatServ::LerXml() {
  if (XmlRetorno.isEmpty()) return false;
  try {
    const auto doc = carregar(XmlRetorno);
    const TVORuXmlNode *r = doc->Root();
    if (!r) return false;
    versao = dfe::LerAtributoNo(r, QStringLiteral("versao"));
    tpAmb = ambienteEstrito(dfe::LerTextoFilho(r, QStringLiteral("tpAmb")));
    verAplic = dfe::LerTextoFilho(r, QStringLiteral("verAplic"));
    cStat = dfe::LerInteiroFilho(r, QStringLiteral("cStat"));
    xMotivo = dfe::LerTextoFilho(r, QStringLiteral("xMotivo"));
    cUF = dfe::LerInteiroFilho(r, QStringLiteral("cUF"));
    dhRecbto = dataHora(r, QStringLiteral("dhRecbto"));
    tMed = dfe::LerInteiroFilho(r, QStringLiteral("tMed"));
    dhRetorno = dataHora(r, QStringLiteral("dhRetorno"));
    xObs = dfe::LerTextoFilho(r, QStringLiteral("xObs"));
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

// ---- taxpayer registry ----

QString TConsCad::GerarXML() const {
  // Every value is escaped: the identifiers come from what an operator typed.
  QString t = QStringLiteral("<ConsCad xmlns=\"") + kNameSpaceNFe + QStringLiteral("\" versao=\"") +
              EscaparXml(Versao) + QStringLiteral("\"><infCons><xServ>CONS-CAD</xServ>") +
              elemento(QStringLiteral("UF"), UF);
  if (!IE.isEmpty())
    t += elemento(QStringLiteral("IE"), IE);
  else if (!CNPJ.isEmpty())
    t += elemento(QStringLiteral("CNPJ"), CNPJ);
  else
    t += elemento(QStringLiteral("CPF"), CPF);
  return t + QStringLiteral("</infCons></ConsCad>");
}

bool TRetConsCad::LerXML() {
  if (XmlRetorno.isEmpty()) return false;
  try {
    const auto doc = carregar(XmlRetorno);
    const TVORuXmlNode *r = doc->Root();
    if (!r) return false;
    versao = dfe::LerAtributoNo(r, QStringLiteral("versao"));
    const TVORuXmlNode *inf = dfe::FilhoNo(r, QStringLiteral("infCons"));
    if (!inf) return true;
    CNPJ = completar(dfe::LerTextoFilho(inf, QStringLiteral("CNPJ")), 14);
    CPF = completar(dfe::LerTextoFilho(inf, QStringLiteral("CPF")), 11);
    verAplic = dfe::LerTextoFilho(inf, QStringLiteral("verAplic"));
    cStat = dfe::LerInteiroFilho(inf, QStringLiteral("cStat"));
    xMotivo = dfe::LerTextoFilho(inf, QStringLiteral("xMotivo"));
    UF = dfe::LerTextoFilho(inf, QStringLiteral("UF"));
    IE = dfe::LerTextoFilho(inf, QStringLiteral("IE"));
    dhCons = dataHora(inf, QStringLiteral("dhCons"));
    cUF = dfe::LerInteiroFilho(inf, QStringLiteral("cUF"));
    InfCad.Clear();
    for (const TVORuXmlNode *c : inf->Childrens().FindAllAnyNs(QStringLiteral("infCad"))) {
      TInfCadCollectionItem &i = InfCad.New();
      i.CNPJ = completar(dfe::LerTextoFilho(c, QStringLiteral("CNPJ")), 14);
      i.CPF = completar(dfe::LerTextoFilho(c, QStringLiteral("CPF")), 11);
      i.IE = dfe::LerTextoFilho(c, QStringLiteral("IE"));
      i.UF = dfe::LerTextoFilho(c, QStringLiteral("UF"));
      i.cSit = dfe::LerInteiroFilho(c, QStringLiteral("cSit"));
      i.indCredNFe = dfe::LerInteiroFilho(c, QStringLiteral("indCredNFe"));
      i.indCredCTe = dfe::LerInteiroFilho(c, QStringLiteral("indCredCTe"));
      i.xNome = dfe::LerTextoFilho(c, QStringLiteral("xNome"));
      i.xFant = dfe::LerTextoFilho(c, QStringLiteral("xFant"));
      i.xRegApur = dfe::LerTextoFilho(c, QStringLiteral("xRegApur"));
      i.CNAE = dfe::LerInteiroFilho(c, QStringLiteral("CNAE"));
      i.dIniAtiv = data(c, QStringLiteral("dIniAtiv"));
      i.dUltSit = data(c, QStringLiteral("dUltSit"));
      i.dBaixa = data(c, QStringLiteral("dBaixa"));
      i.IEUnica = dfe::LerTextoFilho(c, QStringLiteral("IEUnica"));
      i.IEAtual = dfe::LerTextoFilho(c, QStringLiteral("IEAtual"));
      if (const TVORuXmlNode *e = dfe::FilhoNo(c, QStringLiteral("ender"))) {
        i.xLgr = dfe::LerTextoFilho(e, QStringLiteral("xLgr"));
        i.nro = dfe::LerTextoFilho(e, QStringLiteral("nro"));
        i.xCpl = dfe::LerTextoFilho(e, QStringLiteral("xCpl"));
        i.xBairro = dfe::LerTextoFilho(e, QStringLiteral("xBairro"));
        i.cMun = dfe::LerInteiroFilho(e, QStringLiteral("cMun"));
        i.xMun = dfe::LerTextoFilho(e, QStringLiteral("xMun"));
        i.CEP = dfe::LerTextoFilho(e, QStringLiteral("CEP"));
      }
    }
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

// ---- receipt query ----

TConsReciDFe::TConsReciDFe(const QString &AVersao, const QString &ANameSpace, const QString &AtagGrupoMsg)
    : versao_(AVersao), nameSpace_(ANameSpace), tagGrupoMsg_(AtagGrupoMsg) {}

bool TConsReciDFe::GerarXML() {
  Gerador.ArquivoFormatoXML.clear();
  Gerador.ListaDeAlertas.clear();
  Gerador.wGrupo(QStringLiteral("consReci") + tagGrupoMsg_ + QLatin1Char(' ') + nameSpace_ +
                 QStringLiteral(" versao=\"") + EscaparXml(versao_) + QLatin1Char('"'));
  Gerador.wCampo(dfe::tcStr, QStringLiteral("BP03"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb),
                 QStringLiteral("Identificação do Ambiente"));
  Gerador.wCampo(dfe::tcEsp, QStringLiteral("BP04"), QStringLiteral("nRec"), 15, 15, 1, nRec,
                 QStringLiteral("Numero do recibo"));
  Gerador.wGrupo(QStringLiteral("/consReci") + tagGrupoMsg_);
  return Gerador.ListaDeAlertas.isEmpty();
}

QString TConsReciDFe::ObterNomeArquivo() const { return OnlyNumber(nRec) + QStringLiteral("-ped-rec.xml"); }

bool TRetConsReciDFe::LerXML() {
  try {
    Leitor.Grupo = Leitor.Arquivo;
    const QString raiz = QStringLiteral("retConsReci") + tagGrupoMsg_;
    if (Leitor.rExtrai(1, raiz).isEmpty()) return false;
    versao = Leitor.rAtributo(QStringLiteral("versao"), raiz);
    tpAmb = ambienteTolerante(Leitor.rCampo(dfe::tcStr, QStringLiteral("tpAmb")).toString());
    verAplic = Leitor.rCampo(dfe::tcStr, QStringLiteral("verAplic")).toString();
    nRec = Leitor.rCampo(dfe::tcStr, QStringLiteral("nRec")).toString();
    cStat = Leitor.rCampo(dfe::tcInt, QStringLiteral("cStat")).toInt();
    xMotivo = Leitor.rCampo(dfe::tcStr, QStringLiteral("xMotivo")).toString();
    cUF = Leitor.rCampo(dfe::tcInt, QStringLiteral("cUF")).toInt();
    cMsg = Leitor.rCampo(dfe::tcInt, QStringLiteral("cMsg")).toInt();
    xMsg = Leitor.rCampo(dfe::tcStr, QStringLiteral("xMsg")).toString();
    ProtDFe.Clear();
    if (cStat != 104) return true;
    const QString prot = QStringLiteral("prot") + tagGrupoMsg_;
    for (int n = 1;; ++n) {
      const QString grupo = Leitor.rExtrai(1, prot, QString(), n);
      if (grupo.isEmpty()) break;
      TProtDFeCollectionItem &i = ProtDFe.New();
      i.XMLprotDFe = grupo;
      if (Leitor.rExtrai(2, QStringLiteral("infProt")).isEmpty()) continue;
      i.Id = Leitor.rAtributo(QStringLiteral("Id"), QStringLiteral("infProt"));
      i.tpAmb = ambienteTolerante(Leitor.rCampo(dfe::tcStr, QStringLiteral("tpAmb")).toString());
      i.verAplic = Leitor.rCampo(dfe::tcStr, QStringLiteral("verAplic")).toString();
      i.chDFe = Leitor.rCampo(dfe::tcStr, QStringLiteral("ch") + tagGrupoMsg_).toString();
      i.dhRecbto = Leitor.rCampo(dfe::tcDatHor, QStringLiteral("dhRecbto")).toDateTime();
      i.nProt = Leitor.rCampo(dfe::tcStr, QStringLiteral("nProt")).toString();
      i.digVal = Leitor.rCampo(dfe::tcStr, QStringLiteral("digVal")).toString();
      i.cStat = Leitor.rCampo(dfe::tcInt, QStringLiteral("cStat")).toInt();
      i.xMotivo = Leitor.rCampo(dfe::tcStr, QStringLiteral("xMotivo")).toString();
      i.cMsg = Leitor.rCampo(dfe::tcInt, QStringLiteral("cMsg")).toInt();
      i.xMsg = Leitor.rCampo(dfe::tcStr, QStringLiteral("xMsg")).toString();
    }
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

// ---- answer to an asynchronous send ----

bool TretEnvDFe::LerXml() {
  if (XmlRetorno.isEmpty()) return false;
  try {
    const auto doc = carregar(XmlRetorno);
    const TVORuXmlNode *r = doc->Root();
    if (!r) return false;
    versao = dfe::LerAtributoNo(r, QStringLiteral("versao"));
    tpAmb = ambienteEstrito(dfe::LerTextoFilho(r, QStringLiteral("tpAmb")));
    cUF = dfe::LerInteiroFilho(r, QStringLiteral("cUF"));
    verAplic = dfe::LerTextoFilho(r, QStringLiteral("verAplic"));
    cStat = dfe::LerInteiroFilho(r, QStringLiteral("cStat"));
    xMotivo = dfe::LerTextoFilho(r, QStringLiteral("xMotivo"));
    const TVORuXmlNode *rec = dfe::FilhoNo(r, QStringLiteral("infRec"));
    infRec.nRec = dfe::LerTextoFilho(rec, QStringLiteral("nRec"));
    infRec.dhRecbto = dataHora(rec, QStringLiteral("dhRecbto"));
    infRec.tMed = dfe::LerInteiroFilho(rec, QStringLiteral("tMed"));
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

} // namespace pcn
