// The invoice list of the NF-e component: documents generated, signed,
// validated, saved and loaded back; the loaders; the e-mail through a real
// SMTP exchange with the local sink; the print calls through a layout.
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorumail.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/nfe/vorunfe.h"
#include "dfe/nfe/vorunfedanfe.h"
#include "dfe/nfe/vorunfenotasfiscais.h"
#include "fakes/smtpsink.h"
#include "fakes/testpki.h"
#include "nfeexemplo.h"
#include "platform/net/smtpsender.h"
#include "support/tempdir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace nfe;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kCNPJ = QStringLiteral("11222333000181");

// The program's mail transport behind the component's mail interface.
class MailSmtp : public dfe::TVORuMail {
public:
  explicit MailSmtp(int porta) { sender.setServer(QStringLiteral("127.0.0.1"), porta); }
  net::SmtpSender sender;
  net::MailMessage m;
  void Clear() override {
    m = net::MailMessage();
    m.from = QStringLiteral("nfe@empresa.com.br");
  }
  void AddAddress(const QString &e, const QString &) override { m.to << e; }
  void AddCC(const QString &e) override { m.cc << e; }
  void AddBCC(const QString &) override {}
  void AddReplyTo(const QString &) override {}
  void SetSubject(const QString &s) override { m.subject = s; }
  void SetBody(const QString &b) override { m.body = b; }
  void SetAltBody(const QString &) override {}
  void ClearAttachments() override { m.attachments.clear(); }
  void AddAttachment(const QByteArray &d, const QString &n) override { m.attachments.append({n, d, "application/xml"}); }
  void AddAttachmentFile(const QString &f) override {
    QFile a(f);
    if (a.open(QIODevice::ReadOnly)) m.attachments.append({QFileInfo(f).fileName(), a.readAll(), "application/pdf"});
  }
  void Send() override { sender.send(m); }
};

class DanfeFalso : public TVORuDFeDANFeReport {
public:
  QString classe = QStringLiteral("TVORuNFeDANFEFR");
  QString pasta;
  QStringList chamadas;
  QString ClassName() const override { return classe; }
  void ImprimirDANFE(const TNFe *n) override { chamadas << QStringLiteral("DANFE:") + (n ? n->infNFe.ID : "todas"); }
  void ImprimirDANFECancelado(const TNFe *) override { chamadas << QStringLiteral("Cancelado"); }
  void ImprimirDANFEResumido(const TNFe *) override { chamadas << QStringLiteral("Resumido"); }
  void ImprimirDANFEPDF(const TNFe *n) override {
    chamadas << QStringLiteral("PDF:%1").arg(FIndexImpressaoIndividual);
    setArquivoPDF(pasta + QStringLiteral("/danfe.pdf"));
    QFile f(ArquivoPDF());
    if (f.open(QIODevice::WriteOnly)) f.write("%PDF-1.4 " + (n ? n->infNFe.ID.toLatin1() : QByteArray()));
  }
  void ImprimirDANFEResumidoPDF(const TNFe *) override { chamadas << QStringLiteral("ResumidoPDF"); }
  void ImprimirDANFEPDF(QIODevice &s, const TNFe *) override { s.write("%PDF"); }
  void ImprimirDANFEResumidoPDF(QIODevice &s, const TNFe *) override { s.write("%PDF-r"); }
};

class NotasFiscais : public TempDirTest {
protected:
  TVORuNFe comp;
  TNotasFiscais &notas = comp.NotasFiscais();
  QDateTime agora;

  void SetUp() override {
    TempDirTest::SetUp();
    fuso_ = dfe::TimeZoneConfGlobal();
    auto &cfg = comp.Configuracoes();
    cfg.WebServices().setUF(QStringLiteral("SP"));
    cfg.WebServices().Ambiente = dfe::taHomologacao;
    cfg.WebServices().TimeZoneConf().setModoDeteccao(dfe::tzManual);
    cfg.WebServices().TimeZoneConf().setTimeZoneStr(QStringLiteral("-03:00"));
    cfg.Arquivos().setPathSchemas(testSourcePath(QStringLiteral("dfe/nfe/esquemas")));
    cfg.Arquivos().setPathSalvar(dir());
    cfg.Arquivos().PathNFe = dir();
    cfg.Arquivos().Salvar = false;
    comp.SSL().SetSSLCryptLib(dfe::cryOpenSSL);
    comp.SSL().SetSSLXmlSignLib(dfe::xsLibXml2);
    fakes::CompanyCertificateOptions o;
    o.cnpj = kCNPJ;
    comp.SSL().SetDadosPFX(fakes::TestPki::shared().companyPkcs12(o));
    comp.SSL().SetSenha(o.password.toUtf8());
    // Whole seconds: the XML carries no fraction.
    agora = dfe::DataHoraFusoConfigurado(comp);
    agora.setTime(QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
  }
  void TearDown() override {
    dfe::TimeZoneConfGlobal() = fuso_;
    TempDirTest::TearDown();
  }

  NotaFiscal &nova(int nNF, int modelo = 55, int itens = 2) {
    NotaFiscal &n = notas.Add();
    MontarNFeValida(n.NFe(), itens, modelo, agora);
    n.NFe().Ide.nNF = nNF;
    return n;
  }

  bool xmlsec1Confere(const QString &arquivo) {
    const QString ca = writeFile(QStringLiteral("ca.pem"), fakes::TestPki::shared().authorityPem());
    QProcess p;
    p.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--id-attr:Id"),
                                        QStringLiteral("infNFe"), QStringLiteral("--trusted-pem"), ca, arquivo});
    if (!p.waitForFinished(20000)) return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }

private:
  dfe::TTimeZoneConf fuso_;
};

} // namespace

TEST_F(NotasFiscais, DuasNFeAssinadasValidadasGravadasELidasDeVolta) {
  nova(101);
  nova(102);
  notas.Assinar();
  notas.Validar();
  QString erros;
  EXPECT_TRUE(notas.ValidarRegrasdeNegocios(erros)) << erros.toStdString();
  EXPECT_TRUE(notas.VerificarAssinatura(erros)) << erros.toStdString();
  ASSERT_TRUE(notas.GravarXML(dir() + QLatin1Char('/')));

  const QString arq1 = notas[0].NomeArq, arq2 = notas[1].NomeArq;
  EXPECT_EQ(arq1, dir() + QLatin1Char('/') + notas[0].NumID() + QStringLiteral("-nfe.xml"));
  EXPECT_NE(arq1, arq2);
  for (const QString &a : {arq1, arq2}) {
    ASSERT_TRUE(QFile::exists(a));
    EXPECT_TRUE(xmlsec1Confere(a)) << a.toStdString();
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString msg;
    EXPECT_TRUE(comp.SSL().Validar(QString::fromUtf8(f.readAll()),
                                   testSourcePath(QStringLiteral("dfe/nfe/esquemas/nfe_v4.00.xsd")), msg))
        << msg.toStdString();
  }

  TVORuNFe outro;
  ASSERT_TRUE(outro.NotasFiscais().LoadFromFile(arq1));
  ASSERT_TRUE(outro.NotasFiscais().LoadFromFile(arq2));
  ASSERT_EQ(outro.NotasFiscais().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    // What layout 4.00 does not carry reads as "not informed".
    for (int d = 0; d < notas[i].NFe().Det.Count(); ++d) {
      TICMS &icms = notas[i].NFe().Det.Items(d).Imposto.ICMS;
      icms.modBCST = TpcnDeterminacaoBaseIcmsST(NaoInformado);
      icms.motDesICMS = icms.motDesICMSST = TpcnMotivoDesoneracaoICMS(NaoInformado);
    }
    notas[i].NFe().Ide.indPag = ipNenhum;
    const TNFe &lido = outro.NotasFiscais()[i].NFe();
    const TNFe &orig = notas[i].NFe();
    EXPECT_EQ(lido.infNFe, orig.infNFe);
    // The reader gives the emission time as wall-clock time of the document.
    TIde ide = orig.Ide;
    EXPECT_EQ(lido.Ide.dEmi.toString(Qt::ISODate).left(19), ide.dEmi.toString(Qt::ISODate).left(19));
    ide.dEmi = lido.Ide.dEmi;
    EXPECT_EQ(lido.Ide, ide);
    EXPECT_EQ(lido.Transp, orig.Transp);
    EXPECT_EQ(lido.Emit, orig.Emit);
    EXPECT_EQ(lido.Dest, orig.Dest);
    EXPECT_EQ(lido.Det, orig.Det);
    EXPECT_EQ(lido.Total, orig.Total);
    EXPECT_EQ(lido.pag, orig.pag);
    // What signing took from the signature is what the file carries.
    EXPECT_FALSE(orig.signature.SignatureValue.isEmpty());
    EXPECT_EQ(lido.signature.DigestValue, orig.signature.DigestValue);
    EXPECT_EQ(lido.signature.SignatureValue, orig.signature.SignatureValue);
    EXPECT_EQ(lido.signature.X509Certificate, orig.signature.X509Certificate);
    EXPECT_EQ(lido.signature.URI, orig.signature.URI);
    EXPECT_EQ(outro.NotasFiscais()[i].NomeArq, i == 0 ? arq1 : arq2);
    EXPECT_EQ(outro.NotasFiscais()[i].XMLAssinado(), notas[i].XMLAssinado());
  }
}

TEST_F(NotasFiscais, NovoDocumentoTemOsPadroes) {
  comp.Configuracoes().Geral().setModeloDF(moNFCe);
  comp.Configuracoes().Geral().setVersaoDF(ve310);
  comp.Configuracoes().Geral().FormaEmissao = dfe::teContingencia;
  DanfeFalso danfe;
  danfe.TipoDANFE = dfe::tiNFCe;
  comp.DANFE = &danfe;
  const TNFe &n = notas.Add().NFe();
  EXPECT_EQ(n.Ide.tpNF, dfe::tnSaida);
  EXPECT_EQ(n.Ide.indPag, ipVista);
  EXPECT_EQ(n.Ide.verProc, QStringLiteral("VORuNFe"));
  EXPECT_EQ(n.Emit.EnderEmit.nro, QStringLiteral("SEM NUMERO"));
  EXPECT_EQ(n.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
  EXPECT_EQ(n.Ide.modelo, 65);
  EXPECT_DOUBLE_EQ(n.infNFe.Versao, 3.10);
  EXPECT_EQ(n.Ide.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(n.Ide.tpEmis, dfe::teContingencia);
  EXPECT_EQ(n.Ide.tpImp, dfe::tiNFCe);
}

TEST_F(NotasFiscais, NomeDoArquivo) {
  NotaFiscal &n = nova(7);
  n.NFe().infNFe.ID.clear();
  EXPECT_THROW(n.CalcularNomeArquivoCompleto(), EVORuNFeException);
  n.GerarXML();
  const QString chave = n.NumID();
  ASSERT_EQ(chave.size(), 44);
  const QString padrao = n.CalcularNomeArquivoCompleto();
  EXPECT_TRUE(padrao.endsWith(QLatin1Char('/') + chave + QStringLiteral("-nfe.xml"))) << padrao.toStdString();
  EXPECT_EQ(n.CalcularNomeArquivoCompleto(QStringLiteral("/x/a.xml"), QStringLiteral("/y")), "/x/a.xml");
  EXPECT_EQ(n.CalcularNomeArquivoCompleto(QStringLiteral("a.xml"), QStringLiteral(" /y ")), "/y/a.xml");
  // A new key renames the file in the same folder.
  n.NomeArq = QStringLiteral("/pasta/velho.xml");
  n.NFe().Ide.nNF = 8;
  n.GerarXML();
  EXPECT_EQ(n.NomeArq, QStringLiteral("/pasta/") + n.NumID() + QStringLiteral("-nfe.xml"));
  EXPECT_NE(n.NumID(), chave);
}

TEST_F(NotasFiscais, CarregarTexto) {
  nova(1);
  nova(2);
  notas.GerarNFe();
  const QString nfe1 = notas[0].XML(), nfe2 = notas[1].XML();
  // The second document wrapped in nfeProc: read first.
  QString corpo2 = nfe2.mid(nfe2.indexOf(QLatin1String("<NFe")));
  const QString texto = nfe1 + QStringLiteral("\n<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">") +
                        corpo2 + QStringLiteral("</nfeProc>");
  TNotasFiscais &l = notas;
  l.Clear();
  EXPECT_TRUE(l.LoadFromString(texto));
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l[0].NFe().Ide.nNF, 2);
  EXPECT_EQ(l[1].NFe().Ide.nNF, 1);

  // Reports what this call read, not what the list held before.
  EXPECT_FALSE(l.LoadFromString(QStringLiteral("<outro/>")));
  EXPECT_EQ(l.Count(), 2);

  // A piece that does not read leaves no item behind.
  EXPECT_THROW(l.LoadFromString(QStringLiteral("<NFe><semInf/></NFe>")), std::exception);
  EXPECT_EQ(l.Count(), 2);
}

TEST_F(NotasFiscais, CarregarArquivoEStreamComoUTF8) {
  NotaFiscal &n = nova(3);
  n.NFe().Emit.xFant = QStringLiteral("JOSÉ DA CONCEIÇÃO");
  comp.Configuracoes().Geral().RetirarAcentos = false;
  n.GerarXML();
  QString semDecl = n.XML();
  semDecl.remove(0, semDecl.indexOf(QLatin1String("?>")) + 2);
  const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + semDecl.toUtf8();
  const QString arq = writeFile(QStringLiteral("sem.xml"), bytes);
  notas.Clear();
  ASSERT_TRUE(notas.LoadFromFile(arq));
  EXPECT_EQ(notas[0].NFe().Emit.xFant, QStringLiteral("JOSÉ DA CONCEIÇÃO"));
  EXPECT_EQ(notas[0].NomeArq, arq);

  QBuffer b;
  b.setData(bytes);
  b.open(QIODevice::ReadOnly);
  notas.Clear();
  ASSERT_TRUE(notas.LoadFromStream(b));
  EXPECT_EQ(notas[0].NFe().Emit.xFant, QStringLiteral("JOSÉ DA CONCEIÇÃO"));

  // A document declaring Latin-1 is read as Latin-1.
  QBuffer l1;
  l1.setData(QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + semDecl.toLatin1());
  l1.open(QIODevice::ReadOnly);
  notas.Clear();
  ASSERT_TRUE(notas.LoadFromStream(l1));
  EXPECT_EQ(notas[0].NFe().Emit.xFant, QStringLiteral("JOSÉ DA CONCEIÇÃO"));
}

TEST_F(NotasFiscais, GravarListaComUmNomeNaoSobrescreve) {
  nova(1);
  nova(2);
  notas.GerarNFe();
  ASSERT_TRUE(notas.GravarXML(dir() + QStringLiteral("/lote.xml")));
  EXPECT_NE(notas[0].NomeArq, notas[1].NomeArq);
  EXPECT_TRUE(QFile::exists(notas[0].NomeArq));
  EXPECT_TRUE(QFile::exists(notas[1].NomeArq));
  EXPECT_EQ(QDir(dir()).entryList({QStringLiteral("*.xml")}).size(), 2);
  // One document keeps the name it was given.
  notas.Delete(1);
  ASSERT_TRUE(notas.GravarXML(dir() + QStringLiteral("/lote.xml")));
  EXPECT_EQ(notas[0].NomeArq, dir() + QStringLiteral("/lote.xml"));
  // An empty list writes nothing.
  TVORuNFe vazio;
  EXPECT_TRUE(vazio.NotasFiscais().GravarXML());
}

TEST_F(NotasFiscais, ErrosDeValidacaoERegras) {
  QString erros;
  EXPECT_FALSE(notas.VerificarAssinatura(erros));
  EXPECT_EQ(erros, QStringLiteral("Nenhuma NFe carregada"));
  EXPECT_TRUE(notas.ValidarRegrasdeNegocios(erros));

  NotaFiscal &a = nova(1);
  // Two documents with the same error text report it once.
  NotaFiscal &b = nova(1);
  a.NFe().Ide.dEmi = agora.addDays(2);
  b.NFe().Ide.dEmi = agora.addDays(2);
  EXPECT_FALSE(notas.ValidarRegrasdeNegocios(erros));
  EXPECT_FALSE(erros.isEmpty());
  EXPECT_EQ(erros, a.ErroRegrasdeNegocios() + QStringLiteral("\r\n")) << erros.toStdString();

  b.NFe().Ide.nNF = 2;
  // Schema refusal: the short or the full text by the setting.
  a.NFe().Emit.xNome.clear();
  a.GerarXML();
  try {
    a.Validar();
    ADD_FAILURE();
  } catch (const EVORuNFeException &e) {
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Falha na validação dos dados da nota: 1")));
    EXPECT_EQ(e.message(), a.ErroValidacaoCompleto());
  }
  comp.Configuracoes().Geral().ExibirErroSchema = false;
  try {
    a.Validar();
    ADD_FAILURE();
  } catch (const EVORuNFeException &e) {
    EXPECT_EQ(e.message(), a.ErroValidacao());
  }
  // A changed signed text fails verification.
  b.Assinar();
  b.setXMLAssinado(b.XMLAssinado().replace(QStringLiteral("<nNF>2<"), QStringLiteral("<nNF>9<")));
  EXPECT_FALSE(b.VerificarAssinatura());
  EXPECT_TRUE(b.ErroValidacao().startsWith(QStringLiteral("Falha na validação da assinatura da nota: 2")));
}

TEST_F(NotasFiscais, AssinaturaConfereCNPJEGeraQRCode) {
  class Comp : public TVORuNFe {
  public:
    QString GetURLQRCode(const TNFe &n) override { return QStringLiteral("https://qr/?p=") + n.infNFe.ID.mid(3); }
    QString GetURLConsultaNFCe(int, dfe::TVORuTipoAmbiente, double) override { return QStringLiteral("https://c"); }
  };
  NotaFiscal &outra = nova(5);
  outra.NFe().Emit.CNPJCPF = QStringLiteral("12345678000195");
  EXPECT_THROW(outra.Assinar(), dfe::EVORuDFeException);

  Comp c;
  c.Configuracoes().Arquivos().Salvar = false;
  c.SSL().SetSSLCryptLib(dfe::cryOpenSSL);
  c.SSL().SetSSLXmlSignLib(dfe::xsLibXml2);
  fakes::CompanyCertificateOptions o;
  o.cnpj = kCNPJ;
  c.SSL().SetDadosPFX(fakes::TestPki::shared().companyPkcs12(o));
  c.SSL().SetSenha(o.password.toUtf8());
  NotaFiscal &n = c.NotasFiscais().Add();
  MontarNFeValida(n.NFe(), 1, 55, agora);
  n.NFe().Ide.tpImp = dfe::tiSimplificadoTipo2;
  n.NFe().infNFe.Versao = 3.10;
  n.Assinar();
  EXPECT_EQ(n.NFe().infNFeSupl.qrCode, QStringLiteral("https://qr/?p=") + n.NumID());
  EXPECT_TRUE(n.NFe().infNFeSupl.urlChave.isEmpty());
  EXPECT_TRUE(n.XMLAssinado().contains(QLatin1String("<qrCode>")));
  EXPECT_TRUE(n.XMLAssinado().contains(QLatin1String("<Signature")));
  EXPECT_TRUE(n.VerificarAssinatura()) << n.ErroValidacao().toStdString();
}

TEST_F(NotasFiscais, EmailLevaOXML) {
  NotaFiscal &n = nova(9);
  EXPECT_THROW(n.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("NF-e")), EVORuNFeException);
  fakes::SmtpSink sink;
  MailSmtp mail(sink.port());
  comp.setMAIL(&mail);
  DanfeFalso danfe;
  danfe.pasta = dir();
  comp.DANFE = &danfe;
  n.Assinar();
  n.EnviarEmail(QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("Sua NF-e"), nullptr, true, nullptr,
                nullptr, nullptr, false);
  ASSERT_TRUE(sink.waitForMessages(1));
  const QByteArray dados = sink.messages().at(0).data;
  EXPECT_TRUE(dados.contains((n.NumID() + QStringLiteral("-nfe.xml")).toLatin1()));
  EXPECT_TRUE(dados.contains("danfe.pdf"));
  EXPECT_TRUE(dados.contains(n.XMLAssinado().toUtf8().toBase64().left(60)) ||
              dados.contains(n.XMLAssinado().toUtf8().left(60)));
  // Not kept: the PDF is gone afterwards.
  EXPECT_FALSE(QFile::exists(danfe.ArquivoPDF()));
  EXPECT_TRUE(danfe.chamadas.last().startsWith(QStringLiteral("PDF:")));
  comp.setMAIL(nullptr);
}

TEST_F(NotasFiscais, ImpressaoPelaDANFE) {
  EXPECT_THROW(notas.Imprimir(), EVORuNFeException);
  NotaFiscal &n = nova(1);
  nova(2);
  try {
    notas[1].ImprimirPDF();
    ADD_FAILURE();
  } catch (const EVORuNFeException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Componente DANFe não associado."));
  }
  DanfeFalso danfe;
  danfe.pasta = dir();
  comp.DANFE = &danfe;
  notas[1].ImprimirPDF();
  danfe.classe = QStringLiteral("OutroDANFE");
  notas[1].ImprimirPDF();
  n.Imprimir();
  notas.Imprimir();
  notas.ImprimirCancelado();
  EXPECT_EQ(danfe.chamadas, (QStringList{QStringLiteral("PDF:2"), QStringLiteral("PDF:1"),
                                         QStringLiteral("DANFE:") + n.NFe().infNFe.ID, QStringLiteral("DANFE:todas"),
                                         QStringLiteral("Cancelado")}));
  QBuffer b;
  b.open(QIODevice::ReadWrite);
  b.write("velho conteúdo");
  EXPECT_TRUE(n.ImprimirPDF(b));
  EXPECT_EQ(b.data(), QByteArray("%PDF"));
}

TEST_F(NotasFiscais, FormasIniEJSONPelaInterface) {
  // Without the INI/JSON forms nothing half-made stays in the list.
  EXPECT_THROW(notas.LoadFromIni(QStringLiteral("[infNFe]")), EVORuNFeException);
  EXPECT_EQ(notas.Count(), 0);
  EXPECT_EQ(notas.GerarIni(), QString());

  struct Formas : TNFeFormatoTexto {
    TNFe &n;
    QDateTime agora;
    Formas(TNFe &d, QDateTime a) : n(d), agora(std::move(a)) {}
    bool LerIni(const QString &t) override {
      MontarNFeValida(n, 1, 55, agora);
      n.Ide.nNF = t.section(QLatin1Char('='), 1).toInt();
      return true;
    }
    QString GravarIni() override { return QStringLiteral("nNF=%1|amb=%2").arg(n.Ide.nNF).arg(Ambiente); }
    bool LerJSON(const QString &) override { return LerIni(QStringLiteral("nNF=77")); }
    QString GerarJSON() override { return QStringLiteral("{\"NFe\":%1}").arg(n.Ide.nNF); }
  };
  const QDateTime a = agora;
  TNotasFiscais::FabricaFormatos = [a](TNFe &n) { return std::make_unique<Formas>(n, a); };
  TVORuNFe c;
  c.Configuracoes().WebServices().Ambiente = dfe::taProducao;
  TNotasFiscais::FabricaFormatos = nullptr;
  EXPECT_THROW(c.NotasFiscais().LoadFromIni(QStringLiteral("nNF=1")), EVORuNFeException);
  TNotasFiscais::FabricaFormatos = [a](TNFe &n) { return std::make_unique<Formas>(n, a); };
  ASSERT_TRUE(c.NotasFiscais().LoadFromIni(QStringLiteral("nNF=55")));
  ASSERT_TRUE(c.NotasFiscais().LoadFromJSON(QStringLiteral("{}")));
  TNotasFiscais::FabricaFormatos = nullptr;
  ASSERT_EQ(c.NotasFiscais().Count(), 2);
  // Read, then generated at once; the reader got the environment code.
  EXPECT_TRUE(c.NotasFiscais()[0].XML().contains(QLatin1String("<nNF>55</nNF>")));
  EXPECT_EQ(c.NotasFiscais().GerarIni(), QStringLiteral("nNF=55|amb=1"));
  EXPECT_TRUE(c.NotasFiscais()[1].XML().contains(QLatin1String("<nNF>77</nNF>")));
  EXPECT_EQ(c.NotasFiscais().GerarJSON(), QStringLiteral("{\"NFe\":55}"));
}
