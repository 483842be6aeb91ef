// The "Tributação" page of the product register driven as a person would:
// its pages from the side menu, the refusal of an inconsistent product, the
// fiscal status line, the NCM search off the screen's thread, the copy of the
// tax block and the municipal service codes.
#include "registers/cadproduto.h"
#include "registers/ncmresolver.h"
#include "registers/produtotributacao.h"

#include "fakes/fakehttpserver.h"
#include "support/migrado.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include "ui_barrafiscal.h"
#include "ui_produtotributacao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class TributacaoTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    DbTest::SetUp();
    exec(QStringLiteral("INSERT INTO EMPRESA (CODIGO, RAZAO, CRT, CSOSN, CST_SAIDA, CFOP, ID_CIDADE, UF) VALUES (1, "
                        "'LOJA', 1, '102', '49', '5102', 3550308, 'SP')"));
    exec(QStringLiteral("INSERT INTO GRUPO (CODIGO, DESCRICAO) VALUES (1, 'GERAL')"));
    exec(QStringLiteral("INSERT INTO MARCA (CODIGO, DESCRICAO) VALUES (1, 'DIVERSAS')"));
    exec(QStringLiteral("INSERT INTO IBPT (CODIGO, EX, TIPO, DESCRICAO) VALUES ('10063021', 0, 0, 'Arroz "
                        "semibranqueado ou branqueado, polido')"));
    ObterNCMResolver().SetHost(QString());
    ObterNCMResolver().LimparCache();
    TProdutoTributacao::EscolherProdutoOrigem() = [this](QWidget *) { return origem; };
  }
  // A consistent product of this company.
  void produto(int codigo, const QString &descricao, const QString &extra = {}) {
    exec(QStringLiteral("INSERT INTO PRODUTO (CODIGO, DESCRICAO, GRUPO, FK_MARCA, UNIDADE, NCM, PR_VENDA, EFISCAL, "
                        "CSOSN, CSTS, CFOP, ORIGEM, ATIVO, GRADE, COMPOSICAO, COMBUSTIVEL, SERVICO, TIPO, EMPRESA, "
                        "REFERENCIA, CODBARRA) VALUES (%1, '%2', 1, 1, 'UN', '10063021', 10, 'S', '102', '49', '5102', "
                        "0, 'S', 'N', 'N', 'N', 'N', '00-MERCADORIA PARA REVENDA', 1, '%1', 'SEM GTIN')")
             .arg(codigo)
             .arg(descricao));
    if (!extra.isEmpty()) exec(QStringLiteral("UPDATE PRODUTO SET %1 WHERE CODIGO = %2").arg(extra).arg(codigo));
  }
  std::unique_ptr<TFrmCadProduto> tela(int id) {
    auto f = std::make_unique<TFrmCadProduto>(conn());
    f->idEmpresa = 1;
    f->usuario = QStringLiteral("MARIA");
    f->AbrirProduto(id);
    return f;
  }
  QString lido(const QString &sql) {
    auto outra = newConnection();
    db::Query q(*outra);
    q.Open(sql);
    QStringList linhas;
    for (; !q.Eof(); q.Next()) linhas << q.Fields()[0]->AsString();
    q.Close();
    if (outra->InTransaction()) outra->Commit();
    return linhas.join(QLatin1Char('\n'));
  }
  static QLabel *status(QWidget *form) { return form->findChild<QLabel *>(QStringLiteral("lblStatusFiscal")); }
  int origem = 0;
};

TEST_F(TributacaoTest, SideMenuReachesTheTaxAndReformPagesWithTheirInnerTabs) {
  produto(5, "ARROZ TIPO 1");
  ScriptedMessages m;
  auto f = tela(5);
  runModal(f.get(), [&](ui::Form *form) {
    auto *pgc = form->findChild<QTabWidget *>(QStringLiteral("pgcPrincipal"));
    TProdutoTributacao &t = f->Tributacao();
    find<QPushButton>(form, "btnTributacao")->click();
    EXPECT_EQ(pgc->currentWidget(), &t);
    EXPECT_TRUE(find<QPushButton>(form, "btnTributacao")->isChecked());
    EXPECT_EQ(t.Tela().pgcTributacao->currentWidget(), t.Tela().tsImpostos);
    QStringList abas;
    for (int i = 0; i < t.Tela().pgcImpostos->count(); ++i) abas << t.Tela().pgcImpostos->tabText(i);
    EXPECT_EQ(abas, (QStringList{"Classificação", "ICMS", "PIS / COFINS", "IPI / Outros"}));
    // The NCM's official description comes from the IBPT rows.
    EXPECT_EQ(t.Tela().edDescricaoNCM->text(), "Arroz semibranqueado ou branqueado, polido");
    EXPECT_EQ(t.Tela().edNCM->text(), "10063021");
    shotPoint(form, QStringLiteral("frmCadProdutoTributacao"));
    t.Tela().pgcImpostos->setCurrentWidget(t.Tela().tsICMS);
    EXPECT_EQ(t.Tela().CSOSN->currentText(), "102 - Tributada sem permissão de crédito");
    shotPoint(form, QStringLiteral("frmCadProdutoICMS"));
    find<QPushButton>(form, "btnComplementar")->click();
    find<QPushButton>(form, "btnReforma")->click();
    EXPECT_EQ(pgc->currentWidget(), &t);
    EXPECT_EQ(t.Tela().pgcTributacao->currentWidget(), t.Tela().tsReforma);
    abas.clear();
    for (int i = 0; i < t.Tela().pgcReforma->count(); ++i) abas << t.Tela().pgcReforma->tabText(i);
    EXPECT_EQ(abas, (QStringList{"Classificação", "Alíquotas IBS/CBS", "Vigência / Seletivo", "Monofásico",
                                 "Bem Capital / Devol. / Exterior"}));
    t.Tela().pgcReforma->setCurrentWidget(t.Tela().tsReformaAliquotas);
    shotPoint(form, QStringLiteral("frmCadProdutoReforma"));
    // Typing in the page edits the product.
    t.Tela().pgcReforma->setCurrentWidget(t.Tela().tsReformaBemCapital);
    typeInto(form, "CFOP_DEVOLUCAO", "1202");
    pressKey(form, Qt::Key_Tab);
    EXPECT_EQ(f->qryProdutos().FieldByName("CFOP_DEVOLUCAO").AsString(), "1202");
    // The revenue-nature help opens from the PIS/COFINS page and closes.
    QString titulo, texto;
    QTimer::singleShot(0, [&] {
      ASSERT_TRUE(waitUntil([] { return QApplication::activeModalWidget() &&
                                        QApplication::activeModalWidget()->objectName() == "frmNatRec"; }));
      QWidget *w = QApplication::activeModalWidget();
      titulo = w->windowTitle();
      texto = w->findChild<QPlainTextEdit *>("memTabela")->toPlainText();
      clickButton(w, "Fechar");
    });
    t.Tela().btnTabelaNatRec->click();
    EXPECT_EQ(titulo, "Tabela de Codigos NAT_REC - SPED Contribuicoes");
    EXPECT_TRUE(texto.startsWith("Tabela de Codigos NAT_REC (Natureza da Receita)\nGuia Pratico EFD-Contribuicoes"));
    EXPECT_TRUE(texto.contains("| 04  | 4.3.10   | Receita Monofasica")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("301 = Cervejas frias"));
    m.answerConfirmation(true, "Sair do cadastro de produtos ?").answerConfirmation(false, "Deseja salvar");
    pressKey(form, Qt::Key_Escape);
  });
}

TEST_F(TributacaoTest, AnInconsistentProductIsRefusedOnSaveWithTheCombinedMessage) {
  ScriptedMessages m;
  auto f = tela(-1);
  runModal(f.get(), [&](ui::Form *form) {
    typeInto(form, "DESCRICAO", "FEIJAO");
    f->qryProdutos().FieldByName("GRUPO").SetAsInteger(1);
    f->qryProdutos().FieldByName("UNIDADE").SetAsString("UN");
    f->qryProdutos().FieldByName("PR_VENDA").SetAsFloat(8);
    m.expectWarning(QString::fromUtf8("Não foi possível salvar o produto. Corrija os itens abaixo:\r\n\r\n"
                                      "• Marca é obrigatória. Selecione (ou cadastre) uma marca para o produto.\r\n"
                                      "• NCM inválido (00000000).\r\n"));
    pressKey(form, Qt::Key_F5);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(f->qryProdutos().State(), db::DatasetState::Insert);
    // Corrected, it saves.
    f->qryProdutos().FieldByName("FK_MARCA").SetAsInteger(1);
    f->qryProdutos().FieldByName("NCM").SetAsString("10063021");
    m.expectInformation("Gravado com Sucesso!");
    pressKey(form, Qt::Key_F5);
  });
  EXPECT_EQ(lido("SELECT DESCRICAO || '|' || NCM FROM PRODUTO"), "FEIJAO|10063021");
}

TEST_F(TributacaoTest, StatusLineCountsThePendingItems) {
  produto(5, "ARROZ TIPO 1");
  produto(6, "ARROZ TIPO 2", "FK_MARCA = NULL");
  ScriptedMessages m;
  {
    auto f = tela(-1);
    runModal(f.get(), [&](ui::Form *form) {
      // New: group, brand and NCM missing, and no price.
      typeInto(form, "DESCRICAO", "CAFE");
      pressKey(form, Qt::Key_Tab);
      f->qryProdutos().FieldByName("UNIDADE").SetAsString("UN");
      f->Tributacao().AtualizarStatusFiscal();
      EXPECT_EQ(status(form)->text(), "   Cadastro novo - preencha 4 campo(s) fiscal(is). Passe o mouse para ver.")
          << status(form)->toolTip().toStdString();
      EXPECT_TRUE(status(form)->toolTip().contains(QString::fromUtf8("• NCM inválido (00000000).")));
      EXPECT_EQ(status(form)->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0x80));
      // The line follows the fields by itself, 400 ms after the last change.
      f->qryProdutos().FieldByName("PR_VENDA").SetAsFloat(5);
      EXPECT_TRUE(waitUntil([&] { return status(form)->text().contains("preencha 3 campo(s)"); }, 3000));
      const QStringList dicas = status(form)->toolTip().split("\r\n", Qt::SkipEmptyParts);
      EXPECT_EQ(dicas.size(), 4) << "heading and the three items";
      m.answerConfirmation(true, "Sair do cadastro de produtos ?").answerConfirmation(false, "Deseja salvar");
      pressKey(form, Qt::Key_Escape);
    });
  }
  {
    auto f = tela(5);
    runModal(f.get(), [&](ui::Form *form) {
      EXPECT_EQ(status(form)->text(), QString::fromUtf8("   Tributação OK - sem pendências fiscais."));
      EXPECT_TRUE(status(form)->toolTip().isEmpty());
      EXPECT_EQ(status(form)->palette().color(QPalette::Window), QColor(0xCC, 0xFF, 0xCC));
      m.answerConfirmation(true, "Sair do cadastro de produtos ?").answerConfirmation(false, "Deseja salvar");
      pressKey(form, Qt::Key_Escape);
    });
  }
  {
    auto f = tela(6);
    runModal(f.get(), [&](ui::Form *form) {
      EXPECT_EQ(status(form)->text(), QString::fromUtf8("   ! 1 pendência(s) fiscal(is) - passe o mouse para ver."))
          << status(form)->toolTip().toStdString();
      EXPECT_EQ(status(form)->palette().color(QPalette::WindowText), QColor(Qt::red));
      m.answerConfirmation(true, "Sair do cadastro de produtos ?").answerConfirmation(false, "Deseja salvar");
      pressKey(form, Qt::Key_Escape);
    });
  }
}

TEST_F(TributacaoTest, NcmSearchRunsOffTheScreensThreadAndCanBeCancelled) {
  fakes::FakeHttpServer servidor;
  const QString caminho = QStringLiteral("/gradio_api/call/PredictNCM");
  servidor.answer("POST", caminho, fakes::jsonAnswer(R"({"event_id":"e1"})"));
  fakes::FakeAnswer fluxo;
  fluxo.body = "event: complete\ndata: [{\"label\": \"10063021\"}]\n";
  fluxo.delayMs = 300;
  servidor.answer("GET", caminho + "/e1", fluxo);
  ObterNCMResolver().SetHost(servidor.url());
  ObterNCMResolver().SetTempos(2000, 10000);
  ScriptedMessages m;
  auto f = tela(-1);
  runModal(f.get(), [&](ui::Form *form) {
    // A description of 4 characters: the 8-digit bar code is asked instead.
    typeInto(form, "CODBARRA", "78912345");
    typeInto(form, "DESCRICAO", "ARRO");
    bool janela = false;
    QTimer::singleShot(50, [&] {
      for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::ProgressWindow *>(w) && w->isVisible()) janela = true;
    });
    pressKey(form, Qt::Key_Tab); // leaving the description
    EXPECT_TRUE(janela) << "the progress window shows while the request runs";
    EXPECT_EQ(f->qryProdutos().FieldByName("NCM").AsString(), "10063021");
    EXPECT_EQ(f->Tributacao().LogNCM.value(0), "NCM obtido com sucesso: 10063021");
    ASSERT_EQ(servidor.requests().size(), 2);
    EXPECT_EQ(QString::fromUtf8(servidor.requests().at(0).body), R"({"data":["78912345"]})");

    // A slow answer cancelled: the NCM stays as it was and the screen goes on.
    f->qryProdutos().FieldByName("NCM").SetAsString("00000000");
    fluxo.delayMs = 8000;
    fluxo.body = "event: complete\ndata: [{\"label\": \"22030000\"}]\n";
    servidor.answer("GET", caminho + "/e1", fluxo);
    f->qryProdutos().FieldByName("DESCRICAO").SetAsString("CERVEJA PILSEN");
    f->qryProdutos().FieldByName("CODBARRA").SetAsString(""); // the bar code's answer is cached
    QTimer::singleShot(0, [&] {
      QPushButton *cancelar = nullptr;
      waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
          if (qobject_cast<ui::ProgressWindow *>(w) && w->isVisible())
            cancelar = findButton(w, "Cancelar") ? qobject_cast<QPushButton *>(findButton(w, "Cancelar")) : nullptr;
        return cancelar != nullptr && servidor.requests().size() >= 4;
      });
      ASSERT_NE(cancelar, nullptr);
      cancelar->click();
    });
    QElapsedTimer relogio;
    relogio.start();
    find<QPushButton>(form, "btnVerificaNCM")->click();
    EXPECT_LT(relogio.elapsed(), 5000);
    EXPECT_EQ(f->qryProdutos().FieldByName("NCM").AsString(), "00000000");
    EXPECT_TRUE(f->Tributacao().LogNCM.value(1).startsWith("Erro ao obter NCM: Falha no GET event API NCM: "))
        << f->Tributacao().LogNCM.join('|').toStdString();
    m.answerConfirmation(true, "Sair do cadastro de produtos ?").answerConfirmation(false, "Deseja salvar");
    pressKey(form, Qt::Key_Escape);
  });
}

TEST_F(TributacaoTest, ReplicationCopiesTheTaxBlockAndKeepsIdentityPriceAndStock) {
  produto(5, "CERVEJA LATA",
          "NCM = '22030000', CEST = '0302100', CSOSN = '500', CSTS = '04', NAT_REC_PIS = '301', ALIQ_PIS = 1.65, "
          "CCLASSTRIB = '000001', CST_IBS_CBS = '000', ALIQ_CBS = 0.9, PR_VENDA = 4.5");
  produto(6, "ARROZ TIPO 1", "PR_VENDA = 25, QTD_ATUAL = 7, NAT_REC_COFINS = '999'");
  ScriptedMessages m;
  auto f = tela(6);
  runModal(f.get(), [&](ui::Form *form) {
    db::Query &q = f->qryProdutos();
    QPushButton *replicar = find<QPushButton>(form, "btnReplicarTributacao");
    // Declined, none chosen, itself, and a code that does not exist: nothing changes.
    m.answerConfirmation(false, "Replicar a tributação de outro produto para este?");
    replicar->click();
    origem = 0;
    m.answerConfirmation(true);
    replicar->click();
    origem = 6;
    m.answerConfirmation(true).expectWarning(QString::fromUtf8("Selecione um produto DIFERENTE do que está em edição."));
    replicar->click();
    origem = 77;
    m.answerConfirmation(true).expectWarning(QString::fromUtf8("Produto de origem não encontrado."));
    replicar->click();
    EXPECT_EQ(q.FieldByName("NCM").AsString(), "10063021");

    origem = 5;
    m.answerConfirmation(true).expectInformation(QString::fromUtf8(
        "Tributação replicada do produto 5 (75 campos). Revise os dados e pressione F5 para salvar."));
    replicar->click();
    EXPECT_EQ(q.FieldByName("NCM").AsString(), "22030000");
    EXPECT_EQ(q.FieldByName("CSOSN").AsString(), "500");
    EXPECT_EQ(q.FieldByName("NAT_REC_PIS").AsString(), "301");
    EXPECT_TRUE(q.FieldByName("NAT_REC_COFINS").IsNull()) << "an empty value is copied as such";
    EXPECT_EQ(q.FieldByName("ALIQ_CBS").AsFloat(), 0.9);
    EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(), "ARROZ TIPO 1");
    EXPECT_EQ(q.FieldByName("PR_VENDA").AsFloat(), 25);
    EXPECT_EQ(q.FieldByName("QTD_ATUAL").AsFloat(), 7);
    // Nothing is written until saved.
    EXPECT_EQ(lido("SELECT NCM FROM PRODUTO WHERE CODIGO = 6"), "10063021");
    m.answerConfirmation(true, "Sair do cadastro de produtos ?").answerConfirmation(false, "Deseja salvar");
    pressKey(form, Qt::Key_Escape);
  });
}

TEST_F(TributacaoTest, ServiceCodesAreSavedPerProductAndMunicipality) {
  produto(8, "INSTALACAO", "TIPO = '09-SERVIÇOS', SERVICO = 'N', COD_SERVICO_LC116 = '14.01', ALIQ_ISS = 2");
  produto(9, "PARAFUSO");
  ScriptedMessages m;
  const auto grava = [&](int codigo, const QString &codTrib, const std::function<void(TFrmCadProduto &)> &antes = {}) {
    auto f = tela(codigo);
    runModal(f.get(), [&](ui::Form *form) {
      TProdutoTributacao &t = f->Tributacao();
      if (antes) antes(*f);
      t.Tela().edCodTribMunicipal->setText(codTrib);
      pressKey(form, Qt::Key_F5);
      if (form->isVisible()) {
        m.answerConfirmation(true, "Sair do cadastro de produtos ?").answerConfirmation(false, "Deseja salvar");
        pressKey(form, Qt::Key_Escape);
      }
    });
  };
  {
    // A product of type 09 with SERVICO N is a service: its fields take input.
    auto f = tela(8);
    runModal(f.get(), [&](ui::Form *form) {
      TProdutoTributacao &t = f->Tributacao();
      EXPECT_TRUE(t.EhServico());
      EXPECT_EQ(t.Tela().lblServicoStatus1->text(), QString::fromUtf8("Este item É um SERVIÇO."));
      EXPECT_TRUE(t.Tela().edCodTribMunicipal->isEnabled());
      t.Tela().pgcTributacao->setCurrentWidget(t.Tela().tsServico);
      find<QPushButton>(form, "btnTributacao")->click();
      t.Tela().pgcTributacao->setCurrentWidget(t.Tela().tsServico);
      shotPoint(form, QStringLiteral("frmCadProdutoServico"));
      m.answerConfirmation(true, "Sair do cadastro de produtos ?").answerConfirmation(false, "Deseja salvar");
      pressKey(form, Qt::Key_Escape);
    });
  }
  m.expectInformation("Gravado com Sucesso!");
  grava(8, "1401-001", [](TFrmCadProduto &f) {
    f.qryProdutos().FieldByName("NCM_NBS").SetAsString("1.0101.11.00");
    f.qryProdutos().FieldByName("CNAE_SERVICO").SetAsString("4321-5/00");
  });
  m.expectInformation("Gravado com Sucesso!");
  grava(8, "1401-002");
  EXPECT_EQ(lido("SELECT FK_PRODUTO || '|' || COD_MUN_IBGE || '|' || ITEM_LC116 || '|' || COD_TRIB_MUN || '|' || "
                 "COD_NBS || '|' || CNAE || '|' || CAST(ALIQ_ISS AS NUMERIC(9,2)) FROM NFSE_SERVICO_MUN"),
            "8|3550308|14.01|1401-002|101011100|4321500|2.00");
  {
    // Read back for the company's municipality when the screen opens.
    auto f = tela(8);
    EXPECT_EQ(f->Tributacao().Tela().edCodTribMunicipal->text(), "1401-002");
  }
  // The company moves: a second row for the new municipality.
  exec("UPDATE EMPRESA SET ID_CIDADE = 3304557");
  m.expectInformation("Gravado com Sucesso!");
  grava(8, "RJ-77");
  EXPECT_EQ(lido("SELECT COD_MUN_IBGE || '|' || COD_TRIB_MUN FROM NFSE_SERVICO_MUN ORDER BY CODIGO"),
            "3550308|1401-002\n3304557|RJ-77");
  // A product that is not a service writes nothing, whatever the field holds.
  m.expectInformation("Gravado com Sucesso!");
  grava(9, "XYZ");
  EXPECT_EQ(lido("SELECT COUNT(*) FROM NFSE_SERVICO_MUN"), "2");
  // No municipality for the company: the save stops and writes nothing.
  exec("UPDATE EMPRESA SET ID_CIDADE = NULL, CIDADE = NULL");
  m.expectError("Nao foi possivel identificar o codigo IBGE do municipio da empresa");
  grava(8, "SEM", [](TFrmCadProduto &f) { f.qryProdutos().FieldByName("DESCRICAO").SetAsString("INSTALACAO NOVA"); });
  EXPECT_EQ(lido("SELECT DESCRICAO FROM PRODUTO WHERE CODIGO = 8"), "INSTALACAO");
  EXPECT_EQ(lido("SELECT COUNT(*) FROM NFSE_SERVICO_MUN"), "2");
}

} // namespace
