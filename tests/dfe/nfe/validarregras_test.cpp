#include "dfe/nfe/vorunfevalidarregras.h"
#include "nfeexemplo.h"

#include <gtest/gtest.h>

#include <functional>

using namespace nfe;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QDateTime kAgora(QDate(2024, 5, 17), QTime(14, 0, 0));

Currency c(const char *s) { return Currency::fromString(QString::fromLatin1(s)); }

struct Caso {
  const char *nome;
  int modelo;
  std::function<void(TNFe &, TNFeValidarRegras &)> alterar;
  QStringList linhas; // exactly the lines expected, in order
};

QStringList validar(int modelo, const std::function<void(TNFe &, TNFeValidarRegras &)> &alterar, bool *ok = nullptr,
                    QString *erros = nullptr) {
  TNFe n;
  MontarNFeValida(n, 1, modelo, kAgora);
  TNFeValidarRegras v(n);
  v.CodigoUF = 35;
  v.UF = QStringLiteral("SP");
  v.Ambiente = dfe::taHomologacao;
  v.tpEmis = 1;
  if (alterar) alterar(n, v);
  const bool r = v.Validar(kAgora);
  if (ok) *ok = r;
  if (erros) *erros = v.Erros;
  QStringList linhas = v.Erros.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  if (!linhas.isEmpty()) linhas.removeFirst(); // the header
  return linhas;
}

QString item(const char *msg) { return QString::fromUtf8(msg) + QStringLiteral("1]"); }
QStringList um(const char *msg) { return {QString::fromUtf8(msg)}; }

void emContingencia(TNFe &n) {
  n.Ide.tpEmis = dfe::teContingencia;
  n.Ide.xJust = QStringLiteral("SEFAZ FORA DO AR HA MAIS DE UMA HORA");
}

} // namespace

TEST(ValidarRegrasNFe, DocumentosValidosNaoGeramLinhas) {
  for (int modelo : {55, 65}) {
    bool ok = false;
    QString erros;
    const QStringList linhas = validar(modelo, nullptr, &ok, &erros);
    EXPECT_TRUE(ok) << modelo << " " << erros.toStdString();
    EXPECT_TRUE(erros.isEmpty());
  }
}

TEST(ValidarRegrasNFe, CabecalhoEOrdemDasLinhas) {
  bool ok = true;
  QString erros;
  validar(
      55,
      [](TNFe &n, TNFeValidarRegras &) {
        n.infNFe.Versao = 3.00;
        n.pag.Clear();
        n.Dest.xNome.clear();
      },
      &ok, &erros);
  EXPECT_FALSE(ok);
  EXPECT_EQ(erros, QStringLiteral("Erro(s) nas Regras de negócios da NF-e: 1001\r\n"
                                  "701-Rejeição: Versão inválida\r\n"
                                  "724-Rejeição: NF-e sem o nome do destinatário\r\n"));
}

// One row per rule: a valid document changed so that it breaks that rule
// (and, where the layout ties rules together, the ones named with it).
TEST(ValidarRegrasNFe, UmaLinhaPorRegra) {
  const QList<Caso> casos = {
      // common rules
      {"226", 55, [](TNFe &, TNFeValidarRegras &v) { v.CodigoUF = 33; },
       um("226-Rejeição: Código da UF do Emitente diverge da UF autorizadora")},
      {"228", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.dEmi = kAgora.addDays(-31); },
       um("228-Rejeição: Data de Emissão muito atrasada")},
      {"701", 55, [](TNFe &n, TNFeValidarRegras &) { n.infNFe.Versao = 3.00; n.pag.Clear(); },
       um("701-Rejeição: Versão inválida")},
      {"703", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.dEmi = kAgora.addSecs(6 * 60); },
       um("703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento")},
      {"897", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.cNF = n.Ide.nNF; },
       um("897-Rejeição: Código numérico em formato inválido ")},
      // NF-e
      {"321", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Ide.finNFe = fnDevolucao;
         n.pag.Items(0).tPag = fpSemPagamento;
       },
       um("321-Rejeição: NF-e devolução não possui NF referenciada")},
      {"504", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.dSaiEnt = kAgora.addDays(31); },
       um("504-Rejeição: Data de Entrada/Saída posterior ao permitido")},
      {"505", 55,
       [](TNFe &n, TNFeValidarRegras &) { n.Ide.dEmi = n.Ide.dSaiEnt = kAgora.addDays(-31); },
       {QStringLiteral("228-Rejeição: Data de Emissão muito atrasada"),
        QStringLiteral("505-Rejeição: Data de Entrada/Saída anterior ao permitido")}},
      {"506", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.dSaiEnt = n.Ide.dEmi.addSecs(-3600); },
       um("506-Rejeição: Data de Saída menor que a Data de Emissão")},
      {"710", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.tpImp = dfe::tiNFCe; },
       um("710-Rejeição: NF-e com formato de DANFE inválido")},
      {"711", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         emContingencia(n);
         n.Ide.tpEmis = dfe::teOffLine;
       },
       um("711-Rejeição: NF-e com contingência off-line em operação não permitida")},
      {"254", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.finNFe = fnComplementar; },
       um("254-Rejeição: NF-e complementar não possui NF referenciada")},
      {"255", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Ide.finNFe = fnComplementar;
         n.Ide.NFref.New();
         n.Ide.NFref.New();
       },
       um("255-Rejeição: NF-e complementar possui mais de uma NF referenciada")},
      {"269", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Ide.finNFe = fnComplementar;
         n.Ide.NFref.New().RefNF.CNPJ = QStringLiteral("99888777000100");
       },
       um("269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada")},
      {"678", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Ide.finNFe = fnComplementar;
         TNFrefCollectionItem &r = n.Ide.NFref.New();
         r.RefNFP.nNF = 5;
         r.RefNFP.cUF = 33;
       },
       um("678-Rejeição: NF referenciada com UF diferente da NF-e complementar")},
      {"794", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.indPres = pcEntregaDomicilio; },
       um("794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio")},
      {"237", 55, [](TNFe &n, TNFeValidarRegras &) { n.Dest.CNPJCPF = QStringLiteral("12345678900"); },
       um("237-Rejeição: CPF do destinatário inválido")},
      {"721", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Ide.idDest = doInterestadual;
         n.Dest.CNPJCPF = QStringLiteral(" ");
       },
       um("721-Rejeição: Operação interestadual deve informar CNPJ ou CPF")},
      {"723", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Dest.idEstrangeiro = QStringLiteral("P123");
         n.Ide.indFinal = cfNao;
       },
       um("723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final")},
      {"724", 55, [](TNFe &n, TNFeValidarRegras &) { n.Dest.xNome = QStringLiteral("  "); },
       um("724-Rejeição: NF-e sem o nome do destinatário")},
      {"726", 55, [](TNFe &n, TNFeValidarRegras &) { n.Dest.EnderDest.xLgr.clear(); },
       um("726-Rejeição: NF-e sem a informação de endereço do destinatário")},
      {"509", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Ide.idDest = doExterior;
         n.Dest.EnderDest.UF = QStringLiteral("EX");
       },
       um("509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior")},
      {"727", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.idDest = doExterior; },
       um("727-Rejeição: Operação com Exterior e UF diferente de EX")},
      {"771", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Ide.idDest = doInterestadual;
         n.Dest.EnderDest.UF = QStringLiteral("ex");
         n.Dest.EnderDest.cMun = 9999999;
       },
       um("771-Rejeição: Operação Interestadual e UF de destino com EX")},
      {"773", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Dest.EnderDest.UF = QStringLiteral("RJ");
         n.Dest.EnderDest.cMun = 3304557;
         n.Ide.indPres = pcInternet;
       },
       um("773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial")},
      {"790", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Ide.idDest = doExterior;
         n.Dest.EnderDest.UF = QStringLiteral("EX");
         n.Dest.EnderDest.cMun = 9999999;
         n.Dest.indIEDest = dfe::inIsento;
       },
       um("790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS")},
      {"768", 55, [](TNFe &n, TNFeValidarRegras &) { n.infNFe.Versao = 3.10; },
       um("768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento")},
      {"769", 55, [](TNFe &n, TNFeValidarRegras &) { n.pag.Clear(); },
       um("769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento")},
      {"864", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.indPres = pcPresencialForaEstabelecimento; },
       um("864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não informada NF "
          "referenciada")},
      {"868", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Ide.idDest = doInterestadual;
         n.Transp.veicTransp.RNTC = QStringLiteral("123");
         n.Transp.Reboque.New();
       },
       um("868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados")},
      {"895", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Cobr.Fat.vOrig = Currency(10);
         n.Cobr.Fat.vDesc = Currency(11);
         n.Cobr.Fat.vLiq = Currency(-1);
       },
       um("895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura")},
      {"902", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Cobr.Fat.vOrig = Currency(10);
         n.Cobr.Fat.vLiq = Currency(9);
       },
       um("902-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto")},
      {"857", 55, [](TNFe &n, TNFeValidarRegras &) { n.Cobr.Dup.New().dVenc = kAgora.addDays(30); },
       um("857-Rejeição: Número da parcela inválido ou não informado")},
      {"894", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Cobr.Dup.New() = {QStringLiteral("001"), QDateTime(kAgora.date().addDays(-1), QTime(0, 0)), Currency()};
       },
       {QStringLiteral("894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão"),
        QStringLiteral("867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento "
                       "da parcela anterior")}},
      {"867", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Cobr.Dup.New() = {QStringLiteral("001"), kAgora.addDays(30), Currency()};
         n.Cobr.Dup.New() = {QStringLiteral("002"), kAgora.addDays(10), Currency()};
       },
       um("867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela "
          "anterior")},
      {"851", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Cobr.Fat = {QStringLiteral("1"), Currency(20), Currency(), Currency(20)};
         n.Cobr.Dup.New() = {QStringLiteral("001"), kAgora.addDays(30), Currency(10)};
       },
       um("851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura")},
      // NFC-e
      {"789", 65, [](TNFe &n, TNFeValidarRegras &) { n.Dest.indIEDest = dfe::inContribuinte; },
       um("789-Rejeição: NFC-e para destinatário contribuinte de ICMS")},
      {"704", 65, [](TNFe &n, TNFeValidarRegras &) { n.Ide.dEmi = kAgora.addSecs(-(10 * 60 + 1)); },
       um("704-Rejeição: NFC-e com Data-Hora de emissão atrasada")},
      {"705", 65, [](TNFe &n, TNFeValidarRegras &) { n.Ide.dSaiEnt = n.Ide.dEmi; },
       um("705-Rejeição: NFC-e com data de entrada/saída")},
      {"706", 65, [](TNFe &n, TNFeValidarRegras &) { n.Ide.tpNF = dfe::tnEntrada; },
       um("706-Rejeição: NFC-e para operação de entrada")},
      {"707", 65, [](TNFe &n, TNFeValidarRegras &) { n.Ide.idDest = doInterestadual; },
       um("707-NFC-e para operação interestadual ou com o exterior")},
      {"709", 65, [](TNFe &n, TNFeValidarRegras &) { n.Ide.tpImp = dfe::tiRetrato; },
       um("709-Rejeição: NFC-e com formato de DANFE inválido")},
      {"782", 65,
       [](TNFe &n, TNFeValidarRegras &v) {
         n.Ide.tpEmis = dfe::teSCAN;
         v.tpEmis = 3;
       },
       um("782-Rejeição: NFC-e não é autorizada pelo SCAN")},
      {"783", 65,
       [](TNFe &n, TNFeValidarRegras &v) {
         n.Ide.tpEmis = dfe::teSVCRS;
         v.tpEmis = 7;
       },
       um("783-Rejeição: NFC-e não é autorizada pela SVC")},
      {"715", 65, [](TNFe &n, TNFeValidarRegras &) { n.Ide.finNFe = fnAjuste; },
       um("715-Rejeição: Rejeição: NFC-e com finalidade inválida")},
      {"716", 65, [](TNFe &n, TNFeValidarRegras &) { n.Ide.indFinal = cfNao; },
       um("716-Rejeição: NFC-e em operação não destinada a consumidor final")},
      {"717", 65, [](TNFe &n, TNFeValidarRegras &) { n.Ide.indPres = pcInternet; },
       um("717-Rejeição: NFC-e em operação não presencial")},
      {"708", 65, [](TNFe &n, TNFeValidarRegras &) { n.Ide.NFref.New(); },
       um("708-Rejeição: NFC-e não pode referenciar documento fiscal")},
      {"718", 65, [](TNFe &n, TNFeValidarRegras &) { n.Emit.IEST = QStringLiteral("123"); },
       um("718-Rejeição: NFC-e não deve informar IE de Substituto Tributário")},
      {"787", 65,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Ide.indPres = pcEntregaDomicilio;
         n.Dest.EnderDest.xLgr.clear();
         n.Transp.Transporta.CNPJCPF = QStringLiteral("11222333000181");
         n.Transp.Transporta.xNome = QStringLiteral("ENTREGAS");
       },
       um("787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário")},
      {"729", 65, [](TNFe &n, TNFeValidarRegras &) { n.Dest.IE = QStringLiteral("ISENTO"); },
       um("729-Rejeição: NFC-e com informação da IE do destinatário")},
      {"730", 65, [](TNFe &n, TNFeValidarRegras &) { n.Dest.ISUF = QStringLiteral("123"); },
       um("730-Rejeição: NFC-e com Inscrição Suframa")},
      {"753", 65, [](TNFe &n, TNFeValidarRegras &) { n.Transp.modFrete = mfContaEmitente; },
       um("753-Rejeição: NFC-e com Frete")},
      {"754", 65, [](TNFe &n, TNFeValidarRegras &) { n.Transp.Transporta.xMun = QStringLiteral("X"); },
       um("754-Rejeição: NFC-e com dados do Transportador")},
      {"786", 65, [](TNFe &n, TNFeValidarRegras &) { n.Ide.indPres = pcEntregaDomicilio; },
       um("786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador")},
      {"755", 65, [](TNFe &n, TNFeValidarRegras &) { n.Transp.retTransp.cMunFG = 3550308; },
       um("755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte")},
      {"756", 65, [](TNFe &n, TNFeValidarRegras &) { n.Transp.veicTransp.placa = QStringLiteral("ABC1234"); },
       um("756-Rejeição: NFC-e com dados do veículo de Transporte")},
      {"757", 65, [](TNFe &n, TNFeValidarRegras &) { n.Transp.Reboque.New(); },
       um("757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte")},
      {"758", 65, [](TNFe &n, TNFeValidarRegras &) { n.Transp.vagao = QStringLiteral("V"); },
       um("758-Rejeição: NFC-e com dados do Vagão de Transporte")},
      {"759", 65, [](TNFe &n, TNFeValidarRegras &) { n.Transp.balsa = QStringLiteral("B"); },
       um("759-Rejeição: NFC-e com dados da Balsa de Transporte")},
      {"760", 65, [](TNFe &n, TNFeValidarRegras &) { n.Cobr.Fat.vDesc = c("0.01"); },
       um("760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)")},
      {"769 NFC-e", 65, [](TNFe &n, TNFeValidarRegras &) { n.pag.Clear(); },
       {QStringLiteral("769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento"),
        QStringLiteral("865-Rejeição: Total dos pagamentos menor que o total da nota")}},
      {"762", 65, [](TNFe &n, TNFeValidarRegras &) { n.compra.xCont = QStringLiteral(" C "); },
       um("762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)")},
      {"763", 65, [](TNFe &n, TNFeValidarRegras &) { n.cana.deduc.New(); },
       um("763-Rejeição: NFC-e com dados de aquisição de Cana")},
      // document rules
      {"253", 55, [](TNFe &n, TNFeValidarRegras &) {
         QChar &dv = n.infNFe.ID[n.infNFe.ID.size() - 1];
         dv = dv == QLatin1Char('9') ? QLatin1Char('0') : QChar(dv.unicode() + 1);
       },
       um("253-Rejeição: Digito Verificador da chave de acesso composta inválida")},
      {"270", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.cMunFG = 3550307; },
       um("270-Rejeição: Código Município do Fato Gerador: dígito inválido")},
      {"271", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.cMunFG = 3304557; },
       um("271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente")},
      {"570", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.tpEmis = dfe::teSVCAN; },
       um("570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC")},
      {"713", 55, [](TNFe &, TNFeValidarRegras &v) { v.tpEmis = 6; },
       um("713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada")},
      {"252", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.tpAmb = dfe::taProducao; },
       um("252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da NF-e difere do "
          "ambiente do Web Service)")},
      {"370", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         emContingencia(n);
         n.Ide.procEmi = dfe::peAvulsaContribuinte;
       },
       um("370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido")},
      {"556", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.dhCont = kAgora.addSecs(-3600); },
       um("556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal")},
      {"557", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.tpEmis = dfe::teFSDA; },
       um("557-A Justificativa de entrada em contingência deve ser informada")},
      {"558", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         emContingencia(n);
         n.Ide.dhCont = kAgora.addDays(1);
       },
       um("558-Rejeição: Data de entrada em contingência posterior a data de recebimento")},
      {"569", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         emContingencia(n);
         n.Ide.dhCont = kAgora.addDays(-31);
       },
       um("569-Rejeição: Data de entrada em contingência muito atrasada")},
      {"207", 55, [](TNFe &n, TNFeValidarRegras &) { n.Emit.CNPJCPF = QStringLiteral("11222333000182"); },
       um("207-Rejeição: CNPJ do emitente inválido")},
      {"272", 55, [](TNFe &n, TNFeValidarRegras &) { n.Emit.EnderEmit.cMun = 3550307; },
       um("272-Rejeição: Código Município do Emitente: dígito inválido")},
      {"273", 55, [](TNFe &n, TNFeValidarRegras &) { n.Emit.EnderEmit.cMun = 3304557; },
       {QStringLiteral("226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"),
        QStringLiteral("273-Rejeição: Código Município do Emitente: difere da UF do emitente")}},
      {"229", 55, [](TNFe &n, TNFeValidarRegras &) { n.Emit.IE.clear(); },
       {QStringLiteral("229-Rejeição: IE do emitente não informada"),
        QStringLiteral("209-Rejeição: IE do emitente inválida ")}},
      {"209", 55, [](TNFe &n, TNFeValidarRegras &) { n.Emit.IE = QStringLiteral("110042490115"); },
       um("209-Rejeição: IE do emitente inválida ")},
      {"208", 55, [](TNFe &n, TNFeValidarRegras &) { n.Dest.CNPJCPF = QStringLiteral("11.222.333/0001-82"); },
       um("208-Rejeição: CNPJ do destinatário inválido")},
      {"513", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Retirada.UF = QStringLiteral("EX");
         n.Retirada.cMun = 9900001;
       },
       um("513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = \"EX\"")},
      {"276", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Retirada.UF = QStringLiteral("SP");
         n.Retirada.xMun = QStringLiteral("SAO PAULO");
         n.Retirada.cMun = 3550307;
       },
       um("276-Rejeição: Código Município do Local de Retirada: dígito inválido")},
      {"277", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Retirada.UF = QStringLiteral("SP");
         n.Retirada.cMun = 3304557;
       },
       um("277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada")},
      {"515", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Entrega.UF = QStringLiteral("EX");
         n.Entrega.cMun = 9900001;
       },
       um("515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = \"EX\"")},
      {"278", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Entrega.UF = QStringLiteral("SP");
         n.Entrega.xMun = QStringLiteral("SAO PAULO");
         n.Entrega.cMun = 3550307;
       },
       um("278-Rejeição: Código Município do Local de Entrega: dígito inválido")},
      {"279", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Entrega.UF = QStringLiteral("RJ");
         n.Entrega.cMun = 3550308;
       },
       um("279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega")},
      {"542", 55, [](TNFe &n, TNFeValidarRegras &) { n.Transp.Transporta.CNPJCPF = QStringLiteral("11222333000182"); },
       um("542-Rejeição: CNPJ do Transportador inválido")},
      {"543", 55, [](TNFe &n, TNFeValidarRegras &) { n.Transp.Transporta.CNPJCPF = QStringLiteral("12345678900"); },
       um("543-Rejeição: CPF do Transportador inválido")},
      {"559", 55, [](TNFe &n, TNFeValidarRegras &) { n.Transp.Transporta.IE = QStringLiteral("ISENTO"); },
       {QStringLiteral("559-Rejeição: UF do Transportador não informada"),
        QStringLiteral("544-Rejeição: IE do Transportador inválida")}},
      {"544", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Transp.Transporta.IE = QStringLiteral("110042490115");
         n.Transp.Transporta.UF = QStringLiteral("SP");
       },
       um("544-Rejeição: IE do Transportador inválida")},
      {"325", 55, [](TNFe &n, TNFeValidarRegras &) { n.autXML.New().CNPJCPF = QStringLiteral("12345678900"); },
       um("325-Rejeição: CPF autorizado para download inválido")},
      {"323", 55, [](TNFe &n, TNFeValidarRegras &) { n.autXML.New().CNPJCPF = QStringLiteral("11222333000182"); },
       um("323-Rejeição: CNPJ autorizado para download inválido")},
  };
  for (const Caso &caso : casos) {
    SCOPED_TRACE(caso.nome);
    bool ok = true;
    EXPECT_EQ(validar(caso.modelo, caso.alterar, &ok), caso.linhas);
    EXPECT_FALSE(ok);
  }
}

// The item, totals and payment rules, one row each.
TEST(ValidarRegrasNFe, ItensTotaisEPagamentos) {
  auto det = [](TNFe &n) -> TDetCollectionItem & { return n.Det.Items(0); };
  auto mais1 = [](Currency &v) { v += Currency(1); };
  const QList<Caso> casos = {
      {"777",
       55,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Prod.NCM = QStringLiteral("2106"); },
       {item("777-Rejeição: Obrigatória a informação do NCM completo [nItem: ")}},
      {"383",
       65,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Imposto.ICMS.CSOSN = dfe::csosn201; },
       {item("383-Rejeição: NFC-e Item com CSOSN indevido [nItem: ")}},
      {"766",
       65,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Imposto.ICMS.CST = dfe::cst10; },
       {item("766-Rejeição: NFC-e Item com CST indevido [nItem: ")}},
      {"725",
       65,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Prod.CFOP = QStringLiteral("5106"); },
       {item("725-Rejeição: NFC-e com CFOP inválido [nItem: ")}},
      {"774",
       65,
       [&](TNFe &n, TNFeValidarRegras &) {
         det(n).Prod.IndTot = itNaoSomaTotalNFe;
         TICMSTot &t = n.Total.ICMSTot;
         t.vBC = t.vICMS = t.vProd = t.vNF = Currency();
         n.pag.Items(0).vPag = Currency();
       },
       {item("774-Rejeição: NFC-e com indicador de item não participante do total [nItem: ")}},
      {"736",
       65,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Prod.veicProd.chassi = QStringLiteral("9BW"); },
       {item("736-Rejeição: NFC-e com grupo de Veículos novos [nItem: ")}},
      {"738",
       65,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Prod.arma.New(); },
       {item("738-Rejeição: NFC-e com grupo de Armamentos [nItem: ")}},
      {"348",
       65,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Prod.nRECOPI = QStringLiteral("1"); },
       {item("348-Rejeição: NFC-e com grupo RECOPI [nItem: ")}},
      {"740",
       65,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Imposto.ICMS.CST = dfe::cst51; },
       {item("766-Rejeição: NFC-e Item com CST indevido [nItem: "),
        item("740-Rejeição: NFC-e com CST 51-Diferimento [nItem: ")}},
      {"741",
       65,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Imposto.ICMS.CST = dfe::cstPart90; },
       {item("741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: ")}},
      {"742",
       65,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Imposto.IPI.cEnq = QStringLiteral("999"); },
       {item("742-Rejeição: NFC-e com grupo do IPI [nItem: ")}},
      {"743",
       65,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Imposto.II.vIOF = c("0.01"); },
       {item("743-Rejeição: NFC-e com grupo do II [nItem: ")}},
      {"746",
       65,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Imposto.PISST.pPis = Currency(1); },
       {item("746-Rejeição: NFC-e com grupo do PIS-ST [nItem: ")}},
      {"749",
       65,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Imposto.COFINSST.qBCProd = Currency(1); },
       {item("749-Rejeição: NFC-e com grupo da COFINS-ST [nItem: ")}},
      {"528",
       55,
       [&](TNFe &n, TNFeValidarRegras &) {
         det(n).Imposto.ICMS.vICMS = c("1.78");
         n.Total.ICMSTot.vICMS = c("1.78");
       },
       {item("528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: ")}},
      {"625",
       55,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Imposto.ICMS.motDesICMS = mdiSuframa; },
       {item("625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM [nItem: ")}},
      {"530",
       55,
       [&](TNFe &n, TNFeValidarRegras &) {
         n.Emit.IM.clear();
         det(n).Imposto.ISSQN.vAliq = Currency(5);
       },
       {item("530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal [nItem: ")}},
      {"287",
       55,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Imposto.ISSQN.cMunFG = 3550307; },
       {item("287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: ")}},
      {"611",
       55,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Prod.cEAN = QStringLiteral("7891000315508"); },
       {item("611-Rejeição: GTIN (cEAN) inválido [nItem: ")}},
      {"882",
       55,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Prod.cEAN = QStringLiteral("2000123000015"); },
       {item("882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: ")}},
      {"885",
       55,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Prod.cEANTrib = QStringLiteral("SEM GTIN"); },
       {item("885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável [nItem: ")}},
      {"612",
       55,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Prod.cEANTrib = QStringLiteral("7891000315508"); },
       {item("612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem: ")}},
      {"884",
       55,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Prod.cEANTrib = QStringLiteral("2000123000015"); },
       {item("884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem: ")}},
      {"886",
       55,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Prod.cEAN = QStringLiteral("SEM GTIN"); },
       {item("886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN [nItem: ")}},
      {"889",
       55,
       [&](TNFe &n, TNFeValidarRegras &) {
         det(n).Prod.cEAN.clear();
         det(n).Prod.cEANTrib.clear();
       },
       {item("889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: ")}},
      {"879",
       55,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Prod.indEscala = ieNaoRelevante; },
       {item("879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do Fabricante "
             "[nItem: ")}},
      {"489",
       55,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Prod.CNPJFab = QStringLiteral("11222333000182"); },
       {item("489-Rejeição: CNPJFab informado inválido (DV ou zeros) [nItem: ")}},
      {"854",
       55,
       [&](TNFe &n, TNFeValidarRegras &) {
         det(n).Prod.comb.cProdANP = 210203001;
         det(n).Prod.comb.pGLP = Currency(100);
       },
       {item("854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado [nItem: ")}},
      {"877",
       55,
       [&](TNFe &n, TNFeValidarRegras &) {
         TRastroCollectionItem &r = det(n).Prod.rastro.New();
         r.dFab = n.Ide.dEmi.addSecs(1);
         r.dVal = r.dFab.addDays(365);
       },
       {item("877-Rejeição: Data de fabricação maior que a data de processamento [nItem: ")}},
      {"870",
       55,
       [&](TNFe &n, TNFeValidarRegras &) {
         TRastroCollectionItem &r = det(n).Prod.rastro.New();
         r.dFab = n.Ide.dEmi.addDays(-10);
         r.dVal = r.dFab.addDays(-1);
       },
       {item("870-Rejeição: Data de validade incompatível com data de fabricação [nItem: ")}},
      {"873",
       55,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Prod.med.New().cProdANVISA = QStringLiteral("1"); },
       {item("873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade [nItem: ")}},
      {"461",
       55,
       [&](TNFe &n, TNFeValidarRegras &) { det(n).Prod.comb.pGNi = c("0.0001"); },
       {item("461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto diferente de "
             "GLP [nItem: ")}},
      {"855",
       55,
       [&](TNFe &n, TNFeValidarRegras &) {
         TComb &cb = det(n).Prod.comb;
         det(n).Prod.uTrib = QStringLiteral("kg");
         cb.cProdANP = 210203001;
         cb.pGLP = Currency(60);
         cb.pGNn = Currency(30);
         cb.pGNi = c("9.9999");
       },
       {item("855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi diferente de 100 "
             "[nItem: ")}},
      {"772", 55,
       [&](TNFe &n, TNFeValidarRegras &) {
         n.Ide.idDest = doInterestadual;
         n.Entrega.UF = QStringLiteral("SP");
       },
       um("772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente")},
      {"531", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vBC); },
       um("531-Rejeição: Total da BC ICMS difere do somatório dos itens")},
      {"532", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vICMS); },
       um("532-Rejeição: Total do ICMS difere do somatório dos itens")},
      {"795", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vICMSDeson); },
       um("795-Rejeição: Total do ICMS desonerado difere do somatório dos itens")},
      {"533", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vBCST); },
       um("533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens")},
      {"534", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vST); },
       um("534-Rejeição: Total do ICMS-ST difere do somatório dos itens")},
      {"564", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vProd); },
       um("564-Rejeição: Total do Produto / Serviço difere do somatório dos itens")},
      {"535", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vFrete); },
       um("535-Rejeição: Total do Frete difere do somatório dos itens")},
      {"536", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vSeg); },
       um("536-Rejeição: Total do Seguro difere do somatório dos itens")},
      {"537", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vDesc); },
       um("537-Rejeição: Total do Desconto difere do somatório dos itens")},
      {"601", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vII); },
       um("601-Rejeição: Total do II difere do somatório dos itens")},
      {"538", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vIPI); },
       um("538-Rejeição: Total do IPI difere do somatório dos itens")},
      {"602", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vPIS); },
       um("602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS")},
      {"603", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vCOFINS); },
       um("603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS")},
      {"604", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vOutro); },
       um("604-Rejeição: Total do vOutro difere do somatório dos itens")},
      {"608", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ISSQNtot.vPIS); },
       um("608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN")},
      {"609", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ISSQNtot.vCOFINS); },
       um("609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN")},
      {"861", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vFCP); },
       um("861-Rejeição: Total do FCP difere do somatório dos itens")},
      {"862", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vFCPST); },
       um("862-Rejeição: Total do FCP ST difere do somatório dos itens")},
      {"859", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vFCPSTRet); },
       um("859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do somatório dos "
          "itens")},
      {"863", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vIPIDevol); },
       um("863-Rejeição: Total do IPI devolvido difere do somatório dos itens")},
      {"610", 55,
       [&](TNFe &n, TNFeValidarRegras &) {
         n.Total.ICMSTot.vNF += c("0.01");
         n.pag.Items(0).vPag = n.Total.ICMSTot.vNF;
       },
       um("610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF.")},
      {"685", 55, [&](TNFe &n, TNFeValidarRegras &) { mais1(n.Total.ICMSTot.vTotTrib); },
       um("685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens")},
      {"767", 65,
       [&](TNFe &n, TNFeValidarRegras &) {
         n.infNFe.Versao = 3.10;
         n.pag.Items(0).vPag += c("0.01");
       },
       um("767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal")},
      {"899", 65,
       [&](TNFe &n, TNFeValidarRegras &) {
         n.pag.Items(0).tPag = fpSemPagamento;
         n.pag.New() = n.pag.Items(0);
         n.pag.Items(1).vPag = Currency();
       },
       um("899-Rejeição: Informado incorretamente o campo meio de pagamento")},
      {"865", 65, [&](TNFe &n, TNFeValidarRegras &) { n.pag.Items(0).vPag -= c("0.01"); },
       um("865-Rejeição: Total dos pagamentos menor que o total da nota")},
      // Payments of 100 against a note of 90 (the item's 10 plus 80 of freight).
      {"866", 55,
       [&](TNFe &n, TNFeValidarRegras &) {
         det(n).Prod.vFrete = Currency(80);
         n.Total.ICMSTot.vFrete = Currency(80);
         n.Total.ICMSTot.vNF = Currency(90);
         n.pag.Items(0).vPag = Currency(100);
       },
       um("866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que o total da nota")},
      {"869", 55,
       [&](TNFe &n, TNFeValidarRegras &) {
         n.pag.Items(0).vPag = Currency(20);
         n.pag.vTroco = Currency(9);
       },
       um("869-Rejeição: Valor do troco incorreto")},
      {"871",
       55,
       [&](TNFe &n, TNFeValidarRegras &) {
         n.Ide.finNFe = fnDevolucao;
         n.Ide.NFref.New().refNFe = QString(44, QLatin1Char('1'));
         n.pag.Items(0).tPag = fpCartaoCredito;
         n.pag.New().tPag = fpCartaoDebito;
       },
       {QStringLiteral("871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento"),
        QStringLiteral("871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento")}},
  };
  for (const Caso &caso : casos) {
    SCOPED_TRACE(caso.nome);
    bool ok = true;
    EXPECT_EQ(validar(caso.modelo, caso.alterar, &ok), caso.linhas);
    EXPECT_FALSE(ok);
  }
}

// The limits the rules draw: each pair is one side passing, the other failing.
TEST(ValidarRegrasNFe, Limites) {
  const struct {
    const char *nome;
    int modelo;
    std::function<void(TNFe &, TNFeValidarRegras &)> alterar;
    bool valido;
  } casos[] = {
      {"703 +5 min", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.dEmi = kAgora.addSecs(5 * 60); }, true},
      {"703 +4 min", 55, [](TNFe &n, TNFeValidarRegras &) { n.Ide.dEmi = kAgora.addSecs(4 * 60); }, true},
      {"704 -10 min", 65, [](TNFe &n, TNFeValidarRegras &) { n.Ide.dEmi = kAgora.addSecs(-10 * 60); }, true},
      {"704 off-line", 65,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Ide.dEmi = kAgora.addSecs(-(10 * 60 + 1));
         n.Ide.tpEmis = dfe::teOffLine;
         n.Ide.xJust = QStringLiteral("SEM INTERNET NO ESTABELECIMENTO");
       },
       true},
      {"701 3.10", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.infNFe.Versao = 3.10;
         n.pag.Clear();
       },
       true},
      {"610 0.005", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Total.ICMSTot.vNF += c("0.005");
         n.pag.Items(0).vPag = n.Total.ICMSTot.vNF;
       },
       true},
      {"610 import", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Det.Items(0).Prod.CFOP = QStringLiteral("3102");
         n.Total.ICMSTot.vNF += Currency(7);
         n.pag.Items(0).vPag = n.Total.ICMSTot.vNF;
       },
       true},
      {"610 T + vICMSDeson", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Det.Items(0).Imposto.ICMS.vICMSDeson = Currency(1);
         n.Total.ICMSTot.vICMSDeson = Currency(1);
       },
       true},
      {"866/869 100 contra 90 com troco 10", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Det.Items(0).Prod.vFrete = Currency(80);
         n.Total.ICMSTot.vFrete = Currency(80);
         n.Total.ICMSTot.vNF = Currency(90);
         n.pag.Items(0).vPag = Currency(100);
         n.pag.vTroco = Currency(10);
       },
       true},
      {"725 510", 65, [](TNFe &n, TNFeValidarRegras &) { n.Det.Items(0).Prod.CFOP = QStringLiteral("510"); }, true},
      {"855 100", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         TProd &p = n.Det.Items(0).Prod;
         p.uTrib = QStringLiteral("KG");
         p.comb.cProdANP = 210203001;
         p.comb.pGLP = Currency(60);
         p.comb.pGNn = Currency(30);
         p.comb.pGNi = Currency(10);
       },
       true},
      {"321 item referencia", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Ide.finNFe = fnDevolucao;
         n.pag.Items(0).tPag = fpSemPagamento;
         n.Det.Items(0).DFeReferenciado.chaveAcesso = QString(44, QLatin1Char('1'));
       },
       true},
      {"558 mesmo dia", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.Ide.tpEmis = dfe::teContingencia;
         n.Ide.xJust = QStringLiteral("SEFAZ FORA DO AR HA MAIS DE UMA HORA");
         n.Ide.dhCont = kAgora.addSecs(3600);
       },
       true},
      {"GTIN em 3.10", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         n.infNFe.Versao = 3.10;
         n.pag.Clear();
         n.Det.Items(0).Prod.cEAN = QStringLiteral("7891000315508");
       },
       true},
      {"servico NCM 00", 55,
       [](TNFe &n, TNFeValidarRegras &) {
         // A service item: no 777, its PIS/COFINS against the ISSQN totals, its vProd outside 564.
         TDetCollectionItem &d = n.Det.Items(0);
         d.Prod.NCM = QStringLiteral("00");
         TICMSTot &t = n.Total.ICMSTot;
         n.Total.ISSQNtot.vPIS = t.vPIS;
         n.Total.ISSQNtot.vCOFINS = t.vCOFINS;
         n.Total.ISSQNtot.vServ = t.vProd;
         t.vPIS = t.vCOFINS = t.vProd = Currency();
       },
       true},
  };
  for (const auto &caso : casos) {
    SCOPED_TRACE(caso.nome);
    bool ok = false;
    QString erros;
    validar(caso.modelo, caso.alterar, &ok, &erros);
    EXPECT_EQ(ok, caso.valido) << erros.toStdString();
  }
}
