#include "dfe/nfe/pcnnfexmlreader.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorusignature.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"

namespace nfe {

namespace {

const dfe::TVORuXmlNode *filho(const dfe::TVORuXmlNode *no, const char *nome) {
  return no ? const_cast<dfe::TVORuXmlNode *>(no)->Childrens().Find(QLatin1String(nome)) : nullptr;
}

QString atributo(const dfe::TVORuXmlNode *no, const char *nome, bool &existe) {
  dfe::TVORuXmlAttribute *a = const_cast<dfe::TVORuXmlNode *>(no)->Attributes()[QLatin1String(nome)];
  existe = a != nullptr;
  return existe ? dfe::LerConteudoAtributo(a) : QString();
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

  const dfe::TVORuXmlNode *raiz = Document()->Root();
  const dfe::TVORuXmlNode *documento = raiz;
  if (raiz && (raiz->Name() == QLatin1String("nfeProc") || raiz->Name() == QLatin1String("procNFe"))) {
    LerProtNFe(filho(raiz, "protNFe"));
    documento = filho(raiz, "NFe");
  }
  if (!documento) return true;

  const dfe::TVORuXmlNode *inf = filho(documento, "infNFe");
  if (!inf) throw Exception(QStringLiteral("Arquivo xml incorreto."));
  bool existe = false;
  const QString id = atributo(inf, "Id", existe);
  if (!existe) throw Exception(QStringLiteral("Não encontrei o atributo: Id"));
  NFe->infNFe.ID = id;
  const QString versao = atributo(inf, "versao", existe);
  if (!existe) throw Exception(QStringLiteral("Não encontrei o atributo: versao"));
  NFe->infNFe.Versao = dfe::LerDecimal(versao, 2, false);

  LerInfNFe(inf);
  LerInfNFeSupl(filho(documento, "infNFeSupl"));
  LerInfPAA(filho(documento, "infPAA"), NFe->infPAA);
  if (const dfe::TVORuXmlNode *sig = filho(documento, "Signature")) dfe::LerSignature(sig, NFe->signature);
  return true;
}

void TNFeXmlReader::LerInfNFe(const dfe::TVORuXmlNode *ANode) {
  if (!ANode) return;
  LerIde(filho(ANode, "ide"));
  LerEmit(filho(ANode, "emit"));
  LerAvulsa(filho(ANode, "avulsa"));
  // An NFC-e for an unidentified consumer has no dest: a non-contributor.
  LerDest(filho(ANode, "dest"));
  LerLocal(filho(ANode, "retirada"), NFe->Retirada);
  LerLocal(filho(ANode, "entrega"), NFe->Entrega);
  for (const dfe::TVORuXmlNode *aut :
       const_cast<dfe::TVORuXmlNode *>(ANode)->Childrens().FindAll(QStringLiteral("autXML")))
    NFe->autXML.New().CNPJCPF = ObterCNPJCPF(aut);
  for (const dfe::TVORuXmlNode *det :
       const_cast<dfe::TVORuXmlNode *>(ANode)->Childrens().FindAll(QStringLiteral("det")))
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

void TNFeXmlReader::LerInfNFeSupl(const dfe::TVORuXmlNode *ANode) {
  if (!ANode) return;
  QString qr = ObterConteudo(filho(ANode, "qrCode"), dfe::tcStr).toString();
  const int inicio = qr.indexOf(QLatin1String("<![CDATA["));
  if (inicio >= 0) qr.remove(inicio, 9);
  const int fim = qr.indexOf(QLatin1String("]]>"));
  if (fim >= 0) qr.remove(fim, 3);
  NFe->infNFeSupl.qrCode = qr;
  NFe->infNFeSupl.urlChave = ObterConteudo(filho(ANode, "urlChave"), dfe::tcStr).toString();
}

void TNFeXmlReader::LerInfPAA(const dfe::TVORuXmlNode *ANode, TinfPAA &AinfPAA) {
  if (!ANode) return;
  AinfPAA.CNPJPAA = ObterConteudo(filho(ANode, "CNPJPAA"), dfe::tcStr).toString();
  const dfe::TVORuXmlNode *sig = filho(ANode, "PAASignature");
  if (!sig) return;
  AinfPAA.SignatureValue = ObterConteudo(filho(sig, "SignatureValue"), dfe::tcStr).toString();
  const dfe::TVORuXmlNode *chave = filho(sig, "RSAKeyValue");
  if (!chave) return;
  AinfPAA.Modulus = ObterConteudo(filho(chave, "Modulus"), dfe::tcStr).toString();
  AinfPAA.Exponent = ObterConteudo(filho(chave, "Exponent"), dfe::tcStr).toString();
}

void TNFeXmlReader::LerInfRespTec(const dfe::TVORuXmlNode *ANode) {
  if (!ANode) return;
  TinfRespTec &r = NFe->infRespTec;
  r.CNPJ = ObterConteudo(filho(ANode, "CNPJ"), dfe::tcStr).toString();
  r.xContato = ObterConteudo(filho(ANode, "xContato"), dfe::tcStr).toString();
  r.email = ObterConteudo(filho(ANode, "email"), dfe::tcStr).toString();
  r.fone = ObterConteudo(filho(ANode, "fone"), dfe::tcStr).toString();
  r.idCSRT = ObterConteudo(filho(ANode, "idCSRT"), dfe::tcInt).toInt();
  r.hashCSRT = ObterConteudo(filho(ANode, "hashCSRT"), dfe::tcStr).toString();
}

void TNFeXmlReader::LerProtNFe(const dfe::TVORuXmlNode *ANode) {
  if (!ANode) return;
  const dfe::TVORuXmlNode *inf =
      const_cast<dfe::TVORuXmlNode *>(ANode)->Childrens().FindAnyNs(QStringLiteral("infProt"));
  if (!inf) return;
  TProcNFe &p = NFe->procNFe;
  bool ok = false;
  p.tpAmb = pcn::StrToTpAmb(ok, ObterConteudo(filho(inf, "tpAmb"), dfe::tcStr).toString());
  p.verAplic = ObterConteudo(filho(inf, "verAplic"), dfe::tcStr).toString();
  p.chNFe = ObterConteudo(filho(inf, "chNFe"), dfe::tcStr).toString();
  p.dhRecbto = dataHora(ObterConteudo(filho(inf, "dhRecbto"), dfe::tcDatHor));
  p.nProt = ObterConteudo(filho(inf, "nProt"), dfe::tcStr).toString();
  p.digVal = ObterConteudo(filho(inf, "digVal"), dfe::tcStr).toString();
  p.cStat = ObterConteudo(filho(inf, "cStat"), dfe::tcInt).toInt();
  p.xMotivo = ObterConteudo(filho(inf, "xMotivo"), dfe::tcStr).toString();
  p.cMsg = ObterConteudo(filho(inf, "cMsg"), dfe::tcInt).toInt();
  p.xMsg = ObterConteudo(filho(inf, "xMsg"), dfe::tcStr).toString();
}

} // namespace nfe
