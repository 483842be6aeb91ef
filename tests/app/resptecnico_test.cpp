// The software house and technical responsible screen: the proposed first
// row, the CNPJ and required-field checks in order, and the CSRT stored
// enciphered and read back.
#include "acessofixture.h"

#include "app/resptecnico.h"

#include "core/dados.h"
#include "core/resptecnico.h"
#include "core/segredos.h"

#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/ui/testing/driver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class RespTecnicoTest : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    SetArquivoChaveSegredos(programFolder() + QStringLiteral("tarvendo.chave"));
    exec("UPDATE CONFIG SET TITULO_SISTEMA = 'Tarvendo', SUB_TITULO_SISTEMA = 'Gestao', EMPRESA = 'Software Ltda', "
         "CNPJ = '11.222.333/0001-81', EMAIL_SUPORTE = 'suporte@sw.com.br', FONE1 = '1133334444', "
         "CONTATO = 'Carla'");
    abrirDados();
  }
  void TearDown() override {
    SetArquivoChaveSegredos(QString());
    AppTest::TearDown();
  }
  static QLineEdit *campo(QWidget *f, const char *nome) { return f->findChild<QLineEdit *>(QString::fromLatin1(nome)); }
  // Types over the box's text as a person would.
  static void digita(QWidget *f, const char *nome, const QString &texto) {
    QLineEdit *e = campo(f, nome);
    e->setFocus();
    e->selectAll();
    if (texto.isEmpty())
      ui::testing::pressKey(e, Qt::Key_Backspace);
    else
      ui::testing::typeText(e, texto);
  }
  static QString erroAoGravar(TfrmRespTecnico &f) {
    try {
      f.Gravar();
    } catch (const Exception &e) {
      return e.message();
    }
    return QString();
  }
};

TEST_F(RespTecnicoTest, FirstOpeningProposesTheRowAndTheCsrtIsStoredEnciphered) {
  {
    TfrmRespTecnico f;
    f.FormShow();
    EXPECT_EQ(campo(&f, "RT_CNPJ")->text(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(campo(&f, "RT_NOME")->text(), QStringLiteral("Carla"));
    EXPECT_EQ(campo(&f, "RT_EMAIL")->text(), QStringLiteral("suporte@sw.com.br"));
    EXPECT_EQ(campo(&f, "RT_TELEFONE")->text(), QStringLiteral("1133334444"));
    digita(&f, "RT_IDCSRT", QStringLiteral("01"));
    f.edtCSRT->setText(QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"));
    EXPECT_EQ(erroAoGravar(f), QString());
  }
  const QString guardado = valor("SELECT CSRT FROM RESP_TECNICO WHERE CODIGO = 1");
  EXPECT_TRUE(EhSegredoCifrado(guardado));
  EXPECT_FALSE(guardado.contains(QStringLiteral("G8063VRTNDMO886")));
  const TRespTecnico rt = LerRespTecnico(*Dados->Conexao);
  EXPECT_EQ(rt.CSRT, QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"));
  EXPECT_EQ(rt.IDCSRT, QStringLiteral("01"));
  EXPECT_EQ(rt.NOME, QStringLiteral("Carla"));

  // Opened again: the stored row is edited, the CSRT shown plain in its box.
  TfrmRespTecnico f;
  f.FormShow();
  EXPECT_EQ(f.edtCSRT->text(), QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"));
  digita(&f, "RT_NOME", QStringLiteral("Bruno"));
  EXPECT_EQ(erroAoGravar(f), QString());
  EXPECT_EQ(valor("SELECT NOME FROM RESP_TECNICO WHERE CODIGO = 1"), QStringLiteral("Bruno"));
  EXPECT_EQ(valor("SELECT COUNT(*) FROM RESP_TECNICO"), QStringLiteral("1"));
}

TEST_F(RespTecnicoTest, ChecksStopTheSaveInOrderWithTheirMessages) {
  const struct {
    const char *campo;
    const char *texto;
    const char *mensagem;
  } casos[] = {
      {"CNPJ", "11.222.333/0001-8", "Tamanho do CPF/CNPJ Inválido!"},
      {"CNPJ", "11.222.333/0001-82", ""}, // the validator's own message
      {"CNPJ", "", "Informe o CNPJ da SoftHouse!"},
      {"TITULO_SISTEMA", "  ", "Informe o Título do Sistema!"},
      {"SUB_TITULO_SISTEMA", "", "Informe o Sub Título do Sistema!"},
      {"EMPRESA", "", "Informe o nome da SoftHouse!"},
      {"EMAIL_SUPORTE", "", "Informe o Email da SoftHouse!"},
      {"FONE1", "", "Informe o Fone da SoftHouse!"},
      {"CONTATO", "", "Informe o Contato da SoftHouse!"},
  };
  for (const auto &c : casos) {
    TfrmRespTecnico f;
    f.FormShow();
    digita(&f, c.campo, QString::fromUtf8(c.texto));
    const QString erro = erroAoGravar(f);
    if (*c.mensagem)
      EXPECT_EQ(erro, QString::fromUtf8(c.mensagem)) << c.campo;
    else
      EXPECT_FALSE(erro.isEmpty()) << c.campo;
    f.btnCancelarClick();
  }
  // The CNPJ box drops punctuation and upper-cases letters.
  {
    TfrmRespTecnico f;
    f.FormShow();
    digita(&f, "RT_CNPJ", QStringLiteral("12.abc/34-5"));
    EXPECT_EQ(campo(&f, "RT_CNPJ")->text(), QStringLiteral("12ABC345"));
    f.btnCancelarClick();
  }
  // Esc asks first: No keeps the screen and what was typed; Yes cancels it.
  {
    TfrmRespTecnico f;
    f.FormShow();
    digita(&f, "CONTATO", QStringLiteral("Outro"));
    msgs->answerConfirmation(false, QStringLiteral("Tem Certeza de que deseja sair?"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    f.previewKey(campo(&f, "CONTATO"), &esc);
    EXPECT_EQ(Dados->qryParametro->State(), db::DatasetState::Edit);
    EXPECT_EQ(campo(&f, "CONTATO")->text(), QStringLiteral("Outro"));
    msgs->answerConfirmation(true, QStringLiteral("Tem Certeza de que deseja sair?"));
    f.previewKey(campo(&f, "CONTATO"), &esc);
    EXPECT_EQ(Dados->qryParametro->State(), db::DatasetState::Browse);
    EXPECT_EQ(Dados->qryParametro->FieldByName(QStringLiteral("CONTATO")).AsString(), QStringLiteral("Carla"));
    EXPECT_EQ(msgs->pending(), 0);
  }
  // Nothing was saved.
  EXPECT_EQ(valor("SELECT CNPJ FROM CONFIG"), QStringLiteral("11.222.333/0001-81"));
  EXPECT_EQ(valor("SELECT COUNT(*) FROM RESP_TECNICO"), QStringLiteral("0"));
}

} // namespace
