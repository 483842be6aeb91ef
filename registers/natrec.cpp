#include "natrec.h"

#include "ui_natrec.h"

#include <QPushButton>

namespace {

struct GrupoNatRec {
  const char *cst, *tabela, *titulo;
  QList<QPair<const char *, const char *>> exemplos;
};

} // namespace

QString TextoTabelaNatRec() {
  const QList<GrupoNatRec> grupos = {
      {"04", "4.3.10", "Receita Monofasica",
       {{"101", "Gasolinas"}, {"102", "Oleo diesel"}, {"103", "GLP"}, {"201", "Produtos farmaceuticos"},
        {"301", "Cervejas frias"}, {"302", "Demais bebidas frias"}, {"401", "Autopecas"}, {"501", "Pneus novos"}}},
      {"06", "4.3.13", "Receita com Aliquota Zero",
       {{"101", "Adubos e fertilizantes"}, {"102", "Defensivos agropecuarios"}, {"103", "Sementes e mudas"},
        {"201", "Livros, jornais e periodicos"}, {"301", "Aeronaves e suas partes"},
        {"401", "Produtos da cesta basica"}}},
      {"07", "4.3.14", "Receita Isenta",
       {{"101", "Vendas para Zona Franca de Manaus"}, {"102", "Vendas para Areas de Livre Comercio"},
        {"999", "Demais isencoes"}}},
      {"08", "4.3.15", "Receita Sem Incidencia",
       {{"101", "Exportacao direta de mercadorias"}, {"102", "Vendas a Empresa Comercial Exportadora"},
        {"999", "Demais sem incidencia"}}},
      {"09", "4.3.16", "Receita com Suspensao",
       {{"101", "Insumos agropecuarios (Lei 10.925/04)"}, {"102", "Materia-prima/embalagem para industria"},
        {"999", "Demais com suspensao"}}},
  };
  const int l1 = 5, l2 = 10, l3 = 58;
  const auto celula = [](const QString &t, int n) -> QString { return QLatin1Char(' ') + t.leftJustified(n - 1) + QLatin1Char('|'); };
  const QString separador = QLatin1Char('+') + QString(l1, QLatin1Char('-')) + QLatin1Char('+') +
                            QString(l2, QLatin1Char('-')) + QLatin1Char('+') + QString(l3, QLatin1Char('-')) +
                            QLatin1Char('+');
  QStringList t;
  t << QStringLiteral("Tabela de Codigos NAT_REC (Natureza da Receita)")
    << QStringLiteral("Guia Pratico EFD-Contribuicoes - Tabelas 4.3.10 a 4.3.16") << QString() << separador
    << QLatin1Char('|') + celula(QStringLiteral("CST"), l1) + celula(QStringLiteral("Tab. Of."), l2) +
           celula(QStringLiteral("Exemplos de NAT_REC"), l3)
    << separador;
  for (const GrupoNatRec &g : grupos) {
    t << QLatin1Char('|') + celula(QLatin1String(g.cst), l1) + celula(QLatin1String(g.tabela), l2) +
             celula(QLatin1String(g.titulo), l3);
    for (const auto &e : g.exemplos)
      t << QLatin1Char('|') + celula(QString(), l1) + celula(QString(), l2) +
               celula(QLatin1String(e.first) + QStringLiteral(" = ") + QLatin1String(e.second), l3);
    t << separador;
  }
  t << QString() << QStringLiteral("OBSERVACOES:")
    << QStringLiteral("- Tabela parcial: a lista oficial completa esta no Guia Pratico da EFD-Contribuicoes, no site "
                      "da Receita Federal.")
    << QStringLiteral("- 999 e o codigo generico aceito quando nenhum codigo especifico se aplica.")
    << QStringLiteral("- Para CST 01, 02 e 05 a natureza da receita nao se aplica.")
    << QStringLiteral("- Em branco no produto, a geracao do SPED usa o padrao por CST da tabela SPED_NAT_REC_PADRAO.")
    << QStringLiteral("- Preencha apenas para produtos de categoria especifica (ex.: cerveja 301, autopecas 401).");
  return t.join(QLatin1Char('\n'));
}

TfrmNatRec::TfrmNatRec(QWidget *parent) : ui::Form(parent), ui(std::make_unique<Ui::FrmNatRec>()) {
  setObjectName(QStringLiteral("frmNatRec"));
  setWindowTitle(QStringLiteral("Tabela de Codigos NAT_REC - SPED Contribuicoes"));
  setSizeGripEnabled(true);
  auto *corpo = new QWidget(body());
  ui->setupUi(corpo);
  bodyLayout()->addWidget(corpo);
  resize(720, 460);
  ui->memTabela->setPlainText(TextoTabelaNatRec());
  connect(ui->btnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmNatRec::~TfrmNatRec() = default;
