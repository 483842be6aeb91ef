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

template <dfe::NomeXml N> No filho(No no) { return dfe::FilhoXml<N>(no); }
template <dfe::NomeXml N> QString txt(No no) { return dfe::LerTextoXml(dfe::FilhoXml<N>(no)); }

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
  LerIde(filho<"ide">(ANode));
  LerEmit(filho<"emit">(ANode));
  LerAvulsa(filho<"avulsa">(ANode));
  // An NFC-e for an unidentified consumer has no dest: a non-contributor.
  LerDest(filho<"dest">(ANode));
  LerLocal(filho<"retirada">(ANode), NFe->Retirada);
  LerLocal(filho<"entrega">(ANode), NFe->Entrega);
  for (No aut : dfe::FilhosXml<"autXML">(ANode))
    NFe->autXML.New().CNPJCPF = dfe::LerCNPJCPFXml(aut);
  for (No det : dfe::FilhosXml<"det">(ANode))
    LerDet(det);
  LerTotal(filho<"total">(ANode));
  LerTransp(filho<"transp">(ANode));
  LerCobrPag(ANode);
  LerInfIntermed(filho<"infIntermed">(ANode));
  LerInfAdic(filho<"infAdic">(ANode));
  LerExporta(filho<"exporta">(ANode));
  LerCompra(filho<"compra">(ANode));
  LerCana(filho<"cana">(ANode));
  LerInfRespTec(filho<"infRespTec">(ANode));
  LerAgropecuario(filho<"agropecuario">(ANode));
}

void TNFeXmlReader::LerInfNFeSupl(No ANode) {
  if (!ANode) return;
  QString qr = txt<"qrCode">(ANode);
  const int inicio = qr.indexOf(QLatin1String("<![CDATA["));
  if (inicio >= 0) qr.remove(inicio, 9);
  const int fim = qr.indexOf(QLatin1String("]]>"));
  if (fim >= 0) qr.remove(fim, 3);
  NFe->infNFeSupl.qrCode = qr;
  NFe->infNFeSupl.urlChave = txt<"urlChave">(ANode);
}

void TNFeXmlReader::LerInfPAA(No ANode, TinfPAA &AinfPAA) {
  if (!ANode) return;
  AinfPAA.CNPJPAA = txt<"CNPJPAA">(ANode);
  No sig = filho<"PAASignature">(ANode);
  if (!sig) return;
  AinfPAA.SignatureValue = txt<"SignatureValue">(sig);
  No chave = filho<"RSAKeyValue">(sig);
  if (!chave) return;
  AinfPAA.Modulus = txt<"Modulus">(chave);
  AinfPAA.Exponent = txt<"Exponent">(chave);
}

void TNFeXmlReader::LerInfRespTec(No ANode) {
  if (!ANode) return;
  TinfRespTec &r = NFe->infRespTec;
  r.CNPJ = txt<"CNPJ">(ANode);
  r.xContato = txt<"xContato">(ANode);
  r.email = txt<"email">(ANode);
  r.fone = txt<"fone">(ANode);
  r.idCSRT = dfe::LerInteiroXml(filho<"idCSRT">(ANode));
  r.hashCSRT = txt<"hashCSRT">(ANode);
}

void TNFeXmlReader::LerProtNFe(No ANode) {
  if (!ANode) return;
  No inf = dfe::FilhoXmlAnyNs(ANode, "infProt");
  if (!inf) return;
  TProcNFe &p = NFe->procNFe;
  bool ok = false;
  p.tpAmb = pcn::StrToTpAmb(ok, txt<"tpAmb">(inf));
  p.verAplic = txt<"verAplic">(inf);
  p.chNFe = txt<"chNFe">(inf);
  p.dhRecbto = dataHora(dfe::LerConteudoXml(filho<"dhRecbto">(inf), dfe::tcDatHor));
  p.nProt = txt<"nProt">(inf);
  p.digVal = txt<"digVal">(inf);
  p.cStat = dfe::LerInteiroXml(filho<"cStat">(inf));
  p.xMotivo = txt<"xMotivo">(inf);
  p.cMsg = dfe::LerInteiroXml(filho<"cMsg">(inf));
  p.xMsg = txt<"xMsg">(inf);
}

} // namespace nfe
