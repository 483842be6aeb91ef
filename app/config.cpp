#include "config.h"

#include "paginabalanca.h"
#include "paginaetiquetas.h"
#include "dadosweb.h"

#include "core/dados.h"
#include "core/segredos.h"
#include "core/spedcodigosreceita.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/messages.h"
#include "platform/rtl/files.h"

#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfessl.h"
#include "dfe/nfe/vorunfe.h"
#include "dfe/nfe/vorunfeconfiguracoes.h"
#include "dfe/nfe/vorunfewebservices.h"

#include "ui_config.h"

#include <QFileDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

bool emEdicao(const db::Query &q) {
  return q.State() == db::DatasetState::Edit || q.State() == db::DatasetState::Insert;
}

void editarOuIncluir(db::Query &q) {
  if (q.IsEmpty()) q.Append();
  else q.Edit();
}

void vazioComo(db::Query &q, const QString &campo, const QString &valor) {
  db::Field *f = q.FindField(campo);
  if (f && f->AsString().isEmpty()) f->SetAsString(valor);
}

struct Segredo {
  QLineEdit *Ui::frmConfig::*edit;
  const char *coluna;
};
const Segredo kSegredos[] = {{&Ui::frmConfig::edtProxySenha, "PROXY_SENHA"},
                             {&Ui::frmConfig::edtCodigoAtivacao, "CODIGO_ATIVACAO"},
                             {&Ui::frmConfig::edtChaveMFe, "CHAVE_ACESSO_MFE"},
                             {&Ui::frmConfig::edtEmailSenha, "EMAILSENHA"},
                             {&Ui::frmConfig::edtSenhaCertificado, "SENHACERTIFICADO"},
                             {&Ui::frmConfig::edtToken, "TOKEN"}};

QString mensagemDe(const std::exception &e) {
  if (const auto *d = dynamic_cast<const dfe::EVORuDFeException *>(&e)) return d->message();
  return QString::fromUtf8(e.what());
}

} // namespace

std::function<void(nfe::TVORuNFe &)> TfrmConfig::AjustarComponenteNFe;

TfrmConfig::ConsultaStatus &TfrmConfig::ConsultaStatusServico() {
  static ConsultaStatus consulta = [](dfe::TDFeSSL &ssl, bool producao, const QString &schemas,
                                      const QString &uf) -> TRetornoStatusServico {
    // A component of the screen's own, with the certificate the screen loaded.
    nfe::TVORuNFe componente;
    nfe::TConfiguracoesNFe &c = componente.Configuracoes();
    c.Geral().setSSLCryptLib(ssl.SSLCryptLib());
    c.Geral().setSSLHttpLib(ssl.SSLHttpLib());
    c.Geral().setSSLXmlSignLib(ssl.SSLXmlSignLib());
    if (!ssl.ArquivoPFX().isEmpty()) c.Certificados().setArquivoPFX(ssl.ArquivoPFX());
    if (!ssl.DadosPFX().isEmpty()) c.Certificados().setDadosPFX(ssl.DadosPFX());
    if (!ssl.NumeroSerie().isEmpty()) c.Certificados().setNumeroSerie(ssl.NumeroSerie());
    c.Certificados().setSenha(ssl.Senha());
    c.WebServices().Ambiente = producao ? dfe::taProducao : dfe::taHomologacao;
    // The configured state; the screen's design value when none is set.
    c.WebServices().setUF(uf.trimmed().isEmpty() ? u"SP"_s : uf.trimmed().toUpper());
    // The NF-e schemas the program carries when no folder is set.
    c.Arquivos().setPathSchemas(schemas.trimmed().isEmpty() ? programFolder() + u"Schemas/NFe"_s : schemas.trimmed());
    if (AjustarComponenteNFe) AjustarComponenteNFe(componente);
    nfe::TNFeStatusServico &status = componente.WebServices().StatusServico();
    status.Executar();
    TRetornoStatusServico r;
    r.tpAmb = status.tpAmb() == dfe::taProducao ? 1 : 2;
    r.verAplic = status.verAplic();
    r.cStat = status.cStat();
    r.xMotivo = status.xMotivo();
    r.cUF = status.cUF();
    r.dhRecbto = status.dhRecbto();
    r.xObs = status.xObs();
    return r;
  };
  return consulta;
}

std::function<QString(QWidget *, const QString &)> TfrmConfig::EscolherPasta = [](QWidget *parent, const QString &inicio) {
  // The system's folder dialog lets the person create a new folder.
  return QFileDialog::getExistingDirectory(parent, u"Selecione a pasta"_s, inicio, QFileDialog::ShowDirsOnly);
};

std::function<QString(QWidget *, const QString &)> TfrmConfig::EscolherLogo = [](QWidget *parent, const QString &inicio) {
  return QFileDialog::getOpenFileName(parent, u"Selecione o Logo"_s, inicio,
                                      u"Arquivos BMP (*.bmp);;Todos os Arquivos (*.*)"_s);
};

TfrmConfig::TfrmConfig(QWidget *parent) : ui::Form(parent), ui_(std::make_unique<Ui::frmConfig>()) {
  ui_->setupUi(this);
  db::Query &empresa = *Dados->qryEmpresa;
  if (!empresa.Active()) empresa.Open();
  const int codigo = empresa.IsEmpty() ? 1 : empresa.FieldByName(u"CODIGO"_s).AsInteger();
  ui_->lblFantasia->setText(empresa.IsEmpty() ? QString() : empresa.FieldByName(u"FANTASIA"_s).AsString());
  const db::Field *ufEmpresa = empresa.IsEmpty() ? nullptr : empresa.FindField(u"UF"_s);

  db::Query &config = *Dados->qryConfig;
  db::Query &sped = *Dados->qrySped_Config;
  db::Query &parametro = *Dados->qryParametro;
  config.Close();
  config.ParamByName(u"ID"_s).SetAsInteger(codigo);
  config.Open();
  sped.Close();
  sped.ParamByName(u"ID"_s).SetAsInteger(codigo);
  sped.Open();
  CarregarCodigosReceita(ufEmpresa ? ufEmpresa->AsString() : QString());
  parametro.Close();
  parametro.Open();
  if (parametro.IsEmpty()) {
    parametro.Append();
    parametro.FieldByName(u"CODIGO"_s).SetAsInteger(1);
    if (db::Field *v = parametro.FindField(u"VERSAO"_s)) v->SetAsInteger(500);
  } else {
    parametro.Edit();
  }
  editarOuIncluir(config);
  if (config.State() == db::DatasetState::Insert && config.FieldByName(u"EMPRESA"_s).IsNull())
    config.FieldByName(u"EMPRESA"_s).SetAsInteger(codigo);
  editarOuIncluir(sped);
  if (sped.State() == db::DatasetState::Insert) sped.FieldByName(u"FK_EMPRESA"_s).SetAsInteger(codigo);

  dtsConfig_ = new ui::DataSource(&config, this);
  dtsSped_ = new ui::DataSource(&sped, this);
  for (QWidget *pagina : {ui_->tsWebService, ui_->tsCertificado, ui_->tsNFe, ui_->tsNFCe, ui_->tsCTe, ui_->tsMDFe,
                          ui_->tsBalanca, ui_->tsSAT, ui_->tsMFe, ui_->tsEmail, ui_->tsPadroes})
    ui::bindControls(pagina, dtsConfig_);
  ui::bindControls(ui_->tsSped, dtsSped_);
  ui_->pgcConfig->setCurrentIndex(0);
  ui_->chkMostrarSenha->setChecked(false);
  connect(ui_->chkMostrarSenha, &QCheckBox::toggled, this, [this](bool mostrar) {
    ui_->edtEmailSenha->setEchoMode(mostrar ? QLineEdit::Normal : QLineEdit::Password);
  });
  connect(ui_->COD_REGIME_TRIBUTARIO, &QComboBox::activated, this, [this] { RegimeTributarioExit(); });
  ui_->pnlStatusServico->setVisible(false);
  connect(ui_->btnCaminhoCertificado, &QPushButton::clicked, this, [this] {
    const QString arquivo = QFileDialog::getOpenFileName(this, u"Selecione o Certificado"_s, programFolder(),
                                                         u"Arquivos PFX (*.pfx);;Todos os Arquivos (*.*)"_s);
    if (arquivo.isEmpty()) return;
    db::Query &config = *Dados->qryConfig;
    if (!emEdicao(config)) config.Edit();
    config.FieldByName(u"CAMINHO_CERTIFICADO"_s).SetAsString(arquivo);
  });
  componente_ = std::make_unique<nfe::TVORuNFe>();
  {
    // The component starts from the stored libraries, so a later choice of
    // the signature library keeps the others.
    dfe::TGeralConf &g = componente_->Configuracoes().Geral();
    try {
      g.setSSLCryptLib(dfe::TSSLCryptLib(config.FieldByName(u"CRYPTLIB"_s).AsInteger()));
      g.setSSLHttpLib(dfe::TSSLHttpLib(config.FieldByName(u"HTTPLIB"_s).AsInteger()));
      g.setSSLXmlSignLib(dfe::TSSLXmlSignLib(config.FieldByName(u"XMLSIGN"_s).AsInteger()));
    } catch (const std::exception &) {
      // A library this system lacks (a Windows store) is told when it is used.
    }
  }
  connect(ui_->TIPO_EMISSAO, &QComboBox::activated, this, [this] { BibliotecaSSLEscolhida(); });
  connect(ui_->XMLSIGN, &QComboBox::activated, this, [this] { BibliotecaAssinaturaEscolhida(); });
  ui_->TIPO_EMISSAO->installEventFilter(this);
  connect(ui_->btnNumeroSerie, &QToolButton::clicked, this, [this] { btnNumeroSerieClick(); });
  connect(ui_->btnValidCertificado, &QPushButton::clicked, this, [this] { btnValidCertificadoClick(); });
  connect(ui_->btnStatusServico, &QPushButton::clicked, this, [this] { btnStatusServicoClick(); });
  connect(ui_->btnTestarConexao, &QPushButton::clicked, this, [this] { btnTestarConexaoClick(); });
  // Every folder field has its button, named after the field.
  for (QToolButton *b : findChildren<QToolButton *>()) {
    if (!b->objectName().startsWith("btnPasta_"_L1)) continue;
    const QString campo = b->objectName().mid(9);
    connect(b, &QToolButton::clicked, this, [this, campo] { EscolhePasta(campo); });
  }
  connect(ui_->btnLogoMarca, &QToolButton::clicked, this, [this] {
    const QString arquivo = EscolherLogo(this, programFolder());
    if (arquivo.isEmpty()) return;
    db::Query &config = *Dados->qryConfig;
    if (!emEdicao(config)) config.Edit();
    config.FieldByName(u"LOGOMARCA"_s).SetAsString(arquivo);
  });
  try {
    Dados->CriaPastas();
  } catch (const std::exception &) {
    // A folder that cannot be made is reported where it is used.
  }
  PadroesCTe();

  // Showing.
  ui_->pagEtiquetas->Preparar();
  CarregarConexoes();
  vazioComo(config, u"EMAILTLS"_s, u"S"_s);
  vazioComo(config, u"EMAILSSL"_s, u"N"_s);
  ui_->pagBalanca->CarregarLayoutBalanca(*Dados->Conexao, config.FieldByName(u"MODELO_BALANCA"_s).AsInteger());

  setActions({{u"cxGravar"_s, {}, [this] { cxGravarClick(); }, {}}, {u"cxSair"_s, {}, [this] { cxSairClick(); }, {}}});
}

TfrmConfig::~TfrmConfig() {
  // The list outlives this part of the screen while its widgets are destroyed.
  ui_->TIPO_EMISSAO->removeEventFilter(this);
}

namespace {

// The four library columns from the component's choice.
void gravarBibliotecas(db::Query &config, const dfe::TGeralConf &g) {
  config.FieldByName(u"TIPO_EMISSAO"_s).SetAsInteger(int(g.SSLLib()));
  config.FieldByName(u"CRYPTLIB"_s).SetAsString(QString::number(int(g.SSLCryptLib())));
  config.FieldByName(u"HTTPLIB"_s).SetAsString(QString::number(int(g.SSLHttpLib())));
  config.FieldByName(u"XMLSIGN"_s).SetAsString(QString::number(int(g.SSLXmlSignLib())));
}

} // namespace

void TfrmConfig::BibliotecaSSLEscolhida() {
  db::Query &config = *Dados->qryConfig;
  dfe::TGeralConf &g = componente_->Configuracoes().Geral();
  QString erro;
  try {
    if (emEdicao(config)) g.setSSLLib(dfe::TSSLLib(config.FieldByName(u"TIPO_EMISSAO"_s).AsInteger()));
  } catch (const std::exception &e) {
    erro = mensagemDe(e);
  }
  // Whatever happened, the lists show the component's libraries.
  if (!emEdicao(config)) config.Edit();
  gravarBibliotecas(config, g);
  if (!erro.isEmpty()) ui::error(erro);
}

void TfrmConfig::BibliotecaAssinaturaEscolhida() {
  db::Query &config = *Dados->qryConfig;
  dfe::TGeralConf &g = componente_->Configuracoes().Geral();
  QString erro;
  try {
    if (emEdicao(config)) g.setSSLXmlSignLib(dfe::TSSLXmlSignLib(config.FieldByName(u"XMLSIGN"_s).AsInteger()));
  } catch (const std::exception &e) {
    erro = mensagemDe(e);
  }
  if (!emEdicao(config)) config.Edit();
  gravarBibliotecas(config, g);
  if (!erro.isEmpty()) ui::error(erro);
}

void TfrmConfig::BibliotecaSSLExit() {
  db::Query &config = *Dados->qryConfig;
  if (!emEdicao(config)) config.Edit();
  const int lib = config.FieldByName(u"TIPO_EMISSAO"_s).AsInteger();
  if (lib == dfe::libOpenSSL) config.FieldByName(u"NUMEROSERIECERTFICADO"_s).SetAsString(QString());
  if (lib == dfe::libWinCrypt) config.FieldByName(u"CAMINHO_CERTIFICADO"_s).SetAsString(QString());
}

void TfrmConfig::btnNumeroSerieClick() {
  try {
    db::Query &config = *Dados->qryConfig;
    dfe::TGeralConf &g = componente_->Configuracoes().Geral();
    g.setSSLLib(dfe::TSSLLib(config.FieldByName(u"TIPO_EMISSAO"_s).AsInteger()));
    g.setSSLCryptLib(dfe::TSSLCryptLib(config.FieldByName(u"CRYPTLIB"_s).AsInteger()));
    g.setSSLHttpLib(dfe::TSSLHttpLib(config.FieldByName(u"HTTPLIB"_s).AsInteger()));
    g.setSSLXmlSignLib(dfe::TSSLXmlSignLib(config.FieldByName(u"XMLSIGN"_s).AsInteger()));
    const QString serie = componente_->SSL().SelecionarCertificado();
    if (serie.isEmpty()) return;
    if (!emEdicao(config)) config.Edit();
    config.FieldByName(u"NUMEROSERIECERTFICADO"_s).SetAsString(serie);
  } catch (const std::exception &e) {
    ui::error(mensagemDe(e));
  }
}

bool TfrmConfig::eventFilter(QObject *watched, QEvent *event) {
  // Its own drop-down taking the focus is not leaving the list.
  if (watched == ui_->TIPO_EMISSAO && event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
    BibliotecaSSLExit();
  return ui::Form::eventFilter(watched, event);
}

void TfrmConfig::CarregarCodigosReceita(const QString &uf) {
  QStringList textos, codigos;
  for (const TCodigoReceita &c : CodigosReceitaDaUF(uf)) {
    textos << FormatarCodigoReceita(c.Codigo, c.Descricao);
    codigos << c.Codigo;
  }
  ui_->COD_REC_DEB_ICMS->setItems(textos, codigos);
}

void TfrmConfig::PadroesCTe() {
  db::Query &config = *Dados->qryConfig;
  vazioComo(config, u"CTE_SERIE"_s, u"1"_s);
  vazioComo(config, u"VERSAO_CTE"_s, u"1"_s);
  const struct {
    const char *coluna, *pasta;
  } pastas[] = {{"PATH_ENVIADAS_CTE", "CTe/Enviadas"}, {"PATH_CCE_CTE", "CTe/CCe"},
                {"PATH_EVENTO_CTE", "CTe/Eventos"},    {"PATH_INU_CTE", "CTe/Inutilizacao"},
                {"PATH_PDF_CTE", "CTe/PDF"},           {"PATH_SCHEMA_CTE", "Schemas/CTe"}};
  for (const auto &p : pastas) vazioComo(config, QString::fromLatin1(p.coluna), programFolder() + QString::fromLatin1(p.pasta));
}

void TfrmConfig::EscolhePasta(const QString &nome) {
  auto *campo = findChild<ui::DBEdit *>(nome);
  if (!campo) return;
  const QString inicio = campo->text().trimmed().isEmpty() ? programFolder() : campo->text();
  const QString pasta = EscolherPasta(this, inicio);
  if (pasta.isEmpty()) return;
  db::Query &config = *Dados->qryConfig;
  if (!emEdicao(config)) config.Edit();
  config.FieldByName(campo->property("dataField").toString()).SetAsString(pasta);
}

void TfrmConfig::CarregarConexoes() {
  db::Query &p = *Dados->qryParametro;
  ui_->edtServidorApp->setText(p.FieldByName(u"SERVIDOR_APP"_s).AsString());
  ui_->edtFtpServidor->setText(p.FieldByName(u"FTP_SERVIDOR"_s).AsString());
  ui_->edtSenhaApp->clear();
  try {
    ui_->edtUsuarioApp->setText(DecifraSegredo(p.FieldByName(u"USUARIO_APP"_s).AsString()));
    ui_->edtDatabaseApp->setText(DecifraSegredo(p.FieldByName(u"DATABASE_APP"_s).AsString()));
    conexoesLidas_ = true;
  } catch (const std::exception &) {
    ui_->edtUsuarioApp->clear();
    ui_->edtDatabaseApp->clear();
    conexoesLidas_ = false;
  }
}

bool TfrmConfig::GravaConexoes() {
  db::Query &p = *Dados->qryParametro;
  if (!emEdicao(p)) p.Edit();
  // Everything is sealed before anything is set, so a failure changes nothing.
  QString usuario, database, senha;
  try {
    usuario = CifraSegredo(ui_->edtUsuarioApp->text());
    database = CifraSegredo(ui_->edtDatabaseApp->text());
    if (!ui_->edtSenhaApp->text().isEmpty()) senha = CifraSegredo(ui_->edtSenhaApp->text());
  } catch (const std::exception &e) {
    ui::error(u"Não foi possível guardar a conexão do APP: "_s + QString::fromUtf8(e.what()));
    return false;
  }
  p.FieldByName(u"SERVIDOR_APP"_s).SetAsString(ui_->edtServidorApp->text());
  p.FieldByName(u"FTP_SERVIDOR"_s).SetAsString(ui_->edtFtpServidor->text());
  // Stored values that could not be read are kept unless the person typed new ones.
  if (conexoesLidas_ || !ui_->edtUsuarioApp->text().isEmpty()) p.FieldByName(u"USUARIO_APP"_s).SetAsString(usuario);
  if (conexoesLidas_ || !ui_->edtDatabaseApp->text().isEmpty())
    p.FieldByName(u"DATABASE_APP"_s).SetAsString(database);
  if (!senha.isEmpty()) p.FieldByName(u"SENHA_APP"_s).SetAsString(senha);
  return true;
}

void TfrmConfig::btnTestarConexaoClick() {
  // The password typed, or the stored one when none was typed.
  QString senha = ui_->edtSenhaApp->text();
  if (senha.isEmpty()) {
    try {
      senha = DecifraSegredo(Dados->qryParametro->FieldByName(u"SENHA_APP"_s).AsString());
    } catch (const std::exception &) {
      senha.clear();
    }
  }
  const QString database = ui_->edtDatabaseApp->text(), usuario = ui_->edtUsuarioApp->text();
  if (database.isEmpty() && usuario.isEmpty() && senha.isEmpty()) return;
  TConexaoMySQL local;
  TConexaoMySQL &conexao = DadosWeb ? DadosWeb->ConexaoAPP : local;
  conexao.Server = ui_->edtServidorApp->text();
  conexao.Database = database;
  conexao.User_Name = usuario;
  conexao.Password = senha;
  try {
    conexao.Reconectar();
    if (conexao.Conectado()) ui::information(u"Conexão APP ok!"_s);
    else ui::warning(u"Erro Conexão APP!"_s);
  } catch (const std::exception &e) {
    ui::error(QString::fromUtf8(e.what()));
  }
}

void TfrmConfig::RegimeTributarioExit() {
  db::Query &sped = *Dados->qrySped_Config;
  if (!emEdicao(sped)) sped.Edit();
  // The list's value, as the field may take it only when the list is left.
  const QString regime =
      ui_->COD_REGIME_TRIBUTARIO->itemValues().value(ui_->COD_REGIME_TRIBUTARIO->currentIndex());
  auto set = [&](const char *campo, const QString &valor) {
    sped.FieldByName(QString::fromLatin1(campo)).SetAsString(valor);
  };
  if (regime == u"R"_s) {
    set("COD_INC_TRIB", u"1"_s);
    set("IND_APRO_CRED", u"1"_s);
    set("COD_TIPO_CONT", u"1"_s);
    set("IND_REG_CUM", u"9"_s);
  } else if (regime == u"P"_s) {
    set("COD_INC_TRIB", u"2"_s);
    sped.FieldByName(u"IND_APRO_CRED"_s).Clear();
    set("COD_TIPO_CONT", u"1"_s);
    set("IND_REG_CUM", u"2"_s);
  }
}

void TfrmConfig::cxGravarClick() {
  db::Query &config = *Dados->qryConfig;
  db::Query &parametro = *Dados->qryParametro;
  db::Query &sped = *Dados->qrySped_Config;
  if (emEdicao(config)) {
    db::Field &modelo = config.FieldByName(u"MODELO_BALANCA"_s);
    modelo.SetAsInteger(ModeloBalancaAoGravar(ui_->pagBalanca->EhPreco(), modelo.AsInteger()));
  }
  // A typed secret goes into its column as typed; the record seals it as it is posted.
  aplicarSegredosDigitados();
  if (!GravaConexoes()) return;
  try {
    if (emEdicao(config)) config.Post();
    if (emEdicao(parametro)) parametro.Post();
    if (emEdicao(sped)) sped.Post();
    ui_->pagEtiquetas->GravarEdicao();
  } catch (const ESegredo &e) {
    // The record keeps its edits; nothing of the secrets reached the database.
    ui::error(u"Não foi possível guardar as senhas da configuração: "_s + QString::fromUtf8(e.what()));
    if (Dados->Conexao->InTransaction()) Dados->Conexao->Rollback();
    return;
  }
  limparSegredosDigitados();
  ui_->pagBalanca->GravarLayoutBalanca(*Dados->Conexao);
  if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
  ui_->pnlStatusServico->setVisible(false);
  accept();
}

void TfrmConfig::aplicarSegredosDigitados() {
  db::Query &config = *Dados->qryConfig;
  for (const Segredo &s : kSegredos) {
    const QString texto = (ui_.get()->*s.edit)->text();
    if (texto.isEmpty()) continue;
    if (!emEdicao(config)) config.Edit();
    config.FieldByName(QString::fromLatin1(s.coluna)).SetAsString(texto);
  }
}

void TfrmConfig::limparSegredosDigitados() {
  for (const Segredo &s : kSegredos) (ui_.get()->*s.edit)->clear();
}

void TfrmConfig::prepararCertificado() {
  db::Query &config = *Dados->qryConfig;
  aplicarSegredosDigitados();
  if (emEdicao(config)) config.Post();
  limparSegredosDigitados();
  if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
  config.Refresh();
  ssl_ = std::make_unique<dfe::TDFeSSL>();
  const QString caminho = config.FieldByName(u"CAMINHO_CERTIFICADO"_s).AsString().trimmed();
  const QString serie = config.FieldByName(u"NUMEROSERIECERTFICADO"_s).AsString().trimmed();
  // The password is opened by the one routine of stored secrets.
  const QString senha = DecifraSegredo(config.FieldByName(u"SENHACERTIFICADO"_s).AsString());
  if (!caminho.isEmpty()) ssl_->SetArquivoPFX(caminho);
  if (!serie.isEmpty()) ssl_->SetNumeroSerie(serie);
  if (!senha.trimmed().isEmpty()) ssl_->SetSenha(senha.toUtf8());
}

void TfrmConfig::btnValidCertificadoClick() {
  try {
    prepararCertificado();
    db::Query &config = *Dados->qryConfig;
    ssl_->SetSSLCryptLib(dfe::TSSLCryptLib(config.FieldByName(u"CRYPTLIB"_s).AsInteger()));
    ssl_->SetSSLHttpLib(dfe::TSSLHttpLib(config.FieldByName(u"HTTPLIB"_s).AsInteger()));
    ssl_->SetSSLXmlSignLib(dfe::TSSLXmlSignLib(config.FieldByName(u"XMLSIGN"_s).AsInteger()));
    ssl_->CarregarCertificado();
    const QString validade = ssl_->CertDataVenc().date().toString(u"dd/MM/yyyy"_s);
    config.Edit();
    config.FieldByName(u"VERSAO_BROWSER"_s).SetAsString(validade);
    config.Post();
    if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
    ui::information(validade);
  } catch (const std::exception &e) {
    ui::error(mensagemDe(e));
  }
}

void TfrmConfig::btnStatusServicoClick() {
  try {
    prepararCertificado();
    db::Query &config = *Dados->qryConfig;
    const bool producao = config.FieldByName(u"AMBIENTE"_s).AsString() == u"0"_s;
    ssl_->SetSSLCryptLib(dfe::TSSLCryptLib(config.FieldByName(u"CRYPTLIB"_s).AsInteger()));
    ssl_->SetSSLHttpLib(dfe::TSSLHttpLib(config.FieldByName(u"HTTPLIB"_s).AsInteger()));
    ssl_->SetSSLXmlSignLib(dfe::TSSLXmlSignLib(config.FieldByName(u"XMLSIGN"_s).AsInteger()));
    ssl_->CarregarCertificado();
    const TRetornoStatusServico r =
        ConsultaStatusServico()(*ssl_, producao, config.FieldByName(u"PATHSCHEMAS"_s).AsString(),
                                config.FieldByName(u"UF"_s).AsString());
    ui_->edtStatusAmbiente->setText(r.tpAmb == 1 ? u"Produção"_s : r.tpAmb == 2 ? u"Homologação"_s : QString());
    ui_->edtStatusVerAplic->setText(r.verAplic);
    ui_->edtStatusCodigo->setText(QString::number(r.cStat));
    ui_->edtStatusMotivo->setText(r.xMotivo);
    ui_->edtStatusUF->setText(QString::number(r.cUF));
    ui_->edtStatusData->setText(r.dhRecbto.toString(u"dd/MM/yyyy HH:mm:ss"_s));
    ui_->edtStatusObs->setText(r.xObs);
    ui_->pnlStatusServico->setVisible(true);
    ui_->pgcConfig->setCurrentWidget(ui_->tsCertificado);
  } catch (const std::exception &e) {
    ui::error(mensagemDe(e));
  }
}

void TfrmConfig::cxSairClick() {
  if (!ui::confirmation(u"Tem Certeza de que deseja sair da tela?"_s, u"Confirmação"_s)) return;
  for (db::Query *q : {Dados->qryConfig.get(), Dados->qryParametro.get(), Dados->qrySped_Config.get()})
    if (emEdicao(*q)) q->Cancel();
  ui_->pagEtiquetas->CancelarEdicao();
  ui_->pnlStatusServico->setVisible(false);
  reject();
}

bool TfrmConfig::previewKey(QObject *receiver, QKeyEvent *event) {
  if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_F10 || event->key() == Qt::Key_F2)) {
    cxGravarClick();
    return true;
  }
  if (event->key() == Qt::Key_Escape) {
    cxSairClick();
    return true;
  }
  return ui::Form::previewKey(receiver, event);
}
