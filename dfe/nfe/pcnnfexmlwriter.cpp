#include "dfe/nfe/pcnnfexmlwriter.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/nfe/pcnprocnfe.h"

namespace nfe {

namespace {
const QString kNamespaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
}

QString VersaoNFeToStr(double AVersao) { return QString::number(AVersao, 'f', 2); }

TNFeXmlWriter::TNFeXmlWriter(TNFe &AOwner) : NFe(AOwner) { Opcoes(); }

std::unique_ptr<dfe::TVORuXmlWriterOptions> TNFeXmlWriter::CreateOptions() {
  return std::make_unique<TNFeXmlWriterOptions>();
}

QString TNFeXmlWriter::ObterNomeArquivo() const {
  return dfe::ObterChaveSemPrefixo(NFe.infNFe.ID) + QStringLiteral("-nfe.xml");
}

bool TNFeXmlWriter::GerarXml() {
  ListaDeAlertas.clear();
  pGerarGrupoIBSCBSTot = false;
  const double v = NFe.infNFe.Versao;
  pUsar_tcDe4 = v >= 3.10;
  FormatoValor4ou2 = v >= 3.10 ? dfe::tcDe4 : dfe::tcDe2;
  FormatoValor10ou4 = v >= 2.00 ? dfe::tcDe10 : dfe::tcDe4;

  TIde &ide = NFe.Ide;
  const QString emitente = NFe.Avulsa.CNPJ.isEmpty() ? NFe.Emit.CNPJCPF : NFe.Avulsa.CNPJ;
  pChaveNFe = dfe::GerarChaveAcesso(ide.cUF, ide.dEmi.date(), emitente, ide.serie, ide.nNF,
                                    pcn::TpEmisDFeToStr(ide.tpEmis).toInt(), ide.cNF, ide.modelo);
  NFe.infNFe.ID = QStringLiteral("NFe") + pChaveNFe;
  ide.cDV = dfe::ExtrairDigitoChaveAcesso(pChaveNFe);
  ide.cNF = int(dfe::ExtrairCodigoChaveAcesso(pChaveNFe));

  dfe::TVORuXmlDocument &doc = *Document();
  doc.Clear();
  auto nfe = CreateElement(QStringLiteral("NFe"), kNamespaceNFe);
  dfe::TVORuXmlNode *noNFe = nullptr;
  const bool comProtocolo = !NFe.procNFe.nProt.isEmpty() && ProtocoloValido();
  std::unique_ptr<dfe::TVORuXmlNode> proc;
  if (comProtocolo) {
    proc = CreateElement(QStringLiteral("nfeProc"), kNamespaceNFe);
    proc->SetAttribute(QStringLiteral("versao"), VersaoNFeToStr(v));
    noNFe = proc->AppendChild(std::move(nfe));
  } else {
    noNFe = nfe.get();
  }
  noNFe->AppendChild(GerarInfNFe());
  if (!NFe.infNFeSupl.qrCode.isEmpty()) noNFe->AppendChild(GerarInfNFeSupl());

  const dfe::TSignature &s = NFe.signature;
  const bool assinada = !s.DigestValue.isEmpty() && !s.SignatureValue.isEmpty() && !s.X509Certificate.isEmpty();
  const bool vazia = s.DigestValue.isEmpty() && s.SignatureValue.isEmpty() && s.X509Certificate.isEmpty();
  bool gerar = false;
  switch (Opcoes().GerarTagAssinatura) {
  case dfe::taSempre:
    gerar = true;
    break;
  case dfe::taNunca:
    gerar = false;
    break;
  case dfe::taSomenteSeAssinada:
    gerar = assinada;
    break;
  case dfe::taSomenteParaNaoAssinada:
    gerar = vazia;
    break;
  }
  if (gerar) {
    NFe.signature.URI = QStringLiteral("#NFe") + dfe::ObterChaveSemPrefixo(NFe.infNFe.ID);
    noNFe->AppendChild(GerarSignature(NFe.signature));
  }

  if (comProtocolo) {
    proc->AppendChild(GerarProtNFe());
    doc.SetRoot(std::move(proc));
  } else {
    doc.SetRoot(std::move(nfe));
  }
  return ListaDeAlertas.isEmpty();
}

std::unique_ptr<dfe::TVORuXmlNode> TNFeXmlWriter::GerarInfNFe() {
  auto inf = CreateElement(QStringLiteral("infNFe"));
  inf->SetAttribute(QStringLiteral("Id"), NFe.infNFe.ID);
  inf->SetAttribute(QStringLiteral("versao"), VersaoNFeToStr(NFe.infNFe.Versao));
  const double v = NFe.infNFe.Versao;
  inf->AppendChild(GerarIde());
  inf->AppendChild(GerarEmit());
  inf->AppendChild(GerarAvulsa());
  const TDest &dest = NFe.Dest;
  if (!dest.CNPJCPF.isEmpty() || !dest.idEstrangeiro.isEmpty() || dest.EnderDest.UF == QLatin1String("EX") ||
      NFe.Ide.modelo != 65)
    inf->AppendChild(GerarDest());
  inf->AppendChild(GerarLocal(NFe.Retirada, QStringLiteral("retirada"), QLatin1Char('F')));
  inf->AppendChild(GerarLocal(NFe.Entrega, QStringLiteral("entrega"), QLatin1Char('G')));
  for (auto &a : GerarautXML())
    inf->AppendChild(std::move(a));
  for (auto &d : GerarDet())
    inf->AppendChild(std::move(d));
  inf->AppendChild(GerarTotal());
  inf->AppendChild(GerarTransp());
  inf->AppendChild(GerarCobr());
  if ((v >= 3.00 && NFe.Ide.modelo != 55) || v >= 4.00)
    for (auto &p : GerarPag())
      inf->AppendChild(std::move(p));
  inf->AppendChild(GerarInfIntermed());
  inf->AppendChild(GerarInfAdic());
  inf->AppendChild(GerarExporta());
  inf->AppendChild(GerarCompra());
  inf->AppendChild(GerarCana());
  if (v >= 4.00) inf->AppendChild(GerarInfRespTec());
  inf->AppendChild(GerarAgropecuario());
  return inf;
}

std::unique_ptr<dfe::TVORuXmlNode> TNFeXmlWriter::GerarInfNFeSupl() {
  auto supl = CreateElement(QStringLiteral("infNFeSupl"));
  QString qr = NFe.infNFeSupl.qrCode;
  if (!qr.contains(QLatin1String("?p="))) qr = QStringLiteral("<![CDATA[") + qr + QStringLiteral("]]>");
  supl->AppendChild(AddNode(dfe::tcStr, QStringLiteral("ZX02"), QStringLiteral("qrCode"), 60, 1000, 1, qr,
                            QStringLiteral("Texto com o QR-Code impresso no DANFE NFC-e."), false));
  if (NFe.infNFe.Versao >= 4.00)
    supl->AppendChild(
        AddNode(dfe::tcStr, QStringLiteral("ZX03"), QStringLiteral("urlChave"), 21, 85, 1, NFe.infNFeSupl.urlChave,
                QStringLiteral("URL de consulta por chave de acesso a ser impressa no DANFE NFC-e"), false));
  return supl;
}

std::unique_ptr<dfe::TVORuXmlNode> TNFeXmlWriter::GerarInfRespTec() {
  const TinfRespTec &r = NFe.infRespTec;
  if (r.CNPJ.isEmpty()) return nullptr;
  auto no = CreateElement(QStringLiteral("infRespTec"));
  no->AppendChild(AddNodeCNPJ(QStringLiteral("#82"), r.CNPJ, 1058, true));
  no->AppendChild(AddNode(dfe::tcStr, QStringLiteral("#083"), QStringLiteral("xContato"), 2, 60, 1, r.xContato,
                          QStringLiteral("Nome da pessoa a ser contatada")));
  no->AppendChild(AddNode(dfe::tcStr, QStringLiteral("#084"), QStringLiteral("email"), 6, 60, 1, r.email,
                          QStringLiteral("Endereço de E-mail")));
  no->AppendChild(AddNode(dfe::tcStr, QStringLiteral("#085"), QStringLiteral("fone"), 7, 12, 1, r.fone,
                          QStringLiteral("Telefone")));
  if (IdCSRT != 0 && !CSRT.isEmpty()) {
    no->AppendChild(AddNode(dfe::tcInt, QStringLiteral("#086"), QStringLiteral("idCSRT"), 2, 2, 1, IdCSRT,
                            QStringLiteral("Identificador do código de segurança do responsável técnico")));
    no->AppendChild(AddNode(dfe::tcStr, QStringLiteral("#087"), QStringLiteral("hashCSRT"), 28, 28, 1,
                            dfe::CalcularHashCSRT(CSRT, pChaveNFe),
                            QStringLiteral("Hash do token do código de segurança do responsável técnico")));
  }
  return no;
}

bool TNFeXmlWriter::ProtocoloValido() {
  const TProcNFe &p = NFe.procNFe;
  bool ok = true;
  auto alerta = [&](const QString &tag, const QString &descricao, const QString &msg) {
    wAlerta(QStringLiteral("PR01"), tag, descricao, msg);
    ok = false;
  };
  // A protocol of another document would pass this one off as authorised.
  if (p.chNFe != pChaveNFe)
    alerta(QStringLiteral("chNFe"), QStringLiteral("Chave de acesso do protocolo"),
           QStringLiteral("Protocolo de outra NF-e"));
  if (p.nProt.size() != 15 || dfe::OnlyNumber(p.nProt) != p.nProt)
    alerta(QStringLiteral("nProt"), QStringLiteral("Número do protocolo"), dfe::ERR_MSG_INVALIDO());
  if (p.cStat <= 0)
    alerta(QStringLiteral("cStat"), QStringLiteral("Código do status da resposta"), dfe::ERR_MSG_VAZIO());
  if (!p.dhRecbto.isValid())
    alerta(QStringLiteral("dhRecbto"), QStringLiteral("Data e hora de processamento"), dfe::ERR_MSG_VAZIO());
  return ok;
}

std::unique_ptr<dfe::TVORuXmlNode> TNFeXmlWriter::GerarProtNFe() {
  const TProcNFe &p = NFe.procNFe;
  auto prot = CreateElement(QStringLiteral("protNFe"));
  prot->SetAttribute(QStringLiteral("versao"), VersaoNFeToStr(NFe.infNFe.Versao));
  dfe::TVORuXmlNode *inf = prot->AddChild(QStringLiteral("infProt"));
  QString dh = p.dhRecbto.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
  if (NFe.infNFe.Versao >= 3.10) dh += OffsetFusoConfigurado(pcn::CUFtoUF(NFe.Ide.cUF), p.dhRecbto);
  const std::pair<const char *, QString> filhos[] = {{"tpAmb", pcn::TpAmbToStr(p.tpAmb)},
                                                     {"verAplic", p.verAplic},
                                                     {"chNFe", p.chNFe},
                                                     {"dhRecbto", dh},
                                                     {"nProt", p.nProt},
                                                     {"digVal", p.digVal},
                                                     {"cStat", QString::number(p.cStat)},
                                                     {"xMotivo", p.xMotivo}};
  for (const auto &[tag, valor] : filhos)
    inf->AddChild(QLatin1String(tag))->SetText(valor);
  return prot;
}

} // namespace nfe
