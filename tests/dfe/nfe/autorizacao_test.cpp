// Batch authorisation and receipt polling against the fake authority, with
// the waits recorded instead of slept: synchronous, asynchronous and zipped
// batches, the limits, the digest check, the protocols attached and the
// processed XML checked by the published schema.
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudistdfeint.h"
#include "dfe/core/voruintegrador.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/nfe/pcnnfe.h"
#include "dfe/nfe/vorunfenotasfiscais.h"
#include "dfe/nfe/vorunfewsautorizacao.h"
#include "nfeexemplo.h"
#include "sefazfixture.h"

#include <QDir>
#include <QFile>

using namespace nfe;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kNS = QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
const QString kAutorizacao = QStringLiteral("NFeAutorizacao");
const QString kRetAutorizacao = QStringLiteral("NFeRetAutorizacao");

QString protNFe(const QString &chave, int cStat, const QString &xMotivo, const QString &digVal, int n = 1) {
  return QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID13524000000000%1\"><tpAmb>2</tpAmb>"
                        "<verAplic>SP_NFE_PL009_V4</verAplic><chNFe>%2</chNFe>"
                        "<dhRecbto>2024-05-17T14:05:00-03:00</dhRecbto><nProt>13524000000000%1</nProt>"
                        "<digVal>%3</digVal><cStat>%4</cStat><xMotivo>%5</xMotivo></infProt></protNFe>")
      .arg(n)
      .arg(chave, digVal)
      .arg(cStat)
      .arg(xMotivo);
}

QString retEnviRecibo(int cStat, const QString &xMotivo, const QString &nRec) {
  return QStringLiteral("<retEnviNFe %1 versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                        "<cStat>%2</cStat><xMotivo>%3</xMotivo><cUF>35</cUF>"
                        "<dhRecbto>2024-05-17T14:04:00-03:00</dhRecbto><infRec><nRec>%4</nRec><tMed>1</tMed>"
                        "</infRec></retEnviNFe>")
      .arg(kNS)
      .arg(cStat)
      .arg(xMotivo, nRec);
}

QString retEnviSincrono(int cStat, const QString &xMotivo, const QString &prot) {
  return QStringLiteral("<retEnviNFe %1 versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                        "<cStat>%2</cStat><xMotivo>%3</xMotivo><cUF>35</cUF>"
                        "<dhRecbto>2024-05-17T14:04:00-03:00</dhRecbto>%4</retEnviNFe>")
      .arg(kNS)
      .arg(cStat)
      .arg(xMotivo, prot);
}

QString retConsReci(int cStat, const QString &xMotivo, const QString &nRec, const QString &prots = QString()) {
  return QStringLiteral("<retConsReciNFe %1 versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                        "<nRec>%2</nRec><cStat>%3</cStat><xMotivo>%4</xMotivo><cUF>35</cUF>"
                        "<dhRecbto>2024-05-17T14:05:00-03:00</dhRecbto>%5</retConsReciNFe>")
      .arg(kNS, nRec)
      .arg(cStat)
      .arg(xMotivo, prots);
}

const QString kRecibo = QStringLiteral("351000000000001");

class Autorizacao : public SefazTest {
protected:
  QList<unsigned> esperas;

  void SetUp() override {
    SefazTest::SetUp();
    TConfiguracoesNFe &c = comp.Configuracoes();
    c.Arquivos().Salvar = false;
    c.Arquivos().PathNFe = dir() + QStringLiteral("/nfe");
    c.Geral().setIdCSC(QStringLiteral("1"));
    c.Geral().setCSC(QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F90"));
    comp.WebServices().Retorno().Aguardar = [this](unsigned ms) { esperas << ms; };
  }
  // A signed document of the test company, number nNF.
  NotaFiscal &nova(int nNF, int modelo = 55, int itens = 2) {
    NotaFiscal &n = comp.NotasFiscais().Add();
    MontarNFeValida(n.NFe(), itens, modelo, dfe::DataHoraFusoConfigurado(comp));
    n.NFe().Ide.nNF = nNF;
    n.Assinar();
    return n;
  }

  QString digest(int i) const { return comp.NotasFiscais()[i].NFe().signature.DigestValue; }
  QString chave(int i) const { return comp.NotasFiscais()[i].NumID(); }

  // The processed XML is accepted by the published schema.
  void confereProcessado(NotaFiscal &n) {
    const QString xml = n.XMLOriginal();
    EXPECT_TRUE(xml.contains(QLatin1String("<nfeProc"))) << xml.left(200).toStdString();
    QString erro;
    EXPECT_TRUE(comp.SSL().Validar(xml, QStringLiteral(TARVENDO_SCHEMAS_DIR "/NFe/procNFe_v4.00.xsd"), erro))
        << erro.toStdString();
  }

  QString mensagemDe(const std::function<void()> &f) {
    try {
      f();
    } catch (const dfe::EVORuDFeException &e) {
      return e.message();
    }
    return QString();
  }
};

} // namespace

TEST_F(Autorizacao, AssincronoComRecibo) {
  nova(1);
  nova(2);
  sefaz.responder(kAutorizacao, {retEnviRecibo(103, QStringLiteral("Lote recebido com sucesso"), kRecibo)});
  sefaz.responder(kRetAutorizacao,
                  {retConsReci(105, QStringLiteral("Lote em processamento"), kRecibo),
                   retConsReci(104, QStringLiteral("Lote processado"), kRecibo,
                               protNFe(chave(0), 100, QStringLiteral("Autorizado o uso da NF-e"), digest(0), 1) +
                                   protNFe(chave(1), 100, QStringLiteral("Autorizado o uso da NF-e"), digest(1), 2))});
  comp.Configuracoes().WebServices().AguardarConsultaRet = 1500;
  QList<TStatusVORuNFe> estados;
  comp.OnStatusChange = [&] { estados << comp.Status(); };

  EXPECT_TRUE(comp.WebServices().Envia(QStringLiteral("42")));

  const TNFeRecepcao &env = comp.WebServices().Enviar();
  EXPECT_EQ(env.cStat(), 103);
  EXPECT_EQ(env.Recibo(), kRecibo);
  EXPECT_EQ(env.TMed(), 1);
  const auto envios = sefaz.chamadas(kAutorizacao);
  ASSERT_EQ(envios.size(), 1);
  const fakes::SefazCall &c = envios.first();
  EXPECT_EQ(c.secao, QStringLiteral("NFe_SP_H"));
  EXPECT_EQ(c.soapAction, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote");
  EXPECT_TRUE(c.envelope.contains(QLatin1String("<nfeDadosMsg ")));
  EXPECT_TRUE(c.dados.startsWith(QStringLiteral("<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                                "<idLote>42</idLote><indSinc>0</indSinc><NFe ")))
      << c.dados.left(200).toStdString();
  EXPECT_EQ(c.dados.count(QLatin1String("<NFe xmlns")), 2);
  EXPECT_FALSE(c.dados.contains(QLatin1String("<?xml")));

  const auto consultas = sefaz.chamadas(kRetAutorizacao);
  ASSERT_EQ(consultas.size(), 2);
  EXPECT_EQ(consultas.first().dados,
            QStringLiteral("<consReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                           "<nRec>") +
                kRecibo + QStringLiteral("</nRec></consReciNFe>"));
  EXPECT_EQ(esperas, (QList<unsigned>{1500, 1000}));
  EXPECT_EQ(estados, (QList<TStatusVORuNFe>{stNFeRecepcao, stIdle, stNFeRetRecepcao, stIdle}));

  const TNFeRetRecepcao &ret = comp.WebServices().Retorno();
  EXPECT_EQ(ret.Protocolo(), QStringLiteral("135240000000001"));
  EXPECT_EQ(ret.ChaveNFe(), chave(0));
  for (int i = 0; i < 2; ++i) {
    NotaFiscal &n = comp.NotasFiscais()[i];
    EXPECT_TRUE(n.Confirmada());
    EXPECT_EQ(n.NFe().procNFe.nProt, QStringLiteral("13524000000000%1").arg(i + 1));
    confereProcessado(n);
  }
}

TEST_F(Autorizacao, SincronoAutorizadoSemConsultaDeRecibo) {
  comp.Configuracoes().Arquivos().Salvar = true;
  NotaFiscal &n = nova(7);
  const QString assinado = n.XMLAssinado();
  sefaz.responder(kAutorizacao,
                  {retEnviSincrono(104, QStringLiteral("Lote processado"),
                                   protNFe(chave(0), 100, QStringLiteral("Autorizado o uso da NF-e"), digest(0)))});
  EXPECT_TRUE(comp.WebServices().Envia(QStringLiteral("7"), true));
  EXPECT_TRUE(sefaz.chamadas(kRetAutorizacao).isEmpty());
  EXPECT_TRUE(sefaz.chamadas(kAutorizacao).first().dados.contains(QLatin1String("<indSinc>1</indSinc>")));
  const TNFeRecepcao &env = comp.WebServices().Enviar();
  EXPECT_EQ(env.cStat(), 100);
  EXPECT_EQ(env.Protocolo(), QStringLiteral("135240000000001"));
  EXPECT_EQ(env.dhRecbto(), QDateTime(QDate(2024, 5, 17), QTime(14, 4)));
  EXPECT_EQ(n.NFe().procNFe.nProt, QStringLiteral("135240000000001"));
  EXPECT_EQ(n.NFe().procNFe.digVal, digest(0));
  EXPECT_TRUE(n.XMLOriginal().contains(assinado.mid(assinado.indexOf(QLatin1String("<NFe")))));
  confereProcessado(n);
  // The file saved at signing now holds the processed XML.
  QFile f(n.CalcularNomeArquivoCompleto());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  EXPECT_TRUE(f.readAll().contains("<nfeProc"));
}

TEST_F(Autorizacao, RespostasSincronasQueNaoAutorizam) {
  struct Caso {
    const char *nome;
    int modelo;
    bool sincrono;
    QString resposta;
    int cStat;
    QString recibo;
    QString mensagem;
  } casos[] = {
      {"104 with a denied document (110)", 55, true,
       retEnviSincrono(104, QStringLiteral("Lote processado"), QStringLiteral("@110")), 110, QString(),
       QStringLiteral("Uso Denegado")},
      {"103 with a receipt", 55, true, retEnviRecibo(103, QStringLiteral("Lote recebido"), kRecibo), 103, kRecibo,
       QStringLiteral("Lote recebido")},
      {"an NFC-e asked asynchronous goes synchronous", 65, false,
       retEnviSincrono(104, QStringLiteral("Lote processado"), QStringLiteral("@110")), 110, QString(),
       QStringLiteral("Uso Denegado")},
  };
  for (Caso &c : casos) {
    comp.NotasFiscais().Clear();
    comp.Configuracoes().Geral().setModeloDF(c.modelo == 65 ? moNFCe : moNFe);
    NotaFiscal &n = nova(3, c.modelo);
    const TProcNFe antes = n.NFe().procNFe;
    const QString xmlAntes = n.XMLOriginal();
    c.resposta.replace(QStringLiteral("@110"), protNFe(chave(0), 110, QStringLiteral("Uso Denegado"), digest(0)));
    sefaz.responder(kAutorizacao, {c.resposta});
    const QString m = mensagemDe([&] { comp.WebServices().Envia(QStringLiteral("3"), c.sincrono); });
    EXPECT_EQ(m, c.mensagem) << c.nome;
    const TNFeRecepcao &env = comp.WebServices().Enviar();
    EXPECT_EQ(env.cStat(), c.cStat) << c.nome;
    EXPECT_EQ(env.Recibo(), c.recibo) << c.nome;
    EXPECT_TRUE(env.Protocolo().isEmpty()) << c.nome;
    EXPECT_TRUE(n.NFe().procNFe == antes) << c.nome;
    EXPECT_EQ(n.XMLOriginal(), xmlAntes) << c.nome;
    EXPECT_TRUE(sefaz.chamadas().last().dados.contains(QLatin1String("<indSinc>1</indSinc>"))) << c.nome;
    EXPECT_TRUE(sefaz.chamadas(kRetAutorizacao).isEmpty()) << c.nome;
  }
  EXPECT_EQ(sefaz.chamadas().last().secao, QStringLiteral("NFCe_SP_H"));
}

TEST_F(Autorizacao, LoteCompactadoEmUTF8) {
  NotaFiscal &n = nova(8);
  n.NFe().Ide.natOp = QStringLiteral("VENDA DE AÇÚCAR");
  comp.Configuracoes().Geral().RetirarAcentos = false;
  n.Assinar();
  const QString assinado = n.XMLAssinado();
  sefaz.responder(kAutorizacao,
                  {retEnviSincrono(104, QStringLiteral("Lote processado"),
                                   protNFe(chave(0), 100, QStringLiteral("Autorizado"), digest(0)))},
                  QStringLiteral("nfeResultMsgZip"));
  EXPECT_TRUE(comp.WebServices().Envia(QStringLiteral("8"), true, true));
  const fakes::SefazCall c = sefaz.chamadas(kAutorizacao).first();
  EXPECT_EQ(c.soapAction, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLoteZIP");
  EXPECT_TRUE(c.envelope.contains(QLatin1String("<nfeDadosMsgZip ")));
  const QByteArray xml = dfe::DescompactarGZip(QByteArray::fromBase64(c.dados.toLatin1()));
  EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><enviNFe "));
  EXPECT_TRUE(xml.contains(QStringLiteral("<natOp>VENDA DE AÇÚCAR</natOp>").toUtf8())) << xml.left(400).toStdString();
  EXPECT_TRUE(xml.contains(assinado.mid(assinado.indexOf(QLatin1String("<NFe"))).toUtf8()));
  EXPECT_TRUE(n.Confirmada());
}

TEST_F(Autorizacao, LimitesDoLote) {
  struct Caso {
    const char *nome;
    int modelo, quantidade;
    QString mensagem;
  } casos[] = {
      {"51 NF-e", 55, 51,
       QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51")},
      {"2 NFC-e", 65, 2,
       QStringLiteral("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. Quantidade atual: 2")},
  };
  for (const Caso &c : casos) {
    comp.NotasFiscais().Clear();
    comp.Configuracoes().Geral().setModeloDF(c.modelo == 65 ? moNFCe : moNFe);
    for (int i = 0; i < c.quantidade; ++i)
      MontarNFeValida(comp.NotasFiscais().Add().NFe(), 1, c.modelo, dfe::DataHoraFusoConfigurado(comp));
    EXPECT_EQ(mensagemDe([&] { comp.WebServices().Envia(QStringLiteral("1")); }), c.mensagem) << c.nome;
    EXPECT_EQ(log.last(), QStringLiteral("ERRO: ") + c.mensagem) << c.nome;
  }
  EXPECT_TRUE(sefaz.chamadas().isEmpty());
}

TEST_F(Autorizacao, MensagemAcimaDe500KB) {
  nova(9, 55, 700);
  sefaz.responder(kAutorizacao, {retEnviSincrono(104, QStringLiteral("Lote processado"),
                                                 protNFe(chave(0), 100, QStringLiteral("Autorizado"), digest(0)))});
  const QString m = mensagemDe([&] { comp.WebServices().Envia(QStringLiteral("9"), true); });
  EXPECT_TRUE(m.startsWith(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ")))
      << m.toStdString();
  EXPECT_TRUE(m.endsWith(QStringLiteral(" Kbytes")));
  EXPECT_TRUE(sefaz.chamadas().isEmpty());
  // The limit is on what is sent: compressed, the same batch goes.
  EXPECT_TRUE(comp.WebServices().Envia(QStringLiteral("9"), true, true));
}

TEST_F(Autorizacao, AmbienteDiferenteDoConfigurado) {
  NotaFiscal &n = nova(4);
  n.NFe().Ide.tpAmb = dfe::taProducao;
  EXPECT_EQ(mensagemDe([&] { comp.WebServices().Envia(QStringLiteral("4")); }),
            QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                           "(Configuracoes.WebServices.Ambiente)"));
  EXPECT_TRUE(sefaz.chamadas().isEmpty());
}

TEST_F(Autorizacao, DigestDiferente) {
  const QString outro = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
  // Synchronous, checked: raised after the answer is logged; nothing attached.
  NotaFiscal &n = nova(5);
  sefaz.responder(kAutorizacao,
                  {retEnviSincrono(104, QStringLiteral("Lote processado"),
                                   protNFe(chave(0), 100, QStringLiteral("Autorizado o uso da NF-e"), outro))});
  const QString esperado = QStringLiteral("DigestValue do documento ") + chave(0) + QStringLiteral(" não confere.");
  EXPECT_EQ(mensagemDe([&] { comp.WebServices().Envia(QStringLiteral("5"), true); }), esperado);
  EXPECT_TRUE(n.NFe().procNFe.nProt.isEmpty());
  EXPECT_FALSE(n.XMLOriginal().contains(QLatin1String("<nfeProc")));
  EXPECT_TRUE(log.filter(QStringLiteral("Status Código: 100 ")).size() == 1);

  // Unchecked: accepted, but logged and reported.
  comp.Configuracoes().Geral().ValidarDigest = false;
  EXPECT_TRUE(comp.WebServices().Envia(QStringLiteral("5"), true));
  EXPECT_TRUE(n.Confirmada());
  EXPECT_TRUE(log.contains(QStringLiteral("AVISO: ") + esperado));
  EXPECT_TRUE(comp.WebServices().Enviar().Msg.endsWith(esperado));
}

TEST_F(Autorizacao, ReciboSemprePendenteConsultadoSeisVezes) {
  nova(1);
  sefaz.responder(kAutorizacao, {retEnviRecibo(103, QStringLiteral("Lote recebido com sucesso"), kRecibo)});
  sefaz.responder(kRetAutorizacao, {retConsReci(105, QStringLiteral("Lote em processamento"), kRecibo)});
  comp.Configuracoes().WebServices().setTentativas(5);
  comp.Configuracoes().WebServices().setIntervaloTentativas(200);
  EXPECT_EQ(mensagemDe([&] { comp.WebServices().Envia(QStringLiteral("1")); }),
            QStringLiteral("Lote em processamento"));
  EXPECT_EQ(sefaz.chamadas(kRetAutorizacao).size(), 6);
  EXPECT_EQ(esperas, (QList<unsigned>{1000, 1000, 1000, 1000, 1000}));
  EXPECT_EQ(comp.Status(), stIdle);
  EXPECT_FALSE(comp.NotasFiscais()[0].Confirmada());
}

TEST_F(Autorizacao, RespostasDoRecibo) {
  struct Caso {
    const char *nome;
    QString primeira;
    int consultas;
    QString mensagem;
  } casos[] = {
      {"104 at once ends the polling", QString(), 1, QString()},
      {"106 ends it with False", retConsReci(106, QStringLiteral("Lote nao localizado"), kRecibo), 1,
       QStringLiteral("Lote nao localizado")},
  };
  for (Caso &c : casos) {
    comp.NotasFiscais().Clear();
    esperas.clear();
    nova(1);
    if (c.primeira.isEmpty())
      c.primeira = retConsReci(104, QStringLiteral("Lote processado"), kRecibo,
                               protNFe(chave(0), 100, QStringLiteral("Autorizado o uso da NF-e"), digest(0)));
    sefaz.responder(kRetAutorizacao, {c.primeira, retConsReci(105, QStringLiteral("nunca"), kRecibo)});
    TNFeRetRecepcao &ret = comp.WebServices().Retorno();
    ret.setRecibo(kRecibo);
    const qsizetype antes = sefaz.chamadas(kRetAutorizacao).size();
    EXPECT_EQ(ret.Executar(), c.mensagem.isEmpty()) << c.nome;
    EXPECT_EQ(sefaz.chamadas(kRetAutorizacao).size() - antes, c.consultas) << c.nome;
    if (!c.mensagem.isEmpty()) {
      EXPECT_EQ(ret.Msg, c.mensagem) << c.nome;
    }
    EXPECT_TRUE(esperas.isEmpty()) << c.nome;
  }
}

TEST_F(Autorizacao, LoteComUmaRejeitada) {
  nova(11);
  nova(12);
  nova(13);
  sefaz.responder(kAutorizacao, {retEnviRecibo(103, QStringLiteral("Lote recebido com sucesso"), kRecibo)});
  sefaz.responder(
      kRetAutorizacao,
      {retConsReci(104, QStringLiteral("Lote processado"), kRecibo,
                   protNFe(chave(0), 100, QStringLiteral("Autorizado o uso da NF-e"), digest(0), 1) +
                       protNFe(chave(1), 539, QStringLiteral("Rejeicao: Duplicidade de NF-e com diferenca na Chave"),
                               QString(), 2) +
                       protNFe(chave(2), 100, QStringLiteral("Autorizado o uso da NF-e"), digest(2), 3))});
  const QString xml2 = comp.NotasFiscais()[1].XMLOriginal();
  EXPECT_TRUE(comp.WebServices().Envia(QStringLiteral("10")));
  const TNFeRetRecepcao &ret = comp.WebServices().Retorno();
  EXPECT_EQ(ret.Msg, QStringLiteral("Nota(s) não confirmadas:\r\n12->539-Rejeicao: Duplicidade de NF-e com diferenca "
                                    "na Chave\r\n"));
  EXPECT_EQ(ret.cStat(), 100);
  confereProcessado(comp.NotasFiscais()[0]);
  confereProcessado(comp.NotasFiscais()[2]);
  EXPECT_EQ(comp.NotasFiscais()[1].cStat(), 539);
  EXPECT_EQ(comp.NotasFiscais()[1].XMLOriginal(), xml2);
}

TEST_F(Autorizacao, NovaConsultaNaoApagaProtocolosAnteriores) {
  nova(1);
  sefaz.responder(kRetAutorizacao,
                  {retConsReci(104, QStringLiteral("Lote processado"), kRecibo,
                               protNFe(chave(0), 100, QStringLiteral("Autorizado o uso da NF-e"), digest(0))),
                   retConsReci(106, QStringLiteral("Lote nao localizado"), QStringLiteral("351000000000002"))});
  TNFeRetRecepcao &ret = comp.WebServices().Retorno();
  ret.setRecibo(kRecibo);
  ASSERT_TRUE(ret.Executar());
  const QString processado = comp.NotasFiscais()[0].XMLOriginal();
  ret.setRecibo(QStringLiteral("351000000000002"));
  EXPECT_FALSE(ret.Executar());
  EXPECT_TRUE(comp.NotasFiscais()[0].Confirmada());
  EXPECT_EQ(comp.NotasFiscais()[0].NFe().procNFe.nProt, QStringLiteral("135240000000001"));
  EXPECT_EQ(comp.NotasFiscais()[0].XMLOriginal(), processado);
}

TEST_F(Autorizacao, DigestDiferenteNoMeioDoLoteNaoMudaNenhuma) {
  nova(1);
  nova(2);
  sefaz.responder(kRetAutorizacao,
                  {retConsReci(104, QStringLiteral("Lote processado"), kRecibo,
                               protNFe(chave(0), 100, QStringLiteral("Autorizado o uso da NF-e"), digest(0), 1) +
                                   protNFe(chave(1), 100, QStringLiteral("Autorizado o uso da NF-e"),
                                           QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA="), 2))});
  TNFeRetRecepcao &ret = comp.WebServices().Retorno();
  ret.setRecibo(kRecibo);
  EXPECT_THROW(ret.Executar(), EVORuNFeException);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(comp.NotasFiscais()[i].cStat(), 0);
    EXPECT_FALSE(comp.NotasFiscais()[i].XMLOriginal().contains(QLatin1String("<nfeProc")));
  }
  EXPECT_EQ(comp.Status(), stIdle);
}

TEST_F(Autorizacao, ReciboUnicoNaoMudaDocumentos) {
  nova(1);
  sefaz.responder(kRetAutorizacao,
                  {retConsReci(104, QStringLiteral("Lote processado"), kRecibo,
                               protNFe(chave(0), 100, QStringLiteral("Autorizado o uso da NF-e"), digest(0)))});
  TNFeRecibo &rec = comp.WebServices().Recibo();
  rec.setRecibo(kRecibo);
  EXPECT_TRUE(rec.Executar());
  EXPECT_EQ(rec.cStat(), 104);
  EXPECT_EQ(rec.NFeRetorno().ProtDFe.Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].cStat(), 0);
  EXPECT_TRUE(esperas.isEmpty());

  // An answer element sent escaped as text reads the same.
  QString escapado = retConsReci(104, QStringLiteral("Lote processado"), kRecibo,
                                 protNFe(chave(0), 100, QStringLiteral("Autorizado o uso da NF-e"), digest(0)));
  escapado.replace(u'<', QStringLiteral("&lt;"))
      .replace(u'>', QStringLiteral("&gt;"))
      .replace(u'"', QStringLiteral("&quot;"));
  sefaz.responder(kRetAutorizacao, {escapado});
  EXPECT_TRUE(rec.Executar());
  EXPECT_EQ(rec.xMotivo(), QStringLiteral("Lote processado"));
  ASSERT_EQ(rec.NFeRetorno().ProtDFe.Count(), 1);
  EXPECT_EQ(rec.NFeRetorno().ProtDFe.Items(0).nProt, QStringLiteral("135240000000001"));
}

TEST_F(Autorizacao, ArquivosSalvosPeloLoteEPeloRecibo) {
  comp.Configuracoes().Geral().Salvar = true;
  nova(1);
  sefaz.responder(kAutorizacao, {retEnviRecibo(103, QStringLiteral("Lote recebido com sucesso"), kRecibo),
                                 retEnviSincrono(104, QStringLiteral("Lote processado"),
                                                 protNFe(chave(0), 100, QStringLiteral("Autorizado"), digest(0)))});
  sefaz.responder(kRetAutorizacao,
                  {retConsReci(105, QStringLiteral("Lote em processamento"), kRecibo),
                   retConsReci(104, QStringLiteral("Lote processado"), kRecibo,
                               protNFe(chave(0), 100, QStringLiteral("Autorizado o uso da NF-e"), digest(0)))});
  ASSERT_TRUE(comp.WebServices().Envia(QStringLiteral("42")));
  ASSERT_TRUE(comp.WebServices().Envia(QStringLiteral("43"), true));
  const QDir pasta(dir() + QStringLiteral("/salvos"));
  QStringList nomes = pasta.entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(nomes, (QStringList{kRecibo + QStringLiteral("-ped-rec.xml"), kRecibo + QStringLiteral("-pro-rec.xml"),
                                QStringLiteral("42-env-lot.xml"), QStringLiteral("42-rec.xml"),
                                QStringLiteral("43-env-lot.xml"), QStringLiteral("43-pro-lot.xml")}));
  QFile f(pasta.filePath(kRecibo + QStringLiteral("-pro-rec.xml")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Each poll overwrites the answer of the one before.
  EXPECT_TRUE(f.readAll().contains("<cStat>104</cStat>"));
}

TEST_F(Autorizacao, Layout300SemIndSincLidoComoAssincrono) {
  QStringList tabela = comp.Configuracoes().WebServices().Params();
  tabela.insert(tabela.indexOf(QStringLiteral("[NFe_SP_H]")) + 1,
                QStringLiteral("NfeRecepcao_2.00=") +
                    sefaz.servidor().url(QStringLiteral("/NFe_SP_H/NfeRecepcao_2.00")));
  comp.Configuracoes().WebServices().setParams(tabela);
  comp.LerParamsIni(false);
  comp.Configuracoes().Geral().setVersaoDF(ve300);
  NotaFiscal &n = nova(6);
  n.NFe().infNFe.Versao = 3.00;
  // Whatever surrounds the NFe element (a declaration, a wrapper) stays out.
  const QString assinado = n.XMLAssinado();
  const QString nfe = assinado.mid(assinado.indexOf(QLatin1String("<NFe")));
  n.setXMLAssinado(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><pacote><id>9</id>") + nfe +
                   QStringLiteral("</pacote>"));
  sefaz.responder(QStringLiteral("NfeRecepcao"), {retEnviRecibo(103, QStringLiteral("Lote recebido"), kRecibo)});

  TNFeRecepcao &env = comp.WebServices().Enviar();
  env.setLote(QStringLiteral("6"));
  env.Sincrono = true;
  EXPECT_TRUE(env.Executar());
  EXPECT_EQ(env.Recibo(), kRecibo);
  EXPECT_EQ(env.cStat(), 103);
  const fakes::SefazCall c = sefaz.chamadas(QStringLiteral("NfeRecepcao")).first();
  EXPECT_EQ(c.soapAction, "http://www.portalfiscal.inf.br/nfe/wsdl/NfeRecepcao2");
  EXPECT_TRUE(c.envelope.contains(QStringLiteral("<nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
                                                 "NfeRecepcao2\"><cUF>35</cUF><versaoDados>2.00</versaoDados>")))
      << c.envelope.left(600).toStdString();
  EXPECT_EQ(c.dados, QStringLiteral("<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\">"
                                    "<idLote>6</idLote>") +
                         nfe + QStringLiteral("</enviNFe>"));
  EXPECT_EQ(env.HeaderElement, QStringLiteral("nfeCabecMsg"));
}

TEST_F(Autorizacao, NFCePeloIntegradorLevaOsDadosDaNota) {
  comp.Configuracoes().Geral().setModeloDF(moNFCe);
  NotaFiscal &n = nova(21, 65);
  dfe::TVORuIntegrador integrador;
  integrador.setPastaInput(dir() + QStringLiteral("/entrada"));
  integrador.setPastaOutput(dir() + QStringLiteral("/saida"));
  // A clock that moves only by the Integrador's own waits: its time-out passes at once.
  qint64 ms = 0;
  integrador.ComandoIntegrador().Agora = [&ms] { return QDateTime(QDate(2026, 12, 17), QTime(10, 0)).addMSecs(ms); };
  integrador.ComandoIntegrador().Aguardar = [&ms](int espera) { ms += espera; };
  QDir().mkpath(integrador.PastaInput());
  QDir().mkpath(integrador.PastaOutput());
  comp.setIntegrador(&integrador);
  // The Integrador answers nothing here: what matters is what it was given.
  EXPECT_THROW(comp.WebServices().Envia(QStringLiteral("21")), dfe::EVORuDFeException);
  comp.setIntegrador(nullptr);
  EXPECT_TRUE(sefaz.chamadas().isEmpty());
  EXPECT_EQ(integrador.NomeComponente, QStringLiteral("NFCE"));
  EXPECT_EQ(integrador.NomeMetodo, QStringLiteral("HNfeAutorizacaoLote12"));
  EXPECT_EQ(integrador.Parametro(QStringLiteral("versaoDados")), QStringLiteral("4.00"));
  EXPECT_EQ(integrador.Parametro(QStringLiteral("NumeroNFCe")), n.NumID());
  EXPECT_EQ(integrador.Parametro(QStringLiteral("DataHoraNFCeGerado")),
            n.NFe().Ide.dEmi.toString(QStringLiteral("yyyyMMddHHmmss")));
  EXPECT_EQ(integrador.Parametro(QStringLiteral("ValorNFCe")), n.NFe().Total.ICMSTot.vNF.toFixed(2));
  EXPECT_EQ(comp.Status(), stIdle);
}
