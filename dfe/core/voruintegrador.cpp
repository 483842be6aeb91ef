#include "dfe/core/voruintegrador.h"

#include "dfe/core/pcngerador.h"
#include "dfe/core/pcnleitor.h"
#include "dfe/core/voruutil.h"
#include "platform/rtl/files.h"
#include "platform/rtl/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

namespace dfe {

namespace {

QString comDelimitador(const QString &APasta) {
  return APasta.isEmpty() ? APasta : includeTrailingPathDelimiter(APasta);
}

bool gravar8Bits(const QString &AArquivo, const QString &ATexto) {
  QFile f(AArquivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(toWindows1252(ATexto)) >= 0;
}

// Text of the first element of that name anywhere in the text (names
// compared without regard to case); empty when absent.
QString conteudoElemento(const QString &AXml, const QString &ANome) {
  const QRegularExpression re(QStringLiteral("<%1(\\s[^>]*)?>(.*?)</%1\\s*>").arg(QRegularExpression::escape(ANome)),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = re.match(AXml);
  return m.hasMatch() ? m.captured(2) : QString();
}

} // namespace

// Card data of the VFP-e messages and the validator's access key: never in
// a log line or a backup copy.
QString MascararDadosSensiveisIntegrador(const QString &AXml) {
  static const QString nomes = QStringLiteral("Bin|DonoCartao|DataExpiracao|UltimosQuatroDigitos|chaveAcessoValidador");
  static const QRegularExpression parametro(
      QStringLiteral("(<Nome>\\s*(?:%1)\\s*</Nome>\\s*<Valor>)(.*?)(</Valor>)").arg(nomes),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression elemento(QStringLiteral("(<(%1)(?:\\s[^>]*)?>)(.*?)(</\\2\\s*>)").arg(nomes),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
  QString t = AXml;
  t.replace(parametro, QStringLiteral("\\1****\\3"));
  t.replace(elemento, QStringLiteral("\\1****\\4"));
  return t;
}

// ---- TIntegradorResposta ----

void TIntegradorResposta::Clear() {
  Identificador = 0;
  Codigo.clear();
  Valor.clear();
}

void TIntegradorResposta::LerResposta(const QString &XML) {
  Clear();
  pcn::TLeitor leitor;
  leitor.Arquivo = XML;
  if (leitor.rExtrai(1, QStringLiteral("Integrador")).isEmpty()) return;
  if (!leitor.rExtrai(2, QStringLiteral("Identificador")).isEmpty())
    Identificador = leitor.rCampo(tcInt, QStringLiteral("Valor")).toInt();
  if (!leitor.rExtrai(2, QStringLiteral("IntegradorResposta")).isEmpty()) {
    Codigo = leitor.rCampo(tcStr, QStringLiteral("Codigo")).toString();
    Valor = leitor.rCampo(tcStr, QStringLiteral("Valor")).toString();
  }
}

// ---- TComandoIntegrador ----

TComandoIntegrador::TComandoIntegrador(TVORuIntegrador *AOwner)
    : Aguardar([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }), owner_(AOwner) {}

void TComandoIntegrador::Clear() {
  Erro.clear();
  ErroTimeout = false;
  Resposta.clear();
  IntegradorResposta.Clear();
}

void TComandoIntegrador::Log(const QString &ALinha) {
  if (owner_) owner_->DoLog(ALinha);
}

void TComandoIntegrador::Falhar(const QString &AMensagem) {
  Log(QStringLiteral("EComandoIntegradorException: ") + AMensagem);
  throw EComandoIntegradorException(AMensagem);
}

void TComandoIntegrador::Backup(const QString &AConteudo, const QString &ANomeArquivo) {
  if (PastaBackup.isEmpty()) return;
  const QString pasta = comDelimitador(PastaBackup) + Agora().toString(QStringLiteral("yyyyMMdd"));
  QDir().mkpath(pasta);
  gravar8Bits(pasta + QLatin1Char('/') + QFileInfo(ANomeArquivo).completeBaseName() + QStringLiteral(".xml"),
              MascararDadosSensiveisIntegrador(AConteudo));
}

QString TComandoIntegrador::CriarArquivo(const QString &ABase, const QString &AComando) {
  const QString tmp = ABase + QStringLiteral(".tmp");
  gravar8Bits(tmp, AComando);
  Log(QStringLiteral("Criando arquivo: ") + tmp);
  if (!QFile::exists(tmp)) Falhar(QStringLiteral("Erro ao criar o arquivo: ") + tmp);
  Backup(AComando, tmp);
  const QString xml = ABase + QStringLiteral(".xml");
  Log(QStringLiteral("Renomeando arquivo: ") + tmp + QStringLiteral(" para: ") + xml);
  QFile::remove(xml);
  if (!QFile::rename(tmp, xml))
    Falhar(QStringLiteral("Erro ao renomear o arquivo: ") + tmp + QStringLiteral(" para: ") + xml);
  return xml;
}

QString TComandoIntegrador::AguardaArqResposta(int numeroSessao) {
  Log(Agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" - AguardaArqResposta, sessao: ") +
      QString::number(numeroSessao));
  const QDir pasta(PastaOutput);
  const QStringList arquivos = pasta.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
  Aguardar(50);
  for (const QString &nome : arquivos) {
    const QString caminho = pasta.filePath(nome);
    QString texto;
    for (int tentativa = 1; tentativa <= 5; ++tentativa) {
      QFile f(caminho);
      if (f.open(QIODevice::ReadOnly)) {
        texto = fromWindows1252(f.readAll());
        break;
      }
      if (!f.exists()) break; // another program took it
      if (tentativa < 5) Aguardar(500);
    }
    if (texto.isEmpty()) continue;
    pcn::TLeitor leitor;
    leitor.Arquivo = texto;
    if (leitor.rExtrai(1, QStringLiteral("Identificador")).isEmpty()) continue;
    if (leitor.rCampo(tcStr, QStringLiteral("Valor")).toString().trimmed() != QString::number(numeroSessao)) continue;
    QFile::remove(caminho);
    return texto.trimmed();
  }
  return QString();
}

QString TComandoIntegrador::EnviaComando(int numeroSessao, const QString &Nome, const QString &Comando,
                                         int TimeOutComando) {
  Clear();
  const QString base = comDelimitador(PastaInput) + Nome.toLower() + QLatin1Char('-') + QString::number(numeroSessao);
  QString arquivo = CriarArquivo(base, Comando);

  const int espera = qMax(TimeOutComando < 1 ? Timeout : TimeOutComando, 25);
  const QDateTime limite = Agora().addSecs(espera);
  QDateTime repostagem = Agora().addSecs(5);
  QString resposta = AguardaArqResposta(numeroSessao);
  while (resposta.isEmpty() && Agora() < limite) {
    Aguardar(100);
    if (Agora() >= repostagem) {
      repostagem = repostagem.addSecs(5);
      if (QFile::exists(arquivo)) {
        // The Integrador has not taken the file: write it anew under another name.
        Log(QStringLiteral("Apagando arquivo não processado: ") + arquivo);
        QFile::remove(arquivo);
        arquivo = CriarArquivo(base + QLatin1Char('-') + Agora().toString(QStringLiteral("HHmmss")), Comando);
      }
    }
    resposta = AguardaArqResposta(numeroSessao);
  }
  if (QFile::exists(arquivo)) {
    Log(QStringLiteral("Apagando arquivo: ") + arquivo);
    QFile::remove(arquivo);
  }
  if (resposta.isEmpty()) {
    ErroTimeout = true;
    Falhar(QStringLiteral("Sem Resposta do Integrador"));
  }
  Backup(resposta, Nome + QStringLiteral("-resposta-") + QString::number(numeroSessao) + QStringLiteral(".xml"));
  Log(QStringLiteral("RespostaIntegrador: ") + resposta);
  Resposta = resposta;
  IntegradorResposta.LerResposta(resposta);
  if (IntegradorResposta.Codigo == QLatin1String("EE")) return resposta;
  QString carga = conteudoElemento(resposta, QStringLiteral("retorno"));
  if (carga.isEmpty()) carga = conteudoElemento(resposta, QStringLiteral("Resposta"));
  const QString erro = conteudoElemento(resposta, QStringLiteral("Erro"));
  if (!erro.isEmpty()) Erro = erro;
  if (carga.isEmpty() && erro.isEmpty()) return resposta;
  return carga;
}

// ---- TVORuIntegrador ----

TVORuIntegrador::TVORuIntegrador() : comando_(std::make_unique<TComandoIntegrador>(this)) {
  setPastaInput(QStringLiteral("C:\\Integrador\\Input\\"));
  setPastaOutput(QStringLiteral("C:\\Integrador\\Output\\"));
}

TVORuIntegrador::~TVORuIntegrador() = default;

void TVORuIntegrador::setPastaInput(const QString &AValue) { comando_->PastaInput = comDelimitador(AValue); }
void TVORuIntegrador::setPastaOutput(const QString &AValue) { comando_->PastaOutput = comDelimitador(AValue); }
void TVORuIntegrador::setPastaBackup(const QString &AValue) { comando_->PastaBackup = comDelimitador(AValue); }

void TVORuIntegrador::SetNomeMetodo(const QString &ANomeMetodo, bool AHomologacao) {
  NomeMetodo = AHomologacao ? QStringLiteral("H") + ANomeMetodo : ANomeMetodo;
}

void TVORuIntegrador::SetParametro(const QString &ANome, const QString &AValor) {
  const QString prefixo = ANome + QLatin1Char('=');
  for (QString &l : Parametros)
    if (l.startsWith(prefixo, Qt::CaseInsensitive)) {
      l = prefixo + AValor;
      return;
    }
  Parametros << prefixo + AValor;
}

QString TVORuIntegrador::Parametro(const QString &ANome) const {
  const QString prefixo = ANome + QLatin1Char('=');
  for (const QString &l : Parametros)
    if (l.startsWith(prefixo, Qt::CaseInsensitive)) return l.mid(prefixo.size());
  return QString();
}

void TVORuIntegrador::Clear() {
  numeroSessao_ = 0;
  NomeMetodo.clear();
  NomeComponente.clear();
  Parametros.clear();
}

int TVORuIntegrador::GerarNumeroSessao() {
  int numero = int(QRandomGenerator::global()->bounded(999999));
  if (OnGetNumeroSessao) {
    int outro = numero;
    OnGetNumeroSessao(outro);
    if (outro >= 1) numero = outro;
  }
  numeroSessao_ = numero;
  return numero;
}

void TVORuIntegrador::DoLog(const QString &AString) {
  const QString linha = MascararDadosSensiveisIntegrador(AString);
  bool tratado = false;
  if (OnGravarLog) OnGravarLog(linha, tratado);
  if (tratado || ArqLOG.isEmpty()) return;
  QFile f(ArqLOG);
  if (!f.open(QIODevice::Append)) return; // a log that cannot be written is no error
  f.write(toWindows1252(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz")) +
                        QStringLiteral(" - ") + linha + QStringLiteral("\r\n")));
}

void TVORuIntegrador::Falhar(const QString &AMensagem) {
  DoLog(QStringLiteral("EIntegradorException: ") + AMensagem);
  throw EIntegradorException(AMensagem);
}

QString TVORuIntegrador::Enviar(bool AdicionarNumeroSessao) {
  Respostas.clear();
  comando_->Clear();
  GerarNumeroSessao();
  if (AdicionarNumeroSessao) Parametros.prepend(QStringLiteral("numeroSessao=") + QString::number(numeroSessao_));

  pcn::TGerador g;
  g.wGrupo(QStringLiteral("Integrador"));
  g.wGrupo(QStringLiteral("Identificador"));
  g.wCampo(tcStr, QString(), QStringLiteral("Valor"), 1, 99, 1, QString::number(numeroSessao_));
  g.wGrupo(QStringLiteral("/Identificador"));
  g.wGrupo(QStringLiteral("Componente Nome=\"") + EscaparXml(NomeComponente) + QLatin1Char('"'));
  g.wGrupo(QStringLiteral("Metodo Nome=\"") + EscaparXml(NomeMetodo) + QLatin1Char('"'));
  g.wGrupo(QStringLiteral("Parametros"));
  for (const QString &linha : Parametros) {
    const int p = linha.indexOf(QLatin1Char('='));
    const QString nome = p < 0 ? linha : linha.left(p);
    const QString valor = p < 0 ? QString() : linha.mid(p + 1);
    g.wGrupo(QStringLiteral("Parametro"));
    g.wCampo(tcStr, QString(), QStringLiteral("Nome"), 1, 99, 1, nome);
    g.wCampo(tcStrOrig, QString(), QStringLiteral("Valor"), 0, 0, 1, valor, QString(),
             !valor.contains(QLatin1String("<![CDATA[")));
    g.wGrupo(QStringLiteral("/Parametro"));
  }
  g.wGrupo(QStringLiteral("/Parametros"));
  g.wGrupo(QStringLiteral("/Metodo"));
  g.wGrupo(QStringLiteral("/Componente"));
  g.wGrupo(QStringLiteral("/Integrador"));

  if (NomeMetodo.isEmpty()) Falhar(QStringLiteral("NomeMetodo não definido"));
  const QString nomeComando =
      NomeMetodo + QLatin1Char('-') + comando_->Agora().toString(QStringLiteral("yyyyMMddhhmmss"));
  const QString sessao = QString::number(numeroSessao_);
  DoLog(QStringLiteral("Sessão: ") + sessao + QStringLiteral(", Dados: ") + g.ArquivoFormatoXML);
  QString resposta = comando_->EnviaComando(numeroSessao_, nomeComando, g.ArquivoFormatoXML);
  DoLog(QStringLiteral("Sessão: ") + sessao + QStringLiteral(", Resposta: ") + resposta);
  ultimaResposta_ = comando_->Resposta;
  erroResposta_ = comando_->Erro;
  if (resposta.isEmpty())
    Falhar(comando_->Erro.isEmpty() ? QStringLiteral("Sem resposta do Integrador") : comando_->Erro);
  if (resposta.startsWith(QLatin1String("\\\""))) resposta.remove(0, 2);
  Respostas = resposta.split(QLatin1Char('|'));
  return resposta;
}

QString TVORuIntegrador::ConsultarNumeroSessaoIntegrador(int ANumeroSessao) {
  DoLog(QStringLiteral("ConsultarNumeroSessaoIntegrador( ") + QString::number(ANumeroSessao) + QStringLiteral(" )"));
  Clear();
  NomeComponente = QStringLiteral("ConsultaNumeroSessao");
  NomeMetodo = QStringLiteral("numeroSessao");
  SetParametro(QStringLiteral("numeroSessao"), QString::number(ANumeroSessao));
  return Enviar(false);
}

QString TVORuIntegrador::EnviarVFPe(const QString &AMetodo, int &AIdentificador, const std::function<QString()> &AXml) {
  GerarNumeroSessao();
  AIdentificador = numeroSessao_;
  const QString xml = AXml();
  DoLog(AMetodo + QStringLiteral("( ") + xml + QStringLiteral(" )"));
  comando_->EnviaComando(numeroSessao_, AMetodo, xml);
  ultimaResposta_ = comando_->Resposta;
  erroResposta_ = comando_->Erro;
  return comando_->Resposta;
}

} // namespace dfe
