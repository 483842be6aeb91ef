#include "resptecnico.h"

#include "ui_resptecnico.h"

#include "core/dados.h"
#include "core/segredos.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/validador.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/messages.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool editando(const db::Query &q) {
  return q.Active() && (q.State() == db::DatasetState::Edit || q.State() == db::DatasetState::Insert);
}

} // namespace

TfrmRespTecnico::TfrmRespTecnico(QWidget *parent) : ui::Form(parent), ui_(std::make_unique<Ui::frmRespTecnico>()) {
  setObjectName(QStringLiteral("frmRespTecnico"));
  setWindowTitle(QStringLiteral("Configuração da SoftHouse"));
  auto *corpo = new QWidget(body());
  ui_->setupUi(corpo);
  bodyLayout()->addWidget(corpo);
  setActions({{QStringLiteral("btnGravar"), QStringLiteral("F5 | Gravar"), [this] { btnGravarClick(); }, {}},
              {QStringLiteral("btnCancelar"), QStringLiteral("Esc | Cancelar"), [this] { btnCancelarClick(); }, {}}});
  edtCSRT = ui_->edtCSRT;

  qryRespTecnico = std::make_unique<db::Query>(*Dados->Conexao);
  qryRespTecnico->SetSQL(QStringLiteral("SELECT * FROM RESP_TECNICO"));
  dsRespTecnico = new ui::DataSource(qryRespTecnico.get(), this);
  dsParametro = new ui::DataSource(Dados->qryParametro.get(), this);
  ui::bindControls(ui_->grpRespTecnico, dsRespTecnico);
  ui::bindControls(ui_->pnlParametro, dsParametro);
  ui_->CNPJ->installEventFilter(this);
  ui_->RT_CNPJ->installEventFilter(this);
}

TfrmRespTecnico::~TfrmRespTecnico() = default;

void TfrmRespTecnico::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  if (!mostrado_) {
    mostrado_ = true;
    FormShow();
  }
}

void TfrmRespTecnico::FormShow() {
  db::Query &par = *Dados->qryParametro;
  if (!par.Active()) par.Open();
  if (!editando(par)) par.Edit();
  qryRespTecnico->Close();
  qryRespTecnico->Open();
  if (!qryRespTecnico->IsEmpty()) {
    qryRespTecnico->Edit();
  } else {
    qryRespTecnico->Append();
    auto copia = [&](const char *destino, const char *origem) {
      qryRespTecnico->FieldByName(QString::fromLatin1(destino))
          .SetAsString(par.FieldByName(QString::fromLatin1(origem)).AsString());
    };
    qryRespTecnico->FieldByName(QStringLiteral("CODIGO")).SetAsInteger(1);
    copia("CNPJ", "CNPJ");
    copia("NOME", "CONTATO");
    copia("EMAIL", "EMAIL_SUPORTE");
    copia("TELEFONE", "FONE1");
  }
  // The stored CSRT is enciphered; the box holds it plain while the screen is open.
  QString csrt;
  try {
    csrt = DecifraSegredo(qryRespTecnico->FieldByName(QStringLiteral("CSRT")).AsString());
  } catch (const std::exception &e) {
    ui::warning(QString::fromUtf8(e.what()));
  }
  edtCSRT->setText(csrt);
}

void TfrmRespTecnico::Gravar() {
  ui_->LINK_TREINAMENTO->setFocus();
  dsParametro->updateRecord();
  dsRespTecnico->updateRecord();
  db::Query &par = *Dados->qryParametro;

  QString cnpj = par.FieldByName(QStringLiteral("CNPJ")).AsString();
  for (const QChar c : {u' ', u'(', u')', u',', u'-', u'.', u'/'}) cnpj.remove(c);
  if (!cnpj.isEmpty()) {
    if (cnpj.size() != 14) throw Exception(QStringLiteral("Tamanho do CPF/CNPJ Inválido!"));
    const QString erro = validador::validarCNPJ(cnpj);
    if (!erro.isEmpty()) {
      ui_->CNPJ->setFocus();
      throw Exception(erro);
    }
  }
  const struct {
    const char *campo;
    QWidget *controle;
    const char *mensagem;
  } obrigatorios[] = {
      {"TITULO_SISTEMA", ui_->TITULO_SISTEMA, "Informe o Título do Sistema!"},
      {"SUB_TITULO_SISTEMA", ui_->SUB_TITULO_SISTEMA, "Informe o Sub Título do Sistema!"},
      {"EMPRESA", ui_->EMPRESA, "Informe o nome da SoftHouse!"},
      {"CNPJ", ui_->CNPJ, "Informe o CNPJ da SoftHouse!"},
      {"EMAIL_SUPORTE", ui_->EMAIL_SUPORTE, "Informe o Email da SoftHouse!"},
      {"FONE1", ui_->FONE1, "Informe o Fone da SoftHouse!"},
      {"CONTATO", ui_->CONTATO, "Informe o Contato da SoftHouse!"},
  };
  for (const auto &o : obrigatorios) {
    if (par.FieldByName(QString::fromLatin1(o.campo)).AsString().trimmed().isEmpty()) {
      o.controle->setFocus();
      throw Exception(QString::fromUtf8(o.mensagem));
    }
  }
  if (editando(*qryRespTecnico)) {
    auto &campo = qryRespTecnico->FieldByName(QStringLiteral("CSRT"));
    if (edtCSRT->text().isEmpty())
      campo.Clear();
    else
      campo.SetAsString(CifraSegredo(edtCSRT->text()));
  }
  // One transaction for both records: the parameter record's own commit waits.
  auto &conexao = *Dados->Conexao;
  const auto depois = par.AfterPost;
  par.AfterPost = nullptr;
  try {
    par.Post();
    if (editando(*qryRespTecnico)) qryRespTecnico->Post();
  } catch (...) {
    par.AfterPost = depois;
    if (conexao.InTransaction()) conexao.Rollback();
    if (!editando(par)) par.Edit();
    throw;
  }
  par.AfterPost = depois;
  if (conexao.InTransaction()) conexao.Commit();
  accept();
}

void TfrmRespTecnico::btnGravarClick() {
  try {
    Gravar();
  } catch (const std::exception &e) {
    ui::error(QString::fromUtf8(e.what()));
  }
}

void TfrmRespTecnico::btnCancelarClick() {
  if (editando(*Dados->qryParametro)) Dados->qryParametro->Cancel();
  if (editando(*qryRespTecnico)) qryRespTecnico->Cancel();
  reject();
}

bool TfrmRespTecnico::previewKey(QObject *receiver, QKeyEvent *event) {
  if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape) {
    if (ui::confirmation(QStringLiteral("Tem Certeza de que deseja sair?"), QStringLiteral("Confirmação")))
      btnCancelarClick();
    return true;
  }
  return ui::Form::previewKey(receiver, event);
}

// The CNPJ boxes take digits and letters only, letters in upper case.
bool TfrmRespTecnico::eventFilter(QObject *watched, QEvent *event) {
  if ((watched == ui_->CNPJ || watched == ui_->RT_CNPJ) && event->type() == QEvent::KeyPress) {
    auto *k = static_cast<QKeyEvent *>(event);
    const int tecla = k->key();
    if (tecla == Qt::Key_Tab || tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Escape ||
        tecla == Qt::Key_Backspace || tecla == Qt::Key_Delete || tecla == Qt::Key_Left || tecla == Qt::Key_Right ||
        tecla == Qt::Key_Home || tecla == Qt::Key_End || k->text().isEmpty())
      return ui::Form::eventFilter(watched, event);
    const QString t = k->text();
    if (t.size() != 1) return true;
    const QChar c = t.at(0);
    if (c >= u'a' && c <= u'z') {
      static_cast<QLineEdit *>(watched)->insert(c.toUpper());
      return true;
    }
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')) return ui::Form::eventFilter(watched, event);
    return true;
  }
  return ui::Form::eventFilter(watched, event);
}
