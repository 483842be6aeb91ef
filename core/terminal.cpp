#include "terminal.h"

#include "tef.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exception.h"
#include "platform/ui/messages.h"
#include "platform/ui/progress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

namespace {

bool sim(db::Query &q, const char *campo) {
  return q.FieldByName(QLatin1String(campo)).AsString() == QLatin1String("S");
}
QString texto(db::Query &q, const char *campo) { return q.FieldByName(QLatin1String(campo)).AsString(); }
int inteiro(db::Query &q, const char *campo) { return q.FieldByName(QLatin1String(campo)).AsInteger(); }

} // namespace

QString GetLocalIP() {
  const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
  for (const QHostAddress &a : info.addresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol) return a.toString().trimmed();
  return {};
}

QString EnderecoIPDaEstacao() {
  for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
    if (!i.flags().testFlag(QNetworkInterface::IsUp) || i.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
    for (const QNetworkAddressEntry &e : i.addressEntries())
      if (e.ip().protocol() == QAbstractSocket::IPv4Protocol) return e.ip().toString();
  }
  return QStringLiteral("127.0.0.1");
}

QString NomeDoPrograma() {
  const QString arquivo = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  const qsizetype ponto = arquivo.indexOf(QLatin1Char('.'));
  return ponto < 0 ? arquivo : arquivo.left(ponto);
}

void PreparaQryTerminal(db::Query &qryTerminal, std::function<std::optional<int>()> empresaAtual) {
  qryTerminal.SetSQL(QStringLiteral("SELECT * FROM VENDAS_TERMINAIS WHERE NOME = :NOME ORDER BY NOME"));
  qryTerminal.SetUpdateTable(QStringLiteral("VENDAS_TERMINAIS"));
  qryTerminal.OnNewRecord = [empresaAtual = std::move(empresaAtual)](db::Query &q) {
    qryTerminalNewRecord(q, empresaAtual ? empresaAtual() : std::nullopt);
  };
}

void qryTerminalNewRecord(db::Query &q, std::optional<int> empresa) {
  if (empresa) q.FieldByName(QStringLiteral("EMPRESA")).SetAsInteger(*empresa);
  for (const char *margem : {"MARGEM_ESQUERDA", "MARGEM_DIREITA", "MARGEM_INFERIOR", "MARGEM_SUPERIOR"})
    q.FieldByName(QLatin1String(margem)).SetAsCurrency(Currency::fromRaw(7000));
  q.FieldByName(QStringLiteral("LARGURA_BOBINA")).SetAsInteger(302);
  q.FieldByName(QStringLiteral("TAMANHO_FONTE")).SetAsInteger(8);
  q.FieldByName(QStringLiteral("LINHAS_ENTRE_CUPOM")).SetAsString(QStringLiteral("5"));
  q.FieldByName(QStringLiteral("ESPACO_ENTRE_LINHAS")).SetAsString(QStringLiteral("0"));
}

void CriaTerminal(db::Query &q, const TEstacao &estacao) {
  const QDate hoje = estacao.agora.date();
  q.Close();
  q.ParamByName(QStringLiteral("NOME")).SetAsString(estacao.nome);
  q.Open();
  if (q.Locate(QStringLiteral("NOME"), estacao.nome)) {
    // A row that already says all this is left alone: the usual start writes nothing.
    const bool ip =
        q.FieldByName(QStringLiteral("IP")).IsNull() || q.FieldByName(QStringLiteral("IP")).AsString() != estacao.ip;
    const bool programa = q.FieldByName(QStringLiteral("TARVENDO")).IsNull();
    const db::Field &dataAtual = q.FieldByName(QStringLiteral("DATA_SISTEMA"));
    const bool data = dataAtual.IsNull() || dataAtual.AsDate() < hoje;
    if (ip || programa || data) {
      q.Edit();
      if (ip) q.FieldByName(QStringLiteral("IP")).SetAsString(estacao.ip);
      if (programa) q.FieldByName(QStringLiteral("TARVENDO")).SetAsString(estacao.programa);
      if (data) q.FieldByName(QStringLiteral("DATA_SISTEMA")).SetAsDate(hoje);
      q.Post();
    }
  } else {
    q.Append();
    const auto s = [&](const char *campo, const QString &v) { q.FieldByName(QLatin1String(campo)).SetAsString(v); };
    const auto i = [&](const char *campo, int v) { q.FieldByName(QLatin1String(campo)).SetAsInteger(v); };
    s("NOME", estacao.nome);
    s("IP", estacao.ip);
    s("FLAG", QStringLiteral("P"));
    s("IMPRIME", QStringLiteral("S"));
    s("USAGAVETA", QStringLiteral("N"));
    s("EH_CAIXA", QStringLiteral("S"));
    s("SERIE", QStringLiteral("1"));
    i("NVIAS", 1);
    i("VERSAO", 1);
    i("NUMERACAO_INICIAL", 1);
    s("TIPOIMPRESSORA", QStringLiteral("1"));
    s("MODELO", QStringLiteral("ELGIN"));
    s("PORTA", QStringLiteral("COM2"));
    i("VELOCIDADE", 115200);
    i("COLUNAS", 42);
    i("L1", 32);
    i("L2", 32);
    i("L3", 1);
    i("L4", 1);
    q.FieldByName(QStringLiteral("DATA_VERSAO")).SetAsDateTime(estacao.agora);
    q.FieldByName(QStringLiteral("DATA_SISTEMA")).SetAsDate(hoje);
    q.Post();
  }
  if (q.GetTransaction().InTransaction()) q.GetTransaction().Commit();
  q.Refresh();
}

bool AbreTerminal(db::Query &qryTerminal, const QString &nome) {
  return qryTerminal.Active() && qryTerminal.Locate(QStringLiteral("NOME"), nome);
}

QString TipoPDV(db::Query &q) {
  if (sim(q, "DELIVERY")) return QStringLiteral("DELIVERY");
  if (sim(q, "RESTAURANTE")) return QStringLiteral("RESTAURANTE");
  return QStringLiteral("PDV");
}

void AtualizaTerminal(db::Connection &conexao, const QString &nome, int idEmpresa) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("UPDATE VENDAS_TERMINAIS SET EMPRESA_ATIVA=:EMPRESA WHERE NOME=:NOME"));
  q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(idEmpresa);
  q.ParamByName(QStringLiteral("NOME")).SetAsString(nome);
  q.ExecSQL();
  if (conexao.InTransaction()) conexao.Commit();
}

int LimpaTerminais(db::Connection &conexao, const QString &nome) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("DELETE FROM VENDAS_TERMINAIS WHERE NOME = :NOME AND NOT EXISTS (SELECT 1 FROM EMPRESA)"));
  q.ParamByName(QStringLiteral("NOME")).SetAsString(nome);
  const int apagadas = int(q.ExecSQL());
  if (conexao.InTransaction()) conexao.Commit();
  return apagadas;
}

void LimpaTEF(db::Connection &conexao, const QString &NSU) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral(
      "UPDATE VENDAS_FPG SET NSU=null, INDICE=null, REDE=null, REDECNPJ=null, FEZ_TEF='N' WHERE NSU=:ID"));
  q.ParamByName(QStringLiteral("ID")).SetAsString(NSU);
  q.ExecSQL();
  if (conexao.InTransaction()) conexao.Commit();
}

TConfiguracaoTEF ConfiguracaoTEF(db::Query &t, db::Query &parametro, db::Query &empresa) {
  TConfiguracaoTEF c;
  c.Log = texto(t, "TEF_LOG");
  c.AutoAtendimento = sim(t, "TEF_TERMINAL_AUTOATENDIMENTO");
  c.ImprimirViaReduzida = sim(t, "TEF_VIA_REDUZIDA");
  c.ConfirmarAutomaticamente = sim(t, "TEF_CONFIRMA_TRANS_AUTO");
  c.SuportaDesconto = sim(t, "TEF_SUPORTA_DESCONTO");
  c.SuportaSaque = sim(t, "TEF_SUPORTA_SAQUE");
  c.SwhRazaoSocial = texto(parametro, "EMPRESA");
  c.SwhCNPJ = texto(parametro, "CNPJ");
  c.AplicacaoNome = texto(t, "TEF_APLICACAO");
  c.AplicacaoVersao = texto(t, "TEF_VERSAO");
  c.EstRazaoSocial = texto(empresa, "RAZAO");
  c.EstCNPJ = texto(empresa, "CNPJ");
  c.TermCodEmpresa = texto(empresa, "CODIGO");
  c.TermCodFilial = texto(empresa, "CODIGO");
  c.TermCodTerminal = texto(t, "TEF_REGISTRO");
  c.TermPortaPinPad = QStringLiteral("AUTO");
  c.TermServidor = texto(t, "TEF_SERVIDOR_PROD");
  c.QRCodeItemIndex = inteiro(t, "TEF_QRCODE");
  c.ImprimeViaItemIndex = inteiro(t, "TEF_VIA_CLIENTE");
  c.TratamentoPendenteItemIndex = inteiro(t, "TEF_TRANSACAO_PENDENTE");
  c.TratamentoInicializacaoItemIndex = inteiro(t, "TEF_PENDENCIA_INICIALIZACAO");
  return c;
}

bool InicializaTef(db::Query &qryTerminal, db::Query &qryParametro, db::Query &qryEmpresa) {
  if (FrmTef && FrmTef->Iniciado()) return true;
  try {
    if (!FrmTef) FrmTef = CriaFrmTef();
    FrmTef->ConfigurarTEF(ConfiguracaoTEF(qryTerminal, qryParametro, qryEmpresa));
    ui::ProgressWindow status(nullptr, QStringLiteral("Aguarde..."));
    status.setMessage(QStringLiteral("Aguarde, Iniciando o TEF... "));
    status.show();
    FrmTef->AtivarTEF(inteiro(qryTerminal, "TEF_GERENCIADOR"));
    return true;
  } catch (const std::exception &e) {
    const auto *ex = dynamic_cast<const Exception *>(&e);
    ui::error(QStringLiteral("Falha ao inicializar o TEF Digital: ") +
              (ex ? ex->message() : QString::fromUtf8(e.what())));
    return false;
  }
}
