#include "dfe/core/vorudfeconversao.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/voruservicos.h"
#include "platform/rtl/textcodec.h"

#include "qstringprint.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace dfe;

namespace {

QStringList linhas(const char *texto) { return QString::fromUtf8(texto).split(QLatin1Char('\n')); }

QStringList recurso(const char *nome) {
  return fromWindows1252(LerRecursoServicos(QLatin1String(nome))).split(QRegularExpression(QStringLiteral("\r?\n")));
}

// The built-in table with a made-up status and authorisation address in
// every section that answers for itself (one with no Usar=), named after it.
QStringList comEnderecos(const QStringList &tabela) {
  QStringList comUsar;
  QString atual;
  for (const QString &l : tabela) {
    if (l.startsWith(QLatin1Char('['))) atual = l.mid(1, l.size() - 2);
    if (l.startsWith(QLatin1String("Usar="))) comUsar << atual;
  }
  QStringList out;
  for (const QString &l : tabela) {
    out << l;
    if (!l.startsWith(QLatin1Char('['))) continue;
    const QString secao = l.mid(1, l.size() - 2);
    if (comUsar.contains(secao)) continue;
    out << QStringLiteral("NfeStatusServico_4.00=https://%1/status4").arg(secao);
    out << QStringLiteral("NFeAutorizacao_4.00=https://%1/autorizacao4").arg(secao);
  }
  return out;
}

int secoes(const QStringList &tabela) {
  int n = 0;
  for (const QString &l : tabela)
    n += l.startsWith(QLatin1Char('[')) ? 1 : 0;
  return n;
}

TEST(TabelaServicos, BuiltInTablesHoldTheirSections) {
  // 127 sections plus the SOAP-action section of the national event service.
  EXPECT_EQ(secoes(recurso("VORuNFeServicos")), 128);
  EXPECT_EQ(secoes(recurso("VORuCTeServicos")), 242);
  EXPECT_EQ(secoes(recurso("VORuMDFeServicos")), 56);
  EXPECT_THROW(LerRecursoServicos(QStringLiteral("VORuNaoExiste")), EVORuDFeException);
}

// Every state of NF-e and NFC-e, in both environments, reaches the section
// that answers for it and gets an address from it.
TEST(TabelaServicos, EveryStateAndEnvironmentOfNFeAndNFCeGetsAnAddress) {
  TServicosDFe t;
  t.Carregar(comEnderecos(recurso("VORuNFeServicos")));
  const QStringList nfeSvrs = QStringLiteral("AC AL AP CE DF ES PA PB PI RJ RN RO RR SC SE TO").split(u' ');
  const QStringList nfceSvrs = QStringLiteral("AC AL AP BA CE DF ES MA PA PB PE PI RJ RN RO RR SC SE TO").split(u' ');
  for (int i = 0; i < DFeUFCount; ++i) {
    const QString uf = QLatin1String(DFeUF[i]);
    for (const TVORuTipoAmbiente amb : {taProducao, taHomologacao}) {
      const QString letra = amb == taProducao ? QStringLiteral("P") : QStringLiteral("H");
      const QString nfe = nfeSvrs.contains(uf)        ? QStringLiteral("NFe_SVRS_") + letra
                          : uf == QLatin1String("MA") ? QStringLiteral("NFe_SVAN_") + letra
                                                      : QStringLiteral("NFe_%1_%2").arg(uf, letra);
      const QString nfce =
          nfceSvrs.contains(uf) ? QStringLiteral("NFCe_SVRS_") + letra : QStringLiteral("NFCe_%1_%2").arg(uf, letra);
      for (const auto &[modelo, esperado] :
           {std::pair{QStringLiteral("NFe"), nfe}, std::pair{QStringLiteral("NFCe"), nfce}}) {
        const TServicoDFe r =
            t.LerServico(modelo, uf, amb, QStringLiteral("NFeAutorizacao"), 4.00, QStringLiteral("VORuNFeServicos"));
        EXPECT_EQ(r.URL, QStringLiteral("https://%1/autorizacao4").arg(esperado))
            << modelo.toStdString() << " " << uf.toStdString();
        EXPECT_DOUBLE_EQ(r.Versao, 4.00);
      }
    }
  }
}

TEST(TabelaServicos, CTeAndMDFeRedirections) {
  TServicosDFe cte;
  cte.Carregar(comEnderecos(recurso("VORuCTeServicos")));
  struct Row {
    const char *modelo, *uf;
    const char *secao;
  } rows[] = {{"CTe", "AC", "CTe_SVRS_P"},    {"CTe", "PE", "CTe_SP_P"},    {"CTe", "MG", "CTe_MG_P"},
              {"CTeOS", "AP", "CTe_SP_P"},    {"GTVe", "RS", "CTe_SVRS_P"}, {"CTeSimp", "MT", "CTe_MT_P"},
              {"CTeOS", "SVRS", "CTe_SVRS_P"}};
  for (const Row &r : rows)
    EXPECT_EQ(cte.LerServico(QLatin1String(r.modelo), QLatin1String(r.uf), taProducao,
                             QStringLiteral("NfeStatusServico"), 4.00, QStringLiteral("VORuCTeServicos"))
                  .URL,
              QStringLiteral("https://%1/status4").arg(QLatin1String(r.secao)))
        << r.modelo << " " << r.uf;

  TServicosDFe mdfe;
  mdfe.Carregar(comEnderecos(recurso("VORuMDFeServicos")));
  for (int i = 0; i < DFeUFCount; ++i)
    EXPECT_EQ(mdfe.LerServico(QStringLiteral("MDFe"), QLatin1String(DFeUF[i]), taHomologacao,
                              QStringLiteral("NfeStatusServico"), 4.00, QStringLiteral("VORuMDFeServicos"))
                  .URL,
              QStringLiteral("https://MDFe_SVRS_H/status4"));
}

const char *kTabela = R"(; a comment line
[NFe_AC_P]
Usar=NFe_SVRS_P
[NFe_SVRS_P]
NfeStatusServico_3.10=https://svrs/status310
NfeStatusServico_4.00=https://svrs/status400
NfeConsultaCadastro_2.0=https://svrs/cad20
URL-QRCode=https://svrs/qrcode
[NFe_BA_P]
WSDL=WSDL_BA
SoapAction=SOAP_V4_BA
NfeAutorizacao_4.00=https://ba/autorizacao
NfeStatusServico_3.10=https://ba/status310
Usar=NFe_SVRS_P
[WSDL_BA]
NfeAutorizacao_4.00=NFeAutorizacao4
[SOAP_V4_BA]
NfeAutorizacao_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote
[NFe_XA_P]
Usar=NFe_XB_P
[NFe_XB_P]
Usar=NFe_XA_P
[NFe_SELF_P]
Usar=NFe_SELF_P
[NFe_YY_P]
Usar=NFe_AUSENTE_P
[NFe_ZZ_P]
Outra=1
)";

TEST(TabelaServicos, VersionedLookupInOneSection) {
  TServicosDFe t;
  t.Carregar(linhas(kTabela));
  struct Row {
    const char *secao, *servico;
    double pedida;
    const char *url;
    double versao;
  } rows[] = {
      {"NFe_SVRS_P", "NfeStatusServico", 4.00, "https://svrs/status400", 4.00},
      {"NFe_SVRS_P", "NfeStatusServico", 4.10, "https://svrs/status400", 4.00},
      {"NFe_SVRS_P", "NfeStatusServico", 3.50, "https://svrs/status310", 3.10},
      {"NFe_SVRS_P", "NfeStatusServico", 2.00, "", 0},
      {"nfe_svrs_p", "NFESTATUSSERVICO", 4.00, "https://svrs/status400", 4.00},
      // Written with one decimal: found only by the scan.
      {"NFe_SVRS_P", "NfeConsultaCadastro", 2.00, "https://svrs/cad20", 2.00},
      // Version 0 reads only the unversioned key.
      {"NFe_SVRS_P", "URL-QRCode", 0, "https://svrs/qrcode", 0},
      {"NFe_SVRS_P", "NfeStatusServico", 0, "", 0},
      {"NFe_NADA_P", "NfeStatusServico", 4.00, "", 4.00},
  };
  for (const Row &r : rows) {
    double v = r.pedida;
    EXPECT_EQ(t.LerServicoChave(QLatin1String(r.secao), QLatin1String(r.servico), v), QLatin1String(r.url))
        << r.secao << " " << r.servico << " " << r.pedida;
    EXPECT_DOUBLE_EQ(v, r.versao) << r.secao << " " << r.servico << " " << r.pedida;
  }
}

TEST(TabelaServicos, FullLookupFollowsUsarWsdlAndSoapAction) {
  TServicosDFe t;
  t.Carregar(linhas(kTabela));
  const QString R = QStringLiteral("VORuNFeServicos");
  struct Row {
    const char *uf, *servico;
    double pedida;
    const char *url, *wsdl, *soap;
    double versao;
  } rows[] = {
      {"AC", "NfeStatusServico", 4.00, "https://svrs/status400", "", "", 4.00},
      {"AC", "NfeStatusServico", 4.10, "https://svrs/status400", "", "", 4.00},
      {"BA", "NfeAutorizacao", 4.00, "https://ba/autorizacao", "NFeAutorizacao4",
       "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote", 4.00},
      // BA lists 3.10 only: wanting 4.00 finds it there first.
      {"BA", "NfeStatusServico", 4.00, "https://ba/status310", "", "", 3.10},
      // Not in BA at all: its Usar leads on, where only the one-decimal key answers.
      {"BA", "NfeConsultaCadastro", 2.00, "https://svrs/cad20", "", "", 2.00},
  };
  for (const Row &r : rows) {
    const TServicoDFe s =
        t.LerServico(QStringLiteral("NFe"), QLatin1String(r.uf), taProducao, QLatin1String(r.servico), r.pedida, R);
    EXPECT_EQ(s.URL, QLatin1String(r.url)) << r.uf << " " << r.servico;
    EXPECT_EQ(s.Servico, QLatin1String(r.wsdl)) << r.uf << " " << r.servico;
    EXPECT_EQ(s.SoapAction, QLatin1String(r.soap)) << r.uf << " " << r.servico;
    EXPECT_DOUBLE_EQ(s.Versao, r.versao) << r.uf << " " << r.servico;
  }

  // A schema version found for the service wins over the version of the key.
  const TServicoDFe s = t.LerServico(QStringLiteral("NFe"), QStringLiteral("AC"), taProducao,
                                     QStringLiteral("NfeStatusServico"), 4.10, R, [](const QString &servico, double v) {
                                       return servico == QLatin1String("NfeStatusServico") && v == 4.10 ? 4.01 : 0;
                                     });
  EXPECT_DOUBLE_EQ(s.Versao, 4.01);
  EXPECT_EQ(s.URL, QStringLiteral("https://svrs/status400"));
}

TEST(TabelaServicos, LookupErrors) {
  TServicosDFe t;
  t.Carregar(linhas(kTabela));
  const QString R = QStringLiteral("VORuNFeServicos");
  struct Row {
    const char *modelo, *uf;
    TVORuTipoAmbiente amb;
    const char *mensagem;
  } rows[] = {
      {"", "AC", taProducao, "ModeloDFe não pode ser vazio"},
      {"NFe", "", taProducao, "UF não pode ser vazia"},
      {"NFe", "XA", taProducao,
       "Redirecionamento circular detectado: Sessão \"NFe_XA_P\" no arquivo \"VORuNFeServicos\""},
      {"NFe", "SELF", taProducao,
       "Redirecionamento circular detectado: Sessão \"NFe_SELF_P\" no arquivo \"VORuNFeServicos\""},
      {"NFe", "YY", taProducao, "Sessão \"NFe_AUSENTE_P\", não encontrada no arquivo \"VORuNFeServicos\""},
      {"NFe", "AC", taHomologacao, "Sessão \"NFe_AC_H\", não encontrada no arquivo \"VORuNFeServicos\""},
      {"NFe", "ZZ", taProducao,
       "URL para o serviço \"NfeStatusServico\" não encontrada na sessão \"NFe_ZZ_P\" no arquivo \"VORuNFeServicos\""},
  };
  for (const Row &r : rows) {
    try {
      t.LerServico(QLatin1String(r.modelo), QLatin1String(r.uf), r.amb, QStringLiteral("NfeStatusServico"), 4.00, R);
      ADD_FAILURE() << r.uf;
    } catch (const EVORuDFeException &e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(r.mensagem));
    }
  }
}

TEST(TabelaServicos, VersionTexts) {
  EXPECT_EQ(FormatarVersaoDFe(4), QStringLiteral("4.00"));
  EXPECT_EQ(FormatarVersaoDFe(3.1), QStringLiteral("3.10"));
  EXPECT_EQ(FormatarVersaoDFe(0), QString());
  EXPECT_EQ(FormatarVersaoDFe(-1), QString());
  EXPECT_DOUBLE_EQ(StrToVersaoDFe(QStringLiteral("4,00")), 4.0);
  EXPECT_DOUBLE_EQ(StrToVersaoDFe(QStringLiteral("3.10")), 3.1);
  EXPECT_DOUBLE_EQ(StrToVersaoDFe(QStringLiteral("v4")), 0);
}

} // namespace
