// Settings records (CONFIG, EMPRESA, VENDAS_PARAMETROS, SPED_CONFIG), the
// back-fill of names on older documents, and the one-line lookups of the
// central data module.
#include "dados.h"

#include "cripto.h"
#include "segredos.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"

#include <optional>
#include <vector>

namespace {

void commitSePendente(db::Connection &c) {
  if (c.InTransaction()) c.Commit();
}

struct ValorPadrao {
  const char *coluna;
  QVariant valor;
};

void preencher(db::Query &q, std::initializer_list<ValorPadrao> valores) {
  for (const ValorPadrao &v : valores) {
    db::Field &f = q.FieldByName(QString::fromLatin1(v.coluna));
    switch (v.valor.typeId()) {
    case QMetaType::Int:
      f.SetAsInteger(v.valor.toInt());
      break;
    case QMetaType::Double:
      f.SetAsFloat(v.valor.toDouble());
      break;
    default:
      f.SetAsString(v.valor.toString());
    }
  }
}

const QVariant S = QStringLiteral("S");
const QVariant N = QStringLiteral("N");

} // namespace

void TDados::CriaConsultasDeConfiguracao() {
  qrySped_Config = std::make_unique<db::Query>(*Conexao);
  qrySped_Config->SetSQL(QStringLiteral("SELECT * FROM SPED_CONFIG WHERE FK_EMPRESA = :ID"));
  qryConsulta = std::make_unique<db::Query>(*Conexao);
  qryUpdate = std::make_unique<db::Query>(*Conexao);
  qryBuscaIcms = std::make_unique<db::Query>(*Conexao);
  qryBuscaIcms->SetSQL(QStringLiteral("SELECT * FROM TABELA_ICMS WHERE ORIGEM = :ORIGEM"));

  qryConfig->OnNewRecord = [this](db::Query &q) { qryConfigNewRecord(q); };
  qryConfig->BeforePost = [this](db::Query &q) { qryConfigBeforePost(q); };
  qryConfig->BeforeDelete = [this](db::Query &q) { qryConfigBeforeDelete(q); };
  qryEmpresa->OnNewRecord = [this](db::Query &q) { qryEmpresaNewRecord(q); };
  qryEmpresa->BeforePost = [this](db::Query &q) { qryEmpresaBeforePost(q); };
  qryParametro->BeforeEdit = [this](db::Query &q) { qryParametroBeforeEdit(q); };
  qryParametro->AfterPost = [this](db::Query &q) { qryParametroAfterPost(q); };
  qryParametro->AfterDelete = [this](db::Query &q) { qryParametroAfterDelete(q); };
  qrySped_Config->OnNewRecord = [this](db::Query &q) { qrySped_ConfigNewRecord(q); };
}

void TDados::qryConfigNewRecord(db::Query &DataSet) {
  const QString pasta = programFolder();
  const auto caminho = [&](const char *resto) { return QVariant(pasta + QString::fromLatin1(resto)); };
  DataSet.FieldByName(QStringLiteral("EMPRESA"))
      .SetAsInteger(qryEmpresa->FieldByName(QStringLiteral("CODIGO")).AsInteger());
  DataSet.FieldByName(QStringLiteral("UF")).SetAsString(qryEmpresa->FieldByName(QStringLiteral("UF")).AsString());
  preencher(DataSet, {{"AMBIENTE", 1},
                      {"TIPO_EMISSAO", 4},
                      {"FORMAEMISSAO", 0},
                      {"MODELODF", 1},
                      {"VERSAODF", 3},
                      {"VERSAOQRCODE", 2},
                      {"VERSAONFE", 3},
                      {"SSL_TIPO", 5},
                      {"CRYPTLIB", QStringLiteral("3")},
                      {"HTTPLIB", QStringLiteral("2")},
                      {"XMLSIGN", QStringLiteral("4")},
                      {"ATUALIZARXML", S},
                      {"VISUALIZAERROSCHEMA", N},
                      {"RETIRARACENTOS", S},
                      {"FORMATOALERTA", QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.")},
                      {"SALVARGERAL", N},
                      {"VISUALIZAR", N},
                      {"SALVARSOAP", N},
                      {"SALVARARQUIVO", N},
                      {"LITERAL", N},
                      {"EMISSAOPATHNFE", N},
                      {"SALVARPATHEVENTO", N},
                      {"SEPARARPORMODELO", N},
                      {"EMAILSSL", N},
                      {"FAZENTREGA", N},
                      {"AJUSTARAUTO", S},
                      {"PASTAMENSAL", S},
                      {"SEPARARPORCNPJ", S},
                      {"AGUARDAR", 5},
                      {"TENTATIVAS", 5},
                      {"INTERVALO", 10},
                      {"SERIE", QStringLiteral("1")},
                      {"SERIE_NFE", 1},
                      {"PESQUISA", QStringLiteral("DESCRIÇÃO")},
                      {"CLIENTE_PADRAO", 1},
                      {"VENDEDOR_PADRAO", 1},
                      {"PATHSALVAR", caminho("NFCe/xml")},
                      {"PATHSCHEMAS", caminho("Schemas/NFe")},
                      {"PATHSCHEMAS_NFE", caminho("Schemas/NFe")},
                      {"PATHNFE", caminho("NFCe/enviadas")},
                      {"PATHCAN", caminho("NFCe/Cancelamento")},
                      {"PATHINUTI", caminho("NFCe/Inutilizacao")},
                      {"PATHEVENTO", caminho("NFCe/Evento")},
                      {"PATHPDF", caminho("NFCe/PDF")},
                      {"PATHCCE_NFE", caminho("NFE/CCe")},
                      {"PATHCAN_NFE", caminho("NFE/Cancelamento")},
                      {"PATHINUTI_NFE", caminho("NFE/Inutilizacao")},
                      {"PATHEVENTO_NFE", caminho("NFE/Evento")},
                      {"PATHPDF_NFE", caminho("NFE/PDF")},
                      {"PATHSALVARNFE", caminho("NFE/Xml")},
                      {"PATHENVIADA_NFE", caminho("NFE/enviadas")}});
}

void TDados::qryConfigBeforePost(db::Query &DataSet) {
  // Every secret of the row is sealed here, and only when this edit typed a
  // new value: an untouched field still holds the sealed text it was read with.
  // A seal that fails throws before the post, so the stored values stay.
  QStringList colunas;
  for (const QString &c : ColunasSecretasConfig())
    if (DataSet.FindField(c)) colunas << c;
  if (colunas.isEmpty()) return;
  std::optional<db::Query> gravada;
  if (DataSet.State() != db::DatasetState::Insert) {
    // The values last read from the database tell which secrets this edit typed.
    gravada.emplace(*Conexao);
    gravada->SetSQL(QStringLiteral("SELECT %1 FROM VENDAS_PARAMETROS WHERE EMPRESA = :EMPRESA").arg(colunas.join(u',')));
    gravada->ParamByName(QStringLiteral("EMPRESA"))
        .SetAsInteger(DataSet.FieldByName(QStringLiteral("EMPRESA")).AsInteger());
    gravada->Open();
  }
  for (const QString &c : colunas) {
    db::Field &campo = DataSet.FieldByName(c);
    bool digitada = !gravada || gravada->IsEmpty();
    if (!digitada) {
      const db::Field &antes = gravada->FieldByName(c);
      digitada = antes.AsString() != campo.AsString() || antes.IsNull() != campo.IsNull();
    }
    if (digitada && !campo.IsNull() && !campo.AsString().isEmpty()) campo.SetAsString(CifraSegredo(campo.AsString()));
  }
}

const QStringList &ColunasSecretasConfig() {
  static const QStringList colunas{QStringLiteral("EMAILSENHA"), QStringLiteral("PROXY_SENHA"),
                                   QStringLiteral("CODIGO_ATIVACAO"), QStringLiteral("CHAVE_ACESSO_MFE"),
                                   QStringLiteral("SENHACERTIFICADO"), QStringLiteral("TOKEN")};
  return colunas;
}

void TDados::qryConfigBeforeDelete(db::Query &) { commitSePendente(*Conexao); }

void TDados::qryEmpresaNewRecord(db::Query &DataSet) {
  DataSet.FieldByName(QStringLiteral("FUNDACAO")).SetAsDateTime(QDateTime::currentDateTime());
  preencher(DataSet, {{"ID_UF", 15},
                      {"ID_CIDADE", 1505502},
                      {"USU_CAD", 0},
                      {"USU_ATU", 0},
                      {"CRT", 1},
                      {"CFOP", QStringLiteral("5102")},
                      {"CSOSN", QStringLiteral("102")},
                      {"CST_ICMS", QStringLiteral("041")},
                      {"CST_ENTRADA", QStringLiteral("07")},
                      {"CST_SAIDA", QStringLiteral("07")},
                      {"CST_IPI", QStringLiteral("53")},
                      {"ALIQ_PIS", 0},
                      {"ALIQ_COF", 0},
                      {"ALIQ_IPI", 0},
                      {"ALIQ_ICMS", 0},
                      {"OBSFISCO",
                       QStringLiteral("I - \"DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL\"; e II - "
                                      "\"NÃO GERA DIREITO A CRÉDITO FISCAL DE ISS E DE IPI\".")},
                      {"OBS_CARNE", QStringLiteral("OBRIGADO PELA PREFERÊNCIA!")},
                      {"ID_PLANO_TRANSFERENCIA_C", 3},
                      {"ID_PLANO_TRANSFERENCIA_D", 4},
                      {"ID_CAIXA_GERAL", 1},
                      {"ID_PLANO_VENDA", 2},
                      {"ID_PLANO_TAXA_CARTAO", 8},
                      {"ID_PLANO_CONTA_DEVOLUCAO", 9},
                      {"ID_PLA_CONTA_FICHA_CLI", 10},
                      {"ID_PLANO_CONTA_RETIRADA", 11},
                      {"LIMITE_DIARIO", 1},
                      {"PRAZO_MAXIMO", 1},
                      {"N_INICIAL_NFCE", 1},
                      {"N_INICIAL_NFE", 1},
                      {"EMPRESA_PADRAO", 1},
                      {"BLOQUEAR_ESTOQUE_NEGATIVO", S},
                      {"IMP_F5", S},
                      {"IMP_F6", S},
                      {"MOSTRA_RESUMO_CAIXA", S},
                      {"USA_PDV", S},
                      {"EXIBE_RESUMO_CAIXA", S},
                      {"CHECA_ESTOQUE_FISCAL", S},
                      {"CAIXA_RAPIDO", S},
                      {"RECIBO_VIAS", N},
                      {"RECOLHE_FCP", N},
                      {"CAIXA_UNICO", N},
                      {"BLOQUEAR_PRECO", N},
                      {"ENVIAR_EMAIL_NFE", N},
                      {"LANCAR_CARTAO_CREDITO", N},
                      {"TABELA_PRECO", N},
                      {"EXCLUI_PDV", N},
                      {"DESCONTO_PROD_PROMO", N},
                      {"TRANSPORTADORA", N},
                      {"VENDA_SEMENTE", N},
                      {"INFORMAR_GTIN", N}});
}

void TDados::qryEmpresaBeforePost(db::Query &DataSet) {
  // A row without a joined city (a new one) keeps the state it has rather than losing it.
  const db::Field &uf = DataSet.FieldByName(QStringLiteral("VIRTUAL_ID_UF"));
  if (!uf.IsNull()) DataSet.FieldByName(QStringLiteral("ID_UF")).SetAsInteger(uf.AsInteger());
}

void TDados::qryParametroBeforeEdit(db::Query &DataSet) {
  ServidorAPP = DataSet.FieldByName(QStringLiteral("SERVIDOR_APP")).AsString();
  try {
    SenhaAPP = DecifraSegredo(DataSet.FieldByName(QStringLiteral("SENHA_APP")).AsString());
    DatabaseAPP = DecifraSegredo(DataSet.FieldByName(QStringLiteral("DATABASE_APP")).AsString());
    UsuarioAPP = DecifraSegredo(DataSet.FieldByName(QStringLiteral("USUARIO_APP")).AsString());
  } catch (const std::exception &) {
    SenhaAPP.clear();
    DatabaseAPP.clear();
    UsuarioAPP.clear();
  }
}

void TDados::qryParametroAfterPost(db::Query &) { commitSePendente(*Conexao); }

void TDados::qryParametroAfterDelete(db::Query &) { commitSePendente(*Conexao); }

void TDados::qrySped_ConfigNewRecord(db::Query &DataSet) {
  DataSet.FieldByName(QStringLiteral("FK_EMPRESA"))
      .SetAsInteger(qryEmpresa->FieldByName(QStringLiteral("CODIGO")).AsInteger());
  DataSet.FieldByName(QStringLiteral("FK_USUARIO")).SetAsInteger(idUsuario);
}

namespace {

// A document family whose names were added later: the master's name from its
// person, the items' description from their product.
struct Familia {
  const char *tela;
  const char *mestre, *chaveMestre, *nomeMestre, *pessoaMestre;
  const char *itens, *descricaoItem, *produtoItem;
};

const Familia Familias[] = {
    {"compra", "COMPRA", "ID", "NOME", "FORNECEDOR", "COMPRA_ITENS", "DESCRICAO", "FK_PRODUTO"},
    {"orcamento", "ORCAMENTO", "CODIGO", "CLIENTE", "FK_CLIENTE", "ORCAMENTO_ITEM", "DESCRICAO", "FK_PRODUTO"},
    {"os", "OS_MASTER", "CODIGO", "NOME", "FK_CLIENTE", "OS_DETALHE", "DISCRIMINACAO", "FK_PRODUTO"},
    {"nfe", "NFE_MASTER", "CODIGO", "NOME", "ID_CLIENTE", "NFE_DETALHE", "DESCRICAO", "ID_PRODUTO"},
};

} // namespace

void TDados::AjustaCamposNovos(const QString &tela) {
  const Familia *familia = nullptr;
  for (const Familia &f : Familias)
    if (tela == QLatin1String(f.tela)) familia = &f;
  if (!familia) return;
  // Rows are read in full before the updates, whose commits would end an open cursor.
  const auto passo = [this](const QString &select, const QString &update) {
    qryConsulta->Close();
    qryConsulta->SetSQL(select);
    qryConsulta->Open();
    std::vector<std::pair<QString, qint64>> linhas;
    for (qryConsulta->First(); !qryConsulta->Eof(); qryConsulta->Next())
      linhas.emplace_back(qryConsulta->FieldByName(QStringLiteral("NOME")).AsString(),
                          qryConsulta->FieldByName(QStringLiteral("CHAVE")).AsInt64());
    qryConsulta->Close();
    qryUpdate->Close();
    qryUpdate->SetSQL(update);
    for (const auto &[nome, chave] : linhas) {
      qryUpdate->ParamByName(QStringLiteral("NOME")).SetAsString(nome);
      qryUpdate->ParamByName(QStringLiteral("CHAVE")).SetAsInt64(chave);
      qryUpdate->ExecSQL();
      commitSePendente(*Conexao);
    }
  };
  const auto f = [](const char *s) { return QString::fromLatin1(s); };
  try {
    passo(QStringLiteral("SELECT M.%1 AS CHAVE, P.RAZAO AS NOME FROM %2 M JOIN PESSOA P ON P.CODIGO = M.%3 "
                         "WHERE M.%4 IS NULL")
              .arg(f(familia->chaveMestre), f(familia->mestre), f(familia->pessoaMestre), f(familia->nomeMestre)),
          QStringLiteral("UPDATE %1 SET %2 = :NOME WHERE %3 = :CHAVE")
              .arg(f(familia->mestre), f(familia->nomeMestre), f(familia->chaveMestre)));
    passo(
        QStringLiteral("SELECT DISTINCT I.%1 AS CHAVE, P.DESCRICAO AS NOME FROM %2 I JOIN PRODUTO P ON P.CODIGO = I.%1 "
                       "WHERE I.%3 IS NULL")
            .arg(f(familia->produtoItem), f(familia->itens), f(familia->descricaoItem)),
        QStringLiteral("UPDATE %1 SET %2 = :NOME WHERE %3 = :CHAVE AND %2 IS NULL")
            .arg(f(familia->itens), f(familia->descricaoItem), f(familia->produtoItem)));
  } catch (const std::exception &e) {
    throw Exception(QString::fromUtf8(e.what()));
  }
}
