#include "dfe/core/vorudfeutil.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/nfe/pcnenveventonfe.h"
#include "dfe/nfe/pcnretenvevento.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace nfe;
using namespace dfe;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kCNPJ = QStringLiteral("11222333000181");

QString chave(int modelo = 55, int serie = 1, const QString &doc = kCNPJ) {
  return GerarChaveAcesso(35, QDate(2024, 5, 10), doc, serie, 10, 1, 12345678, modelo);
}

class EventoNFeTest : public ::testing::Test {
protected:
  void SetUp() override {
    fuso_ = TimeZoneConfGlobal();
    TimeZoneConfGlobal().setModoDeteccao(tzManual);
    TimeZoneConfGlobal().setTimeZoneStr(QStringLiteral("-03:00"));
  }
  void TearDown() override { TimeZoneConfGlobal() = fuso_; }

  TInfEvento &novo(TVORuTipoEvento tp, const QString &ch = chave()) {
    TInfEvento &ev = w.Evento.New().InfEvento;
    ev.tpAmb = taHomologacao;
    ev.CNPJ = kCNPJ;
    ev.chNFe = ch;
    ev.dhEvento = QDateTime(QDate(2024, 5, 11), QTime(9, 8, 7));
    ev.tpEvento = tp;
    ev.nSeqEvento = 1;
    ev.detEvento.verAplic = QStringLiteral("Tarvendo 1.0");
    return ev;
  }
  QString gerar() {
    EXPECT_TRUE(w.GerarXml());
    return w.XmlEnvio;
  }
  // The alert naming that ID, tag and message was raised.
  bool alerta(const QString &id, const QString &tag, const QString &msg) const {
    for (const QString &a : w.ListaDeAlertas)
      if (a.contains(QStringLiteral("ID:") + id + QLatin1Char('/') + tag + QLatin1Char('(')) && a.contains(msg))
        return true;
    return false;
  }
  // The text between the first <tag> and its end tag; null when absent.
  static QString elemento(const QString &xml, const QString &tag) {
    const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
    const int i = xml.indexOf(abre);
    if (i < 0) {
      if (xml.contains(QLatin1Char('<') + tag + QStringLiteral("/>"))) return QStringLiteral("");
      return QString();
    }
    const int f = xml.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'), i);
    return xml.mid(i + abre.size(), f - i - abre.size());
  }

  TEventoNFe w;
  TTimeZoneConf fuso_;
};

} // namespace

TEST_F(EventoNFeTest, CartaDeCorrecaoCompleta) {
  w.idLote = 12;
  TInfEvento &ev = novo(teCCe);
  ev.detEvento.xCorrecao = QStringLiteral("Corrigir o endereço do destinatário");
  ev.detEvento.setxCondUso(QString());
  const QString ch = chave();
  const QString id = QStringLiteral("ID110110") + ch + QStringLiteral("01");
  EXPECT_EQ(gerar(),
            QStringLiteral("<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>12</"
                           "idLote><evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento "
                           "Id=\"") +
                id + QStringLiteral("\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>") + ch +
                QStringLiteral("</chNFe><dhEvento>2024-05-11T09:08:07-03:00</dhEvento><tpEvento>110110</"
                               "tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento "
                               "versao=\"1.00\"><descEvento>Carta de Correcao</descEvento><xCorrecao>Corrigir o "
                               "endereco do destinatario</xCorrecao><xCondUso>") +
                XCondUsoCCe + QStringLiteral("</xCondUso></detEvento></infEvento></evento></envEvento>"));
  EXPECT_EQ(ev.id, id);
  EXPECT_EQ(id.size(), 54);
  EXPECT_TRUE(w.ListaDeAlertas.isEmpty()) << w.ListaDeAlertas.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(w.ObterNomeArquivo(teCCe), QStringLiteral("12-cce.xml"));
}

TEST_F(EventoNFeTest, IdentificadorSequenciaEChaveComPrefixo) {
  const struct {
    int seq;
    QString fim;
  } casos[] = {{1, "01"}, {9, "09"}, {10, "10"}, {20, "20"}};
  for (const auto &c : casos) {
    w.Evento.Clear();
    novo(teCancelamento).nSeqEvento = c.seq;
    gerar();
    EXPECT_TRUE(w.Evento[0].InfEvento.id.endsWith(c.fim)) << c.seq;
    EXPECT_EQ(w.Evento[0].InfEvento.id.size(), 54);
  }
  // A key stored with its prefix: the same identifier, a 47-character chNFe
  // with its size alert, and an authority read as 0.
  w.Evento.Clear();
  TInfEvento &ev = novo(teCancelamento, QStringLiteral("NFe") + chave());
  const QString xml = gerar();
  EXPECT_EQ(ev.id, QStringLiteral("ID110111") + chave() + QStringLiteral("01"));
  EXPECT_EQ(elemento(xml, QStringLiteral("chNFe")).size(), 47);
  EXPECT_TRUE(alerta(QStringLiteral("HP12"), QStringLiteral("chNFe"), QStringLiteral("Tamanho maior")));
  EXPECT_EQ(elemento(xml, QStringLiteral("cOrgao")), QStringLiteral("0"));
  // A short identifier is flagged.
  w.Evento.Clear();
  novo(teCancelamento, QStringLiteral("3524"));
  gerar();
  EXPECT_TRUE(alerta(QStringLiteral("HP07"), QStringLiteral("ID"), QStringLiteral("ID de Evento inválido")));
  EXPECT_TRUE(alerta(QStringLiteral("HP12"), QStringLiteral("chNFe"), QStringLiteral("Chave de NF-e inválida")));
}

TEST_F(EventoNFeTest, VinteEUmEventosEscritosComUmAlerta) {
  for (int i = 0; i < 21; ++i)
    novo(teManifDestCiencia).nSeqEvento = i + 1;
  const QString xml = gerar();
  EXPECT_EQ(xml.count(QStringLiteral("<evento ")), 21);
  EXPECT_TRUE(alerta(QStringLiteral("#1"), QStringLiteral("evento"),
                     QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 20")));
  EXPECT_EQ(w.ListaDeAlertas.size(), 1);
}

TEST_F(EventoNFeTest, DocumentoDoAutor) {
  const QString cpf = QStringLiteral("12345678909");
  const QString cnpjDeCpf = QStringLiteral("000") + cpf;
  const struct {
    TVORuTipoEvento tp;
    QString chave, cnpj, elemento, valor;
  } casos[] = {
      // Empty author: the issuer of the key.
      {teCancelamento, chave(), QString(), "CNPJ", kCNPJ},
      {teCancelamento, chave(), QStringLiteral("11.222.333/0001-81"), "CNPJ", kCNPJ},
      // Series 920: a natural person; a manifestation keeps the CNPJ.
      {teCancelamento, chave(55, 920, cnpjDeCpf), cnpjDeCpf, "CPF", cpf},
      {teManifDestCiencia, chave(55, 920, cnpjDeCpf), kCNPJ, "CNPJ", kCNPJ},
      {teCancelamento, chave(55, 920, cnpjDeCpf), QString(), "CPF", cpf},
      {teCancelamento, chave(), cpf, "CPF", cpf},
  };
  for (const auto &c : casos) {
    w.Evento.Clear();
    novo(c.tp, c.chave).CNPJ = c.cnpj;
    const QString xml = gerar();
    EXPECT_EQ(elemento(xml, c.elemento), c.valor) << c.cnpj.toStdString();
    EXPECT_EQ(elemento(xml, c.elemento == QLatin1String("CPF") ? QStringLiteral("CNPJ") : QStringLiteral("CPF")),
              QString());
  }
  w.Evento.Clear();
  novo(teCancelamento).CNPJ = QStringLiteral("11222333000100");
  gerar();
  EXPECT_TRUE(alerta(QStringLiteral("HP10"), QStringLiteral("CNPJ"), QStringLiteral("Conteúdo inválido")));
}

TEST_F(EventoNFeTest, EPECPorModelo) {
  auto epec = [&](int modelo) -> TInfEvento & {
    w.Evento.Clear();
    TInfEvento &ev = novo(teEPECNFe, chave(modelo));
    ev.detEvento.cOrgaoAutor = 35;
    ev.detEvento.dhEmi = QDateTime(QDate(2024, 5, 10), QTime(8, 0));
    ev.detEvento.tpNF = tnSaida;
    ev.detEvento.IE = QStringLiteral("110042490114");
    ev.detEvento.vNF = Currency(100);
    ev.detEvento.vICMS = Currency(18);
    ev.detEvento.vST = Currency(2);
    return ev;
  };
  TInfEvento &e55 = epec(55);
  e55.detEvento.dest.UF = QStringLiteral("SP");
  e55.detEvento.dest.CNPJCPF = QStringLiteral("123.456.789-09");
  QString xml = gerar();
  EXPECT_TRUE(
      xml.contains(QStringLiteral("<descEvento>EPEC</descEvento><cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</"
                                  "tpAutor><verAplic>Tarvendo 1.0</verAplic><dhEmi>2024-05-10T08:00:00-03:00</"
                                  "dhEmi><tpNF>1</tpNF><IE>110042490114</IE><dest><UF>SP</UF><CPF>12345678909</"
                                  "CPF><vNF>100.00</vNF><vICMS>18.00</vICMS><vST>2.00</vST></dest></detEvento>")))
      << xml.toStdString();

  // NFC-e without recipient: no dest, vNF and vICMS in the detail, no vST.
  epec(65);
  xml = gerar();
  EXPECT_FALSE(xml.contains(QLatin1String("<dest>")));
  EXPECT_TRUE(xml.contains(QStringLiteral("</IE><vNF>100.00</vNF><vICMS>18.00</vICMS></detEvento>")));

  // A foreign recipient gets idEstrangeiro, empty or not.
  epec(55).detEvento.dest.UF = QStringLiteral("EX");
  xml = gerar();
  EXPECT_TRUE(xml.contains(QStringLiteral("<dest><UF>EX</UF><idEstrangeiro/>")));
  EXPECT_TRUE(
      alerta(QStringLiteral("HP30"), QStringLiteral("idEstrangeiro"), QStringLiteral("Nenhum valor informado")));
}

TEST_F(EventoNFeTest, InsucessoDeEntrega) {
  TInfEvento &ev = novo(teInsucessoEntregaNFe);
  TDetEvento &de = ev.detEvento;
  de.cOrgaoAutor = 35;
  de.dhTentativaEntrega = QDateTime(QDate(2024, 5, 12), QTime(14, 0));
  de.nTentativa = 1;
  de.tpMotivo = tmRecusa;
  de.xJustMotivo = QStringLiteral("este texto nao deve ir porque o motivo nao e outro");
  de.hashTentativaEntrega = QStringLiteral("12345678901234567890");
  de.UF = QStringLiteral("SP");
  QString xml = gerar();
  EXPECT_EQ(elemento(xml, QStringLiteral("nTentativa")), QStringLiteral("001"));
  EXPECT_EQ(elemento(xml, QStringLiteral("tpMotivo")), QStringLiteral("2"));
  EXPECT_EQ(elemento(xml, QStringLiteral("xJustMotivo")), QString());
  EXPECT_EQ(elemento(xml, QStringLiteral("dhTentativaEntrega")), QStringLiteral("2024-05-12T14:00:00-03:00"));
  // Never empty: a zero date-time is the day-number zero.
  EXPECT_EQ(elemento(xml, QStringLiteral("dhHashTentativaEntrega")), QStringLiteral("1899-12-30T00:00:00-03:00"));
  de.nTentativa = 0;
  de.tpMotivo = tmOutro;
  xml = gerar();
  EXPECT_EQ(elemento(xml, QStringLiteral("nTentativa")), QString());
  EXPECT_EQ(elemento(xml, QStringLiteral("xJustMotivo")), de.xJustMotivo);
}

TEST_F(EventoNFeTest, AtorInteressadoPorAutorizacao) {
  const struct {
    TAutorizacao aut;
    QString tpAutorizacao;
    bool condUso;
  } casos[] = {{taNaoInformar, QString(), false}, {taNaoPermite, "0", false}, {taPermite, "1", true}};
  for (const auto &c : casos) {
    w.Evento.Clear();
    TInfEvento &ev = novo(teAtorInteressadoNFe);
    ev.detEvento.tpAutorizacao = c.aut;
    ev.detEvento.tpAutor = taEmpresaEmitente;
    ev.detEvento.autXML.New().CNPJCPF = QStringLiteral("123.456.789-09");
    const QString xml = gerar();
    EXPECT_EQ(elemento(xml, QStringLiteral("tpAutorizacao")), c.tpAutorizacao);
    EXPECT_EQ(xml.contains(QStringLiteral("<xCondUso>O emitente ou destinatário da NF-e")), c.condUso);
    EXPECT_TRUE(xml.contains(QLatin1String("<autXML><CPF>12345678909</CPF></autXML>")));
  }
  w.Evento[0].InfEvento.detEvento.autXML.New().CNPJCPF = kCNPJ;
  gerar();
  EXPECT_TRUE(alerta(QStringLiteral("#1"), QStringLiteral("autXML"), QStringLiteral("Máximo 1")));
}

TEST_F(EventoNFeTest, ConciliacaoFinanceiraEAcentos) {
  TInfEvento &ev = novo(teConcFinanceira);
  TdetPagCollectionItem &p1 = ev.detEvento.detPag.New();
  p1.indPag = ipNenhum;
  p1.tPag = TpcnFormaPagamento(0);
  p1.vPag = Currency(50);
  p1.dPag = QDateTime(QDate(2024, 5, 13), QTime());
  TdetPagCollectionItem &p2 = ev.detEvento.detPag.New();
  p2 = p1;
  p2.CNPJPag = kCNPJ;
  p2.UFPag = QStringLiteral("SP");
  QString xml = gerar();
  const int i2 = xml.indexOf(QLatin1String("<detPag>"), xml.indexOf(QLatin1String("<detPag>")) + 1);
  const QString pag1 = xml.mid(0, i2), pag2 = xml.mid(i2);
  EXPECT_FALSE(pag1.contains(QLatin1String("<indPag>")));
  EXPECT_TRUE(pag1.contains(QLatin1String("<vPag>50.00</vPag><dPag>2024-05-13</dPag></detPag>")));
  EXPECT_FALSE(pag1.contains(QLatin1String("CNPJPag")));
  EXPECT_TRUE(
      pag2.contains(QLatin1String("<dPag>2024-05-13</dPag><CNPJPag>11222333000181</CNPJPag><UFPag>SP</UFPag>")));

  // After an ECONF cancellation the writer keeps accents, also for a later correction letter.
  w.Evento.Clear();
  novo(teCCe).detEvento.xCorrecao = QStringLiteral("Correção do endereço");
  EXPECT_TRUE(gerar().contains(QLatin1String("<xCorrecao>Correcao do endereco</xCorrecao>")));
  novo(teCancConcFinanceira).detEvento.nProtEvento = QStringLiteral("135240000012345");
  novo(teCCe).detEvento.xCorrecao = QStringLiteral("Correção do endereço");
  xml = gerar();
  EXPECT_TRUE(xml.contains(QStringLiteral("<descEvento>Cancelamento Conciliação Financeira</descEvento>")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<xCorrecao>Correção do endereço</xCorrecao>")));
  EXPECT_FALSE(w.Opcoes().RetirarAcentos);
}

TEST_F(EventoNFeTest, CondicaoDeUsoNuncaAtribuida) {
  novo(teCCe).detEvento.xCorrecao = QStringLiteral("Corrigir o endereço");
  const QString xml = gerar();
  EXPECT_TRUE(xml.contains(QLatin1String("<xCondUso/>")));
  EXPECT_TRUE(alerta(QStringLiteral("HP20a"), QStringLiteral("xCondUso"), QStringLiteral("Nenhum valor informado")));
}

TEST_F(EventoNFeTest, DetalhesClassicosPorTipo) {
  const struct {
    TVORuTipoEvento tp;
    QString detalhe; // the detEvento content after descEvento
  } casos[] = {
      {teCancelamento, "<nProt>135240000012345</nProt><xJust>Justificativa longa</xJust>"},
      {teCancSubst, "<cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor><verAplic>Tarvendo 1.0</verAplic><nProt>"
                    "135240000012345</nProt><xJust>Justificativa longa</xJust><chNFeRef>" +
                        chave(55, 2) + "</chNFeRef>"},
      {tePedProrrog1, "<nProt>135240000012345</nProt><itemPedido numItem=\"3\"><qtdeItem>2.50</qtdeItem></itemPedido>"},
      {teCanPedProrrog2,
       "<idPedidoCancelado>ID111500" + chave() + "01</idPedidoCancelado><nProt>135240000012345</nProt>"},
      {teManifDestConfirmacao, ""},
      {teManifDestDesconhecimento, "<xJust>Justificativa longa</xJust>"},
      {teManifDestOperNaoRealizada, "<xJust>Justificativa longa</xJust>"},
      {teCancComprEntregaNFe, "<cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor><verAplic>Tarvendo 1.0</verAplic>"
                              "<nProtEvento>135240000012346</nProtEvento>"},
      {teCancInsucessoEntregaNFe, "<cOrgaoAutor>35</cOrgaoAutor><verAplic>Tarvendo 1.0</verAplic>"
                                  "<nProtEvento>135240000012346</nProtEvento>"},
      {teCancConcFinanceira, "<verAplic>Tarvendo 1.0</verAplic><nProtEvento>135240000012346</nProtEvento>"},
  };
  for (const auto &c : casos) {
    w.Evento.Clear();
    TInfEvento &ev = novo(c.tp);
    TDetEvento &de = ev.detEvento;
    de.cOrgaoAutor = 35;
    de.nProt = QStringLiteral("135240000012345");
    de.xJust = QStringLiteral("Justificativa longa");
    de.chNFeRef = chave(55, 2);
    de.idPedidoCancelado = QStringLiteral("ID111500") + chave() + QStringLiteral("01");
    de.nProtEvento = QStringLiteral("135240000012346");
    TitemPedidoCollectionItem &it = de.itemPedido.New();
    it.numItem = 3;
    it.qtdeItem = Currency::fromDouble(2.5);
    const QString xml = gerar();
    EXPECT_TRUE(xml.contains(QStringLiteral("<descEvento>") + ev.DescEvento() + QStringLiteral("</descEvento>") +
                             c.detalhe + QStringLiteral("</detEvento>")))
        << int(c.tp) << " " << xml.toStdString();
    EXPECT_TRUE(w.ListaDeAlertas.isEmpty()) << int(c.tp) << w.ListaDeAlertas.join(QLatin1Char('\n')).toStdString();
  }
  // An event with no detail of its own: infEvento without detEvento.
  w.Evento.Clear();
  novo(teRegistroCTe);
  EXPECT_FALSE(gerar().contains(QLatin1String("detEvento")));
}

TEST_F(EventoNFeTest, NomeDoArquivoPorTipo) {
  w.idLote = 12;
  novo(teEPECNFe);
  const QString ch = chave();
  const struct {
    TVORuTipoEvento tp;
    QString nome;
  } casos[] = {
      {teCCe, "12-cce.xml"},
      {teCancelamento, "12-can-eve.xml"},
      {teCancSubst, "12-can-eve.xml"},
      {teManifDestCiencia, "12-man-des.xml"},
      {teManifDestOperNaoRealizada, "12-man-des.xml"},
      {teEPECNFe, ch + "-ped-epec.xml"},
      {tePedProrrog2, ch + "-ped-prorr.xml"},
      {teCanPedProrrog1, ch + "-can-prorr.xml"},
      {teComprEntregaNFe, ch + "-comp-entr.xml"},
      {teCancComprEntregaNFe, ch + "-can-entr.xml"},
      {teAtorInteressadoNFe, ch + "-ator-inter.xml"},
      // Every other kind has a name too.
      {teInsucessoEntregaNFe, "12-ped-eve.xml"},
      {teConcFinanceira, "12-ped-eve.xml"},
      {teSolicApropCredPres, "12-ped-eve.xml"},
  };
  for (const auto &c : casos)
    EXPECT_EQ(w.ObterNomeArquivo(c.tp), c.nome) << int(c.tp);
}

// ---- tax-reform details ----

TEST_F(EventoNFeTest, ReformaCabecalhosECorpos) {
  const struct {
    TVORuTipoEvento tp;
    QString corpo; // after descEvento
  } casos[] = {
      {teCancGenerico, "<cOrgaoAutor>35</cOrgaoAutor><verAplic>Tarvendo 1.0</verAplic><tpEventoAut>211110</tpEventoAut>"
                       "<nProtEvento>135240000012346</nProtEvento>"},
      {tePagIntegLibCredPresAdq, "<cOrgaoAutor>35</cOrgaoAutor><tpAutor>2</tpAutor><verAplic>Tarvendo 1.0</verAplic>"
                                 "<indQuitacao>1</indQuitacao>"},
      // Empty lists: the header only.
      {teSolicApropCredPres, "<cOrgaoAutor>35</cOrgaoAutor><tpAutor>2</tpAutor><verAplic>Tarvendo 1.0</verAplic>"},
      {teImobilizacaoItem, "<cOrgaoAutor>35</cOrgaoAutor><tpAutor>2</tpAutor><verAplic>Tarvendo 1.0</verAplic>"},
      {teAceiteDebitoApuracaoNotaCredito, "<cOrgaoAutor>35</cOrgaoAutor><tpAutor>2</tpAutor><verAplic>Tarvendo "
                                          "1.0</verAplic><indAceitacao>1</indAceitacao>"},
      {teManifPedTransfCredIBSSucessao, "<cOrgaoAutor>35</cOrgaoAutor><tpAutor>2</tpAutor><verAplic>Tarvendo "
                                        "1.0</verAplic><indAceitacao>1</indAceitacao>"},
      {teAtualizacaoDataPrevisaoEntrega, "<cOrgaoAutor>35</cOrgaoAutor><tpAutor>2</tpAutor><verAplic>Tarvendo "
                                         "1.0</verAplic><dPrevEntrega>2024-06-01</dPrevEntrega>"},
  };
  for (const auto &c : casos) {
    w.Evento.Clear();
    TInfEvento &ev = novo(c.tp);
    ev.detEvento.cOrgaoAutor = 35;
    ev.detEvento.tpAutor = taEmpresaDestinataria;
    ev.detEvento.tpEventoAut = QStringLiteral("211110");
    ev.detEvento.nProtEvento = QStringLiteral("135240000012346");
    ev.detEvento.setindAceitacao(iaAceite);
    ev.detEvento.dPrevEntrega = QDateTime(QDate(2024, 6, 1), QTime());
    const QString xml = gerar();
    EXPECT_TRUE(xml.contains(QStringLiteral("<descEvento>") + ev.DescEvento() + QStringLiteral("</descEvento>") +
                             c.corpo + QStringLiteral("</detEvento>")))
        << int(c.tp) << " " << xml.toStdString();
    // Only the layout's longer descriptions draw their size alert.
    const QStringList outros = w.ListaDeAlertas.filter(QRegularExpression(QStringLiteral("^(?!.*/descEvento\\().*$")));
    EXPECT_TRUE(outros.isEmpty()) << int(c.tp) << outros.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(EventoNFeTest, ReformaGruposDeItens) {
  TInfEvento &zfm = novo(teImporALCZFM);
  auto &z = zfm.detEvento.gConsumoZFM.New();
  z.nItem = 1;
  z.vIBS = 10;
  z.vCBS = 1.5;
  z.gControleEstoque.qtde = 2.5;
  z.gControleEstoque.unidade = QStringLiteral("UN");
  // The plain personal-consumption list is ignored by this kind.
  zfm.detEvento.gConsumo.New().nItem = 9;

  TInfEvento &forn = novo(tePerecPerdaRouboFurtoTranspContratFornec);
  auto &f = forn.detEvento.gPerecimentoForn.New();
  f.nItem = 2;
  f.gControleEstoque.qPerecimento = 1;
  f.gControleEstoque.uPerecimento = QStringLiteral("KG");
  f.gControleEstoque.vIBS = 3;
  f.gControleEstoque.vCBS = 4;

  TInfEvento &aqu = novo(tePerecPerdaRouboFurtoTranspContratAqu);
  auto &a = aqu.detEvento.gPerecimento.New();
  a.nItem = 3;
  a.gControleEstoque.qPerecimento = 1;
  a.gControleEstoque.uPerecimento = QStringLiteral("KG");

  TInfEvento &pes = novo(teDestItemConsPessoal);
  auto &c = pes.detEvento.gConsumo.New();
  c.nItem = 4;
  c.gControleEstoque.qConsumo = 1;
  c.gControleEstoque.uConsumo = QStringLiteral("UN");

  TInfEvento &cred = novo(teSolicApropCredPres);
  auto &cp = cred.detEvento.gCredPres.New();
  cp.nItem = 5;
  cp.vBCCredPres = 100;
  cp.cCredPres = cpNenhum;
  cp.gIBSCredPres.pCredPres = 1;
  cp.gIBSCredPres.vCredPres = 1;
  cp.gCBSCredPres.pCredPres = 2;
  cp.gCBSCredPres.vCredPres = 2;

  TInfEvento &nf = novo(teFornecNaoRealizPagAntec);
  auto &n = nf.detEvento.gItemNaoFornecido.New();
  n.nItem = 6;
  n.gControleEstoque.qNaoFornecida = 3;
  n.gControleEstoque.uNaoFornecida = QStringLiteral("CX");

  const QString xml = gerar();
  EXPECT_TRUE(xml.contains(QLatin1String("<gConsumo nItem=\"1\"><vIBS>10.00</vIBS><vCBS>1.50</vCBS><gControleEstoque>"
                                         "<qtde>2.5000</qtde><unidade>UN</unidade></gControleEstoque></gConsumo>")));
  EXPECT_FALSE(xml.contains(QLatin1String("nItem=\"9\"")));
  EXPECT_TRUE(
      xml.contains(QLatin1String("<gPerecimento nItem=\"2\"><vIBS>0.00</vIBS><vCBS>0.00</vCBS><gControleEstoque>"
                                 "<qPerecimento>1.0000</qPerecimento><uPerecimento>KG</uPerecimento><vIBS>3.00</"
                                 "vIBS><vCBS>4.00</vCBS></gControleEstoque></gPerecimento>")));
  EXPECT_TRUE(
      xml.contains(QLatin1String("<gPerecimento nItem=\"3\"><vIBS>0.00</vIBS><vCBS>0.00</vCBS><gControleEstoque>"
                                 "<qPerecimento>1.0000</qPerecimento><uPerecimento>KG</uPerecimento></"
                                 "gControleEstoque></gPerecimento>")));
  // Personal consumption always carries DFeReferenciado: an empty key is an
  // empty element with its alert, item 0 is written 0.
  EXPECT_TRUE(xml.contains(QLatin1String("</gControleEstoque><DFeReferenciado><chaveAcesso/><nItem>0</nItem>"
                                         "</DFeReferenciado></gConsumo>")));
  EXPECT_TRUE(alerta(QStringLiteral("HP31"), QStringLiteral("chaveAcesso"), QStringLiteral("Nenhum valor informado")));
  EXPECT_TRUE(
      xml.contains(QLatin1String("<gCredPres nItem=\"5\"><vBC>100.00</vBC>"
                                 "<gIBS><cCredPres/><pCredPres>1.00</pCredPres><vCredPres>1.00</vCredPres></gIBS>"
                                 "<gCBS><cCredPres/><pCredPres>2.00</pCredPres><vCredPres>2.00</vCredPres></"
                                 "gCBS></gCredPres>")));
  // Read back by the event reader: the schema's names fill the same fields.
  {
    TRetEventoNFe lido;
    const qsizetype ini = xml.lastIndexOf(QLatin1String("<evento "), xml.indexOf(QLatin1String("<gCredPres ")));
    const qsizetype fim = xml.indexOf(QLatin1String("</evento>"), ini) + 9;
    lido.XmlRetorno = xml.mid(ini, fim - ini);
    ASSERT_TRUE(lido.LerXml()) << lido.XmlRetorno.toStdString();
    const auto &g = lido.InfEvento.detEvento.gCredPres;
    ASSERT_EQ(g.Count(), 1);
    EXPECT_EQ(g[0].nItem, 5);
    EXPECT_DOUBLE_EQ(g[0].vBCCredPres, 100);
    EXPECT_DOUBLE_EQ(g[0].gIBSCredPres.pCredPres, 1);
    EXPECT_DOUBLE_EQ(g[0].gCBSCredPres.vCredPres, 2);
  }
  EXPECT_TRUE(alerta(QStringLiteral("P25a"), QStringLiteral("cCredPres"), QStringLiteral("Nenhum valor informado")));
  EXPECT_TRUE(xml.contains(QLatin1String("<gItemNaoFornecido nItem=\"6\"><vIBS>0.00</vIBS><vCBS>0.00</vCBS>"
                                         "<gControleEstoque><qNaoFornecida>3.0000</qNaoFornecida><uNaoFornecida>CX</"
                                         "uNaoFornecida></gControleEstoque></gItemNaoFornecido>")));
  // Tax-reform texts keep their accents.
  EXPECT_TRUE(xml.contains(QStringLiteral("<descEvento>Importação em ALC/ZFM não convertida em isenção</descEvento>")));
}

TEST_F(EventoNFeTest, ReformaListaAcimaDoLimite) {
  TInfEvento &ev = novo(teSolicApropCredBensServicos);
  for (int i = 1; i <= 991; ++i)
    ev.detEvento.gCredito.New().nItem = i;
  const QString xml = gerar();
  EXPECT_EQ(xml.count(QLatin1String("<gCredito ")), 991);
  EXPECT_TRUE(alerta(QStringLiteral("#1"), QStringLiteral("gCredito"), QStringLiteral("Máximo 990")));
  EXPECT_EQ(w.ListaDeAlertas.filter(QStringLiteral("gCredito")).size(), 1);
}
