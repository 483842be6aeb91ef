// The event and disablement services against the fake authority: routing,
// one signature per event, each event's detail checked against its own
// schema, each event its own result, and the processed files saved and
// checked by xmlsec1.
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/voruintegrador.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/nfe/pcnenvevento.h"
#include "dfe/nfe/pcninutnfe.h"
#include "dfe/nfe/pcnretenvevento.h"
#include "dfe/nfe/vorunfenotasfiscais.h"
#include "dfe/nfe/vorunfewseventos.h"
#include "dfe/nfe/vorunfewsinutilizacao.h"
#include "sefazfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace nfe;
using namespace dfe;
using fakes::FakeAnswer;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kCNPJ = QStringLiteral("11222333000181");
const QString kNS = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
const QByteArray kAcao = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4/nfeRecepcaoEvento";

QString chave(int nNF, int modelo = 55, int uf = 35) {
  return GerarChaveAcesso(uf, QDate(2024, 5, 10), kCNPJ, 1, nNF, 1, 12345678, modelo);
}

// One retEvento per event of the message, in the order given by `ordem`
// (indexes into the events sent), each with its status.
QString retEnvEvento(const QString &dados, int cStatLote, const QList<int> &ordem = {}, const QList<int> &cStats = {}) {
  QStringList chaves, tipos, seqs;
  static const QRegularExpression reEv(QStringLiteral("<chNFe>(\\d+)</chNFe>.*?<tpEvento>(\\d+)</tpEvento>"
                                                      "<nSeqEvento>(\\d+)</nSeqEvento>"),
                                       QRegularExpression::DotMatchesEverythingOption);
  for (auto it = reEv.globalMatch(dados); it.hasNext();) {
    const auto m = it.next();
    chaves << m.captured(1);
    tipos << m.captured(2);
    seqs << m.captured(3);
  }
  QString rets;
  QList<int> o = ordem;
  if (o.isEmpty())
    for (int i = 0; i < chaves.size(); ++i)
      o << i;
  for (int k = 0; k < o.size(); ++k) {
    const int i = o[k];
    const int st = k < cStats.size() ? cStats[k] : 135;
    const QString prot = QStringLiteral("13524000000%1").arg(1000 + i);
    rets +=
        QStringLiteral("<retEvento versao=\"1.00\"><infEvento Id=\"ID%1\"><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_"
                       "100</verAplic><cOrgao>35</cOrgao><cStat>%2</cStat><xMotivo>Resultado %3</xMotivo><chNFe>%4</"
                       "chNFe><tpEvento>%5</tpEvento><xEvento>Evento %3</xEvento><nSeqEvento>%6</nSeqEvento>"
                       "<dhRegEvento>2024-05-11T09:10:0%3-03:00</dhRegEvento><nProt>%1</nProt></infEvento></"
                       "retEvento>")
            .arg(prot)
            .arg(st)
            .arg(i)
            .arg(chaves.value(i), tipos.value(i), QString::number(seqs.value(i).toInt()));
  }
  return QStringLiteral("<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>7</idLote>"
                        "<tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>%1</cStat>"
                        "<xMotivo>%2</xMotivo>")
             .arg(cStatLote)
             .arg(cStatLote == 128 ? QStringLiteral("Lote de Evento Processado") : QStringLiteral("Rejeicao: lote")) +
         rets + QStringLiteral("</retEnvEvento>");
}

class EventosWS : public SefazTest {
protected:
  void SetUp() override {
    SefazTest::SetUp();
    TConfiguracoesNFe &c = comp.Configuracoes();
    c.Arquivos().setPathSchemas(QStringLiteral(TARVENDO_SCHEMAS_DIR "/NFe_PL_010"));
    c.Arquivos().PathEvento = dir() + QStringLiteral("/eventos");
    c.Arquivos().PathInu = dir() + QStringLiteral("/inu");
    c.Arquivos().SalvarEvento = true;
    c.Arquivos().Salvar = true;
    c.Geral().Salvar = true;
    // Each call answers for the events it was sent.
    sefaz.tratar(QStringLiteral("RecepcaoEvento"), [this](const fakes::SefazCall &call, int) {
      FakeAnswer a;
      a.contentType = "application/soap+xml; charset=utf-8";
      a.body = fakes::FakeSefaz::envelope(retEnvEvento(call.dados, cStatLote, ordem, cStats));
      return a;
    });
  }
  TInfEvento &novo(TVORuTipoEvento tp, const QString &ch) {
    TInfEvento &ev = comp.EventoNFe().Evento.New().InfEvento;
    ev.CNPJ = kCNPJ;
    ev.chNFe = ch;
    ev.dhEvento = QDateTime(QDate(2024, 5, 11), QTime(9, 8, 7));
    ev.tpEvento = tp;
    ev.detEvento.verAplic = QStringLiteral("Tarvendo 1.0");
    return ev;
  }
  TInfEvento &cancelamento(const QString &ch) {
    TInfEvento &ev = novo(teCancelamento, ch);
    ev.detEvento.nProt = QStringLiteral("135240000000999");
    ev.detEvento.xJust = QStringLiteral("Cancelamento por erro de digitacao");
    return ev;
  }
  TInfEvento &cce(const QString &ch, int seq = 1) {
    TInfEvento &ev = novo(teCCe, ch);
    ev.nSeqEvento = seq;
    ev.detEvento.xCorrecao = QStringLiteral("Corrigir o endereço de entrega");
    return ev;
  }

  bool xmlsec1Confere(const QString &arquivo, const QString &elemento) {
    const QString ca = writeFile(QStringLiteral("ca.pem"), fakes::TestPki::shared().authorityPem());
    QProcess p;
    p.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--id-attr:Id"), elemento,
                                        QStringLiteral("--trusted-pem"), ca, arquivo});
    if (!p.waitForFinished(20000)) return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  QString ler(const QString &arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  bool validar(const QString &xml, const QString &esquema) {
    QString erro;
    const bool ok = comp.SSL().Validar(xml, QStringLiteral(TARVENDO_SCHEMAS_DIR "/NFe_PL_010/") + esquema, erro);
    EXPECT_TRUE(ok) << erro.toStdString();
    return ok;
  }

  int cStatLote = 128;
  QList<int> ordem;
  QList<int> cStats;
};

} // namespace

// The routing examples: the first event decides for the whole batch.
TEST(RotaDoEvento, PrimeiroEventoDecide) {
  const QString nfe = chave(1), nfce = chave(1, 65), nfeRS = chave(1, 55, 43);
  const struct {
    TVORuTipoEvento tp;
    QString chave;
    TpcnModeloDF modelo;
    TVORuTipoEmissao forma;
    int uf;
    TLayOut layout;
    QString destino;
  } casos[] = {
      {teManifDestCiencia, nfe, moNFe, teNormal, 35, LayNFeEventoAN, "AN"},
      {teCCe, nfe, moNFe, teNormal, 35, LayNFeEvento, "SP"},
      {teCCe, nfeRS, moNFe, teNormal, 35, LayNFeEvento, "RS"},
      {teCancelamento, nfe, moNFe, teSVCAN, 35, LayNFeEvento, "SVC-AN"},
      {teCancelamento, nfe, moNFe, teSVCRS, 35, LayNFeEvento, "SVC-RS"},
      {teConcFinanceira, nfe, moNFe, teNormal, 35, LayNFeEvento, "SVRS"},
      {teConcFinanceira, nfce, moNFCe, teNormal, 35, LayNFeEvento, "SP"},
      {teCancConcFinanceira, nfce, moNFCe, teNormal, 35, LayNFeEvento, "SP"},
      {teEPECNFe, nfce, moNFCe, teNormal, 35, LayNFCeEPEC, "SP"},
      {teEPECNFe, nfe, moNFe, teNormal, 35, LayNFeEventoAN, "AN"},
      {teEPECNFe, nfce, moNFCe, teNormal, 43, LayNFeEventoAN, "AN"},
      {teInsucessoEntregaNFe, nfe, moNFe, teNormal, 35, LayNFeEvento, "SVRS"},
      {teSolicApropCredPres, nfe, moNFe, teNormal, 35, LayNFeEvento, "SVRS"},
      {teCancGenerico, nfe, moNFe, teNormal, 35, LayNFeEvento, "SVRS"},
      {teComprEntregaNFe, nfe, moNFe, teNormal, 35, LayNFeEventoAN, "AN"},
      {teNaoMapeado, nfe, moNFe, teNormal, 35, LayNFeEventoAN, "AN"},
  };
  for (const auto &c : casos) {
    const TRotaEvento r = RotaDoEvento(c.tp, c.chave, c.modelo, c.forma, c.uf);
    EXPECT_EQ(r.Layout, c.layout) << int(c.tp) << " " << c.destino.toStdString();
    EXPECT_EQ(r.UF, c.destino) << int(c.tp);
  }
  EXPECT_EQ(RotaDoEvento(teCCe, nfce, moNFe, teNormal, 35).Modelo, moNFCe);
  EXPECT_EQ(RotaDoEvento(teCCe, QString(), moNFCe, teNormal, 35).Modelo, moNFCe);
}

// Cancellation, correction letter and manifestation: each sent, answered,
// and its processed event saved, valid and with a signature xmlsec1 accepts.
TEST_F(EventosWS, CancelamentoCartaDeCorrecaoEManifestacaoSalvosEConferidos) {
  const struct {
    const char *nome;
    TVORuTipoEvento tp;
    QString secao;
    QByteArray acao;
    QString esquemaProc;
  } casos[] = {{"cancelamento", teCancelamento, "NFe_SP_H", kAcao, "procEventoCancNFe_v1.00.xsd"},
               {"carta de correcao", teCCe, "NFe_SP_H", kAcao, "procCCeNFe_v1.00.xsd"},
               // The national environment answers its own action.
               {"ciencia", teManifDestCiencia, "NFe_AN_H", kAcao + "NF", "procConfRecebtoNFe_v1.00.xsd"}};
  int lote = 10;
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nome);
    comp.EventoNFe().Evento.Clear();
    const QString ch = chave(lote);
    if (c.tp == teCancelamento)
      cancelamento(ch);
    else if (c.tp == teCCe)
      cce(ch);
    else
      novo(c.tp, ch).setcOrgao(91);
    ASSERT_TRUE(comp.EnviarEvento(++lote));

    const fakes::SefazCall call = sefaz.chamadas(QStringLiteral("RecepcaoEvento")).last();
    EXPECT_EQ(call.secao, c.secao);
    EXPECT_EQ(call.soapAction, c.acao);
    EXPECT_TRUE(call.dados.startsWith(QStringLiteral("<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                                     "versao=\"1.00\"><idLote>%1</idLote><evento ")
                                          .arg(lote)))
        << call.dados.toStdString();
    EXPECT_EQ(call.dados.count(QLatin1String("<Signature ")), 1);

    TNFeEnvEvento &ws = comp.WebServices().EnvEvento();
    EXPECT_EQ(ws.cStat, 128);
    const TInfEventoCollectionItem &item = comp.EventoNFe().Evento[0];
    EXPECT_EQ(item.InfEvento.id.size(), 54);
    EXPECT_EQ(item.InfEvento.tpAmb, taHomologacao);
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    EXPECT_EQ(item.RetInfEvento.nProt, QStringLiteral("135240000001000"));
    EXPECT_EQ(item.RetInfEvento.dhRegEvento, QDateTime(QDate(2024, 5, 11), QTime(9, 10, 0)));

    const QString arq = item.RetInfEvento.NomeArquivo;
    EXPECT_TRUE(arq.endsWith(item.InfEvento.id.mid(2) + QStringLiteral("-procEventoNFe.xml"))) << arq.toStdString();
    ASSERT_TRUE(QFile::exists(arq)) << arq.toStdString();
    const QString proc = ler(arq);
    EXPECT_TRUE(proc.contains(QStringLiteral("<procEventoNFe versao=\"1.00\" xmlns=\"") + kNS +
                              QStringLiteral("\"><evento versao=\"1.00\"><infEvento Id=\"") + item.InfEvento.id));
    EXPECT_TRUE(QString::fromUtf8(item.RetInfEvento.XML)
                    .startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe")));
    EXPECT_TRUE(validar(proc, c.esquemaProc));
    EXPECT_TRUE(xmlsec1Confere(arq, QStringLiteral("infEvento")));
  }
  // The call's log text.
  const QString linhas = log.join(QLatin1Char('\n'));
  EXPECT_TRUE(linhas.contains(QStringLiteral("Status Código: 128 \r\nStatus Descrição: Lote de Evento Processado \r\n"
                                             "Recebimento: 11/05/2024 09:10:00 \r\n")))
      << linhas.toStdString();
  // The saved request and answer carry the batch number.
  EXPECT_TRUE(QFile::exists(dir() + QStringLiteral("/salvos/13-ped-eve.xml")));
  EXPECT_TRUE(QFile::exists(dir() + QStringLiteral("/salvos/13-eve.xml")));
}

// A correction letter and a cancellation of one key: each event validated
// against its own schema, each given its own result although the answer
// lists them the other way round, and two processed files.
TEST_F(EventosWS, MesmaChaveCadaEventoComSeuResultado) {
  const QString ch = chave(20);
  cce(ch);
  cancelamento(ch);
  ordem = {1, 0};
  cStats = {135, 573};
  ASSERT_TRUE(comp.EnviarEvento(30));

  const TInfEventoCollection &eventos = comp.EventoNFe().Evento;
  EXPECT_EQ(eventos[0].RetInfEvento.cStat, 573);
  EXPECT_EQ(eventos[0].RetInfEvento.nProt, QStringLiteral("135240000001000"));
  EXPECT_TRUE(eventos[0].RetInfEvento.XML.isEmpty());
  EXPECT_TRUE(eventos[0].RetInfEvento.NomeArquivo.isEmpty());
  EXPECT_EQ(eventos[1].RetInfEvento.cStat, 135);
  EXPECT_EQ(eventos[1].RetInfEvento.nProt, QStringLiteral("135240000001001"));
  const QString proc = QString::fromUtf8(eventos[1].RetInfEvento.XML);
  EXPECT_TRUE(proc.contains(QStringLiteral("<tpEvento>110111</tpEvento>")));
  EXPECT_FALSE(proc.contains(QStringLiteral("110110")));
  EXPECT_TRUE(xmlsec1Confere(eventos[1].RetInfEvento.NomeArquivo, QStringLiteral("infEvento")));

  // Two correction letters of one key, both accepted: two files, each with its own event.
  comp.EventoNFe().Evento.Clear();
  cce(ch, 1);
  cce(ch, 2).detEvento.xCorrecao = QStringLiteral("Segunda correção do endereço");
  ordem.clear();
  cStats.clear();
  ASSERT_TRUE(comp.EnviarEvento(31));
  const QString a1 = eventos[0].RetInfEvento.NomeArquivo, a2 = eventos[1].RetInfEvento.NomeArquivo;
  EXPECT_NE(a1, a2);
  EXPECT_TRUE(ler(a2).contains(QStringLiteral("Segunda corre")));
  EXPECT_FALSE(ler(a1).contains(QStringLiteral("Segunda corre")));
  for (const QString &a : {a1, a2})
    EXPECT_TRUE(xmlsec1Confere(a, QStringLiteral("infEvento"))) << a.toStdString();
}

// Without event saving the processed event is still kept, but no file is named.
TEST_F(EventosWS, SemSalvarEventoXMLGuardadoSemArquivo) {
  comp.Configuracoes().Arquivos().SalvarEvento = false;
  cancelamento(chave(35));
  ASSERT_TRUE(comp.EnviarEvento(36));
  const TRetInfEvento &r = comp.EventoNFe().Evento[0].RetInfEvento;
  EXPECT_EQ(r.cStat, 135);
  EXPECT_TRUE(r.NomeArquivo.isEmpty());
  EXPECT_TRUE(QString::fromUtf8(r.XML).contains(QLatin1String("</retEvento></procEventoNFe>")));
  EXPECT_TRUE(QDir(dir() + QStringLiteral("/eventos"))
                  .entryList({QStringLiteral("*procEventoNFe.xml")}, QDir::Files)
                  .isEmpty());
}

TEST_F(EventosWS, FalhasDeValidacaoNadaEnviam) {
  const struct {
    const char *nome;
    std::function<void()> montar;
    QString erro;
  } casos[] = {
      {"detalhe fora do seu esquema", [&] { cce(chave(40)).detEvento.xCorrecao = QStringLiteral("curta"); },
       "Falha na validação dos dados do Evento: "},
      {"carta de correcao com cancelamento sem protocolo",
       [&] {
         cce(chave(41));
         cancelamento(chave(41)).detEvento.nProt = QStringLiteral("1");
       },
       "Falha na validação dos dados do Evento: "},
      {"evento sem esquema", [&] { novo(teRegistroCTe, chave(42)); }, "Falha na validação da Mensagem do Evento: "},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nome);
    comp.EventoNFe().Evento.Clear();
    c.montar();
    try {
      comp.EnviarEvento(50);
      ADD_FAILURE() << "sem erro";
    } catch (const EVORuDFeException &e) {
      EXPECT_TRUE(e.message().startsWith(c.erro)) << e.message().toStdString();
    }
  }
  EXPECT_TRUE(sefaz.chamadas(QStringLiteral("RecepcaoEvento")).isEmpty());
}

TEST_F(EventosWS, LoteRejeitadoEhFalhaSemResultados) {
  cancelamento(chave(60));
  cStatLote = 489;
  tratar = true;
  EXPECT_FALSE(comp.EnviarEvento(61));
  TNFeEnvEvento &ws = comp.WebServices().EnvEvento();
  EXPECT_EQ(ws.cStat, 489);
  EXPECT_EQ(ws.Msg, QStringLiteral("Rejeicao: lote"));
  EXPECT_EQ(comp.EventoNFe().Evento[0].RetInfEvento.cStat, 0);
  EXPECT_TRUE(log.filter(QStringLiteral("ERRO: Rejeicao: lote")).size() == 1) << log.join('\n').toStdString();

  // The component's own checks.
  comp.EventoNFe().Evento.Clear();
  EXPECT_FALSE(comp.EnviarEvento(62));
  EXPECT_FALSE(log.filter(QStringLiteral("Nenhum Evento adicionado ao Lote")).isEmpty());
  for (int i = 0; i < 21; ++i)
    cancelamento(chave(70 + i));
  EXPECT_FALSE(comp.EnviarEvento(63));
  EXPECT_FALSE(log.filter(QStringLiteral("(máximo de 20) excedido. Quantidade atual: 21")).isEmpty());
}

// ---- disablement ----

namespace {

QString retInut(int cStat) {
  return QStringLiteral(
             "<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut Id=\"ID135240000"
             "077777\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>%1</cStat><xMotivo>%2</"
             "xMotivo><cUF>35</cUF><ano>24</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie>"
             "<nNFIni>10</nNFIni><nNFFin>12</nNFFin><dhRecbto>2024-05-10T10:20:30-03:00</dhRecbto><nProt>"
             "135240000077777</nProt></infInut></retInutNFe>")
      .arg(cStat)
      .arg(cStat == 102   ? QStringLiteral("Inutilizacao de numero homologado")
           : cStat == 563 ? QStringLiteral("Rejeicao: Ja existe pedido de inutilizacao")
                          : QStringLiteral("Rejeicao"));
}

} // namespace

class InutilizacaoWS : public EventosWS {};

TEST_F(InutilizacaoWS, FaixaInutilizadaComArquivoProcessado) {
  sefaz.tratar(QStringLiteral("NfeInutilizacao"), [](const fakes::SefazCall &, int n) {
    FakeAnswer a;
    a.contentType = "application/soap+xml; charset=utf-8";
    a.body = fakes::FakeSefaz::envelope(retInut(n == 1 ? 102 : 563));
    return a;
  });
  EXPECT_TRUE(comp.Inutilizar(QStringLiteral("11.222.333/0001-81"), QStringLiteral("  Falha & salto na numeracao  "),
                              2024, 1, 10, 12));

  const fakes::SefazCall call = sefaz.chamadas(QStringLiteral("NfeInutilizacao")).last();
  EXPECT_EQ(call.secao, QStringLiteral("NFe_SP_H"));
  EXPECT_EQ(call.soapAction, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeInutilizacao4/nfeInutilizacaoNF");
  EXPECT_TRUE(call.dados.contains(QStringLiteral("<infInut Id=\"ID35241122233300018155001000000010000000012\"><tpAmb>2"
                                                 "</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>24</ano><CNPJ>"
                                                 "11222333000181</CNPJ><mod>55</mod><serie>1</serie><nNFIni>10</nNFIni>"
                                                 "<nNFFin>12</nNFFin><xJust>Falha &amp; salto na numeracao</xJust>"
                                                 "</infInut><Signature")))
      << call.dados.toStdString();
  EXPECT_TRUE(validar(call.dados, QStringLiteral("inutNFe_v4.00.xsd")));

  TNFeInutilizacao &ws = comp.WebServices().Inutilizacao();
  EXPECT_EQ(ws.cStat, 102);
  EXPECT_EQ(ws.Protocolo, QStringLiteral("135240000077777"));
  EXPECT_EQ(ws.dhRecbto, QDateTime(QDate(2024, 5, 10), QTime(10, 20, 30)));
  EXPECT_EQ(ws.Justificativa(), QStringLiteral("Falha & salto na numeracao"));
  const QString arq = ws.NomeArquivo;
  EXPECT_TRUE(arq.endsWith(QStringLiteral("/35241122233300018155001000000010000000012-procInutNFe.xml")))
      << arq.toStdString();
  ASSERT_TRUE(QFile::exists(arq));
  const QString proc = ler(arq);
  EXPECT_EQ(proc, ws.XML_ProcInutNFe);
  EXPECT_TRUE(validar(proc, QStringLiteral("procInutNFe_v4.00.xsd")));
  EXPECT_TRUE(xmlsec1Confere(arq, QStringLiteral("infInut")));
  EXPECT_TRUE(log.join(QLatin1Char('\n'))
                  .contains(QStringLiteral("Status Código: 102 \r\nStatus Descrição: Inutilizacao "
                                           "de numero homologado \r\nUF: SP \r\nRecebimento: "
                                           "10/05/2024 10:20:30 \r\n")));
  // The saved request is named by the identifier's digits.
  EXPECT_TRUE(QFile::exists(dir() + QStringLiteral("/salvos/35241122233300018155001000000010000000012-ped-inu.xml")));

  // Read back for printing.
  TinutNFe &lido = comp.InutNFe();
  ASSERT_TRUE(lido.LerXML(arq));
  EXPECT_EQ(lido.xJust, QStringLiteral("Falha & salto na numeracao"));
  EXPECT_EQ(lido.RetInutNFe().nProt, QStringLiteral("135240000077777"));

  // 563: a request for the range exists already. The call fails, the file
  // is still built and kept.
  QFile::remove(arq);
  tratar = true;
  EXPECT_FALSE(comp.Inutilizar(kCNPJ, QStringLiteral("Falha no salto da numeracao"), 2024, 1, 10, 12));
  EXPECT_EQ(ws.cStat, 563);
  EXPECT_FALSE(ws.XML_ProcInutNFe.isEmpty());
  EXPECT_TRUE(QFile::exists(arq));
  EXPECT_FALSE(log.filter(QStringLiteral("ERRO: Rejeicao: Ja existe pedido de inutilizacao")).isEmpty());
}

TEST_F(InutilizacaoWS, EntradaInvalidaNadaEnvia) {
  const struct {
    QString cnpj, just, erro;
  } casos[] = {
      {"11.222.333/0001-00", "Justificativa bem longa", "CNPJ: 11222333000100, inválido."},
      {kCNPJ, "12345678901234",
       "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 caracteres"},
      {kCNPJ, "   ", "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"},
  };
  for (const auto &c : casos) {
    try {
      comp.Inutilizar(c.cnpj, c.just, 2024, 1, 1, 2);
      ADD_FAILURE() << c.erro.toStdString();
    } catch (const EVORuDFeException &e) {
      EXPECT_EQ(e.message(), c.erro);
    }
  }
  // A handled justification failure still sends nothing, and is no success.
  tratar = true;
  EXPECT_FALSE(comp.Inutilizar(kCNPJ, QStringLiteral("curta"), 2024, 1, 1, 2));
  EXPECT_TRUE(sefaz.chamadas(QStringLiteral("NfeInutilizacao")).isEmpty());

  // An unknown model stops before the call.
  tratar = false;
  TNFeInutilizacao &ws = comp.WebServices().Inutilizacao();
  ws.CNPJ = kCNPJ;
  ws.Modelo = 57;
  EXPECT_THROW(
      {
        try {
          ws.Executar();
        } catch (const EVORuNFeException &e) {
          EXPECT_EQ(e.message(), QStringLiteral("Modelo Inválido: 57"));
          throw;
        }
      },
      EVORuNFeException);
}

// With an Integrador linked, a cancellation hands it the document's data;
// an NF-e call still goes straight to the authority.
TEST_F(EventosWS, CancelamentoPassaDadosDoDocumentoAoIntegrador) {
  dfe::TVORuIntegrador integrador;
  integrador.setPastaInput(dir() + QStringLiteral("/entrada"));
  integrador.setPastaOutput(dir() + QStringLiteral("/saida"));
  comp.setIntegrador(&integrador);
  NotaFiscal &n = comp.NotasFiscais().Add();
  n.NFe().infNFe.Versao = 4;
  n.NFe().infNFe.ID = QStringLiteral("NFe") + chave(80);
  n.NFe().Ide.dEmi = QDateTime(QDate(2024, 5, 10), QTime(8, 9, 10));
  n.NFe().Total.ICMSTot.vNF = Currency(1234);
  TInfEvento &ev = cancelamento(chave(80));
  ev.tpAmb = taHomologacao;
  ev.nSeqEvento = 1;
  TNFeEnvEvento &ws = comp.WebServices().EnvEvento();
  ws.idLote = 81;
  EXPECT_TRUE(ws.Executar());
  EXPECT_EQ(sefaz.chamadas(QStringLiteral("RecepcaoEvento")).size(), 1);
  EXPECT_TRUE(integrador.NomeMetodo.endsWith(QLatin1String("RecepcaoEvento"))) << integrador.NomeMetodo.toStdString();
  EXPECT_EQ(integrador.Parametro(QStringLiteral("versaoDados")), QStringLiteral("4.00"));
  EXPECT_EQ(integrador.Parametro(QStringLiteral("NumeroNFCe")), chave(80));
  EXPECT_EQ(integrador.Parametro(QStringLiteral("DataHoraNFCeGerado")), QStringLiteral("20240510080910"));
  EXPECT_EQ(integrador.Parametro(QStringLiteral("ValorNFCe")), QStringLiteral("1234.00"));
  comp.setIntegrador(nullptr);
}

// A signing failure that a log handler takes still stops the call.
TEST_F(EventosWS, AssinaturaRecusadaNadaEnvia) {
  comp.Configuracoes().Certificados().setSenha("errada");
  tratar = true;
  cancelamento(chave(90));
  EXPECT_THROW(comp.EnviarEvento(91), EVORuNFeException);
  EXPECT_FALSE(log.filter(QStringLiteral("ERRO: Falha ao assinar o Envio de Evento")).isEmpty())
      << log.join('\n').toStdString();
  EXPECT_THROW(comp.Inutilizar(kCNPJ, QStringLiteral("Falha no salto da numeracao"), 2024, 1, 10, 12),
               EVORuNFeException);
  EXPECT_FALSE(log.filter(QStringLiteral("ERRO: Falha ao assinar Inutilização")).isEmpty());
  EXPECT_TRUE(sefaz.chamadas().isEmpty());
}

// The tax-reform events go to SVRS, and each detail as written passes the
// authority's own schema of its kind.
TEST_F(EventosWS, EventosDaReformaValidamNoEsquemaDeCadaUm) {
  const TVORuTipoEvento tipos[] = {teCancGenerico,
                                   teSolicApropCredPres,
                                   tePagIntegLibCredPresAdq,
                                   teImporALCZFM,
                                   tePerecPerdaRouboFurtoTranspContratFornec,
                                   teFornecNaoRealizPagAntec,
                                   teAtualizacaoDataPrevisaoEntrega,
                                   teDestItemConsPessoal,
                                   tePerecPerdaRouboFurtoTranspContratAqu,
                                   teAceiteDebitoApuracaoNotaCredito,
                                   teImobilizacaoItem,
                                   teSolicApropCredCombustivel,
                                   teSolicApropCredBensServicos,
                                   teManifPedTransfCredIBSSucessao,
                                   teManifPedTransfCredCBSSucessao};
  int lote = 100;
  for (const TVORuTipoEvento tp : tipos) {
    comp.EventoNFe().Evento.Clear();
    TInfEvento &ev = novo(tp, chave(lote));
    ev.nSeqEvento = 1;
    TDetEvento &d = ev.detEvento;
    d.cOrgaoAutor = 35;
    // The issuer's events, the buyer's, and the successor's on a credit transfer.
    // (The presumed-credit request's schema takes the issuer's code only.)
    d.tpAutor = ev.TipoEvento().startsWith(QLatin1String("212"))   ? taEmpresaSucessora
                : tp == teSolicApropCredPres                      ? taEmpresaEmitente
                : ev.TipoEvento().startsWith(QLatin1String("211")) ? taEmpresaDestinataria
                                                                   : taEmpresaEmitente;
    d.tpEventoAut = QStringLiteral("211110");
    d.nProtEvento = QStringLiteral("135240000000111");
    d.dPrevEntrega = QDateTime(QDate(2024, 6, 1), QTime());
    d.setindAceitacao(iaAceite);
    auto &cp = d.gCredPres.New();
    cp.nItem = 1;
    cp.vBCCredPres = 100;
    cp.cCredPres = cp01;
    cp.gIBSCredPres = {1, 1};
    cp.gCBSCredPres = {2, 2};
    auto &c = d.gConsumo.New();
    c.nItem = 1;
    c.vIBS = 1;
    c.vCBS = 2;
    c.gControleEstoque = {1.5, QStringLiteral("UN")};
    c.DFeReferenciado = {chave(lote + 1), 1};
    auto &z = d.gConsumoZFM.New();
    z.nItem = 1;
    z.gControleEstoque = {2, QStringLiteral("KG")};
    auto &p = d.gPerecimento.New();
    p.nItem = 1;
    p.gControleEstoque = {1, QStringLiteral("UN")};
    auto &pf = d.gPerecimentoForn.New();
    pf.nItem = 1;
    pf.gControleEstoque = {1, QStringLiteral("UN"), 1, 1};
    auto &nf = d.gItemNaoFornecido.New();
    nf.nItem = 1;
    nf.gControleEstoque = {1, QStringLiteral("UN")};
    auto &im = d.gImobilizacao.New();
    im.nItem = 1;
    im.gControleEstoque = {1, QStringLiteral("UN")};
    auto &cb = d.gConsumoComb.New();
    cb.nItem = 1;
    cb.gControleEstoque = {1, QStringLiteral("L")};
    auto &cr = d.gCredito.New();
    cr.nItem = 1;
    cr.vCredIBS = 1;
    cr.vCredCBS = 1;
    try {
      EXPECT_TRUE(comp.EnviarEvento(++lote)) << ev.TipoEvento().toStdString();
    } catch (const EVORuDFeException &e) {
      ADD_FAILURE() << ev.TipoEvento().toStdString() << ": " << e.message().toStdString();
      continue;
    }
    EXPECT_EQ(sefaz.chamadas(QStringLiteral("RecepcaoEvento")).last().secao, QStringLiteral("NFe_SVRS_H"));
    EXPECT_EQ(comp.EventoNFe().Evento[0].RetInfEvento.cStat, 135);
  }
}
