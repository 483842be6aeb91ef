#include "dfe/nfe/vorunfevalidarregras.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/voruutil.h"
#include "platform/rtl/datetime.h"

#include <cmath>

namespace nfe {

namespace {

using dfe::TVORuTipoEmissao;

// Empty after cutting characters of code 32 or less from both ends.
bool vazioAparado(const QString &s) {
  for (QChar c : s)
    if (c.unicode() > 32) return false;
  return true;
}
bool preenchidoAparado(const QString &s) { return !vazioAparado(s); }
bool igual(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }
QString documentoLimpo(const QString &s) { return dfe::OnlyAlphaNum(s).toUpper().trimmed(); }

double d(Currency c) { return c.toDouble(); }
// Two values differ when their distance, to the nearest 10^-9, exceeds t.
bool difere(double a, double b, double t = 0.001) { return std::round(std::fabs(a - b) * 1e9) / 1e9 > t; }
bool menor(double a, double b, double t = 0.001) { return difere(a, b, t) && a < b; }
bool maior(double a, double b, double t = 0.001) { return difere(a, b, t) && a > b; }
bool positivo(double a) { return maior(a, 0); }
bool zero(double a) { return !difere(a, 0); }
bool positivo(Currency a) { return positivo(d(a)); }

int codigoUF(const QString &uf) { return qMax(0, pcn::UFtoCUF(uf)); }
int doisPrimeiros(int n) { return QString::number(n).left(2).toInt(); }

// Date-times as the system compares them: day numbers (days since
// 30/12/1899, the time as the fraction), here in whole milliseconds so that
// the limits of the rules are exact. Not set is day zero.
qint64 ms(const QDateTime &dt) { return dt.isValid() ? std::llround(toDelphiDateTime(dt) * 86400000.0) : 0; }
qint64 msData(const QDateTime &dt) { return dt.isValid() ? ms(QDateTime(dt.date(), QTime(0, 0))) : 0; }
constexpr qint64 kDia = 86400000;
constexpr qint64 kMinuto = 60000;

const QString kCRLF = QStringLiteral("\r\n");
const QString kSemGTIN = QStringLiteral("SEM GTIN");

} // namespace

class TNFeValidarRegras::Verificacao {
public:
  Verificacao(TNFeValidarRegras &v, const QDateTime &agora) : v_(v), n_(v.NFe), agora_(ms(agora)), agoraDt_(agora) {}

  void executar() {
    comuns();
    if (n_.Ide.modelo == 55) nfe55();
    if (n_.Ide.modelo == 65) nfce65();
    documento();
    itensTotaisPagamentos();
  }

private:
  void erro(const QString &msg) { v_.Erros += msg + kCRLF; }
  void erroItem(const QString &msg, const TDetCollectionItem &det) {
    erro(msg + QString::number(det.Prod.nItem) + QLatin1Char(']'));
  }

  void comuns() {
    if (!igual(QString::number(n_.Emit.EnderEmit.cMun).left(2), QString::number(v_.CodigoUF)))
      erro(QStringLiteral("226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"));
    if (agora_ - ms(n_.Ide.dEmi) > 30 * kDia) erro(QStringLiteral("228-Rejeição: Data de Emissão muito atrasada"));
    if (n_.infNFe.Versao < 3.10) erro(QStringLiteral("701-Rejeição: Versão inválida"));
    if (ms(n_.Ide.dEmi) > agora_ + 5 * kMinuto)
      erro(QStringLiteral("703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento"));
    if (!dfe::ValidarCodigoDFe(n_.Ide.cNF, n_.Ide.nNF, 8))
      erro(QStringLiteral("897-Rejeição: Código numérico em formato inválido "));
  }

  void nfe55() {
    const TIde &ide = n_.Ide;
    if (ide.finNFe == fnDevolucao && ide.NFref.Count() == 0) {
      bool itemReferencia = false;
      for (const TDetCollectionItem &det : n_.Det)
        if (!det.DFeReferenciado.chaveAcesso.isEmpty()) itemReferencia = true;
      if (!itemReferencia) erro(QStringLiteral("321-Rejeição: NF-e devolução não possui NF referenciada"));
    }
    const qint64 saiEnt = ms(ide.dSaiEnt);
    if (saiEnt - agora_ > 30 * kDia) erro(QStringLiteral("504-Rejeição: Data de Entrada/Saída posterior ao permitido"));
    if (ide.dSaiEnt.isValid() && agora_ - saiEnt > 30 * kDia)
      erro(QStringLiteral("505-Rejeição: Data de Entrada/Saída anterior ao permitido"));
    if (ide.dSaiEnt.isValid() && saiEnt < ms(ide.dEmi))
      erro(QStringLiteral("506-Rejeição: Data de Saída menor que a Data de Emissão"));
    if (ide.tpImp == dfe::tiNFCe || ide.tpImp == dfe::tiMsgEletronica)
      erro(QStringLiteral("710-Rejeição: NF-e com formato de DANFE inválido"));
    if (ide.tpEmis == dfe::teOffLine && ide.tpImp != dfe::tiSimplificadoTipo2)
      erro(QStringLiteral("711-Rejeição: NF-e com contingência off-line em operação não permitida"));
    if (ide.finNFe == fnComplementar) {
      if (ide.NFref.Count() == 0) erro(QStringLiteral("254-Rejeição: NF-e complementar não possui NF referenciada"));
      if (ide.NFref.Count() > 1)
        erro(QStringLiteral("255-Rejeição: NF-e complementar possui mais de uma NF referenciada"));
      if (ide.NFref.Count() == 1) {
        const TNFrefCollectionItem &r = ide.NFref.Items(0);
        if ((!r.RefNF.CNPJ.isEmpty() && !igual(r.RefNF.CNPJ, n_.Emit.CNPJCPF)) ||
            (!r.RefNFP.CNPJCPF.isEmpty() && !igual(r.RefNFP.CNPJCPF, n_.Emit.CNPJCPF)))
          erro(QStringLiteral("269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada"));
        const int uf = codigoUF(n_.Emit.EnderEmit.UF);
        if ((r.RefNF.nNF > 0 && r.RefNF.cUF != uf) || (r.RefNFP.nNF > 0 && r.RefNFP.cUF != uf))
          erro(QStringLiteral("678-Rejeição: NF referenciada com UF diferente da NF-e complementar"));
      }
    }
    if (ide.indPres == pcEntregaDomicilio && ide.tpImp != dfe::tiSimplificadoTipo2)
      erro(QStringLiteral("794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio"));
    const QString destDoc = documentoLimpo(n_.Dest.CNPJCPF);
    if (!destDoc.isEmpty() && destDoc.size() <= 11 && !dfe::ValidarCPFBool(n_.Dest.CNPJCPF))
      erro(QStringLiteral("237-Rejeição: CPF do destinatário inválido"));
    if (ide.idDest == doInterestadual && vazioAparado(n_.Dest.CNPJCPF))
      erro(QStringLiteral("721-Rejeição: Operação interestadual deve informar CNPJ ou CPF"));
    if (ide.idDest == doInterna && preenchidoAparado(n_.Dest.idEstrangeiro) && ide.indFinal != cfConsumidorFinal)
      erro(QStringLiteral("723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final"));
    if (vazioAparado(n_.Dest.xNome)) erro(QStringLiteral("724-Rejeição: NF-e sem o nome do destinatário"));
    if (vazioAparado(n_.Dest.EnderDest.xLgr))
      erro(QStringLiteral("726-Rejeição: NF-e sem a informação de endereço do destinatário"));
    // Read as the rejection table states it (and as 513 and 515 do for the
    // pick-up and delivery places): a recipient abroad ("EX") must carry 9999999.
    if (igual(n_.Dest.EnderDest.UF, QStringLiteral("EX")) && n_.Dest.EnderDest.cMun != 9999999)
      erro(QStringLiteral(
          "509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior"));
    if (ide.idDest == doExterior && !igual(n_.Dest.EnderDest.UF, QStringLiteral("EX")))
      erro(QStringLiteral("727-Rejeição: Operação com Exterior e UF diferente de EX"));
    if (ide.idDest == doInterestadual && igual(n_.Dest.EnderDest.UF, QStringLiteral("EX")))
      erro(QStringLiteral("771-Rejeição: Operação Interestadual e UF de destino com EX"));
    if (ide.idDest == doInterna && !igual(n_.Dest.EnderDest.UF, n_.Emit.EnderEmit.UF) && ide.indPres != pcPresencial)
      erro(QStringLiteral("773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial"));
    if (ide.idDest == doExterior && n_.Dest.indIEDest != dfe::inNaoContribuinte)
      erro(QStringLiteral("790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS"));
    if (n_.infNFe.Versao < 4.00 && n_.pag.Count() > 0)
      erro(QStringLiteral("768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento"));
    if (n_.infNFe.Versao >= 4.00 && n_.pag.Count() == 0)
      erro(QStringLiteral("769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento"));
    if (n_.infNFe.Versao < 4.00) return;

    if (ide.indPres == pcPresencialForaEstabelecimento && ide.NFref.Count() == 0)
      erro(QStringLiteral("864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não "
                          "informada NF referenciada"));
    const TveicTransp &veic = n_.Transp.veicTransp;
    if (ide.idDest == doInterestadual && (preenchidoAparado(veic.placa) || preenchidoAparado(veic.UF) ||
                                          preenchidoAparado(veic.RNTC) || n_.Transp.Reboque.Count() > 0))
      erro(QStringLiteral("868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados"));
    if (ide.finNFe != fnNormal && ide.finNFe != fnComplementar) return;

    const TFat &fat = n_.Cobr.Fat;
    if (maior(d(fat.vDesc), d(fat.vOrig)))
      erro(QStringLiteral("895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura"));
    if (difere(d(fat.vLiq), d(fat.vOrig - fat.vDesc)))
      erro(QStringLiteral("902-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto"));
    const qint64 emissao = msData(ide.dEmi);
    qint64 anterior = emissao;
    Currency soma;
    for (const TDupCollectionItem &dup : n_.Cobr.Dup) {
      const qint64 venc = ms(dup.dVenc);
      if (dup.nDup.isEmpty()) erro(QStringLiteral("857-Rejeição: Número da parcela inválido ou não informado"));
      if (emissao > venc)
        erro(QStringLiteral("894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão"));
      if (anterior > venc)
        erro(QStringLiteral("867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de "
                            "vencimento da parcela anterior"));
      anterior = venc;
      soma += dup.vDup;
    }
    if (n_.Cobr.Dup.Count() > 0 &&
        ((positivo(fat.vLiq) && menor(d(soma), d(fat.vLiq))) || menor(d(soma), d(fat.vOrig - fat.vDesc))))
      erro(QStringLiteral("851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura"));
  }

  void nfce65() {
    const TIde &ide = n_.Ide;
    if (n_.Dest.indIEDest != dfe::inNaoContribuinte)
      erro(QStringLiteral("789-Rejeição: NFC-e para destinatário contribuinte de ICMS"));
    if (ms(ide.dEmi) < agora_ - 10 * kMinuto && (ide.tpEmis == dfe::teNormal || ide.tpEmis == dfe::teSCAN ||
                                                 ide.tpEmis == dfe::teSVCAN || ide.tpEmis == dfe::teSVCRS))
      erro(QStringLiteral("704-Rejeição: NFC-e com Data-Hora de emissão atrasada"));
    if (ide.dSaiEnt.isValid()) erro(QStringLiteral("705-Rejeição: NFC-e com data de entrada/saída"));
    if (ide.tpNF == dfe::tnEntrada) erro(QStringLiteral("706-Rejeição: NFC-e para operação de entrada"));
    if (ide.idDest != doInterna) erro(QStringLiteral("707-NFC-e para operação interestadual ou com o exterior"));
    if (ide.tpImp != dfe::tiNFCe && ide.tpImp != dfe::tiMsgEletronica)
      erro(QStringLiteral("709-Rejeição: NFC-e com formato de DANFE inválido"));
    if (ide.tpEmis == dfe::teSCAN) erro(QStringLiteral("782-Rejeição: NFC-e não é autorizada pelo SCAN"));
    if (ide.tpEmis == dfe::teSVCAN || ide.tpEmis == dfe::teSVCRS)
      erro(QStringLiteral("783-Rejeição: NFC-e não é autorizada pela SVC"));
    if (ide.finNFe != fnNormal) erro(QStringLiteral("715-Rejeição: Rejeição: NFC-e com finalidade inválida"));
    if (ide.indFinal == cfNao) erro(QStringLiteral("716-Rejeição: NFC-e em operação não destinada a consumidor final"));
    if (ide.indPres != pcPresencial && ide.indPres != pcEntregaDomicilio)
      erro(QStringLiteral("717-Rejeição: NFC-e em operação não presencial"));
    // States that forbid home delivery of an NFC-e: none today.
    static const QStringList ufsSemEntrega = {QStringLiteral("XX")};
    if (ide.indPres == pcEntregaDomicilio && ufsSemEntrega.contains(n_.Emit.EnderEmit.UF))
      erro(QStringLiteral("785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF"));
    if (ide.NFref.Count() > 0) erro(QStringLiteral("708-Rejeição: NFC-e não pode referenciar documento fiscal"));
    if (preenchidoAparado(n_.Emit.IEST))
      erro(QStringLiteral("718-Rejeição: NFC-e não deve informar IE de Substituto Tributário"));
    if (ide.indPres == pcEntregaDomicilio && vazioAparado(n_.Entrega.xLgr) && vazioAparado(n_.Dest.EnderDest.xLgr))
      erro(QStringLiteral("787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário"));
    if (preenchidoAparado(n_.Dest.IE)) erro(QStringLiteral("729-Rejeição: NFC-e com informação da IE do destinatário"));
    if (preenchidoAparado(n_.Dest.ISUF)) erro(QStringLiteral("730-Rejeição: NFC-e com Inscrição Suframa"));
    const TTransp &tr = n_.Transp;
    if (tr.modFrete != mfSemFrete && ide.indPres != pcEntregaDomicilio)
      erro(QStringLiteral("753-Rejeição: NFC-e com Frete"));
    const TTransporta &t = tr.Transporta;
    if (ide.indPres != pcEntregaDomicilio &&
        (preenchidoAparado(t.CNPJCPF) || preenchidoAparado(t.xNome) || preenchidoAparado(t.IE) ||
         preenchidoAparado(t.xEnder) || preenchidoAparado(t.xMun) || preenchidoAparado(t.UF)))
      erro(QStringLiteral("754-Rejeição: NFC-e com dados do Transportador"));
    if (ide.indPres == pcEntregaDomicilio && (vazioAparado(t.CNPJCPF) || vazioAparado(t.xNome)))
      erro(QStringLiteral("786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador"));
    const TretTransp &rt = tr.retTransp;
    if (positivo(rt.vServ) || positivo(rt.vBCRet) || positivo(rt.pICMSRet) || positivo(rt.vICMSRet) ||
        preenchidoAparado(rt.CFOP) || rt.cMunFG > 0)
      erro(QStringLiteral("755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte"));
    if (preenchidoAparado(tr.veicTransp.placa) || preenchidoAparado(tr.veicTransp.UF) ||
        preenchidoAparado(tr.veicTransp.RNTC))
      erro(QStringLiteral("756-Rejeição: NFC-e com dados do veículo de Transporte"));
    if (tr.Reboque.Count() > 0)
      erro(QStringLiteral("757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte"));
    if (preenchidoAparado(tr.vagao)) erro(QStringLiteral("758-Rejeição: NFC-e com dados do Vagão de Transporte"));
    if (preenchidoAparado(tr.balsa)) erro(QStringLiteral("759-Rejeição: NFC-e com dados da Balsa de Transporte"));
    const TCobr &cobr = n_.Cobr;
    if (preenchidoAparado(cobr.Fat.nFat) || positivo(cobr.Fat.vOrig) || positivo(cobr.Fat.vDesc) ||
        positivo(cobr.Fat.vLiq) || cobr.Dup.Count() > 0)
      erro(QStringLiteral("760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)"));
    if (n_.pag.Count() == 0) erro(QStringLiteral("769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento"));
    if (!QString(n_.compra.xNEmp.trimmed() + n_.compra.xPed.trimmed() + n_.compra.xCont.trimmed()).isEmpty())
      erro(QStringLiteral("762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)"));
    if (preenchidoAparado(n_.cana.safra) || preenchidoAparado(n_.cana.ref) || n_.cana.fordia.Count() > 0 ||
        n_.cana.deduc.Count() > 0)
      erro(QStringLiteral("763-Rejeição: NFC-e com dados de aquisição de Cana"));
  }

  void local(const TLocal &l, const char *c513, const char *c276, const char *c277, bool exatoEX) {
    const bool ehEX = exatoEX ? l.UF == QLatin1String("EX") : igual(l.UF, QStringLiteral("EX"));
    if (ehEX && l.cMun != 9999999) erro(QString::fromUtf8(c513));
    if (!igual(l.UF, QStringLiteral("EX")) && !l.xMun.isEmpty() && !dfe::ValidarCodigoMunicipio(l.cMun))
      erro(QString::fromUtf8(c276));
    if (!l.UF.isEmpty() && l.cMun > 0) {
      const int esperado = igual(l.UF, QStringLiteral("EX")) ? 99 : codigoUF(l.UF);
      if (doisPrimeiros(l.cMun) != esperado) erro(QString::fromUtf8(c277));
    }
  }

  void documento() {
    const TIde &ide = n_.Ide;
    if (!dfe::ValidarChaveAcesso(n_.infNFe.ID))
      erro(QStringLiteral("253-Rejeição: Digito Verificador da chave de acesso composta inválida"));
    if (!dfe::ValidarCodigoMunicipio(ide.cMunFG))
      erro(QStringLiteral("270-Rejeição: Código Município do Fato Gerador: dígito inválido"));
    if (doisPrimeiros(ide.cMunFG) != codigoUF(n_.Emit.EnderEmit.UF))
      erro(QStringLiteral("271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente"));
    if ((ide.tpEmis == dfe::teSCAN || ide.tpEmis == dfe::teSVCAN || ide.tpEmis == dfe::teSVCRS) && v_.tpEmis == 1)
      erro(QStringLiteral("570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC"));
    if ((v_.tpEmis == 6 || v_.tpEmis == 7) && ide.tpEmis != dfe::teSVCAN && ide.tpEmis != dfe::teSVCRS)
      erro(QStringLiteral("713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada"));
    if (ide.tpAmb != v_.Ambiente)
      erro(QStringLiteral("252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente "
                          "da NF-e difere do ambiente do Web Service)"));
    if ((ide.procEmi == dfe::peAvulsaFisco || ide.procEmi == dfe::peAvulsaContribuinte) && ide.tpEmis != dfe::teNormal)
      erro(QStringLiteral("370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido"));
    if (ide.tpEmis == dfe::teNormal && (!ide.xJust.isEmpty() || ide.dhCont.isValid()))
      erro(QStringLiteral(
          "556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal"));
    if ((ide.tpEmis == dfe::teContingencia || ide.tpEmis == dfe::teFSDA || ide.tpEmis == dfe::teOffLine) &&
        ide.xJust.isEmpty())
      erro(QStringLiteral("557-A Justificativa de entrada em contingência deve ser informada"));
    if (ide.dhCont.isValid() && ide.dhCont.date() > agoraDt_.date())
      erro(QStringLiteral("558-Rejeição: Data de entrada em contingência posterior a data de recebimento"));
    if (ide.dhCont.isValid() && agora_ - ms(ide.dhCont) > 30 * kDia)
      erro(QStringLiteral("569-Rejeição: Data de entrada em contingência muito atrasada"));
    if (!dfe::ValidarCNPJouCPF(n_.Emit.CNPJCPF)) erro(QStringLiteral("207-Rejeição: CNPJ do emitente inválido"));
    if (!dfe::ValidarCodigoMunicipio(n_.Emit.EnderEmit.cMun))
      erro(QStringLiteral("272-Rejeição: Código Município do Emitente: dígito inválido"));
    if (doisPrimeiros(n_.Emit.EnderEmit.cMun) != codigoUF(n_.Emit.EnderEmit.UF))
      erro(QStringLiteral("273-Rejeição: Código Município do Emitente: difere da UF do emitente"));
    if (n_.Emit.IE.isEmpty()) erro(QStringLiteral("229-Rejeição: IE do emitente não informada"));
    if (!dfe::ValidarIE(n_.Emit.IE, n_.Emit.EnderEmit.UF))
      erro(QStringLiteral("209-Rejeição: IE do emitente inválida "));
    if (documentoLimpo(n_.Dest.CNPJCPF).size() > 13 && !dfe::ValidarCNPJBool(n_.Dest.CNPJCPF))
      erro(QStringLiteral("208-Rejeição: CNPJ do destinatário inválido"));
    local(n_.Retirada, "513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = \"EX\"",
          "276-Rejeição: Código Município do Local de Retirada: dígito inválido",
          "277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada", false);
    local(n_.Entrega, "515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = \"EX\"",
          "278-Rejeição: Código Município do Local de Entrega: dígito inválido",
          "279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega", true);
    const TTransporta &t = n_.Transp.Transporta;
    if (preenchidoAparado(t.CNPJCPF)) {
      const QString doc = documentoLimpo(t.CNPJCPF);
      if (doc.size() > 13 && !dfe::ValidarCNPJBool(t.CNPJCPF))
        erro(QStringLiteral("542-Rejeição: CNPJ do Transportador inválido"));
      if (doc.size() <= 11 && !dfe::ValidarCPFBool(t.CNPJCPF))
        erro(QStringLiteral("543-Rejeição: CPF do Transportador inválido"));
    }
    if (preenchidoAparado(t.IE)) {
      if (vazioAparado(t.UF)) erro(QStringLiteral("559-Rejeição: UF do Transportador não informada"));
      if (!dfe::ValidarIE(t.IE, t.UF)) erro(QStringLiteral("544-Rejeição: IE do Transportador inválida"));
    }
    for (const TautXMLCollectionItem &a : n_.autXML) {
      const QString doc = documentoLimpo(a.CNPJCPF);
      if (doc.size() <= 11 && !dfe::ValidarCPFBool(a.CNPJCPF))
        erro(QStringLiteral("325-Rejeição: CPF autorizado para download inválido"));
      if (doc.size() > 11 && !dfe::ValidarCNPJBool(a.CNPJCPF))
        erro(QStringLiteral("323-Rejeição: CNPJ autorizado para download inválido"));
    }
  }

  void itensTotaisPagamentos();

  TNFeValidarRegras &v_;
  const TNFe &n_;
  qint64 agora_;
  QDateTime agoraDt_;
};

void TNFeValidarRegras::Verificacao::itensTotaisPagamentos() {
  const TIde &ide = n_.Ide;
  const bool v4 = n_.infNFe.Versao >= 4.00;
  Currency sFrete, sSeg, sDesc, sOutro, sII, sIPI, sIPIDevol, sICMSDeson, sTotTrib;
  Currency sPIS, sCOFINS, sPISServ, sCOFINSServ;
  Currency sBC, sICMS, sBCST, sICMSST, sFCP, sFCPST, sFCPSTRet, sMonoReten, sPISST, sCOFINSST, sProd;
  bool faturamentoDireto = false, importacao = false, outraUFConsumo = false;

  for (const TDetCollectionItem &det : n_.Det) {
    const TProd &p = det.Prod;
    const TImposto &im = det.Imposto;
    const TICMS &ic = im.ICMS;
    const bool servico = igual(p.NCM.trimmed(), QStringLiteral("00")) || preenchidoAparado(im.ISSQN.cListServ);
    if (!servico && p.NCM.trimmed().size() < 8)
      erroItem(QStringLiteral("777-Rejeição: Obrigatória a informação do NCM completo [nItem: "), det);

    if (ide.modelo == 65) {
      if (ic.CSOSN == dfe::csosn101 || ic.CSOSN == dfe::csosn201 || ic.CSOSN == dfe::csosn202 ||
          ic.CSOSN == dfe::csosn203)
        erroItem(QStringLiteral("383-Rejeição: NFC-e Item com CSOSN indevido [nItem: "), det);
      if (ic.CST == dfe::cst10 || ic.CST == dfe::cst30 || ic.CST == dfe::cst50 || ic.CST == dfe::cst51 ||
          ic.CST == dfe::cst70)
        erroItem(QStringLiteral("766-Rejeição: NFC-e Item com CST indevido [nItem: "), det);
      const QString cfop = dfe::OnlyNumber(p.CFOP);
      if (cfop.isEmpty() || !QStringLiteral("XXXX,5101,5102,5103,5104,5115,5405,5656,5667,5933,5949").contains(cfop))
        erroItem(QStringLiteral("725-Rejeição: NFC-e com CFOP inválido [nItem: "), det);
      if (p.IndTot == itNaoSomaTotalNFe)
        erroItem(QStringLiteral("774-Rejeição: NFC-e com indicador de item não participante do total [nItem: "), det);
      if (!p.veicProd.chassi.isEmpty())
        erroItem(QStringLiteral("736-Rejeição: NFC-e com grupo de Veículos novos [nItem: "), det);
      if (p.arma.Count() > 0) erroItem(QStringLiteral("738-Rejeição: NFC-e com grupo de Armamentos [nItem: "), det);
      if (!p.nRECOPI.isEmpty()) erroItem(QStringLiteral("348-Rejeição: NFC-e com grupo RECOPI [nItem: "), det);
      if (ic.CST == dfe::cst51) erroItem(QStringLiteral("740-Rejeição: NFC-e com CST 51-Diferimento [nItem: "), det);
      if (ic.CST == dfe::cstPart10 || ic.CST == dfe::cstPart90)
        erroItem(QStringLiteral("741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: "), det);
      const TIPI &ipi = im.IPI;
      if (!ipi.cEnq.isEmpty() || !zero(d(ipi.vBC)) || !zero(d(ipi.qUnid)) || !zero(d(ipi.vUnid)) ||
          !zero(d(ipi.pIPI)) || !zero(d(ipi.vIPI)))
        erroItem(QStringLiteral("742-Rejeição: NFC-e com grupo do IPI [nItem: "), det);
      if (positivo(im.II.vBc) || positivo(im.II.vDespAdu) || positivo(im.II.vII) || positivo(im.II.vIOF) ||
          p.CFOP.startsWith(QLatin1Char('3')))
        erroItem(QStringLiteral("743-Rejeição: NFC-e com grupo do II [nItem: "), det);
      const TPISST &pst = im.PISST;
      if (positivo(pst.vBc) || positivo(pst.pPis) || positivo(pst.qBCProd) || positivo(pst.vAliqProd) ||
          positivo(pst.vPIS))
        erroItem(QStringLiteral("746-Rejeição: NFC-e com grupo do PIS-ST [nItem: "), det);
      const TCOFINSST &cst = im.COFINSST;
      if (positivo(cst.vBC) || positivo(cst.pCOFINS) || positivo(cst.qBCProd) || positivo(cst.vAliqProd) ||
          positivo(cst.vCOFINS))
        erroItem(QStringLiteral("749-Rejeição: NFC-e com grupo da COFINS-ST [nItem: "), det);
    }

    if ((ic.CST == dfe::cst00 || ic.CST == dfe::cst10 || ic.CST == dfe::cst20 || ic.CST == dfe::cst70) &&
        ide.finNFe == fnNormal && difere(d(ic.vICMS), d(ic.pICMS) / 100 * d(ic.vBC), 0.01))
      erroItem(QStringLiteral("528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: "), det);
    if (ic.motDesICMS == mdiSuframa && n_.Dest.ISUF.isEmpty())
      erroItem(
          QStringLiteral("625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM [nItem: "),
          det);
    const TISSQN &iss = im.ISSQN;
    if (n_.Emit.IM.isEmpty() && (positivo(iss.vBC) || positivo(iss.vAliq) || positivo(iss.vISSQN) || iss.cMunFG > 0 ||
                                 !iss.cListServ.isEmpty()))
      erroItem(
          QStringLiteral("530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal [nItem: "),
          det);
    if (iss.cMunFG > 0 && !dfe::ValidarCodigoMunicipio(iss.cMunFG))
      erroItem(QStringLiteral("287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: "), det);

    if (v4) {
      if (preenchidoAparado(p.cEAN) && !igual(p.cEAN, kSemGTIN)) {
        if (!dfe::ValidarGTIN(p.cEAN)) erroItem(QStringLiteral("611-Rejeição: GTIN (cEAN) inválido [nItem: "), det);
        if (!dfe::ValidarPrefixoGTIN(p.cEAN))
          erroItem(QStringLiteral("882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: "), det);
        if (vazioAparado(p.cEANTrib) || igual(p.cEANTrib.trimmed(), kSemGTIN))
          erroItem(
              QStringLiteral("885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável [nItem: "),
              det);
      }
      if (preenchidoAparado(p.cEANTrib) && !igual(p.cEANTrib, kSemGTIN)) {
        if (!dfe::ValidarGTIN(p.cEANTrib))
          erroItem(QStringLiteral("612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem: "), det);
        if (!dfe::ValidarPrefixoGTIN(p.cEANTrib))
          erroItem(QStringLiteral("884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem: "),
                   det);
        if (vazioAparado(p.cEAN) || igual(p.cEAN.trimmed(), kSemGTIN))
          erroItem(
              QStringLiteral("886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN [nItem: "),
              det);
      }
      if (vazioAparado(p.cEAN))
        erroItem(QStringLiteral("889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: "), det);
      if (p.indEscala == ieNaoRelevante && p.CNPJFab.isEmpty())
        erroItem(QStringLiteral("879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado "
                                "CNPJ do Fabricante [nItem: "),
                 det);
      if (!p.CNPJFab.isEmpty() && !dfe::ValidarCNPJBool(p.CNPJFab))
        erroItem(QStringLiteral("489-Rejeição: CNPJFab informado inválido (DV ou zeros) [nItem: "), det);
      const bool glp = p.comb.cProdANP == 210203001;
      if (glp && !igual(p.uTrib, QStringLiteral("KG")))
        erroItem(
            QStringLiteral("854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado [nItem: "),
            det);
      if (!outraUFConsumo) outraUFConsumo = !p.comb.UFcons.isEmpty() && !igual(p.comb.UFcons, n_.Emit.EnderEmit.UF);
      for (const TRastroCollectionItem &r : p.rastro) {
        if (ms(r.dFab) > ms(ide.dEmi))
          erroItem(QStringLiteral("877-Rejeição: Data de fabricação maior que a data de processamento [nItem: "), det);
        if (ms(r.dVal) < ms(r.dFab))
          erroItem(QStringLiteral("870-Rejeição: Data de validade incompatível com data de fabricação [nItem: "), det);
      }
      static const QStringList cfopsSemRastro = {QStringLiteral("5922"), QStringLiteral("6922"), QStringLiteral("5118"),
                                                 QStringLiteral("6118"), QStringLiteral("5119"), QStringLiteral("6119"),
                                                 QStringLiteral("5120"), QStringLiteral("6120")};
      for (const TMedCollectionItem &m : p.med) {
        if (!m.cProdANVISA.isEmpty() && p.rastro.Count() == 0 && ide.finNFe != fnComplementar &&
            ide.finNFe != fnAjuste && ide.finNFe != fnDevolucao && ide.indPres != pcInternet &&
            ide.indPres != pcTeleatendimento && !cfopsSemRastro.contains(p.CFOP) && ide.tpNF == dfe::tnSaida)
          erroItem(QStringLiteral("873-Rejeição: Operação com medicamentos e não informado os campos de "
                                  "rastreabilidade [nItem: "),
                   det);
      }
      if (!glp && (p.comb.pGLP.raw() > 0 || p.comb.pGNn.raw() > 0 || p.comb.pGNi.raw() > 0))
        erroItem(QStringLiteral("461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para "
                                "produto diferente de GLP [nItem: "),
                 det);
      if (glp && p.comb.pGLP + p.comb.pGNn + p.comb.pGNi != Currency(100))
        erroItem(QStringLiteral("855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi "
                                "diferente de 100 [nItem: "),
                 det);
    }

    sFrete += p.vFrete;
    sSeg += p.vSeg;
    sDesc += p.vDesc;
    sOutro += p.vOutro;
    sII += im.II.vII;
    sIPI += im.IPI.vIPI;
    sIPIDevol += det.vIPIDevol;
    sICMSDeson += ic.vICMSDeson;
    sTotTrib += im.vTotTrib;
    (servico ? sPISServ : sPIS) += im.PIS.vPIS;
    (servico ? sCOFINSServ : sCOFINS) += im.COFINS.vCOFINS;
    if (p.IndTot == itSomaTotalNFe) {
      sBC += ic.vBC;
      sICMS += ic.vICMS;
      sBCST += ic.vBCST;
      sICMSST += ic.vICMSST;
      sFCP += ic.vFCP;
      sFCPST += ic.vFCPST;
      sFCPSTRet += ic.vFCPSTRet;
      sMonoReten += ic.vICMSMonoReten;
      if (im.PISST.indSomaPISST == ispPISSTCompoe) sPISST += im.PISST.vPIS;
      if (im.COFINSST.indSomaCOFINSST == iscCOFINSSTCompoe) sCOFINSST += im.COFINSST.vCOFINS;
      if (!servico || ide.finNFe == fnAjuste) sProd += p.vProd;
    }
    if (p.veicProd.tpOP == toFaturamentoDireto) faturamentoDireto = true;
    if (p.CFOP.startsWith(QLatin1Char('3'))) importacao = true;
  }

  if (!outraUFConsumo && ide.idDest == doInterestadual && igual(n_.Dest.EnderDest.UF, n_.Emit.EnderEmit.UF) &&
      !igual(n_.Dest.CNPJCPF, n_.Emit.CNPJCPF) && igual(n_.Entrega.UF, n_.Emit.EnderEmit.UF))
    erro(QStringLiteral("772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente"));

  const TICMSTot &tot = n_.Total.ICMSTot;
  Currency total =
      sProd + sFrete + sSeg + sOutro + sII + sIPI + n_.Total.ISSQNtot.vServ + sPISST + sCOFINSST - (sDesc + sICMSDeson);
  if (!faturamentoDireto) total += sICMSST + sFCPST + sMonoReten + sIPIDevol;

  const struct {
    Currency declarado, soma;
    const char *mensagem;
    bool so55;
  } totais[] = {
      {tot.vBC, sBC, "531-Rejeição: Total da BC ICMS difere do somatório dos itens", false},
      {tot.vICMS, sICMS, "532-Rejeição: Total do ICMS difere do somatório dos itens", false},
      {tot.vICMSDeson, sICMSDeson, "795-Rejeição: Total do ICMS desonerado difere do somatório dos itens", false},
      {tot.vBCST, sBCST, "533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens", false},
      {tot.vST, sICMSST, "534-Rejeição: Total do ICMS-ST difere do somatório dos itens", false},
      {tot.vProd, sProd, "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens", false},
      {tot.vFrete, sFrete, "535-Rejeição: Total do Frete difere do somatório dos itens", false},
      {tot.vSeg, sSeg, "536-Rejeição: Total do Seguro difere do somatório dos itens", false},
      {tot.vDesc, sDesc, "537-Rejeição: Total do Desconto difere do somatório dos itens", false},
      {tot.vII, sII, "601-Rejeição: Total do II difere do somatório dos itens", false},
      {tot.vIPI, sIPI, "538-Rejeição: Total do IPI difere do somatório dos itens", false},
      {tot.vPIS, sPIS, "602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS", false},
      {tot.vCOFINS, sCOFINS, "603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS", false},
      {tot.vOutro, sOutro, "604-Rejeição: Total do vOutro difere do somatório dos itens", false},
      {n_.Total.ISSQNtot.vPIS, sPISServ, "608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN",
       false},
      {n_.Total.ISSQNtot.vCOFINS, sCOFINSServ,
       "609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN", false},
      {tot.vFCP, sFCP, "861-Rejeição: Total do FCP difere do somatório dos itens", false},
      {tot.vFCPST, sFCPST, "862-Rejeição: Total do FCP ST difere do somatório dos itens", true},
      {tot.vFCPSTRet, sFCPSTRet,
       "859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do somatório dos itens",
       true},
      {tot.vIPIDevol, sIPIDevol, "863-Rejeição: Total do IPI devolvido difere do somatório dos itens", true},
  };
  for (const auto &t : totais)
    if ((!t.so55 || ide.modelo == 55) && difere(d(t.declarado), d(t.soma))) erro(QString::fromUtf8(t.mensagem));

  if (!importacao && difere(d(tot.vNF), d(total), 0.009) && difere(d(tot.vNF), d(total + sICMSDeson), 0.009))
    erro(QStringLiteral("610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."));
  if (difere(d(tot.vTotTrib), d(sTotTrib)))
    erro(QStringLiteral("685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens"));

  Currency pagos;
  for (const TpagCollectionItem &pg : n_.pag)
    pagos += pg.vPag;
  if (ide.modelo == 65 && !v4) {
    if (difere(d(pagos), d(tot.vNF)))
      erro(QStringLiteral("767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal"));
  } else if (v4 && (ide.finNFe == fnNormal || ide.finNFe == fnComplementar)) {
    if (ide.modelo == 65) {
      for (const TpagCollectionItem &pg : n_.pag)
        if (pg.tPag == fpSemPagamento) {
          erro(QStringLiteral("899-Rejeição: Informado incorretamente o campo meio de pagamento"));
          break;
        }
      if (menor(d(pagos), d(tot.vNF)))
        erro(QStringLiteral("865-Rejeição: Total dos pagamentos menor que o total da nota"));
    }
    if (zero(d(n_.pag.vTroco)) && maior(d(pagos), d(tot.vNF)))
      erro(QStringLiteral(
          "866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que o total da nota"));
    if (positivo(n_.pag.vTroco) && difere(d(tot.vNF), d(pagos - n_.pag.vTroco)))
      erro(QStringLiteral("869-Rejeição: Valor do troco incorreto"));
  } else if (v4 && ide.finNFe == fnDevolucao) {
    for (const TpagCollectionItem &pg : n_.pag)
      if (pg.tPag != fpSemPagamento)
        erro(QStringLiteral("871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento"));
  }
}

bool TNFeValidarRegras::Validar(const QDateTime &Agora) {
  Erros.clear();
  Verificacao(*this, Agora).executar();
  if (Erros.isEmpty()) return true;
  Erros = QStringLiteral("Erro(s) nas Regras de negócios da NF-e: ") + QString::number(NFe.Ide.nNF) + kCRLF + Erros;
  return false;
}

} // namespace nfe
