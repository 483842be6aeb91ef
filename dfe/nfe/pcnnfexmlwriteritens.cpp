// The items of the NF-e: product, specific products, the item's taxes
// (ICMS variants, IPI, II, PIS, COFINS, ISSQN, IS and IBS/CBS) and the
// item's closing elements.
#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/nfe/pcnnfexmlwriter.h"

namespace nfe {

using dfe::TVORuXmlNode;
using namespace dfe;

namespace {

double d(const Currency &c) { return c.toDouble(); }
const char *kHomologacaoProd = "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
QString competencia(const QDateTime &dt) { return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM")) : QString(); }

// The GTIN check of cEAN and cEANTrib: the first failing test's message.
QString erroGTIN(const QString &valor) {
  QString t = valor;
  t.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
  t = t.toUpper().trimmed();
  if (OnlyNumber(t) != t) return QStringLiteral("Código GTIN inválido, o código GTIN deve conter somente números.");
  if (t.size() != 8 && t.size() != 12 && t.size() != 13 && t.size() != 14)
    return QStringLiteral("Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.");
  if (!ValidarGTIN(t)) return QStringLiteral("Código GTIN inválido.");
  if (!ValidarPrefixoGTIN(t)) return QStringLiteral("Prefixo do código GTIN inválido.");
  return QString();
}

} // namespace

TNFeXmlWriter::Nos TNFeXmlWriter::GerarDet() {
  Nos lista;
  for (int i = 0; i < NFe.Det.Count(); ++i) {
    TDetCollectionItem &det = NFe.Det.Items(i);
    auto no = CreateElement(QStringLiteral("det"));
    TVORuXmlNode *n = no.get();
    n->SetAttribute(QStringLiteral("nItem"), QString::number(det.Prod.nItem));
    n->AppendChild(GerarProd(i));
    n->AppendChild(GerarImposto(i));
    if (det.pDevol > Currency()) n->AppendChild(GerarImpostoDevol(i));
    Campo(n, tcStr, "V01", "infAdProd", 1, 500, 0, det.infAdProd, "Informações adicionais do Produto");
    n->AppendChild(GerarObsItem(i));
    Campo(n, tcDe2, "V01", "vItem", 1, 15, 0, d(det.vItem), "Valor total do Item");
    n->AppendChild(GerarDFeReferenciado(i));
    lista.push_back(std::move(no));
  }
  if (NFe.Det.Count() > 990) AlertaMaximo("H02", "nItem", "Numero do item", 990);
  return lista;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarProd(int Index) {
  TProd &p = NFe.Det.Items(Index).Prod;
  const double v = NFe.infNFe.Versao;
  // "SEM GTIN" for goods without a barcode, from 2 December 2018.
  const bool semGTIN = v >= 4.00 && NFe.Ide.dEmi.date() > QDate(2018, 12, 1);
  if (semGTIN && p.cEAN.trimmed().isEmpty()) p.cEAN = QStringLiteral("SEM GTIN");
  if (p.nItem == 1 && NFe.Ide.tpAmb == taHomologacao &&
      (NFe.Ide.modelo == 65 || (NFe.Ide.modelo == 55 && NFe.Ide.tpImp == tiSimplificadoTipo2)))
    p.xProd = QString::fromUtf8(kHomologacaoProd);

  // cEANTrib is most often cEAN again: its check is not repeated.
  QString gtinVisto, erroVisto;
  auto gtin = [&](const QString &valor, const char *id, const char *tag, const char *desc) {
    if (valor.isEmpty() || valor == QLatin1String("SEM GTIN")) return;
    if (gtinVisto.isNull() || valor != gtinVisto) {
      gtinVisto = valor;
      erroVisto = erroGTIN(valor);
    }
    if (!erroVisto.isEmpty()) wAlerta(QString::fromUtf8(id), QString::fromUtf8(tag), QString::fromUtf8(desc), erroVisto);
  };

  auto no = CreateElement(QStringLiteral("prod"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcStr, "I02", "cProd", 1, 60, 1, p.cProd, "Código do produto ou serviço");
  Campo(n, tcStr, "I03", "cEAN", 0, 14, 1, p.cEAN, "Código de Barra do Item");
  gtin(p.cEAN, "I03", "cEAN", "Código de Barra do Item");
  Campo(n, tcStr, "I03a", "cBarra", 3, 30, 0, p.cBarra, "Código de Barras próprio ou de terceiros");
  Campo(n, tcStr, "I04", "xProd", 1, 120, 1, p.xProd, "Descrição do Produto ou Serviço");
  Campo(n, tcStr, "I05", "NCM", 2, 8, v >= 2.00 ? 1 : 0, p.NCM, "Código NCM");
  for (int i = 0; i < p.NVE.Count(); ++i) {
    const QString nve = p.NVE.Items(i).NVE;
    Campo(n, tcStr, "I05a", "NVE", 6, 6, 0, nve, "Nomenclatura de Valor Aduaneiro e Estatística");
    if (!ValidarNVE(nve))
      wAlerta(QStringLiteral("I05a"), QStringLiteral("NVE"),
              QStringLiteral("Nomenclatura de Valor Aduaneiro e Estatística"), ERR_MSG_INVALIDO());
  }
  if (p.NVE.Count() > 8) AlertaMaximo("I05a", "NVE", "Numero do item", 8);
  const QString cest = OnlyNumber(p.CEST);
  if (v >= 4.00) {
    if (!cest.isEmpty()) {
      Campo(n, tcStr, "I05c", "CEST", 7, 7, 1, cest, "Código Identificador da Substitução Tributária");
      Campo(n, tcStr, "I05d", "indEscala", 1, 1, 0, IndEscalaToStr(p.indEscala), "Indicador de Escala de Produção");
      Campo(n, tcStr, "I05e", "CNPJFab", 14, 14, 0, p.CNPJFab, "CNPJ do Fabricante da Mercadoria");
    }
    Campo(n, tcStr, "I05f", "cBenef", 8, 10, 0, p.cBenef, "Código de Benefício Fiscal na UF aplicado ao item");
    for (int i = 0; i < p.CredPresumido.Count(); ++i) {
      const TCredPresumidoCollectionItem &c = p.CredPresumido.Items(i);
      TVORuXmlNode *g = n->AppendChild(CreateElement(QStringLiteral("gCred")));
      Campo(g, tcStr, "I05h", "cCredPresumido", 8, 10, 1, c.cCredPresumido,
            "Código de Benefício Fiscal de Crédito Presumido na UF aplicado ao item");
      Campo(g, FormatoValor4ou2, "I05i", "pCredPresumido", 1, pUsar_tcDe4 ? 7 : 5, 1, c.pCredPresumido,
            "Percentual do Crédito Presumido");
      Campo(g, tcDe2, "I05j", "vCredPresumido", 1, 15, 1, c.vCredPresumido, "Valor do Crédito Presumido");
    }
    if (p.CredPresumido.Count() > 4) AlertaMaximo("I05g", "gCred", "Quantidade de Documento Fiscal", 4);
  } else {
    Campo(n, tcStr, "I05w", "CEST", 7, 7, 0, cest, "Código Identificador da Substitução Tributária");
  }
  Campo(n, tcStr, "I06", "tpCredPresIBSZFM", 1, 1, 0, TpCredPresIBSZFMToStr(p.tpCredPresIBSZFM),
        "Classificação de acordo com o art. 450, § 1º, da LC 214/25 para o cálculo do crédito presumido na ZFM");
  Campo(n, tcStr, "I06", "EXTIPI", 2, 3, 0, p.EXTIPI, "EX_TIPI");
  Campo(n, tcEsp, "I08", "CFOP", 4, 4, 1, OnlyNumber(p.CFOP), "CFOP");
  Campo(n, tcStr, "I09", "uCom", 1, 6, 1, p.uCom, "Unidade Comercial");
  Campo(n, tcDe4, "I10", "qCom", 0, 15, 1, d(p.qCom), "Quantidade Comercial");
  Campo(n, FormatoValor10ou4, "I10a", "vUnCom", 0, 21, 1, p.vUnCom, "Valor Unitário de Comercialização");
  Campo(n, tcDe2, "I11", "vProd", 0, 15, 1, d(p.vProd), "Valor Total Bruto dos Produtos ou Serviços");
  if (semGTIN && p.cEANTrib.trimmed().isEmpty()) p.cEANTrib = QStringLiteral("SEM GTIN");
  Campo(n, tcStr, "I12", "cEANTrib", 0, 14, 1, p.cEANTrib, "Código de Barra do Item Tributação");
  gtin(p.cEANTrib, "I12", "cEANTrib", "Código de Barra do Item Tributação");
  Campo(n, tcStr, "I12a", "cBarraTrib", 3, 30, 0, p.cBarraTrib,
        "Código de Barras próprio ou de terceiros (Tributação)");
  Campo(n, tcStr, "I13", "uTrib", 1, 6, 1, p.uTrib, "Unidade Tributável");
  Campo(n, tcDe4, "I14", "qTrib", 0, 15, 1, d(p.qTrib), "Quantidade Tributável");
  Campo(n, FormatoValor10ou4, "I14a", "vUnTrib", 0, 21, 1, p.vUnTrib, "Valor unitário de Tributação");
  Campo(n, tcDe2, "I15", "vFrete", 0, 15, 0, d(p.vFrete), "Valor Total do Frete");
  Campo(n, tcDe2, "I16", "vSeg", 0, 15, 0, d(p.vSeg), "Valor Total do Seguro");
  Campo(n, tcDe2, "I17", "vDesc", 0, 15, 0, d(p.vDesc), "Valor do desconto");
  Campo(n, tcDe2, "I17a", "vOutro", 0, 15, 0, d(p.vOutro), "Outras Despesas Acessórias");
  if (v >= 2.00) Campo(n, tcStr, "I17b", "indTot", 1, 1, 1, IndTotToStr(p.IndTot), "Indicador de soma no total da NFe");
  if (v >= 4.00 && p.indBemMovelUsado == tieSim)
    Campo(n, tcStr, "I17c", "indBemMovelUsado", 1, 1, 1, QStringLiteral("1"),
          "Indicador de fornecimento de bem móvel usado");

  for (int i = 0; i < p.DI.Count(); ++i) {
    const TDICollectionItem &di = p.DI.Items(i);
    TVORuXmlNode *g = n->AddChild(QStringLiteral("DI"));
    Campo(g, tcStr, "I19", "nDI", 1, 15, 1, di.nDi, "Numero do Documento de Importação DI/DSI/DA");
    Campo(g, tcDat, "I20", "dDI", 10, 10, 1, di.dDi, "Data de registro da DI/DSI/DA");
    Campo(g, tcStr, "I21", "xLocDesemb", 1, 60, 1, di.xLocDesemb, "Local de Desembaraço");
    Campo(g, tcStr, "I22", "UFDesemb", 2, 2, 1, di.UFDesemb, "Sigla da UF onde ocorreu o Desembaraço Aduaneiro");
    if (!ValidarUF(di.UFDesemb))
      wAlerta(QStringLiteral("I22"), QStringLiteral("UFDesemb"),
              QStringLiteral("Sigla da UF onde ocorreu o Desembaraço Aduaneiro"), ERR_MSG_INVALIDO());
    Campo(g, tcDat, "I23", "dDesemb", 10, 10, 1, di.dDesemb, "Data do Desembaraço Aduaneiro");
    if (v >= 3.00) {
      Campo(g, tcStr, "I23a", "tpViaTransp", 1, 2, 1, TpViaTranspToStr(di.tpViaTransp),
            "Via de Transporte Internacional");
      Campo(g, tcDe2, "I23b", "vAFRMM", 0, 15, di.tpViaTransp == tvMaritima ? 1 : 0, d(di.vAFRMM), "Valor da AFRMM");
      Campo(g, tcStr, "I23c", "tpIntermedio", 1, 1, 1, TpIntermedioToStr(di.tpIntermedio), "Forma de Importação");
      if (!di.CNPJ.trimmed().isEmpty())
        g->AppendChild(AddNodeCNPJCPF(QStringLiteral("I23d"), QStringLiteral("I23d1"), di.CNPJ, false, true));
      Campo(g, tcStr, "I23e", "UFTerceiro", 2, 2, 0, di.UFTerceiro, "Sigla da UF");
      if (!di.UFTerceiro.isEmpty() && !ValidarUF(di.UFTerceiro))
        wAlerta(QStringLiteral("I23e"), QStringLiteral("UFTerceiro"), QStringLiteral("Sigla da UF"),
                ERR_MSG_INVALIDO());
    }
    Campo(g, tcStr, "I24", "cExportador", 1, 60, 1, di.cExportador, "Código do exportador");
    for (int j = 0; j < di.adi.Count(); ++j) {
      const TAdiCollectionItem &a = di.adi.Items(j);
      TVORuXmlNode *ad = g->AddChild(QStringLiteral("adi"));
      Campo(ad, tcInt, "I26", "nAdicao", 1, 3, 0, a.nAdicao, "Numero da Adição");
      Campo(ad, tcInt, "I27", "nSeqAdic", 1, 3, 1, a.nSeqAdi, "Numero seqüencial do item dentro da adição");
      Campo(ad, tcStr, "I28", "cFabricante", 1, 60, 1, a.cFabricante, "Fabricante");
      Campo(ad, tcDe2, "I29", "vDescDI", 0, 15, 0, d(a.vDescDI), "Valor do desconto do item da DI – adição");
      Campo(ad, tcStr, "I29a", "nDraw", 9, 20, 0, a.nDraw, "Número do Drawback");
      if (!a.nDraw.trimmed().isEmpty() && !ValidarNDraw(a.nDraw))
        wAlerta(QStringLiteral("I29a"), QStringLiteral("nDraw"), QStringLiteral("Número do Drawback"),
                ERR_MSG_INVALIDO());
    }
    if (di.adi.Count() > 999) AlertaMaximo("I25", "adi", "Numero do item", 999);
  }
  if (p.DI.Count() > 100) AlertaMaximo("I18", "DI", "Numero do item", 100);

  for (int i = 0; i < p.detExport.Count(); ++i) {
    const TdetExportCollectionItem &e = p.detExport.Items(i);
    TVORuXmlNode *g = n->AddChild(QStringLiteral("detExport"));
    Campo(g, tcStr, "I51", "nDraw", 9, 20, 0, e.nDraw, "Número do Drawback");
    if (!e.nDraw.trimmed().isEmpty() && !ValidarNDraw(e.nDraw))
      wAlerta(QStringLiteral("I51"), QStringLiteral("nDraw"), QStringLiteral("Número do Drawback"), ERR_MSG_INVALIDO());
    if (!e.nRE.isEmpty() || !e.chNFe.isEmpty()) {
      TVORuXmlNode *x = g->AddChild(QStringLiteral("exportInd"));
      Campo(x, tcStr, "I53", "nRE", 0, 12, 1, e.nRE, "Número do Registro de Exportação");
      if (!ValidarNumeroRE(e.nRE))
        wAlerta(QStringLiteral("I53"), QStringLiteral("nRE"), QStringLiteral("Número do Registro de Exportação"),
                ERR_MSG_INVALIDO());
      Campo(x, tcStr, "I54", "chNFe", 44, 44, 1, ObterChaveSemPrefixo(e.chNFe),
            "Chave de acesso das NF-e referenciadas");
      if (!ValidarChaveAcesso(e.chNFe))
        wAlerta(QStringLiteral("I54"), QStringLiteral("chNFe"),
                QStringLiteral("Chave de acesso das NF-e referenciadas"), ERR_MSG_INVALIDO());
      Campo(x, tcDe4, "I55", "qExport", 0, 15, 1, d(e.qExport), "Qtde Exportada");
    }
  }
  if (p.detExport.Count() > 500) AlertaMaximo("I50", "detExport", "Numero do item", 500);

  Campo(n, tcStr, "I30", "xPed", 1, 15, 0, p.xPed, "Pedido");
  Campo(n, tcStr, "I31", "nItemPed", 1, 6, 0, OnlyNumber(p.nItemPed), "Item do Pedido de Compra da DI – adição");
  Campo(n, tcStr, "I70", "nFCI", 36, 36, 0, p.nFCI, "Número de Controle da FCI");
  if (v >= 4.00) {
    for (int i = 0; i < p.rastro.Count(); ++i) {
      const TRastroCollectionItem &r = p.rastro.Items(i);
      TVORuXmlNode *g = n->AddChild(QStringLiteral("rastro"));
      Campo(g, tcStr, "I81", "nLote", 1, 20, 1, r.nLote, "Número do Lote do medicamento");
      Campo(g, tcDe3, "I82", "qLote", 0, 11, 1, d(r.qLote), "Quantidade de produto no Lote do medicamento");
      Campo(g, tcDat, "I83", "dFab", 10, 10, 1, r.dFab, "Data de fabricação");
      Campo(g, tcDat, "I84", "dVal", 10, 10, 1, r.dVal, "Data de validade");
      Campo(g, tcStr, "I85", "cAgreg", 1, 20, 0, r.cAgreg, "Código de Agregação");
    }
    if (p.rastro.Count() > 500) AlertaMaximo("I80", "rastro", "Numero do item", 500);
  }
  n->AppendChild(GerarVeicProd(Index));
  for (auto &m : GerarMed(Index))
    n->AppendChild(std::move(m));
  for (auto &a : GerarArma(Index))
    n->AppendChild(std::move(a));
  n->AppendChild(GerarComb(Index));
  Campo(n, tcStr, "L109", "nRECOPI", 20, 20, 0, p.nRECOPI, "Número do RECOPI");
  if (!p.nRECOPI.trimmed().isEmpty() && !ValidarNRECOPI(p.nRECOPI))
    wAlerta(QStringLiteral("L109"), QStringLiteral("nRECOPI"), QStringLiteral("Número do RECOPI"), ERR_MSG_INVALIDO());
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarVeicProd(int Index) {
  const TveicProd &vp = NFe.Det.Items(Index).Prod.veicProd;
  if (vp.chassi.trimmed().isEmpty()) return nullptr;
  const double v = NFe.infNFe.Versao;
  auto no = CreateElement(QStringLiteral("veicProd"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcStr, "J02", "tpOp", 1, 1, 1, TpOpToStr(vp.tpOP), "Tipo da operação");
  Campo(n, tcStr, "J03", "chassi", 17, 17, 1, vp.chassi, "Número do chassi");
  Campo(n, tcStr, "J04", "cCor", 1, 4, 1, vp.cCor, "Cor do Veículo");
  Campo(n, tcStr, "J05", "xCor", 1, 40, 1, vp.xCor, "Descrição da Cor");
  Campo(n, tcStr, "J06", "pot", 1, 4, 1, vp.pot, "Potência Motor");
  Campo(n, tcStr, "J07", v >= 2.00 ? "cilin" : "CM3", 4, 4, 1, vp.Cilin, "Cilindradas");
  Campo(n, tcStr, "J08", "pesoL", 0, 9, 1, vp.pesoL, "Peso Líquido (em kg)");
  Campo(n, tcStr, "J09", "pesoB", 0, 9, 1, vp.pesoB, "Peso Bruto (em kg)");
  Campo(n, tcStr, "J10", "nSerie", 0, 9, 1, vp.nSerie, "Número de série");
  Campo(n, tcStr, "J11", "tpComb", 1, 2, 1, vp.tpComb, "Tipo de combustível");
  Campo(n, tcStr, "J12", "nMotor", 0, 21, 1, vp.nMotor, "Número de Motor");
  Campo(n, tcStr, "J13", v >= 2.00 ? "CMT" : "CMKG", 9, 9, 1, vp.CMT, "Capacidade Máxima de Tração");
  Campo(n, tcStr, "J14", "dist", 0, 4, 1, vp.dist, "Distância entre os eixos");
  Campo(n, tcInt, "J16", "anoMod", 0, 4, 1, vp.anoMod, "Ano do Modelo de Fabricação");
  Campo(n, tcInt, "J17", "anoFab", 0, 4, 1, vp.anoFab, "Ano de Fabricação");
  Campo(n, tcStr, "J18", "tpPint", 0, 1, 1, vp.tpPint, "Tipo de Pintura");
  Campo(n, tcInt, "J19", "tpVeic", 0, 2, 1, vp.tpVeic, "Tipo de Veículo");
  Campo(n, tcInt, "J20", "espVeic", 0, 1, 1, vp.espVeic, "Espécie de veículo");
  Campo(n, tcStr, "J21", "VIN", 0, 1, 1, vp.VIN, "Condição do VIN");
  Campo(n, tcStr, "J22", "condVeic", 0, 1, 1, CondVeicToStr(vp.condVeic), "Condições do Veículo");
  Campo(n, tcStr, "J23", "cMod", 0, 6, 1, vp.cMod, "Modelo do Veículo");
  if (v >= 2.00) {
    Campo(n, tcStr, "J24", "cCorDENATRAN", 0, 2, 1, vp.cCorDENATRAN, "Código da Cor DENATRAN");
    Campo(n, tcInt, "J25", "lota", 1, 3, 1, vp.lota, "Indicador de lotação");
    Campo(n, tcInt, "J26", "tpRest", 1, 1, 1, vp.tpRest, "Restrição");
  }
  return no;
}

TNFeXmlWriter::Nos TNFeXmlWriter::GerarMed(int Index) {
  const TMedCollection &med = NFe.Det.Items(Index).Prod.med;
  const double v = NFe.infNFe.Versao;
  Nos lista;
  for (int i = 0; i < med.Count(); ++i) {
    const TMedCollectionItem &m = med.Items(i);
    auto no = CreateElement(QStringLiteral("med"));
    TVORuXmlNode *n = no.get();
    if (v >= 4.00) {
      Campo(n, tcStr, "K01a", "cProdANVISA", 6, 13, 1, m.cProdANVISA, "Código de Produto da ANVISA");
      Campo(n, tcStr, "K01b", "xMotivoIsencao", 1, 255, 0, m.xMotivoIsencao, "Código de Produto da ANVISA");
    } else {
      Campo(n, tcStr, "K02", "nLote", 1, 20, 1, m.nLote, "Número do Lote do medicamento");
      Campo(n, tcDe3, "K03", "qLote", 0, 11, 1, d(m.qLote), "Quantidade de produto no Lote do medicamento");
      Campo(n, tcDat, "K04", "dFab", 10, 10, 1, m.dFab, "Data de fabricação");
      Campo(n, tcDat, "K05", "dVal", 10, 10, 1, m.dVal, "Data de validade");
    }
    Campo(n, tcDe2, "K06", "vPMC", 0, 15, 1, d(m.vPMC), "Preço Máximo ao Consumidor");
    lista.push_back(std::move(no));
  }
  const int limite = v >= 4.00 ? 1 : 500;
  if (med.Count() > limite) AlertaMaximo("K01", "med", "Numero do item", limite);
  return lista;
}

TNFeXmlWriter::Nos TNFeXmlWriter::GerarArma(int Index) {
  const TArmaCollection &arma = NFe.Det.Items(Index).Prod.arma;
  Nos lista;
  for (int i = 0; i < arma.Count(); ++i) {
    const TArmaCollectionItem &a = arma.Items(i);
    auto no = CreateElement(QStringLiteral("arma"));
    TVORuXmlNode *n = no.get();
    Campo(n, tcStr, "L02", "tpArma", 1, 1, 1, TpArmaToStr(a.tpArma), "Indicador do tipo de arma de fogo");
    Campo(n, tcStr, "L03", "nSerie", 1, 15, 1, a.nSerie, "Número de série");
    Campo(n, tcStr, "L04", "nCano", 1, 15, 1, a.nCano, "Numero de série do cano");
    Campo(n, tcStr, "L05", "descr", 1, 256, 1, a.descr, "Descrição completa");
    lista.push_back(std::move(no));
  }
  if (arma.Count() > 500) AlertaMaximo("L01", "arma", "Numero do item", 500);
  return lista;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarComb(int Index) {
  const TComb &c = NFe.Det.Items(Index).Prod.comb;
  if (c.cProdANP < 1) return nullptr;
  const double v = NFe.infNFe.Versao;
  auto no = CreateElement(QStringLiteral("comb"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcInt, "L102", "cProdANP", 9, 9, 1, c.cProdANP, "Código do produto ANP");
  if (v < 4.00) Campo(n, tcDe4, "L102a", "pMixGN", 0, 6, 0, d(c.pMixGN), "Percentual de Gás Natural");
  if (v >= 4.00) {
    Campo(n, tcStr, "LA03", "descANP", 2, 95, 1, c.descANP, "Descrição do produto conforme ANP");
    if (c.cProdANP == 210203001) {
      auto perc = [&](const char *id, const char *tag, const Currency &val, const char *desc) {
        const bool cem = val == Currency(100);
        Campo(n, cem ? tcDe2 : tcDe4, id, tag, 1, 7, cem ? 0 : 1, d(val), desc);
      };
      perc("LA03a", "pGLP", c.pGLP, "Percentual do GLP derivado do petróleo no produto GLP");
      perc("LA03b", "pGNn", c.pGNn, "Percentual de Gás Natural Nacional – GLGNn para o produto GLP");
      perc("LA03c", "pGNi", c.pGNi, "Percentual de Gás Natural Importado – GLGNi para o produto GLP");
      Campo(n, tcDe2, "LA03d", "vPart", 1, 15, 0, d(c.vPart), "Valor de partida (apenas para GLP)");
    }
  }
  if (!c.CODIF.trimmed().isEmpty())
    Campo(n, tcEsp, "L103", "CODIF", 0, 21, 1, c.CODIF, "Código de autorização / registro do CODIF");
  if (c.qTemp != Currency())
    Campo(n, tcDe4, "L104", "qTemp", 1, 16, 1, d(c.qTemp),
          "Quantidade de combustível faturada à temperatura ambiente.");
  auto cide = [&]() {
    if (c.CIDE.qBCProd <= Currency() && c.CIDE.vAliqProd <= Currency() && c.CIDE.vCIDE <= Currency()) return;
    TVORuXmlNode *g = n->AddChild(QStringLiteral("CIDE"));
    Campo(g, tcDe4, "L106", "qBCProd", 1, 16, 1, d(c.CIDE.qBCProd), "BC da CIDE");
    Campo(g, tcDe4, "L107", "vAliqProd", 1, 15, 1, d(c.CIDE.vAliqProd), "Valor da alíquota (em reais)");
    Campo(g, tcDe2, "L108", "vCIDE", 1, 15, 1, d(c.CIDE.vCIDE), "Valor da CIDE");
  };
  Campo(n, tcStr, "L120", "UFCons", 2, 2, 1, c.UFcons, "Sigla da UF de consumo");
  if (!ValidarUF(c.UFcons))
    wAlerta(QStringLiteral("L120"), QStringLiteral("UFcons"), QStringLiteral("Sigla da UF de consumo"),
            ERR_MSG_INVALIDO());
  cide();
  if (c.encerrante.nBico > 0) {
    TVORuXmlNode *g = n->AddChild(QStringLiteral("encerrante"));
    Campo(g, tcInt, "LA12", "nBico", 1, 3, 1, c.encerrante.nBico, "Número de identificação do bico");
    Campo(g, tcInt, "LA13", "nBomba", 1, 3, 0, c.encerrante.nBomba, "Número de identificação da bomba");
    Campo(g, tcInt, "LA14", "nTanque", 1, 3, 1, c.encerrante.nTanque, "Número de identificação do tanque");
    Campo(g, tcDe3, "LA15", "vEncIni", 1, 15, 1, d(c.encerrante.vEncIni),
          "Valor do Encerrante no início do abastecimento");
    Campo(g, tcDe3, "LA16", "vEncFin", 1, 15, 1, d(c.encerrante.vEncFin),
          "Valor do Encerrante no final do abastecimento");
  }
  Campo(n, tcDe4, "LA17", "pBio", 1, 7, 0, d(c.pBio), "Percentual do índice de mistura do Biodiesel");
  for (int i = 0; i < c.origComb.Count(); ++i) {
    const TorigCombCollectionItem &o = c.origComb.Items(i);
    TVORuXmlNode *g = n->AddChild(QStringLiteral("origComb"));
    Campo(g, tcStr, "LA19", "indImport", 1, 1, 1, IndImportToStr(o.indImport), "Indicador de importação");
    Campo(g, tcInt, "LA20", "cUFOrig", 2, 2, 1, o.cUFOrig, "Código da UF");
    Campo(g, tcDe4, "LA21", "pOrig", 1, 7, 1, d(o.pOrig), "Percentual originário para a UF");
  }
  if (c.origComb.Count() > 30) AlertaMaximo("LA18", "origComb", "", 30);
  return no;
}

// ---------------------------------------------------------------- imposto

TNFeXmlWriter::No TNFeXmlWriter::GerarImposto(int Index) {
  const TDetCollectionItem &det = NFe.Det.Items(Index);
  const TImposto &im = det.Imposto;
  const TIde &ide = NFe.Ide;
  auto no = CreateElement(QStringLiteral("imposto"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcDe2, "M02", "vTotTrib", 1, 15, 0, d(im.vTotTrib), "Valor Aproximado Total de Tributos");
  const bool tributa =
      (ide.finNFe != fnCredito && ide.finNFe != fnDebito && ide.gCompraGov.tpOperGov != togRecebimentoPag) ||
      ide.tpNFCredito == tcRetorno || ide.tpNFCredito == tcReducaoValores ||
      ide.tpNFCredito == tcRetornoRecusaParcial || ide.tpNFDebito == tdPerdaEmEstoque;
  if (tributa) {
    const bool servico =
        im.ISSQN.cSitTrib != ISSQNcSitTribVazio || (NFe.infNFe.Versao > 3.00 && !im.ISSQN.cListServ.isEmpty());
    if (servico) {
      if (NFe.infNFe.Versao >= 3.00) n->AppendChild(GerarIPI(Index));
      n->AppendChild(GerarISSQN(Index));
    } else {
      n->AppendChild(GerarICMS(Index));
      n->AppendChild(GerarIPI(Index));
      n->AppendChild(GerarII(Index));
    }
    n->AppendChild(GerarPIS(Index));
    n->AppendChild(GerarPISST(Index));
    n->AppendChild(GerarCOFINS(Index));
    n->AppendChild(GerarCOFINSST(Index));
    if (im.ICMSUFDest.pICMSInterPart > Currency()) n->AppendChild(GerarICMSUFDest(Index));
  }
  if (!im.ISel.CSTIS.isEmpty() && im.ISel.vBCIS > 0) n->AppendChild(GerarIS(im.ISel));
  n->AppendChild(GerarIBSCBS(im.IBSCBS));
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarICMS(int Index) {
  auto no = CreateElement(QStringLiteral("ICMS"));
  GerarVarianteICMS(no.get(), Index);
  return no;
}

namespace {

bool forcado(TForcarGeracaoTag f, TVORuTipoAmbiente amb) {
  return f == fgtSempre || (f == fgtSomenteProducao && amb == taProducao) ||
         (f == fgtSomenteHomologacao && amb == taHomologacao);
}

bool algum(std::initializer_list<Currency> v) {
  for (const Currency &c : v)
    if (c > Currency()) return true;
  return false;
}

} // namespace

void TNFeXmlWriter::GerarVarianteICMS(TVORuXmlNode *Icms, int Index) {
  const TICMS &c = NFe.Det.Items(Index).Imposto.ICMS;
  const double v = NFe.infNFe.Versao;
  const int rmax = pUsar_tcDe4 ? 7 : 5;
  const bool f938 = forcado(Opcoes().ForcarGerarTagRejeicao938, NFe.Ide.tpAmb);
  const bool f906 = NFe.Ide.indFinal == cfConsumidorFinal && forcado(Opcoes().ForcarGerarTagRejeicao906, NFe.Ide.tpAmb);
  TVORuXmlNode *g = nullptr;

  auto el = [&](const char *tag, int oc, const Currency &val, const char *id = nullptr, TVORuTipoCampo tipo = tcDe2,
                int mx = 15) {
    struct Prop {
      const char *tag, *id, *desc;
      bool taxa;
    };
    static const Prop props[] = {
        {"pRedBC", "N14", "Percentual da Redução de BC", true},
        {"vBC", "N15", "Valor da BC do ICMS", false},
        {"pICMS", "N16", "Alíquota do imposto", true},
        {"vICMSOp", "N16a", "Valor do ICMS", false},
        {"pDif", "N16b", "Percentual do diferimento", true},
        {"vICMSDif", "N16c", "Valor do ICMS", false},
        {"vICMS", "N17", "Valor do ICMS", false},
        {"vBCFCP", "N17a", "Valor da Base de Cálculo do FCP", false},
        {"pFCP", "N17b", "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", true},
        {"vFCP", "N17c", "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", false},
        {"pFCPDif", "N17d", "Percentual do diferimento do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", true},
        {"vFCPDif", "N17e", "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP) diferido", false},
        {"vFCPEfet", "N17f", "Valor efetivo do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", false},
        {"pMVAST", "N19", "Percentual da margem de valor Adicionado do ICMS ST", true},
        {"pRedBCST", "N20", "Percentual da Redução de BC do ICMS ST", true},
        {"vBCST", "N21", "Valor da BC do ICMS ST", false},
        {"pICMSST", "N22", "Alíquota do imposto do ICMS ST", true},
        {"vICMSST", "N23", "Valor do ICMS Substituição Tributaria", false},
        {"vBCFCPST", "N23a", "Valor da Base de Cálculo do FCP por Substituição Tributária", false},
        {"pFCPST", "N23b", "Percentual do FCP retido por Substituição Tributária", true},
        {"vFCPST", "N23d", "Valor do FCP retido por Substituição Tributária", false},
        {"pBCOp", "N25", "Percentual da BC operação própria", true},
        {"vBCSTRet", "N26", "Valor da BC do ICMS ST Retido", false},
        {"pST", "N26.1", "Alíquota suportada pelo Consumidor Final", true},
        {"vICMSSubstituto", "N26b", "Valor do ICMS Substituto", false},
        {"vICMSSTRet", "N27", "Valor do ICMS Substituição Tributaria Retido", false},
        {"vBCFCPSTRet", "N27a", "Valor da Base de Cálculo do FCP por Substituição Tributária", false},
        {"pFCPSTRet", "N27b", "Percentual do FCP retido anteriormente por Substituição Tributária", true},
        {"vFCPSTRet", "N27d", "Valor do FCP retido por Substituição Tributária", false},
        {"vBCSTDest", "N31", "BC do ICMS ST da UF de destino", false},
        {"vICMSSTDest", "N32", "BC do ICMS ST da UF de destino", false},
        {"pRedBCEfet", "N34", "Percentual de redução da base de cálculo efetiva", true},
        {"vBCEfet", "N35", "Valor da base de cálculo efetiva", false},
        {"pICMSEfet", "N36", "Alíquota do ICMS efetiva", true},
        {"vICMSEfet", "N37", "Valor do ICMS efetivo", false},
        {"vICMSDeson", "N27a", "Valor do ICMS Desoneração", false},
        {"vICMSSTDeson", "N33a", "Valor do ICMS- ST desonerado", false},
        {"pCredSN", "N29", "Alíquota aplicável de cálculo do crédito (Simples Nacional).", true},
        {"vCredICMSSN", "N30",
         "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)", false},
        {"qBCMono", "N15", "Quantidade tributada", false},
        {"adRemICMS", "N15", "Alíquota ad rem do imposto", false},
        {"vICMSMono", "N17", "Valor do ICMS próprio", false},
        {"qBCMonoReten", "N15", "Quantidade tributada sujeita a retenção", false},
        {"adRemICMSReten", "N15", "Alíquota ad rem do imposto com retenção ", false},
        {"vICMSMonoReten", "N17", "Valor do ICMS com retenção", false},
        {"pRedAdRem", "N15", "Percentual de redução do valor da alíquota adrem do ICMS", false},
        {"vICMSMonoOp", "N15", "Valor do ICMS da operação", false},
        {"vICMSMonoDif", "N43", "Valor do ICMS diferido", false},
        {"qBCMonoRet", "N15", "Quantidade tributada retida anteriormente", false},
        {"adRemICMSRet", "N15", "Alíquota ad rem do imposto retido anteriormente", false},
        {"vICMSMonoRet", "N17", "Valor do ICMS retido anteriormente", false},
    };
    const Prop *p = nullptr;
    for (const Prop &x : props)
      if (qstrcmp(x.tag, tag) == 0) {
        p = &x;
        break;
      }
    Q_ASSERT(p);
    TVORuTipoCampo t = tipo;
    int maxi = mx;
    if (p->taxa && tipo == tcDe2 && mx == 15) {
      t = FormatoValor4ou2;
      maxi = rmax;
    }
    Campo(g, t, id ? id : p->id, tag, 1, maxi, oc, d(val), p->desc);
  };
  auto str = [&](const char *id, const char *tag, int mn, int mx, int oc, const QString &val, const char *desc) {
    Campo(g, tcStr, id, tag, mn, mx, oc, val, desc);
  };
  auto origCST = [&](bool origObrig = true) {
    str("N11", "orig", 1, 1, origObrig ? 1 : 0, OrigemMercadoriaToStr(c.orig), "Origem da mercadoria");
    str("N12", "CST", 2, 2, 1, CSTIcmsToStr(c.CST), "Código da situação tributária ");
  };
  auto modBC = [&]() { str("N13", "modBC", 1, 1, 1, ModBCToStr(c.modBC), "Modalidade de determinação da BC do ICMS"); };
  auto blocoFCP = [&](int oc = 1, const char *i1 = nullptr, const char *i2 = nullptr, const char *i3 = nullptr) {
    if (v >= 4.00 && algum({c.vBCFCP, c.pFCP, c.vFCP})) {
      el("vBCFCP", oc, c.vBCFCP, i1);
      el("pFCP", oc, c.pFCP, i2);
      el("vFCP", oc, c.vFCP, i3);
    }
  };
  auto blocoFCPST = [&](int oc = 1) {
    if (v >= 4.00 && algum({c.vBCFCPST, c.pFCPST, c.vFCPST})) {
      el("vBCFCPST", oc, c.vBCFCPST);
      el("pFCPST", oc, c.pFCPST);
      el("vFCPST", oc, c.vFCPST);
    }
  };
  auto blocoFCPDif = [&]() {
    if (v >= 4.00 && algum({c.pFCPDif, c.vFCPDif, c.vFCPEfet})) {
      el("pFCPDif", 1, c.pFCPDif);
      el("vFCPDif", 1, c.vFCPDif);
      el("vFCPEfet", 0, c.vFCPEfet);
    }
  };
  auto blocoST = [&](bool mvaDe2 = false) {
    str("N18", "modBCST", 1, 1, 1, ModBCSTToStr(c.modBCST), "Modalidade de determinação da BC do ICMS ST");
    if (mvaDe2)
      Campo(g, tcDe2, "N19", "pMVAST", 1, 5, 0, d(c.pMVAST), "Percentual da margem de valor Adicionado do ICMS ST");
    else
      el("pMVAST", 0, c.pMVAST);
    el("pRedBCST", 0, c.pRedBCST);
    el("vBCST", 1, c.vBCST);
    el("pICMSST", 1, c.pICMSST);
    el("vICMSST", 1, c.vICMSST);
  };
  auto blocoPartilha = [&](bool membro) {
    if (!c.UFST.isEmpty() || c.pBCOp != Currency() || membro) {
      el("pBCOp", 1, c.pBCOp);
      str("N24", "UFST", 2, 2, 1, c.UFST, "UF para qual é devido o ICMS ST");
    }
  };
  auto blocoDeson = [&](bool condicao, const char *i1 = "N27a", const char *i2 = "N28", const char *i3 = "N28b") {
    if (c.vICMSDeson > Currency() && condicao) {
      el("vICMSDeson", 1, c.vICMSDeson, i1);
      str(i2, "motDesICMS", 1, 2, 1, MotDesICMSToStr(c.motDesICMS), "Motivo da desoneração do ICMS");
      if (v >= 4.00) str(i3, "indDeduzDeson", 1, 1, 0, pcn::TIndicadorExToStr(c.indDeduzDeson), "");
    }
  };
  auto blocoSTDeson = [&]() {
    if (v >= 4.00 && c.vICMSSTDeson > Currency()) {
      el("vICMSSTDeson", 1, c.vICMSSTDeson);
      str("N33b", "motDesICMSST", 1, 2, 1, MotDesICMSToStr(c.motDesICMSST), "Motivo da desoneração do ICMS- ST");
    }
  };
  auto blocoSTRet = [&](const char *idPST = "N26.1") {
    if (algum({c.vBCSTRet, c.pST, c.vICMSSubstituto, c.vICMSSTRet}) || f938) {
      el("vBCSTRet", 1, c.vBCSTRet);
      if (v >= 4.00) {
        el("pST", 1, c.pST, idPST);
        el("vICMSSubstituto", f938 ? 1 : 0, c.vICMSSubstituto);
      }
      el("vICMSSTRet", 1, c.vICMSSTRet);
    }
  };
  auto blocoFCPSTRet = [&]() {
    if (v >= 4.00 && algum({c.vBCFCPSTRet, c.pFCPSTRet, c.vFCPSTRet})) {
      el("vBCFCPSTRet", 1, c.vBCFCPSTRet, "N27a");
      el("pFCPSTRet", 1, c.pFCPSTRet, "N27b");
      el("vFCPSTRet", 1, c.vFCPSTRet, "N27d");
    }
  };
  auto blocoEfet = [&]() {
    if (algum({c.pRedBCEfet, c.vBCEfet, c.pICMSEfet, c.vICMSEfet}) || f906) {
      el("pRedBCEfet", 1, c.pRedBCEfet);
      el("vBCEfet", 1, c.vBCEfet);
      el("pICMSEfet", 1, c.pICMSEfet);
      el("vICMSEfet", 1, c.vICMSEfet);
    }
  };
  auto blocoSN = [&]() {
    el("pCredSN", 1, c.pCredSN);
    el("vCredICMSSN", 1, c.vCredICMSSN);
  };
  auto variante = [&](const QString &nome) { g = Icms->AddChild(nome); };

  // Monophasic fuel: chosen by CST whatever the regime.
  switch (c.CST) {
  case cst02:
    variante(QStringLiteral("ICMS02"));
    origCST();
    el("qBCMono", 1, c.qBCMono, nullptr, tcDe4, 15);
    el("adRemICMS", 1, c.adRemICMS, nullptr, tcDe4, 7);
    el("vICMSMono", 1, c.vICMSMono);
    return;
  case cst15:
    variante(QStringLiteral("ICMS15"));
    origCST();
    el("qBCMono", 1, c.qBCMono, nullptr, tcDe4, 15);
    el("adRemICMS", 1, c.adRemICMS, nullptr, tcDe4, 7);
    el("vICMSMono", 1, c.vICMSMono);
    el("qBCMonoReten", 1, c.qBCMonoReten, nullptr, tcDe4, 15);
    el("adRemICMSReten", 1, c.adRemICMSReten, nullptr, tcDe4, 7);
    el("vICMSMonoReten", 1, c.vICMSMonoReten);
    if (c.qBCMono != Currency()) {
      el("pRedAdRem", 1, c.pRedAdRem, nullptr, tcDe2, 5);
      str("N33b", "motRedAdRem", 1, 1, 1, MotRedAdRemToStr(c.motRedAdRem), "Motivo da redução do adrem");
    }
    return;
  case cst53: {
    variante(QStringLiteral("ICMS53"));
    origCST();
    el("qBCMono", 1, c.qBCMono, nullptr, tcDe4, 15);
    el("adRemICMS", 0, c.adRemICMS, nullptr, tcDe4, 7);
    el("vICMSMonoOp", 0, c.vICMSMonoOp);
    const TVORuTipoCampo formatoAliq = c.pDif == Currency(100) ? tcDe2 : tcDe4;
    Campo(g, formatoAliq, "N15", "pDif", 1, 7, 0, d(c.pDif), "Percentual do diferimento");
    el("vICMSMonoDif", 0, c.vICMSMonoDif);
    el("vICMSMono", 0, c.vICMSMono, "N39");
    return;
  }
  case cst61:
    variante(QStringLiteral("ICMS61"));
    origCST();
    el("qBCMonoRet", 1, c.qBCMonoRet, nullptr, tcDe4, 15);
    el("adRemICMSRet", 1, c.adRemICMSRet, nullptr, tcDe4, 7);
    el("vICMSMonoRet", 1, c.vICMSMonoRet);
    return;
  default:
    break;
  }

  const TpcnCRT crt = NFe.Emit.CRT;
  if (crt == crtSimplesNacional || crt == crtMEI) {
    variante(QStringLiteral("ICMSSN") + CSOSNIcmsToGrupoICMSSN(c.CSOSN));
    const bool origOpcional =
        c.CSOSN == csosn102 || c.CSOSN == csosn103 || c.CSOSN == csosn300 || c.CSOSN == csosn400 || c.CSOSN == csosn900;
    str("N11", "orig", 1, 1, origOpcional ? 0 : 1, OrigemMercadoriaToStr(c.orig), "Origem da mercadoria");
    str("N12a", "CSOSN", 3, 3, 1, CSOSNIcmsToStr(c.CSOSN), "Código de Situação da Operação – Simples Nacional");
    switch (c.CSOSN) {
    case csosn101:
      blocoSN();
      break;
    case csosn201:
      blocoST();
      blocoFCPST();
      blocoSN();
      break;
    case csosn202:
    case csosn203:
      blocoST();
      blocoFCPST();
      break;
    case csosn500:
      blocoSTRet();
      if (v >= 4.00) {
        blocoFCPSTRet();
        blocoEfet();
      }
      break;
    case csosn900:
      if (c.vBC > Currency() || c.vICMS > Currency()) {
        modBC();
        el("vBC", 1, c.vBC);
        el("pRedBC", 0, c.pRedBC);
        el("pICMS", 1, c.pICMS);
        el("vICMS", 1, c.vICMS);
      }
      if (c.vBCST > Currency() || c.vICMSST > Currency()) blocoST();
      blocoFCPST();
      if (c.pCredSN > Currency()) blocoSN();
      break;
    default:
      break;
    }
    return;
  }
  if (crt != crtSimplesExcessoReceita && crt != crtRegimeNormal) return;

  switch (c.CST) {
  case cst00:
    variante(QStringLiteral("ICMS00"));
    origCST();
    modBC();
    el("vBC", 1, c.vBC);
    el("pICMS", 1, c.pICMS);
    el("vICMS", 1, c.vICMS);
    if (v >= 4.00 && (c.pFCP > Currency() || c.vFCP > Currency())) {
      el("pFCP", 1, c.pFCP);
      el("vFCP", 1, c.vFCP);
    }
    break;
  case cst10:
  case cstPart10: {
    const bool part = c.CST == cstPart10;
    variante(part ? QStringLiteral("ICMSPart") : QStringLiteral("ICMS10"));
    origCST();
    modBC();
    el("vBC", 1, c.vBC);
    if (!c.UFST.isEmpty() || c.pBCOp != Currency() || part)
      Campo(g, tcDe2, "N14", "pRedBC", 1, 5, 0, d(c.pRedBC), "Percentual da Redução de BC");
    el("pICMS", 1, c.pICMS);
    el("vICMS", 1, c.vICMS);
    blocoFCP();
    blocoST();
    blocoFCPST();
    blocoPartilha(part);
    blocoSTDeson();
    if (part) blocoDeson(v >= 4.00);
    break;
  }
  case cst20:
  case cstPart20:
    // Sharing CST 20 has no group of its own: it is written as ICMS20.
    variante(QStringLiteral("ICMS20"));
    origCST();
    modBC();
    el("pRedBC", 1, c.pRedBC);
    el("vBC", 1, c.vBC);
    el("pICMS", 1, c.pICMS);
    el("vICMS", 1, c.vICMS);
    blocoFCP();
    blocoDeson(c.CST == cst20 ? v >= 3.10 : v >= 4.00);
    break;
  case cst30:
    variante(QStringLiteral("ICMS30"));
    origCST();
    blocoST();
    blocoFCPST();
    blocoDeson(v >= 3.10);
    break;
  case cst40:
  case cst41:
  case cst50:
    variante(QStringLiteral("ICMS40"));
    origCST();
    if (v >= 3.10) {
      blocoDeson(true, "N13a", "N13b", "N13c");
    } else {
      el("vICMS", 0, c.vICMS);
      if (c.vICMS > Currency())
        str("N28", "motDesICMS", 1, 1, 0, MotDesICMSToStr(c.motDesICMS), "Motivo da desoneração do ICMS");
    }
    break;
  case cst51: {
    variante(QStringLiteral("ICMS51"));
    origCST();
    const int oc = (NFe.Ide.cUF == 33 || NFe.Ide.cUF == 35 || NFe.Ide.cUF == 41) ? 1 : 0;
    if (c.modBC != dbiNenhum)
      str("N13", "modBC", 1, 1, oc, ModBCToStr(c.modBC), "Modalidade de determinação da BC do ICMS");
    el("pRedBC", oc, c.pRedBC);
    str("N14a", "cBenefRBC", 8, 10, 0, c.cBenefRBC,
        "Código de Benefício Fiscal na UF aplicado ao item quando houver RBC.");
    el("vBC", oc, c.vBC);
    el("pICMS", oc, c.pICMS);
    el("vICMSOp", oc, c.vICMSOp);
    el("pDif", oc, c.pDif);
    el("vICMSDif", oc, c.vICMSDif);
    el("vICMS", oc, c.vICMS);
    blocoFCP();
    blocoFCPDif();
    break;
  }
  case cst60:
  case cstRep60:
    if (c.CST == cstRep60 && v >= 4.00) {
      variante(QStringLiteral("ICMSST"));
      goto icmsST;
    }
    variante(QStringLiteral("ICMS60"));
    origCST();
    if (c.CST == cstRep60) goto corpoST;
    if (v >= 2.00) {
      blocoSTRet();
      if (v >= 4.00) {
        blocoFCPSTRet();
        blocoEfet();
      }
    } else {
      el("vBCST", 1, c.vBCST);
      el("vICMSST", 1, c.vICMSST);
    }
    break;
  case cst70:
    variante(QStringLiteral("ICMS70"));
    origCST();
    modBC();
    el("pRedBC", 1, c.pRedBC);
    el("vBC", 1, c.vBC);
    el("pICMS", 1, c.pICMS);
    el("vICMS", 1, c.vICMS);
    blocoFCP(1, "N23a", "N23b", "N23d");
    blocoST();
    blocoFCPST();
    blocoDeson(v >= 3.00);
    blocoSTDeson();
    break;
  case cst90:
  case cstPart90: {
    const bool part = c.CST == cstPart90;
    variante(part ? QStringLiteral("ICMSPart") : QStringLiteral("ICMS90"));
    origCST();
    if (c.vBC > Currency() || c.vICMS > Currency()) {
      modBC();
      el("vBC", 1, c.vBC);
      el("pRedBC", 0, c.pRedBC);
      str("N14a", "cBenefRBC", 8, 10, 0, c.cBenefRBC,
          "Código de Benefício Fiscal na UF aplicado ao item quando houver RBC.");
      el("pICMS", 1, c.pICMS);
      if (!part && v >= 4.00 && algum({c.vICMSOp, c.pDif, c.vICMSDif})) {
        el("vICMSOp", 1, c.vICMSOp, "N16b");
        el("pDif", 1, c.pDif, "N16c");
        el("vICMSDif", 1, c.vICMSDif, "N16d");
      }
      el("vICMS", 1, c.vICMS);
    }
    if (!part) blocoFCP(0);
    blocoFCPDif();
    if (algum({c.vBCST, c.vICMSST, c.pICMSST})) blocoST(true);
    if (!part) blocoFCPST(0);
    blocoDeson(v >= 3.10);
    blocoPartilha(part);
    if (!part) blocoSTDeson();
    break;
  }
  case cstRep41:
    variante(QStringLiteral("ICMSST"));
  icmsST:
    origCST();
  corpoST:
    Campo(g, tcDe2, "N26", "vBCSTRet", 1, 15, 1, d(c.vBCSTRet), "BC do ICMS ST retido");
    if (v >= 4.00) {
      el("pST", f938 ? 1 : 0, c.pST, "N26a");
      el("vICMSSubstituto", f938 ? 1 : 0, c.vICMSSubstituto);
    }
    el("vICMSSTRet", 1, c.vICMSSTRet);
    if (algum({c.vBCFCPSTRet, c.pFCPSTRet, c.vFCPSTRet})) {
      Campo(g, tcDe2, "N27a", "vBCFCPSTRet", 1, 15, 0, d(c.vBCFCPSTRet), "Valor da Base de Cálculo do FCP");
      Campo(g, FormatoValor4ou2, "N27b", "pFCPSTRet", 1, rmax, 0, d(c.pFCPSTRet),
            "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
      Campo(g, tcDe2, "N27c", "vFCPSTRet", 1, 15, 0, d(c.vFCPSTRet),
            "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
    }
    el("vBCSTDest", 1, c.vBCSTDest);
    el("vICMSSTDest", 1, c.vICMSSTDest);
    blocoEfet();
    break;
  case cst80:
  case cst81:
    variante(QStringLiteral("ICMS") + CSTIcmsToStr(c.CST));
    origCST();
    break;
  default:
    variante(QStringLiteral("ICMS"));
    origCST();
    break;
  }
}

TNFeXmlWriter::No TNFeXmlWriter::GerarICMSUFDest(int Index) {
  const TICMSUFDest &u = NFe.Det.Items(Index).Imposto.ICMSUFDest;
  const int taxa = pUsar_tcDe4 ? 7 : 5;
  auto no = CreateElement(QStringLiteral("ICMSUFDest"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcDe2, "NA03", "vBCUFDest", 1, 15, 1, d(u.vBCUFDest), "Valor da BC do ICMS na UF do destinatário");
  if (NFe.infNFe.Versao >= 4.00)
    Campo(n, tcDe2, "NA04", "vBCFCPUFDest", 1, 15, 1, d(u.vBCFCPUFDest), "Valor da BC do ICMS na UF do destinatário");
  Campo(n, FormatoValor4ou2, "NA05", "pFCPUFDest", 1, taxa, 1, d(u.pFCPUFDest),
        "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza");
  Campo(n, FormatoValor4ou2, "NA07", "pICMSUFDest", 1, taxa, 1, d(u.pICMSUFDest),
        "Alíquota interna da UF do destinatário");
  Campo(n, tcDe2, "NA09", "pICMSInter", 1, 5, 1, d(u.pICMSInter), "Alíquota interestadual das UF envolvidas");
  Campo(n, FormatoValor4ou2, "NA11", "pICMSInterPart", 1, taxa, 1, d(u.pICMSInterPart),
        "Percentual provisório de partilha entre os Estados");
  Campo(n, tcDe2, "NA13", "vFCPUFDest", 1, 15, 1, d(u.vFCPUFDest),
        "Valor do ICMS realtivo ao Fundo de Combate à Pobreza");
  Campo(n, tcDe2, "NA15", "vICMSUFDest", 1, 15, 1, d(u.vICMSUFDest),
        "Valor do ICMS de partilha para a UF do destinatário");
  Campo(n, tcDe2, "NA17", "vICMSUFRemet", 1, 15, 1, d(u.vICMSUFRemet),
        "Valor do ICMS de partilha para a UF do remetente");
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarIPI(int Index) {
  if (NFe.Ide.modelo != 55) return nullptr;
  TIPI &ipi = NFe.Det.Items(Index).Imposto.IPI;
  const bool naoTributado = ipi.CST != ipi00 && ipi.CST != ipi49 && ipi.CST != ipi50 && ipi.CST != ipi99;
  if (!Opcoes().GerarTagIPIparaNaoTributado && naoTributado) return nullptr;
  if (ipi.cEnq.trimmed().isEmpty() && ipi.CST == ipi00 && ipi.vBC == Currency() && ipi.qUnid == Currency() &&
      ipi.vUnid == Currency() && ipi.pIPI == Currency() && ipi.vIPI == Currency())
    return nullptr;
  auto no = CreateElement(QStringLiteral("IPI"));
  TVORuXmlNode *n = no.get();
  if (NFe.infNFe.Versao < 4.00)
    Campo(n, tcStr, "O02", "clEnq", 1, 5, 0, ipi.clEnq, "Classe de enquadramento do IPI para Cigarros e Bebidas");
  Campo(n, tcStr, "O03", "CNPJProd", 14, 14, 0, ipi.CNPJProd,
        "CNPJ do produtor da mercadoria, quando diferente do emitente");
  Campo(n, tcStr, "O04", "cSelo", 1, 60, 0, ipi.cSelo, "Código do selo");
  Campo(n, tcInt, "O05", "qSelo", 1, 12, 0, ipi.qSelo, "Quantidade de selo de controle");
  if (ipi.cEnq.trimmed().isEmpty()) ipi.cEnq = QStringLiteral("999");
  Campo(n, tcStr, "O06", "cEnq", 3, 3, 1, ipi.cEnq, "Código de Enquadramento Legal do IPI");
  if (naoTributado) {
    TVORuXmlNode *g = n->AddChild(QStringLiteral("IPINT"));
    Campo(g, tcStr, "O09", "CST", 2, 2, 1, TpcnCstIpiToStr(ipi.CST), "Código da situação tributária ");
    return no;
  }
  const bool unidade = ipi.vUnid + ipi.qUnid > Currency();
  if (ipi.pIPI + ipi.vBC > Currency() && unidade)
    wAlerta(QStringLiteral("O07"), QStringLiteral("IPITrib"), QStringLiteral("IPI Tributável"),
            QStringLiteral("As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>"));
  TVORuXmlNode *g = n->AddChild(QStringLiteral("IPITrib"));
  Campo(g, tcStr, "O09", "CST", 2, 2, 1, TpcnCstIpiToStr(ipi.CST), "Código da situação tributária ");
  if (unidade) {
    Campo(g, tcDe4, "O11", "qUnid", 1, 16, 1, d(ipi.qUnid),
          "Quantidade total na unidade padrão para tributação (somente para os produtos tributados por unidade)");
    Campo(g, tcDe4, "O12", "vUnid", 1, 15, 1, d(ipi.vUnid), "Valor por Unidade Tributável");
  } else {
    Campo(g, tcDe2, "O10", "vBC", 1, 15, 1, d(ipi.vBC), "Valor da BC do ICMS");
    Campo(g, FormatoValor4ou2, "O13", "pIPI", 1, pUsar_tcDe4 ? 7 : 5, 1, d(ipi.pIPI), "Alíquota do IPI");
  }
  Campo(g, tcDe2, "O14", "vIPI", 1, 15, 1, d(ipi.vIPI), "Valor do Imposto sobre Produtos Industrializados");
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarII(int Index) {
  const TDetCollectionItem &det = NFe.Det.Items(Index);
  const TII &ii = det.Imposto.II;
  const bool importacao = OnlyNumber(det.Prod.CFOP).startsWith(QLatin1Char('3'));
  if (ii.vBc <= Currency() && ii.vDespAdu <= Currency() && ii.vII <= Currency() && ii.vIOF <= Currency() && !importacao)
    return nullptr;
  auto no = CreateElement(QStringLiteral("II"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcDe2, "P02", "vBC", 1, 15, 1, d(ii.vBc), "Valor da BC do ICMS");
  Campo(n, tcDe2, "P03", "vDespAdu", 1, 15, 1, d(ii.vDespAdu), "Valor das despesas aduaneiras");
  Campo(n, tcDe2, "P04", "vII", 1, 15, 1, d(ii.vII), "Valor do Imposto de Importação");
  Campo(n, tcDe2, "P04", "vIOF", 1, 15, 1, d(ii.vIOF), "Valor do Imposto sobre operações Financeiras");
  return no;
}

namespace {

// PIS and COFINS are twins: names, IDs and descriptions differ.
struct Gemeos {
  const char *grupo;  // PIS / COFINS
  const char *taxa;   // pPIS / pCOFINS
  const char *valor;  // vPIS / vCOFINS
  const char *ids[6]; // CST, vBC, taxa, qBCProd, vAliqProd, valor
  const char *descTaxa;
  const char *descValor;
  const char *idOutr;
};

const Gemeos kPIS{
    "PIS",          "pPIS", "vPIS", {"Q06", "Q07", "Q08", "Q10", "Q11", "Q09"}, "Alíquota do PIS (em percentual)",
    "Valor do PIS", "Q05"};
const Gemeos kCOFINS{"COFINS",
                     "pCOFINS",
                     "vCOFINS",
                     {"S06", "S07", "S08", "S09", "S10", "S11"},
                     "Alíquota da COFINS (em percentual)",
                     "Valor do COFINS",
                     "S05"};

} // namespace

static TNFeXmlWriter::No gerarPISCOFINS(TNFeXmlWriter &w, const Gemeos &g, int CST, const QString &cstTexto,
                                        const Currency &vBC, const Currency &taxa, const Currency &valor,
                                        const Currency &qBCProd, const Currency &vAliqProd, bool nfe,
                                        TVORuTipoCampo formatoTaxa, int maxTaxa) {
  const int codigo = cstTexto.toInt();
  const bool semValores = vBC == Currency() && taxa == Currency() && valor == Currency() && qBCProd == Currency() &&
                          vAliqProd == Currency();
  const bool ntOuOutr = (codigo >= 4 && codigo <= 9) || codigo == 49 || codigo == 99;
  if (!nfe && semValores && !ntOuOutr) return nullptr;
  Q_UNUSED(CST);
  auto no = w.CreateElement(TextoFixo(g.grupo));
  auto campo = [&](TVORuXmlNode *p, TVORuTipoCampo t, int i, const char *tag, int mn, int mx, const QVariant &val,
                   const char *desc) {
    w.Campo(p, t, g.ids[i], tag, mn, mx, 1, val, desc);
  };
  QString filho;
  if (codigo == 1 || codigo == 2)
    filho = QStringLiteral("Aliq");
  else if (codigo == 3)
    filho = QStringLiteral("Qtde");
  else if (codigo >= 4 && codigo <= 9)
    filho = QStringLiteral("NT");
  else
    filho = QStringLiteral("Outr");
  TVORuXmlNode *c = no->AddChild(QString::fromUtf8(g.grupo) + filho);
  campo(c, tcStr, 0, "CST", 2, 2, cstTexto, "Código da situação tributária ");
  auto formaValor = [&]() {
    campo(c, tcDe2, 1, "vBC", 1, 15, vBC.toDouble(), "Valor da BC do ICMS");
    campo(c, formatoTaxa, 2, g.taxa, 1, maxTaxa, taxa.toDouble(), g.descTaxa);
  };
  auto formaQtde = [&]() {
    campo(c, tcDe4, 3, "qBCProd", 1, 16, qBCProd.toDouble(), "BC da CIDE");
    campo(c, tcDe4, 4, "vAliqProd", 1, 15, vAliqProd.toDouble(), "Valor da alíquota (em reais)");
  };
  if (filho == QLatin1String("Aliq")) {
    formaValor();
  } else if (filho == QLatin1String("Qtde")) {
    formaQtde();
  } else if (filho == QLatin1String("NT")) {
    return no;
  } else {
    const bool qtde = vAliqProd + qBCProd > Currency();
    if (taxa + vBC > Currency() && qtde)
      w.wAlerta(QString::fromUtf8(g.idOutr), QString::fromUtf8(g.grupo) + QStringLiteral("Outr"),
                QStringLiteral("Grupo PIS outras operações"),
                QStringLiteral("As TAG <vBC> e <") + QString::fromUtf8(g.taxa) +
                    QStringLiteral("> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"));
    if (qtde)
      formaQtde();
    else
      formaValor();
  }
  campo(c, tcDe2, 5, g.valor, 1, 15, valor.toDouble(), g.descValor);
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarPIS(int Index) {
  const TPIS &p = NFe.Det.Items(Index).Imposto.PIS;
  return gerarPISCOFINS(*this, kPIS, p.CST, CSTPisDFeToStr(p.CST), p.vBC, p.pPIS, p.vPIS, p.qBCProd, p.vAliqProd,
                        NFe.Ide.modelo == 55, FormatoValor4ou2, pUsar_tcDe4 ? 7 : 5);
}

TNFeXmlWriter::No TNFeXmlWriter::GerarCOFINS(int Index) {
  const TCOFINS &p = NFe.Det.Items(Index).Imposto.COFINS;
  return gerarPISCOFINS(*this, kCOFINS, p.CST, CSTCofinsDFeToStr(p.CST), p.vBC, p.pCOFINS, p.vCOFINS, p.qBCProd,
                        p.vAliqProd, NFe.Ide.modelo == 55, FormatoValor4ou2, pUsar_tcDe4 ? 7 : 5);
}

TNFeXmlWriter::No TNFeXmlWriter::GerarPISST(int Index) {
  const TPISST &p = NFe.Det.Items(Index).Imposto.PISST;
  if (p.vBc <= Currency() && p.pPis <= Currency() && p.qBCProd <= Currency() && p.vAliqProd <= Currency() &&
      p.vPIS <= Currency())
    return nullptr;
  const bool qtde = p.vAliqProd + p.qBCProd > Currency();
  const bool valor = p.pPis + p.vBc > Currency();
  if (valor && qtde)
    wAlerta(QStringLiteral("R01"), QStringLiteral("PISST"), QStringLiteral("Grupo PIS outras operações"),
            QStringLiteral(
                "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"));
  if (!qtde && !valor) return nullptr;
  auto no = CreateElement(QStringLiteral("PISST"));
  TVORuXmlNode *n = no.get();
  if (qtde) {
    Campo(n, tcDe4, "R04", "qBCProd", 1, 16, 1, d(p.qBCProd), "BC da CIDE");
    Campo(n, tcDe4, "R05", "vAliqProd", 1, 15, 1, d(p.vAliqProd), "Valor da alíquota (em reais)");
  } else {
    Campo(n, tcDe2, "R02", "vBC", 1, 15, 1, d(p.vBc), "Valor da BC do ICMS");
    Campo(n, FormatoValor4ou2, "R03", "pPIS", 1, pUsar_tcDe4 ? 7 : 5, 1, d(p.pPis), "Alíquota do PIS (em percentual)");
  }
  Campo(n, tcDe2, "R06", "vPIS", 1, 15, 1, d(p.vPIS), "Valor do PIS");
  if (NFe.infNFe.Versao >= 4.00 && p.indSomaPISST != ispNenhum)
    Campo(n, tcStr, "R07", "indSomaPISST", 1, 1, 1, IndSomaPISSTToStr(p.indSomaPISST),
          "Indica se o valor do PIS ST compõe o valor total da NF-e");
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarCOFINSST(int Index) {
  const TCOFINSST &p = NFe.Det.Items(Index).Imposto.COFINSST;
  if (p.vBC <= Currency() && p.pCOFINS <= Currency() && p.qBCProd <= Currency() && p.vAliqProd <= Currency() &&
      p.vCOFINS <= Currency())
    return nullptr;
  const bool qtde = p.vAliqProd + p.qBCProd > Currency();
  const bool valor = p.pCOFINS + p.vBC > Currency();
  if (valor && qtde)
    wAlerta(QStringLiteral("T01"), QStringLiteral("COFINSST"),
            QStringLiteral("Grupo de COFINS Substituição Tributária"),
            QStringLiteral(
                "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"));
  if (!qtde && !valor) return nullptr;
  auto no = CreateElement(QStringLiteral("COFINSST"));
  TVORuXmlNode *n = no.get();
  if (qtde) {
    Campo(n, tcDe4, "T04", "qBCProd", 1, 16, 1, d(p.qBCProd), "BC da CIDE");
    Campo(n, tcDe4, "T05", "vAliqProd", 1, 15, 1, d(p.vAliqProd), "Valor da alíquota (em reais)");
  } else {
    Campo(n, tcDe2, "T02", "vBC", 1, 15, 1, d(p.vBC), "Valor da BC do ICMS");
    Campo(n, FormatoValor4ou2, "T03", "pCOFINS", 1, pUsar_tcDe4 ? 7 : 5, 1, d(p.pCOFINS),
          "Alíquota da COFINS (em percentual)");
  }
  Campo(n, tcDe2, "T06", "vCOFINS", 1, 15, 1, d(p.vCOFINS), "Valor do COFINS");
  if (NFe.infNFe.Versao >= 4.00 && p.indSomaCOFINSST != iscNenhum)
    Campo(n, tcStr, "T07", "indSomaCOFINSST", 1, 1, 1, IndSomaCOFINSSTToStr(p.indSomaCOFINSST),
          "Indica se o valor da COFINS ST compõe o valor total da NF-e");
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarISSQN(int Index) {
  const TISSQN &s = NFe.Det.Items(Index).Imposto.ISSQN;
  const double v = NFe.infNFe.Versao;
  if (s.vBC <= Currency() && s.vAliq <= Currency() && s.vISSQN <= Currency() && s.cMunFG <= 0 && s.cListServ.isEmpty())
    return nullptr;
  auto no = CreateElement(QStringLiteral("ISSQN"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcDe2, "U02", "vBC", 1, 15, 1, d(s.vBC), "Valor da Base de Cálculo do ISSQN");
  Campo(n, FormatoValor4ou2, "U03", "vAliq", 1, pUsar_tcDe4 ? 7 : 5, 1, d(s.vAliq), "Alíquota");
  Campo(n, tcDe2, "U04", "vISSQN", 1, 15, 1, d(s.vISSQN), "Valor do Imposto sobre Serviço de Qualquer Natureza");
  Campo(n, tcInt, "U05", "cMunFG", 7, 7, 1, s.cMunFG, "Código do Município FG");
  if (!ValidarCodigoMunicipio(s.cMunFG))
    wAlerta(QStringLiteral("U05"), QStringLiteral("cMunFG"), QStringLiteral("Código do Município FG"),
            ERR_MSG_INVALIDO());
  QString codigo;
  if (v >= 3.10) {
    Campo(n, tcStr, "U06", "cListServ", 5, 5, 1, s.cListServ, "Lista Prestação de Serviços");
    codigo = s.cListServ.mid(0, 2) + s.cListServ.mid(3, 2);
  } else {
    Campo(n, tcStr, "U06", "cListServ", 3, 4, 1, s.cListServ, "Lista Prestação de Serviços");
    codigo = s.cListServ;
  }
  if (Opcoes().ValidarListaServicos && !s.cListServ.isEmpty() && !ValidarItemListaServicos(codigo.toInt()))
    wAlerta(QStringLiteral("U06"), QStringLiteral("cListServ"), QStringLiteral("Lista Prestação de Serviços"),
            ERR_MSG_INVALIDO());
  if (v >= 2.00 && v < 3.00)
    Campo(n, tcStr, "U07", "cSitTrib", 1, 1, 1, CSitTribToStr(s.cSitTrib), "Código de Tributação do ISSQN");
  if (v < 3.10) return no;
  Campo(n, tcDe2, "U07", "vDeducao", 1, 15, 0, d(s.vDeducao), "Valor da Dedução");
  Campo(n, tcDe2, "U08", "vOutro", 1, 15, 0, d(s.vOutro), "Valor Outras Deduções");
  Campo(n, tcDe2, "U09", "vDescIncond", 1, 15, 0, d(s.vDescIncond), "Valor Desconto Incondicionado");
  Campo(n, tcDe2, "U10", "vDescCond", 1, 15, 0, d(s.vDescCond), "Valor Desconto Condicionado");
  Campo(n, tcDe2, "U12", "vISSRet", 1, 15, 0, d(s.vISSRet), "Valor Retenção ISS");
  Campo(n, tcStr, "U13", "indISS", 1, 1, 1, IndISSToStr(s.indISS), "Indicador da Exigibilidade do ISS");
  Campo(n, tcStr, "U14", "cServico", 1, 20, 0, s.cServico, "Código do Serviço");
  Campo(n, tcInt, "U15", "cMun", 1, 7, 0, s.cMun, "Código IBGE do município");
  Campo(n, tcInt, "U16", "cPais", 1, 4, 0, s.cPais, "Código do País");
  Campo(n, tcStr, "U17", "nProcesso", 1, 30, 0, s.nProcesso, "Número do Processo");
  Campo(n, tcStr, "U18", "indIncentivo", 1, 1, 1, indIncentivoToStr(s.indIncentivo), "Indicador de Incentivo Fiscal");
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarImpostoDevol(int Index) {
  const TDetCollectionItem &det = NFe.Det.Items(Index);
  auto no = CreateElement(QStringLiteral("impostoDevol"));
  Campo(no.get(), tcDe2, "U51", "pDevol", 1, 5, 1, d(det.pDevol), "Percentual da Mercadoria Devolvida");
  TVORuXmlNode *ipi = no->AddChild(QStringLiteral("IPI"));
  Campo(ipi, tcDe2, "U61", "vIPIDevol", 1, 15, 1, d(det.vIPIDevol), "Valor do IPI Devolvido");
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarObsItem(int Index) {
  const TDetCollectionItem &det = NFe.Det.Items(Index);
  if (det.obsCont.xTexto.isEmpty() && det.obsFisco.xTexto.isEmpty()) return nullptr;
  auto no = CreateElement(QStringLiteral("obsItem"));
  auto obs = [&](const TobsItem &o, const char *nome, const char *id, const char *idTexto) {
    if (o.xTexto.isEmpty()) return;
    TVORuXmlNode *g = no->AddChild(QString::fromUtf8(nome));
    g->SetAttribute(QStringLiteral("xCampo"), o.xCampo);
    if (o.xCampo.trimmed().size() > 20)
      wAlerta(QString::fromUtf8(id), QStringLiteral("xCampo"), QStringLiteral("Identificação do Campo"),
              ERR_MSG_MAIOR());
    if (o.xCampo.trimmed().isEmpty())
      wAlerta(QString::fromUtf8(id), QStringLiteral("xCampo"), QStringLiteral("Identificação do Campo"),
              ERR_MSG_VAZIO());
    Campo(g, tcStr, idTexto, "xTexto", 1, 60, 1, o.xTexto, "Conteúdo do Campo");
  };
  obs(det.obsCont, "obsCont", "VA03", "VA04");
  obs(det.obsFisco, "obsFisco", "VA06", "VA07");
  return no;
}

// ---------------------------------------------------------------- tax reform, item level

TNFeXmlWriter::No TNFeXmlWriter::GerarIS(const TgIS &s) {
  auto no = CreateElement(QStringLiteral("IS"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcStr, "UB03", "CSTIS", 3, 3, 1, s.CSTIS, "Código da situação tributária ");
  Campo(n, tcStr, "UB04", "cClassTribIS", 6, 6, 1, s.cClassTribIS, "Código de Classificação Tributária do IBS e CBS");
  Campo(n, tcDe2, "UB06", "vBCIS", 1, 15, 1, s.vBCIS, "Valor da Base de Cálculo do Imposto Seletivo");
  Campo(n, tcDe2, "UB07", "pIS", 1, 5, 1, s.pIS, "Alíquota do Imposto Seletivo");
  Campo(n, tcDe2, "UB08", "adRemIS", 1, 5, 0, s.adRemIS, "Alíquota específica por unidade de medida apropriada");
  if (!s.uTrib.isEmpty() || s.qTrib > 0) {
    Campo(n, tcStr, "UB09", "uTrib", 1, 6, 1, s.uTrib, "Unidade Tributável");
    Campo(n, tcDe4, "UB10", "qTrib", 1, 15, 0, s.qTrib, "Quantidade Tributável");
  }
  Campo(n, tcDe2, "UB11", "vIS", 1, 15, 1, s.vIS, "Valor do Imposto Seletivo");
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarIBSCBS(const TIBSCBS &s) {
  if (s.CST == cstNenhum || s.cClassTrib.isEmpty()) return nullptr;
  pGerarGrupoIBSCBSTot = true;
  const bool nfe = NFe.Ide.modelo == 55;
  const bool gov = CompraGovernamental();
  auto no = CreateElement(QStringLiteral("IBSCBS"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcStr, "UB12", "CST", 3, 3, 1, CSTIBSCBSToStr(s.CST), "Código da situação tributária ");
  Campo(n, tcStr, "UB13", "cClassTrib", 6, 6, 1, s.cClassTrib, "Código de Classificação Tributária do IBS e CBS");
  if (s.indDoacao == tieSim) Campo(n, tcStr, "#3", "indDoacao", 1, 1, 0, QStringLiteral("1"), "Informar quando doação");

  auto dif = [&](TVORuXmlNode *p, const TgDif &g) {
    if (g.pDif <= 0) return;
    TVORuXmlNode *x = p->AddChild(QStringLiteral("gDif"));
    Campo(x, tcDe4, "UB22", "pDif", 1, 7, 1, g.pDif, "Percentual do diferimento");
    Campo(x, tcDe2, "UB23", "vDif", 1, 15, 1, g.vDif, "Valor do Diferimento");
  };
  auto dev = [&](TVORuXmlNode *p, const TgDevTrib &g) {
    if (g.vDevTrib <= 0) return;
    TVORuXmlNode *x = p->AddChild(QStringLiteral("gDevTrib"));
    Campo(x, tcDe2, "#2", "vDevTrib", 1, 15, 1, g.vDevTrib, "Valor do tributo devolvido");
  };
  auto red = [&](TVORuXmlNode *p, const TgRed &g) {
    if (g.pRedAliq <= 0 && g.pAliqEfet <= 0 && !gov) return;
    TVORuXmlNode *x = p->AddChild(QStringLiteral("gRed"));
    Campo(x, tcDe4, "UB27", "pRedAliq", 1, 7, 1, g.pRedAliq, "Percentual da redução de alíquota");
    Campo(x, tcDe4, "UB28", "pAliqEfet", 1, 7, 1, g.pAliqEfet,
          "Aliquota Efetiva do IBS de competência das UF que será aplicada a Base de Cálculo");
  };
  auto grupoIBSCBS = [&]() {
    const TgIBSCBS &g = s.gIBSCBS;
    TVORuXmlNode *x = n->AddChild(QStringLiteral("gIBSCBS"));
    Campo(x, tcDe2, "UB16", "vBC", 1, 15, 1, g.vBC, "Valor da BC do ICMS");
    TVORuXmlNode *uf = x->AddChild(QStringLiteral("gIBSUF"));
    Campo(uf, tcDe4, "UB18", "pIBSUF", 1, 7, 1, g.gIBSUF.pIBSUF, "Alíquota do IBS de competência das UF");
    dif(uf, g.gIBSUF.gDif);
    dev(uf, g.gIBSUF.gDevTrib);
    red(uf, g.gIBSUF.gRed);
    Campo(uf, tcDe2, "UB35", "vIBSUF", 1, 15, 1, g.gIBSUF.vIBSUF, "Valor do IBS de competência da UF");
    TVORuXmlNode *mun = x->AddChild(QStringLiteral("gIBSMun"));
    Campo(mun, tcDe4, "UB18", "pIBSMun", 1, 7, 1, g.gIBSMun.pIBSMun, "Alíquota do IBS de competência do Município");
    dif(mun, g.gIBSMun.gDif);
    dev(mun, g.gIBSMun.gDevTrib);
    red(mun, g.gIBSMun.gRed);
    Campo(mun, tcDe2, "UB35", "vIBSMun", 1, 15, 1, g.gIBSMun.vIBSMun, "Valor do IBS de competência do Município");
    Campo(x, tcDe2, "UB35", "vIBS", 1, 15, 1, g.vIBS, "Valor da IBS");
    TVORuXmlNode *cbs = x->AddChild(QStringLiteral("gCBS"));
    Campo(cbs, tcDe4, "UB61", "pCBS", 1, 7, 1, g.gCBS.pCBS, "Alíquota da CBS");
    dif(cbs, g.gCBS.gDif);
    dev(cbs, g.gCBS.gDevTrib);
    red(cbs, g.gCBS.gRed);
    const TgALCZFMCBS &z = g.gCBS.gALCZFMCBS;
    if (z.pAliqEfetRegCBS > 0 || z.vTribRegCBS > 0) {
      TVORuXmlNode *zz = cbs->AddChild(QStringLiteral("gALCZFMCBS"));
      Campo(zz, tcStr, "UB66b", "tpALCZFMCBS", 1, 1, 1, tpALCZFMCBSToStr(z.tpALCZFMCBS),
            "Tipo de aplicação da alíquota zero da CBS");
      Campo(zz, tcStr, "UB66c", "nProcSuframa", 8, 12, 0, z.nProcSuframa,
            "Número do processo na Suframa para o item comercializado");
      Campo(zz, tcDe4, "UB66d", "pAliqEfetRegCBS", 1, 7, 1, z.pAliqEfetRegCBS, "Percentual efetivo sem a redução");
      Campo(zz, tcDe2, "UB66e", "vTribRegCBS", 1, 15, 1, z.vTribRegCBS, "Valor efetivo sem a redução");
    }
    Campo(cbs, tcDe2, "UB83", "vCBS", 1, 15, 1, g.gCBS.vCBS, "Valor da CBS");
    if (g.gTribRegular.CSTReg != cstNenhum) {
      const TgTribRegular &r = g.gTribRegular;
      TVORuXmlNode *t = x->AddChild(QStringLiteral("gTribRegular"));
      Campo(t, tcStr, "#56", "CSTReg", 3, 3, 1, CSTIBSCBSToStr(r.CSTReg), "Código da situação tributária ");
      Campo(t, tcStr, "#57", "cClassTribReg", 6, 6, 1, r.cClassTribReg,
            "Código de Classificação Tributária do IBS e CBS");
      Campo(t, tcDe4, "#58", "pAliqEfetRegIBSUF", 1, 7, 1, r.pAliqEfetRegIBSUF, "Valor da alíquota");
      Campo(t, tcDe2, "#59", "vTribRegIBSUF", 1, 15, 1, r.vTribRegIBSUF, "Valor do Tributo");
      Campo(t, tcDe4, "#60", "pAliqEfetRegIBSMun", 1, 7, 1, r.pAliqEfetRegIBSMun, "Valor da alíquota");
      Campo(t, tcDe2, "#61", "vTribRegIBSMun", 1, 15, 1, r.vTribRegIBSMun, "Valor do Tributo");
      Campo(t, tcDe4, "#62", "pAliqEfetRegCBS", 1, 7, 1, r.pAliqEfetRegCBS, "Valor da alíquota");
      Campo(t, tcDe2, "#63", "vTribRegCBS", 1, 15, 1, r.vTribRegCBS, "Valor do Tributo");
    }
    if (gov) {
      const TgTribCompraGov &r = g.gTribCompraGov;
      TVORuXmlNode *t = x->AddChild(QStringLiteral("gTribCompraGov"));
      Campo(t, tcDe4, "#1", "pAliqIBSUF", 1, 7, 1, r.pAliqIBSUF, "Aliquota do IBS UF");
      Campo(t, tcDe2, "#1", "vTribIBSUF", 1, 15, 1, r.vTribIBSUF, "Valor da Tributação do IBS UF");
      Campo(t, tcDe4, "#1", "pAliqIBSMun", 1, 7, 1, r.pAliqIBSMun, "Aliquota do IBS Municipal");
      Campo(t, tcDe2, "#1", "vTribIBSMun", 1, 15, 1, r.vTribIBSMun, "Valor da Tributação do IBS Municipal");
      Campo(t, tcDe4, "#1", "pAliqCBS", 1, 7, 1, r.pAliqCBS, "Aliquota do CBS");
      Campo(t, tcDe2, "#1", "vTribCBS", 1, 15, 1, r.vTribCBS, "Valor da Tributação do CBS");
    }
  };
  auto mono = [&]() {
    const TgIBSCBSMono &m = s.gIBSCBSMono;
    TVORuXmlNode *x = n->AddChild(QStringLiteral("gIBSCBSMono"));
    if (m.gMonoPadrao.adRemIBS > 0 || m.gMonoPadrao.adRemCBS > 0 || m.gMonoPadrao.vIBSMono > 0 ||
        m.gMonoPadrao.vCBSMono > 0) {
      TVORuXmlNode *g = x->AddChild(QStringLiteral("gMonoPadrao"));
      Campo(g, tcDe4, "UB85", "qBCMono", 1, 15, 0, m.gMonoPadrao.qBCMono, "Quantidade tributada");
      Campo(g, tcDe4, "UB86", "adRemIBS", 1, 7, 1, m.gMonoPadrao.adRemIBS, "Alíquota ad rem do IBS");
      Campo(g, tcDe4, "UB87", "adRemCBS", 1, 7, 1, m.gMonoPadrao.adRemCBS, "Alíqutoa ad rem da CBS");
      Campo(g, tcDe2, "UB88", "vIBSMono", 1, 15, 1, m.gMonoPadrao.vIBSMono, "Valor do IBS monofásico");
      Campo(g, tcDe2, "UB89", "vCBSMono", 1, 15, 1, m.gMonoPadrao.vCBSMono, "Valor da CBS monofásica");
    }
    if (m.gMonoReten.adRemIBSReten > 0 || m.gMonoReten.vIBSMonoReten > 0 || m.gMonoReten.adRemCBSReten > 0 ||
        m.gMonoReten.vCBSMonoReten > 0) {
      TVORuXmlNode *g = x->AddChild(QStringLiteral("gMonoReten"));
      Campo(g, tcDe4, "UB91", "qBCMonoReten", 1, 15, 0, m.gMonoReten.qBCMonoReten,
            "Quantidade tributada sujeita a retenção");
      Campo(g, tcDe4, "UB92", "adRemIBSReten", 1, 7, 1, m.gMonoReten.adRemIBSReten,
            "Alíquota ad rem do imposto sujeito a retenção");
      Campo(g, tcDe2, "UB93", "vIBSMonoReten", 1, 15, 1, m.gMonoReten.vIBSMonoReten,
            "Valor do IBS monofásico sujeito a retenção");
      Campo(g, tcDe4, "UB92", "adRemCBSReten", 1, 7, 1, m.gMonoReten.adRemCBSReten,
            "Alíquota ad rem do imposto sujeito a retenção");
      Campo(g, tcDe2, "UB93", "vCBSMonoReten", 1, 15, 1, m.gMonoReten.vCBSMonoReten,
            "Valor do IBS monofásico sujeito a retenção");
    }
    if (m.gMonoRet.adRemIBSRet > 0 || m.gMonoRet.vIBSMonoRet > 0 || m.gMonoRet.adRemCBSRet > 0 ||
        m.gMonoRet.vCBSMonoRet > 0) {
      TVORuXmlNode *g = x->AddChild(QStringLiteral("gMonoRet"));
      Campo(g, tcDe4, "UB91", "qBCMonoRet", 1, 15, 0, m.gMonoRet.qBCMonoRet, "Quantidade tributada sujeita a retenção");
      Campo(g, tcDe4, "UB92", "adRemIBSRet", 1, 7, 1, m.gMonoRet.adRemIBSRet,
            "Alíquota ad rem do imposto sujeito a retenção");
      Campo(g, tcDe2, "UB93", "vIBSMonoRet", 1, 15, 1, m.gMonoRet.vIBSMonoRet,
            "Valor do IBS monofásico sujeito a retenção");
      Campo(g, tcDe4, "UB92", "adRemCBSRet", 1, 7, 1, m.gMonoRet.adRemCBSRet,
            "Alíquota ad rem do imposto sujeito a retenção");
      Campo(g, tcDe2, "UB93", "vCBSMonoRet", 1, 15, 1, m.gMonoRet.vCBSMonoRet,
            "Valor do IBS monofásico sujeito a retenção");
    }
    if (m.gMonoDif.pDifIBS > 0 || m.gMonoDif.vIBSMonoDif > 0 || m.gMonoDif.pDifCBS > 0 || m.gMonoDif.vCBSMonoDif > 0) {
      TVORuXmlNode *g = x->AddChild(QStringLiteral("gMonoDif"));
      Campo(g, tcDe4, "UB100", "pDifIBS", 1, 7, 1, m.gMonoDif.pDifIBS,
            "Percentual do diferimento do imposto monofásico");
      Campo(g, tcDe2, "UB101", "vIBSMonoDif", 1, 15, 1, m.gMonoDif.vIBSMonoDif, "Valor do IBS mono diferido.");
      Campo(g, tcDe4, "UB102", "pDifCBS", 1, 7, 1, m.gMonoDif.pDifCBS,
            "Percentual do diferimento do imposto monofásico");
      Campo(g, tcDe2, "UB103", "vCBSMonoDif", 1, 15, 1, m.gMonoDif.vCBSMonoDif, "Valor do CBS Mono diferido.");
    }
    Campo(x, tcDe2, "UB104", "vTotIBSMonoItem", 1, 15, 1, m.vTotIBSMonoItem, "Total de IBS Monofásico.");
    Campo(x, tcDe2, "UB105", "vTotCBSMonoItem", 1, 15, 1, m.vTotCBSMonoItem, "Total da CBS Monofásica");
  };

  switch (s.CST) {
  case cst000:
  case cst200:
  case cst220:
  case cst510:
    grupoIBSCBS();
    break;
  case cst515:
  case cst550:
  case cst830:
    if (nfe) grupoIBSCBS();
    break;
  case cst620:
    mono();
    break;
  case cst800:
    if (nfe) {
      TVORuXmlNode *x = n->AddChild(QStringLiteral("gTransfCred"));
      Campo(x, tcDe2, "UB85", "vIBS", 1, 15, 1, s.gTransfCred.vIBS, "Valor da IBS");
      Campo(x, tcDe2, "UB86", "vCBS", 1, 15, 1, s.gTransfCred.vCBS, "Valor da CBS");
    }
    break;
  case cst811:
    if (nfe) {
      TVORuXmlNode *x = n->AddChild(QStringLiteral("gAjusteCompet"));
      Campo(x, tcStr, "UB112", "competApur", 7, 7, 1, competencia(s.gAjusteCompet.competApur));
      Campo(x, tcDe2, "UB113", "vIBS", 1, 15, 1, s.gAjusteCompet.vIBS, "Valor da IBS");
      Campo(x, tcDe2, "UB114", "vCBS", 1, 15, 1, s.gAjusteCompet.vCBS, "Valor da CBS");
    }
    break;
  default:
    break;
  }
  if (s.dUzadanoCred.vIBSEstCred > 0 || s.dUzadanoCred.vCBSEstCred > 0 ||
      (nfe && NFe.Ide.tpNFDebito == tdPerdaEmEstoque)) {
    TVORuXmlNode *x = n->AddChild(QStringLiteral("gEstornoCred"));
    Campo(x, tcDe2, "#1", "vIBSEstCred", 1, 7, 1, s.dUzadanoCred.vIBSEstCred, "Valor do IBS a ser estornado");
    Campo(x, tcDe2, "#1", "vCBSEstCred", 1, 15, 1, s.dUzadanoCred.vCBSEstCred, "Valor do CBS a ser estornado");
  }
  if (s.gCredPresOper.cCredPres != cpNenhum) {
    const TgCredPresOper &o = s.gCredPresOper;
    TVORuXmlNode *x = n->AddChild(QStringLiteral("gCredPresOper"));
    Campo(x, tcDe2, "#1", "vBCCredPres", 1, 15, 1, o.vBCCredPres,
          "Valor da Base de Cálculo do Crédito Presumido da Operação ");
    Campo(x, tcStr, "#1", "cCredPres", 2, 2, 1, cCredPresToStr(o.cCredPres), "Valor do CBS a ser estornado");
    auto credPres = [&](const TgIBSCBSCredPres &g, const char *nome) {
      if (g.pCredPres <= 0) return;
      TVORuXmlNode *y = x->AddChild(QString::fromUtf8(nome));
      Campo(y, tcDe4, "UB57", "pCredPres", 1, 7, 1, g.pCredPres, "Percentual do Crédito Presumido");
      if (g.vCredPresCondSus > 0)
        Campo(y, tcDe2, "UB59", "vCredPresCondSus", 1, 15, 1, g.vCredPresCondSus,
              "Valor do Crédito Presumido em condição suspensiva.");
      else
        Campo(y, tcDe2, "UB58", "vCredPres", 1, 15, 1, g.vCredPres, "Valor do Crédito Presumido");
    };
    credPres(o.gIBSCredPres, "gIBSCredPres");
    credPres(o.gCBSCredPres, "gCBSCredPres");
  } else if (s.gCredPresIBSZFM.tpCredPresIBSZFM != tcpNenhum) {
    const TCredPresIBSZFM &z = s.gCredPresIBSZFM;
    TVORuXmlNode *x = n->AddChild(QStringLiteral("gCredPresIBSZFM"));
    Campo(x, tcStr, "UB132", "competApur", 7, 7, 1, competencia(z.competApur));
    Campo(x, tcStr, "UB133", "tpCredPresIBSZFM", 1, 15, 1, TpCredPresIBSZFMToStr(z.tpCredPresIBSZFM),
          "Classificação de acordo com o art. 450, § 1º, da LC 214/25 para o cálculo do crédito presumido na ZFM");
    Campo(x, tcDe2, "UB134", "vCredPresIBSZFM", 1, 15, 1, z.vCredPresIBSZFM,
          "Valor do crédito presumido calculado sobre o saldo devedor apurado");
  }
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarDFeReferenciado(int Index) {
  const TDFeReferenciado &r = NFe.Det.Items(Index).DFeReferenciado;
  if (r.chaveAcesso.trimmed().isEmpty()) return nullptr;
  auto no = CreateElement(QStringLiteral("DFeReferenciado"));
  Campo(no.get(), tcStr, "VB02", "chaveAcesso", 44, 44, 1, r.chaveAcesso, "Chave de acesso do DF-e referenciado");
  if (!ValidarChaveAcesso(r.chaveAcesso))
    wAlerta(QStringLiteral("VB02"), QStringLiteral("chaveAcesso"),
            QStringLiteral("Chave de acesso do DF-e referenciado"), ERR_MSG_INVALIDO());
  Campo(no.get(), tcInt, "VB03", "nItem", 1, 3, 0, r.nItem, "Numero do item");
  return no;
}

} // namespace nfe
