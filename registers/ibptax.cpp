#include "ibptax.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/net/httpclient.h"
#include "platform/rtl/exception.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

namespace {

const QStringList kCabecalho = {"codigo",   "ex",           "tipo",      "descricao", "nacionalfederal",
                                "importadosfederal", "estadual", "municipal", "vigenciainicio", "vigenciafim",
                                "chave",    "versao",       "fonte"};

// IBPT publishes the files in Latin-1; a UTF-8 copy is accepted too.
QString Decodificar(const QByteArray &bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString texto = utf8.decode(bytes);
  if (!utf8.hasError()) return texto;
  return QString::fromLatin1(bytes);
}

bool Numero(const QString &t, double &v) {
  bool ok = false;
  QString s = t.trimmed();
  s.replace(QLatin1Char(','), QLatin1Char('.'));
  v = QLocale::c().toDouble(s, &ok);
  return ok;
}

QDate Data(const QString &t) { return QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy")); }

} // namespace

void TVORuIBPTax::DownloadTabela() {
  net::HttpClient http;
  http.setConnectTimeout(10000);
  http.setTimeout(TempoLimite * 1000);
  net::HttpRequest req(net::HttpMethod::Get, URLDownload.trimmed());
  req.maxRedirects = 3;
  const net::HttpResponse r = http.execute(req);
  if (!r.isSuccess()) throw Exception(QStringLiteral("HTTP %1 ao baixar %2").arg(r.status).arg(URLDownload.trimmed()));
  QString texto = Decodificar(r.body);
  texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Arquivo = texto.split(QLatin1Char('\n'));
  while (!Arquivo.isEmpty() && Arquivo.last().trimmed().isEmpty()) Arquivo.removeLast();
}

bool TVORuIBPTax::AbrirTabela(const QString &arquivo) {
  Itens.clear();
  VersaoArquivo.clear();
  VigenciaInicio = VigenciaFim = QDate();
  ChaveArquivo.clear();
  Fonte.clear();
  if (!arquivo.isEmpty()) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QString texto = Decodificar(f.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Arquivo = texto.split(QLatin1Char('\n'));
    while (!Arquivo.isEmpty() && Arquivo.last().trimmed().isEmpty()) Arquivo.removeLast();
  }
  const auto erro = [this](int n, const QString &linha, const QString &motivo) {
    if (OnErroImportacao) OnErroImportacao(QStringLiteral("Linha %1: %2").arg(n).arg(linha), motivo);
  };
  if (Arquivo.isEmpty()) return false;
  QString cabecalho = Arquivo.first().trimmed();
  if (cabecalho.startsWith(QChar(0xFEFF))) cabecalho.remove(0, 1);
  const QStringList campos = cabecalho.toLower().split(QLatin1Char(';'));
  if (campos.mid(0, kCabecalho.size()) != kCabecalho) {
    erro(1, Arquivo.first(), QStringLiteral("Cabeçalho fora do layout do IBPT"));
    return false;
  }
  bool bom = true;
  for (int i = 1; i < Arquivo.size(); ++i) {
    const QString &linha = Arquivo.at(i);
    if (linha.trimmed().isEmpty()) continue;
    const QStringList c = linha.split(QLatin1Char(';'));
    if (c.size() < kCabecalho.size()) {
      erro(i + 1, linha, QStringLiteral("Esperados %1 campos, encontrados %2").arg(kCabecalho.size()).arg(c.size()));
      bom = false;
      continue;
    }
    TItemIBPT item;
    item.NCM = c[0].trimmed();
    item.Excecao = c[1].trimmed();
    bool tipoOk = false;
    item.Tabela = c[2].trimmed().toInt(&tipoOk);
    item.Descricao = c[3].trimmed();
    const bool aliquotas = Numero(c[4], item.FederalNacional) && Numero(c[5], item.FederalImportado) &&
                           Numero(c[6], item.Estadual) && Numero(c[7], item.Municipal);
    const QDate inicio = Data(c[8]), fim = Data(c[9]);
    QString motivo;
    if (item.NCM.isEmpty())
      motivo = QStringLiteral("Código vazio");
    else if (!tipoOk)
      motivo = QStringLiteral("Tipo inválido: ") + c[2];
    else if (!aliquotas)
      motivo = QStringLiteral("Alíquota inválida");
    else if (!inicio.isValid() || !fim.isValid())
      motivo = QStringLiteral("Vigência inválida");
    if (!motivo.isEmpty()) {
      erro(i + 1, linha, motivo);
      bom = false;
      continue;
    }
    if (Itens.isEmpty()) {
      VigenciaInicio = inicio;
      VigenciaFim = fim;
      ChaveArquivo = c[10].trimmed();
      VersaoArquivo = c[11].trimmed();
      Fonte = c[12].trimmed();
    }
    Itens.append(item);
  }
  return bom;
}

QList<TCadastroIBPT> PrepararCadastroIBPT(const TVORuIBPTax &tabela, const std::function<void(int)> &progresso) {
  QList<TCadastroIBPT> linhas;
  // The short date of the program's users (dd/mm/yyyy), as the start-up check reads it.
  const QString inicio = tabela.VigenciaInicio.toString(QStringLiteral("dd/MM/yyyy"));
  const QString fim = tabela.VigenciaFim.toString(QStringLiteral("dd/MM/yyyy"));
  for (int i = 0; i < tabela.Itens.size(); ++i) {
    const TItemIBPT &item = tabela.Itens.at(i);
    bool numero = false;
    const int ex = item.Excecao.trimmed().toInt(&numero);
    if (item.NCM.size() == 8 && (!numero || ex == 0)) {
      TCadastroIBPT l;
      l.NCM = item.NCM;
      l.Descricao = item.Descricao;
      l.Ex = numero ? ex : 0;
      l.Tabela = item.Tabela;
      l.AliqFedNacional = item.FederalNacional;
      l.AliqFedImportado = item.FederalImportado;
      l.AliqEstadual = item.Estadual;
      l.AliqMunicipal = item.Municipal;
      l.VigenciaInicio = inicio;
      l.VigenciaFim = fim;
      l.Chave = tabela.ChaveArquivo;
      l.Versao = tabela.VersaoArquivo;
      l.Fonte = tabela.Fonte;
      linhas.append(l);
    }
    if (progresso) progresso(i);
  }
  return linhas;
}

void GravarIBPT(db::Connection &conexao, const QList<TCadastroIBPT> &linhas,
                const std::function<void(int, const TCadastroIBPT &)> &progresso) {
  if (linhas.isEmpty()) throw Exception(QStringLiteral("Nenhum registro para gravar."));
  if (conexao.InTransaction()) conexao.Commit();
  conexao.StartTransaction();
  try {
    db::Query apaga(conexao);
    apaga.ExecSQL(QStringLiteral("DELETE FROM IBPT"));
    db::Query q(conexao);
    q.SetSQL(QStringLiteral("INSERT INTO IBPT (CODIGO, EX, TIPO, DESCRICAO, NACIONALFEDERAL, IMPORTADOSFEDERAL, "
                            "ESTADUAL, MUNICIPAL, VIGENCIAINICIO, VIGENCIAFIM, CHAVE, VERSAO, FONTE) VALUES (:CODIGO, "
                            ":EX, :TIPO, :DESCRICAO, :NACIONALFEDERAL, :IMPORTADOSFEDERAL, :ESTADUAL, :MUNICIPAL, "
                            ":VIGENCIAINICIO, :VIGENCIAFIM, :CHAVE, :VERSAO, :FONTE)"));
    db::Param &codigo = q.ParamByName(QStringLiteral("CODIGO"));
    db::Param &ex = q.ParamByName(QStringLiteral("EX"));
    db::Param &tipo = q.ParamByName(QStringLiteral("TIPO"));
    db::Param &descricao = q.ParamByName(QStringLiteral("DESCRICAO"));
    db::Param &nacional = q.ParamByName(QStringLiteral("NACIONALFEDERAL"));
    db::Param &importado = q.ParamByName(QStringLiteral("IMPORTADOSFEDERAL"));
    db::Param &estadual = q.ParamByName(QStringLiteral("ESTADUAL"));
    db::Param &municipal = q.ParamByName(QStringLiteral("MUNICIPAL"));
    db::Param &vigIni = q.ParamByName(QStringLiteral("VIGENCIAINICIO"));
    db::Param &vigFim = q.ParamByName(QStringLiteral("VIGENCIAFIM"));
    db::Param &chave = q.ParamByName(QStringLiteral("CHAVE"));
    db::Param &versao = q.ParamByName(QStringLiteral("VERSAO"));
    db::Param &fonte = q.ParamByName(QStringLiteral("FONTE"));
    for (int i = 0; i < linhas.size(); ++i) {
      const TCadastroIBPT &l = linhas.at(i);
      if (progresso) progresso(i, l);
      codigo.SetAsString(l.NCM);
      ex.SetAsInteger(l.Ex);
      tipo.SetAsInteger(l.Tabela);
      descricao.SetAsString(l.Descricao);
      nacional.SetAsFloat(l.AliqFedNacional);
      importado.SetAsFloat(l.AliqFedImportado);
      estadual.SetAsFloat(l.AliqEstadual);
      municipal.SetAsFloat(l.AliqMunicipal);
      vigIni.SetAsString(l.VigenciaInicio);
      vigFim.SetAsString(l.VigenciaFim);
      chave.SetAsString(l.Chave);
      versao.SetAsString(l.Versao);
      fonte.SetAsString(l.Fonte);
      q.ExecSQL();
    }
    conexao.Commit();
  } catch (...) {
    if (conexao.InTransaction()) conexao.Rollback();
    throw;
  }
}
