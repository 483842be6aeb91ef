// The NF-e event model (derived fields and texts) and the reader of event
// answers and files: retEnvEvento, procEventoNFe, evento, envEvento, NFeDFe.
#include "dfe/nfe/pcnevento.h"
#include "dfe/nfe/pcnretenvevento.h"

#include <gtest/gtest.h>

using namespace nfe;
using namespace dfe;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kChave = QStringLiteral("35240111222333000181550010000000011000000010");

TEST(EventoModelo, cOrgaoComesFromTheKeyWhileUnset) {
  struct Caso {
    QString chave;
    int cOrgao;
    int esperado;
  } casos[] = {
      {kChave, 0, 35},
      {kChave, 91, 91},
      {QString(), 0, 0},
      {QStringLiteral("NFe") + kChave, 0, 0}, // the prefix is not stripped here
      {QStringLiteral("3"), 0, 0},
  };
  for (const Caso &c : casos) {
    TInfEvento e;
    e.chNFe = c.chave;
    e.setcOrgao(c.cOrgao);
    EXPECT_EQ(e.cOrgao(), c.esperado) << c.chave.toStdString();
  }
}

TEST(EventoModelo, xCondUsoEmptyStoresTheLegalText) {
  TDetEvento d;
  EXPECT_TRUE(d.xCondUso().isEmpty());
  d.setxCondUso(QString());
  EXPECT_EQ(d.xCondUso().size(), 525);
  EXPECT_TRUE(d.xCondUso().startsWith(QStringLiteral("A Carta de Correcao e disciplinada")));
  EXPECT_TRUE(d.xCondUso().endsWith(QStringLiteral("III - a data de emissao ou de saida.")));
  d.setxCondUso(QStringLiteral("outro texto"));
  EXPECT_EQ(d.xCondUso(), QStringLiteral("outro texto"));
}

TEST(EventoModelo, CodesDescriptionsAndTitles) {
  struct Caso {
    TVORuTipoEvento tipo;
    const char *codigo;
    const char *desc;
    const char *titulo;
  } casos[] = {
      {teNaoMapeado, "-99999", "", "Não Definido"},
      {teCCe, "110110", "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
      {teCancelamento, "110111", "Cancelamento", "CANCELAMENTO DE NF-e"},
      {teCancSubst, "110112", "Cancelamento por substituicao", "Cancelamento por substituicao"},
      {teManifDestCiencia, "210210", "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
      {teCancGenerico, "110001", "Cancelamento de Evento", "Evento de Cancelamento"},
      {teVinculoPgto, "110300", "", "Não Definido"},
      {teMDFeAutorizadoComCTe, "610614", "", "Não Definido"},
      {teRegistroPassagemNFe, "610500", "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e"},
      {teConcFinanceira, "110750", "ECONF", "ECONF"},
      {teEncerramento, "110112", "Encerramento", "ENCERRAMENTO"},
  };
  for (const Caso &c : casos) {
    TInfEvento e;
    e.tpEvento = c.tipo;
    EXPECT_EQ(e.TipoEvento(), QString::fromLatin1(c.codigo)) << c.codigo;
    EXPECT_EQ(e.DescEvento(), QString::fromUtf8(c.desc)) << c.codigo;
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(c.tipo), QString::fromUtf8(c.titulo)) << c.codigo;
  }
}

TEST(EventoModelo, CopiesAreDeep) {
  TInfEvento a;
  a.detEvento.gConsumo.New().gControleEstoque.uConsumo = QStringLiteral("UN");
  TInfEvento b = a;
  b.detEvento.gConsumo[0].gControleEstoque.uConsumo = QStringLiteral("KG");
  EXPECT_EQ(a.detEvento.gConsumo[0].gControleEstoque.uConsumo, QStringLiteral("UN"));
  EXPECT_FALSE(a == b);
}

// ---------------------------------------------------------------- reader

QString retEvento(const QString &id, int cStat, const QString &extra = QString(), const QString &prefixo = QString()) {
  return QStringLiteral(
             "<%1retEvento versao=\"1.00\"><infEvento Id=\"%2\"><tpAmb>2</tpAmb><verAplic>SP_EVENTOS</verAplic>"
             "<cOrgao>35</cOrgao><cStat>%3</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo>"
             "<chNFe>%4</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento>"
             "<nSeqEvento>1</nSeqEvento>%5<dhRegEvento>2024-01-10T10:20:30-03:00</dhRegEvento>"
             "<nProt>135240000000001</nProt></infEvento></%1retEvento>")
      .arg(prefixo, id, QString::number(cStat), kChave, extra);
}

QString infEventoCanc(const QString &detalheExtra = QString(), const QString &tipo = QStringLiteral("110111")) {
  return QStringLiteral("<infEvento Id=\"ID") + tipo + kChave +
         QStringLiteral("01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CPF>11144477735</CPF><chNFe>") + kChave +
         QStringLiteral("</chNFe><dhEvento>2024-01-10T10:00:00-03:00</dhEvento><tpEvento>") + tipo +
         QStringLiteral("</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
                        "<descEvento>Cancelamento</descEvento><nProt>135240000000009</nProt>"
                        "<xJust>Erro na digitacao dos dados</xJust>") +
         detalheExtra + QStringLiteral("</detEvento></infEvento>");
}

const QString kAssinatura = QStringLiteral(
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"#ID\"><DigestValue>"
    "ABCD</DigestValue></Reference></SignedInfo><SignatureValue>SIG</SignatureValue><KeyInfo><X509Data>"
    "<X509Certificate>CERT</X509Certificate></X509Data></KeyInfo></Signature>");

QString evento(const QString &inf = infEventoCanc()) {
  return QStringLiteral("<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">") + inf + kAssinatura +
         QStringLiteral("</evento>");
}

TEST(EventoLeitor, RetEnvEventoWithTwoResultsAndPendingKeys) {
  TRetEventoNFe r;
  r.XmlRetorno = QStringLiteral("<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
                                "<idLote>12</idLote><tpAmb>2</tpAmb><verAplic>SP_EVENTOS</verAplic><cOrgao>35</cOrgao>"
                                "<cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo>") +
                 retEvento(QStringLiteral("ID1"), 135,
                           QStringLiteral("<CPFDest>11144477735</CPFDest><chNFePend>A</chNFePend>"
                                          "<chNFePend>B</chNFePend><chNFePend>C</chNFePend>")) +
                 retEvento(QStringLiteral("ID2"), 573, QStringLiteral("<chNFePend>D</chNFePend>")) +
                 QStringLiteral("</retEnvEvento>");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.idLote, 12);
  EXPECT_EQ(r.versao, QStringLiteral("1.00"));
  EXPECT_EQ(r.tpAmb, taHomologacao);
  EXPECT_EQ(r.cStat, 128);
  EXPECT_EQ(r.cOrgao, 35);
  ASSERT_EQ(r.retEvento.Count(), 2);
  const TRetInfEvento &a = r.retEvento[0].RetInfEvento;
  const TRetInfEvento &b = r.retEvento[1].RetInfEvento;
  EXPECT_EQ(a.Id, QStringLiteral("ID1"));
  EXPECT_EQ(a.cStat, 135);
  EXPECT_EQ(a.tpEvento, teCancelamento);
  EXPECT_EQ(a.CNPJDest, QStringLiteral("11144477735"));
  EXPECT_EQ(a.nProt, QStringLiteral("135240000000001"));
  EXPECT_EQ(a.dhRegEvento, QDateTime(QDate(2024, 1, 10), QTime(10, 20, 30)));
  ASSERT_EQ(a.chNFePend.Count(), 3);
  EXPECT_EQ(a.chNFePend[2].ChavePend, QStringLiteral("C"));
  ASSERT_EQ(b.chNFePend.Count(), 1);
  EXPECT_EQ(b.chNFePend[0].ChavePend, QStringLiteral("D"));
  EXPECT_EQ(b.cStat, 573);
  EXPECT_TRUE(a.XML.startsWith("<infEvento"));
  EXPECT_TRUE(a.XML.contains("Id=\"ID1\""));
  EXPECT_FALSE(a.XML.contains("ID2"));
  EXPECT_TRUE(b.XML.contains("Id=\"ID2\""));
}

TEST(EventoLeitor, ProcEventoFillsTheEventAndItsResult) {
  TRetEventoNFe r;
  r.XmlRetorno = QStringLiteral("<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">") +
                 evento() + retEvento(QStringLiteral("ID135"), 135) + QStringLiteral("</procEventoNFe>");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.versao, QStringLiteral("1.00"));
  EXPECT_EQ(r.InfEvento.id, QStringLiteral("ID110111") + kChave + QStringLiteral("01"));
  EXPECT_EQ(r.InfEvento.CNPJ, QStringLiteral("11144477735"));
  EXPECT_EQ(r.InfEvento.tpEvento, teCancelamento);
  EXPECT_EQ(r.InfEvento.versaoEvento, QStringLiteral("1.00"));
  EXPECT_EQ(r.InfEvento.detEvento.nProt, QStringLiteral("135240000000009"));
  EXPECT_EQ(r.InfEvento.detEvento.xJust, QStringLiteral("Erro na digitacao dos dados"));
  ASSERT_EQ(r.retEvento.Count(), 1);
  EXPECT_EQ(r.retEvento[0].RetInfEvento.nProt, QStringLiteral("135240000000001"));
  // The signature sits inside evento, not under the root.
  EXPECT_TRUE(r.signature.SignatureValue.isEmpty());
}

TEST(EventoLeitor, BareEventFillsTheEventAndSignatureOnly) {
  TRetEventoNFe r;
  r.XmlRetorno = evento();
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.InfEvento.chNFe, kChave);
  EXPECT_EQ(r.signature.SignatureValue, QStringLiteral("SIG"));
  EXPECT_EQ(r.signature.X509Certificate, QStringLiteral("CERT"));
  EXPECT_EQ(r.retEvento.Count(), 0);
}

TEST(EventoLeitor, NFeDFeReadsTheInnerProcessedEvent) {
  TRetEventoNFe r;
  r.XmlRetorno = QStringLiteral("<NFeDFe><procNFe versao=\"4.00\"/><procEventoNFe versao=\"1.00\">"
                                "<procEventoNFe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">") +
                 evento() + retEvento(QStringLiteral("IDX"), 135) +
                 QStringLiteral("</procEventoNFe></procEventoNFe></NFeDFe>");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.InfEvento.tpEvento, teCancelamento);
  ASSERT_EQ(r.retEvento.Count(), 1);
  EXPECT_EQ(r.retEvento[0].RetInfEvento.Id, QStringLiteral("IDX"));
}

TEST(EventoLeitor, PrefixedElementsAreRead) {
  TRetEventoNFe r;
  r.XmlRetorno = QStringLiteral("<ns2:retEnvEvento xmlns:ns2=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
                                "<ns2:idLote>7</ns2:idLote><ns2:cStat>128</ns2:cStat>") +
                 retEvento(QStringLiteral("IDP"), 135, QString(), QStringLiteral("ns2:")) +
                 QStringLiteral("</ns2:retEnvEvento>");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.idLote, 7);
  EXPECT_EQ(r.cStat, 128);
  ASSERT_EQ(r.retEvento.Count(), 1);
  EXPECT_EQ(r.retEvento[0].RetInfEvento.cStat, 135);
}

TEST(EventoLeitor, TaxReformListsKeepTheItemNumberOfEachGroup) {
  const QString consumo =
      QStringLiteral(
          "<gConsumo%2><vIBS>1.50</vIBS><vCBS>2.25</vCBS><gControleEstoque><qConsumo>2.5000</qConsumo>"
          "<uConsumo>UN</uConsumo></gControleEstoque><DFeReferenciado><chaveAcesso>%1</chaveAcesso><nItem>4</nItem>"
          "</DFeReferenciado></gConsumo>")
          .arg(kChave);
  // Items 9 and 5 of the document, then a group without its number (its position, 3).
  TRetEventoNFe r;
  r.XmlRetorno = evento(infEventoCanc(consumo.arg(QStringLiteral(" nItem=\"9\"")) +
                                          consumo.arg(QStringLiteral(" nItem=\"5\"")) + consumo.arg(QString()),
                                      QStringLiteral("211120")));
  ASSERT_TRUE(r.LerXml());
  const TgConsumoCollection &g = r.InfEvento.detEvento.gConsumo;
  ASSERT_EQ(g.Count(), 3);
  const int esperados[] = {9, 5, 3};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(g[i].nItem, esperados[i]);
  EXPECT_DOUBLE_EQ(g[0].vCBS, 2.25);
  EXPECT_DOUBLE_EQ(g[0].gControleEstoque.qConsumo, 2.5);
  EXPECT_EQ(g[0].DFeReferenciado.nItem, 4);
  EXPECT_EQ(g[0].DFeReferenciado.chaveAcesso, kChave);

  TRetEventoNFe z;
  z.XmlRetorno = evento(infEventoCanc(QStringLiteral("<gConsumo nItem=\"1\"><vIBS>1</vIBS><vCBS>2</vCBS>"
                                                     "<gControleEstoque><qtde>3</qtde><unidade>KG</unidade>"
                                                     "</gControleEstoque></gConsumo>"),
                                      QStringLiteral("112120")));
  ASSERT_TRUE(z.LerXml());
  EXPECT_EQ(z.InfEvento.detEvento.gConsumo.Count(), 0);
  ASSERT_EQ(z.InfEvento.detEvento.gConsumoZFM.Count(), 1);
  EXPECT_EQ(z.InfEvento.detEvento.gConsumoZFM[0].gControleEstoque.unidade, QStringLiteral("KG"));
}

TEST(EventoLeitor, FailuresAndUnknownRoots) {
  struct Caso {
    const char *nome;
    QString xml;
  } casos[] = {
      {"empty", QString()},
      {"broken", QStringLiteral("<retEnvEvento><cStat>128</cStat>")},
      {"procEventoNFe without evento", QStringLiteral("<procEventoNFe versao=\"1.00\"><retEvento/></procEventoNFe>")},
      {"NFeDFe without inner event", QStringLiteral("<NFeDFe><procEventoNFe/></NFeDFe>")},
      {"acceptance without indAceitacao", evento(infEventoCanc(QString(), QStringLiteral("211128")))},
      {"payment with an unknown indPag",
       evento(infEventoCanc(QStringLiteral("<detPag><indPag>7</indPag></detPag>"), QStringLiteral("110750")))},
      {"unknown root", QStringLiteral("<retConsStatServ><cStat>107</cStat></retConsStatServ>")},
  };
  for (const Caso &c : casos) {
    TRetEventoNFe r;
    r.XmlRetorno = c.xml;
    EXPECT_FALSE(r.LerXml()) << c.nome;
  }
  TRetEventoNFe ok;
  ok.XmlRetorno = evento(infEventoCanc(QStringLiteral("<indAceitacao>1</indAceitacao>"), QStringLiteral("211128")));
  ASSERT_TRUE(ok.LerXml());
  EXPECT_EQ(ok.InfEvento.detEvento.indAceitacao(), iaAceite);
}

} // namespace
