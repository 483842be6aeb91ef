#include "principalfixture.h"

#include "app/consempresa.h"
#include "app/correcoes.h"
#include "app/empresa.h"
#include "app/filatransmissaonfce.h"
#include "app/menu.h"
#include "app/principal.h"
#include "core/dados.h"
#include "core/msgconfirmacao.h"
#include "platform/ui/form.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/testing/driver.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A list screen as the embedded entries open it: counts its creations.
class TelaDeLista : public QWidget {
public:
  explicit TelaDeLista(int *criadas) {
    ++*criadas;
    setWindowTitle(QStringLiteral("Lista de Vendas"));
  }
};

// Registers a screen factory for the length of a test.
class TelaRegistrada {
public:
  TelaRegistrada(const QString &classe, TFabricaTela f) : classe_(classe) { RegistrarTela(classe, std::move(f)); }
  ~TelaRegistrada() { RemoverTela(classe_); }

private:
  QString classe_;
};

} // namespace

TEST_F(PrincipalTest, EmptyDatabaseAsksForTheCompanyThenTheFirstUserAndASecondStartGoesStraightToTheLogin) {
  iniciar();
  EXPECT_EQ(pedidos, QStringList({QStringLiteral("empresa 1"), QStringLiteral("primeiro usuario Novo")}));
  // The load stopped after the first-user window: nothing was registered.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TELAS WHERE TELA <> 'MnEstadoBanco'")), QStringLiteral("0"));
  EXPECT_TRUE(Dados->vTarvendo);
  EXPECT_EQ(principal->FilaNFCe()->Log(), QStringList({QStringLiteral("FILA_ON Timer iniciado, intervalo=5 min")}));
  encerrar();

  pedidos.clear();
  TfrmPrincipal *w = iniciar();
  EXPECT_EQ(pedidos, QStringList({QStringLiteral("login")}));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vorpex Sistema | Boa Vista"));
  EXPECT_EQ(w->Painel(0)->text(), QStringLiteral("Boa Vista"));
  EXPECT_EQ(w->Painel(1)->text(), QStringLiteral("Empresa: Mercearia Boa Vista Ltda"));
  EXPECT_EQ(w->Painel(2)->text(), QStringLiteral("Usuário: ADMIN"));
  EXPECT_TRUE(w->Painel(3)->text().startsWith(QStringLiteral("IP: ")));
  EXPECT_TRUE(w->Painel(4)->text().startsWith(QStringLiteral("Atualizado Em: ")));
  EXPECT_TRUE(w->Painel(5)->text().startsWith(QStringLiteral("Versão: ")));
  EXPECT_EQ(w->Painel(7)->text(), QStringLiteral("Internet ON"));
  EXPECT_TRUE(w->Entrada(QStringLiteral("MnConfigurações"))->isVisible());
  EXPECT_EQ(scalar(QStringLiteral("SELECT EMPRESA FROM VENDAS_TERMINAIS WHERE NOME = '") + TDados::Getcomputer() +
                   QStringLiteral("'")),
            QStringLiteral("1"));
}

TEST_F(PrincipalTest, NoCompanySavedEndsTheProgramWithItsMessage) {
  criaEmpresa = false;
  msgs->expectInformation(QStringLiteral("Não existe empresa cadastrada, sistema será finalizado!"));
  iniciar();
  EXPECT_EQ(pedidos, QStringList({QStringLiteral("empresa 1")}));
  EXPECT_TRUE(Dados->vFechaPrograma);
  EXPECT_EQ(encerramentos, 1);
}

TEST_F(PrincipalTest, TheRegistryAndTelasAgreeAfterStartUpAndAfterASwitchOfUser) {
  criarEmpresa(1, QStringLiteral("Razao"), QStringLiteral("Fantasia"));
  criarUsuario(QStringLiteral("ADMIN"));
  TfrmPrincipal *w = iniciar();
  auto conferir = [&] {
    QSet<QString> esperadas;
    for (const TEntradaMenu &e : EntradasMenu()) {
      if (e.tipo == TTipoEntrada::Separador) continue;
      esperadas.insert(e.nome);
      db::Query q(conn());
      q.SetSQL(QStringLiteral("SELECT NIVEL, PAI, NOME, FLAG, COUNT(*) OVER () FROM TELAS WHERE TELA = :T"));
      q.ParamByName(QStringLiteral("T")).SetAsString(e.nome);
      q.Open();
      ASSERT_FALSE(q.IsEmpty()) << qPrintable(e.nome);
      EXPECT_EQ(q.Fields()[4]->AsInteger(), 1) << qPrintable(e.nome);
      EXPECT_EQ(q.Fields()[0]->AsInteger(), NivelEntrada(e)) << qPrintable(e.nome);
      EXPECT_EQ(q.Fields()[1]->AsInteger(), GrupoEntrada(e)) << qPrintable(e.nome);
      EXPECT_EQ(q.Fields()[2]->AsString(), RemoveAcentos(w->Entrada(e.nome)->text())) << qPrintable(e.nome);
      EXPECT_EQ(q.Fields()[3]->AsString(), QStringLiteral("S")) << qPrintable(e.nome);
      q.Close();
      conn().Commit();
    }
    const QStringList telas = column(QStringLiteral("SELECT TELA FROM TELAS"));
    EXPECT_EQ(QSet<QString>(telas.begin(), telas.end()), esperadas);
  };
  conferir();
  EXPECT_EQ(scalar(QStringLiteral("SELECT NIVEL || '/' || PAI FROM TELAS WHERE TELA = 'MnContasPagar'")),
            QStringLiteral("1/5"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT NIVEL || '/' || PAI FROM TELAS WHERE TELA = 'MnBoletoRemessa'")),
            QStringLiteral("2/5"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT NOME FROM TELAS WHERE TELA = 'MnConfigurações'")),
            QStringLiteral("Configuracoes"));
  const QString codigos = column(QStringLiteral("SELECT CODIGO FROM TELAS ORDER BY TELA")).join(u',');
  // Every screen is granted to every user until someone takes it away.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PEMISSOES")),
            scalar(QStringLiteral("SELECT COUNT(*) FROM TELAS")));

  // The next load rewrites only a row that no longer says what its entry does.
  exec(QStringLiteral("UPDATE TELAS SET NOME = 'Outro' WHERE TELA = 'MnContasPagar'"));
  const auto versoes = [&] {
    return column(QStringLiteral("SELECT RDB$RECORD_VERSION FROM TELAS WHERE TELA <> 'MnContasPagar' ORDER BY TELA"))
        .join(u',');
  };
  const auto versaoAlterada = [&] {
    return scalar(QStringLiteral("SELECT RDB$RECORD_VERSION FROM TELAS WHERE TELA = 'MnContasPagar'"));
  };
  const QString antes = versoes(), alteradaAntes = versaoAlterada();

  w->MnTrocaClick();
  conferir();
  EXPECT_EQ(column(QStringLiteral("SELECT CODIGO FROM TELAS ORDER BY TELA")).join(u','), codigos);
  EXPECT_EQ(versoes(), antes);
  EXPECT_NE(versaoAlterada(), alteradaAntes);
  // No configured title: each load appends the trade name once more.
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vorpex Sistema | Fantasia | Fantasia"));
}

TEST_F(PrincipalTest, AConfiguredTitleNamesTheSystemItsSubtitleAndTheCompany) {
  criarEmpresa(1, QStringLiteral("Razao Ltda"), QStringLiteral("Fantasia"));
  criarUsuario(QStringLiteral("ADMIN"));
  exec(QStringLiteral("UPDATE CONFIG SET TITULO_SISTEMA = ' Loja ', SUB_TITULO_SISTEMA = 'Matriz'"));
  TfrmPrincipal *w = iniciar();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Loja | Matriz | Razao Ltda"));
  w->MnTrocaClick();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Loja | Matriz | Razao Ltda"));
}

TEST_F(PrincipalTest, RightsHideGroupsAndDisableEntriesAndAnEntryOutOfReachDoesNotOpen) {
  struct Caso {
    const char *tela;
    const char *visualizar;
    const char *entrada; // the entry then tried
    bool grupoVisivel;   // its group "MnConfigurações" shown
    bool habilitada;     // the entry enabled
    bool abre;
  };
  const Caso casos[] = {
      {"MnEstadoBanco", "S", "MnEstadoBanco", true, true, true},
      {"MnEstadoBanco", "N", "MnEstadoBanco", true, false, false},
      {"Comandos1", "N", "MnEstadoBanco", true, true, false},        // the sub-menu closes what is under it
      {"MnConfigurações", "N", "MnEstadoBanco", false, true, false}, // no right on the group
  };
  criarEmpresa(1, QStringLiteral("Razao"), QStringLiteral("Fantasia"));
  const int admin = criarUsuario(QStringLiteral("ADMIN"));
  const int caixa = criarUsuario(QStringLiteral("CAIXA"));
  iniciar(); // registers the screens and grants everything to both users
  encerrar();
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.tela) + "=" + c.visualizar);
    definirDireito(caixa, QString::fromUtf8(c.tela), QString::fromUtf8(c.visualizar));
    loginUsuario = QStringLiteral("CAIXA");
    TfrmPrincipal *w = iniciar();
    EXPECT_EQ(w->Entrada(QStringLiteral("MnConfigurações"))->isVisible(), c.grupoVisivel);
    EXPECT_EQ(w->Entrada(QString::fromUtf8(c.entrada))->isEnabled(), c.habilitada);
    if (c.abre) {
      // The view opens: the rows it would show are read, and the report goes to the viewer.
      EXPECT_TRUE(w->PodeAbrir(QString::fromUtf8(c.entrada)));
    } else {
      Dados->aMenu = QStringLiteral("antes");
      EXPECT_FALSE(w->AbrirEntrada(QString::fromUtf8(c.entrada)));
      EXPECT_EQ(Dados->aMenu, QStringLiteral("antes"));
    }
    encerrar();
    definirDireito(caixa, QString::fromUtf8(c.tela), QStringLiteral("S"));
  }
  Q_UNUSED(admin);
}

TEST_F(PrincipalTest, AnEmbeddedListScreenIsReusedUntilItFreesItself) {
  int criadas = 0;
  TelaRegistrada lista(QStringLiteral("TfrmPedidoVenda"),
                       [&criadas] { return std::make_unique<TelaDeLista>(&criadas); });
  criarEmpresa(1, QStringLiteral("Razao"), QStringLiteral("Fantasia"));
  criarUsuario(QStringLiteral("ADMIN"));
  TfrmPrincipal *w = iniciar();
  ASSERT_TRUE(w->Entrada(QStringLiteral("MnVendas"))->isVisible());
  ASSERT_TRUE(w->Entrada(QStringLiteral("MnListadeVendas"))->isVisible());
  EXPECT_TRUE(w->BotaoBarra(QStringLiteral("Vendas"))->isEnabled());

  w->Entrada(QStringLiteral("MnListadeVendas"))->trigger();
  QWidget *primeira = w->TelaEmbutida(QStringLiteral("TfrmPedidoVenda"));
  ASSERT_NE(primeira, nullptr);
  EXPECT_EQ(primeira->parentWidget(), w->pnl_formularios());
  EXPECT_TRUE(primeira->isVisible());
  EXPECT_EQ(Dados->aMenu, QStringLiteral("MnListadeVendas"));
  EXPECT_EQ(w->Painel(0)->text(), QStringLiteral("Você está na tela de Lista de Vendas"));

  ui::testing::clickButton(w, QStringLiteral("Vendas")); // the toolbar runs the same handler
  EXPECT_EQ(criadas, 1);
  EXPECT_EQ(w->TelaEmbutida(QStringLiteral("TfrmPedidoVenda")), primeira);

  delete primeira; // a screen that frees itself on closing
  w->Entrada(QStringLiteral("MnListadeVendas"))->trigger();
  EXPECT_EQ(criadas, 2);
  EXPECT_NE(w->TelaEmbutida(QStringLiteral("TfrmPedidoVenda")), nullptr);
}

TEST_F(PrincipalTest, EveryEntryRunsItsScreenUnderItsOwnRightsWithTheValuesTheMenuSets) {
  struct Caso {
    const char *entrada;
    const char *classe;
    const char *aMenu;
    QVariant tag;
    const char *legenda; // caption set on the screen, or nullptr
    QVariant vtipo;
  };
  const Caso casos[] = {
      {"MnPermissoes", "TfrmPermissoes", "MnPermissoes", {}, nullptr, {}}, // the menu gives none: its own
      {"MnSaldo", "TfrmAcertaSaldo", "MnSaldo", 1, nullptr, {}},
      {"MnAjustaSaldodeEstoqueFiscal", "TfrmAcertaSaldo", "MnAjustaSaldodeEstoqueFiscal", 2, nullptr, {}},
      {"ProdutosLucratividades1", "TfrmParProduto", "ProdutosLucratividades1", 5, "Produtos - Lucratividade", {}},
      {"MnHistoricodeCompras", "TFrmParametros", "MnHistoricodeCompras", {}, nullptr, QStringLiteral("3")},
      {"MnListaAniver", "TFrmAniversariante", "MnListaAniver", 1, nullptr, {}},
  };
  criarEmpresa(1, QStringLiteral("Razao"), QStringLiteral("Fantasia"));
  criarUsuario(QStringLiteral("ADMIN"));
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.entrada);
    QString menuNaCriacao;
    QVariant tag, vtipo;
    QString legenda;
    TelaRegistrada tela(QString::fromUtf8(c.classe), [&] {
      menuNaCriacao = Dados->aMenu;
      auto d = std::make_unique<QDialog>();
      QDialog *p = d.get();
      QTimer::singleShot(0, p, [&, p] {
        tag = p->property("Tag");
        vtipo = p->property("vtipo");
        legenda = p->windowTitle();
        p->reject();
      });
      return d;
    });
    TfrmPrincipal *w = iniciar();
    Dados->aMenu = QStringLiteral("MnContasPagar"); // the screen opened before
    ASSERT_TRUE(w->AbrirEntrada(QString::fromUtf8(c.entrada)));
    EXPECT_EQ(menuNaCriacao, QString::fromUtf8(c.aMenu));
    EXPECT_EQ(tag, c.tag);
    EXPECT_EQ(vtipo, c.vtipo);
    if (c.legenda) {
      EXPECT_EQ(legenda, QString::fromUtf8(c.legenda));
    }
    encerrar();
  }
}

TEST(MenuPrincipal, EntriesStoreTheMenuValueTheyAreGiven) {
  const std::pair<const char *, const char *> casos[] = {
      {"MnContatos", "MnPessoas"},
      {"DocumentosFiscaisEmitidos1", "MnNFe"},
      {"ImpressoEtiquetasFortes1", "MnEtiquetaForts"},
      {"RepasseNCmPorGrupo1", "MnRepasseNCM"},
      {"abelaClassificacaoFiscal1", "Mnclasstrib"},
      {"MnTransfConta", "MnTransfConta"},
  };
  for (const auto &[entrada, menu] : casos) {
    const TEntradaMenu *e = EntradaMenu(QString::fromUtf8(entrada));
    ASSERT_NE(e, nullptr) << entrada;
    EXPECT_EQ(MenuDaEntrada(*e), QString::fromUtf8(menu)) << entrada;
  }
}

TEST(MenuPrincipal, RemoveAcentosReplacesEachAccentedLetterByItsPlainOne) {
  EXPECT_EQ(RemoveAcentos(QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ")),
            QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU"));
  EXPECT_EQ(RemoveAcentos(QStringLiteral("Relatório de Estoque  - Mínimo ñ")),
            QStringLiteral("Relatorio de Estoque  - Minimo ñ"));
}

TEST(MenuPrincipal, PlaceOfTheBackgroundPicture) {
  struct Caso {
    QSize area, imagem;
    QRect esperado;
  };
  const Caso casos[] = {
      {{1000, 500}, {2000, 1000}, {100, 50, 800, 400}}, // width bound: 80 %
      {{1000, 500}, {500, 1000}, {397, 45, 205, 410}},  // height bound: 82 %
      {{1000, 500}, {100, 50}, {450, 225, 100, 50}},    // never enlarged
  };
  for (const Caso &c : casos)
    EXPECT_EQ(PosicaoImagemFundo(c.area, c.imagem), c.esperado) << c.imagem.width() << "x" << c.imagem.height();
}

TEST_F(PrincipalTest, ClosingAsksAndOnYesStopsTheQueueAndEndsTheProgram) {
  criarEmpresa(1, QStringLiteral("Razao"), QStringLiteral("Fantasia"));
  criarUsuario(QStringLiteral("ADMIN"));
  TfrmPrincipal *w = iniciar();
  pedidos.clear();
  respostaSair = false;
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(Dados->vFechaPrograma);
  EXPECT_EQ(pedidos, QStringList({QStringLiteral(
                         "Deseja sair do sistema? / O sistema será fechado, certifique de salvar suas alterações.")}));

  respostaSair = true;
  TFilaTransmissaoNFCe *fila = w->FilaNFCe();
  ASSERT_TRUE(fila->Ativa());
  EXPECT_TRUE(w->close());
  EXPECT_TRUE(Dados->vFechaPrograma);
  EXPECT_EQ(w->FilaNFCe(), nullptr);
  EXPECT_EQ(encerramentos, 1);
}

TEST_F(PrincipalTest, TheSairButtonEndsTheProgramWithoutStoppingTheQueue) {
  criarEmpresa(1, QStringLiteral("Razao"), QStringLiteral("Fantasia"));
  criarUsuario(QStringLiteral("ADMIN"));
  TfrmPrincipal *w = iniciar();
  respostaSair = false;
  ui::testing::clickButton(w, QStringLiteral("Sair"));
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(encerramentos, 0);
  respostaSair = true;
  ui::testing::clickButton(w, QStringLiteral("Sair"));
  EXPECT_TRUE(Dados->vFechaPrograma);
  EXPECT_EQ(encerramentos, 1);
  ASSERT_NE(w->FilaNFCe(), nullptr);
  EXPECT_TRUE(w->FilaNFCe()->Ativa());
}

TEST_F(PrincipalTest, AjustaMenuDropsRowsOfRemovedEntriesAndKeepsThoseWithoutFlag) {
  criarEmpresa(1, QStringLiteral("Razao"), QStringLiteral("Fantasia"));
  criarUsuario(QStringLiteral("ADMIN"));
  exec(QStringLiteral("INSERT INTO TELAS (CODIGO, TELA, NOME, FLAG) VALUES (9001, 'MnRemovida', 'Removida', 'S')"));
  exec(QStringLiteral("INSERT INTO TELAS (CODIGO, TELA, NOME, FLAG) VALUES (9002, 'MnSemFlag', 'Sem flag', NULL)"));
  TfrmPrincipal *w = iniciar();
  msgs->expectInformation(QStringLiteral("Menu Ajusta com sucesso!"));
  ASSERT_TRUE(w->AbrirEntrada(QStringLiteral("MnAjustaMenu")));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TELAS WHERE TELA = 'MnRemovida'")), QStringLiteral("0"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT FLAG FROM TELAS WHERE TELA = 'MnSemFlag'")), QStringLiteral("S"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TELAS WHERE FLAG <> 'S'")), QStringLiteral("0"));
}

TEST_F(PrincipalTest, TheMenuShowsOnlyWhatIsBuiltAndTheOSDropDownMirrorsItsTwins) {
  criarEmpresa(1, QStringLiteral("Razao"), QStringLiteral("Fantasia"));
  criarUsuario(QStringLiteral("ADMIN"));
  TfrmPrincipal *w = iniciar();
  for (const TEntradaMenu &e : EntradasMenu()) {
    if (e.tipo == TTipoEntrada::Separador) continue;
    QAction *a = w->Entrada(e.nome);
    ASSERT_NE(a, nullptr) << qPrintable(e.nome);
    EXPECT_EQ(a->objectName(), e.nome);
    if (!EntradaConstruida(e)) {
      EXPECT_FALSE(a->isVisible()) << qPrintable(e.nome);
    }
  }
  EXPECT_TRUE(w->Entrada(QStringLiteral("MnEstadoBanco"))->isVisible());
  EXPECT_FALSE(w->Entrada(QStringLiteral("MnOS"))->isVisible()); // nothing of it is built yet
  w->PopupMenu_OS()->aboutToShow();
  QAction *servicos = w->PopupMenu_OS()->findChild<QAction *>(QStringLiteral("PmOSServicos"));
  ASSERT_NE(servicos, nullptr);
  EXPECT_EQ(servicos->isVisible(), w->Entrada(QStringLiteral("MnServicos"))->isVisible());
  EXPECT_EQ(servicos->isEnabled(), w->Entrada(QStringLiteral("MnServicos"))->isEnabled());
  ui::testing::shotPoint(w, QStringLiteral("frmPrincipal"));
  // The open menu is a window of its own: the picture lays it over the main window.
  w->MmPrincipal()->setActiveAction(w->Entrada(QStringLiteral("MnConfigurações")));
  QMenu *aberto = w->Entrada(QStringLiteral("MnConfigurações"))->menu();
  ASSERT_TRUE(ui::testing::waitUntil([&] { return aberto->isVisible(); }, 2000));
  QPixmap quadro = w->grab();
  {
    QPainter p(&quadro);
    p.drawPixmap(aberto->geometry().topLeft() - w->geometry().topLeft(), aberto->grab());
  }
  QLabel composto;
  composto.setPixmap(quadro);
  composto.resize(quadro.size());
  ui::testing::shotPoint(&composto, QStringLiteral("frmPrincipalMenu"));
  aberto->hide();
}

TEST_F(PrincipalTest, WithoutACompanyTheCompanyScreenOpensOnANewRowWithTheNextCode) {
  TServicosPrincipal s = ServicosPrincipal();
  s.CadastrarEmpresa = ServicosPrincipalPadrao().CadastrarEmpresa;
  TServicosPrincipalScope empresaReal(s);
  QString classe;
  int codigo = 0;
  QTimer vigia;
  vigia.setInterval(20);
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    auto *form = qobject_cast<TfrmEmpresa *>(QApplication::activeModalWidget());
    if (!form) return;
    vigia.stop();
    classe = QString::fromLatin1(form->metaObject()->className());
    codigo = form->qryEmpresa->FieldByName(QStringLiteral("CODIGO")).AsInteger();
    form->reject();
  });
  vigia.start();
  msgs->expectInformation(QStringLiteral("Não existe empresa cadastrada, sistema será finalizado!"));
  iniciar();
  EXPECT_EQ(classe, QStringLiteral("TfrmEmpresa"));
  EXPECT_EQ(codigo, 1);
  EXPECT_TRUE(Dados->vFechaPrograma);
}

TEST_F(PrincipalTest, ADialogRunsOverADimmedBackgroundDrawnInsideTheMainWindow) {
  criarEmpresa(1, QStringLiteral("Razao"), QStringLiteral("Fantasia"));
  criarUsuario(QStringLiteral("ADMIN"));
  TfrmPrincipal *w = iniciar();
  auto fundos = [] {
    int n = 0;
    for (QWidget *t : QApplication::topLevelWidgets())
      if (t->objectName() == u"form_esmaecer_fundo") ++n;
    return n;
  };
  Tform_msg_confirmacao dialogo(w);
  dialogo.lbl_pergunta->setText(QStringLiteral("Deseja sair do sistema?"));
  dialogo.lbl_texto->setText(QStringLiteral("O sistema será fechado, certifique de salvar suas alterações."));
  bool visto = false;
  QTimer::singleShot(0, &dialogo, [&] {
    visto = true;
    auto *fundo = w->findChild<QWidget *>(QStringLiteral("form_esmaecer_fundo"));
    EXPECT_NE(fundo, nullptr);
    if (fundo) {
      EXPECT_FALSE(fundo->isWindow());
      EXPECT_TRUE(fundo->isVisible());
      EXPECT_EQ(fundo->geometry(), w->rect());
      // It stays on top of the window's own parts and follows its size.
      EXPECT_EQ(w->children().last(), fundo);
      w->resize(w->width() - 40, w->height() - 30);
      EXPECT_EQ(fundo->geometry(), w->rect());
    }
    EXPECT_EQ(fundos(), 0); // no window of its own
    QPixmap quadro = w->grab();
    {
      QPainter p(&quadro);
      p.drawPixmap(dialogo.geometry().topLeft() - w->geometry().topLeft(), dialogo.grab());
    }
    QLabel composto;
    composto.setPixmap(quadro);
    composto.resize(quadro.size());
    ui::testing::shotPoint(&composto, QStringLiteral("frmPrincipalDialogo"));
    dialogo.btnCancelar->click();
  });
  dialogo.exec();
  EXPECT_TRUE(visto);
  EXPECT_EQ(w->findChild<QWidget *>(QStringLiteral("form_esmaecer_fundo")), nullptr);
}

TEST(MenuPrincipal, WindowsOpenWithinTheAvailableScreen) {
  struct Caso {
    QSize desenho;
    QRect disponivel;
    QRect esperado;
    bool maximizar;
  };
  const Caso casos[] = {
      // The main window's design on the smallest screen designed for: maximised.
      {{1440, 820}, {0, 0, 1366, 740}, {0, 0, 1366, 740}, true},
      // Too tall only.
      {{900, 800}, {0, 0, 1366, 740}, {233, 0, 900, 740}, true},
      // Fits: centred in the free area (a panel on the left takes 60 pixels).
      {{800, 600}, {60, 0, 1306, 768}, {313, 84, 800, 600}, false},
      // Exactly the free area.
      {{1366, 740}, {0, 28, 1366, 740}, {0, 28, 1366, 740}, false},
  };
  for (const Caso &c : casos) {
    bool maximizar = false;
    EXPECT_EQ(ui::placeWithin(c.desenho, c.disponivel, &maximizar), c.esperado) << c.desenho.width();
    EXPECT_EQ(maximizar, c.maximizar) << c.desenho.width();
  }
}

TEST_F(PrincipalTest, BundledIconsOnToolbarAndMenuAndTheProgramsOwnBackground) {
  criarEmpresa(1, QStringLiteral("Razao"), QStringLiteral("Fantasia"));
  criarUsuario(QStringLiteral("ADMIN"));
  TfrmPrincipal *w = iniciar();
  for (const char *legenda : {"O.S.", "Pessoas", "Produtos", "Compras", "Vendas", "Orçamento", "Caixa", "PDV", "NFCe",
                              "NFe", "NFSe", "Á Receber", "Á Pagar", "Sair"}) {
    QToolButton *b = w->BotaoBarra(QString::fromUtf8(legenda));
    ASSERT_NE(b, nullptr) << legenda;
    EXPECT_FALSE(b->icon().pixmap(40, 40).isNull()) << legenda;
  }
  for (const char *entrada : {"MnContatos", "MnProdutos", "MnUsuarios", "MnEmpresa", "MnEstadoBanco"})
    EXPECT_FALSE(w->Entrada(QString::fromLatin1(entrada))->icon().pixmap(16, 16).isNull()) << entrada;
  // Its design (1440x820) is larger than this screen: it opens maximised.
  EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
  // No picture in the program's folder: the empty area is not plain white.
  const QImage area = w->pnl_formularios()->grab().toImage();
  ASSERT_GT(area.height(), 10);
  EXPECT_NE(area.pixelColor(2, 2), area.pixelColor(2, area.height() - 3));
  EXPECT_NE(area.pixelColor(2, area.height() - 3), QColor(Qt::white));
}

TEST(MenuPrincipal, TheListOfUpdatesIsReadOnly) {
  TfrmCorrecoes lista;
  EXPECT_TRUE(lista.MemoCorrecoes->isReadOnly());
  EXPECT_TRUE(lista.MemoCorrecoes->toPlainText().startsWith(QString(60, u'=') + u"\n6.0 (Lançado em 01/01/2025)"));
  ui::testing::showActive(&lista);
  ui::testing::shotPoint(&lista, QStringLiteral("frmCorrecoes"));
}

TEST_F(PrincipalTest, ConfiguracoesEmpresaOpensTheCompanyListInTheFormArea) {
  TelaRegistrada lista(QStringLiteral("TfrmConsEmpresa"), [] { return std::make_unique<TfrmConsEmpresa>(); });
  criarEmpresa(1, QStringLiteral("Razao"), QStringLiteral("Fantasia"));
  criarUsuario(QStringLiteral("ADMIN"));
  TfrmPrincipal *w = iniciar();
  QAction *empresa = w->Entrada(QStringLiteral("MnEmpresa"));
  ASSERT_TRUE(empresa->isVisible());
  ASSERT_TRUE(empresa->isEnabled());
  empresa->trigger();
  auto *tela = qobject_cast<TfrmConsEmpresa *>(w->TelaEmbutida(QStringLiteral("TfrmConsEmpresa")));
  ASSERT_NE(tela, nullptr);
  EXPECT_EQ(tela->parentWidget(), w->pnl_formularios());
  EXPECT_TRUE(tela->isVisible());
  EXPECT_EQ(Dados->aMenu, QStringLiteral("MnEmpresa"));
  ASSERT_EQ(tela->qryEmpresas().RecordCount(), 1);
  EXPECT_EQ(tela->qryEmpresas().FieldByName(QStringLiteral("RAZAO")).AsString(), QStringLiteral("Razao"));
  // The main window with the list in it and the menu that opened it.
  w->MmPrincipal()->setActiveAction(w->Entrada(QStringLiteral("MnConfigurações")));
  QMenu *aberto = w->Entrada(QStringLiteral("MnConfigurações"))->menu();
  ASSERT_TRUE(ui::testing::waitUntil([&] { return aberto->isVisible(); }, 2000));
  QPixmap quadro = w->grab();
  {
    QPainter p(&quadro);
    p.drawPixmap(aberto->geometry().topLeft() - w->geometry().topLeft(), aberto->grab());
  }
  QLabel composto;
  composto.setPixmap(quadro);
  composto.resize(quadro.size());
  ui::testing::shotPoint(&composto, QStringLiteral("frmPrincipalEmpresa"));
  // At 1366 pixels wide every text of the status bar shows whole.
  w->setWindowState(Qt::WindowNoState);
  w->resize(1366, 740);
  ui::testing::waitUntil([&] { return w->width() == 1366 && w->Painel(0)->width() > 0; }, 500);
  for (int i = 0; i < 8; ++i)
    EXPECT_GE(w->Painel(i)->width(), w->Painel(i)->sizeHint().width()) << qPrintable(w->Painel(i)->text());
  aberto->hide();
}
