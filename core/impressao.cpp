#include "core/impressao.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QFile>
#include <QRegularExpression>

using namespace pos;

TVORuPosPrinterModelo ModeloDoTerminal(const QString &modelo) {
  static const QHash<QString, TVORuPosPrinterModelo> tabela = {
      {"DARUMA", ppEscDaruma},    {"BEMATECH", ppEscBematech}, {"ELGIN", ppEscPosEpson},
      {"DIEBOLD", ppEscDiebold},  {"EPSON", ppEscPosEpson},    {"VOX", ppEscVox},
      {"POSSTAR", ppEscPosStar},  {"JIANG", ppEscZJiang},      {"GPRINTER", ppEscGPrinter},
      {"EPSONP2", ppEscEpsonP2}};
  return tabela.value(modelo, ppTexto);
}

TDMImpressao::TDMImpressao(db::Connection &conexao, QString terminal, std::optional<int> empresa)
    : conexao_(conexao), terminal_(std::move(terminal)), empresa_(empresa) {
  VORuPosPrinter1.ConfigBarras = {};
  VORuPosPrinter1.ConfigQRCode.SetTipo(2);
  VORuPosPrinter1.ConfigQRCode.SetLarguraModulo(4);
  VORuPosPrinter1.ConfigQRCode.SetErrorLevel(0);
  VORuPosPrinter1.LinhasEntreCupons = 0;
}

QString TDMImpressao::tipoImpressora() {
  db::Query q(conexao_);
  q.SetSQL(QStringLiteral("SELECT TIPOIMPRESSORA FROM VENDAS_TERMINAIS WHERE NOME = :NOME"));
  q.ParamByName(QStringLiteral("NOME")).SetAsString(terminal_);
  q.Open();
  const QString t = q.Eof() ? QString() : q.FieldByName(QStringLiteral("TIPOIMPRESSORA")).AsString().trimmed();
  q.Close();
  return t;
}

void TDMImpressao::ConfiguraImpressora(const QString &Tipo) {
  TVORuPosPrinter &p = VORuPosPrinter1;
  p.Desativar();
  const QString tipo = tipoImpressora();
  if (tipo == QLatin1String("2") || tipo == QLatin1String("3")) {
    db::Query q(conexao_);
    q.SetSQL(QStringLiteral("SELECT MODELO, PORTA, VELOCIDADE, COLUNAS, LINHAS_ENTRE_CUPOM, ESPACO_ENTRE_LINHAS, "
                            "L1, L2, L3, L4 FROM VENDAS_TERMINAIS WHERE NOME = :NOME"));
    q.ParamByName(QStringLiteral("NOME")).SetAsString(terminal_);
    q.Open();
    auto texto = [&](const char *c) { return q.FieldByName(QString::fromLatin1(c)).AsString().trimmed(); };
    auto inteiro = [&](const char *c, int padrao) {
      bool ok = false;
      const int v = texto(c).toInt(&ok);
      return ok ? v : padrao;
    };
    const QString porta = Tipo.isEmpty() ? texto("PORTA").toLower() : Tipo;
    if (tipo == QLatin1String("2")) {
      p.SetModelo(ModeloDoTerminal(texto("MODELO")));
      p.SetPorta(porta);
      p.Device().Serial.Baud = inteiro("VELOCIDADE", 0);
      p.ColunasFonteNormal = inteiro("COLUNAS", 42);
      p.LinhasEntreCupons = inteiro("LINHAS_ENTRE_CUPOM", 5);
      p.EspacoEntreLinhas = uint8_t(inteiro("ESPACO_ENTRE_LINHAS", 0));
      p.ConfigLogo.KeyCode1 = uint8_t(inteiro("L1", 32));
      p.ConfigLogo.KeyCode2 = uint8_t(inteiro("L2", 32));
      p.ConfigLogo.FatorX = uint8_t(inteiro("L3", 1));
      p.ConfigLogo.FatorY = uint8_t(inteiro("L4", 1));
    } else {
      p.SetPorta(porta);
    }
    q.Close();
  }
  p.Ativar();
}

void TDMImpressao::ImprimeTexto(const QString &sl) {
  ConfiguraImpressora();
  static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
  FTexto = sl.split(quebra);
  struct Limpa {
    QStringList &l;
    ~Limpa() { l.clear(); }
  } limpa{FTexto};
  for (const QString &linha : FTexto)
    VORuPosPrinter1.BufferAdd(linha);
  if (!VORuPosPrinter1.CortaPapel)
    VORuPosPrinter1.CortarPapel(true);
  VORuPosPrinter1.Imprimir();
}

QString TDMImpressao::logomarca() {
  if (!empresa_)
    return {};
  db::Query q(conexao_);
  q.SetSQL(QStringLiteral("SELECT LOGOMARCA FROM VENDAS_PARAMETROS WHERE EMPRESA = :EMPRESA"));
  q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(*empresa_);
  q.Open();
  const QString r = q.Eof() ? QString() : q.FieldByName(QStringLiteral("LOGOMARCA")).AsString().trimmed();
  q.Close();
  return r;
}

void TDMImpressao::ImprimeLogo() {
  if (tipoImpressora() != QLatin1String("2"))
    return;
  const QString arquivo = logomarca();
  if (arquivo.isEmpty() || !QFile::exists(arquivo))
    return;
  VORuPosPrinter1.ImprimirLinha(QStringLiteral("</ce>"));
  VORuPosPrinter1.ImprimirImagemArquivo(arquivo);
}

void TDMImpressao::TestaImpressora() {
  // The page states the row's columns: configure before reading them.
  ConfiguraImpressora();
  const TVORuPosPrinter &p = VORuPosPrinter1;
  const QString regua =
      QStringLiteral("....+....1....+....2....+....3....+....4....+....5....+....6....+....7....+....8");
  const QStringList linhas = {
      QStringLiteral("</zera>"),
      QStringLiteral("</linha_dupla>"),
      QStringLiteral("FONTE NORMAL: %1 Colunas").arg(p.ColunasFonteNormal),
      regua.left(p.ColunasFonteNormal),
      QStringLiteral("<e>EXPANDIDO: %1 Colunas").arg(p.ColunasFonteExpandida()),
      regua.left(p.ColunasFonteExpandida()),
      QStringLiteral("</e><c>CONDENSADO: %1 Colunas").arg(p.ColunasFonteCondensada()),
      regua.left(p.ColunasFonteCondensada()),
      QStringLiteral("</c><n>FONTE NEGRITO</N>"),
      QStringLiteral("<in>FONTE INVERTIDA</in>"),
      QStringLiteral("<S>FONTE SUBLINHADA</s>"),
      QStringLiteral("<i>FONTE ITALICO</i>"),
      QStringLiteral("FONTE NORMAL"),
      QString(),
      QStringLiteral("TESTE DE ACENTOS. ÁÉÍÓÚáéíóú"),
      QString(),
      QStringLiteral("</corte_total>"),
  };
  ImprimeTexto(linhas.join(QLatin1Char('\n')));
}
