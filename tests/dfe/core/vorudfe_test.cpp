#include "dfe/core/vorudfe.h"
#include "dfe/core/vorudfeconfiguracoes.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorumail.h"
#include "platform/rtl/files.h"

#include "../../support/tempdir.h"
#include "qstringprint.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace dfe;

namespace {

class ComponenteDFe : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    dfe.Configuracoes().Arquivos().setPathSalvar(dir() + QStringLiteral("/salvos"));
    dfe.OnGerarLog = [this](const QString &linha, bool &tratado) {
      log << linha;
      tratado = tratar;
    };
  }
  TVORuDFe dfe;
  QStringList log;
  bool tratar = false;
};

TEST_F(ComponenteDFe, GravarChoosesTheFolderAndWritesUtf8) {
  struct Row {
    const char *what;
    QString nome, aPath;
    QString texto;
    QString arquivo;
    QByteArray conteudo;
  } rows[] = {
      {"no folder, no aPath: PathSalvar, created", QStringLiteral("a.xml"), QString(), QStringLiteral("<a>é</a>"),
       dir() + QStringLiteral("/salvos/a.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xc3\xa9</a>"},
      {"aPath when the name has no folder", QStringLiteral("b.xml"), dir() + QStringLiteral("/outra"),
       QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><b/>"), dir() + QStringLiteral("/outra/b.xml"),
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><b/>"},
      {"the name's own folder first", dir() + QStringLiteral("/propria/c.xml"), dir() + QStringLiteral("/outra"),
       QStringLiteral("<c/>"), dir() + QStringLiteral("/propria/c.xml"),
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><c/>"},
      {"another encoding's declaration is replaced", QStringLiteral("d.xml"), QString(),
       QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><d>ção</d>"),
       dir() + QStringLiteral("/salvos/d.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><d>\xc3\xa7\xc3\xa3o</d>"},
      {"the <-><-> marks are removed", QStringLiteral("e.xml"), QString(), QStringLiteral("<e><-><->x</e>"),
       dir() + QStringLiteral("/salvos/e.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><e>x</e>"},
  };
  for (const Row &r : rows) {
    EXPECT_TRUE(dfe.Gravar(r.nome, r.texto, r.aPath)) << r.what;
    QFile f(r.arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << r.what;
    EXPECT_EQ(f.readAll(), r.conteudo) << r.what;
  }
  // Written anew, not appended.
  EXPECT_TRUE(dfe.Gravar(QStringLiteral("a.xml"), QStringLiteral("<z/>")));
  EXPECT_EQ(readFile(QStringLiteral("salvos/a.xml")), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><z/>"));
}

TEST_F(ComponenteDFe, GravarErrorsGoThroughTheLog) {
  try {
    dfe.Gravar(QString(), QStringLiteral("<a/>"));
    ADD_FAILURE();
  } catch (const EVORuDFeException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Nome de arquivo não informado"));
  }
  EXPECT_EQ(log, QStringList{QStringLiteral("ERRO: Nome de arquivo não informado")});

  tratar = true;
  EXPECT_FALSE(dfe.Gravar(dir() + QLatin1Char('/'), QStringLiteral("<a/>")));
  // A folder that cannot be made: an error of the file system, wrapped.
  writeFile(QStringLiteral("arquivo"), "x");
  log.clear();
  EXPECT_FALSE(dfe.Gravar(dir() + QStringLiteral("/arquivo/sub/x.xml"), QStringLiteral("<a/>")));
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].startsWith(QStringLiteral("ERRO: Erro ao salvar.\r\n"))) << log[0].toStdString();
  tratar = false;
  EXPECT_THROW(dfe.Gravar(dir() + QStringLiteral("/arquivo/sub/x.xml"), QStringLiteral("<a/>")), EVORuDFeException);
}

TEST_F(ComponenteDFe, GerarExceptionTexts) {
  struct Row {
    QString msg;
    bool comErro;
    QString texto;
  } rows[] = {{QStringLiteral("Falhou"), false, QStringLiteral("Falhou")},
              {QString(), true, QStringLiteral("causa")},
              {QStringLiteral("Falhou"), true, QStringLiteral("Falhou\r\ncausa")}};
  const EInOutError causa(QStringLiteral("causa"));
  for (const Row &r : rows) {
    log.clear();
    try {
      dfe.GerarException(r.msg, r.comErro ? &causa : nullptr);
      ADD_FAILURE();
    } catch (const EVORuDFeException &e) {
      EXPECT_EQ(e.message(), r.texto);
    }
    EXPECT_EQ(log, QStringList{QStringLiteral("ERRO: ") + r.texto});
  }
  tratar = true;
  EXPECT_NO_THROW(dfe.GerarException(QStringLiteral("tratada")));
  bool tratado = true;
  dfe.FazerLog(QString(), tratado);
  EXPECT_FALSE(tratado);
}

TEST_F(ComponenteDFe, SchemaFilesByVersion) {
  const QString pasta = dir() + QStringLiteral("/schemas");
  dfe.Configuracoes().Arquivos().setPathSchemas(pasta);
  QDir().mkpath(pasta);
  double v = 4.10;
  try {
    dfe.LerVersaoDoSchema(QStringLiteral("nfe"), v);
    ADD_FAILURE();
  } catch (const EVORuDFeException &e) {
    EXPECT_EQ(e.message(),
              QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + pasta + QLatin1Char('/'));
  }
  for (const char *n : {"nfe_v3.10.xsd", "nfe_v4.00.xsd", "Nfe_v4.05.xsd", "consStatServ_v4.00.xsd", "tipos.xsd"})
    writeFile(QStringLiteral("schemas/") + QLatin1String(n), "<xs:schema/>");
  struct Row {
    const char *nome;
    double pedida;
    const char *arquivo;
    double versao;
  } rows[] = {{"nfe", 4.10, "nfe_v4.00.xsd", 4.00},
              {"nfe", 4.00, "nfe_v4.00.xsd", 4.00},
              {"NFE", 3.10, "nfe_v3.10.xsd", 3.10},
              {"nfe", 3.50, "nfe_v3.10.xsd", 3.10},
              {"nfe", 2.00, "", 0},
              {"tipos", 0, "tipos.xsd", 0},
              {"consStatServ", 9, "consStatServ_v4.00.xsd", 4.00},
              {"", 4.00, "", 4.00}};
  for (const Row &r : rows) {
    double versao = r.pedida;
    const QString esperado = *r.arquivo ? pasta + QLatin1Char('/') + QLatin1String(r.arquivo) : QString();
    EXPECT_EQ(dfe.LerVersaoDoSchema(QLatin1String(r.nome), versao), esperado) << r.nome << " " << r.pedida;
    EXPECT_DOUBLE_EQ(versao, r.versao) << r.nome << " " << r.pedida;
  }

  EXPECT_EQ(dfe.ExtrairVersaoDoSchema(QStringLiteral("nfe_v4.00.xsd")), QStringLiteral("4.00"));
  EXPECT_EQ(dfe.ExtrairVersaoDoSchema(QStringLiteral("leiauteNFe_v4.00")), QStringLiteral("4.00"));
  EXPECT_EQ(dfe.ExtrairVersaoDoSchema(QStringLiteral("tipos.xsd")), QString());
  EXPECT_EQ(dfe.FormatarVersao(4), QStringLiteral("4.00"));
  EXPECT_DOUBLE_EQ(dfe.StrToVersao(QStringLiteral("3,10")), 3.10);
}

class MailFalso : public TVORuMail {
public:
  QStringList feito;
  void Clear() override { feito << QStringLiteral("Clear"); }
  void AddAddress(const QString &e, const QString &n) override {
    feito << QStringLiteral("To:") + e + QLatin1Char('|') + n;
  }
  void AddCC(const QString &e) override { feito << QStringLiteral("CC:") + e; }
  void AddBCC(const QString &e) override { feito << QStringLiteral("BCC:") + e; }
  void AddReplyTo(const QString &e) override { feito << QStringLiteral("ReplyTo:") + e; }
  void SetSubject(const QString &s) override { feito << QStringLiteral("Subject:") + s; }
  void SetBody(const QString &b) override { feito << QStringLiteral("Body:") + b; }
  void SetAltBody(const QString &b) override { feito << QStringLiteral("Alt:") + b; }
  void ClearAttachments() override { feito << QStringLiteral("ClearAttachments"); }
  void AddAttachment(const QByteArray &d, const QString &n) override {
    feito << QStringLiteral("Attach:") + n + QLatin1Char('=') + QString::fromLatin1(d);
  }
  void AddAttachmentFile(const QString &f) override { feito << QStringLiteral("File:") + f; }
  void Send() override { feito << QStringLiteral("Send"); }
};

TEST_F(ComponenteDFe, EnviarEmail) {
  try {
    dfe.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("NF-e"));
    ADD_FAILURE();
  } catch (const EVORuDFeException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Componente VORuMail não associado"));
  }
  auto mail = std::make_unique<MailFalso>();
  dfe.setMAIL(mail.get());
  const QStringList corpo{QStringLiteral("<b>Olá</b>"), QStringLiteral("segue a nota")};
  const QStringList cc{QStringLiteral("c@d.com")}, bcc{QStringLiteral("e@f.com")}, reply{QStringLiteral("r@s.com")};
  const QStringList anexos{QStringLiteral("/tmp/danfe.pdf")};
  const QByteArray xml("<NFe/>");
  dfe.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("NF-e"), &corpo, &cc, &anexos, &xml,
                  QStringLiteral("nota.xml"), &reply, &bcc);
  EXPECT_EQ(mail->feito,
            (QStringList{QStringLiteral("Clear"), QStringLiteral("To:a@b.com|"), QStringLiteral("Subject:NF-e"),
                         QStringLiteral("Body:<b>Olá</b>\r\nsegue a nota"), QStringLiteral("Alt:Olá\r\nsegue a nota"),
                         QStringLiteral("ClearAttachments"), QStringLiteral("Attach:nota.xml=<NFe/>"),
                         QStringLiteral("File:/tmp/danfe.pdf"), QStringLiteral("CC:c@d.com"),
                         QStringLiteral("BCC:e@f.com"), QStringLiteral("ReplyTo:r@s.com"), QStringLiteral("Send")}));
  // A destroyed mail component is forgotten.
  mail.reset();
  EXPECT_EQ(dfe.MAIL(), nullptr);
  EXPECT_THROW(dfe.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("x")), EVORuDFeException);
}

// A family that names a schema for its status service.
class FamiliaTeste : public TVORuDFe {
public:
  QString GetSchemaDoServico(const QString &NomeServico) override {
    return NomeServico == QLatin1String("NfeStatusServico") ? QStringLiteral("consStatServ") : QString();
  }
};

TEST_F(ComponenteDFe, ServiceLookupThroughTheComponent) {
  const QString pastaAntiga = programFolder();
  setProgramFolder(dir() + QLatin1Char('/'));
  struct Restaurar {
    QString p;
    ~Restaurar() { setProgramFolder(p); }
  } restaurar{pastaAntiga};
  writeFile(QStringLiteral("VORuNFeServicos.ini"), "[NFe_AC_H]\r\nUsar=NFe_SVRS_H\r\n[NFe_SVRS_H]\r\n"
                                                   "NfeStatusServico_3.10=https://svrs/s310\r\n"
                                                   "NfeStatusServico_4.00=https://svrs/s400\r\n");
  FamiliaTeste f;
  f.Configuracoes().WebServices().ResourceName = QStringLiteral("VORuNFeServicos");
  f.Configuracoes().Arquivos().setPathSchemas(dir() + QStringLiteral("/schemas"));
  writeFile(QStringLiteral("schemas/consStatServ_v3.50.xsd"), "<s/>");

  EXPECT_EQ(f.LerURLDeParams(QStringLiteral("NFe"), QStringLiteral("AC"), taHomologacao,
                             QStringLiteral("NfeStatusServico"), 4.10),
            QStringLiteral("https://svrs/s400"));
  // The schema folder answers the version: 3.50 is the newest schema up to 4.10.
  EXPECT_DOUBLE_EQ(f.LerVersaoDeParams(QStringLiteral("NFe"), QStringLiteral("AC"), taHomologacao,
                                       QStringLiteral("NfeStatusServico"), 4.10),
                   3.50);
  double v = 4.00;
  EXPECT_EQ(f.LerServicoChaveDeParams(QStringLiteral("NFe_SVRS_H"), QStringLiteral("NfeStatusServico"), v),
            QStringLiteral("https://svrs/s400"));

  // The table stays loaded until asked to reload; a reload reads Params again.
  writeFile(QStringLiteral("VORuNFeServicos.ini"), "[NFe_AC_H]\r\nNfeStatusServico_4.00=https://nova\r\n");
  EXPECT_EQ(f.LerURLDeParams(QStringLiteral("NFe"), QStringLiteral("AC"), taHomologacao,
                             QStringLiteral("NfeStatusServico"), 4.00),
            QStringLiteral("https://svrs/s400"));
  f.Configuracoes().WebServices().setParams({});
  f.LerParamsIni(false);
  EXPECT_EQ(f.LerURLDeParams(QStringLiteral("NFe"), QStringLiteral("AC"), taHomologacao,
                             QStringLiteral("NfeStatusServico"), 4.00),
            QStringLiteral("https://nova"));
}

TEST_F(ComponenteDFe, ConfiguredTimeZone) {
  dfe.Configuracoes().WebServices().setUF(QStringLiteral("AC"));
  dfe.Configuracoes().WebServices().TimeZoneConf().setModoDeteccao(tzPCN);
  EXPECT_EQ(DataHoraFusoConfigurado(dfe).offsetFromUtc(), -5 * 3600);
}

} // namespace
