#include "dfe/nfe/pcninutnfe.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/vorusignature.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/core/voruxmlreader.h"
#include "platform/rtl/files.h"
#include "platform/rtl/textcodec.h"

#include <QRegularExpression>

namespace nfe {

using dfe::LerConteudoNode;
using dfe::TVORuXmlDocument;
using dfe::TVORuXmlNode;

namespace {

const QString kNameSpaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

QString cnpjCpf(const TVORuXmlNode *ANode) {
  const QString cnpj = dfe::LerTextoFilho(ANode, QStringLiteral("CNPJ"));
  return cnpj.isEmpty() ? dfe::LerTextoFilho(ANode, QStringLiteral("CPF")) : cnpj;
}
// An unknown code reads as the first member, as the older readers do.
dfe::TVORuTipoAmbiente ambiente(const QString &ACodigo) {
  bool ok = false;
  return pcn::StrToTpAmb(ok, ACodigo);
}

// Zero-padded to the width; a longer number keeps its first characters.
QString fixo(qint64 AValor, int ALargura) {
  return QString::number(AValor).rightJustified(ALargura, QLatin1Char('0'), true);
}

// The document as the state writes it: letters and digits, upper case.
QString documento(const QString &ACNPJ) { return dfe::OnlyAlphaNum(ACNPJ).toUpper(); }
bool cpfMatoGrosso(int cUF, const QString &ADoc) { return cUF == 51 && ADoc.size() == 11; }

std::unique_ptr<TVORuXmlDocument> carregar(const QString &AXML) {
  auto doc = std::make_unique<TVORuXmlDocument>();
  doc->LoadFromXml(AXML);
  return doc;
}

QString semDeclaracao(const QString &AXML) {
  static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
  return QString(AXML).remove(decl);
}

} // namespace

QString GerarIdInutilizacao(int cUF, int ano, const QString &CNPJ, int modelo, int serie, int nNFIni, int nNFFin) {
  const QString doc = documento(CNPJ);
  return QStringLiteral("ID") + fixo(cUF, 2) + fixo(ano, 4).right(2) +
         (cpfMatoGrosso(cUF, doc) ? QStringLiteral("000") + doc : doc) + fixo(modelo, 2) + fixo(serie, 3) +
         fixo(nNFIni, 9) + fixo(nNFFin, 9);
}

QString ValidarJustificativaInutilizacao(const QString &AJustificativa) {
  const QString j = AJustificativa.trimmed();
  if (j.isEmpty())
    return QStringLiteral("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica");
  if (j.size() < 15)
    return QStringLiteral(
        "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 caracteres");
  return QString();
}

QString GerarProcInutNFe(const QString &AVersao, const QString &ARequisicaoAssinada, const QString &ARetorno) {
  // A part that kept its own declaration would make the file unreadable.
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"") + AVersao +
         QStringLiteral("\" xmlns=\"") + kNameSpaceNFe + QStringLiteral("\">") + semDeclaracao(ARequisicaoAssinada) +
         semDeclaracao(ARetorno) + QStringLiteral("</ProcInutNFe>");
}

// ---- answer ----

bool TRetInutNFe::LerXml() {
  if (XmlRetorno.trimmed().isEmpty()) return false;
  try {
    const auto doc = carregar(XmlRetorno);
    const TVORuXmlNode *raiz = doc->Root();
    if (!raiz) return false;
    versao = dfe::LerAtributoNo(raiz, QStringLiteral("versao"));
    const TVORuXmlNode *ret = dfe::FilhoNo(raiz, QStringLiteral("retInutNFe"));
    const TVORuXmlNode *inf = dfe::FilhoNo(ret ? ret : raiz, QStringLiteral("infInut"));
    Id = dfe::LerAtributoNo(inf, QStringLiteral("Id"));
    tpAmb = ambiente(dfe::LerTextoFilho(inf, QStringLiteral("tpAmb")));
    verAplic = dfe::LerTextoFilho(inf, QStringLiteral("verAplic"));
    cStat = dfe::LerInteiroFilho(inf, QStringLiteral("cStat"));
    xMotivo = dfe::LerTextoFilho(inf, QStringLiteral("xMotivo"));
    cUF = dfe::LerInteiroFilho(inf, QStringLiteral("cUF"));
    ano = dfe::LerInteiroFilho(inf, QStringLiteral("ano"));
    CNPJ = cnpjCpf(inf);
    Modelo = dfe::LerInteiroFilho(inf, QStringLiteral("mod"));
    Serie = dfe::LerInteiroFilho(inf, QStringLiteral("serie"));
    nNFIni = dfe::LerInteiroFilho(inf, QStringLiteral("nNFIni"));
    nNFFin = dfe::LerInteiroFilho(inf, QStringLiteral("nNFFin"));
    dhRecbto = LerConteudoNode(dfe::FilhoNo(inf, QStringLiteral("dhRecbto")), dfe::tcDatHor).toDateTime();
    nProt = dfe::LerTextoFilho(inf, QStringLiteral("nProt"));
    xJust = dfe::LerTextoFilho(inf, QStringLiteral("xJust"));
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

// ---- request ----

TinutNFe::TinutNFe() : retInutNFe_(std::make_unique<TRetInutNFe>()), signature_(std::make_unique<dfe::TSignature>()) {}

TinutNFe::~TinutNFe() = default;

QString TinutNFe::GerarXML() {
  const QString doc = documento(CNPJ);
  ID = GerarIdInutilizacao(cUF, ano, CNPJ, modelo, serie, nNFIni, nNFFin);
  if (ano > 2000) ano -= 2000;
  const QString elementoDoc = cpfMatoGrosso(cUF, doc) ? QStringLiteral("<CPF>") + doc + QStringLiteral("</CPF>")
                                                      : QStringLiteral("<CNPJ>") + doc + QStringLiteral("</CNPJ>");
  auto el = [](const char *tag, const QString &valor) -> QString {
    const QString t = QLatin1String(tag);
    return QLatin1Char('<') + t + QLatin1Char('>') + valor + QStringLiteral("</") + t + QLatin1Char('>');
  };
  QString xml = QStringLiteral("<inutNFe xmlns=\"") + kNameSpaceNFe + QStringLiteral("\" versao=\"") + Versao +
                QStringLiteral("\"><infInut Id=\"") + ID + QStringLiteral("\">") + el("tpAmb", pcn::TpAmbToStr(tpAmb)) +
                el("xServ", QStringLiteral("INUTILIZAR")) + el("cUF", QString::number(cUF)) +
                el("ano", QString::number(ano)) + elementoDoc + el("mod", QString::number(modelo)) +
                el("serie", QString::number(serie)) + el("nNFIni", QString::number(nNFIni)) +
                el("nNFFin", QString::number(nNFFin)) +
                // A justification is free text: "&" or "<" in it must not break the request.
                el("xJust", dfe::EscaparXml(xJust)) + QStringLiteral("</infInut>");
  if (!signature_->URI.isEmpty()) xml += signature_->GerarXML();
  return xml + QStringLiteral("</inutNFe>");
}

QString TinutNFe::ObterNomeArquivo() const { return dfe::ObterChaveSemPrefixo(ID) + QStringLiteral("-ped-inu.xml"); }

bool TinutNFe::LerXML(const QString &CaminhoArquivo) {
  return LerXMLFromString(decodeTextFile(readFileBytes(CaminhoArquivo)));
}

bool TinutNFe::LerXMLFromString(const QString &AXML) {
  try {
    const auto doc = carregar(AXML);
    const TVORuXmlNode *raiz = doc->Root();
    if (raiz) {
      XML = AXML;
      const TVORuXmlNode *req = raiz;
      if (raiz->LocalName().toLower() == QLatin1String("procinutnfe")) {
        Versao = dfe::LerAtributoNo(raiz, QStringLiteral("versao"));
        req = dfe::FilhoNo(raiz, QStringLiteral("inutNFe"));
      }
      const TVORuXmlNode *inf = dfe::FilhoNo(req, QStringLiteral("infInut"));
      ID = dfe::LerAtributoNo(inf, QStringLiteral("Id"));
      tpAmb = ambiente(dfe::LerTextoFilho(inf, QStringLiteral("tpAmb")));
      cUF = dfe::LerInteiroFilho(inf, QStringLiteral("cUF"));
      ano = dfe::LerInteiroFilho(inf, QStringLiteral("ano"));
      CNPJ = cnpjCpf(inf);
      modelo = dfe::LerInteiroFilho(inf, QStringLiteral("mod"));
      serie = dfe::LerInteiroFilho(inf, QStringLiteral("serie"));
      nNFIni = dfe::LerInteiroFilho(inf, QStringLiteral("nNFIni"));
      nNFFin = dfe::LerInteiroFilho(inf, QStringLiteral("nNFFin"));
      xJust = dfe::LerTextoFilho(inf, QStringLiteral("xJust"));
      if (req) dfe::LerSignature(req->Childrens().Find(QStringLiteral("Signature")), *signature_);
    }
    TRetInutNFe ret;
    ret.XmlRetorno = AXML;
    if (ret.LerXml()) {
      if (ID.isEmpty()) {
        ID = ret.Id;
        tpAmb = ret.tpAmb;
      }
      TRetInutNFe &r = *retInutNFe_;
      r.Id = ret.Id;
      r.tpAmb = ret.tpAmb;
      r.verAplic = ret.verAplic;
      r.cStat = ret.cStat;
      r.xMotivo = ret.xMotivo;
      r.cUF = ret.cUF;
      r.xJust = ret.xJust.isEmpty() ? xJust : ret.xJust;
      r.ano = ret.ano;
      r.CNPJ = ret.CNPJ;
      r.Modelo = ret.Modelo;
      r.Serie = ret.Serie;
      r.nNFIni = ret.nNFIni;
      r.nNFFin = ret.nNFFin;
      r.dhRecbto = ret.dhRecbto;
      r.nProt = ret.nProt;
    }
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

} // namespace nfe
