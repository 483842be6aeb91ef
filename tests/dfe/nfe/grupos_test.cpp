// The groups of infNFe one by one: what each writes, its alerts, and how the
// reader takes it back. Each case starts from a document the writer raises
// no alert for and changes what it is about.
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/voruibge.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/nfe/pcnnfexmlreader.h"
#include "dfe/nfe/pcnnfexmlwriter.h"
#include "fakes/fakehttpserver.h"
#include "nfeexemplo.h"
#include "support/tempdir.h"

#include <functional>
#include <gtest/gtest.h>

using namespace nfe;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QDateTime kEmissao(QDate(2026, 3, 20), QTime(9, 30));
const QString kMaximo = QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ");

Currency c(const char *v) { return Currency::fromString(QString::fromLatin1(v)); }

struct Escrita {
  QString xml;
  QStringList alertas;
  // Alerts of one layout ID ("ID:<id>/").
  QStringList de(const char *id) const {
    return alertas.filter(QStringLiteral("ID:") + QLatin1String(id) + QLatin1Char('/'));
  }
};

Escrita escrever(TNFe &n, const std::function<void(TNFeXmlWriterOptions &)> &opcoes = {}) {
  TNFeXmlWriter w(n);
  if (opcoes) opcoes(w.Opcoes());
  w.GerarXml();
  return {QString::fromUtf8(w.Document()->Xml()), w.ListaDeAlertas};
}

TNFe ler(const QString &xml) {
  TNFe n;
  TNFeXmlReader r(&n);
  r.Arquivo = xml;
  r.LerXml();
  return n;
}

TNFe valida(int itens = 1, int modelo = 55) {
  TNFe n;
  MontarNFeValida(n, itens, modelo, kEmissao);
  return n;
}

// A document around one ide/infNFe fragment, for the reader cases.
QString documento(const QString &infNFe, const char *versao = "4.00") {
  return QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" versao=\"") +
         QLatin1String(versao) + QStringLiteral("\">") + infNFe + QStringLiteral("</infNFe></NFe>");
}

class Fuso : public ::testing::Test {
protected:
  void SetUp() override {
    antes_ = dfe::TimeZoneConfGlobal();
    dfe::TimeZoneConfGlobal().setModoDeteccao(dfe::tzManual);
    dfe::TimeZoneConfGlobal().setTimeZoneStr(QStringLiteral("-03:00"));
  }
  void TearDown() override { dfe::TimeZoneConfGlobal() = antes_; }
  dfe::TTimeZoneConf antes_;
};

struct Caso {
  const char *nome;
  std::function<void(TNFe &)> preparar;
  std::function<void(const Escrita &, TNFe &)> conferir;
};

void rodar(const std::vector<Caso> &casos) {
  for (const Caso &caso : casos) {
    SCOPED_TRACE(caso.nome);
    TNFe n = valida();
    caso.preparar(n);
    const Escrita e = escrever(n);
    caso.conferir(e, n);
  }
}

} // namespace

using GruposNFe = Fuso;

TEST_F(GruposNFe, Identificacao) {
  const QString chave = dfe::GerarChaveAcesso(35, QDate(2026, 3, 1), QStringLiteral("11222333000181"), 1, 9, 1, 1, 55);
  rodar({
      {"1000 documentos referenciados: todos escritos, um alerta do máximo 999",
       [&](TNFe &n) {
         for (int i = 0; i < 1000; ++i)
           n.Ide.NFref.New().refNFe = chave;
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_EQ(e.xml.count(QLatin1String("<NFref>")), 1000);
         ASSERT_EQ(e.de("B12a").size(), 1);
         EXPECT_TRUE(e.de("B12a")[0].contains(kMaximo + QStringLiteral("999"))) << e.de("B12a")[0].toStdString();
       }},
      {"só xJust: dhCont como a data zero com o fuso",
       [](TNFe &n) { n.Ide.xJust = QStringLiteral("FALHA DE COMUNICACAO COM A SEFAZ"); },
       [](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QLatin1String("<dhCont>1899-12-30T00:00:00-03:00</dhCont><xJust>FALHA")));
       }},
      {"contingência com data e hora, e NFref depois de xJust",
       [&](TNFe &n) {
         n.Ide.dhCont = QDateTime(QDate(2026, 3, 20), QTime(8, 0));
         n.Ide.xJust = QStringLiteral("SEM INTERNET NO ESTABELECIMENTO");
         n.Ide.NFref.New().refNFe = QStringLiteral("NFe") + chave;
       },
       [&](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QStringLiteral("<dhCont>2026-03-20T08:00:00-03:00</dhCont><xJust>SEM INTERNET NO "
                                                   "ESTABELECIMENTO</xJust><NFref><refNFe>") +
                                    chave + QStringLiteral("</refNFe></NFref>")));
         EXPECT_TRUE(e.alertas.isEmpty()) << e.alertas.join(QLatin1Char('\n')).toStdString();
       }},
      {"sem contingência: nem dhCont nem xJust", [](TNFe &) {},
       [](const Escrita &e, TNFe &) {
         EXPECT_FALSE(e.xml.contains(QLatin1String("<dhCont>")));
         EXPECT_TRUE(e.xml.contains(QLatin1String("<dhEmi>2026-03-20T09:29:00-03:00</dhEmi>")));
         EXPECT_FALSE(e.xml.section(QLatin1String("<ide>"), 1)
                          .section(QLatin1String("</ide>"), 0, 0)
                          .contains(QLatin1String("<indPag>")));
         EXPECT_FALSE(e.xml.contains(QLatin1String("<cMunFGIBS>")));
       }},
      {"modelo 65: sem dhSaiEnt mesmo com dSaiEnt",
       [](TNFe &n) {
         n.Ide.modelo = 65;
         n.Ide.dSaiEnt = kEmissao;
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_FALSE(e.xml.contains(QLatin1String("dhSaiEnt")));
         EXPECT_TRUE(e.xml.contains(QLatin1String("<indFinal>1</indFinal><indPres>1</indPres>")));
       }},
      {"nota de débito sem tipo: nenhum tpNFDebito", [](TNFe &n) { n.Ide.finNFe = fnDebito; },
       [](const Escrita &e, TNFe &) { EXPECT_FALSE(e.xml.contains(QLatin1String("tpNFDebito"))); }},
      {"município do IBS/CBS validado como cMunFG", [](TNFe &n) { n.Ide.cMunFGIBS = 1234567; },
       [](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QLatin1String("<cMunFGIBS>1234567</cMunFGIBS>")));
         EXPECT_EQ(e.de("B12a").size(), 1);
       }},
      {"um NFref com refNFe e refNF escreve os dois",
       [&](TNFe &n) {
         TNFrefCollectionItem &r = n.Ide.NFref.New();
         r.refNFe = chave;
         r.RefNF = {35, QStringLiteral("2613"), QStringLiteral("11222333000181"), 1, 1, 10};
       },
       [&](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QStringLiteral("<NFref><refNFe>") + chave +
                                    QStringLiteral("</refNFe><refNF><cUF>35</cUF><AAMM>2613</AAMM>")));
         EXPECT_EQ(e.de("B16").size(), 1); // month 13
         EXPECT_TRUE(e.de("B16")[0].contains(QStringLiteral("Periodo inválido")));
       }},
  });

  // Layout 2.00: the old dates, indPag, and NFref right after cMunFG.
  TNFe v2 = valida();
  v2.infNFe.Versao = 2.00;
  v2.Ide.indPag = ipPrazo;
  v2.Ide.dSaiEnt = QDateTime(QDate(2026, 3, 21), QTime(0, 0));
  v2.Ide.hSaiEnt = QDateTime(QDate(2026, 3, 21), QTime(7, 15));
  v2.Ide.NFref.New().refCTe = chave;
  const QString x2 = escrever(v2).xml;
  EXPECT_TRUE(x2.contains(QLatin1String("<natOp>VENDA DE MERCADORIA</natOp><indPag>1</indPag>")));
  EXPECT_TRUE(
      x2.contains(QLatin1String("<dEmi>2026-03-20</dEmi><dSaiEnt>2026-03-21</dSaiEnt><hSaiEnt>07:15:00</hSaiEnt>")));
  EXPECT_TRUE(x2.contains(QStringLiteral("<cMunFG>3550308</cMunFG><NFref><refCTe>") + chave));
  EXPECT_FALSE(x2.contains(QLatin1String("<idDest>")));
  EXPECT_FALSE(x2.contains(QLatin1String("<indFinal>")));

  // Reading: the offset is not applied; a code of zeros stays zeros.
  const TNFe lido = ler(documento(QStringLiteral("<ide><cUF>35</cUF><cNF>00000000</cNF><mod>55</mod>"
                                                 "<dhEmi>2024-05-01T10:20:30-03:00</dhEmi></ide>")));
  EXPECT_EQ(lido.Ide.dEmi.date(), QDate(2024, 5, 1));
  EXPECT_EQ(lido.Ide.dEmi.time(), QTime(10, 20, 30));
  EXPECT_EQ(lido.Ide.cNF, -2);
  EXPECT_EQ(lido.Ide.indPag, ipNenhum);
  TNFe zeros = valida();
  zeros.Ide.cNF = -2;
  const QString xmlZeros = escrever(zeros).xml;
  const QString chaveZeros = zeros.infNFe.ID;
  TNFe relido = ler(xmlZeros);
  EXPECT_EQ(relido.Ide.cNF, -2);
  escrever(relido);
  EXPECT_EQ(relido.infNFe.ID, chaveZeros);
  EXPECT_EQ(chaveZeros.mid(3).mid(35, 8), "00000000");
  EXPECT_THROW(ler(documento(QStringLiteral("<ide><indPag>7</indPag></ide>"))), Exception);
}

TEST_F(GruposNFe, Participantes) {
  rodar({
      {"destinatário no exterior",
       [](TNFe &n) {
         n.Dest.CNPJCPF.clear();
         n.Dest.EnderDest.cPais = 5207;
         n.Dest.EnderDest.xPais = QStringLiteral("ESTADOS UNIDOS");
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QLatin1String("<dest><idEstrangeiro/><xNome>")) ||
                     e.xml.contains(QLatin1String("<dest><idEstrangeiro></idEstrangeiro><xNome>")))
             << e.xml.toStdString();
         EXPECT_TRUE(e.xml.contains(QLatin1String("<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>")));
         EXPECT_FALSE(e.xml.section(QLatin1String("<dest>"), 1)
                          .section(QLatin1String("</dest>"), 0, 0)
                          .contains(QLatin1String("<CPF>")));
         EXPECT_FALSE(e.xml.contains(QLatin1String("<IE></IE>")));
       }},
      {"homologação: o nome do destinatário é substituído, também no modelo", [](TNFe &) {},
       [](const Escrita &e, TNFe &n) {
         EXPECT_EQ(n.Dest.xNome, "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
         EXPECT_TRUE(e.xml.contains(
             QLatin1String("<xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>")));
       }},
      {"11 autXML: onze elementos e um alerta do máximo 10",
       [](TNFe &n) {
         for (int i = 0; i < 11; ++i)
           n.autXML.New().CNPJCPF = QStringLiteral("11222333000181");
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_EQ(e.xml.count(QLatin1String("<autXML>")), 11);
         ASSERT_EQ(e.de("G50").size(), 1);
         EXPECT_TRUE(e.de("G50")[0].contains(kMaximo + QStringLiteral("10")));
       }},
      {"IE com pontuação vira dígitos; ISENTO fica; enderEmit sempre 1058; telefone só dígitos",
       [](TNFe &n) {
         n.Emit.IE = QStringLiteral("110.042.490.114");
         n.Emit.EnderEmit.cPais = 5207;
         n.Emit.EnderEmit.fone = QStringLiteral("(11) 3333-4444");
         n.Dest.IE = QStringLiteral("ISENTO");
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QLatin1String("<IE>110042490114</IE>")));
         EXPECT_TRUE(e.xml.contains(QLatin1String("<cPais>1058</cPais>")));
         EXPECT_TRUE(e.xml.contains(QLatin1String("<fone>1133334444</fone>")));
         EXPECT_TRUE(e.xml.contains(QLatin1String("<indIEDest>9</indIEDest><IE>ISENTO</IE>")));
       }},
      {"NFC-e com CPF de 10 dígitos e sem endereço",
       [](TNFe &n) {
         n.Ide.modelo = 65;
         n.Dest = TDest();
         n.Dest.CNPJCPF = QStringLiteral("2345678909");
         n.Dest.indIEDest = dfe::inNaoContribuinte;
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QLatin1String("<dest><CPF>02345678909</CPF><xNome>NF-E")));
         EXPECT_FALSE(e.xml.contains(QLatin1String("<enderDest>")));
       }},
      {"retirada com CNPJ de 13 dígitos não é completada",
       [](TNFe &n) {
         n.Retirada.CNPJCPF = QStringLiteral("1222333000181");
         n.Retirada.xLgr = QStringLiteral("RUA C");
         n.Retirada.nro = QStringLiteral("1");
         n.Retirada.xBairro = QStringLiteral("CENTRO");
         n.Retirada.cMun = 3550308;
         n.Retirada.xMun = QStringLiteral("SAO PAULO");
         n.Retirada.UF = QStringLiteral("SP");
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QLatin1String("<retirada><CNPJ>1222333000181</CNPJ>")));
         EXPECT_FALSE(e.alertas.filter(QLatin1String("CNPJ")).isEmpty());
       }},
  });

  // The number of the address with AjustarTagNro.
  const struct {
    const char *nro, *escrito;
  } numeros[] = {{"7", "007"}, {"12", "012"}, {"1234", "1234"}, {"S/N", "S/N"}, {"12A", "12A"}};
  for (const auto &nr : numeros) {
    SCOPED_TRACE(nr.nro);
    TNFe n = valida();
    n.Emit.EnderEmit.nro = QString::fromLatin1(nr.nro);
    const QString x = escrever(n, [](TNFeXmlWriterOptions &o) { o.AjustarTagNro = true; }).xml;
    EXPECT_TRUE(x.contains(QStringLiteral("<nro>") + QLatin1String(nr.escrito) + QStringLiteral("</nro>")));
  }

  // Reading: the country defaults of the addresses, and no dest at all.
  const TNFe lido = ler(documento(QStringLiteral(
      "<dest><CPF>12345678909</CPF><xNome>A &amp;amp; B</xNome><enderDest><xLgr>R</xLgr></enderDest></dest>"
      "<retirada><CNPJ>11222333000181</CNPJ><xLgr>R</xLgr></retirada>")));
  EXPECT_EQ(lido.Dest.EnderDest.cPais, 1058);
  EXPECT_EQ(lido.Dest.EnderDest.xPais, "BRASIL");
  EXPECT_EQ(lido.Dest.xNome, "A & B");
  EXPECT_EQ(lido.Retirada.cPais, 0);
  EXPECT_TRUE(lido.Retirada.xPais.isEmpty());
  EXPECT_EQ(ler(documento(QString())).Dest.indIEDest, dfe::inNaoContribuinte);
}

TEST_F(GruposNFe, ItensEProdutos) {
  // 991 items: every det written and one alert with the limit 990.
  TNFe grande = valida(991);
  const Escrita e = escrever(grande);
  EXPECT_EQ(e.xml.count(QLatin1String("<det nItem=")), 991);
  ASSERT_EQ(e.de("H02").size(), 1);
  EXPECT_TRUE(e.de("H02")[0].contains(kMaximo + QStringLiteral("990")));
  EXPECT_EQ(e.alertas.size(), 1);

  // GTIN placeholder from 2 December 2018, layout 4.00 only.
  const struct {
    QDate emissao;
    double versao;
    const char *cEAN;
  } gtin[] = {{QDate(2018, 12, 1), 4.00, ""}, {QDate(2018, 12, 2), 4.00, "SEM GTIN"}, {QDate(2018, 12, 2), 3.10, ""}};
  for (const auto &g : gtin) {
    SCOPED_TRACE(g.emissao.toString().toStdString());
    TNFe n = valida();
    n.infNFe.Versao = g.versao;
    n.Ide.dEmi = QDateTime(g.emissao, QTime(10, 0));
    n.Det.Items(0).Prod.cEAN.clear();
    const QString x = escrever(n).xml;
    EXPECT_TRUE(x.contains(QStringLiteral("<cEAN>") + QLatin1String(g.cEAN) + QStringLiteral("</cEAN>")) ||
                (!*g.cEAN && x.contains(QLatin1String("<cEAN/>"))))
        << x.section(QLatin1String("<prod>"), 1).left(200).toStdString();
    EXPECT_EQ(n.Det.Items(0).Prod.cEAN, QLatin1String(g.cEAN));
  }

  rodar({
      {"GTIN de 11 dígitos", [](TNFe &n) { n.Det.Items(0).Prod.cEAN = QStringLiteral("78910003155"); },
       [](const Escrita &e, TNFe &) {
         ASSERT_EQ(e.de("I03").size(), 1);
         EXPECT_TRUE(e.de("I03")[0].contains(
             QStringLiteral("Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.")));
       }},
      {"GTIN de 13 dígitos com dígito errado",
       [](TNFe &n) { n.Det.Items(0).Prod.cEAN = QStringLiteral("7891000315508"); },
       [](const Escrita &e, TNFe &) {
         ASSERT_EQ(e.de("I03").size(), 1);
         EXPECT_TRUE(e.de("I03")[0].contains(QStringLiteral("Código GTIN inválido.")));
       }},
      {"o mesmo GTIN errado no item e na tributação alerta nos dois; um certo na tributação, só no item",
       [](TNFe &n) {
         n.Det.Items(0).Prod.cEAN = QStringLiteral("7891000315508");
         n.Det.Items(0).Prod.cEANTrib = QStringLiteral("7891000315508");
         TDetCollectionItem &d2 = n.Det.New();
         d2 = n.Det.Items(0);
         d2.Prod.nItem = 2;
         d2.Prod.cEANTrib = QStringLiteral("7891000315507");
       },
       [](const Escrita &e, TNFe &) {
         ASSERT_EQ(e.de("I03").size(), 2);
         ASSERT_EQ(e.de("I12").size(), 1);
         EXPECT_TRUE(e.de("I12")[0].contains(QStringLiteral("cEANTrib")));
         EXPECT_TRUE(e.de("I12")[0].contains(QStringLiteral("Código GTIN inválido.")));
       }},
      {"CEST com pontos vira os sete dígitos; sem CEST não há indEscala",
       [](TNFe &n) {
         n.Det.Items(0).Prod.CEST = QStringLiteral("01.003.00");
         n.Det.Items(0).Prod.indEscala = ieRelevante;
         TDetCollectionItem &d2 = n.Det.New();
         d2 = n.Det.Items(0);
         d2.Prod.nItem = 2;
         d2.Prod.CEST.clear();
       },
       [](const Escrita &e, TNFe &n) {
         EXPECT_TRUE(e.xml.contains(QLatin1String("<CEST>0100300</CEST><indEscala>S</indEscala>")));
         EXPECT_EQ(e.xml.count(QLatin1String("<indEscala>")), 1);
         EXPECT_EQ(n.Det.Items(0).Prod.CEST, "01.003.00");
       }},
      {"DI marítima com AFRMM zero escreve zero; aérea omite",
       [](TNFe &n) {
         for (TpcnTipoViaTransp via : {tvMaritima, tvAerea}) {
           TDICollectionItem &di = n.Det.Items(0).Prod.DI.New();
           di.nDi = QStringLiteral("1");
           di.dDi = di.dDesemb = kEmissao;
           di.xLocDesemb = QStringLiteral("SANTOS");
           di.UFDesemb = QStringLiteral("SP");
           di.tpViaTransp = via;
           di.cExportador = QStringLiteral("X");
         }
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QLatin1String("<tpViaTransp>1</tpViaTransp><vAFRMM>0.00</vAFRMM>")));
         EXPECT_TRUE(e.xml.contains(QLatin1String("<tpViaTransp>4</tpViaTransp><tpIntermedio>")));
       }},
      {"nove NVE: alerta do máximo 8; quinta posição letra é inválida",
       [](TNFe &n) {
         for (int i = 0; i < 8; ++i)
           n.Det.Items(0).Prod.NVE.New().NVE = QStringLiteral("AA0001");
         n.Det.Items(0).Prod.NVE.New().NVE = QStringLiteral("AA00X1");
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_EQ(e.xml.count(QLatin1String("<NVE>")), 9);
         EXPECT_EQ(e.de("I05a").size(), 2);
         EXPECT_EQ(e.de("I05a").filter(kMaximo + QStringLiteral("8")).size(), 1);
       }},
      {"só obsFisco; xCampo de 21 caracteres",
       [](TNFe &n) {
         n.Det.Items(0).obsFisco = {QString(21, QLatin1Char('X')), QStringLiteral("TEXTO")};
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QStringLiteral("<obsItem><obsFisco xCampo=\"") + QString(21, QLatin1Char('X')) +
                                    QStringLiteral("\"><xTexto>TEXTO</xTexto></obsFisco></obsItem>")));
         ASSERT_EQ(e.de("VA06").size(), 1);
         EXPECT_TRUE(e.de("VA06")[0].contains(QStringLiteral("Tamanho maior que o máximo permitido")));
       }},
  });

  // Reading: the items are numbered by position; unknown codes.
  const TNFe lido = ler(documento(QStringLiteral(
      "<det nItem=\"5\"><prod><cProd>A</cProd></prod></det><det nItem=\"9\"><prod/></det><det nItem=\"12\"/>")));
  ASSERT_EQ(lido.Det.Count(), 3);
  EXPECT_EQ(lido.Det.Items(0).Prod.nItem, 1);
  EXPECT_EQ(lido.Det.Items(2).Prod.nItem, 3);
  EXPECT_EQ(lido.Det.Items(0).Prod.IndTot, itNaoSomaTotalNFe);
  try {
    ler(documento(QStringLiteral("<det nItem=\"1\"><prod><tpCredPresIBSZFM>7</tpCredPresIBSZFM></prod></det>")));
    ADD_FAILURE() << "no exception";
  } catch (const Exception &ex) {
    EXPECT_EQ(ex.message(), "Valor string inválido para TTpCredPresIBSZFM: 7");
  }
}

TEST_F(GruposNFe, ProdutosEspecificos) {
  rodar({
      {"chassi em branco: sem veicProd", [](TNFe &n) { n.Det.Items(0).Prod.veicProd.chassi = QStringLiteral("   "); },
       [](const Escrita &e, TNFe &) { EXPECT_FALSE(e.xml.contains(QLatin1String("veicProd"))); }},
      {"dois medicamentos em 4.00: alerta do máximo 1",
       [](TNFe &n) {
         for (int i = 0; i < 2; ++i)
           n.Det.Items(0).Prod.med.New().cProdANVISA = QStringLiteral("1234567890123");
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_EQ(e.xml.count(QLatin1String("<med>")), 2);
         EXPECT_EQ(e.de("K01").filter(kMaximo + QStringLiteral("1")).size(), 1);
       }},
      {"combustível sem código ANP: sem comb", [](TNFe &n) { n.Det.Items(0).Prod.comb.encerrante.nBico = 1; },
       [](const Escrita &e, TNFe &) { EXPECT_FALSE(e.xml.contains(QLatin1String("<comb>"))); }},
      {"GLP: 100 com duas casas, zeros com quatro; UFCons vazia alertada",
       [](TNFe &n) {
         TComb &cb = n.Det.Items(0).Prod.comb;
         cb.cProdANP = 210203001;
         cb.descANP = QStringLiteral("GLP");
         cb.pGLP = Currency(100);
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QLatin1String("<pGLP>100.00</pGLP><pGNn>0.0000</pGNn><pGNi>0.0000</pGNi>")));
         EXPECT_EQ(e.de("L120").size(), 2);
         EXPECT_EQ(e.alertas.filter(QLatin1String("/UFcons(")).size(), 1);
       }},
      {"31 origens do combustível: alerta do máximo 30 sem descrição",
       [](TNFe &n) {
         TComb &cb = n.Det.Items(0).Prod.comb;
         cb.cProdANP = 320102001;
         cb.descANP = QStringLiteral("GASOLINA");
         cb.UFcons = QStringLiteral("SP");
         for (int i = 0; i < 31; ++i)
           cb.origComb.New() = {iiNacional, 35, Currency(100)};
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_EQ(e.xml.count(QLatin1String("<origComb>")), 31);
         ASSERT_EQ(e.de("LA18").size(), 1);
         EXPECT_TRUE(e.de("LA18")[0].contains(QStringLiteral("origComb() - ") + kMaximo + QStringLiteral("30")));
       }},
      {"agropecuário: receituários vencem a guia",
       [](TNFe &n) {
         n.agropecuario.defensivo.New() = {QStringLiteral("R1"), QStringLiteral("12345678909")};
         n.agropecuario.defensivo.New() = {QStringLiteral("R2"), QStringLiteral("12345678909")};
         n.agropecuario.guiaTransito.tpGuia = tpgGTA;
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_EQ(e.xml.count(QLatin1String("<defensivo>")), 2);
         EXPECT_FALSE(e.xml.contains(QLatin1String("guiaTransito")));
       }},
  });
  const TNFe lido = ler(documento(QStringLiteral("<agropecuario><guiaTransito><UFGuia>SP</UFGuia><tpGuia>1</tpGuia>"
                                                 "<nGuia>000123</nGuia></guiaTransito></agropecuario>")));
  EXPECT_EQ(lido.agropecuario.guiaTransito.nGuia, "123");
  EXPECT_EQ(lido.agropecuario.guiaTransito.tpGuia, tpgGTA);
}

TEST_F(GruposNFe, ICMSDoItem) {
  const struct {
    const char *nome;
    TpcnCRT crt;
    dfe::TCSTIcms cst;
    dfe::TCSOSNIcms csosn;
    const char *grupo;
    const char *cstEscrito;
  } casos[] = {
      {"MEI com CST 00 e CSOSN 102", crtMEI, dfe::cst00, dfe::csosn102,
       "<ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>", nullptr},
      {"CST 61 em qualquer regime", crtSimplesNacional, dfe::cst61, dfe::csosn102,
       "<ICMS><ICMS61><orig>0</orig><CST>61</CST><qBCMonoRet>", nullptr},
      {"CST 00 no regime normal", crtRegimeNormal, dfe::cst00, dfe::csosnVazio,
       "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC>", nullptr},
      {"partilha da CST 20 é escrita como ICMS20", crtRegimeNormal, dfe::cstPart20, dfe::csosnVazio,
       "<ICMS><ICMS20><orig>0</orig><CST>20</CST><modBC>3</modBC><pRedBC>", nullptr},
      {"partilha da CST 10 é ICMSPart", crtRegimeNormal, dfe::cstPart10, dfe::csosnVazio,
       "<ICMS><ICMSPart><orig>0</orig><CST>10</CST>", nullptr},
      {"repasse da CST 41 é ICMSST", crtRegimeNormal, dfe::cstRep41, dfe::csosnVazio,
       "<ICMS><ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>", nullptr},
  };
  for (const auto &caso : casos) {
    SCOPED_TRACE(caso.nome);
    TNFe n = valida();
    n.Emit.CRT = caso.crt;
    n.Det.Items(0).Imposto.ICMS.CST = caso.cst;
    n.Det.Items(0).Imposto.ICMS.CSOSN = caso.csosn;
    const QString x = escrever(n).xml;
    EXPECT_TRUE(x.contains(QLatin1String(caso.grupo)))
        << x.section(QLatin1String("<imposto>"), 1).left(300).toStdString();
    EXPECT_FALSE(x.contains(QLatin1String("<ICMS><ICMS><")));
  }
  // Sharing CST 20 read back is plain CST 20; sharing 90 and repasse 41 return.
  const struct {
    const char *xml;
    dfe::TCSTIcms cst;
  } leituras[] = {
      {"<ICMSPart><orig>0</orig><CST>90</CST></ICMSPart>", dfe::cstPart90},
      {"<ICMSST><orig>0</orig><CST>41</CST></ICMSST>", dfe::cstRep41},
      {"<ICMS20><orig>0</orig><CST>20</CST></ICMS20>", dfe::cst20},
  };
  for (const auto &l : leituras) {
    const TNFe lido = ler(documento(QStringLiteral("<det nItem=\"1\"><imposto><ICMS>") + QLatin1String(l.xml) +
                                    QStringLiteral("</ICMS></imposto></det>")));
    EXPECT_EQ(lido.Det.Items(0).Imposto.ICMS.CST, l.cst) << l.xml;
  }
}

TEST_F(GruposNFe, IPIImportacaoPISCOFINS) {
  rodar({
      {"NFC-e nunca tem IPI",
       [](TNFe &n) {
         n.Ide.modelo = 65;
         n.Det.Items(0).Imposto.IPI = {QString(), QString(), QString(), 0,       QStringLiteral("999"), ipi50, c("10"),
                                       {},        {},        c("5"),    c("0.5")};
       },
       [](const Escrita &e, TNFe &) { EXPECT_FALSE(e.xml.contains(QLatin1String("<IPI>"))); }},
      {"IPI zerado com CST 00 e sem cEnq: nenhum", [](TNFe &) {},
       [](const Escrita &e, TNFe &) { EXPECT_FALSE(e.xml.contains(QLatin1String("<IPI>"))); }},
      {"IPI não tributado: cEnq 999 guardado no modelo", [](TNFe &n) { n.Det.Items(0).Imposto.IPI.CST = ipi52; },
       [](const Escrita &e, TNFe &n) {
         EXPECT_TRUE(e.xml.contains(QLatin1String("<IPI><cEnq>999</cEnq><IPINT><CST>52</CST></IPINT></IPI>")));
         EXPECT_EQ(n.Det.Items(0).Imposto.IPI.cEnq, "999");
       }},
      {"IPI com valor e unidade: alerta O07 e forma por unidade",
       [](TNFe &n) {
         n.Det.Items(0).Imposto.IPI = {QString(), QString(), QString(), 0,     QStringLiteral("999"), ipi50, c("10"),
                                       c("2"),    c("1"),    c("5"),    c("2")};
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_EQ(e.de("O07").size(), 1);
         EXPECT_TRUE(e.xml.contains(
             QLatin1String("<IPITrib><CST>50</CST><qUnid>2.0000</qUnid><vUnid>1.0000</vUnid><vIPI>2.00</vIPI>")));
       }},
      {"partilha interestadual só com o percentual: todos os valores zerados",
       [](TNFe &n) { n.Det.Items(0).Imposto.ICMSUFDest.pICMSInterPart = Currency(100); },
       [](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QLatin1String(
             "<ICMSUFDest><vBCUFDest>0.00</vBCUFDest><vBCFCPUFDest>0.00</vBCFCPUFDest><pFCPUFDest>0.0000</pFCPUFDest>"
             "<pICMSUFDest>0.0000</pICMSUFDest><pICMSInter>0.00</pICMSInter><pICMSInterPart>100.0000</"
             "pICMSInterPart>")));
       }},
      {"partilha sem percentual: sem ICMSUFDest",
       [](TNFe &n) { n.Det.Items(0).Imposto.ICMSUFDest.vICMSUFDest = Currency(1); },
       [](const Escrita &e, TNFe &) { EXPECT_FALSE(e.xml.contains(QLatin1String("ICMSUFDest"))); }},
      {"CFOP 3102 sem valores: II com quatro zeros", [](TNFe &n) { n.Det.Items(0).Prod.CFOP = QStringLiteral("3102"); },
       [](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(
             QLatin1String("<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II>")));
       }},
      {"PIS outras operações com valor e quantidade: alerta Q05 e forma por quantidade",
       [](TNFe &n) {
         TPIS &p = n.Det.Items(0).Imposto.PIS;
         p.CST = dfe::pis99;
         p.qBCProd = c("2");
         p.vAliqProd = c("0.1");
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_EQ(e.de("Q05").size(), 1);
         EXPECT_TRUE(e.xml.contains(QLatin1String("<PISOutr><CST>99</CST><qBCProd>2.0000</qBCProd>")));
       }},
      {"NFC-e sem valores e CST 01: sem PIS",
       [](TNFe &n) {
         n.Ide.modelo = 65;
         n.Det.Items(0).Imposto.PIS = TPIS();
       },
       [](const Escrita &e, TNFe &) { EXPECT_FALSE(e.xml.contains(QLatin1String("<PIS>"))); }},
      {"serviço: sem ICMS nem II, IPI antes de ISSQN",
       [](TNFe &n) {
         TISSQN &s = n.Det.Items(0).Imposto.ISSQN;
         s.vBC = c("10");
         s.vAliq = c("5");
         s.vISSQN = c("0.5");
         s.cMunFG = 3550308;
         s.cListServ = QStringLiteral("14.01");
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_FALSE(e.xml.contains(QLatin1String("<ICMS>")));
         EXPECT_TRUE(e.xml.contains(QLatin1String("<ISSQN><vBC>10.00</vBC><vAliq>5.0000</vAliq><vISSQN>0.50</vISSQN>"
                                                  "<cMunFG>3550308</cMunFG><cListServ>14.01</cListServ>"
                                                  "<indISS>1</indISS><indIncentivo>1</indIncentivo></ISSQN>")));
       }},
  });
}

TEST_F(GruposNFe, ReformaTributaria) {
  rodar({
      {"competência de 15 de março de 2026 escrita 2026-03",
       [](TNFe &n) {
         TIBSCBS &ib = n.Det.Items(0).Imposto.IBSCBS;
         ib.CST = dfe::cst811;
         ib.cClassTrib = QStringLiteral("811001");
         ib.gAjusteCompet = {QDateTime(QDate(2026, 3, 15), QTime(0, 0)), 1, 2};
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QLatin1String("<gAjusteCompet><competApur>2026-03</competApur><vIBS>1.00</vIBS>")));
         EXPECT_TRUE(e.xml.contains(QLatin1String("<IBSCBSTot><vBCIBSCBS>0.00</vBCIBSCBS></IBSCBSTot>")));
         EXPECT_EQ(ler(e.xml).Det.Items(0).Imposto.IBSCBS.gAjusteCompet.competApur.date(), QDate(2026, 3, 1));
       }},
      {"sem IBSCBS em item: sem IBSCBSTot, mesmo com totais",
       [](TNFe &n) {
         n.Total.IBSCBSTot.vBCIBSCBS = 10;
         n.Det.Items(0).Imposto.IBSCBS.CST = dfe::cst000; // no cClassTrib: not written
       },
       [](const Escrita &e, TNFe &) { EXPECT_FALSE(e.xml.contains(QLatin1String("IBSCBS"))); }},
      {"compra governamental sem operação não é escrita", [](TNFe &n) { n.Ide.gCompraGov.tpEnteGov = dfe::tcgUniao; },
       [](const Escrita &e, TNFe &) { EXPECT_FALSE(e.xml.contains(QLatin1String("gCompraGov"))); }},
      {"pagamento antecipado com duas chaves, em ordem",
       [](TNFe &n) {
         n.Ide.gPagAntecipado.refNFe.New().refDFEChave = QString(44, QLatin1Char('1'));
         n.Ide.gPagAntecipado.refNFe.New().refDFEChave = QString(44, QLatin1Char('2'));
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QStringLiteral("<gPagAntecipado><refNFe>") + QString(44, QLatin1Char('1')) +
                                    QStringLiteral("</refNFe><refNFe>") + QString(44, QLatin1Char('2'))));
       }},
      {"IS com vIS zero no total: sem ISTot", [](TNFe &n) { n.Total.ISTot.vIS = 0; },
       [](const Escrita &e, TNFe &) { EXPECT_FALSE(e.xml.contains(QLatin1String("ISTot"))); }},
      {"chave de DF-e referenciado com dígito errado: escrita e alertada",
       [](TNFe &n) {
         n.Det.Items(0).DFeReferenciado = {QString(44, QLatin1Char('3')), 0};
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QStringLiteral("<DFeReferenciado><chaveAcesso>") + QString(44, QLatin1Char('3')) +
                                    QStringLiteral("</chaveAcesso></DFeReferenciado>")));
         EXPECT_EQ(e.de("VB02").size(), 1);
       }},
  });
  const struct {
    const char *xml, *mensagem;
  } erros[] = {
      {"<IBSCBS><CST>999</CST></IBSCBS>", "Valor string inválido para TCSTIBSCBS: 999"},
      {"<IBSCBS><CST>000</CST><gCredPresOper><cCredPres>99</cCredPres></gCredPresOper></IBSCBS>",
       "Valor string inválido para TcCredPres: 99"},
  };
  for (const auto &er : erros) {
    try {
      ler(documento(QStringLiteral("<det nItem=\"1\"><imposto>") + QLatin1String(er.xml) +
                    QStringLiteral("</imposto></det>")));
      ADD_FAILURE() << er.mensagem;
    } catch (const Exception &ex) {
      EXPECT_EQ(ex.message(), QString::fromUtf8(er.mensagem));
    }
  }
  EXPECT_THROW(ler(documento(QStringLiteral("<det nItem=\"1\"><imposto><IBSCBS><CST>811</CST><gAjusteCompet>"
                                            "<competApur/></gAjusteCompet></IBSCBS></imposto></det>"))),
               Exception);
}

TEST_F(GruposNFe, TotaisTransportePagamentoEAdicionais) {
  rodar({
      {"totais zerados: obrigatórios 0.00, sem ISSQNtot, retTrib, vNFTot", [](TNFe &n) { n.Total = TTotal(); },
       [](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QLatin1String("<ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</"
                                                  "vICMSDeson><vFCP>0.00</vFCP><vBCST>0.00</vBCST>")));
         EXPECT_FALSE(e.xml.contains(QLatin1String("ISSQNtot")));
         EXPECT_FALSE(e.xml.contains(QLatin1String("retTrib")));
         EXPECT_FALSE(e.xml.contains(QLatin1String("vNFTot")));
       }},
      {"totais ao centavo",
       [](TNFe &n) {
         n.Total.ICMSTot.vProd = c("1234.56");
         n.Total.ISSQNtot.vServ = c("0.01");
         n.Total.ISSQNtot.cRegTrib = dfe::RTISSNenhum;
       },
       [](const Escrita &e, TNFe &n) {
         EXPECT_TRUE(e.xml.contains(QLatin1String("<vProd>1234.56</vProd>")));
         EXPECT_FALSE(e.xml.contains(QLatin1String("cRegTrib")));
         EXPECT_EQ(ler(e.xml).Total, n.Total);
       }},
      {"seis reboques: um alerta e seis elementos; peso com três casas",
       [](TNFe &n) {
         for (int i = 0; i < 6; ++i)
           n.Transp.Reboque.New() = {QStringLiteral("ABC1234"), QStringLiteral("SP"), QString()};
         TVolCollectionItem &v = n.Transp.Vol.New();
         v.qVol = 1;
         v.pesoL = c("12.5");
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_EQ(e.xml.count(QLatin1String("<reboque>")), 6);
         ASSERT_EQ(e.de("X22").size(), 1);
         EXPECT_TRUE(e.de("X22")[0].contains(kMaximo + QStringLiteral("5")));
         EXPECT_TRUE(e.xml.contains(QLatin1String("<pesoL>12.500</pesoL>")));
         EXPECT_FALSE(e.xml.contains(QLatin1String("<pesoB>")));
       }},
      {"transportadora ISENTO com espaços, nunca validada",
       [](TNFe &n) { n.Transp.Transporta.IE = QStringLiteral("  ISENTO "); },
       [](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QLatin1String("<transporta><IE>ISENTO</IE></transporta>")));
       }},
      {"121 duplicatas: todas e um alerta",
       [](TNFe &n) {
         for (int i = 0; i < 121; ++i)
           n.Cobr.Dup.New() = {QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')), kEmissao, c("1")};
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_EQ(e.xml.count(QLatin1String("<dup>")), 121);
         EXPECT_FALSE(e.xml.contains(QLatin1String("<fat>")));
         ASSERT_EQ(e.de("Y07").size(), 1);
         EXPECT_TRUE(e.de("Y07")[0].contains(kMaximo + QStringLiteral("120")));
       }},
      {"dois pagamentos e troco 5.00 num só pag",
       [](TNFe &n) {
         n.pag.New() = n.pag.Items(0);
         n.pag.vTroco = c("5");
       },
       [](const Escrita &e, TNFe &n) {
         EXPECT_EQ(e.xml.count(QLatin1String("<pag>")), 1);
         EXPECT_EQ(e.xml.count(QLatin1String("<detPag>")), 2);
         EXPECT_TRUE(e.xml.contains(QLatin1String("</detPag><vTroco>5.00</vTroco></pag>")));
         EXPECT_EQ(ler(e.xml).pag, n.pag);
       }},
      {"cartão não informado: sem card",
       [](TNFe &n) {
         n.pag.Items(0).tBand = bcVisa;
         n.pag.Items(0).cAut = QStringLiteral("1");
       },
       [](const Escrita &e, TNFe &) { EXPECT_FALSE(e.xml.contains(QLatin1String("<card>"))); }},
      {"onze obsCont: um alerta; procRef sem tpAto",
       [](TNFe &n) {
         for (int i = 0; i < 11; ++i)
           n.InfAdic.obsCont.New() = {QStringLiteral("C"), QStringLiteral("T")};
         n.InfAdic.procRef.New() = {QStringLiteral("P1"), ipSEFAZ, taNenhum};
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_EQ(e.xml.count(QLatin1String("<obsCont ")), 11);
         ASSERT_EQ(e.de("Z04").size(), 1);
         EXPECT_TRUE(e.xml.contains(QLatin1String("<procRef><nProc>P1</nProc><indProc>0</indProc></procRef>")));
       }},
      {"exportação só com local: UF vazia com dois alertas",
       [](TNFe &n) { n.exporta.xLocExporta = QStringLiteral("SANTOS"); },
       [](const Escrita &e, TNFe &) { EXPECT_EQ(e.de("ZA02").size(), 2); }},
      {"cana só com fornecimentos diários: quantidades e valores zerados",
       [](TNFe &n) {
         n.cana.fordia.New() = {5, c("1.5")};
       },
       [](const Escrita &e, TNFe &) {
         EXPECT_TRUE(e.xml.contains(QLatin1String("<cana><forDia dia=\"5\"><qtde>1.5000000000</qtde></forDia>"
                                                  "<qTotMes>0.0000000000</qTotMes>")));
         EXPECT_TRUE(
             e.xml.contains(QLatin1String("<vFor>0.00</vFor><vTotDed>0.00</vTotDed><vLiqFor>0.00</vLiqFor></cana>")));
       }},
  });

  // Layout 3.10 NFC-e: one pag per payment and no change.
  TNFe v3 = valida(1, 65);
  v3.infNFe.Versao = 3.10;
  v3.pag.New() = v3.pag.Items(0);
  v3.pag.vTroco = c("5");
  const QString x3 = escrever(v3).xml;
  EXPECT_EQ(x3.count(QLatin1String("<pag>")), 2);
  EXPECT_FALSE(x3.contains(QLatin1String("vTroco")));
  EXPECT_FALSE(x3.contains(QLatin1String("<vFCP>")));
  EXPECT_FALSE(x3.contains(QLatin1String("infIntermed")));
  EXPECT_EQ(ler(x3).pag.Count(), 2);

  // A day that is not a whole number is a clear error, not day 0.
  try {
    ler(documento(QStringLiteral("<cana><safra>2025/2026</safra><forDia dia=\"1.5\"><qtde>1</qtde></forDia></cana>")));
    ADD_FAILURE() << "no exception";
  } catch (const Exception &ex) {
    EXPECT_TRUE(ex.message().contains(QLatin1String("dia"))) << ex.message().toStdString();
    EXPECT_TRUE(ex.message().contains(QLatin1String("1.5")));
  }
  EXPECT_EQ(ler(documento(QStringLiteral("<cana><forDia dia=\"31\"><qtde>1</qtde></forDia></cana>")))
                .cana.fordia.Items(0)
                .dia,
            31);
}

namespace {

class MunicipiosNormatizados : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    original_ = dfe::VORuIBGE().URL;
    dfe::VORuIBGE().Limpar();
    dfe::VORuIBGE().URL = servidor.url("/municipios");
    servidor.answer(
        "GET", "/municipios",
        fakes::jsonAnswer(R"([{"id": 3550308, "nome": "São Paulo"}, {"id": 3304557, "nome": "Rio de Janeiro"}])"));
  }
  void TearDown() override {
    dfe::VORuIBGE().Limpar();
    dfe::VORuIBGE().URL = original_;
    TempDirTest::TearDown();
  }
  fakes::FakeHttpServer servidor;
  QString original_;
};

} // namespace

// With NormatizarMunicipios a missing code is looked up by name and UF, and
// a missing name by code; a name the table lacks gives 0 and its alert.
TEST_F(MunicipiosNormatizados, CodigoPeloNomeENomePeloCodigo) {
  const struct {
    const char *nome;
    int cMun;
    const char *xMun, *uf;
    const char *escrito;
    int alertas;
  } casos[] = {
      {"código pelo nome", 0, "São Paulo", "SP", "<cMun>3550308</cMun>", 0},
      {"nome pelo código", 3304557, "", "", "<cMun>3304557</cMun><xMun>Rio de Janeiro</xMun><UF>RJ</UF>", 0},
      {"nome fora da tabela", 0, "Cidade Nenhuma", "SP", "<cMun>0</cMun>", 1},
  };
  for (const auto &caso : casos) {
    SCOPED_TRACE(caso.nome);
    TNFe n = valida();
    n.Dest.EnderDest.cMun = caso.cMun;
    n.Dest.EnderDest.xMun = QString::fromUtf8(caso.xMun);
    n.Dest.EnderDest.UF = QString::fromLatin1(caso.uf);
    const Escrita e = escrever(n, [&](TNFeXmlWriterOptions &o) {
      o.NormatizarMunicipios = true;
      o.RetirarAcentos = false;
      o.PathArquivoMunicipios = dir();
    });
    const QString dest = e.xml.section(QLatin1String("<enderDest>"), 1).section(QLatin1String("</enderDest>"), 0, 0);
    EXPECT_TRUE(dest.contains(QString::fromUtf8(caso.escrito))) << dest.toStdString();
    EXPECT_EQ(e.de("E10").size(), caso.alertas);
  }
}
