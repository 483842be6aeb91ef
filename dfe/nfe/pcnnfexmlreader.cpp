#include "dfe/nfe/pcnnfexmlreader.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorusignature.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"

namespace nfe {

namespace {

using No = const _xmlNode *;

// The wrappers of the few elements above infNFe.
const dfe::TVORuXmlNode *filhoNo(const dfe::TVORuXmlNode *no, const char *nome) {
  return no ? const_cast<dfe::TVORuXmlNode *>(no)->Childrens().Find(QLatin1String(nome)) : nullptr;
}
No xml(const dfe::TVORuXmlNode *no) { return no ? no->xmlNode() : nullptr; }

No filho(No no, const char *nome) { return dfe::FilhoXml(no, nome); }
QString txt(No no, const char *nome) { return dfe::LerTextoXml(filho(no, nome)); }

QString atributo(const dfe::TVORuXmlNode *no, const char *nome, bool &existe) {
  return dfe::LerAtributoXml(no->xmlNode(), nome, &existe);
}

// Date-times of the files: taken as written, a missing one not set.
QDateTime dataHora(const QVariant &v) {
  const QDateTime dt = v.toDateTime();
  return !dt.isValid() || dt == dfe::DataZero() ? QDateTime() : dt;
}

} // namespace

bool TNFeXmlReader::LerXml() {
  if (!NFe) throw Exception(QStringLiteral("Destino não informado, informe a classe [TNFe] de destino."));
  if (Arquivo.isEmpty()) throw Exception(QStringLiteral("Arquivo xml da Nfe não carregado."));
  Document()->Clear();
  Document()->LoadFromXml(Arquivo);
  *NFe = TNFe();

  const dfe::TNomesXmlInternados nomes(Document()->xmlDoc());
  const dfe::TVORuXmlNode *raiz = Document()->Root();
  const dfe::TVORuXmlNode *documento = raiz;
  if (raiz && (raiz->Name() == QLatin1String("nfeProc") || raiz->Name() == QLatin1String("procNFe"))) {
    LerProtNFe(xml(filhoNo(raiz, "protNFe")));
    documento = filhoNo(raiz, "NFe");
  }
  if (!documento) return true;

  const dfe::TVORuXmlNode *inf = filhoNo(documento, "infNFe");
  if (!inf) throw Exception(QStringLiteral("Arquivo xml incorreto."));
  bool existe = false;
  const QString id = atributo(inf, "Id", existe);
  if (!existe) throw Exception(QStringLiteral("Não encontrei o atributo: Id"));
  NFe->infNFe.ID = id;
  const QString versao = atributo(inf, "versao", existe);
  if (!existe) throw Exception(QStringLiteral("Não encontrei o atributo: versao"));
  NFe->infNFe.Versao = dfe::LerDecimal(versao, 2, false);

  LerInfNFe(inf->xmlNode());
  LerInfNFeSupl(xml(filhoNo(documento, "infNFeSupl")));
  LerInfPAA(xml(filhoNo(documento, "infPAA")), NFe->infPAA);
  if (const dfe::TVORuXmlNode *sig = filhoNo(documento, "Signature")) dfe::LerSignature(sig, NFe->signature);
  return true;
}

void TNFeXmlReader::LerInfNFe(No ANode) {
  if (!ANode) return;
  LerIde(filho(ANode, "ide"));
  LerEmit(filho(ANode, "emit"));
  LerAvulsa(filho(ANode, "avulsa"));
  // An NFC-e for an unidentified consumer has no dest: a non-contributor.
  LerDest(filho(ANode, "dest"));
  LerLocal(filho(ANode, "retirada"), NFe->Retirada);
  LerLocal(filho(ANode, "entrega"), NFe->Entrega);
  for (No aut : dfe::FilhosXml(ANode, "autXML"))
    NFe->autXML.New().CNPJCPF = dfe::LerCNPJCPFXml(aut);
  for (No det : dfe::FilhosXml(ANode, "det"))
    LerDet(det);
  LerTotal(filho(ANode, "total"));
  LerTransp(filho(ANode, "transp"));
  LerCobrPag(ANode);
  LerInfIntermed(filho(ANode, "infIntermed"));
  LerInfAdic(filho(ANode, "infAdic"));
  LerExporta(filho(ANode, "exporta"));
  LerCompra(filho(ANode, "compra"));
  LerCana(filho(ANode, "cana"));
  LerInfRespTec(filho(ANode, "infRespTec"));
  LerAgropecuario(filho(ANode, "agropecuario"));
}

void TNFeXmlReader::LerInfNFeSupl(No ANode) {
  if (!ANode) return;
  QString qr = txt(ANode, "qrCode");
  const int inicio = qr.indexOf(QLatin1String("<![CDATA["));
  if (inicio >= 0) qr.remove(inicio, 9);
  const int fim = qr.indexOf(QLatin1String("]]>"));
  if (fim >= 0) qr.remove(fim, 3);
  NFe->infNFeSupl.qrCode = qr;
  NFe->infNFeSupl.urlChave = txt(ANode, "urlChave");
}

void TNFeXmlReader::LerInfPAA(No ANode, TinfPAA &AinfPAA) {
  if (!ANode) return;
  AinfPAA.CNPJPAA = txt(ANode, "CNPJPAA");
  No sig = filho(ANode, "PAASignature");
  if (!sig) return;
  AinfPAA.SignatureValue = txt(sig, "SignatureValue");
  No chave = filho(sig, "RSAKeyValue");
  if (!chave) return;
  AinfPAA.Modulus = txt(chave, "Modulus");
  AinfPAA.Exponent = txt(chave, "Exponent");
}

void TNFeXmlReader::LerInfRespTec(No ANode) {
  if (!ANode) return;
  TinfRespTec &r = NFe->infRespTec;
  r.CNPJ = txt(ANode, "CNPJ");
  r.xContato = txt(ANode, "xContato");
  r.email = txt(ANode, "email");
  r.fone = txt(ANode, "fone");
  r.idCSRT = dfe::LerInteiroXml(filho(ANode, "idCSRT"));
  r.hashCSRT = txt(ANode, "hashCSRT");
}

void TNFeXmlReader::LerProtNFe(No ANode) {
  if (!ANode) return;
  No inf = dfe::FilhoXmlAnyNs(ANode, "infProt");
  if (!inf) return;
  TProcNFe &p = NFe->procNFe;
  bool ok = false;
  p.tpAmb = pcn::StrToTpAmb(ok, txt(inf, "tpAmb"));
  p.verAplic = txt(inf, "verAplic");
  p.chNFe = txt(inf, "chNFe");
  p.dhRecbto = dataHora(dfe::LerConteudoXml(filho(inf, "dhRecbto"), dfe::tcDatHor));
  p.nProt = txt(inf, "nProt");
  p.digVal = txt(inf, "digVal");
  p.cStat = dfe::LerInteiroXml(filho(inf, "cStat"));
  p.xMotivo = txt(inf, "xMotivo");
  p.cMsg = dfe::LerInteiroXml(filho(inf, "cMsg"));
  p.xMsg = txt(inf, "xMsg");
}

} // namespace nfe
