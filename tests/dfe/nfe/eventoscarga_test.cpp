// Loading the event batch from event XML, from the INI exchange form and
// from the JSON exchange form.
#include "dfe/nfe/pcnenvevento.h"
#include "dfe/nfe/vorunfeeventoscarga.h"
#include "platform/rtl/exception.h"

#include "../../support/tempdir.h"
#include "../core/qstringprint.h"
#include "support/fuzzrunner.h"

#include <functional>
#include <gtest/gtest.h>

using namespace nfe;

namespace {

const QString kChave = QStringLiteral("35240512345678000195550010000001231000001234");
const QString kChave2 = QStringLiteral("35240512345678000195550010000001241000001235");

QString mensagemDe(const std::function<void()> &f) {
  try {
    f();
  } catch (const Exception &e) {
    return e.message();
  }
  return QString();
}

// ---------------------------------------------------------------- INI

struct CasoIni {
  const char *nome;
  QString ini;
  bool cce;
  std::function<void(const TEventoNFe &)> confere;
};

TEST(CarregarEventosIni, TheExchangeFormLoadsAsWritten) {
  const CasoIni casos[] = {
      {"FIM ends the list at once, the batch number is still read",
       QStringLiteral("[EVENTO]\nidLote=5\n[EVENTO001]\nchNFe=FIM\n[EVENTO002]\nchNFe=%1\n").arg(kChave), false,
       [](const TEventoNFe &e) {
         EXPECT_EQ(e.Evento.Count(), 0);
         EXPECT_EQ(e.idLote, 5);
       }},
      {"batch number of the CCE section", QStringLiteral("[CCE]\nidLote=7\n[OUTRA]\na=1\n"), false,
       [](const TEventoNFe &e) {
         EXPECT_EQ(e.idLote, 7);
         EXPECT_EQ(e.Evento.Count(), 0);
       }},
      {"a batch number that is no number", QStringLiteral("[EVENTO]\nidLote=abc\n"), false,
       [](const TEventoNFe &e) { EXPECT_EQ(e.idLote, 0); }},
      {"the first missing section ends the list",
       QStringLiteral("[EVENTO001]\nchNFe=%1\ntpEvento=110111\nnProt=135\nxJust=Justificativa de teste\n"
                      "[EVENTO003]\nchNFe=%2\n")
           .arg(kChave, kChave2),
       false,
       [](const TEventoNFe &e) {
         ASSERT_EQ(e.Evento.Count(), 1);
         const TInfEvento &i = e.Evento[0].InfEvento;
         EXPECT_EQ(i.chNFe, kChave);
         EXPECT_EQ(i.tpEvento, dfe::teCancelamento);
         EXPECT_EQ(i.nSeqEvento, 1);
         EXPECT_EQ(i.versaoEvento, QStringLiteral("1.00"));
         EXPECT_EQ(i.detEvento.verAplic, QStringLiteral("1.0"));
         EXPECT_EQ(i.detEvento.nProt, QStringLiteral("135"));
         EXPECT_EQ(i.detEvento.xJust, QStringLiteral("Justificativa de teste"));
         EXPECT_EQ(i.cOrgao(), 35);
       }},
      {"CCe makes every event a correction letter; \\x codes and the date forms",
       QStringLiteral("[EVENTO001]\nchNFe=%1\ntpEvento=110111\nxCorrecao=Corre\\xe7\\xe3o do CFOP\n"
                      "dhEvento=13-05-2024 10:20:30\nnSeqEvento=2\ncOrgao=91\n"
                      "[EVENTO002]\nchNFe=%1\ndhEvento=14.05.2024 08:00\n")
           .arg(kChave),
       true,
       [](const TEventoNFe &e) {
         ASSERT_EQ(e.Evento.Count(), 2);
         const TInfEvento &i = e.Evento[0].InfEvento;
         EXPECT_EQ(i.tpEvento, dfe::teCCe);
         EXPECT_EQ(i.detEvento.xCorrecao, QStringLiteral("Correção do CFOP"));
         EXPECT_EQ(i.detEvento.xCondUso(), XCondUsoCCe);
         EXPECT_EQ(i.dhEvento, QDateTime(QDate(2024, 5, 13), QTime(10, 20, 30)));
         EXPECT_EQ(i.nSeqEvento, 2);
         EXPECT_EQ(i.cOrgao(), 91);
         EXPECT_EQ(e.Evento[1].InfEvento.tpEvento, dfe::teCCe);
         EXPECT_EQ(e.Evento[1].InfEvento.dhEvento, QDateTime(QDate(2024, 5, 14), QTime(8, 0)));
       }},
      {"two EPEC events take the one recipient",
       QStringLiteral("[EVENTO001]\nchNFe=%1\ntpEvento=110140\ntpNF=0\nIE=110042490114\nvNF=1.234,56\nvICMS=10.5\n"
                      "dhEmi=13/05/2024 09:00:00\n"
                      "[EVENTO002]\nchNFe=%2\ntpEvento=110140\ntpAutor=2\n"
                      "[DEST]\nDestUF=RS\nDestCNPJCPF=98765432000110\nDestIE=0960000000\n")
           .arg(kChave, kChave2),
       false,
       [](const TEventoNFe &e) {
         ASSERT_EQ(e.Evento.Count(), 2);
         const TDetEvento &a = e.Evento[0].InfEvento.detEvento;
         EXPECT_EQ(a.tpNF, dfe::tnEntrada);
         EXPECT_EQ(a.tpAutor, taEmpresaEmitente);
         EXPECT_EQ(a.vNF, Currency::fromString(QStringLiteral("1234.56")));
         EXPECT_EQ(a.vICMS, Currency::fromString(QStringLiteral("10.5")));
         EXPECT_EQ(a.dhEmi, QDateTime(QDate(2024, 5, 13), QTime(9, 0)));
         EXPECT_TRUE(a.xCondUso().isEmpty());
         const TDetEvento &b = e.Evento[1].InfEvento.detEvento;
         EXPECT_EQ(b.tpNF, dfe::tnSaida);
         EXPECT_EQ(b.tpAutor, taEmpresaDestinataria);
         for (const TDetEvento *d : {&a, &b}) {
           EXPECT_EQ(d->dest.UF, QStringLiteral("RS"));
           EXPECT_EQ(d->dest.CNPJCPF, QStringLiteral("98765432000110"));
           EXPECT_EQ(d->dest.IE, QStringLiteral("0960000000"));
         }
       }},
      {"extension request items with comma or point, up to the first without a quantity",
       QStringLiteral("[EVENTO001]\nchNFe=%1\ntpEvento=111500\n[itemPedido001]\nqtdeItem=1,5\nnumItem=1\n"
                      "[itemPedido002]\nqtdeItem=1.5\nnumItem=3\n[itemPedido003]\nnumItem=4\n"
                      "[itemPedido004]\nqtdeItem=2\nnumItem=5\n")
           .arg(kChave),
       false,
       [](const TEventoNFe &e) {
         const TitemPedidoCollection &p = e.Evento[0].InfEvento.detEvento.itemPedido;
         ASSERT_EQ(p.Count(), 2);
         EXPECT_EQ(p[0].qtdeItem, Currency::fromString(QStringLiteral("1.5")));
         EXPECT_EQ(p[1].qtdeItem, Currency::fromString(QStringLiteral("1.5")));
         EXPECT_EQ(p[1].numItem, 3);
       }},
      {"delivery failure without its authority gets 92",
       QStringLiteral("[EVENTO001]\nchNFe=%1\ntpEvento=110192\ntpMotivo=4\nxJustMotivo=Portao fechado\n"
                      "latGPS=-23,5\nlongGPS=-46.6\n")
           .arg(kChave),
       false,
       [](const TEventoNFe &e) {
         const TDetEvento &d = e.Evento[0].InfEvento.detEvento;
         EXPECT_EQ(d.cOrgaoAutor, 92);
         EXPECT_EQ(d.nTentativa, 1);
         EXPECT_EQ(d.tpMotivo, tmOutro);
         EXPECT_EQ(d.xJustMotivo, QStringLiteral("Portao fechado"));
         EXPECT_DOUBLE_EQ(d.latGPS, -23.5);
         EXPECT_DOUBLE_EQ(d.longGPS, -46.6);
       }},
      {"interested party documents keep their letters and digits",
       QStringLiteral(
           "[EVENTO001]\nchNFe=%1\ntpEvento=110150\ntpAutorizacao=1\n[autXML01]\nCNPJCPF=12.345.678/0001-95\n"
           "[autXML02]\nCNPJCPF=111.444.777-35\n[autXML03]\nCNPJCPF=\n[autXML04]\nCNPJCPF=99999999000191\n")
           .arg(kChave),
       false,
       [](const TEventoNFe &e) {
         const TDetEvento &d = e.Evento[0].InfEvento.detEvento;
         EXPECT_EQ(d.tpAutorizacao, taPermite);
         ASSERT_EQ(d.autXML.Count(), 2);
         EXPECT_EQ(d.autXML[0].CNPJCPF, QStringLiteral("12345678000195"));
         EXPECT_EQ(d.autXML[1].CNPJCPF, QStringLiteral("11144477735"));
       }},
      {"reconciliation payments up to the first without a value",
       QStringLiteral("[EVENTO001]\nchNFe=%1\ntpEvento=110750\n[detPag001]\nindPag=1\nvPag=10,00\ndPag=01/05/2024\n"
                      "CNPJIF=12345678000195\n[detPag002]\ntPag=03\nvPag=5.5\n[detPag003]\nvPag=\n")
           .arg(kChave),
       false,
       [](const TEventoNFe &e) {
         const TdetPagCollection &p = e.Evento[0].InfEvento.detEvento.detPag;
         ASSERT_EQ(p.Count(), 2);
         EXPECT_EQ(p[0].indPag, ipPrazo);
         EXPECT_EQ(p[0].tPag, fpDinheiro);
         EXPECT_EQ(p[0].vPag, Currency(10));
         EXPECT_EQ(p[0].dPag, QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
         EXPECT_EQ(p[1].tPag, fpCartaoCredito);
         EXPECT_EQ(p[1].vPag, Currency::fromString(QStringLiteral("5.5")));
       }},
      {"IBS/CBS items with their stock sections, the same sections for both events",
       QStringLiteral("[EVENTO001]\nchNFe=%1\ntpEvento=211120\ntpAutor=2\n[EVENTO002]\nchNFe=%2\ntpEvento=211120\n"
                      "[gConsumo001]\nnItem=1\nvIBS=1.5\nvCBS=2.5\n[gControleEstoque001]\nqConsumo=3\nuConsumo=UN\n"
                      "[DFeReferenciado001]\nnItem=7\nchaveAcesso=%2\n[gConsumo002]\nnItem=FIM\n")
           .arg(kChave, kChave2),
       false,
       [](const TEventoNFe &e) {
         ASSERT_EQ(e.Evento.Count(), 2);
         for (int n = 0; n < 2; ++n) {
           const TgConsumoCollection &g = e.Evento[n].InfEvento.detEvento.gConsumo;
           ASSERT_EQ(g.Count(), 1);
           EXPECT_EQ(g[0].nItem, 1);
           EXPECT_DOUBLE_EQ(g[0].vIBS, 1.5);
           EXPECT_DOUBLE_EQ(g[0].vCBS, 2.5);
           EXPECT_DOUBLE_EQ(g[0].gControleEstoque.qConsumo, 3);
           EXPECT_EQ(g[0].gControleEstoque.uConsumo, QStringLiteral("UN"));
           EXPECT_EQ(g[0].DFeReferenciado.nItem, 7);
           EXPECT_EQ(g[0].DFeReferenciado.chaveAcesso, kChave2);
         }
         EXPECT_EQ(e.Evento[0].InfEvento.detEvento.tpAutor, taEmpresaDestinataria);
       }},
      {"presumed credit takes the IBS and CBS groups only where their sections are",
       QStringLiteral("[EVENTO001]\nchNFe=%1\ntpEvento=211110\n[gCredPresOper001]\nnItem=1\nvBCCredPres=100\n"
                      "[gIBSCredPres001]\npCredPres=1.5\nvCredPres=1.5\n[gCredPresOper002]\nnItem=2\nvBCCredPres=50\n"
                      "[gCBSCredPres002]\npCredPres=2\nvCredPres=1\n")
           .arg(kChave),
       false,
       [](const TEventoNFe &e) {
         const TgCredPresCollection &g = e.Evento[0].InfEvento.detEvento.gCredPres;
         ASSERT_EQ(g.Count(), 2);
         EXPECT_DOUBLE_EQ(g[0].vBCCredPres, 100);
         EXPECT_DOUBLE_EQ(g[0].gIBSCredPres.pCredPres, 1.5);
         EXPECT_DOUBLE_EQ(g[0].gCBSCredPres.pCredPres, 0);
         EXPECT_DOUBLE_EQ(g[1].gIBSCredPres.vCredPres, 0);
         EXPECT_DOUBLE_EQ(g[1].gCBSCredPres.vCredPres, 1);
       }},
      {"credit-transfer manifestation: author 8 by default, acceptance read",
       QStringLiteral("[EVENTO001]\nchNFe=%1\ntpEvento=212110\nindAceitacao=1\n"
                      "[EVENTO002]\nchNFe=%1\ntpEvento=211128\n")
           .arg(kChave),
       false,
       [](const TEventoNFe &e) {
         EXPECT_EQ(e.Evento[0].InfEvento.detEvento.tpAutor, taEmpresaSucessora);
         EXPECT_EQ(e.Evento[0].InfEvento.detEvento.indAceitacao(), dfe::iaAceite);
         EXPECT_EQ(e.Evento[1].InfEvento.detEvento.indAceitacao(), dfe::iaNaoAceite);
       }},
  };
  for (const CasoIni &k : casos) {
    SCOPED_TRACE(k.nome);
    TEventoNFe e;
    e.Evento.New();
    ASSERT_TRUE(CarregarEventosIni(e, k.ini, k.cce));
    k.confere(e);
  }
}

class CarregarEventosIniArquivo : public TempDirTest {};

TEST_F(CarregarEventosIniArquivo, AFileIsReadAndBadInputRaisesItsText) {
  const QString arquivo = writeFile(QStringLiteral("eventos.ini"),
                                    QStringLiteral("[EVENTO001]\nchNFe=%1\ntpEvento=210210\n").arg(kChave).toUtf8());
  TEventoNFe e;
  ASSERT_TRUE(CarregarEventosIni(e, arquivo));
  ASSERT_EQ(e.Evento.Count(), 1);
  EXPECT_EQ(e.Evento[0].InfEvento.tpEvento, dfe::teManifDestCiencia);

  const QString faltando = dir() + QStringLiteral("/nao_existe.ini");
  EXPECT_EQ(mensagemDe([&] { CarregarEventosIni(e, faltando); }),
            QStringLiteral("Arquivo: %1 não encontrado.").arg(faltando));
  for (const QString &ruim : {QString(), QStringLiteral("<a>x</a>"), QString(300, QLatin1Char('a'))})
    EXPECT_EQ(mensagemDe([&] { CarregarEventosIni(e, ruim); }), QStringLiteral("String INI informada não é válida."));
  EXPECT_EQ(e.Evento.Count(), 1);

  // A strict conversion or an impossible date ends the load, the batch partly filled.
  const struct {
    QString ini, erro;
  } falhas[] = {
      {QStringLiteral("[EVENTO001]\nchNFe=%1\ntpEvento=110110\n[EVENTO002]\nchNFe=%1\ntpEvento=212120\n").arg(kChave),
       QStringLiteral("Valor string inválido para TIndAceitacao: ")},
      {QStringLiteral("[EVENTO001]\nchNFe=%1\ntpEvento=110110\n[EVENTO002]\nchNFe=%1\ndhEvento=31/02/2024 10:00:00\n")
           .arg(kChave),
       QStringLiteral("'31/02/2024 10:00:00' is not a valid date and time")},
  };
  for (const auto &f : falhas) {
    EXPECT_EQ(mensagemDe([&] { CarregarEventosIni(e, f.ini); }), f.erro);
    EXPECT_EQ(e.Evento.Count(), 2);
  }
}

// ---------------------------------------------------------------- JSON

TEST(CarregarEventosJSON, TheExchangeFormLoadsAsWritten) {
  const struct {
    const char *nome;
    QString json;
    std::function<void(const TEventoNFe &)> confere;
  } casos[] = {
      {"two events, the second without versao",
       QStringLiteral(R"({"envEvento":{"idLote":"42","evento":[
          {"versao":"1.00","infEvento":{"cOrgao":91,"CNPJ":"12345678000195","chNFe":"%1",
            "dhEvento":"2024-05-13T10:20:30-03:00","tpEvento":"110110","nSeqEvento":"2",
            "detEvento":{"versao":"1.00","descEvento":"Carta de Correcao","xCorrecao":"Texto da correcao"}}},
          {"infEvento":{"chNFe":"%2","tpEvento":"110111","nSeqEvento":"x","versaoEvento":" ",
            "detEvento":{"nProt":"135240000000001","xJust":"Justificativa de teste"}}},
          {"versao":"9.99"},
          5]}})")
           .arg(kChave, kChave2)
           .replace(QLatin1String("{\"versao\":\"9.99\"},"), QString()),
       [](const TEventoNFe &e) {
         EXPECT_EQ(e.idLote, 42);
         EXPECT_TRUE(e.Versao.isEmpty());
         ASSERT_EQ(e.Evento.Count(), 2);
         const TInfEvento &a = e.Evento[0].InfEvento;
         EXPECT_EQ(a.cOrgao(), 91);
         EXPECT_EQ(a.CNPJ, QStringLiteral("12345678000195"));
         EXPECT_EQ(a.dhEvento, QDateTime(QDate(2024, 5, 13), QTime(10, 20, 30)));
         EXPECT_EQ(a.tpEvento, dfe::teCCe);
         EXPECT_EQ(a.nSeqEvento, 2);
         EXPECT_EQ(a.versaoEvento, QStringLiteral("1.00"));
         EXPECT_EQ(a.detEvento.versao, QStringLiteral("1.00"));
         EXPECT_EQ(a.detEvento.xCorrecao, QStringLiteral("Texto da correcao"));
         EXPECT_EQ(a.detEvento.xCondUso(), XCondUsoCCe);
         const TInfEvento &b = e.Evento[1].InfEvento;
         EXPECT_EQ(b.nSeqEvento, 1);
         EXPECT_EQ(b.versaoEvento, QStringLiteral("1.00"));
         EXPECT_EQ(b.detEvento.nProt, QStringLiteral("135240000000001"));
       }},
      {"an element without infEvento adds nothing but sets the version",
       QStringLiteral(R"({"envEvento":{"idLote":7,"evento":[{"versao":"1.00"}]}})"),
       [](const TEventoNFe &e) {
         EXPECT_EQ(e.idLote, 7);
         EXPECT_EQ(e.Versao, QStringLiteral("1.00"));
         EXPECT_EQ(e.Evento.Count(), 0);
       }},
      {"EPEC: values in the detail keep vST at zero; without them all three come from dest",
       QStringLiteral(R"({"envEvento":{"evento":[
          {"infEvento":{"chNFe":"%1","tpEvento":"110140","detEvento":{"cOrgaoAutor":35,"tpAutor":"1","tpNF":"1",
            "vNF":100.5,"vICMS":18,"dhEmi":"2024-05-13T09:00:00-03:00",
            "dest":{"UF":"RS","CNPJCPF":"98765432000110","IE":"0960000000","vNF":1,"vICMS":2,"vST":3}}}},
          {"infEvento":{"chNFe":"%1","tpEvento":"110140","detEvento":{
            "dest":{"UF":"SC","idEstrangeiro":"X1","vNF":10,"vICMS":2,"vST":3.25}}}}]}})")
           .arg(kChave),
       [](const TEventoNFe &e) {
         ASSERT_EQ(e.Evento.Count(), 2);
         const TDetEvento &a = e.Evento[0].InfEvento.detEvento;
         EXPECT_EQ(a.cOrgaoAutor, 35);
         EXPECT_EQ(a.tpNF, dfe::tnSaida);
         EXPECT_EQ(a.vNF, Currency::fromString(QStringLiteral("100.5")));
         EXPECT_EQ(a.vICMS, Currency(18));
         EXPECT_EQ(a.vST, Currency());
         EXPECT_EQ(a.dest.UF, QStringLiteral("RS"));
         EXPECT_EQ(a.dhEmi, QDateTime(QDate(2024, 5, 13), QTime(9, 0)));
         const TDetEvento &b = e.Evento[1].InfEvento.detEvento;
         EXPECT_EQ(b.vNF, Currency(10));
         EXPECT_EQ(b.vICMS, Currency(2));
         EXPECT_EQ(b.vST, Currency::fromString(QStringLiteral("3.25")));
         EXPECT_EQ(b.dest.idEstrangeiro, QStringLiteral("X1"));
       }},
      {"personal-consumption items: the referenced document only with stock control",
       QStringLiteral(R"({"envEvento":{"evento":[{"infEvento":{"chNFe":"%1","tpEvento":"211120",
          "detEvento":{"cOrgaoAutor":92,"tpAutor":"2","verAplic":"app","gConsumo":[
            {"nItem":1,"vIBS":1.5,"vCBS":2.5,"gControleEstoque":{"qConsumo":3,"uConsumo":"UN"},
             "DFeReferenciado":{"nItem":7,"chaveAcesso":"%2"}},
            {"nItem":2,"vIBS":1,"vCBS":1,"DFeReferenciado":{"nItem":8,"chaveAcesso":"%2"}}]}}}]}})")
           .arg(kChave, kChave2),
       [](const TEventoNFe &e) {
         const TDetEvento &d = e.Evento[0].InfEvento.detEvento;
         EXPECT_EQ(d.cOrgaoAutor, 92);
         EXPECT_EQ(d.tpAutor, taEmpresaDestinataria);
         EXPECT_EQ(d.verAplic, QStringLiteral("app"));
         ASSERT_EQ(d.gConsumo.Count(), 2);
         EXPECT_DOUBLE_EQ(d.gConsumo[0].gControleEstoque.qConsumo, 3);
         EXPECT_EQ(d.gConsumo[0].DFeReferenciado.nItem, 7);
         EXPECT_EQ(d.gConsumo[1].nItem, 2);
         EXPECT_EQ(d.gConsumo[1].DFeReferenciado.nItem, 0);
         EXPECT_TRUE(d.gConsumo[1].DFeReferenciado.chaveAcesso.isEmpty());
       }},
      {"reconciliation payments",
       QStringLiteral(R"({"envEvento":{"evento":[{"infEvento":{"chNFe":"%1","tpEvento":"110750",
          "detEvento":{"detPag":[{"indPag":"0","tPag":"17","vPag":12.34,"dPag":"2024-05-01","CNPJReceb":"1"}]}}}]}})")
           .arg(kChave),
       [](const TEventoNFe &e) {
         const TdetPagCollection &p = e.Evento[0].InfEvento.detEvento.detPag;
         ASSERT_EQ(p.Count(), 1);
         EXPECT_EQ(p[0].indPag, ipVista);
         EXPECT_EQ(p[0].vPag, Currency::fromString(QStringLiteral("12.34")));
         EXPECT_EQ(p[0].dPag, QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
         EXPECT_EQ(p[0].CNPJReceb, QStringLiteral("1"));
       }},
  };
  for (const auto &k : casos) {
    SCOPED_TRACE(k.nome);
    TEventoNFe e;
    e.Evento.New();
    e.Versao = QStringLiteral("antes");
    ASSERT_TRUE(CarregarEventosJSON(e, k.json));
    k.confere(e);
  }
}

TEST(CarregarEventosJSON, ATextThatIsNotTheFormRaisesItsTextAndLeavesTheBatch) {
  const struct {
    QString json, erro;
  } casos[] = {
      {QStringLiteral("abc"), QStringLiteral("String JSON informada não é válida")},
      {QStringLiteral("{\"a\":1"), QStringLiteral("String JSON informada não é válida")},
      {QStringLiteral("[1,2]"), QStringLiteral("Objeto JSON incorreto ou inválido")},
      {QStringLiteral("{\"a\":}"), QStringLiteral("Objeto JSON incorreto ou inválido")},
      {QStringLiteral("{\"evento\":[]}"), QStringLiteral("Objeto JSON incorreto. Chave \"envEvento\" não encontrada")},
      {QStringLiteral("{\"envEvento\":{\"idLote\":1}}"),
       QStringLiteral("Objeto JSON incorreto. Chave \"evento\" não encontrada")},
      {QStringLiteral("{\"envEvento\":{\"evento\":[{\"infEvento\":{\"tpEvento\":\"110750\",\"detEvento\":{\"detPag\":"
                      "[{\"indPag\":\"7\"}]}}}]}}"),
       QStringLiteral("Valor string inválido para TpcnIndicadorPagamento: 7")},
  };
  for (const auto &k : casos) {
    SCOPED_TRACE(k.json.toStdString());
    TEventoNFe e;
    e.idLote = 3;
    e.Evento.New().InfEvento.chNFe = kChave;
    EXPECT_EQ(mensagemDe([&] { CarregarEventosJSON(e, k.json); }), k.erro);
    if (!k.erro.startsWith(QLatin1String("Valor"))) {
      EXPECT_EQ(e.idLote, 3);
      ASSERT_EQ(e.Evento.Count(), 1);
      EXPECT_EQ(e.Evento[0].InfEvento.chNFe, kChave);
    }
  }
}

class CarregarEventosJSONArquivo : public TempDirTest {};

TEST_F(CarregarEventosJSONArquivo, AFileIsReadAndAMissingOneIsNoJSON) {
  const QString arquivo = writeFile(
      QStringLiteral("eventos.json"),
      QStringLiteral(R"({"envEvento":{"idLote":"9","evento":[{"infEvento":{"chNFe":"%1","tpEvento":"210200"}}]}})")
          .arg(kChave)
          .toUtf8());
  TEventoNFe e;
  ASSERT_TRUE(CarregarEventosJSON(e, arquivo));
  EXPECT_EQ(e.idLote, 9);
  ASSERT_EQ(e.Evento.Count(), 1);
  EXPECT_EQ(e.Evento[0].InfEvento.tpEvento, dfe::teManifDestConfirmacao);
  EXPECT_EQ(mensagemDe([&] { CarregarEventosJSON(e, dir() + QStringLiteral("/nao_existe.json")); }),
            QStringLiteral("String JSON informada não é válida"));
}

// ---------------------------------------------------------------- XML

const QString kProcEvento = QStringLiteral(
    "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento versao=\"1.00\">"
    "<infEvento Id=\"ID110111%1"
    "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>12345678000195</CNPJ>"
    "<chNFe>%1</chNFe><dhEvento>2024-05-20T08:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
    "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
    "<descEvento>Cancelamento</descEvento><nProt>135240000000001</nProt>"
    "<xJust>Erro na digitacao do pedido</xJust></detEvento></infEvento>"
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"#ID110111%1"
    "01\"><DigestValue>ZGlnZXN0</DigestValue></Reference></SignedInfo>"
    "<SignatureValue>c2lnbmF0dXJl</SignatureValue><KeyInfo><X509Data><X509Certificate>Y2VydA==</X509Certificate>"
    "</X509Data></KeyInfo></Signature></evento><retEvento versao=\"1.00\"><infEvento Id=\"ID135240000000099\">"
    "<tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
    "<xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>%1</chNFe><tpEvento>110111</tpEvento>"
    "<xEvento>Cancelamento registrado</xEvento><nSeqEvento>1</nSeqEvento>"
    "<dhRegEvento>2024-05-20T08:00:05-03:00</dhRegEvento><nProt>135240000000099</nProt>"
    "</infEvento></retEvento></procEventoNFe>");

TEST(CarregarEventoXML, AProcessedEventIsAppendedWithItsResultAndABrokenTextAddsNothing) {
  TEventoNFe e;
  const QString xml = QString(kProcEvento).replace(QLatin1String("%1"), kChave);
  ASSERT_TRUE(CarregarEventoXML(e, xml));
  ASSERT_EQ(e.Evento.Count(), 1);
  const TInfEventoCollectionItem &i = e.Evento[0];
  EXPECT_EQ(i.XML, xml);
  EXPECT_EQ(i.InfEvento.id, QStringLiteral("ID110111") + kChave + QStringLiteral("01"));
  EXPECT_EQ(i.InfEvento.chNFe, kChave);
  EXPECT_EQ(i.InfEvento.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(i.InfEvento.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(i.InfEvento.cOrgao(), 35);
  EXPECT_EQ(i.InfEvento.dhEvento, QDateTime(QDate(2024, 5, 20), QTime(8, 0)));
  EXPECT_EQ(i.InfEvento.detEvento.nProt, QStringLiteral("135240000000001"));
  EXPECT_EQ(i.InfEvento.detEvento.xJust, QStringLiteral("Erro na digitacao do pedido"));
  // The signature of a processed event sits inside its evento, not under the root.
  EXPECT_TRUE(i.signature.DigestValue.isEmpty());
  EXPECT_EQ(i.RetInfEvento.cStat, 135);
  EXPECT_EQ(i.RetInfEvento.nProt, QStringLiteral("135240000000099"));
  EXPECT_EQ(i.RetInfEvento.xEvento, QStringLiteral("Cancelamento registrado"));
  EXPECT_EQ(i.RetInfEvento.dhRegEvento, QDateTime(QDate(2024, 5, 20), QTime(8, 0, 5)));

  // A signed event alone brings its signature and no result.
  const qsizetype ini = xml.indexOf(QLatin1String("<evento ")), fim = xml.indexOf(QLatin1String("</evento>")) + 9;
  const QString evento =
      QString(xml.mid(ini, fim - ini))
          .replace(QLatin1String("<evento "), QLatin1String("<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" "));
  ASSERT_TRUE(e.LerXMLFromString(evento));
  ASSERT_EQ(e.Evento.Count(), 2);
  const TInfEventoCollectionItem &s = e.Evento[1];
  EXPECT_EQ(s.InfEvento.chNFe, kChave);
  EXPECT_EQ(s.signature.URI, QStringLiteral("#ID110111") + kChave + QStringLiteral("01"));
  EXPECT_EQ(s.signature.DigestValue, QStringLiteral("ZGlnZXN0"));
  EXPECT_EQ(s.signature.SignatureValue, QStringLiteral("c2lnbmF0dXJl"));
  EXPECT_EQ(s.signature.X509Certificate, QStringLiteral("Y2VydA=="));
  EXPECT_EQ(s.RetInfEvento.cStat, 0);

  // Broken or foreign texts add nothing.
  for (const QString &ruim : {QStringLiteral("<procEventoNFe><evento>"), QString(), QStringLiteral("nada"),
                              QStringLiteral("<outraCoisa/>")}) {
    EXPECT_FALSE(e.LerXMLFromString(ruim)) << ruim.toStdString();
    EXPECT_EQ(e.Evento.Count(), 2);
  }
}

} // namespace

int FuzzEventosCarga(const std::uint8_t *data, std::size_t size);

namespace {

TEST(CarregarEventos, SeededFuzzing) {
  const fuzz::Corpus corpus{
      {QStringLiteral(
           "[EVENTO]\nidLote=1\n[EVENTO001]\nchNFe=%1\ntpEvento=110140\nvNF=1.234,5\ndhEmi=01/02/2024 10:00\n"
           "[DEST]\nDestUF=SP\n[EVENTO002]\nchNFe=%1\ntpEvento=111500\n[itemPedido001]\nqtdeItem=1,5\n"
           "[EVENTO003]\nchNFe=%1\ntpEvento=211110\n[gCredPresOper001]\nnItem=1\n[gIBSCredPres001]\npCredPres=1\n"
           "[EVENTO004]\nchNFe=%1\ntpEvento=110150\n[autXML01]\nCNPJCPF=1\\x41\n")
           .arg(kChave)
           .toUtf8(),
       QStringLiteral(
           R"({"envEvento":{"idLote":"1","evento":[{"versao":"1.00","infEvento":{"chNFe":"%1","tpEvento":"110750",
          "detEvento":{"detPag":[{"indPag":"0","vPag":1.5,"dPag":"2024-01-01"}]}}},{"infEvento":{"tpEvento":"211120",
          "detEvento":{"gConsumo":[{"nItem":1,"gControleEstoque":{"qConsumo":2},"DFeReferenciado":{"nItem":3}}]}}}]}})")
           .arg(kChave)
           .toUtf8(),
       "<retAdmCscNFCe versao=\"1.00\"><cStat>150</cStat><dadosCsc><idCsc>1</idCsc><codigoCsc>X</codigoCsc></dadosCsc>"
       "</retAdmCscNFCe>",
       "", "[a]=", "{}", "[]"},
      {"[", "]", "=", "\n", "{", "}", ":", ",", "\"", "\\x", "FIM", "nItem=", "110110", "212110", "<", ">", "\xc3",
       "dhEvento=99/99/9999"}};
  RecordProperty("inputs", fuzz::RunSeeded(FuzzEventosCarga, corpus, 20270204));
}

} // namespace
