#include "dfe/print/voruposprinter.h"

#include "dfe/print/voruescdialetos.h"
#include "platform/device/codepages.h"
#include "platform/rtl/extenso.h"
#include "platform/rtl/textcodec.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocale>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>

#include <cmath>

namespace pos {

namespace {

struct DefTag {
  const char *nome;
  bool bloco;
  const char *ajuda;
};

// Listing order of RetornarTags; the second "<qrcode>" is listed but never matched.
const DefTag kTags[] = {
    {"<e>", false, "Liga Expandido"},
    {"</e>", false, "Desliga Expandido"},
    {"<a>", false, "Liga Altura Dupla"},
    {"</a>", false, "Desliga Altura Dupla"},
    {"<n>", false, "Liga Negrito"},
    {"</n>", false, "Desliga Negrito"},
    {"<s>", false, "Liga Sublinhado"},
    {"</s>", false, "Desliga Sublinhado"},
    {"<c>", false, "Liga Condensado"},
    {"</c>", false, "Desliga Condensado"},
    {"<i>", false, "Liga Italico"},
    {"</i>", false, "Desliga Italico"},
    {"</fn>", false, "Fonte Normal"},
    {"</fa>", false, "Liga Fonte Tipo A (normal)"},
    {"</fb>", false, "Liga Fonte Tipo B (condensada)"},
    {"<in>", false, "Liga Fonte Invertida (Fundo Preto)"},
    {"</in>", false, "Desliga Fonte Invertida"},
    {"</ae>", false, "Liga Alinhamento a Esquerda"},
    {"</ce>", false, "Liga Alinhamento ao Centro"},
    {"</ad>", false, "Liga Alinhamento a Direita"},
    {"</linha_simples>", false, "Imprime Linha Simples"},
    {"</linha_dupla>", false, "Imprime Linha Dupla"},
    {"</pular_linhas>", false, "Pula N Linhas de acordo com propriedade do componente"},
    {"</logo>", false, "Imprime Logotipo já gravado na Impressora (use utilitário do fabricante)"},
    {"</corte>", false, "Efetua Corte, conforme configuração de \"TipoCorte\""},
    {"</corte_parcial>", false, "Efetua Corte Parcial no Papel (não disponivel em alguns modelos)"},
    {"</corte_total>", false, "Efetua Corte Total no papel"},
    {"</abre_gaveta>", false, "Aciona a abertura da Gaveta de Dinheiro"},
    {"</beep>", false, "Emite um Beep na Impressora (não disponivel em alguns modelos)"},
    {"</zera>", false,
     "Reseta as configurações de Fonte Alinhamento.<LF>Ajusta Página de Código e Espaço entre Linhas"},
    {"</lf>", false, "Pula para a própxima linha"},
    {"</cr>", false, "Retorna para o Inicio da Linha"},
    {"</reset>", false, "Reseta as configurações de Fonte Alinhamento"},
    {"<ad>", true, "Texto Alinhado a Direita"},
    {"<ae>", true, "Texto Alinhado a Esquerda"},
    {"<ce>", true, "Texto Centralizado"},
    {"<ean8>", true, "Cod.Barras EAN8 - 7 numeros e 1 dig.verificador"},
    {"<ean13>", true, "Cod.Barras EAN13 - 12 numeros e 1 dig.verificador"},
    {"<std>", true, "Cod.Barras \"Standard 2 of 5\" - apenas números, tamanho livre"},
    {"<inter>", true, "Cod.Barras \"Interleaved 2 of 5\" - apenas números, tamanho PAR"},
    {"<code11>", true, "Cod.Barras Code11 - apenas números, tamanho livre"},
    {"<code39>", true, "Cod.Barras Code39 - Aceita: 0..9,A..Z, ,$,%,*,+,-,.,/, tamanho livre"},
    {"<code93>", true, "Cod.Barras Code93 - Aceita: 0..9,A..Z,-,., ,$,/,+,%, tamanho livre"},
    {"<code128>", true, "Cod.Barras Code128 - Todos os caracteres ASCII, tamanho livre"},
    {"<upca>", true, "Cod.Barras UPCA - 11 numeros e 1 dig.verificador"},
    {"<upce>", true, "Cod.Barras UPCE - 11 numeros e 1 dig.verificador"},
    {"<codabar>", true, "Cod.Barras CodaBar - Aceita: 0..9,A..D,a..d,$,+,-,.,/,:, tamanho livre"},
    {"<msi>", true, "Cod.Barra MSI - Apenas números, 1 dígito verificador"},
    {"<code128a>", true, "Cod.Barras Code128 - Subtipo A"},
    {"<code128b>", true, "Cod.Barras Code128 - Subtipo B (padrão) = <code128>"},
    {"<code128c>", true, "Cod.Barras Code128 - Subtipo C (informar valores em BCD)"},
    {"<qrcode>", true, "Cod.Barras QrCode"},
    {"<abre_gaveta>", true, "Abertura de Gaveta Específica (1 ou 2)"},
    {"<barra_mostrar>", true, "Configura se deve exibir conteudo abaixo do Cod.Barras: 0-NAO; 1-SIM"},
    {"<barra_largura>", true, "Configura a Largura das Barras do Cod.Barras: 0 a 5. (0=default)"},
    {"<barra_altura>", true, "Configura a Altura do Cod.Barras: 0 a 255. (0=default)"},
    {"<qrcode>", true, "Imprime QRCode de acordo com \"ConfigQRCode\""},
    {"<qrcode_tipo>", true, "Configura o Tipo de QRCode: 1,2"},
    {"<qrcode_largura>", true, "Configura a Largura do QRCode: 1 a 16"},
    {"<qrcode_error>", true, "Configura o Error Level do QRCode: 0 a 3"},
    {"<bmp>", true,
     "Imprime Imagem BMP monocromática. Conteúdo pode ser: Path da Imagem, Stream em Base64 ou AscII Art (0 e 1)"},
    {"<mp>", false, "Liga Modo de Impressão em Página (em memória)"},
    {"</mp>", false, "Desliga Modo de Impressão Página (em memória)"},
    {"</mp_imprimir>", false, "Comanda a Impressão da Página na memória"},
    {"<mp_direcao>", true,
     "Direção Texto no Modo Página: 0-Esquerda/Direta, 1-Topo/Baixo, 2-Direita/Esquerda, 3-Baixo/Topo"},
    {"<mp_esquerda>", true, "Posição Inicial Horizontal Modo Página (Esquerda)"},
    {"<mp_topo>", true, "Posição Inicial Vertical Modo Página (Topo)"},
    {"<mp_largura>", true, "Largura da Região no Modo Página"},
    {"<mp_altura>", true, "Altura da Região no Modo Página"},
    {"<mp_espaco>", true, "Espaço entre Linhas na Região no Modo Página"},
    {"</mp_configurar>", false, "Envia a configuração de Coordenadas da Região e direção do Modo Página"},
    {"<mp_pos>", true, "Define Posição X,Y no Modo Página"},
    {"<logo_imprimir>", true, "Configura a Impressão ou não do Logo Tipo: 0-NÃO, 1-SIM (default = 1)"},
    {"<logo_kc1>", true, "Configura a posição KC1 do Logo a ser impresso. Ex: 0=48"},
    {"<logo_kc2>", true, "Configura a posição KC2 do Logo a ser impresso. Ex: 1=49"},
    {"<logo_fatorx>", true, "Configura o aumento Horizonal do Logo, de 1 a 4"},
    {"<logo_fatory>", true, "Configura o aumento Vertical do Logo, de 1 a 4"},
    {"<ignorar_tags>", true, "Ignora todas as Tags contidas no Bloco"},
};

const char *const kNomesControle[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BELL", "BS",  "HT", "LF",
                                        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2",  "DC3", "DC4", "NAK",
                                        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",   "RS",  "US"};

bool inteiro(const QByteArray &s, int &v) {
  bool ok = false;
  const int n = s.trimmed().toInt(&ok);
  if (ok)
    v = n;
  return ok;
}

bool booleano(const QByteArray &s, bool &v) {
  int n = 0;
  if (inteiro(s, n)) {
    v = n != 0;
    return true;
  }
  const QByteArray t = s.trimmed().toLower();
  if (t == "true" || t == "false") {
    v = t == "true";
    return true;
  }
  return false;
}

void byteDe(const QByteArray &s, uint8_t &campo) {
  int n = 0;
  if (inteiro(s, n))
    campo = uint8_t(n & 0xFF);
}

QByteArray apenasDigitos(const QByteArray &s) {
  QByteArray r;
  for (char c : s)
    if (c >= '0' && c <= '9')
      r += c;
  return r;
}

QByteArray ajustarTamanho(QByteArray d, int n) {
  if (d.size() < n)
    return QByteArray(n - d.size(), '0') + d;
  return d.left(n);
}

bool ehBase64(const QByteArray &s) {
  if (s.isEmpty() || s.size() % 4)
    return false;
  qsizetype fim = s.size();
  int iguais = 0;
  while (fim > 0 && s[fim - 1] == '=' && iguais < 2) {
    --fim;
    ++iguais;
  }
  for (qsizetype i = 0; i < fim; ++i) {
    const char c = s[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'))
      return false;
  }
  return true;
}

device::PaginaCodigo paginaDevice(TVORuPosPaginaCodigo p) {
  switch (p) {
  case pcNone: return device::PaginaCodigo::Nenhuma;
  case pc437: return device::PaginaCodigo::Cp437;
  case pc850: return device::PaginaCodigo::Cp850;
  case pc852: return device::PaginaCodigo::Cp852;
  case pc860: return device::PaginaCodigo::Cp860;
  case pcUTF8: return device::PaginaCodigo::Utf8;
  case pc1252: return device::PaginaCodigo::Cp1252;
  }
  return device::PaginaCodigo::Cp850;
}

const QByteArray kLinhaTracos = QByteArray(80, '-');

} // namespace

TVORuPosPrinter::TVORuPosPrinter() {
  device_.TimeOut = 300;
  criarDialeto(ppTexto);
  for (const DefTag &t : kTags)
    tags_.append({QByteArray(t.nome), QString::fromUtf8(t.ajuda), t.bloco});
}

TVORuPosPrinter::~TVORuPosPrinter() {
  try {
    device_.Desativar();
  } catch (...) {
  }
  try {
    liberarHook();
  } catch (...) {
  }
}

void TVORuPosPrinter::liberarHook() {
  device_.HookAtivar = nullptr;
  device_.HookDesativar = nullptr;
  device_.HookEnviaString = nullptr;
  device_.HookLeString = nullptr;
  hook_.reset();
  hookBrand_.clear();
}

void TVORuPosPrinter::vincularHook() {
  if (device_.Tipo() != device::TipoDevice::dtHook) {
    liberarHook();
    return;
  }
  const QString porta = Porta();
  const qsizetype dp = porta.indexOf(QLatin1Char(':'));
  QString marca = dp < 0 ? QString() : porta.mid(dp + 1).toUpper().trimmed();
  const QList<TVORuPosPrinterHookClass> classes = PosPrinterHooks();
  if (marca.isEmpty()) {
    for (const auto &c : classes)
      if (c.CanInitilize()) {
        marca = c.Brand;
        break;
      }
    if (marca.isEmpty())
      throw EPosPrinterException(QStringLiteral("Nenhuma biblioteca de modo USB encontrada"));
  }
  if (hook_ && hookBrand_ == marca)
    return;
  liberarHook();
  const TVORuPosPrinterHookClass *classe = nullptr;
  for (const auto &c : classes)
    if (c.Brand == marca) {
      classe = &c;
      break;
    }
  if (!classe)
    throw EPosPrinterException(QStringLiteral("Marca ") + marca + QStringLiteral(", não tem suporte em modo USB"));
  std::unique_ptr<TVORuPosPrinterHook> h = classe->Criar();
  SetModelo(TVORuPosPrinterModelo(h->PosPrinterModel()));
  h->Init();
  hook_ = std::move(h);
  hookBrand_ = marca;
  TVORuPosPrinterHook *ph = hook_.get();
  device_.HookAtivar = [ph](const QString &p) { ph->Open(p); };
  device_.HookDesativar = [ph] { ph->Close(); };
  device_.HookEnviaString = [ph](const QByteArray &d) { ph->WriteData(d); };
  device_.HookLeString = [ph](int n, int t) { return ph->ReadData(n, t); };
}

void TVORuPosPrinter::criarDialeto(TVORuPosPrinterModelo m) {
  proprio_ = criarDialetoModelo(m, this);
  if (!proprio_) {
    proprio_ = std::make_unique<TVORuPosPrinterClass>(this);
    proprio_->RazaoColunaFonte = {1.0, 1.0};
    m = ppTexto;
  }
  dialeto_ = proprio_.get();
  modelo_ = m;
}

void TVORuPosPrinter::SetModelo(TVORuPosPrinterModelo m) {
  if (m == modelo_)
    return;
  Desativar();
  GravarLog(QStringLiteral("SetModelo(") + nomeModelo(m) + QLatin1Char(')'));
  if (m == ppExterno) {
    if (!externo_)
      throw EPosPrinterException(QStringLiteral("Nenhum Modelo Externo atribuído"));
    proprio_.reset();
    dialeto_ = externo_;
    modelo_ = ppExterno;
    return;
  }
  if (dialeto_ == externo_)
    OnEnviarStringDevice = onEnviarPadrao_;
  criarDialeto(m);
}

void TVORuPosPrinter::SetModeloExterno(TVORuPosPrinterClass *d) {
  if (d == externo_)
    return;
  GravarLog(QStringLiteral("SetModeloExterno()"));
  if (!d) {
    const bool eraAtual = modelo_ == ppExterno;
    externo_ = nullptr;
    if (eraAtual) {
      Desativar();
      OnEnviarStringDevice = onEnviarPadrao_;
      criarDialeto(ppTexto);
    }
    return;
  }
  onEnviarPadrao_ = OnEnviarStringDevice;
  proprio_.reset();
  externo_ = d;
  dialeto_ = d;
  modelo_ = ppExterno;
  d->SetPosPrinter(this);
  d->Configurar();
}

void TVORuPosPrinter::SetPorta(const QString &p) {
  if (p == device_.Porta())
    return;
  Desativar();
  device_.SetPorta(p);
}

int TVORuPosPrinter::ColunasFonteCondensada() const {
  return int(ColunasFonteNormal / dialeto_->RazaoColunaFonte.Condensada);
}
int TVORuPosPrinter::ColunasFonteExpandida() const {
  return int(ColunasFonteNormal / dialeto_->RazaoColunaFonte.Expandida);
}
int TVORuPosPrinter::Colunas() const {
  if (fonte_.contem(ftCondensado))
    return ColunasFonteCondensada();
  if (fonte_.contem(ftExpandido))
    return ColunasFonteExpandida();
  return ColunasFonteNormal;
}

bool TVORuPosPrinter::PodeLerDaPorta() const {
  switch (device_.Tipo()) {
  case device::TipoDevice::dtFile:
  case device::TipoDevice::dtParallel:
  case device::TipoDevice::dtRawPrinter: return false;
  default: return true;
  }
}

void TVORuPosPrinter::lerCapacidades() {
  if (temGuilhotina_ != -2)
    return;
  if (!PodeLerDaPorta()) {
    temGuilhotina_ = temCheque_ = temAutenticacao_ = temMICR_ = -1;
    return;
  }
  // Marked as asked first: the dialect's status read looks at TemCheque.
  temGuilhotina_ = temCheque_ = temAutenticacao_ = temMICR_ = 0;
  const QStringList info = LerInfoImpressora().split(QStringLiteral("\r\n"));
  auto valor = [&](const QString &nome) {
    for (const QString &l : info)
      if (l.startsWith(nome + QLatin1Char('=')))
        return l.mid(nome.size() + 1).toInt();
    return 0;
  };
  temGuilhotina_ = valor(QStringLiteral("Guilhotina"));
  temCheque_ = valor(QStringLiteral("Cheque"));
  temAutenticacao_ = valor(QStringLiteral("Autenticacao"));
  temMICR_ = valor(QStringLiteral(" MICR"));
}

int TVORuPosPrinter::TemGuilhotina() {
  lerCapacidades();
  return temGuilhotina_;
}
int TVORuPosPrinter::TemCheque() {
  lerCapacidades();
  return temCheque_;
}
int TVORuPosPrinter::TemAutenticacao() {
  lerCapacidades();
  return temAutenticacao_;
}
int TVORuPosPrinter::TemMICR() {
  lerCapacidades();
  return temMICR_;
}

void TVORuPosPrinter::BufferAdd(const QString &linha) {
  buffer_ << linha;
  if (LinhasBuffer > 0 && buffer_.size() > LinhasBuffer && !imprimindoBuffer_) {
    GravarLog(QStringLiteral("Esvaziando Buffer: ") + QString::number(buffer_.size()) + QStringLiteral(" linhas"));
    imprimindoBuffer_ = true;
    try {
      Imprimir();
    } catch (...) {
      imprimindoBuffer_ = false;
      throw;
    }
    imprimindoBuffer_ = false;
  }
}

// ---- Log

QString TVORuPosPrinter::TraduzirControles(const QByteArray &s) {
  QString r;
  r.reserve(s.size());
  for (char c : s) {
    const auto u = uint8_t(c);
    if (u < 32)
      r += QLatin1Char('[') + QLatin1String(kNomesControle[u]) + QLatin1Char(']');
    else if (u == 127)
      r += QStringLiteral("[DEL]");
    else if (u > 127)
      r += QStringLiteral("[#%1]").arg(u);
    else
      r += QLatin1Char(c);
  }
  return r;
}

void TVORuPosPrinter::GravarLog(const QByteArray &AString, bool Traduz, bool AdicionaTempo) {
  if (!OnGravarLog && ArqLOG.isEmpty())
    return;
  GravarLog(Traduz ? TraduzirControles(AString) : QString::fromLatin1(AString), false, AdicionaTempo);
}

void TVORuPosPrinter::GravarLog(const QString &AString, bool Traduz, bool AdicionaTempo) {
  if (!OnGravarLog && ArqLOG.isEmpty())
    return;
  const QString linha = Traduz ? TraduzirControles(toWindows1252(AString)) : AString;
  bool tratado = false;
  if (OnGravarLog)
    OnGravarLog(linha, tratado);
  if (tratado || ArqLOG.isEmpty())
    return;
  QFile f(ArqLOG);
  if (!f.open(QIODevice::Append))
    return; // a log that cannot be written must not stop the sale
  QString texto = linha;
  if (AdicionaTempo)
    texto = QStringLiteral("-- ") + Agora().toString(QStringLiteral("dd/MM hh:mm:ss:zzz")) + QStringLiteral(" - ") +
            texto;
  f.write(texto.toUtf8() + "\n");
}

// ---- Activation and port

void TVORuPosPrinter::Ativar() {
  if (ativo_)
    return;
  QString bloco = QStringLiteral("\r\n") + QString::fromLatin1(kLinhaTracos) + QStringLiteral("\r\n") +
                  QStringLiteral("ATIVAR - ") + Agora().toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz")) +
                  QStringLiteral("\r\n") + QStringLiteral("  - Modelo.: ") + dialeto_->ModeloStr +
                  QStringLiteral("\r\n") + QStringLiteral("  - TimeOut: ") + QString::number(device_.TimeOut) +
                  QStringLiteral(" milissegundos\r\n") + QStringLiteral("  - Porta..: ") + Porta() +
                  QStringLiteral("\r\n") + QStringLiteral("  - Tipo...: ") + device::nomeTipoDevice(device_.Tipo()) +
                  QStringLiteral("\r\n");
  if (device_.IsSerialPort())
    bloco += QStringLiteral("  - Params.: ") + device_.ParamsString() + QStringLiteral("\r\n");
  bloco += QString::fromLatin1(kLinhaTracos) + QStringLiteral("\r\n");
  GravarLog(bloco);
  vincularHook();
  if (!ControlePorta)
    abrirPorta();
  ativo_ = true;
  dialeto_->Configurar();
  inicializada_ = false;
  temGuilhotina_ = temCheque_ = temAutenticacao_ = temMICR_ = -2;
}

void TVORuPosPrinter::Desativar() {
  if (!ativo_)
    return;
  GravarLog(QStringLiteral("\r\n") + QString::fromLatin1(kLinhaTracos) + QStringLiteral("\r\nDESATIVAR - ") +
            Agora().toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz")) + QStringLiteral("\r\n") +
            QString::fromLatin1(kLinhaTracos) + QStringLiteral("\r\n"));
  ativo_ = false;
  inicializada_ = false;
  temGuilhotina_ = temCheque_ = temAutenticacao_ = temMICR_ = -2;
  device_.Desativar();
}

void TVORuPosPrinter::abrirPorta() {
  if (device_.Ativo())
    return;
  GravarLog(QStringLiteral("Ativando a porta: ") + Porta(), false, true);
  device_.Ativar();
}

void TVORuPosPrinter::fecharPorta() {
  if (!device_.Ativo())
    return;
  GravarLog(QStringLiteral("Desativando a porta: ") + Porta(), false, true);
  if (!device_.IsSerialPort())
    inicializada_ = false;
  device_.Desativar();
}

// ---- Printing

QByteArray TVORuPosPrinter::bytesDaPagina(const QString &texto) const {
  return device::codificarPagina(texto, paginaDevice(PaginaDeCodigo));
}

void TVORuPosPrinter::Imprimir(const QString &AString, bool PulaLinha, bool DecodificarTags, bool CodificarPagina,
                               int Copias) {
  try {
    if (!ControlePorta && !ativo_)
      throw EPosPrinterException(QStringLiteral("Não está Ativo"));
    if (!ativo_)
      Ativar();
    if (VerificarImpressora) {
      const TVORuPosPrinterStatus st = LerStatusImpressora(1);
      QString erro;
      if (st.contem(stTampaAberta))
        erro = QStringLiteral("com Tampa Aberta");
      else if (st.contem(stSemPapel))
        erro = QStringLiteral("Sem Papel");
      else if (st.contem(stOffLine))
        erro = QStringLiteral("Desligada");
      else if (st.contem(stErro))
        erro = QStringLiteral("em Erro");
      if (!erro.isEmpty())
        throw EPosPrinterException(QStringLiteral("Impressora ") + erro);
    }
  } catch (...) {
    buffer_.clear();
    throw;
  }

  const QString pulo = QString::fromLatin1(dialeto_->Cmd.PuloDeLinha);
  QString texto = buffer_.join(pulo) + AString;
  GravarLog(QStringLiteral("Imprimir, Copias:") + QString::number(Copias) + QStringLiteral(", DecodificarTags:") +
                (DecodificarTags ? QStringLiteral("SIM") : QStringLiteral("NAO")) + QStringLiteral(", TraduzirTags:") +
                (TraduzirTags ? QStringLiteral("SIM") : QStringLiteral("NAO")),
            false, true);
  GravarLog(texto, true);

  QByteArray dados = CodificarPagina ? bytesDaPagina(texto) : toWindows1252(texto);
  const QByteArray &pl = dialeto_->Cmd.PuloDeLinha;
  if (pl != "\r\n")
    dados.replace("\r\n", pl);
  if (pl != "\r")
    dados.replace('\r', pl);
  if (pl != "\n")
    dados.replace('\n', pl);
  if (PulaLinha)
    dados += pl;
  if (DecodificarTags)
    // A decoding error leaves the buffered lines in place for a retry.
    dados = DecodificarTagsFormatacao(dados);
  buffer_.clear();
  for (int i = 0; i < Copias; ++i)
    EnviarStringDevice(dados);
}

void TVORuPosPrinter::ImprimirLinha(const QString &AString) { Imprimir(AString, true, true, true, 1); }

void TVORuPosPrinter::ImprimirCmd(const QByteArray &AString) {
  if (!buffer_.isEmpty())
    Imprimir();
  EnviarStringDevice(AString);
}

void TVORuPosPrinter::RetornarTags(QStringList &AStringList, bool IncluiAjuda) const {
  AStringList.clear();
  for (const TagRegistro &t : tags_) {
    QString l = QString::fromLatin1(t.nome);
    if (IncluiAjuda)
      l += (t.bloco ? QStringLiteral(" - Bloco") : QString()) + QStringLiteral(" - ") + t.ajuda;
    AStringList << l;
  }
}

void TVORuPosPrinter::ImprimirTags() {
  GravarLog(QStringLiteral("ImprimirTags"), false, true);
  QStringList l;
  RetornarTags(l, true);
  l.prepend(QStringLiteral("</zera><c><ignorar_tags>"));
  l << QStringLiteral("</ignorar_tags>") << QStringLiteral("</corte_total>");
  buffer_ = l;
  Imprimir();
}

void TVORuPosPrinter::EnviarStringDevice(QByteArray dados) {
  if (dados.isEmpty())
    return;
  abrirPorta();
  if (!inicializada_) {
    const QByteArray ini = dialeto_->ComandoInicializa();
    if (ini.isEmpty() || dados.contains(ini))
      inicializada_ = true;
    else if (dados != dialeto_->Cmd.Zera) {
      dados.prepend(ini);
      GravarLog(QByteArray("EnviarStringDevice - Inicializando: ") + ini, true, true);
      inicializada_ = true;
    }
  }
  try {
    bool tratado = false;
    if (OnEnviarStringDevice)
      OnEnviarStringDevice(dados, tratado);
    if (tratado)
      GravarLog(QByteArray("OnEnviarStringDevice(") + dados + ')', true, true);
    else {
      GravarLog(QByteArray("EnviarStringDevice(") + dados + ')', true, true);
      device_.EnviaString(dados);
    }
  } catch (...) {
    if (ControlePorta)
      fecharPorta();
    throw;
  }
  if (ControlePorta)
    fecharPorta();
}

// ---- Decoding

const TagRegistro *TVORuPosPrinter::acharTag(const QByteArray &nome) const {
  for (const TagRegistro &t : tags_)
    if (t.nome == nome)
      return &t;
  return nullptr;
}

namespace {
// Steps 1 to 4 of the scanning: the next candidate tag at or after `de`.
bool proximaTag(const QByteArray &s, qsizetype de, qsizetype &ini, qsizetype &fim) {
  const qsizetype lt = s.indexOf('<', de);
  if (lt < 0)
    return false;
  const qsizetype gt = s.indexOf('>', lt + 1);
  if (gt < 0)
    return false;
  ini = s.lastIndexOf('<', gt);
  fim = gt;
  return true;
}
} // namespace

QByteArray TVORuPosPrinter::DecodificarTagsFormatacao(const QByteArray &ABinaryString) {
  if (!TraduzirTags)
    return ABinaryString;
  QByteArray s = ABinaryString;
  dialeto_->AntesDecodificar(s);
  QByteArray r = decodificar(s, true);
  dialeto_->DepoisDecodificar(r);
  return r;
}

QByteArray TVORuPosPrinter::decodificar(const QByteArray &s, bool externo) {
  QByteArray out;
  out.reserve(s.size() + s.size() / 4);
  auto emitir = [&](const QByteArray &peca) {
    out += peca;
    if (externo)
      dialeto_->AdicionarBlocoResposta(peca);
  };
  qsizetype pos = 0;
  while (pos < s.size()) {
    qsizetype ini = 0, fim = 0;
    if (!proximaTag(s, pos, ini, fim))
      break;
    const QByteArray tag = s.mid(ini, fim - ini + 1).toLower();
    if (ini > pos)
      emitir(s.mid(pos, ini - pos));
    pos = fim + 1;
    const TagRegistro *reg = acharTag(tag);
    if (!reg) {
      emitir(tag);
      continue;
    }
    if (!reg->bloco) {
      emitir(IgnorarTags ? QByteArray() : traduzirTag(tag));
      continue;
    }
    const QByteArray fecha = "</" + tag.mid(1);
    qsizetype p = pos, ci = -1, cf = -1;
    while (proximaTag(s, p, ci, cf)) {
      if (s.mid(ci, cf - ci + 1).toLower() == fecha)
        break;
      p = cf + 1;
      ci = -1;
    }
    if (ci < 0) {
      emitir(QByteArray()); // no closing: the opening tag is dropped
      continue;
    }
    const QByteArray conteudo = s.mid(pos, ci - pos);
    if (IgnorarTags || tag == "<ignorar_tags>")
      emitir(conteudo);
    else
      emitir(traduzirTagBloco(tag, decodificar(conteudo, false)));
    pos = cf + 1;
  }
  if (pos < s.size())
    emitir(s.mid(pos));
  return out;
}

QByteArray TVORuPosPrinter::traduzirTag(const QByteArray &tag) {
  if (dialeto_->TagsNaoSuportadas.contains(QString::fromLatin1(tag)))
    return {};
  QByteArray r;
  const bool doDialeto = dialeto_->TraduzirTag(tag, r);
  TVORuPosPrinterClass &d = *dialeto_;
  auto fonte = [&](TVORuPosTipoFonte f, bool ligar) {
    if (!doDialeto)
      r = d.ComandoFonte(f, ligar);
    ligar ? fonte_.incluir(f) : fonte_.excluir(f);
  };
  auto produz = [&](const QByteArray &b) {
    if (!doDialeto)
      r = b;
  };
  auto corte = [&](bool parcial) {
    produz(d.ComandoPuloLinhas(LinhasEntreCupons) +
           (CortaPapel ? (parcial ? d.Cmd.CorteParcial : d.Cmd.CorteTotal) : QByteArray()));
  };
  auto semModos = [&](bool manterFonteB) {
    const bool b = manterFonteB && fonte_.contem(ftFonteB);
    fonte_ = TVORuPosFonte{ftNormal};
    if (b)
      fonte_.incluir(ftFonteB);
  };

  if (tag == "<e>" || tag == "</e>")
    fonte(ftExpandido, tag[1] != '/');
  else if (tag == "<a>" || tag == "</a>")
    fonte(ftAlturaDupla, tag[1] != '/');
  else if (tag == "<n>" || tag == "</n>")
    fonte(ftNegrito, tag[1] != '/');
  else if (tag == "<s>" || tag == "</s>")
    fonte(ftSublinhado, tag[1] != '/');
  else if (tag == "<c>" || tag == "</c>")
    fonte(ftCondensado, tag[1] != '/');
  else if (tag == "<i>" || tag == "</i>")
    fonte(ftItalico, tag[1] != '/');
  else if (tag == "<in>" || tag == "</in>")
    fonte(ftInvertido, tag[1] != '/');
  else if (tag == "</fa>")
    fonte(ftFonteB, false);
  else if (tag == "</fb>")
    fonte(ftFonteB, true);
  else if (tag == "</fn>") {
    produz(d.Cmd.FonteNormal);
    semModos(false);
  } else if (tag == "</ae>") {
    produz(d.Cmd.AlinhadoEsquerda);
    alinhamento_ = alEsquerda;
  } else if (tag == "</ce>") {
    produz(d.Cmd.AlinhadoCentro);
    alinhamento_ = alCentro;
  } else if (tag == "</ad>") {
    produz(d.Cmd.AlinhadoDireita);
    alinhamento_ = alDireita;
  } else if (tag == "</linha_simples>")
    produz(QByteArray(Colunas(), '-'));
  else if (tag == "</linha_dupla>")
    produz(QByteArray(Colunas(), '='));
  else if (tag == "</pular_linhas>")
    produz(d.ComandoPuloLinhas(LinhasEntreCupons));
  else if (tag == "</logo>")
    produz(ConfigLogo.IgnorarLogo ? QByteArray() : d.ComandoLogo());
  else if (tag == "</corte>")
    corte(TipoCorte == ctParcial);
  else if (tag == "</corte_parcial>")
    corte(true);
  else if (tag == "</corte_total>")
    corte(false);
  else if (tag == "</abre_gaveta>")
    produz(d.ComandoGaveta(1));
  else if (tag == "</beep>")
    produz(d.Cmd.Beep);
  else if (tag == "</zera>") {
    produz(d.Cmd.Zera + d.ComandoInicializa());
    inicializada_ = true;
    semModos(true);
  } else if (tag == "</lf>")
    produz(d.ComandoPuloLinhas(1));
  else if (tag == "</cr>")
    produz(QByteArray(1, '\r'));
  else if (tag == "</reset>") {
    produz(d.Cmd.Zera);
    inicializada_ = false;
    semModos(true);
  } else if (tag == "<mp>") {
    produz(d.Cmd.LigaModoPagina);
    modoPagina_ = true;
  } else if (tag == "</mp>") {
    produz(d.Cmd.ImprimePagina + d.Cmd.DesligaModoPagina);
    modoPagina_ = false;
  } else if (tag == "</mp_imprimir>")
    produz(d.Cmd.ImprimePagina);
  else if (tag == "</mp_configurar>")
    produz(d.ComandoConfiguraModoPagina());
  GravarLog(QByteArray("TraduzirTag(") + tag + ") -> " + r, true, true);
  return r;
}

QByteArray TVORuPosPrinter::ajustarCodBarras(const QByteArray &tag, const QByteArray &dados) const {
  QByteArray r;
  if (tag == "<upca>")
    r = ajustarTamanho(apenasDigitos(dados), 11);
  else if (tag == "<ean13>")
    r = ajustarTamanho(apenasDigitos(dados), 12);
  else if (tag == "<ean8>")
    r = ajustarTamanho(apenasDigitos(dados), 7);
  else if (tag == "<inter>") {
    r = apenasDigitos(dados);
    if (r.size() % 2)
      r.prepend('0');
  } else if (tag == "<upce>" || tag == "<code128c>" || tag == "<std>" || tag == "<code11>" || tag == "<msi>")
    r = apenasDigitos(dados);
  else if (tag == "<code39>") {
    for (char c : dados)
      if (c == ' ' || c == '$' || c == '%' || c == '*' || c == '+' || c == '-' || c == '.' || c == '/' ||
          (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
        r += c;
  } else if (tag == "<code93>") {
    for (char c : dados)
      if (uint8_t(c) <= 127)
        r += c;
  } else if (tag == "<codabar>") {
    for (char c : dados)
      if (c == '$' || c == '+' || c == '-' || c == '.' || c == '/' || c == ':' || (c >= '0' && c <= '9') ||
          (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd'))
        r += c;
  } else
    r = dados;
  return r.left(255);
}

QByteArray TVORuPosPrinter::traduzirTagBloco(const QByteArray &tag, const QByteArray &conteudo) {
  if (dialeto_->TagsNaoSuportadas.contains(QString::fromLatin1(tag)))
    return conteudo;
  QByteArray r = conteudo;
  if (dialeto_->TraduzirTagBloco(tag, conteudo, r))
    return r;
  TVORuPosPrinterClass &d = *dialeto_;
  int n = 0;
  if (tag == "<ae>" || tag == "<ad>" || tag == "<ce>") {
    const int largura = Colunas();
    if (conteudo.size() >= largura)
      r = conteudo.left(largura);
    else {
      const int falta = int(largura - conteudo.size());
      if (tag == "<ae>")
        r = conteudo + QByteArray(falta, ' ');
      else if (tag == "<ad>")
        r = QByteArray(falta, ' ') + conteudo;
      else
        r = QByteArray(falta / 2, ' ') + conteudo + QByteArray(falta - falta / 2, ' ');
    }
  } else if (tag == "<ean8>" || tag == "<ean13>" || tag == "<std>" || tag == "<inter>" || tag == "<code11>" ||
             tag == "<code39>" || tag == "<code93>" || tag == "<code128>" || tag == "<upca>" || tag == "<upce>" ||
             tag == "<codabar>" || tag == "<msi>" || tag == "<code128a>" || tag == "<code128b>" ||
             tag == "<code128c>")
    r = d.ComandoCodBarras(QString::fromLatin1(tag), ajustarCodBarras(tag, conteudo));
  else if (tag == "<qrcode>")
    r = d.ComandoQrCode(conteudo);
  else if (tag == "<abre_gaveta>")
    r = d.ComandoGaveta(inteiro(conteudo, n) ? n : 1);
  else if (tag == "<bmp>") {
    const QByteArray c = conteudo.trimmed();
    r.clear();
    if (!c.isEmpty()) {
      bool arte = true;
      for (char ch : c.left(10))
        arte = arte && (ch == '0' || ch == '1');
      if (arte) {
        const RasterImagem img = AsciiArtToRasterStr(c);
        if (!img.vazio())
          r = d.ComandoImprimirImagemRasterStr(img.raster, img.largura, img.altura);
      } else if (ehBase64(c))
        r = d.ComandoImprimirImagemStream(QByteArray::fromBase64(c));
      else
        r = d.ComandoImprimirImagemArquivo(QString::fromLocal8Bit(c));
    }
  } else if (tag == "<mp_pos>") {
    const qsizetype v = conteudo.indexOf(',');
    int x = 0, y = 0;
    inteiro(v < 0 ? conteudo : conteudo.left(v), x);
    if (v >= 0)
      inteiro(conteudo.mid(v + 1), y);
    r = d.ComandoPosicionaModoPagina(QPoint(x, y));
  } else {
    // Settings tags: they change the records and print nothing.
    bool b = false;
    bool ajuste = true;
    if (tag == "<barra_mostrar>") {
      if (booleano(conteudo, b))
        ConfigBarras.MostrarCodigo = b;
    } else if (tag == "<barra_largura>")
      inteiro(conteudo, ConfigBarras.LarguraLinha);
    else if (tag == "<barra_altura>")
      inteiro(conteudo, ConfigBarras.Altura);
    else if (tag == "<qrcode_tipo>") {
      if (inteiro(conteudo, n))
        ConfigQRCode.SetTipo(n);
    } else if (tag == "<qrcode_largura>") {
      if (inteiro(conteudo, n))
        ConfigQRCode.SetLarguraModulo(n);
    } else if (tag == "<qrcode_error>") {
      if (inteiro(conteudo, n))
        ConfigQRCode.SetErrorLevel(n);
    } else if (tag == "<mp_direcao>")
      ConfigModoPagina.Direcao = TVORuPosDirecao(inteiro(conteudo, n) ? n : 0);
    else if (tag == "<mp_esquerda>")
      inteiro(conteudo, ConfigModoPagina.Esquerda);
    else if (tag == "<mp_topo>")
      inteiro(conteudo, ConfigModoPagina.Topo);
    else if (tag == "<mp_largura>")
      inteiro(conteudo, ConfigModoPagina.Largura);
    else if (tag == "<mp_altura>")
      inteiro(conteudo, ConfigModoPagina.Altura);
    else if (tag == "<mp_espaco>")
      byteDe(conteudo, ConfigModoPagina.EspacoEntreLinhas);
    else if (tag == "<logo_imprimir>") {
      if (booleano(conteudo, b))
        ConfigLogo.IgnorarLogo = !b;
    } else if (tag == "<logo_kc1>")
      byteDe(conteudo, ConfigLogo.KeyCode1);
    else if (tag == "<logo_kc2>")
      byteDe(conteudo, ConfigLogo.KeyCode2);
    else if (tag == "<logo_fatorx>")
      byteDe(conteudo, ConfigLogo.FatorX);
    else if (tag == "<logo_fatory>")
      byteDe(conteudo, ConfigLogo.FatorY);
    else
      ajuste = false;
    if (ajuste)
      r.clear();
  }
  GravarLog(QByteArray("TraduzirTagBloco(") + tag + ", " + conteudo + ") -> " + r, true, true);
  return r;
}

// ---- Exchange, status, information

QByteArray TVORuPosPrinter::TxRx(const QByteArray &ACmd, uint8_t BytesToRead, int ATimeOut, bool WaitForTerminator) {
  device_.Limpar();
  GravarLog(QByteArray("TX -> ") + ACmd, true, true);
  int timeout = ATimeOut > 0 ? ATimeOut : device_.TimeOut;
  if (device_.IsTCPPort())
    timeout = std::max(timeout, 1500);
  const int intervalo = device_.IntervaloAposBytes;
  QByteArray resp;
  try {
    if (!ACmd.isEmpty()) {
      device_.IntervaloAposBytes = 0;
      device_.EnviaString(ACmd);
      QThread::msleep(10);
    }
    resp = WaitForTerminator ? device_.LeAteTerminador(char(BytesToRead), timeout)
                             : device_.LeString(BytesToRead, timeout);
  } catch (...) {
    device_.IntervaloAposBytes = intervalo;
    throw;
  }
  device_.IntervaloAposBytes = intervalo;
  GravarLog(QByteArray("RX <- ") + resp, true, true);
  return resp;
}

TVORuPosPrinterStatus TVORuPosPrinter::LerStatusImpressora(int Tentativas) {
  Tentativas = std::max(1, Tentativas);
  GravarLog(QStringLiteral("LerStatusImpressora( ") + QString::number(Tentativas) + QStringLiteral(" )"), false,
            true);
  TVORuPosPrinterStatus st;
  if (!PodeLerDaPorta())
    st = TVORuPosPrinterStatus{stApenasEscrita};
  else {
    const bool eraAtivo = ativo_;
    const bool portaAberta = device_.Ativo();
    // Only what this call opened is closed: a nested read must not pull the port from under its caller.
    auto restaurar = [&] {
      if (!eraAtivo)
        Desativar();
      if (ControlePorta && !portaAberta)
        fecharPorta();
    };
    try {
      Ativar();
      abrirPorta();
      for (int i = 0; i < Tentativas; ++i) {
        st = TVORuPosPrinterStatus{};
        dialeto_->LerStatus(st);
        if (!st.contem(stErroLeitura))
          break;
      }
      if (ConfigGaveta.SinalInvertido)
        st.alternar(stGavetaAberta);
    } catch (...) {
      restaurar();
      throw;
    }
    restaurar();
  }
  QString nomes;
  for (int i = stErro; i <= stBOF; ++i)
    if (st.contem(TVORuPosTipoStatus(i)))
      nomes += nomeStatus(TVORuPosTipoStatus(i)) + QStringLiteral(", ");
  if (!nomes.isEmpty())
    GravarLog(QStringLiteral("   ") + nomes);
  return st;
}

QString TVORuPosPrinter::LerInfoImpressora() {
  GravarLog(QStringLiteral("LerInfoImpressora"), false, true);
  if (!PodeLerDaPorta())
    throw EPosPrinterException(QStringLiteral("Leitura de Informações não disponível na porta: ") +
                               device::nomeTipoDevice(device_.Tipo()));
  const bool eraAtivo = ativo_;
  const bool portaAberta = device_.Ativo();
  auto restaurar = [&] {
    if (!eraAtivo)
      Desativar();
    if (ControlePorta && !portaAberta)
      fecharPorta();
  };
  QString r;
  try {
    Ativar();
    abrirPorta();
    r = dialeto_->LerInfo();
  } catch (...) {
    restaurar();
    throw;
  }
  restaurar();
  if (!r.isEmpty())
    GravarLog(QStringLiteral("   ") + r);
  return r;
}

// ---- Direct commands

void TVORuPosPrinter::AbrirGaveta(int NumGaveta) {
  GravarLog(QStringLiteral("AbrirGaveta"), false, true);
  ImprimirCmd(dialeto_->ComandoGaveta(NumGaveta));
  QThread::msleep(EsperaComandoMs);
}

void TVORuPosPrinter::CortarPapel(bool Parcial) {
  GravarLog(QStringLiteral("CortarPapel(") + (Parcial ? QStringLiteral("Parcial") : QStringLiteral("Total")) +
                QLatin1Char(')'),
            false, true);
  ImprimirCmd(Parcial ? dialeto_->Cmd.CorteParcial : dialeto_->Cmd.CorteTotal);
  QThread::msleep(EsperaComandoMs);
}

void TVORuPosPrinter::PularLinhas(int NumLinhas) {
  GravarLog(QStringLiteral("PularLinhas(") + QString::number(NumLinhas) + QLatin1Char(')'), false, true);
  ImprimirCmd(dialeto_->ComandoPuloLinhas(NumLinhas == 0 ? LinhasEntreCupons : NumLinhas));
}

void TVORuPosPrinter::Zerar() {
  GravarLog(QStringLiteral("Zerar"), false, true);
  ImprimirCmd(dialeto_->Cmd.Zera);
  inicializada_ = false;
  fonte_ = TVORuPosFonte{ftNormal};
  Inicializar();
}

void TVORuPosPrinter::Inicializar() {
  GravarLog(QStringLiteral("Inicializar"), false, true);
  ImprimirCmd(dialeto_->ComandoInicializa());
  inicializada_ = true;
}

void TVORuPosPrinter::Reset() {
  GravarLog(QStringLiteral("Reset"), false, true);
  ImprimirCmd(dialeto_->Cmd.Zera);
  inicializada_ = false;
  const bool b = fonte_.contem(ftFonteB);
  fonte_ = TVORuPosFonte{ftNormal};
  if (b)
    fonte_.incluir(ftFonteB);
}

void TVORuPosPrinter::ImprimirImagemStream(const QByteArray &ABMPStream) {
  GravarLog(QStringLiteral("ImprimirImagemStream( ") + QString::number(ABMPStream.size()) + QStringLiteral(" bytes )"),
            false, true);
  ImprimirCmd(dialeto_->ComandoImprimirImagemStream(ABMPStream));
}

void TVORuPosPrinter::ImprimirImagemArquivo(const QString &ArquivoBMP) {
  if (!ValidaLogoBmp(ArquivoBMP)) {
    GravarLog(QStringLiteral("ImprimirImagemArquivo( ") + ArquivoBMP + QStringLiteral(" ) é inválido"), false, true);
    return;
  }
  GravarLog(QStringLiteral("ImprimirImagemArquivo( ") + ArquivoBMP + QStringLiteral(" )"), false, true);
  ImprimirCmd(dialeto_->ComandoImprimirImagemArquivo(ArquivoBMP));
}

void TVORuPosPrinter::ImprimirImagemRasterStr(const QByteArray &ARasterStr, int AWidth, int AHeight) {
  GravarLog(QStringLiteral("ImprimirImagemRasterStr( %1 bytes, %2, %3 )").arg(ARasterStr.size()).arg(AWidth).arg(AHeight),
            false, true);
  ImprimirCmd(dialeto_->ComandoImprimirImagemRasterStr(ARasterStr, AWidth, AHeight));
}

void TVORuPosPrinter::ImprimirLogo(int AKC1, int AKC2, int AFatorX, int AFatorY) {
  GravarLog(QStringLiteral("ImprimirLogo( %1, %2, %3, %4 )").arg(AKC1).arg(AKC2).arg(AFatorX).arg(AFatorY), false,
            true);
  if (AKC1 >= 0)
    ConfigLogo.KeyCode1 = uint8_t(AKC1);
  if (AKC2 >= 0)
    ConfigLogo.KeyCode2 = uint8_t(AKC2);
  if (AFatorX >= 0)
    ConfigLogo.FatorX = uint8_t(AFatorX);
  if (AFatorY >= 0)
    ConfigLogo.FatorY = uint8_t(AFatorY);
  ImprimirCmd(dialeto_->ComandoLogo());
}

void TVORuPosPrinter::GravarLogoStream(const QByteArray &ABMPStream, int AKC1, int AKC2) {
  GravarLog(QStringLiteral("GravarLogoStream( %1 bytes, %2, %3 )").arg(ABMPStream.size()).arg(AKC1).arg(AKC2), false,
            true);
  if (AKC1 >= 0)
    ConfigLogo.KeyCode1 = uint8_t(AKC1);
  if (AKC2 >= 0)
    ConfigLogo.KeyCode2 = uint8_t(AKC2);
  ImprimirCmd(dialeto_->ComandoGravarLogoStream(ABMPStream));
}

void TVORuPosPrinter::GravarLogoArquivo(const QString &ArquivoBMP, int AKC1, int AKC2) {
  GravarLog(QStringLiteral("GravarLogoArquivo( %1, %2, %3 )").arg(ArquivoBMP).arg(AKC1).arg(AKC2), false, true);
  if (AKC1 >= 0)
    ConfigLogo.KeyCode1 = uint8_t(AKC1);
  if (AKC2 >= 0)
    ConfigLogo.KeyCode2 = uint8_t(AKC2);
  ImprimirCmd(dialeto_->ComandoGravarLogoArquivo(ArquivoBMP));
}

void TVORuPosPrinter::ApagarLogo(int AKC1, int AKC2) {
  GravarLog(QStringLiteral("ApagarLogo( %1, %2 )").arg(AKC1).arg(AKC2), false, true);
  if (AKC1 >= 0)
    ConfigLogo.KeyCode1 = uint8_t(AKC1);
  if (AKC2 >= 0)
    ConfigLogo.KeyCode2 = uint8_t(AKC2);
  ImprimirCmd(dialeto_->ComandoApagarLogo());
}

bool TVORuPosPrinter::ValidaLogoBmp(const QString &APathLogo) {
  const QString nome = APathLogo.trimmed();
  if (nome.isEmpty())
    return false;
  QFile f(nome);
  if (!f.open(QIODevice::ReadOnly))
    return false;
  const QByteArray h = f.read(30);
  return h.size() >= 30 && h.startsWith("BM") && qFromLittleEndian<quint16>(h.constData() + 26) == 1 &&
         qFromLittleEndian<quint16>(h.constData() + 28) == 1;
}

// ---- Cheques

bool TVORuPosPrinter::AguardarCheque(TVORuPosOperacaoCheque Operacao) {
  if (!PodeLerDaPorta() || TemCheque() != 1)
    return false;
  TVORuPosPrinterStatus st;
  dialeto_->LerStatus(st);
  if (!st.contem(stAguardandoSlip))
    return false;
  cancelarEspera_ = false;
  while (!cancelarEspera_ && !st.contem(stTOF)) {
    const QDeadlineTimer prazo(500);
    if (OnAguardarCheque)
      OnAguardarCheque(st, Operacao, cancelarEspera_);
    while (!cancelarEspera_ && !prazo.hasExpired()) {
      if (OnAguardarCheque)
        OnAguardarCheque(st, agcSleep, cancelarEspera_);
      QThread::msleep(50);
    }
    dialeto_->LerStatus(st);
  }
  const bool ok = !cancelarEspera_;
  bool ignorado = false;
  if (!ok) {
    if (OnAguardarCheque)
      OnAguardarCheque(st, agcCancelado, ignorado);
    EjetarCheque();
  } else if (OnAguardarCheque)
    OnAguardarCheque(st, agcConcluido, ignorado);
  cancelarEspera_ = false;
  return ok;
}

QByteArray TVORuPosPrinter::textoCheque(QPoint p, QPoint dim, const QString &texto) {
  const int x = int(5.65 * std::max(dim.x() - p.x(), 1));
  const int y = int(6.2 * std::max(dim.y() - p.y(), 1));
  return dialeto_->ComandoPosicionaModoPagina(QPoint(x, y)) + DecodificarTagsFormatacao(bytesDaPagina(texto)) +
         dialeto_->Cmd.PuloDeLinha;
}

QByteArray TVORuPosPrinter::molduraCheque(const QByteArray &campos) {
  const QByteArray abre = dialeto_->Cmd.LigaModoPagina;
  ConfigModoPagina.Direcao = dirBaixoParaTopo;
  ConfigModoPagina.Esquerda = 0;
  ConfigModoPagina.Topo = 0;
  ConfigModoPagina.Largura = 540;
  ConfigModoPagina.Altura = 858;
  ConfigModoPagina.EspacoEntreLinhas = 0;
  return abre + dialeto_->ComandoConfiguraModoPagina() + campos + dialeto_->Cmd.ImprimePagina +
         dialeto_->Cmd.DesligaModoPagina + dialeto_->Cmd.PuloDePagina;
}

void TVORuPosPrinter::ImprimirCheque(int CodBanco, double AValor, const QDateTime &ADataEmissao,
                                     const QString &AFavorecido, const QString &ACidade, const QString &AComplemento,
                                     bool LerCMC7, int SegundosEspera) {
  const QLocale br(QLocale::Portuguese, QLocale::Brazil);
  GravarLog(QStringLiteral("ImprimirCheque( %1, %2, %3, %4, %5, %6, %7, %8 )")
                .arg(CodBanco)
                .arg(br.toString(AValor))
                .arg(ADataEmissao.date().toString(QStringLiteral("dd/MM/yyyy")), AFavorecido, ACidade, AComplemento,
                     LerCMC7 ? QStringLiteral("LerCMC7") : QStringLiteral("NaoLerCMC7"))
                .arg(SegundosEspera),
            false, true);
  if (TemCheque() == 0)
    throw EPosPrinterException(QStringLiteral("Sem Impressora de Cheques"));
  const bool lerLinha = LerCMC7 && PodeLerDaPorta() && TemMICR() == 1;
  buffer_.clear();
  ImprimirCmd(dialeto_->ComandoCarregaCheque(lerLinha, uint8_t(SegundosEspera)));
  int banco = CodBanco;
  if (lerLinha) {
    // A print that cannot go on says so instead of ending in silence.
    if (!AguardarCheque(agcImpressao))
      throw EPosPrinterException(QStringLiteral("Cheque não impresso: a impressora não recebeu o cheque"));
    try {
      const int lido = BancoDoCMC7(LeituraCheque());
      if (lido != CodBanco) {
        GravarLog(QStringLiteral("   Usando CodBanco %1, lido do CMC7").arg(lido), false, true);
        banco = lido;
      }
    } catch (const std::exception &) {
    }
  }
  const TVORuPosCheque *layout = cheques_->FindPosCheque(banco, true);
  if (!layout)
    throw EPosPrinterException(QStringLiteral("Erro ao ler coordenadas do Banco: ") + QString::number(banco));
  if (layout->CodBanco != banco)
    GravarLog(QStringLiteral("   Banco %1 nao encontrado, usando Banco: %2").arg(banco).arg(layout->CodBanco), false,
              true);
  static const char *const meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                      "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
  const QDate d = ADataEmissao.date();
  const QPoint dim = cheques_->Dimensao();
  const QByteArray campos =
      textoCheque(layout->Valor, dim, QLatin1Char('#') + br.toString(AValor, 'f', 2) + QLatin1Char('#')) +
      textoCheque(layout->Extenso, dim, QLatin1Char('#') + ValorPorExtenso(AValor) + QLatin1Char('#')) +
      textoCheque(layout->Favorecido, dim, AFavorecido) + textoCheque(layout->Cidade, dim, ACidade) +
      textoCheque(layout->Dia, dim, QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'))) +
      textoCheque(layout->Mes, dim, QString::fromUtf8(meses[d.month() - 1])) +
      textoCheque(layout->Ano, dim, QString::number(d.year())) + textoCheque(layout->Complemento, dim, AComplemento);
  ImprimirCmd(molduraCheque(campos));
}

void TVORuPosPrinter::ImprimirTextoCheque(int X, int Y, const QString &AString, bool AguardaCheque,
                                          int SegundosEspera) {
  GravarLog(QStringLiteral("ImprimirTextoCheque( %1, %2, %3 )").arg(X).arg(Y).arg(AString), false, true);
  if (TemCheque() == 0)
    throw EPosPrinterException(QStringLiteral("Sem Impressora de Cheques"));
  buffer_.clear();
  ImprimirCmd(dialeto_->ComandoCarregaCheque(false, uint8_t(SegundosEspera)));
  if (AguardaCheque && PodeLerDaPorta() && !AguardarCheque(agcImpressao))
    throw EPosPrinterException(QStringLiteral("Cheque não impresso: a impressora não recebeu o cheque"));
  ImprimirCmd(molduraCheque(textoCheque(QPoint(X, Y), cheques_->Dimensao(), AString)));
}

void TVORuPosPrinter::EjetarCheque() {
  GravarLog(QStringLiteral("EjetarCheque"), false, true);
  ImprimirCmd(dialeto_->ComandoEjetarCheque());
  cancelarEspera_ = true;
}

void TVORuPosPrinter::LerCMC7(bool AguardaCheque, int) {
  GravarLog(QStringLiteral("LerCMC7"), false, true);
  if (!PodeLerDaPorta())
    throw EPosPrinterException(QStringLiteral("Leitura de Informações não disponível na porta: ") +
                               device::nomeTipoDevice(device_.Tipo()));
  if (TemMICR() == 0)
    throw EPosPrinterException(QStringLiteral("Sem leitor MICR"));
  ImprimirCmd(dialeto_->ComandoLerCMC7(0));
  if (AguardaCheque)
    AguardarCheque(agcLerCMC7);
}

QByteArray TVORuPosPrinter::LeituraCheque() {
  GravarLog(QStringLiteral("GetLeituraCheque"), false, true);
  return dialeto_->LeituraCheque();
}

// ---- Layout calculations

int TVORuPosPrinter::CalcularAlturaTexto(int ALinhas) const {
  const int altura = EspacoEntreLinhas == 0 ? 60 : EspacoEntreLinhas;
  return ALinhas * (altura + 2);
}

int TVORuPosPrinter::CalcularLinhasAltura(int AAltura) const {
  const int altura = EspacoEntreLinhas == 0 ? 60 : EspacoEntreLinhas;
  return int(std::nearbyint(double(AAltura) / (altura + 2))); // ties to even
}

int TVORuPosPrinter::CalcularAlturaQRCodeAlfaNumM(const QString &QRCodeData) {
  static const int limites[] = {20, 38, 61, 90, 122, 154, 178, 221, 262, 311, 366, 419, 483, 528, 600};
  const qsizetype n = QRCodeData.size();
  for (int i = 0; i < 15; ++i)
    if (n < limites[i])
      return 248 + 32 * i;
  throw EPosPrinterException(QStringLiteral("QRCode muito grande"));
}

QString TVORuPosPrinter::ConfigurarRegiaoModoPagina(int AEsquerda, int ATopo, int AAltura, int ALargura,
                                                    TVORuPosDirecao ADirecao) const {
  auto par = [](const char *t, int v) {
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(t)).arg(v);
  };
  return par("mp_direcao", int(ADirecao)) + par("mp_esquerda", AEsquerda) + par("mp_topo", ATopo) +
         par("mp_altura", AAltura) + par("mp_largura", ALargura) + par("mp_espaco", EspacoEntreLinhas) +
         QStringLiteral("</mp_configurar>");
}

} // namespace pos
