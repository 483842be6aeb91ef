#include "produtotributacao.h"

#include "consultanfse.h"
#include "natrec.h"
#include "ncmresolver.h"
#include "pesquisaproduto.h"
#include "validadorfiscal.h"

#include "core/dados.h"
#include "core/numerador.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/messages.h"
#include "platform/ui/progress.h"

#include "ui_barrafiscal.h"
#include "ui_produtotributacao.h"

#include <QApplication>
#include <QTimer>

namespace {

const QString dq = QStringLiteral("\"");

// The tax block copied from another product; identity, prices and stock stay.
const char *const kCamposTributacao[] = {
    "NCM", "NCM_NBS", "CEST", "COD_ENQ_IPI", "EFISCAL", "CFOP", "CFOP_EXTERNO", "CFOP_DEVOLUCAO", "CSTICMS", "CSOSN",
    "CST_EXTERNO", "CSOSN_EXTERNO", "SITUACAO_TRIBUTARIA", "TIPO_TRIBUTACAO", "CSTE", "CSTS", "NAT_REC_PIS",
    "NAT_REC_COFINS", "CSTIPI", "ALIQ_ICM", "ALIQ_PIS", "ALIQ_COF", "ALIQ_IPI", "ALIQ_ICMS_EXTERNO", "REDUCAO_BASE",
    "MVA", "MVA_NORMAL", "FCP", "PST_RET", "ORIGEM", "COD_BENEFICIO", "MOTIVO_DESONERACAO", "ALIQ_DESON",
    "ICMS_DIFERIDO", "TRIBUTACAO_MONOFASICA", "ISSQN", "FK_LCP", "COMBUSTIVEL", "ANP", "PBIO", "GLP", "GNN", "GNI",
    "CST_IBS_CBS", "CST_IS", "CST_IBS_DEVOL", "CST_IBS_EXTERIOR", "CST_IBSCBS_MONO", "CCLASSTRIB", "REGRA_RTC",
    "SUJEITO_IS", "ALIQ_CBS", "ALIQ_IBS_UF", "ALIQ_IBS_MUN", "ALIQ_IS", "RED_IBS_PERC", "DIF_IBS_PERC",
    "CRED_PRES_CBS_PERC", "CRED_PRES_IBS_PERC", "PERC_RED_ALIQ_IBS", "PERC_RED_ALIQ_CBS", "IND_MONOFASICO_IBSCBS",
    "ALIQ_MONOFASICA_IBS_UF", "ALIQ_MONOFASICA_IBS_MUN", "ALIQ_MONOFASICA_CBS", "AD_REM_IBS_UF", "AD_REM_IBS_MUN",
    "AD_REM_CBS", "IND_BEM_CAPITAL", "IND_FUNDO_ESTABILIZACAO", "UNIDADE_TRIBUTAVEL", "FATOR_CONV_TRIBUTAVEL",
    "VIGENCIA_INI", "VIGENCIA_FIM", "OBS_TRIBUT_REFORMA"};

void Cores(QLabel *l, const QColor &texto, const QColor &fundo) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, texto);
  p.setColor(QPalette::Window, fundo);
  l->setPalette(p);
}

bool SemNCM(const QString &ncm) { return ncm.trimmed().isEmpty() || ncm.trimmed() == QLatin1String("00000000"); }

QString SoDigitos(const QString &t) {
  QString r;
  for (QChar c : t)
    if (c.isDigit()) r += c;
  return r;
}

} // namespace

std::function<int(QWidget *)> &TProdutoTributacao::EscolherProdutoOrigem() {
  static std::function<int(QWidget *)> escolher = [](QWidget *parent) {
    if (Dados) Dados->vCodProduto = 0;
    if (!Dados || !Dados->Conexao) return 0;
    TfrmPesquisaProduto pesquisa(*Dados->Conexao, parent);
    pesquisa.showModal();
    return Dados->vCodProduto;
  };
  return escolher;
}

TProdutoTributacao::TProdutoTributacao(db::Connection &conexao, db::Query &produto, ui::DataSource *fonte,
                                       std::function<int()> empresa, QWidget *parent)
    : QWidget(parent), ui_(std::make_unique<Ui::ProdutoTributacao>()), uiBarra_(std::make_unique<Ui::BarraFiscal>()),
      conexao_(conexao), produto_(produto), fonte_(fonte), empresa_(std::move(empresa)), timerStatus_(new QTimer(this)) {
  ui_->setupUi(this);
  barra_ = new QWidget(this);
  uiBarra_->setupUi(barra_);

  qryMotivo_ = std::make_unique<db::Query>(conexao_);
  qryMotivo_->SetSQL(QStringLiteral("SELECT CODIGO, DESCRICAO FROM MOTIVO_DESONERACAO ORDER BY CODIGO"));
  ui_->MOTIVO_DESONERACAO->setList(qryMotivo_.get());
  qryCClassTrib_ = std::make_unique<db::Query>(conexao_);
  qryCClassTrib_->SetSQL(QStringLiteral("SELECT CCLASSTRIB, NOME_CCLASSTRIB, DESCR_CST_IBSCBS FROM CCLASSTRIB_OFICIAL "
                                        "WHERE CCLASSTRIB IS NOT NULL ORDER BY CCLASSTRIB"));
  for (ui::DBLookupCombo *c : {ui_->cbxCClassTrib, ui_->cbxCClassTribNome, ui_->cbxCClassTribCST})
    c->setList(qryCClassTrib_.get());
  ui::bindControls(this, fonte_);

  timerStatus_->setSingleShot(true);
  timerStatus_->setInterval(400);
  connect(timerStatus_, &QTimer::timeout, this, &TProdutoTributacao::AtualizarStatusFiscal);
  connect(fonte_, &ui::DataSource::fieldValueChanged, this, [this](const QString &campo) {
    AtualizaAbaServico();
    AgendarStatusFiscal();
    if (campo.compare(QLatin1String("NCM"), Qt::CaseInsensitive) == 0) AtualizarDescricaoNCM();
  });
  const auto registro = [this] {
    AtualizaAbaServico();
    AtualizarDescricaoNCM();
  };
  connect(fonte_, &ui::DataSource::currentRecordChanged, this, registro);
  connect(fonte_, &ui::DataSource::dataRefreshed, this, registro);

  connect(ui_->btnVerificaNCM, &QPushButton::clicked, this, &TProdutoTributacao::verifica_ncm);
  connect(ui_->btnTabelaNatRec, &QPushButton::clicked, this, &TProdutoTributacao::btnTabelaNatRecClick);
  connect(ui_->btnConsultarClassificacao, &QPushButton::clicked, this,
          &TProdutoTributacao::btnConsultarClassificacaoClick);
  connect(uiBarra_->btnReplicarTributacao, &QPushButton::clicked, this, &TProdutoTributacao::ReplicarTributacao);
  AtualizaAbaServico();
}

TProdutoTributacao::~TProdutoTributacao() = default;

QWidget *TProdutoTributacao::PaginaImpostos() const { return ui_->tsImpostos; }
QWidget *TProdutoTributacao::PaginaReforma() const { return ui_->tsReforma; }
void TProdutoTributacao::MostrarImpostos() { ui_->pgcTributacao->setCurrentWidget(ui_->tsImpostos); }
void TProdutoTributacao::MostrarReforma() { ui_->pgcTributacao->setCurrentWidget(ui_->tsReforma); }

bool TProdutoTributacao::ProdutoAberto() const { return produto_.Active() && !produto_.IsEmpty(); }

QString TProdutoTributacao::Campo(const char *nome) const {
  db::Field *f = produto_.FindField(QLatin1String(nome));
  return f ? f->AsString() : QString();
}

void TProdutoTributacao::Editar() {
  if (produto_.State() == db::DatasetState::Browse) produto_.Edit();
}

void TProdutoTributacao::CarregarEmpresa() {
  db::Query q(conexao_);
  q.SetSQL(QStringLiteral("SELECT CRT, ATIVAR_REFORMA FROM EMPRESA WHERE CODIGO = :C"));
  q.ParamByName(QStringLiteral("C")).SetAsInteger(empresa_());
  q.Open();
  crt_ = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("CRT")).AsInteger();
  ativarReforma_ = !q.IsEmpty() && q.FieldByName(QStringLiteral("ATIVAR_REFORMA")).AsBoolean();
  q.Close();
}

bool TProdutoTributacao::ValidarFiscal(QString &texto) {
  texto.clear();
  CarregarEmpresa();
  TValidadorProdutoFiscal validador(produto_, conexao_, VORuNCMs, crt_, ativarReforma_);
  return validador.Validar(texto);
}

void TProdutoTributacao::AgendarStatusFiscal() {
  if (!Carregando) timerStatus_->start();
}

void TProdutoTributacao::AtualizarStatusFiscal() {
  if (Carregando || FAtualizandoStatus) return;
  FAtualizandoStatus = true;
  QLabel *l = uiBarra_->lblStatusFiscal;
  try {
    if (!ProdutoAberto()) {
      l->setText(QStringLiteral("   Nenhum produto em edição."));
      l->setToolTip(QString());
      Cores(l, palette().color(QPalette::WindowText), palette().color(QPalette::Button));
    } else {
      QString texto;
      if (ValidarFiscal(texto)) {
        l->setText(QStringLiteral("   Tributação OK - sem pendências fiscais."));
        l->setToolTip(QString());
        Cores(l, QColor(0x00, 0x80, 0x00), QColor(0xCC, 0xFF, 0xCC));
      } else {
        // The pending items are the text's bullet lines (the heading is not one).
        int n = 0;
        for (const QString &linha : texto.split(QLatin1Char('\n')))
          if (linha.startsWith(QStringLiteral("• "))) ++n;
        l->setToolTip(texto);
        if (produto_.State() == db::DatasetState::Insert) {
          l->setText(QStringLiteral("   Cadastro novo - preencha %1 campo(s) fiscal(is). Passe o mouse para ver.").arg(n));
          Cores(l, Qt::black, QColor(0xFF, 0xFF, 0x80));
        } else {
          l->setText(QStringLiteral("   ! %1 pendência(s) fiscal(is) - passe o mouse para ver.").arg(n));
          Cores(l, Qt::red, QColor(0xFF, 0xCC, 0xCC));
        }
      }
    }
  } catch (const std::exception &) {
    // The status line is an aid: a failed refresh leaves it as it was.
  }
  FAtualizandoStatus = false;
}

void TProdutoTributacao::AtualizarDescricaoNCM() {
  QString descricao;
  const QString ncm = ProdutoAberto() ? Campo("NCM").trimmed() : QString();
  if (ncm.size() == 8) {
    try {
      db::Query q(conexao_);
      q.SetSQL(QStringLiteral("SELECT FIRST 1 DESCRICAO FROM IBPT WHERE CODIGO = :C"));
      q.ParamByName(QStringLiteral("C")).SetAsString(ncm);
      q.Open();
      if (!q.IsEmpty()) descricao = q.FieldByName(QStringLiteral("DESCRICAO")).AsString();
      q.Close();
    } catch (const std::exception &) {
      // A database without the table shows no description.
    }
  }
  ui_->edDescricaoNCM->setText(descricao);
  ui_->edDescricaoNCM->setCursorPosition(0);
}

void TProdutoTributacao::ObterNCMProduto(const QString &texto) {
  if (texto.trimmed().isEmpty()) return;
  if (ObterNCMResolver().Host().isEmpty()) {
    // Nowhere to ask: said in the log, as any other failure of the search.
    LogNCM << QStringLiteral("Erro ao obter NCM: ") +
                  QStringLiteral("Endereço do serviço de NCM não configurado (Banco.ini, SERVICOS, URL_NCM).");
    return;
  }
  struct Resultado {
    bool ok = false;
    QString ncm, erro;
  };
  try {
    // Off the screen's thread: the window keeps painting and the person can cancel.
    const Resultado r = ui::runWithProgress<Resultado>(
        window(), QStringLiteral("AGUARDE..."),
        [texto](ui::Progress &p) {
          p.setMessage(QStringLiteral("Buscando NCM automaticamente. Aguarde um momento..."));
          Resultado r;
          r.ok = ObterNCMResolver().Resolver(texto, r.ncm, r.erro, [&p] { return p.cancelled(); });
          return r;
        },
        true);
    if (r.ok) {
      Editar();
      produto_.FieldByName(QStringLiteral("NCM")).SetAsString(r.ncm);
      LogNCM << QStringLiteral("NCM obtido com sucesso: ") + r.ncm;
    } else {
      LogNCM << QStringLiteral("Erro ao obter NCM: ") + r.erro;
    }
  } catch (const std::exception &e) {
    LogNCM << QStringLiteral("Erro inesperado ao obter NCM: ") + QString::fromUtf8(e.what());
  }
}

void TProdutoTributacao::BuscaNCMAutomatica() {
  if (!ProdutoAberto() || !SemNCM(Campo("NCM"))) return;
  const QString descricao = Campo("DESCRICAO");
  const QString barra = Campo("CODBARRA");
  const QString caixa = Campo("COD_BARRA_ATACADO");
  if (descricao.trimmed().size() >= 5)
    ObterNCMProduto(descricao);
  else if (barra.trimmed().size() >= 8)
    ObterNCMProduto(barra);
  else if (caixa.trimmed().size() >= 8)
    ObterNCMProduto(caixa);
}

void TProdutoTributacao::verifica_ncm() {
  if (!ProdutoAberto()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (SemNCM(Campo("NCM"))) ObterNCMProduto(Campo("DESCRICAO"));
  if (SemNCM(Campo("NCM"))) ObterNCMProduto(Campo("CODBARRA"));
  if (SemNCM(Campo("NCM"))) ObterNCMProduto(Campo("COD_BARRA_ATACADO"));
  QApplication::restoreOverrideCursor();
}

void TProdutoTributacao::ReplicarTributacao() {
  if (!ProdutoAberto()) {
    ui::information(QStringLiteral("Abra ou crie um produto antes de replicar a tributação."));
    return;
  }
  if (!ui::confirmation(QStringLiteral("Replicar a tributação de outro produto para este?\nOs campos fiscais serão "
                                       "sobrescritos (identidade, preço e estoque são preservados).\nVocê poderá "
                                       "revisar antes de salvar.")))
    return;
  const int origem = EscolherProdutoOrigem() ? EscolherProdutoOrigem()(window()) : 0;
  if (origem == 0) return;
  if (origem == produto_.FieldByName(QStringLiteral("CODIGO")).AsInteger()) {
    ui::warning(QStringLiteral("Selecione um produto DIFERENTE do que está em edição."));
    return;
  }
  db::Query q(conexao_);
  q.SetSQL(QStringLiteral("SELECT * FROM PRODUTO WHERE CODIGO = :C"));
  q.ParamByName(QStringLiteral("C")).SetAsInteger(origem);
  q.Open();
  if (q.IsEmpty()) {
    ui::warning(QStringLiteral("Produto de origem não encontrado."));
    return;
  }
  Editar();
  int copiados = 0;
  for (const char *nome : kCamposTributacao) {
    db::Field *de = q.FindField(QLatin1String(nome));
    db::Field *para = produto_.FindField(QLatin1String(nome));
    if (!de || !para) continue;
    if (de->IsNull())
      para->Clear();
    else
      para->SetValue(de->Value());
    ++copiados;
  }
  q.Close();
  ui::information(QStringLiteral("Tributação replicada do produto %1 (%2 campos). Revise os dados e pressione F5 para "
                                 "salvar.")
                      .arg(origem)
                      .arg(copiados));
  AtualizarStatusFiscal();
}

void TProdutoTributacao::btnTabelaNatRecClick() {
  TfrmNatRec f(window());
  f.showModal();
}

bool TProdutoTributacao::EhServico() const {
  return Campo("SERVICO").trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 ||
         Campo("TIPO").trimmed().startsWith(QLatin1String("09"));
}

void TProdutoTributacao::AtualizaAbaServico() {
  if (!produto_.Active()) return;
  const bool servico = !produto_.IsEmpty() && EhServico();
  if (servico) {
    ui_->lblServicoStatus1->setText(QStringLiteral("Este item É um SERVIÇO."));
    ui_->lblServicoStatus1->setStyleSheet(QStringLiteral("color: #22401C; font-weight: bold;"));
    ui_->lblServicoStatus2->setText(QStringLiteral("Preencha os campos abaixo: eles alimentam a NFS-e emitida pela "
                                                   "Ordem de Serviço ou pelo emissor avulso."));
  } else {
    ui_->lblServicoStatus1->setText(QStringLiteral("Este item NÃO é serviço."));
    ui_->lblServicoStatus1->setStyleSheet(QStringLiteral("color: #2B86D7; font-weight: bold;"));
    ui_->lblServicoStatus2->setText(QStringLiteral("Para transformar em serviço: marque a opção ") + dq +
                                    QStringLiteral("Serviço") + dq +
                                    QStringLiteral(" em Complementar > Parâmetros."));
  }
  for (QWidget *w : std::initializer_list<QWidget *>{ui_->COD_SERVICO_LC116, ui_->CNAE_SERVICO, ui_->ALIQ_ISS,
                                                      ui_->NCM_NBS, ui_->edCodTribMunicipal,
                                                      ui_->btnConsultarClassificacao})
    w->setEnabled(servico);
}

int TProdutoTributacao::CodigoIBGEEmpresa() {
  db::Query q(conexao_);
  q.SetSQL(QStringLiteral("SELECT ID_CIDADE, CIDADE, UF FROM EMPRESA WHERE CODIGO = :C"));
  q.ParamByName(QStringLiteral("C")).SetAsInteger(empresa_());
  q.Open();
  if (q.IsEmpty()) return 0;
  const int id = q.FieldByName(QStringLiteral("ID_CIDADE")).AsInteger();
  const QString cidade = q.FieldByName(QStringLiteral("CIDADE")).AsString();
  const QString uf = q.FieldByName(QStringLiteral("UF")).AsString();
  q.Close();
  if (id >= 1) return id;
  return Dados ? Dados->BuscaCodigoIbge(cidade, uf) : 0;
}

void TProdutoTributacao::CarregarCodTribMunicipal() {
  ui_->edCodTribMunicipal->clear();
  if (!ProdutoAberto() || produto_.FieldByName(QStringLiteral("CODIGO")).AsInteger() <= 0) return;
  try {
    db::Query q(conexao_);
    q.SetSQL(QStringLiteral("SELECT FIRST 1 COD_TRIB_MUN FROM NFSE_SERVICO_MUN WHERE FK_PRODUTO = :P AND COD_MUN_IBGE "
                            "= :M ORDER BY CODIGO DESC"));
    q.ParamByName(QStringLiteral("P")).SetAsInteger(produto_.FieldByName(QStringLiteral("CODIGO")).AsInteger());
    q.ParamByName(QStringLiteral("M")).SetAsInteger(CodigoIBGEEmpresa());
    q.Open();
    if (!q.IsEmpty()) ui_->edCodTribMunicipal->setText(q.FieldByName(QStringLiteral("COD_TRIB_MUN")).AsString().trimmed());
    q.Close();
  } catch (const std::exception &) {
    ui_->edCodTribMunicipal->clear();
  }
}

void TProdutoTributacao::GravarClassificacaoNFSe() {
  if (!ProdutoAberto()) return;
  const int produto = produto_.FieldByName(QStringLiteral("CODIGO")).AsInteger();
  if (produto <= 0 || !EhServico()) return;
  const int municipio = CodigoIBGEEmpresa();
  if (municipio < 1)
    throw Exception(QStringLiteral("Nao foi possivel identificar o codigo IBGE do municipio da empresa para salvar a "
                                   "classificacao da NFS-e."));
  int codigo = 0;
  {
    db::Query q(conexao_);
    q.SetSQL(QStringLiteral("SELECT MAX(CODIGO) FROM NFSE_SERVICO_MUN WHERE FK_PRODUTO = :P AND COD_MUN_IBGE = :M"));
    q.ParamByName(QStringLiteral("P")).SetAsInteger(produto);
    q.ParamByName(QStringLiteral("M")).SetAsInteger(municipio);
    q.Open();
    codigo = q.Fields()[0]->AsInteger();
    q.Close();
  }
  if (codigo <= 0)
    codigo = Numerador(conexao_, QStringLiteral("NFSE_SERVICO_MUN"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {});
  db::Query g(conexao_);
  g.SetSQL(QStringLiteral("UPDATE OR INSERT INTO NFSE_SERVICO_MUN (CODIGO, FK_PRODUTO, COD_MUN_IBGE, ITEM_LC116, "
                          "COD_TRIB_MUN, COD_NBS, CNAE, ALIQ_ISS) VALUES (:CODIGO, :P, :M, :LC, :TRIB, :NBS, :CNAE, "
                          ":ISS) MATCHING (CODIGO)"));
  g.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
  g.ParamByName(QStringLiteral("P")).SetAsInteger(produto);
  g.ParamByName(QStringLiteral("M")).SetAsInteger(municipio);
  g.ParamByName(QStringLiteral("LC")).SetAsString(Campo("COD_SERVICO_LC116").trimmed());
  g.ParamByName(QStringLiteral("TRIB")).SetAsString(ui_->edCodTribMunicipal->text().trimmed());
  // The product keeps the codes as typed (with their dots and dashes); the
  // municipal row holds their digits, which is what its narrower columns fit.
  g.ParamByName(QStringLiteral("NBS")).SetAsString(SoDigitos(Campo("NCM_NBS")));
  g.ParamByName(QStringLiteral("CNAE")).SetAsString(SoDigitos(Campo("CNAE_SERVICO")));
  g.ParamByName(QStringLiteral("ISS")).SetAsFloat(produto_.FieldByName(QStringLiteral("ALIQ_ISS")).AsFloat());
  g.ExecSQL();
}

void TProdutoTributacao::btnConsultarClassificacaoClick() {
  if (!ProdutoAberto()) return;
  TClassificacaoNFSe c;
  if (!ConsultarClassificacaoNFSe(conexao_, empresa_(), CodigoIBGEEmpresa(),
                                  produto_.FieldByName(QStringLiteral("CODIGO")).AsInteger(), c, window()))
    return;
  Editar();
  produto_.FieldByName(QStringLiteral("COD_SERVICO_LC116")).SetAsString(c.LC116);
  produto_.FieldByName(QStringLiteral("CNAE_SERVICO")).SetAsString(c.CNAE);
  produto_.FieldByName(QStringLiteral("NCM_NBS")).SetAsString(c.NBS);
  if (c.AliquotaISS > 0) produto_.FieldByName(QStringLiteral("ALIQ_ISS")).SetAsFloat(c.AliquotaISS);
  ui_->edCodTribMunicipal->setText(c.CodigoTributarioMunicipal);
  ui::information(QStringLiteral("Classificacao carregada de ") + dq + c.Origem + dq +
                  QStringLiteral(". Confira os dados e grave o produto."));
}
