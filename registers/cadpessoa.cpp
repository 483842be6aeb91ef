#include "cadpessoa.h"
#include "ui_cadpessoa.h"

#include "buscacep.h"
#include "dmrotinas.h"
#include "parametros.h"
#include "regraspessoas.h"

#include "core/dados.h"
#include "core/numerador.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/validador.h"
#include "platform/ui/messages.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

std::function<void(int, QWidget *)> TfrmCadPessoa::AbrirHistorico = [](int cliente, QWidget *parent) {
  TFrmParametros janela(parent);
  janela.SetVtipo(QStringLiteral("1"));
  janela.DefinirCliente(cliente);
  janela.showModal();
};

QString TConsultaIE::ConsultaIE(const QString &, const QString &, db::Query &) { return {}; }

namespace {

TConsultaIE consultaIndisponivel;
TConsultaIE *consultaIE = &consultaIndisponivel;

const QString Juridica = QStringLiteral("JURÍDICA");
const QString Fisica = QStringLiteral("FÍSICA");
const QString TituloAviso = QStringLiteral("Mensagem ");

bool ehData(const db::Field &f) { return f.DataType() == db::FieldType::Date; }
bool ehNumero(const db::Field &f) {
  switch (f.DataType()) {
  case db::FieldType::SmallInt:
  case db::FieldType::Integer:
  case db::FieldType::LargeInt:
  case db::FieldType::Numeric:
  case db::FieldType::Float:
  case db::FieldType::Double:
    return true;
  default:
    return false;
  }
}

// Shows the field in the control whose dataField names it.
void mostraCampo(QWidget *w, const db::Field &f) {
  if (auto *e = qobject_cast<QLineEdit *>(w)) {
    e->setText(ehData(f) ? (f.IsNull() ? QString() : f.AsDate().toString(QStringLiteral("dd/MM/yyyy"))) : f.AsString());
  } else if (auto *c = qobject_cast<QComboBox *>(w)) {
    const QStringList valores = c->property("valores").toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!valores.isEmpty()) {
      c->setCurrentIndex(int(valores.indexOf(f.AsString())));
    } else if (c->count() > 0 && c->itemData(0).isValid()) {
      c->setCurrentIndex(f.IsNull() ? -1 : c->findData(f.AsInteger()));
    } else if (c->isEditable()) {
      c->setEditText(f.AsString());
    } else {
      c->setCurrentIndex(c->findText(f.AsString()));
    }
  } else if (auto *k = qobject_cast<QCheckBox *>(w)) {
    k->setChecked(f.AsString() == QLatin1String("S"));
  } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
    m->setPlainText(f.AsString());
  }
}

// Writes what the control holds to its field.
void gravaCampo(QWidget *w, db::Field &f) {
  if (auto *e = qobject_cast<QLineEdit *>(w)) {
    if (e->isReadOnly()) return;
    const QString t = e->text().trimmed();
    if (ehData(f)) {
      const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
      if (t.isEmpty())
        f.Clear();
      else if (!d.isValid())
        throw Exception(QStringLiteral("Data inválida: %1").arg(t));
      else
        f.SetAsDate(d);
    } else if (ehNumero(f)) {
      if (t.isEmpty())
        f.Clear();
      else
        f.SetAsString(t);
    } else {
      // A mask left blank gives its separators alone: that is no value.
      const QString v = !e->inputMask().isEmpty() && SemMascara(e->text()).isEmpty() ? QString() : e->text();
      f.SetAsString(f.Size() > 0 ? v.left(f.Size()) : v);
    }
  } else if (auto *c = qobject_cast<QComboBox *>(w)) {
    const QStringList valores = c->property("valores").toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!valores.isEmpty()) {
      if (c->currentIndex() < 0)
        f.Clear();
      else
        f.SetAsString(valores.value(c->currentIndex()));
    } else if (c->count() > 0 && c->itemData(0).isValid()) {
      if (c->currentIndex() < 0)
        f.Clear();
      else
        f.SetAsInteger(c->currentData().toInt());
    } else {
      f.SetAsString(c->currentText());
    }
  } else if (auto *k = qobject_cast<QCheckBox *>(w)) {
    f.SetAsString(k->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
  } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
    f.SetAsString(m->toPlainText());
  }
}

QList<QWidget *> controlesDe(QWidget *raiz, const QStringList &campos) {
  QList<QWidget *> r;
  for (QWidget *w : raiz->findChildren<QWidget *>()) {
    const QString campo = w->property("dataField").toString();
    if (!campo.isEmpty() && campos.contains(campo, Qt::CaseInsensitive)) r.append(w);
  }
  return r;
}

QStringList camposDe(const db::Query &q) {
  QStringList r;
  for (const auto &f : q.Fields())
    r.append(f->FieldName());
  return r;
}

void grava(db::Query &q, const char *campo, const QString &valor) {
  db::Field &f = q.FieldByName(QString::fromLatin1(campo));
  f.SetAsString(f.Size() > 0 ? valor.left(f.Size()) : valor);
}

bool editando(const db::Query &q) {
  return q.State() == db::DatasetState::Edit || q.State() == db::DatasetState::Insert;
}

} // namespace

TConsultaIE &ConsultaIEDoPrograma() { return *consultaIE; }
void DefinirConsultaIE(TConsultaIE *consulta) { consultaIE = consulta ? consulta : &consultaIndisponivel; }

TfrmCadPessoa::TfrmCadPessoa(db::Query &pessoa, QWidget *parent)
    : ui::Form(parent), ui(std::make_unique<Ui::TfrmCadPessoa>()), qryPessoas(pessoa) {
  setObjectName(QStringLiteral("frmCadPessoa"));
  auto *corpo = new QWidget(body());
  ui->setupUi(corpo);
  bodyLayout()->addWidget(corpo);
  setWindowTitle(corpo->windowTitle());
  setActions({
      {QStringLiteral("btnSalvar"), QStringLiteral("F5 | Salvar"), [this] { Salvar(); }, {}},
      {QStringLiteral("btnCompras"), QStringLiteral("F6 | Compras"), [this] { Compras(); }, {}},
      {QStringLiteral("btnSair"), QStringLiteral("ESC | Sair"), [this] { reject(); }, {}},
  });

  db::Connection &c = qryPessoas.GetConnection();
  qryContatos = std::make_unique<db::Query>(c);
  qryContatos->SetSQL(
      QStringLiteral("select * from PESSOA_CONTATO where FK_PESSOA = :COD order by data_hora DESC ,codigo"));
  qryContatos->BeforePost = [](db::Query &d) {
    if (d.State() == db::DatasetState::Insert)
      d.FieldByName(QStringLiteral("CODIGO"))
          .SetAsInteger(Numerador(d.GetConnection(), QStringLiteral("PESSOA_CONTATO"), QStringLiteral("CODIGO"),
                                  QStringLiteral("N"), QString(), QString()));
  };
  qryContatos->AfterPost = [](db::Query &d) { d.GetConnection().Commit(); };
  qryTamanhos = std::make_unique<db::Query>(c);
  qryTamanhos->SetSQL(QStringLiteral("select * from TAM_ESPECIAL where FKCLIENTE = :COD order by TAMANHO"));
  qryTamanhos->BeforePost = [this](db::Query &d) {
    if (d.State() == db::DatasetState::Insert)
      d.FieldByName(QStringLiteral("FKCLIENTE"))
          .SetAsInteger(qryPessoas.FieldByName(QStringLiteral("CODIGO")).AsInteger());
  };
  qryTamanhos->AfterPost = [](db::Query &d) { d.GetConnection().Commit(); };

  ui->cbxServidorCep->setCurrentText(QStringLiteral("wsViaCEP"));
  ui->grdContatos->horizontalHeader()->setStretchLastSection(true);
  ui->grdTamanhos->horizontalHeader()->setStretchLastSection(true);
  ui->imgFoto->installEventFilter(this);

  connect(ui->btnBuscaCNPJ, &QPushButton::clicked, this, &TfrmCadPessoa::BuscaCNPJ);
  connect(ui->btnBuscaCEP, &QPushButton::clicked, this, [this] {
    BuscarCEP();
    ui->edtEndereco->setFocus();
  });
  connect(ui->edtIE, &QLineEdit::editingFinished, this, &TfrmCadPessoa::CorrigeIE);
  connect(ui->cbxTipo, &QComboBox::currentIndexChanged, this, [this] {
    if (carregando_) return;
    AjustaMascaraDocumento();
    AjustaCamposPorTipo();
    CorrigeIE();
  });
  connect(ui->chkParc, &QCheckBox::clicked, this, &TfrmCadPessoa::CorrigeIE);
  connect(ui->edtFantasia, &QLineEdit::editingFinished, this, [this] {
    if (editando(qryPessoas) && ui->edtFantasia->text().trimmed().isEmpty())
      ui->edtFantasia->setText(ui->edtRazao->text());
  });
  connect(ui->cbxCidade, &QComboBox::activated, this, [this] {
    const QString nome = ui->cbxCidade->currentText().section(QStringLiteral(" - "), 0, 0);
    ui->edtMunicipio->setText(nome.left(35));
  });
  connect(ui->btnAjudaRegime, &QPushButton::clicked, this,
          [] { ui::information(Dados->GptDuzada(QStringLiteral("REGIME TRIBUTARIO")), QStringLiteral("Resposta")); });
  connect(ui->btnAjudaIsento, &QPushButton::clicked, this,
          [this] { ui::information(Dados->GptDuzada(ui->cbxIsento->currentText()), QStringLiteral("Resposta")); });
  connect(ui->btnContatoIncluir, &QPushButton::clicked, this, &TfrmCadPessoa::IncluirContato);
  connect(ui->btnContatoGravar, &QPushButton::clicked, this, &TfrmCadPessoa::GravarContato);
  connect(ui->btnContatoExcluir, &QPushButton::clicked, this, &TfrmCadPessoa::ExcluirContato);
  connect(ui->btnContatoCancelar, &QPushButton::clicked, this, [this] {
    if (editando(*qryContatos)) qryContatos->Cancel();
    MostraContato();
  });
  connect(ui->grdContatos, &QTableWidget::currentCellChanged, this, [this](int linha) {
    if (linha >= 0 && !editando(*qryContatos)) {
      qryContatos->SetRecNo(linha + 1);
      MostraContato();
    }
  });
  connect(ui->btnTamIncluir, &QPushButton::clicked, this, &TfrmCadPessoa::IncluirTamanho);
  connect(ui->btnTamAlterar, &QPushButton::clicked, this, &TfrmCadPessoa::AlterarTamanho);
  connect(ui->btnTamGravar, &QPushButton::clicked, this, &TfrmCadPessoa::GravarTamanho);
  connect(ui->btnTamExcluir, &QPushButton::clicked, this, &TfrmCadPessoa::ExcluirTamanho);
  connect(ui->grdTamanhos, &QTableWidget::currentCellChanged, this, [this](int linha) {
    if (linha >= 0 && !editando(*qryTamanhos)) {
      qryTamanhos->SetRecNo(linha + 1);
      MostraTamanho();
    }
  });
  connect(ui->btnCarregarFoto, &QPushButton::clicked, this, [this] {
    if (!editando(qryPessoas)) return;
    const QString arquivo =
        QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Imagens JPEG (*.jpg *.jpeg)"));
    if (!arquivo.isEmpty()) CarregarFoto(arquivo);
  });
  connect(ui->btnLimparImagem, &QPushButton::clicked, this, &TfrmCadPessoa::LimparImagem);

  CarregaListas();
  Mostra();
  AjustaMascaraDocumento();
  AjustaCamposPorTipo();
  ListaContatos();
  ListaTamanhos();
  ui->pgcPessoa->setCurrentIndex(0);
}

TfrmCadPessoa::~TfrmCadPessoa() {
  // The boxes outlive this part of the object while QWidget takes them down, and
  // losing focus then would run our handlers on a half-destroyed screen.
  for (QObject *filho : findChildren<QObject *>()) filho->disconnect(this);
}

void TfrmCadPessoa::CarregaListas() {
  carregando_ = true;
  db::Connection &c = qryPessoas.GetConnection();
  db::Query q(c);
  q.Open(QStringLiteral("select CODIGO, DESCRICAO, UF from CIDADE order by DESCRICAO"));
  ui->cbxCidade->clear();
  for (; !q.Eof(); q.Next())
    ui->cbxCidade->addItem(q.FieldByName(QStringLiteral("DESCRICAO")).AsString() + QStringLiteral(" - ") +
                               q.FieldByName(QStringLiteral("UF")).AsString(),
                           q.FieldByName(QStringLiteral("CODIGO")).AsInteger());
  ui->cbxTabelaPreco->clear();
  ui->cbxTabelaPreco->addItem(QStringLiteral("Não usa Tab. preço"), 0);
  q.Close();
  q.Open(QStringLiteral("select CODIGO, DESCRICAO from TABELA_PRECO where ATIVO = 'S' order by CODIGO"));
  for (; !q.Eof(); q.Next())
    ui->cbxTabelaPreco->addItem(q.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                                q.FieldByName(QStringLiteral("CODIGO")).AsInteger());
  carregando_ = false;
}

QList<QWidget *> TfrmCadPessoa::ControlesDaPessoa() const {
  const QList<QWidget *> detalhe =
      ui->tsContatos->findChildren<QWidget *>() + ui->tsEspecial->findChildren<QWidget *>();
  QList<QWidget *> r;
  for (QWidget *w : controlesDe(ui->pgcPessoa, camposDe(qryPessoas)))
    if (!detalhe.contains(w)) r.append(w);
  return r;
}

void TfrmCadPessoa::Mostra() {
  carregando_ = true;
  for (QWidget *w : ControlesDaPessoa())
    mostraCampo(w, qryPessoas.FieldByName(w->property("dataField").toString()));
  const QByteArray foto = qryPessoas.FieldByName(QStringLiteral("FOTO")).AsBytes();
  QImage imagem;
  if (!foto.isEmpty() && imagem.loadFromData(foto))
    ui->imgFoto->setPixmap(QPixmap::fromImage(imagem).scaled(ui->imgFoto->size(), Qt::KeepAspectRatio));
  else
    ui->imgFoto->clear();
  carregando_ = false;
}

// The person's own controls (not those of the contact and size pages) into its fields.
void TfrmCadPessoa::Grava() {
  if (!editando(qryPessoas)) return;
  for (QWidget *w : ControlesDaPessoa())
    gravaCampo(w, qryPessoas.FieldByName(w->property("dataField").toString()));
}

bool TfrmCadPessoa::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ui->imgFoto && event->type() == QEvent::MouseButtonRelease) {
    ui->btnCarregarFoto->click();
    return true;
  }
  return ui::Form::eventFilter(watched, event);
}

void TfrmCadPessoa::AjustaMascaraDocumento() {
  const bool juridica = ui->cbxTipo->currentText() == Juridica;
  // The mask keeps its punctuation in the field; companies may use the alphanumeric CNPJ.
  const QString texto = ui->edtCNPJ->text();
  ui->edtCNPJ->setInputMask(juridica ? QStringLiteral(">NN.NNN.NNN/NNNN-99;_") : QStringLiteral("999.999.999-99;_"));
  if (!texto.isEmpty()) ui->edtCNPJ->setText(SemMascara(texto));
}

void TfrmCadPessoa::AjustaCamposPorTipo() {
  const bool juridica = ui->cbxTipo->currentText() == Juridica;
  for (QWidget *w : std::initializer_list<QWidget *>{ui->edtSalario, ui->lblSalario, ui->edtAdmissao, ui->lblAdmissao,
                                                     ui->edtDemissao, ui->lblDemissao})
    w->setVisible(true);
  ui->chkFun->setEnabled(!juridica);
  ui->edtPai->setEnabled(true);
  ui->edtMae->setEnabled(true);
  ui->lblDtNasc->setText(juridica ? QStringLiteral("DT.Abertura") : QStringLiteral("DT.Nascimento"));
}

void TfrmCadPessoa::CorrigeIE() {
  if (!editando(qryPessoas) || carregando_) return;
  const QString ie = SemMascara(ui->edtIE->text());
  if (!ie.isEmpty())
    ui->cbxIsento->setCurrentIndex(0);
  else if (ui->cbxIsento->currentIndex() == 0)
    ui->cbxIsento->setCurrentIndex(2);
}

bool TfrmCadPessoa::previewKey(QObject *receiver, QKeyEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    if (event->key() == Qt::Key_Escape) {
      if (ui::confirmation(QStringLiteral("Tem Certeza de que deseja sair da tela?"), QStringLiteral("Confirmação")))
        reject();
      return true;
    }
    if (event->key() == Qt::Key_F2 && receiver == ui->edtCNPJ) {
      BuscaCNPJ();
      return true;
    }
    if (event->key() == Qt::Key_F2 && receiver == ui->edtCEP) {
      BuscarCEP();
      ui->edtEndereco->setFocus();
      return true;
    }
  }
  return ui::Form::previewKey(receiver, event);
}

void TfrmCadPessoa::done(int r) {
  // However the window closes, what was not saved is dropped.
  if (editando(*qryContatos)) qryContatos->Cancel();
  if (editando(*qryTamanhos)) qryTamanhos->Cancel();
  if (editando(qryPessoas)) qryPessoas.Cancel();
  ui->edtCNPJ->setInputMask(QString());
  if (Dados) Dados->habilita_menu = true;
  ui::Form::done(r);
}

bool TfrmCadPessoa::Exige(const QString &valor, const QString &mensagem, QWidget *foco, const QString &titulo) {
  if (!valor.trimmed().isEmpty()) return true;
  ui::warning(mensagem, titulo);
  if (foco) foco->setFocus();
  return false;
}

bool TfrmCadPessoa::Salvar() {
  if (!editando(qryPessoas)) {
    ui->edtCNPJ->setInputMask(QString());
    accept();
    return true;
  }
  try {
    Grava();
    auto texto = [this](const char *campo) { return qryPessoas.FieldByName(QString::fromLatin1(campo)).AsString(); };
    const QString isento = texto("ISENTO");
    const QString ie = SemMascara(texto("IE"));
    if (isento == QLatin1String("0") && ie.isEmpty())
      throw Exception(QStringLiteral("Para cadastro marcado como CONTRIBUINTE, a Inscrição Estadual é obrigatória."));
    if (isento != QLatin1String("0") && !ie.isEmpty())
      throw Exception(QStringLiteral("Para cadastro ISENTO ou NÃO CONTRIBUINTE, o campo Inscrição Estadual deve ficar "
                                     "vazio.\nApague a IE ou mude o tipo para Contribuinte."));
    ui->pgcPessoa->setCurrentIndex(0);

    db::Connection &c = qryPessoas.GetConnection();
    const int codigo = qryPessoas.FieldByName(QStringLiteral("CODIGO")).AsInteger();
    if (PessoaComMesmoNome(c, texto("RAZAO"), codigo) &&
        !ui::confirmation(QStringLiteral("Já existe pessoa cadastrada com este NOME!\nDeseja Continuar?"),
                          QStringLiteral("Confirmação")))
      return false;
    QString outra;
    if (PessoaComMesmoDocumento(c, texto("CNPJ"), codigo, &outra) > 0) {
      if (TEmpresaPessoas::Ler(c, Dados ? Dados->idEmpresa : 0).bloquearCPF)
        throw Exception(QStringLiteral("Já existe pessoa cadastrada com este CPF/CNPJ: \n") + outra);
      if (!ui::confirmation(QStringLiteral("Já existe pessoa cadastrada com este CPF/CNPJ!\nDeseja Continuar?"),
                            QStringLiteral("Confirmação")))
        return false;
    }
    const QString tipo = texto("TIPO");
    if (tipo.isEmpty()) {
      ui::warning(QStringLiteral("Digite o Tipo de Pessoa!"), TituloAviso);
      ui->cbxTipo->setFocus();
      return false;
    }
    const QString doc = texto("CNPJ");
    if (tipo == Juridica) {
      if (doc != QLatin1String("00.000.000/0000-00") && !SemMascara(doc).isEmpty()) {
        const QString erro = validador::validarCNPJ(doc);
        if (!erro.isEmpty()) throw Exception(erro);
      }
      if (texto("IE") != QLatin1String("0") && !ie.isEmpty()) {
        const QString erro = validador::validarIE(texto("IE"), texto("UF"));
        if (!erro.isEmpty()) throw Exception(erro);
      }
    } else if (tipo == Fisica) {
      if (doc != QLatin1String("000.000.000-00") && !SemMascara(doc).isEmpty()) {
        const QString erro = validador::validarCPF(doc);
        if (!erro.isEmpty()) throw Exception(erro);
      }
    }
    const QString cidade = ui->cbxCidade->currentIndex() < 0 ? QString() : ui->cbxCidade->currentText();
    if (!Exige(texto("RAZAO"), QStringLiteral("Informe o Nome/ Razão Social"), ui->edtRazao, TituloAviso) ||
        !Exige(cidade, QStringLiteral("Informe uma Cidade Valida"), ui->cbxCidade, TituloAviso) ||
        !Exige(texto("ENDERECO"), QStringLiteral("Informe o Endereço"), ui->edtEndereco, TituloAviso) ||
        !Exige(texto("NUMERO"), QStringLiteral("Por Favor, Informe o Numero"), ui->edtNumero, TituloAviso) ||
        !Exige(texto("BAIRRO"), QStringLiteral("Por Favor, Informe o Bairro"), ui->edtBairro, TituloAviso) ||
        !Exige(texto("MUNICIPIO"), QStringLiteral("Por Favor, Informe o Municipio"), ui->edtMunicipio, TituloAviso) ||
        !Exige(texto("CEP"), QStringLiteral("Por Favor, Informe o Cep"), ui->edtCEP, TituloAviso) ||
        !Exige(texto("UF"), QStringLiteral("Informe o estado"), nullptr, QString()))
      return false;
    if (texto("EMAIL1").trimmed().isEmpty())
      ui::warning(QStringLiteral("ATENÇÃO ! O xml da nfe é enviado por e-mail,caso não informe, será preciso enviar "
                                 "Manualmente"),
                  TituloAviso);
    if (isento.trimmed().isEmpty()) {
      ui::warning(QStringLiteral("Por Favor, Informe o Tipo de Contribuinte"), TituloAviso);
      return false;
    }
    if (texto("REGIME_TRIBUTARIO").trimmed().isEmpty()) {
      ui::warning(QStringLiteral("Por Favor, Informe o Regime Tributário"), TituloAviso);
      ui->cbxRegime->setFocus();
      return false;
    }
    if (editando(*qryContatos)) GravarContato();
    if (texto("CCF") == QLatin1String("S")) grava(qryPessoas, "SPC", QStringLiteral("S"));
    qryPessoas.Post();
    c.Commit();
  } catch (const std::exception &e) {
    ui::error(QString::fromUtf8(e.what()));
    return false;
  }
  ui->edtCNPJ->setInputMask(QString());
  accept();
  return true;
}

void TfrmCadPessoa::BuscaCNPJ() {
  try {
    Grava();
    const QString tipo = qryPessoas.FieldByName(QStringLiteral("TIPO")).AsString();
    if (tipo == Juridica) {
      const QString erro = validador::validarCNPJ(qryPessoas.FieldByName(QStringLiteral("CNPJ")).AsString());
      if (!erro.isEmpty() && !SemMascara(qryPessoas.FieldByName(QStringLiteral("CNPJ")).AsString()).isEmpty()) {
        ui::error(erro);
        return;
      }
    } else {
      ui::warning(QStringLiteral("Não é possivel buscar informações de pessoas físicas!"));
      return;
    }
    TDMRotinas *rotinas = DMRotinas;
    std::unique_ptr<TDMRotinas> propria;
    if (!rotinas) {
      propria = std::make_unique<TDMRotinas>();
      rotinas = propria.get();
    }
    rotinas->Pessoa.Clear();
    const QString documento = SemMascara(ui->edtCNPJ->text());
    if (!rotinas->BuscaCNPJ(documento)) return;
    if (!editando(qryPessoas)) return;
    const TPessoa &p = rotinas->Pessoa;
    grava(qryPessoas, "RAZAO", p.razao.toUpper());
    grava(qryPessoas, "FANTASIA", (p.fantasia.trimmed().isEmpty() ? p.razao : p.fantasia).toUpper());
    grava(qryPessoas, "ENDERECO", p.logradouro.toUpper());
    grava(qryPessoas, "NUMERO", p.numero.toUpper());
    grava(qryPessoas, "BAIRRO", p.bairro.toUpper());
    grava(qryPessoas, "MUNICIPIO", p.municipio.toUpper());
    grava(qryPessoas, "UF", p.uf.toUpper());
    grava(qryPessoas, "CEP", SemMascara(p.cep));
    grava(qryPessoas, "EMAIL1", p.email.toUpper());
    qryPessoas.FieldByName(QStringLiteral("CODMUN"))
        .SetAsInteger(Dados ? Dados->BuscaCodigoIbge(qryPessoas.FieldByName(QStringLiteral("MUNICIPIO")).AsString(),
                                                     qryPessoas.FieldByName(QStringLiteral("UF")).AsString())
                            : 0);
    ConsultaIEDoPrograma().ConsultaIE(documento, qryPessoas.FieldByName(QStringLiteral("UF")).AsString(), qryPessoas);
    Mostra();
    if (!SemMascara(qryPessoas.FieldByName(QStringLiteral("CEP")).AsString()).isEmpty()) BuscarCEP();
  } catch (const std::exception &e) {
    Mostra();
    ui::error(QString::fromUtf8(e.what()));
  }
}

void TfrmCadPessoa::BuscarCEP() {
  QList<TEnderecoCEP> enderecos;
  try {
    Grava();
    if (ui->cbxServidorCep->currentText() != QLatin1String("wsViaCEP"))
      throw Exception(QStringLiteral("Servidor de CEP não disponível: %1").arg(ui->cbxServidorCep->currentText()));
    TBuscaCEP busca;
    enderecos = busca.BuscarPorCEP(qryPessoas.FieldByName(QStringLiteral("CEP")).AsString());
  } catch (const std::exception &e) {
    ui::error(QString::fromUtf8(e.what()));
    return;
  }
  if (enderecos.isEmpty()) {
    ui::warning(QStringLiteral("Nenhum Endereço encontrado"));
    return;
  }
  if (!editando(qryPessoas)) return;
  const TEnderecoCEP &e = enderecos.front();
  grava(qryPessoas, "ENDERECO", QString(e.Tipo_Logradouro + QLatin1Char(' ') + e.Logradouro).trimmed().toUpper());
  grava(qryPessoas, "BAIRRO", e.Bairro.toUpper());
  grava(qryPessoas, "COMPLEMENTO", e.Complemento.toUpper());
  grava(qryPessoas, "MUNICIPIO", e.Municipio.toUpper());
  bool ok = false;
  const int ibge = e.IBGE_Municipio.toInt(&ok);
  qryPessoas.FieldByName(QStringLiteral("CODMUN")).SetAsInteger(ok ? ibge : 0);
  grava(qryPessoas, "UF", e.UF.toUpper());
  Mostra();
}

void TfrmCadPessoa::Compras() {
  if (AbrirHistorico) AbrirHistorico(qryPessoas.FieldByName(QStringLiteral("CODIGO")).AsInteger(), this);
}

// Contacts and sizes need a saved owner.
bool TfrmCadPessoa::PessoaGravadaParaDetalhe() {
  try {
    if (editando(qryPessoas)) {
      Grava();
      qryPessoas.Post();
      qryPessoas.GetConnection().Commit();
      qryPessoas.Edit();
      Mostra();
    }
    return true;
  } catch (const std::exception &e) {
    ui::error(QString::fromUtf8(e.what()));
    return false;
  }
}

void TfrmCadPessoa::ListaContatos() {
  qryContatos->Close();
  qryContatos->ParamByName(QStringLiteral("COD"))
      .SetAsInteger(qryPessoas.FieldByName(QStringLiteral("CODIGO")).AsInteger());
  qryContatos->Open();
  QTableWidget *g = ui->grdContatos;
  QSignalBlocker bloqueio(g);
  g->setRowCount(qryContatos->RecordCount());
  int linha = 0;
  for (qryContatos->First(); !qryContatos->Eof(); qryContatos->Next(), ++linha) {
    const db::Field &retorno = qryContatos->FieldByName(QStringLiteral("DATA_RETORNO"));
    g->setItem(linha, 0,
               new QTableWidgetItem(qryContatos->FieldByName(QStringLiteral("DATA_HORA"))
                                        .AsDateTime()
                                        .toString(QStringLiteral("dd/MM/yyyy hh:mm"))));
    g->setItem(
        linha, 1,
        new QTableWidgetItem(retorno.IsNull() ? QString() : retorno.AsDate().toString(QStringLiteral("dd/MM/yyyy"))));
    g->setItem(linha, 2, new QTableWidgetItem(qryContatos->FieldByName(QStringLiteral("TITULO")).AsString()));
    g->setItem(linha, 3, new QTableWidgetItem(qryPessoas.FieldByName(QStringLiteral("RAZAO")).AsString()));
  }
  qryContatos->First();
  MostraContato();
}

void TfrmCadPessoa::MostraContato() {
  const bool tem = qryContatos->Active() && !qryContatos->IsEmpty();
  for (QWidget *w : controlesDe(ui->tsContatos, camposDe(*qryContatos))) {
    if (tem || editando(*qryContatos))
      mostraCampo(w, qryContatos->FieldByName(w->property("dataField").toString()));
    else if (auto *e = qobject_cast<QLineEdit *>(w))
      e->clear();
    else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
      m->clear();
  }
}

void TfrmCadPessoa::GravaContato() {
  for (QWidget *w : controlesDe(ui->tsContatos, camposDe(*qryContatos)))
    gravaCampo(w, qryContatos->FieldByName(w->property("dataField").toString()));
}

void TfrmCadPessoa::IncluirContato() {
  if (!PessoaGravadaParaDetalhe()) return;
  ListaContatos();
  qryContatos->Append();
  qryContatos->FieldByName(QStringLiteral("FK_PESSOA"))
      .SetAsInteger(qryPessoas.FieldByName(QStringLiteral("CODIGO")).AsInteger());
  qryContatos->FieldByName(QStringLiteral("DATA_HORA")).SetAsDateTime(QDateTime::currentDateTime());
  qryContatos->FieldByName(QStringLiteral("FK_USUARIO")).SetAsInteger(Dados ? Dados->idUsuario : 0);
  qryContatos->FieldByName(QStringLiteral("FK_EMPRESA")).SetAsInteger(Dados ? Dados->idEmpresa : 0);
  MostraContato();
  ui->pgcPessoa->setCurrentWidget(ui->tsContatos);
  ui->edtContatoRetorno->setFocus();
}

void TfrmCadPessoa::GravarContato() {
  if (!qryContatos->Active() || qryContatos->IsEmpty()) return;
  try {
    if (!editando(*qryContatos)) qryContatos->Edit();
    GravaContato();
    qryContatos->Post();
  } catch (const std::exception &e) {
    ui::error(QString::fromUtf8(e.what()));
    return;
  }
  ListaContatos();
}

void TfrmCadPessoa::ExcluirContato() {
  if (!qryContatos->Active() || qryContatos->IsEmpty()) return;
  if (editando(*qryContatos)) {
    qryContatos->Cancel();
  } else {
    if (!ui::confirmation(QStringLiteral("Tem certeza que deseja excluir esse registro?"),
                          QStringLiteral("Exclusão de Registro?")))
      return;
    try {
      qryContatos->Delete();
      qryContatos->GetConnection().Commit();
    } catch (const std::exception &e) {
      ui::error(QString::fromUtf8(e.what()));
    }
  }
  ListaContatos();
}

void TfrmCadPessoa::ListaTamanhos() {
  qryTamanhos->Close();
  qryTamanhos->ParamByName(QStringLiteral("COD"))
      .SetAsInteger(qryPessoas.FieldByName(QStringLiteral("CODIGO")).AsInteger());
  qryTamanhos->Open();
  QTableWidget *g = ui->grdTamanhos;
  QSignalBlocker bloqueio(g);
  g->setRowCount(qryTamanhos->RecordCount());
  int linha = 0;
  for (qryTamanhos->First(); !qryTamanhos->Eof(); qryTamanhos->Next(), ++linha) {
    int coluna = 0;
    for (const char *campo : {"TAMANHO", "COR_PREF", "MODELO_PREF", "OBSERVACAO"})
      g->setItem(linha, coluna++,
                 new QTableWidgetItem(qryTamanhos->FieldByName(QString::fromLatin1(campo)).AsString()));
  }
  qryTamanhos->First();
  MostraTamanho();
}

void TfrmCadPessoa::MostraTamanho() {
  if (!qryTamanhos->Active() || (qryTamanhos->IsEmpty() && !editando(*qryTamanhos))) return;
  for (QWidget *w : controlesDe(ui->tsEspecial, camposDe(*qryTamanhos)))
    mostraCampo(w, qryTamanhos->FieldByName(w->property("dataField").toString()));
}

void TfrmCadPessoa::GravaTamanho() {
  for (QWidget *w : controlesDe(ui->tsEspecial, camposDe(*qryTamanhos)))
    gravaCampo(w, qryTamanhos->FieldByName(w->property("dataField").toString()));
}

void TfrmCadPessoa::IncluirTamanho() {
  if (!PessoaGravadaParaDetalhe()) return;
  ListaTamanhos();
  qryTamanhos->Append();
  qryTamanhos->FieldByName(QStringLiteral("FKCLIENTE"))
      .SetAsInteger(qryPessoas.FieldByName(QStringLiteral("CODIGO")).AsInteger());
  ui->pgcPessoa->setCurrentWidget(ui->tsEspecial);
  ui->cbxTamanho->setFocus();
}

void TfrmCadPessoa::AlterarTamanho() {
  if (qryTamanhos->Active() && !qryTamanhos->IsEmpty() && !editando(*qryTamanhos)) qryTamanhos->Edit();
}

void TfrmCadPessoa::GravarTamanho() {
  if (!editando(*qryTamanhos)) return;
  try {
    GravaTamanho();
    qryTamanhos->Post();
  } catch (const std::exception &e) {
    ui::error(QString::fromUtf8(e.what()));
    return;
  }
  ListaTamanhos();
}

void TfrmCadPessoa::ExcluirTamanho() {
  if (!qryTamanhos->Active() || qryTamanhos->IsEmpty()) return;
  if (!ui::confirmation(QStringLiteral("Tem certeza que deseja excluir esse registro?"),
                        QStringLiteral("Exclusão de Registro?")))
    return;
  if (!AutorizacaoSupervisor(this)) return;
  try {
    if (editando(*qryTamanhos)) qryTamanhos->Cancel();
    qryTamanhos->Delete();
    qryTamanhos->GetConnection().Commit();
  } catch (const std::exception &e) {
    ui::error(QString::fromUtf8(e.what()));
  }
  ListaTamanhos();
}

void TfrmCadPessoa::CarregarFoto(const QString &arquivo) {
  if (!editando(qryPessoas)) return;
  QImage imagem(arquivo);
  if (imagem.isNull()) {
    ui::error(QStringLiteral("Não foi possível abrir a imagem: %1").arg(arquivo));
    return;
  }
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  imagem.save(&buffer, "BMP");
  qryPessoas.FieldByName(QStringLiteral("FOTO")).SetAsBytes(bmp);
  ui->imgFoto->setPixmap(QPixmap::fromImage(imagem).scaled(ui->imgFoto->size(), Qt::KeepAspectRatio));
}

void TfrmCadPessoa::LimparImagem() {
  if (!editando(qryPessoas)) return;
  qryPessoas.FieldByName(QStringLiteral("FOTO")).Clear();
  ui->imgFoto->clear();
}
