// The NF-e component's own operations: status-code sets, the checks and
// completion of batches and events, queries through the fake authority,
// the print and mail links, and the operations whose services are not in
// this build.
#include "dfe/core/vorudfeexception.h"
#include "dfe/nfe/pcnenvevento.h"
#include "dfe/nfe/vorunfeconsulta.h"
#include "dfe/nfe/vorunfewseventos.h"
#include "dfe/nfe/vorunfedanfe.h"
#include "dfe/nfe/vorunfenotasfiscais.h"
#include "dfe/nfe/vorunfewebservices.h"
#include "nfeexemplo.h"
#include "sefazfixture.h"

using namespace nfe;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

template <typename F> QString mensagem(F &&f) {
  try {
    f();
  } catch (const dfe::EVORuDFeException &e) {
    return e.message();
  }
  return QString();
}

class DanfeEventos : public TVORuDFeDANFeReport {
public:
  QStringList chamadas;
  QString ClassName() const override { return QStringLiteral("DanfeEventos"); }
  void ImprimirDANFE(const TNFe *) override { chamadas << QStringLiteral("DANFE"); }
  void ImprimirDANFECancelado(const TNFe *) override {}
  void ImprimirDANFEResumido(const TNFe *) override {}
  void ImprimirDANFEPDF(const TNFe *) override {}
  void ImprimirDANFEResumidoPDF(const TNFe *) override {}
  void ImprimirDANFEPDF(QIODevice &, const TNFe *) override {}
  void ImprimirDANFEResumidoPDF(QIODevice &, const TNFe *) override {}
  void ImprimirEVENTO(const QString &x) override { chamadas << QStringLiteral("EVENTO:") + x; }
  void ImprimirEVENTOPDF(const QString &x) override { chamadas << QStringLiteral("EVENTOPDF:") + x; }
  void ImprimirINUTILIZACAO(const QString &x) override { chamadas << QStringLiteral("INUT:") + x; }
  void ImprimirINUTILIZACAOPDF(const QString &x) override { chamadas << QStringLiteral("INUTPDF:") + x; }
};

// A layout that prints documents only.
class DanfeSoDocumentos : public DanfeEventos {
public:
  void ImprimirEVENTO(const QString &x) override { TVORuDFeDANFeReport::ImprimirEVENTO(x); }
};

TEST(ComponenteNFe, StatusCodeSets) {
  struct Caso {
    int cStat;
    bool confirmada, processada, cancelada;
  } casos[] = {{100, true, true, false},  {120, true, true, false},   {150, true, true, false},
               {101, false, false, true}, {135, false, false, true},  {151, false, false, true},
               {155, false, false, true}, {110, false, false, false}, {301, false, false, false},
               {0, false, false, false}};
  for (const Caso &c : casos) {
    EXPECT_EQ(TVORuNFe::CstatConfirmada(c.cStat), c.confirmada) << c.cStat;
    EXPECT_EQ(TVORuNFe::CstatProcessado(c.cStat), c.processada) << c.cStat;
    EXPECT_EQ(TVORuNFe::CstatCancelada(c.cStat), c.cancelada) << c.cStat;
  }
}

TEST(ComponenteNFe, AuthorisationServiceByLayoutModelAndState) {
  struct Caso {
    TpcnVersaoDF versao;
    TpcnModeloDF modelo;
    int uf;
    bool esperado;
  } casos[] = {{ve310, moNFCe, 13, false}, {ve310, moNFCe, 35, true}, {ve310, moNFe, 13, true},
               {ve400, moNFCe, 13, true},  {ve200, moNFe, 35, false}, {ve300, moNFe, 35, false}};
  for (const Caso &c : casos)
    EXPECT_EQ(TVORuNFe::EhAutorizacao(c.versao, c.modelo, c.uf), c.esperado) << int(c.versao) << ' ' << c.uf;
}

TEST(ComponenteNFe, DanfeLinkGoesBothWaysAndEndsWithEitherSide) {
  auto danfe = std::make_unique<DanfeEventos>();
  {
    TVORuNFe comp;
    comp.setDANFE(danfe.get());
    EXPECT_EQ(danfe->VORuNFe(), &comp);
    TVORuNFe outro;
    danfe->setVORuNFe(&outro);
    EXPECT_EQ(outro.DANFE.get(), danfe.get());
    EXPECT_EQ(comp.DANFE.get(), nullptr);
    comp.DANFE = danfe.get();
    EXPECT_EQ(outro.DANFE.get(), nullptr);
    EXPECT_EQ(danfe->VORuNFe(), &comp);
  }
  EXPECT_EQ(danfe->VORuNFe(), nullptr);
  // Assigned as a plain field and freed first: the component forgets it.
  TVORuNFe comp;
  comp.DANFE = danfe.get();
  danfe.reset();
  EXPECT_EQ(comp.DANFE.get(), nullptr);
}

class Componente : public SefazTest {
protected:
  NotaFiscal &nota(int nNF) {
    NotaFiscal &n = comp.NotasFiscais().Add();
    MontarNFeValida(n.NFe(), 1, 55, QDateTime::currentDateTime());
    n.NFe().Ide.nNF = nNF;
    n.GerarXML();
    return n;
  }
  TInfEvento &evento(dfe::TVORuTipoEvento tipo, const QString &chave = QString()) {
    TInfEvento &e = comp.EventoNFe().Evento.New().InfEvento;
    e.tpEvento = tipo;
    e.chNFe = chave;
    return e;
  }
  static QString retSit(int cStat, const QString &chave, const QString &nProt = QString()) {
    QString prot;
    if (!nProt.isEmpty())
      prot = QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>") + chave +
             QStringLiteral("</chNFe><nProt>") + nProt + QStringLiteral("</nProt><cStat>") + QString::number(cStat) +
             QStringLiteral("</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>");
    return QStringLiteral("<retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                          "<cStat>") +
           QString::number(cStat) + QStringLiteral("</cStat><xMotivo>") +
           (cStat == 100 ? QStringLiteral("Autorizado o uso da NF-e")
                         : QStringLiteral("Rejeicao: NF-e nao consta na base de dados da SEFAZ")) +
           QStringLiteral("</xMotivo><cUF>35</cUF><chNFe>") + chave + QStringLiteral("</chNFe>") + prot +
           QStringLiteral("</retConsSitNFe>");
  }
};

TEST_F(Componente, BatchChecksComeBeforeAnySigning) {
  EXPECT_EQ(mensagem([&] { comp.Enviar(QStringLiteral("1")); }),
            QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
  for (int i = 0; i < 51; ++i)
    comp.NotasFiscais().Add();
  EXPECT_EQ(mensagem([&] { comp.Enviar(qint64(1)); }),
            QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51"));
  EXPECT_TRUE(comp.NotasFiscais()[0].XMLOriginal().isEmpty());
  EXPECT_TRUE(log.contains(QStringLiteral("ERRO: ERRO: Nenhuma NF-e adicionada ao Lote")));
}

TEST_F(Componente, AHandledFailureStopsTheOperation) {
  tratar = true;
  EXPECT_FALSE(comp.Enviar(QStringLiteral("1")));
  EXPECT_FALSE(comp.EnviarEvento(1));
  nota(1);
  evento(dfe::teCCe, QStringLiteral("35240511222333000181550010000003211000003215"));
  EXPECT_FALSE(comp.EnviarEvento(1));
  EXPECT_TRUE(log.contains(QStringLiteral("ERRO: Não existe NFe com a chave "
                                          "[35240511222333000181550010000003211000003215] carregada")))
      << log.join(u'|').toStdString();
  EXPECT_TRUE(sefaz.chamadas().isEmpty());
}

TEST_F(Componente, EventsAreCheckedAndCompletedFromTheLoadedDocuments) {
  EXPECT_EQ(mensagem([&] { comp.EnviarEvento(1); }), QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
  for (int i = 0; i < 21; ++i)
    evento(dfe::teCCe);
  EXPECT_EQ(mensagem([&] { comp.EnviarEvento(1); }),
            QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21"));

  NotaFiscal &a = nota(11);
  NotaFiscal &b = nota(12);
  b.NFe().procNFe.nProt = QStringLiteral("135240000000012");
  comp.EventoNFe().Evento.Clear();
  TInfEvento &semChave = evento(dfe::teCCe);
  TInfEvento &cancB = evento(dfe::teCancelamento, QStringLiteral("NFe") + b.NumID());
  cancB.detEvento.nProt = QStringLiteral("   ");
  cancB.nSeqEvento = 3;
  comp.Configuracoes().WebServices().Ambiente = dfe::taHomologacao;
  semChave.tpAmb = dfe::taProducao;

  // Completed, the batch goes to the event service, whose checks stop it
  // here (no event date) before anything is sent.
  const QString m = mensagem([&] { comp.EnviarEvento(7); });
  EXPECT_TRUE(m.startsWith(QStringLiteral("Falha na validação da Mensagem do Evento: "))) << m.toStdString();
  EXPECT_EQ(comp.WebServices().EnvEvento().idLote, 7);
  EXPECT_EQ(semChave.chNFe, a.NumID());
  EXPECT_EQ(semChave.CNPJ, a.NFe().Emit.CNPJCPF);
  EXPECT_EQ(semChave.nSeqEvento, 1);
  EXPECT_EQ(semChave.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(cancB.detEvento.nProt, QStringLiteral("135240000000012"));
  EXPECT_EQ(cancB.nSeqEvento, 3);
  EXPECT_TRUE(sefaz.chamadas().isEmpty());

  // Without the protocol on the document, the authority is asked for it.
  b.NFe().procNFe.nProt.clear();
  cancB.detEvento.nProt.clear();
  sefaz.responder(QStringLiteral("NfeConsultaProtocolo"), {retSit(100, b.NumID(), QStringLiteral("135240000000099"))});
  mensagem([&] { comp.EnviarEvento(7); });
  EXPECT_EQ(cancB.detEvento.nProt, QStringLiteral("135240000000099"));
  EXPECT_EQ(sefaz.chamadas(QStringLiteral("NfeConsultaProtocolo")).size(), 1);
}

TEST_F(Componente, CorrectionLettersAlwaysGoAsCCe) {
  TInfEvento &o = comp.CartaCorrecao().CCe.Evento.New().InfEvento;
  o.tpEvento = dfe::teCancelamento;
  o.chNFe = QStringLiteral("35240511222333000181550010000003211000003215");
  o.detEvento.xCorrecao = QStringLiteral("Corrige o endereço");
  o.nSeqEvento = 2;
  mensagem([&] { comp.EnviarCartaCorrecao(5); });
  ASSERT_EQ(comp.EventoNFe().Evento.Count(), 1);
  const TInfEvento &e = comp.EventoNFe().Evento[0].InfEvento;
  EXPECT_EQ(e.tpEvento, dfe::teCCe);
  EXPECT_EQ(e.cOrgao(), 35);
  EXPECT_EQ(e.nSeqEvento, 2);
  EXPECT_EQ(e.detEvento.xCorrecao, QStringLiteral("Corrige o endereço"));
  EXPECT_EQ(e.detEvento.xCondUso().size(), 525);
}

TEST_F(Componente, ConsultarQueriesEveryDocumentAndSaysWhenOneFailed) {
  EXPECT_EQ(mensagem([&] { comp.Consultar(); }),
            QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
  NotaFiscal &a = nota(21);
  NotaFiscal &b = nota(22);
  const QString ka = a.NumID(), kb = b.NumID();
  sefaz.tratar(QStringLiteral("NfeConsultaProtocolo"), [&](const fakes::SefazCall &c, int) {
    fakes::FakeAnswer r;
    r.contentType = "application/soap+xml";
    r.body = fakes::FakeSefaz::envelope(c.dados.contains(ka) ? retSit(217, ka) : retSit(100, kb),
                                        QStringLiteral("nfeResultMsg"), c.namespaceCorpo);
    return r;
  });
  EXPECT_FALSE(comp.Consultar());
  const auto chamadas = sefaz.chamadas(QStringLiteral("NfeConsultaProtocolo"));
  ASSERT_EQ(chamadas.size(), 2);
  EXPECT_TRUE(chamadas[0].dados.contains(ka));
  EXPECT_TRUE(chamadas[1].dados.contains(kb));

  // With a key the list is emptied first.
  EXPECT_TRUE(comp.Consultar(kb));
  EXPECT_EQ(comp.NotasFiscais().Count(), 0);
}

TEST_F(Componente, CancellationStopsWhenTheQueryFails) {
  EXPECT_EQ(mensagem([&] { comp.Cancelamento(QStringLiteral("Justificativa de teste")); }),
            QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!"));
  NotaFiscal &a = nota(31);
  sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                  {retSit(217, a.NumID()), retSit(100, a.NumID(), QStringLiteral("135240000000031"))});
  EXPECT_EQ(mensagem([&] { comp.Cancelamento(QStringLiteral("Justificativa de teste"), 9); }),
            QStringLiteral("Rejeicao: NF-e nao consta na base de dados da SEFAZ"));
  EXPECT_EQ(comp.EventoNFe().Evento.Count(), 0);

  // The cancellation goes to the event service (this fake has no answer for it).
  const QString m = mensagem([&] { comp.Cancelamento(QStringLiteral("Justificativa de teste"), 9); });
  EXPECT_EQ(sefaz.chamadas(QStringLiteral("RecepcaoEvento")).size(), 1) << m.toStdString();
  ASSERT_EQ(comp.EventoNFe().Evento.Count(), 1);
  const TInfEvento &e = comp.EventoNFe().Evento[0].InfEvento;
  EXPECT_EQ(e.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(e.chNFe, a.NumID());
  EXPECT_EQ(e.CNPJ, a.NFe().Emit.CNPJCPF);
  EXPECT_EQ(e.cOrgao(), 35);
  EXPECT_EQ(e.detEvento.nProt, QStringLiteral("135240000000031"));
  EXPECT_EQ(e.detEvento.xJust, QStringLiteral("Justificativa de teste"));
}

TEST_F(Componente, PrintingEventsNeedsALinkedLayout) {
  EXPECT_EQ(mensagem([&] { comp.ImprimirEvento(); }), QStringLiteral("Componente DANFE não associado."));
  EXPECT_EQ(mensagem([&] { comp.ImprimirInutilizacaoPDF(); }), QStringLiteral("Componente DANFE não associado."));
  DanfeEventos danfe;
  comp.setDANFE(&danfe);
  comp.ImprimirEvento();
  comp.ImprimirEventoPDF();
  comp.ImprimirInutilizacao();
  comp.ImprimirInutilizacaoPDF();
  EXPECT_EQ(danfe.chamadas, (QStringList{QStringLiteral("EVENTO:"), QStringLiteral("EVENTOPDF:"),
                                         QStringLiteral("INUT:"), QStringLiteral("INUTPDF:")}));
  DanfeSoDocumentos so;
  comp.setDANFE(&so);
  EXPECT_EQ(mensagem([&] { comp.ImprimirEvento(); }), QStringLiteral("DanfeEventos não imprime eventos."));
}

TEST_F(Componente, MailShowsItsStatusAndReturnsToIdleOnFailure) {
  QList<TStatusVORuNFe> estados;
  comp.OnStatusChange = [&] { estados << comp.Status(); };
  EXPECT_FALSE(mensagem([&] { comp.EnviarEmail(QStringLiteral("a@b.com.br"), QStringLiteral("NF-e")); }).isEmpty());
  EXPECT_EQ(estados, (QList<TStatusVORuNFe>{stNFeEmail, stIdle}));
}

} // namespace
