// The shared small windows: status, supervisor authorisation, confirmation,
// notice, loading indicator and opening picture.
#include "corefixture.h"

#include "core/avisacx.h"
#include "core/dados.h"
#include "core/loading.h"
#include "core/msgconfirmacao.h"
#include "core/senhas.h"
#include "core/splash.h"
#include "core/status.h"
#include "core/supervisor.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/testing/driver.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class FormulariosTest : public SpineTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    SpineTest::SetUp();
    writeBancoIni();
  }
  void usuario(int codigo, const char *login, const char *senha, const char *supervisor, const char *ativo) {
    db::Query q(conn());
    q.SetSQL(QStringLiteral("INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, ECAIXA, SUPERVISOR, ATIVO) "
                            "VALUES (:C, :L, :S, 'C', :SU, :A)"));
    q.ParamByName(QStringLiteral("C")).SetAsInteger(codigo);
    q.ParamByName(QStringLiteral("L")).SetAsString(QString::fromLatin1(login));
    q.ParamByName(QStringLiteral("S")).SetAsString(GeraHashSenha(QString::fromLatin1(senha), 1000));
    q.ParamByName(QStringLiteral("SU")).SetAsString(QString::fromLatin1(supervisor));
    q.ParamByName(QStringLiteral("A")).SetAsString(QString::fromLatin1(ativo));
    q.ExecSQL();
    conn().Commit();
  }
};

struct CasoStatus {
  const char *mensagem;
  int maximo;
  const char *depoisDeUmSegundo;
  const char *depoisDeQuatro;
  bool barra;
};

class StatusCasos : public ::testing::TestWithParam<CasoStatus> {};

TEST_P(StatusCasos, MessageDotsAndBar) {
  const CasoStatus &c = GetParam();
  TfrmStatus status;
  status.ShowStatus(QString::fromLatin1(c.mensagem), c.maximo, false);
  EXPECT_EQ(status.ProgressBarStatus->isVisible(), c.barra);
  if (c.barra) shotPoint(&status, QStringLiteral("frmStatus"));
  status.tmrLoadingTimer();
  EXPECT_EQ(status.lblStatus->text(), QString::fromLatin1(c.depoisDeUmSegundo));
  status.tmrLoadingTimer();
  status.tmrLoadingTimer();
  status.tmrLoadingTimer();
  EXPECT_EQ(status.lblStatus->text(), QString::fromLatin1(c.depoisDeQuatro));
  if (c.barra) {
    status.UpdateProgress(5);
    EXPECT_EQ(status.ProgressBarStatus->value() * 2, status.ProgressBarStatus->maximum());
  }
  status.CloseStatus();
  EXPECT_FALSE(status.isVisible());
  EXPECT_FALSE(status.tmrLoading->isActive());
}

INSTANTIATE_TEST_SUITE_P(Casos, StatusCasos,
                         ::testing::Values(CasoStatus{"", 0, "Aguarde.", "Aguarde", false},
                                           CasoStatus{"  Gravando...", 0, "Gravando.", "Gravando", false},
                                           CasoStatus{"Importando", 10, "Importando", "Importando", true}));

TEST_F(FormulariosTest, OnlyTheChosenActiveSupervisorsOwnPasswordAuthorises) {
  usuario(1, "ANA", "UM", "S", "S");
  // Longer than the old cap of 10, as "Nova Senha" lets a user choose.
  usuario(2, "BIA", "DOISDOISDOISDOIS", "S", "S");
  usuario(3, "CAIO", "TRES", "N", "S");
  usuario(4, "DORA", "QUATRO", "S", "N");
  abrirDados();
  Dados->vAutorizar = false;
  Dados->idSupervisorAutorizou = 9;
  TFrmSupervisor box;
  EXPECT_EQ(Dados->idSupervisorAutorizou, 0);
  const int r = runModal(&box, [&](ui::Form *) {
    ASSERT_EQ(box.cbUsuario->count(), 2);
    shotPoint(&box, QStringLiteral("FrmSupervisor"));
    EXPECT_EQ(box.cbUsuario->itemText(0), "ANA");
    EXPECT_EQ(box.cbUsuario->itemText(1), "BIA");
    EXPECT_EQ(box.Edit2->maxLength(), TamanhoMaximoSenha);
    EXPECT_EQ(box.Edit2->echoMode(), QLineEdit::Password);
    msgs->expectWarning(QStringLiteral("Selecione Usuário"));
    clickButton(&box, QStringLiteral("Liberar"));
    box.cbUsuario->setCurrentIndex(0);
    typeInto(&box, QStringLiteral("Edit2"), QStringLiteral("DOISDOISDOISDOIS")); // BIA's password for ANA
    msgs->expectWarning(QStringLiteral("Senha inválida!"));
    clickButton(&box, QStringLiteral("Liberar"));
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(Dados->vAutorizar);
    box.cbUsuario->setCurrentIndex(1);
    clickButton(&box, QStringLiteral("Liberar"));
  });
  EXPECT_EQ(r, QDialog::Accepted);
  EXPECT_TRUE(Dados->vAutorizar);
  EXPECT_EQ(Dados->idSupervisorAutorizou, 2);
}

TEST_F(FormulariosTest, ClosingTheSupervisorBoxLeavesTheAuthorisationAsItWas) {
  usuario(1, "ANA", "UM", "S", "S");
  abrirDados();
  Dados->vAutorizar = false;
  TFrmSupervisor box;
  runModal(&box, [&](ui::Form *) { clickButton(&box, QStringLiteral("Fechar")); });
  EXPECT_FALSE(Dados->vAutorizar);
  EXPECT_EQ(Dados->idSupervisorAutorizou, 0);
}

TEST(ConfirmacaoTest, TheAnswerIsWhatWasPressed) {
  for (const bool confirmar : {true, false}) {
    Tform_msg_confirmacao box;
    box.bResposta = !confirmar;
    box.lbl_pergunta->setText(QStringLiteral("Excluir?"));
    QTimer::singleShot(0, &box, [&] {
      EXPECT_FALSE(box.bResposta);
      shotPoint(&box, QStringLiteral("form_msg_confirmacao"));
      clickButton(&box, confirmar ? QStringLiteral("Confirmar") : QStringLiteral("Cancelar"));
    });
    box.exec();
    EXPECT_EQ(box.bResposta, confirmar);
  }
}

TEST(AvisoTest, EntendiClosesFreesAndClearsTheGlobal) {
  frmavisa_cx = new Tfrmavisa_cx;
  QPointer<Tfrmavisa_cx> aviso = frmavisa_cx;
  aviso->lblTitulo->setText(QStringLiteral("Caixa"));
  showActive(aviso);
  shotPoint(aviso, QStringLiteral("frmavisa_cx"));
  clickButton(aviso, QStringLiteral("Entendi"));
  EXPECT_TRUE(waitUntil([&] { return aviso.isNull(); }));
  EXPECT_EQ(frmavisa_cx, nullptr);
}

QList<TFrmLoading *> indicadores() {
  QList<TFrmLoading *> r;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *l = qobject_cast<TFrmLoading *>(w)) r << l;
  return r;
}

TEST(LoadingTest, OneIndicatorReusedUpdatedAndClosed) {
  AtualizarLoading(QStringLiteral("antes"));
  EXPECT_TRUE(indicadores().isEmpty());
  MostrarLoading(QStringLiteral("Lendo"));
  ASSERT_EQ(indicadores().size(), 1);
  TFrmLoading *primeiro = indicadores().first();
  MostrarLoading(QStringLiteral("Gravando"));
  ASSERT_EQ(indicadores().size(), 1);
  EXPECT_EQ(indicadores().first(), primeiro);
  EXPECT_EQ(primeiro->lblMensagem->text(), "Gravando");
  shotPoint(primeiro, QStringLiteral("FrmLoading"));
  AtualizarLoading(QStringLiteral("Quase"));
  EXPECT_EQ(primeiro->lblMensagem->text(), "Quase");
  EXPECT_TRUE(primeiro->indicador->timer()->isActive());
  FecharLoading();
  EXPECT_TRUE(indicadores().isEmpty());
  FecharLoading();
}

TEST_F(FormulariosTest, OpeningPictureLoadsTheSetPictureAndLetsItBeChangedOnlyWhenAllowed) {
  QImage img(20, 10, QImage::Format_RGB32);
  img.fill(Qt::red);
  const QString figura = dir() + QStringLiteral("/abertura.png");
  ASSERT_TRUE(img.save(figura));
  abrirDados();
  for (const char *permite : {"N", "S"}) {
    db::Query q(conn());
    q.ExecSQL(QStringLiteral("UPDATE CONFIG SET TELA_ABERTURA = NULL, BLOQUEAR_PERSONALIZACAO = '%1'")
                  .arg(QLatin1String(permite)));
    conn().Commit();
    Dados->qryParametro->Close();
    TfrmSplash splash;
    int escolhas = 0;
    splash.OpenPicture = [&] {
      ++escolhas;
      return figura;
    };
    showActive(&splash);
    // No picture set: empty, and the timer runs all the same.
    EXPECT_TRUE(splash.Image1->pixmap().isNull());
    EXPECT_TRUE(splash.Timer1->isActive());
    EXPECT_EQ(splash.Timer1->interval(), 3000);
    splash.Image1DblClick();
    shotPoint(&splash, QStringLiteral("frmSplash"));
    const bool permitido = QLatin1String(permite) == QLatin1String("S");
    EXPECT_EQ(escolhas, permitido ? 1 : 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(TELA_ABERTURA, '') FROM CONFIG")), permitido ? figura : QString());
    EXPECT_EQ(splash.Image1->pixmap().isNull(), !permitido);
    EXPECT_TRUE(splash.Timer1->isActive());
    splash.close();
  }
}

} // namespace
