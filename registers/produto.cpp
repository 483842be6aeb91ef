#include "produto.h"

#include "core/numerador.h"
#include "core/produtos.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QDate>
#include <memory>

namespace {

const char *const kNumericos[] = {"ALIQ_ICM",
                                  "ALIQ_PIS",
                                  "ALIQ_COF",
                                  "ALIQ_IPI",
                                  "ALIQ_ICMS_EXTERNO",
                                  "REDUCAO_BASE",
                                  "MVA",
                                  "MVA_NORMAL",
                                  "FCP",
                                  "ORIGEM",
                                  "ALIQ_DESON",
                                  "ICMS_DIFERIDO",
                                  "PERC_CUSTO",
                                  "PR_CUSTO",
                                  "PR_CUSTO2",
                                  "PR_CUSTO_ANTERIOR",
                                  "PR_VENDA_ANTERIOR",
                                  "PR_VENDA_PRAZO",
                                  "PRECO_ATACADO",
                                  "QTD_ATACADO",
                                  "PRECO_PROMO_VAREJO",
                                  "PRECO_PROMO_ATACADO",
                                  "QTD_MIN",
                                  "QTD_ATUAL",
                                  "ESTOQUE_INICIAL",
                                  "E_MEDIO",
                                  "COMISSAO",
                                  "DESCONTO",
                                  "PESO",
                                  "PESO_LIQ",
                                  "PESO_L",
                                  "PESO_B",
                                  "ULT_COMPRA",
                                  "ULT_COMPRA_ANTERIOR",
                                  "MARGEM",
                                  "ALIQ_IBS_UF",
                                  "ALIQ_IBS_MUN",
                                  "ALIQ_CBS",
                                  "ALIQ_IS",
                                  "RED_IBS_PERC",
                                  "DIF_IBS_PERC",
                                  "CRED_PRES_CBS_PERC",
                                  "CRED_PRES_IBS_PERC",
                                  "ALIQ_MONOFASICA_IBS_UF",
                                  "ALIQ_MONOFASICA_IBS_MUN",
                                  "ALIQ_MONOFASICA_CBS",
                                  "PERC_RED_ALIQ_IBS",
                                  "PERC_RED_ALIQ_CBS",
                                  "FATOR_CONV_TRIBUTAVEL",
                                  "AD_REM_IBS_UF",
                                  "AD_REM_IBS_MUN",
                                  "AD_REM_CBS",
                                  "QTD_BC_MONO"};

const char *const kTextos[] = {"CSTICMS",
                               "CSOSN",
                               "CSTE",
                               "CSTS",
                               "CSTIPI",
                               "CST_EXTERNO",
                               "CSOSN_EXTERNO",
                               "CFOP",
                               "CEST",
                               "CST_IBS_CBS",
                               "CST_IS",
                               "CCLASSTRIB",
                               "NCM",
                               "NCM_NBS",
                               "COD_BENEFICIO",
                               "COD_ENQ_IPI",
                               "NAT_REC_PIS",
                               "NAT_REC_COFINS",
                               "TIPO_TRIBUTACAO",
                               "SITUACAO_TRIBUTARIA",
                               "IND_MONOFASICO_IBSCBS",
                               "CST_IBSCBS_MONO",
                               "IND_BEM_CAPITAL",
                               "CST_IBS_DEVOL",
                               "CFOP_DEVOLUCAO",
                               "CST_IBS_EXTERIOR",
                               "UNIDADE_TRIBUTAVEL",
                               "IND_FUNDO_ESTABILIZACAO"};

db::Field &campo(db::Query &q, const char *nome) { return q.FieldByName(QLatin1String(nome)); }

int novoCodigo(db::Query &q) {
  return Numerador(q.GetConnection(), QStringLiteral("PRODUTO"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {});
}

} // namespace

void ProdutoNovoRegistro(db::Query &qry, int empresa) {
  campo(qry, "CODIGO").SetAsInteger(novoCodigo(qry));
  for (const char *f : {"ATIVO", "EFISCAL"})
    campo(qry, f).SetAsString(QStringLiteral("S"));
  for (const char *f : {"REMEDIO", "COMPOSICAO", "PAGA_COMISSAO", "GRADE", "CONTROLA_ESTOQUE_GRADE", "USA_TAB_PRECO",
                        "COMBUSTIVEL", "SERVICO", "PRECO_VARIAVEL", "USA_IMEI", "CONTROLA_LOTE"})
    campo(qry, f).SetAsString(QStringLiteral("N"));
  for (const char *f : {"TEMPO_ESPERA", "ORIGEM", "ULT_COMPRA", "ULT_COMPRA_ANTERIOR"})
    campo(qry, f).SetAsInteger(0);
  for (const char *f : {"PR_VENDA", "PR_CUSTO", "E_MEDIO", "MARGEM", "QTD_ATUAL", "QTD_ATACADO", "PR_CUSTO_ANTERIOR",
                        "PR_VENDA_ANTERIOR", "PRECO_ATACADO", "COMISSAO", "DESCONTO"})
    campo(qry, f).SetAsFloat(0);
  campo(qry, "QTD_MIN").SetAsFloat(1);
  campo(qry, "NCM").SetAsString(QStringLiteral("00000000"));
  campo(qry, "EMPRESA").SetAsInteger(empresa);
  campo(qry, "CEST").SetAsString(QString());
  campo(qry, "MEDIDAS").SetAsString(QString());
  campo(qry, "COR").SetAsString(QStringLiteral("DIVERSAS"));
  campo(qry, "DT_CADASTRO").SetAsDate(QDate::currentDate());
  campo(qry, "TIPO").SetAsString(QStringLiteral("00-MERCADORIA PARA REVENDA"));

  db::Query e(qry.GetConnection(), &qry.GetTransaction());
  e.SetSQL(QStringLiteral("SELECT CFOP, CST_ICMS, CSOSN, CST_ENTRADA, CST_SAIDA, CST_IPI, ALIQ_ICMS, ALIQ_PIS, "
                          "ALIQ_COF, ALIQ_IPI, CFOP_EXTERNO, CST_EXTERNO, CSOSN_EXTERNO, ALIQ_ICMS_EXTERNO, AUTOPECAS "
                          "FROM EMPRESA WHERE CODIGO = :E"));
  e.ParamByName(QStringLiteral("E")).SetAsInteger(empresa);
  e.Open();
  if (e.IsEmpty()) return;
  const struct {
    const char *produto, *empresa;
    bool numero;
  } padroes[] = {{"CFOP", "CFOP", false},
                 {"CSTICMS", "CST_ICMS", false},
                 {"CSOSN", "CSOSN", false},
                 {"CSTE", "CST_ENTRADA", false},
                 {"CSTS", "CST_SAIDA", false},
                 {"CSTIPI", "CST_IPI", false},
                 {"ALIQ_ICM", "ALIQ_ICMS", true},
                 {"ALIQ_PIS", "ALIQ_PIS", true},
                 {"ALIQ_COF", "ALIQ_COF", true},
                 {"ALIQ_IPI", "ALIQ_IPI", true},
                 {"CST_EXTERNO", "CST_EXTERNO", false},
                 {"CSOSN_EXTERNO", "CSOSN_EXTERNO", false},
                 {"ALIQ_ICMS_EXTERNO", "ALIQ_ICMS_EXTERNO", true}};
  for (const auto &p : padroes) {
    const db::Field &origem = campo(e, p.empresa);
    if (origem.IsNull())
      campo(qry, p.produto).Clear();
    else if (p.numero)
      campo(qry, p.produto).SetAsFloat(origem.AsFloat());
    else
      campo(qry, p.produto).SetAsString(origem.AsString().trimmed());
  }
  // CFOP_EXTERNO is a number on the product and text on the company.
  bool ok = false;
  const int cfopExterno = campo(e, "CFOP_EXTERNO").AsString().trimmed().toInt(&ok);
  if (ok)
    campo(qry, "CFOP_EXTERNO").SetAsInteger(cfopExterno);
  else
    campo(qry, "CFOP_EXTERNO").Clear();

  const QString segmento = campo(e, "AUTOPECAS").AsString().trimmed();
  if (segmento == QLatin1String("Calcados e Confeccao") || segmento == QLatin1String("Bazar/Armarinhos") ||
      segmento == QLatin1String("Caca e Pesca"))
    campo(qry, "GRADE").SetAsString(QStringLiteral("S"));
  if (segmento == QLatin1String("Mercado/Mercearia") || segmento == QLatin1String("Sitios e Fazendas") ||
      segmento == QLatin1String("veterinaria"))
    campo(qry, "CONTROLA_LOTE").SetAsString(QStringLiteral("S"));
  if (segmento == QLatin1String("Restaurante/Lanchonete")) {
    campo(qry, "CONTROLA_LOTE").SetAsString(QStringLiteral("S"));
    campo(qry, "COMPOSICAO").SetAsString(QStringLiteral("S"));
  }
}

void NormalizaProduto(db::Query &qry, const QString &tipoAoEditar) {
  const bool novo = qry.State() == db::DatasetState::Insert;
  const QString tipo = campo(qry, "TIPO").AsString();
  if (novo || tipo != tipoAoEditar)
    campo(qry, "SERVICO")
        .SetAsString(tipo.trimmed().startsWith(QLatin1String("09")) ? QStringLiteral("S") : QStringLiteral("N"));
  if (novo) {
    if (campo(qry, "CODIGO").IsNull() || campo(qry, "CODIGO").AsInteger() == 0)
      campo(qry, "CODIGO").SetAsInteger(novoCodigo(qry));
    if (campo(qry, "ESTOQUE_INICIAL").IsNull())
      campo(qry, "QTD_ATUAL").SetAsFloat(0);
    else
      campo(qry, "QTD_ATUAL").SetAsFloat(campo(qry, "ESTOQUE_INICIAL").AsFloat());
  }
  if (campo(qry, "CODBARRA").AsString().trimmed().isEmpty())
    campo(qry, "CODBARRA").SetAsString(QStringLiteral("SEM GTIN"));
  if (campo(qry, "REFERENCIA").AsString().trimmed().isEmpty())
    campo(qry, "REFERENCIA").SetAsString(campo(qry, "CODIGO").AsString());
  for (const char *f : kNumericos)
    if (campo(qry, f).IsNull()) campo(qry, f).SetAsFloat(0);
  for (const char *f : kTextos)
    if (campo(qry, f).IsNull()) campo(qry, f).SetAsString(QString());
  const double custo = campo(qry, "PR_CUSTO").AsFloat();
  if (custo > 0) {
    const double custo2 = R2(custo + campo(qry, "PERC_CUSTO").AsFloat() * custo / 100);
    campo(qry, "PR_CUSTO2").SetAsFloat(custo2);
    if (campo(qry, "PR_VENDA").IsNull() || campo(qry, "PR_VENDA").AsFloat() == 0)
      campo(qry, "PR_VENDA").SetAsFloat(R2(custo2 + campo(qry, "MARGEM").AsFloat() / 100 * custo2));
  }
}

void LigaEventosProduto(db::Query &qry, std::function<int()> empresa) {
  auto tipo = std::make_shared<QString>();
  qry.OnNewRecord = [empresa](db::Query &q) { ProdutoNovoRegistro(q, empresa ? empresa() : 0); };
  qry.AfterEdit = [tipo](db::Query &q) { *tipo = q.FieldByName(QStringLiteral("TIPO")).AsString(); };
  qry.BeforePost = [tipo](db::Query &q) { NormalizaProduto(q, *tipo); };
}
