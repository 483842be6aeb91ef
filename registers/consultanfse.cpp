#include "consultanfse.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"

#include "ui_consultanfse.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QSet>
#include <QStandardItemModel>

namespace {
const QString dq = QStringLiteral("\"");
enum ColClass { CFkProduto, CDescricao, CLC116, CCodTribMun, CCNAE, CNBS, CAliqISS, COrigem };
enum ColNBS { NNBS, NDescricao, NLC116, NCodMun, NCNAE, NOrigem };

QString Texto(db::Query &q, const char *campo) { return q.FieldByName(QLatin1String(campo)).AsString().trimmed(); }
} // namespace

TfrmConsultaNFSeBase::TfrmConsultaNFSeBase(QWidget *parent, const QList<Coluna> &colunas)
    : ui::Form(parent), colunas_(colunas), ui_(std::make_unique<Ui::FrmConsultaNFSe>()) {
  auto *corpo = new QWidget(body());
  ui_->setupUi(corpo);
  bodyLayout()->addWidget(corpo);
  modelo_ = new QStandardItemModel(this);
  ui_->grdLista->setModel(modelo_);
  ui_->grdLista->verticalHeader()->hide();
  connect(ui_->edBusca, &QLineEdit::textChanged, this, &TfrmConsultaNFSeBase::Pesquisar);
  connect(ui_->grdLista, &QAbstractItemView::doubleClicked, this, [this] { Confirmar(); });
  connect(ui_->btnUsar, &QPushButton::clicked, this, [this] { Confirmar(); });
  connect(ui_->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmConsultaNFSeBase::~TfrmConsultaNFSeBase() = default;

void TfrmConsultaNFSeBase::Mostrar() {
  modelo_->clear();
  QStringList titulos;
  for (const Coluna &c : colunas_) titulos << c.titulo;
  modelo_->setHorizontalHeaderLabels(titulos);
  for (int i : visiveis_) {
    QList<QStandardItem *> itens;
    for (int c = 0; c < colunas_.size(); ++c) itens << new QStandardItem(Exibir(c, FData.at(i).value(c)));
    modelo_->appendRow(itens);
  }
  const QFontMetrics fm = ui_->grdLista->fontMetrics();
  for (int c = 0; c < colunas_.size(); ++c) {
    ui_->grdLista->setColumnHidden(c, colunas_.at(c).largura == 0);
    // Widths are given in characters; the caption always fits.
    ui_->grdLista->setColumnWidth(c, qMax(colunas_.at(c).largura * fm.horizontalAdvance(QLatin1Char('0')),
                                          fm.horizontalAdvance(colunas_.at(c).titulo)) + 16);
  }
  ui_->grdLista->horizontalHeader()->setStretchLastSection(true);
}

void TfrmConsultaNFSeBase::Pesquisar(const QString &texto) {
  const QString busca = texto.trimmed();
  const int atual = LinhaAtual();
  visiveis_.clear();
  for (int i = 0; i < FData.size(); ++i)
    if (busca.isEmpty() || TextoBusca(FData.at(i)).contains(busca, Qt::CaseInsensitive)) visiveis_ << i;
  Mostrar();
  IrPara(visiveis_.contains(atual) ? atual : visiveis_.value(0, -1));
}

void TfrmConsultaNFSeBase::IrPara(int indice) {
  const int linha = visiveis_.indexOf(indice);
  if (linha >= 0) ui_->grdLista->setCurrentIndex(modelo_->index(linha, 1));
}

int TfrmConsultaNFSeBase::LinhasVisiveis() const { return visiveis_.size(); }

int TfrmConsultaNFSeBase::LinhaAtual() const {
  const QModelIndex i = ui_->grdLista->currentIndex();
  return i.isValid() ? visiveis_.value(i.row(), -1) : -1;
}

void TfrmConsultaNFSeBase::Confirmar() {
  if (LinhaAtual() >= 0) accept();
}

bool TfrmConsultaNFSeBase::previewKey(QObject *receiver, QKeyEvent *event) {
  if (event->type() == QEvent::KeyPress && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    if (ui_->grdLista->hasFocus() || receiver == ui_->grdLista)
      Confirmar();
    else
      ui_->grdLista->setFocus();
    return true;
  }
  return ui::Form::previewKey(receiver, event);
}

// ---- classification --------------------------------------------------------

TfrmConsultaClassificacaoNFSe::TfrmConsultaClassificacaoNFSe(QWidget *aOwner, db::Connection &aConexao, int aEmpresa,
                                                             int aMunicipioIBGE, int aProdutoAtual)
    : TfrmConsultaNFSeBase(aOwner, {{"FK_PRODUTO", "", 0},
                                    {"DESCRICAO", "Servico", 35},
                                    {"LC116", "LC116", 9},
                                    {"COD_TRIB_MUN", "Codigo municipal", 15},
                                    {"CNAE", "CNAE", 9},
                                    {"NBS", "NBS", 12},
                                    {"ALIQ_ISS", "ISS %", 7},
                                    {"ORIGEM", "Origem", 18}}),
      FConexao(aConexao), FEmpresa(aEmpresa), FMunicipioIBGE(aMunicipioIBGE), FProdutoAtual(aProdutoAtual) {
  setObjectName(QStringLiteral("frmConsultaClassificacaoNFSe"));
  setWindowTitle(QStringLiteral("Consultar classificacao de servico para NFS-e"));
  resize(980, 500);
  Tela().lblTitulo->setText(QStringLiteral("Localize uma classificacao ja configurada ou autorizada"));
  Tela().lblExplicacao->setText(QStringLiteral("A origem ") + dq + QStringLiteral("Cadastro municipal") + dq +
                                QStringLiteral(" pode ser alterada no produto. ") + dq +
                                QStringLiteral("Historico autorizado") + dq +
                                QStringLiteral(" mostra codigos que a Prefeitura ja aceitou."));
  Tela().edBusca->setPlaceholderText(QStringLiteral("Digite descricao, LC116, codigo municipal, CNAE ou NBS"));
  Tela().btnUsar->setText(QStringLiteral("ENTER | Usar codigos"));
  Carregar();
  Pesquisar(QString());
  // The product's row when it is listed; otherwise the last row loaded stays current.
  int alvo = FData.size() - 1;
  if (FProdutoAtual > 0)
    for (int i = 0; i < FData.size(); ++i)
      if (FData.at(i).at(CFkProduto).toInt() == FProdutoAtual) {
        alvo = i;
        break;
      }
  IrPara(alvo);
}

void TfrmConsultaClassificacaoNFSe::Carregar() {
  FData.clear();
  const auto linha = [this](const QString &produto, db::Query &q, const QString &origem) {
    FData.append({produto, Texto(q, "DESCRICAO"), Texto(q, "LC116"), Texto(q, "COD_TRIB_MUN"), Texto(q, "CNAE"),
                  Texto(q, "NBS"), QString::number(q.FieldByName(QStringLiteral("ALIQ_ISS")).AsFloat(), 'f', 4),
                  origem});
  };
  try {
    db::Query q(FConexao);
    q.SetSQL(QStringLiteral("SELECT P.CODIGO, P.DESCRICAO, S.ITEM_LC116 AS LC116, S.COD_TRIB_MUN, S.CNAE, "
                            "S.COD_NBS AS NBS, S.ALIQ_ISS FROM NFSE_SERVICO_MUN S JOIN PRODUTO P ON P.CODIGO = "
                            "S.FK_PRODUTO WHERE S.COD_MUN_IBGE = :MUN AND P.EMPRESA = :EMP ORDER BY P.DESCRICAO"));
    q.ParamByName(QStringLiteral("MUN")).SetAsInteger(FMunicipioIBGE);
    q.ParamByName(QStringLiteral("EMP")).SetAsInteger(FEmpresa);
    q.Open();
    for (; !q.Eof(); q.Next()) linha(Texto(q, "CODIGO"), q, QStringLiteral("Cadastro municipal"));
  } catch (const std::exception &) {
    // The products' settings are a help: the rows read so far stay.
  }
  db::Query h(FConexao);
  h.SetSQL(QStringLiteral("SELECT DISTINCT D.DESCRICAO, M.COD_SERVICO_LC116 AS LC116, M.COD_TRIB_MUN, M.CNAE, "
                          "M.COD_NBS AS NBS, M.ALIQ_ISS FROM NFSE_MASTER M JOIN NFSE_DETALHE D ON D.FK_NFSE = M.CODIGO "
                          "WHERE M.FKEMPRESA = :EMP AND M.SITUACAO = '2' AND (TRIM(COALESCE(M.COD_SERVICO_LC116, '')) "
                          "<> '' OR TRIM(COALESCE(M.COD_TRIB_MUN, '')) <> '') ORDER BY D.DESCRICAO"));
  h.ParamByName(QStringLiteral("EMP")).SetAsInteger(FEmpresa);
  h.Open();
  for (; !h.Eof(); h.Next()) linha(QStringLiteral("0"), h, QStringLiteral("Historico autorizado"));
  if (FConexao.InTransaction()) FConexao.Commit();
}

QString TfrmConsultaClassificacaoNFSe::TextoBusca(const QStringList &l) const {
  return QStringList{l.at(CDescricao), l.at(CLC116), l.at(CCodTribMun), l.at(CCNAE), l.at(CNBS), l.at(COrigem)}.join(
      QLatin1Char(' '));
}

QString TfrmConsultaClassificacaoNFSe::Exibir(int coluna, const QString &valor) const {
  return coluna == CAliqISS ? QString::number(valor.toDouble(), 'f', 4) : valor;
}

bool TfrmConsultaClassificacaoNFSe::ObterSelecionado(TClassificacaoNFSe &o) const {
  const int i = LinhaAtual();
  if (FData.isEmpty() || i < 0) return false;
  const QStringList &l = FData.at(i);
  o.Produto = l.at(CFkProduto).toInt();
  o.Descricao = l.at(CDescricao);
  o.LC116 = l.at(CLC116);
  o.CodigoTributarioMunicipal = l.at(CCodTribMun);
  o.CNAE = l.at(CCNAE);
  o.NBS = l.at(CNBS);
  o.AliquotaISS = l.at(CAliqISS).toDouble();
  o.Origem = l.at(COrigem);
  return true;
}

bool ConsultarClassificacaoNFSe(db::Connection &conexao, int empresa, int municipioIBGE, int produtoAtual,
                                TClassificacaoNFSe &classificacao, QWidget *parent) {
  classificacao = TClassificacaoNFSe();
  TfrmConsultaClassificacaoNFSe f(parent, conexao, empresa, municipioIBGE, produtoAtual);
  if (f.showModal() != QDialog::Accepted) return false;
  return f.ObterSelecionado(classificacao);
}

// ---- NBS -------------------------------------------------------------------

TfrmConsultaNBSNFSe::TfrmConsultaNBSNFSe(QWidget *aOwner, db::Connection &aConexao, int aEmpresa, int aMunicipio,
                                         const QString &aLC, const QString &aCodMun, const QString &aCNAE,
                                         const QString &aNBSAtual)
    : TfrmConsultaNFSeBase(aOwner, {{"NBS", "NBS", 12},
                                    {"DESCRICAO", "Servico / referencia", 38},
                                    {"LC116", "LC116", 8},
                                    {"COD_MUN", "Codigo municipal", 12},
                                    {"CNAE", "CNAE", 9},
                                    {"ORIGEM", "Origem", 20}}),
      FConexao(aConexao), FEmpresa(aEmpresa), FMunicipio(aMunicipio), FLC116(aLC.trimmed()),
      FCodigoMunicipal(aCodMun.trimmed()), FCNAE(aCNAE.trimmed()) {
  setObjectName(QStringLiteral("frmConsultaNBSNFSe"));
  setWindowTitle(QStringLiteral("Pesquisa assistida de NBS"));
  resize(920, 520);
  Tela().lblTitulo->setText(QStringLiteral("Localize o NBS por codigo ou descricao do servico"));
  Tela().lblExplicacao->setText(
      QStringLiteral("As primeiras opcoes cruzam o municipio, LC116, codigo municipal e CNAE com cadastros ou notas ja "
                     "autorizadas. A tabela tributaria completa aparece como apoio; confirme o servico real."));
  Tela().edBusca->setPlaceholderText(QStringLiteral("Digite o codigo NBS ou palavras da descricao"));
  Tela().btnUsar->setText(QStringLiteral("ENTER | Usar NBS"));
  Carregar();
  Pesquisar(QString());
  int alvo = FData.size() - 1;
  const QString atual = aNBSAtual.trimmed();
  if (!atual.isEmpty())
    for (int i = 0; i < FData.size(); ++i)
      if (FData.at(i).at(NNBS) == atual) {
        alvo = i;
        break;
      }
  IrPara(alvo);
}

void TfrmConsultaNBSNFSe::Adicionar(const QString &nbs, const QString &descricao, const QString &lc,
                                    const QString &codMun, const QString &cnae, const QString &origem) {
  const QString codigo = nbs.trimmed();
  if (codigo.isEmpty()) return;
  for (const QStringList &l : FData)
    if (l.at(NNBS) == codigo) return;
  FData.append({codigo, descricao.trimmed(), lc.trimmed(), codMun.trimmed(), cnae.trimmed(), origem});
}

void TfrmConsultaNBSNFSe::Carregar() {
  FData.clear();
  try {
    db::Query q(FConexao);
    q.SetSQL(QStringLiteral("SELECT NBS, DESCRICAO, ITEM_LC116, COD_TRIB_MUN, CNAE FROM NFSE_NBS_MAPA WHERE FKEMPRESA = "
                            ":EMP AND (ATIVO = 'S' OR ATIVO IS NULL OR TRIM(ATIVO) = '') ORDER BY ULTIMO_USO DESC, "
                            "VEZES_USADO DESC"));
    q.ParamByName(QStringLiteral("EMP")).SetAsInteger(FEmpresa);
    q.Open();
    for (; !q.Eof(); q.Next()) {
      const bool mesma = Texto(q, "ITEM_LC116") == FLC116 && Texto(q, "COD_TRIB_MUN") == FCodigoMunicipal &&
                         Texto(q, "CNAE") == FCNAE;
      Adicionar(Texto(q, "NBS"), Texto(q, "DESCRICAO"), Texto(q, "ITEM_LC116"), Texto(q, "COD_TRIB_MUN"),
                Texto(q, "CNAE"),
                mesma ? QStringLiteral("Combinacao ja autorizada") : QStringLiteral("Historico aprendido"));
    }
  } catch (const std::exception &) {
    // The learned map is a help: the rows read so far stay.
  }
  db::Query p(FConexao);
  p.SetSQL(QStringLiteral("SELECT S.COD_NBS, P.DESCRICAO, S.ITEM_LC116, S.COD_TRIB_MUN, S.CNAE FROM NFSE_SERVICO_MUN S "
                          "JOIN PRODUTO P ON P.CODIGO = S.FK_PRODUTO WHERE S.COD_MUN_IBGE = :MUN AND P.EMPRESA = :EMP "
                          "AND TRIM(COALESCE(S.COD_NBS, '')) <> '' ORDER BY P.DESCRICAO"));
  p.ParamByName(QStringLiteral("MUN")).SetAsInteger(FMunicipio);
  p.ParamByName(QStringLiteral("EMP")).SetAsInteger(FEmpresa);
  p.Open();
  for (; !p.Eof(); p.Next())
    Adicionar(Texto(p, "COD_NBS"), Texto(p, "DESCRICAO"), Texto(p, "ITEM_LC116"), Texto(p, "COD_TRIB_MUN"),
              Texto(p, "CNAE"), QStringLiteral("Cadastro do servico"));
  db::Query n(FConexao);
  n.SetSQL(QStringLiteral("SELECT DISTINCT M.COD_NBS, D.DESCRICAO, M.COD_SERVICO_LC116, M.COD_TRIB_MUN, M.CNAE FROM "
                          "NFSE_MASTER M JOIN NFSE_DETALHE D ON D.FK_NFSE = M.CODIGO WHERE M.FKEMPRESA = :EMP AND "
                          "M.SITUACAO = '2' AND TRIM(COALESCE(M.COD_NBS, '')) <> '' ORDER BY D.DESCRICAO"));
  n.ParamByName(QStringLiteral("EMP")).SetAsInteger(FEmpresa);
  n.Open();
  for (; !n.Eof(); n.Next())
    Adicionar(Texto(n, "COD_NBS"), Texto(n, "DESCRICAO"), Texto(n, "COD_SERVICO_LC116"), Texto(n, "COD_TRIB_MUN"),
              Texto(n, "CNAE"), QStringLiteral("NFS-e autorizada"));
  db::Query t(FConexao);
  t.SetSQL(QStringLiteral("SELECT NBS, DESCRICAO FROM NFSE_NBS_INDOP ORDER BY NBS"));
  t.Open();
  for (; !t.Eof(); t.Next()) {
    const QString d = Texto(t, "DESCRICAO");
    Adicionar(Texto(t, "NBS"), d.isEmpty() ? QStringLiteral("Descricao NBS nao cadastrada") : d, {}, {}, {},
              QStringLiteral("Tabela NBS/IBS-CBS"));
  }
  if (FConexao.InTransaction()) FConexao.Commit();
}

QString TfrmConsultaNBSNFSe::TextoBusca(const QStringList &l) const { return l.join(QLatin1Char(' ')); }

QString TfrmConsultaNBSNFSe::NBSSelecionado() const {
  const int i = LinhaAtual();
  return i >= 0 ? FData.at(i).at(NNBS).trimmed() : QString();
}

bool ConsultarNBSNFSe(db::Connection &conexao, int empresa, int municipio, QString &nbs, const QString &nbsAtual,
                      const QString &cnae, const QString &codigoMunicipal, const QString &lc116, QWidget *parent) {
  nbs.clear();
  TfrmConsultaNBSNFSe f(parent, conexao, empresa, municipio, lc116, codigoMunicipal, cnae, nbsAtual);
  if (f.showModal() != QDialog::Accepted) return false;
  nbs = f.NBSSelecionado();
  return !nbs.isEmpty();
}
