#include "dfe/print/voruescdialetos.h"

#include "dfe/print/voruposprinter.h"

namespace pos {

namespace {

int bit(uint8_t b, int n) { return (b >> n) & 1; }

const QStringList kTagsModoPagina = {"<mp>",          "</mp>",       "</mp_imprimir>", "<mp_direcao>",
                                     "<mp_esquerda>", "<mp_topo>",   "<mp_largura>",   "<mp_altura>",
                                     "<mp_espaco>",   "</mp_configurar>"};

char letraNivel(int nivel) {
  switch (nivel) {
  case 1: return 'M';
  case 2: return 'Q';
  case 3: return 'H';
  default: return 'L';
  }
}

// The number the two key codes write as characters ("1" "0" -> 10); `padrao` when not a number.
int numeroKeyCodes(const TVORuConfigLogo &l, int padrao) {
  bool ok = false;
  const QString s = QString(QChar(l.KeyCode1)) + QChar(l.KeyCode2);
  const int n = s.toInt(&ok);
  return ok ? n : padrao;
}

void keyCodesUmZero(const TVORuConfigLogo &l, const QString &nome) {
  if (l.KeyCode1 != 1 || l.KeyCode2 != 0)
    throw EPosPrinterException(nome + QStringLiteral(" apenas aceitas KeyCode1=1, KeyCode2=0"));
}

} // namespace

// ---- EpsonP2

TVORuEscEpsonP2::TVORuEscEpsonP2(TVORuPosPrinter *owner) : TVORuPosPrinterClass(owner) {
  ModeloStr = QStringLiteral("EscEpsonP2");
  Cmd.Zera = Bytes({0x1B, 0x40, 0x0F});
  Cmd.EspacoEntreLinhasPadrao = Bytes({0x1B, 0x32});
  Cmd.EspacoEntreLinhas = Bytes({0x1B, 0x30});
  Cmd.FonteNormal = Bytes({0x0F});
  Cmd.FonteA = Bytes({0x12});
  Cmd.FonteB = Bytes({0x0F});
  Cmd.LigaNegrito = Bytes({0x1B, 0x47});
  Cmd.DesligaNegrito = Bytes({0x1B, 0x48});
  Cmd.LigaExpandido = Bytes({0x1B, 0x57, 0x31});
  Cmd.DesligaExpandido = Bytes({0x1B, 0x57, 0x30});
  Cmd.LigaSublinhado = Bytes({0x1B, 0x2D, 0x01});
  Cmd.DesligaSublinhado = Bytes({0x1B, 0x2D, 0x00});
  Cmd.LigaItalico = Bytes({0x1B, 0x34});
  Cmd.DesligaItalico = Bytes({0x1B, 0x35});
  Cmd.LigaCondensado = Bytes({0x0F});
  Cmd.DesligaCondensado = Bytes({0x12});
  TagsNaoSuportadas << "<ean8>" << "<ean13>" << "<std>" << "<inter>" << "<code11>" << "<code39>" << "<code93>"
                    << "<code128>" << "<upca>" << "<upce>" << "<codabar>" << "<msi>" << "<code128a>" << "<code128b>"
                    << "<code128c>" << "<qrcode>" << "<ad>" << "<ae>" << "<ce>" << "<in>" << "</in>"
                    << "</corte_parcial>" << "</corte_total>" << "<logo_imprimir>" << "</abre_gaveta>"
                    << "<abre_gaveta>" << "</beep>" << "<mp>";
}

// ---- Bematech

TVORuEscBematech::TVORuEscBematech(TVORuPosPrinter *owner) : TVORuPosPrinterClass(owner) {
  ModeloStr = QStringLiteral("EscBematech");
  Cmd.Zera = Bytes({0x1B, 0x40});
  Cmd.EspacoEntreLinhasPadrao = Bytes({0x1B, 0x32});
  Cmd.EspacoEntreLinhas = Bytes({0x1B, 0x33});
  Cmd.FonteNormal = Bytes({0x1B, 0x21, 0x00, 0x1B, 0x48, 0x1B, 0x35});
  Cmd.FonteA = Bytes({0x1B, 0x48});
  Cmd.FonteB = Bytes({0x1B, 0x0F});
  Cmd.LigaNegrito = Bytes({0x1B, 0x45});
  Cmd.DesligaNegrito = Bytes({0x1B, 0x46});
  Cmd.LigaExpandido = Bytes({0x1B, 0x57, 0x01});
  Cmd.DesligaExpandido = Bytes({0x1B, 0x57, 0x00});
  Cmd.LigaAlturaDupla = Bytes({0x1B, 0x64, 0x01});
  Cmd.DesligaAlturaDupla = Bytes({0x1B, 0x64, 0x00});
  Cmd.LigaSublinhado = Bytes({0x1B, 0x2D, 0x01});
  Cmd.DesligaSublinhado = Bytes({0x1B, 0x2D, 0x00});
  Cmd.LigaItalico = Bytes({0x1B, 0x34});
  Cmd.DesligaItalico = Bytes({0x1B, 0x35});
  Cmd.LigaCondensado = Bytes({0x1B, 0x0F});
  Cmd.DesligaCondensado = Bytes({0x1B, 0x48});
  Cmd.AlinhadoEsquerda = Bytes({0x1B, 0x61, 0x00});
  Cmd.AlinhadoCentro = Bytes({0x1B, 0x61, 0x01});
  Cmd.AlinhadoDireita = Bytes({0x1B, 0x61, 0x02});
  Cmd.CorteTotal = Bytes({0x1B, 0x77});
  Cmd.CorteParcial = Bytes({0x1B, 0x6D});
  Cmd.Beep = Bytes({0x1B, 0x28, 0x41, 0x04, 0x00, 0x01, 0x02, 0x01, 0x00});
  TagsNaoSuportadas << "<msi>" << "<code128c>" << "<mp>";
}

QByteArray TVORuEscBematech::ComandoCodBarras(const QString &ATag, const QByteArray &ACodigo) {
  const auto &c = PosPrinter()->ConfigBarras;
  return MontarCodBarrasSemCodeSet(ATag, ACodigo, c.MostrarCodigo, c.LarguraLinha, c.Altura);
}

QByteArray TVORuEscBematech::ComandoQrCode(const QByteArray &ACodigo) {
  const auto &q = PosPrinter()->ConfigQRCode;
  return Bytes({0x1D, 0x6B, 0x51, q.ErrorLevel(), (q.LarguraModulo() * 2) & 0xFF, 0x00, 0x01}) +
         LE2(int(ACodigo.size())) + ACodigo;
}

QByteArray TVORuEscBematech::ComandoPaginaCodigo(TVORuPosPaginaCodigo APagCodigo) {
  switch (APagCodigo) {
  case pc437: return Bytes({0x1B, 0x74, 3});
  case pc850: return Bytes({0x1B, 0x74, 2});
  case pc860: return Bytes({0x1B, 0x74, 4});
  case pcUTF8: return Bytes({0x1B, 0x74, 8});
  default: return {};
  }
}

uint8_t TVORuEscBematech::tempoGaveta() const {
  const auto &g = PosPrinter()->ConfigGaveta;
  return std::max(g.TempoON, g.TempoOFF);
}

QByteArray TVORuEscBematech::ComandoGaveta(int NumGaveta) {
  return Bytes({0x1B, NumGaveta <= 1 ? 0x76 : 0x80, tempoGaveta()});
}

QByteArray TVORuEscBematech::ComandoInicializa() {
  return Bytes({0x1D, 0xF9, 0x20, 0x00}) + TVORuPosPrinterClass::ComandoInicializa();
}

void TVORuEscBematech::LerStatus(TVORuPosPrinterStatus &AStatus) {
  try {
    const QByteArray r = PosPrinter()->TxRx(Bytes({0x1D, 0xF8, 0x31}), 5, PosPrinter()->Device().TimeOut);
    if (r.size() < 2)
      throw EPosPrinterException(QStringLiteral("Leitura Status, retorno inválido"));
    const auto b1 = uint8_t(r[0]), b2 = uint8_t(r[1]);
    if (bit(b1, 2) || bit(b1, 4))
      AStatus.incluir(stImprimindo);
    if (bit(b1, 3))
      AStatus.incluir(stOffLine);
    if (bit(b2, 1))
      AStatus.incluir(stPoucoPapel);
    if (bit(b2, 2) || bit(b2, 5))
      AStatus.incluir(stSemPapel);
    if (!bit(b2, 4))
      AStatus.incluir(stGavetaAberta);
    if (bit(b2, 6))
      AStatus.incluir(stErro);
    if (!bit(b2, 7))
      AStatus.incluir(stTampaAberta);
  } catch (const std::exception &) {
    AStatus.incluir(stErroLeitura);
  }
}

QString TVORuEscBematech::LerInfo() {
  TVORuPosPrinter *p = PosPrinter();
  const int t = p->Device().TimeOut;
  Info.clear();
  auto pedir = [&](int n, uint8_t quantos, const QString &nome) {
    try {
      AdicionarInfo(nome, QString::fromLatin1(p->TxRx(Bytes({0x1D, 0xF9, 0x27, n}), quantos, t)));
    } catch (const std::exception &) {
    }
  };
  pedir(0x00, 10, QStringLiteral("Modelo"));
  pedir(0x01, 255, QStringLiteral("Serial"));
  pedir(0x03, 3, QStringLiteral("Firmware"));
  try {
    const QByteArray r = p->TxRx(Bytes({0x1D, 0xF8, 0x31}), 5, t);
    if (r.size() >= 3)
      AdicionarInfo(QStringLiteral("Guilhotina"), !bit(uint8_t(r[2]), 2));
  } catch (const std::exception &) {
  }
  return Info.join(QStringLiteral("\r\n"));
}

QByteArray TVORuEscBematech::ComandoImprimirImagemRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight) {
  return MontarImagemColunas(PosPrinter(), RasterStr, AWidth, AHeight, true);
}

QByteArray TVORuEscBematech::ComandoLogo() {
  const auto &l = PosPrinter()->ConfigLogo;
  const int n = l.KeyCode2 != 0 ? numeroKeyCodes(l, 1) : AjustarKeyCode(l.KeyCode1);
  const int m = (l.FatorX > 1 ? 1 : 0) + (l.FatorY > 1 ? 2 : 0);
  return Bytes({0x1C, 0x70, n & 0xFF, m});
}

void TVORuEscBematech::ValidarKeyCodesBematech() { keyCodesUmZero(PosPrinter()->ConfigLogo, QStringLiteral("Bematech")); }

QByteArray TVORuEscBematech::ComandoGravarLogoRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight) {
  ValidarKeyCodesBematech();
  return MontarGravarLogoLegado(RasterStr, AWidth, AHeight, 1);
}

QByteArray TVORuEscBematech::ComandoApagarLogo() {
  ValidarKeyCodesBematech();
  return MontarGravarLogoLegado(QByteArray(1, '\0'), 1, 1, 1);
}

// ---- Elgin

TVORuEscElgin::TVORuEscElgin(TVORuPosPrinter *owner) : TVORuEscBematech(owner) {
  ModeloStr = QStringLiteral("EscElgin");
}

QByteArray TVORuEscElgin::ComandoQrCode(const QByteArray &ACodigo) {
  const auto &q = PosPrinter()->ConfigQRCode;
  return Bytes({0x1D, 0x6F, 0x00, q.LarguraModulo(), 0x00, q.Tipo()}) + Bytes({0x1D, 0x6B, 0x0B}) +
         letraNivel(q.ErrorLevel()) + "A," + ACodigo + '\0';
}

QByteArray TVORuEscElgin::ComandoGaveta(int) { return Bytes({0x1B, 0x76, 0x6E, tempoGaveta()}); }

void TVORuEscElgin::LerStatus(TVORuPosPrinterStatus &AStatus) {
  try {
    const QByteArray r = PosPrinter()->TxRx(Bytes({0x05}), 1, PosPrinter()->Device().TimeOut);
    if (r.isEmpty())
      return;
    const auto b = uint8_t(r[0]);
    if (!bit(b, 0))
      AStatus.incluir(stOffLine);
    if (bit(b, 1))
      AStatus.incluir(stSemPapel);
    if (bit(b, 2))
      AStatus.incluir(stGavetaAberta);
    if (!bit(b, 3))
      AStatus.incluir(stTampaAberta);
    if (bit(b, 4))
      AStatus.incluir(stPoucoPapel);
  } catch (const std::exception &) {
    AStatus.incluir(stErroLeitura);
  }
}

// ---- Daruma

TVORuEscDaruma::TVORuEscDaruma(TVORuPosPrinter *owner) : TVORuPosPrinterClass(owner) {
  ModeloStr = QStringLiteral("EscDaruma");
  RazaoColunaFonte.Condensada = 0.8421;
  Cmd.Zera = Bytes({0x1B, 0x40});
  Cmd.EspacoEntreLinhasPadrao = Bytes({0x1B, 0x32});
  Cmd.EspacoEntreLinhas = Bytes({0x1B, 0x33});
  Cmd.FonteNormal = Bytes({0x1B, 0x21, 0x00, 0x12});
  Cmd.FonteA = Bytes({0x14});
  Cmd.FonteB = Bytes({0x1B, 0x0F});
  Cmd.LigaNegrito = Bytes({0x1B, 0x45});
  Cmd.DesligaNegrito = Bytes({0x1B, 0x46});
  Cmd.LigaExpandido = Bytes({0x1B, 0x57, 0x01});
  Cmd.DesligaExpandido = Bytes({0x1B, 0x57, 0x00});
  Cmd.LigaAlturaDupla = Bytes({0x1B, 0x77, 0x01});
  Cmd.DesligaAlturaDupla = Bytes({0x1B, 0x77, 0x00});
  Cmd.LigaSublinhado = Bytes({0x1B, 0x2D, 0x01});
  Cmd.DesligaSublinhado = Bytes({0x1B, 0x2D, 0x00});
  Cmd.LigaItalico = Bytes({0x1B, 0x34, 0x01});
  Cmd.DesligaItalico = Bytes({0x1B, 0x34, 0x00});
  Cmd.LigaCondensado = Bytes({0x1B, 0x0F});
  Cmd.DesligaCondensado = Bytes({0x12});
  Cmd.AlinhadoEsquerda = Bytes({0x1B, 0x6A, 0x00});
  Cmd.AlinhadoCentro = Bytes({0x1B, 0x6A, 0x01});
  Cmd.AlinhadoDireita = Bytes({0x1B, 0x6A, 0x02});
  Cmd.CorteTotal = Bytes({0x1B, 0x6D});
  Cmd.CorteParcial = Bytes({0x1B, 0x6D});
  Cmd.Beep = Bytes({0x07});
  TagsNaoSuportadas << "<code128c>" << "<mp>";
}

QByteArray TVORuEscDaruma::ComandoCodBarras(const QString &ATag, const QByteArray &ACodigo) {
  static const QHash<QString, int> simb = {
      {"<ean13>", 1},    {"<ean8>", 2},      {"<std>", 3},       {"<inter>", 4},  {"<code128>", 5},
      {"<code128a>", 5}, {"<code128b>", 5},  {"<code128c>", 5},  {"<code39>", 6}, {"<code93>", 7},
      {"<upca>", 8},     {"<codabar>", 9},   {"<msi>", 10},      {"<code11>", 11}};
  const int n = simb.value(ATag.toLower(), 0);
  if (!n)
    return ACodigo;
  const auto &c = PosPrinter()->ConfigBarras;
  const int w = c.LarguraLinha == 0 ? 2 : std::clamp(c.LarguraLinha, 2, 5);
  const int h = c.Altura == 0 ? 50 : std::clamp(c.Altura, 50, 200);
  return Bytes({0x1B, 0x62, n, w, h, c.MostrarCodigo ? 1 : 0}) + ACodigo + '\0';
}

QByteArray TVORuEscDaruma::ComandoQrCode(const QByteArray &ACodigo) {
  TVORuConfigQRCode &q = PosPrinter()->ConfigQRCode;
  const int tamanho = q.LarguraModulo() == 0 ? 5 : std::clamp(q.LarguraModulo(), 3, 7);
  char nivel = q.ErrorLevel() >= 1 && q.ErrorLevel() <= 3 ? letraNivel(q.ErrorLevel()) : '\0';
  if (ACodigo.size() > 256) {
    if (nivel == '\0')
      nivel = 'M';
    if (q.LarguraModulo() < 4)
      q.SetLarguraModulo(4); // from the next QR code on
  }
  return Bytes({0x1B, 0x81}) + LE2(int(ACodigo.size()) + 2) + char(tamanho) + nivel + ACodigo;
}

QByteArray TVORuEscDaruma::ComandoGaveta(int) { return Bytes({0x1B, 0x70}); }

QByteArray TVORuEscDaruma::ComandoConfigurarDaruma(char seletor) const {
  return Bytes({0x1B, 0xC6}) + QByteArray(30, 'X') + seletor + QByteArray(9, 'X');
}

QByteArray TVORuEscDaruma::ComandoInicializa() {
  const QByteArray base = TVORuPosPrinterClass::ComandoInicializa();
  return FConfigurado ? base : ComandoConfigurarDaruma('1') + base;
}

void TVORuEscDaruma::Configurar() {
  FConfigurado = false;
  TVORuPosPrinter *p = PosPrinter();
  device::TVORuDevice &d = p->Device();
  if (d.Tipo() != device::TipoDevice::dtSerial && d.Tipo() != device::TipoDevice::dtTCP &&
      d.Tipo() != device::TipoDevice::dtHook)
    return;
  const bool fechar = !d.Ativo();
  if (fechar)
    d.Ativar();
  const QStringList info = LerInfo().split(QStringLiteral("\r\n"));
  auto valor = [&](const QString &nome) {
    for (const QString &l : info)
      if (l.startsWith(nome + QLatin1Char('=')))
        return l.mid(nome.size() + 1);
    return QString();
  };
  bool ok = false;
  const int colunas = valor(QStringLiteral("Colunas")).toInt(&ok);
  if (ok)
    p->ColunasFonteNormal = colunas;
  const int modelo = valor(QStringLiteral("Modelo")).toInt();
  char seletor = '1';
  if (modelo <= 20000)
    RazaoColunaFonte.Condensada = 0.8421;
  else {
    RazaoColunaFonte.Condensada = 0.75;
    seletor = '0';
  }
  d.EnviaString(ComandoConfigurarDaruma(seletor));
  FConfigurado = true;
  if (fechar && p->ControlePorta)
    d.Desativar();
}

void TVORuEscDaruma::LerStatus(TVORuPosPrinterStatus &AStatus) {
  TVORuPosPrinter *p = PosPrinter();
  try {
    QByteArray r = p->TxRx(Bytes({0x05}), 1, p->Device().TimeOut);
    if (!r.isEmpty()) {
      const auto b = uint8_t(r[0]);
      if (bit(b, 0))
        AStatus.incluir(stImprimindo);
      if (bit(b, 3))
        AStatus.incluir(stErro);
      if (!bit(b, 4))
        AStatus.incluir(stOffLine);
      if (bit(b, 5))
        AStatus.incluir(stSemPapel);
      if (bit(b, 7))
        AStatus.incluir(stTampaAberta);
    }
    r = p->TxRx(Bytes({0x1D, 0x05}), 1, p->Device().TimeOut);
    if (!r.isEmpty()) {
      const auto b = uint8_t(r[0]);
      if (bit(b, 0))
        AStatus.incluir(stPoucoPapel);
      if (bit(b, 1))
        AStatus.incluir(stSemPapel);
      if (bit(b, 3))
        AStatus.incluir(stOffLine);
      if (!bit(b, 4))
        AStatus.incluir(stTampaAberta);
      if (bit(b, 6))
        AStatus.incluir(stErro);
      if (bit(b, 7))
        AStatus.incluir(stGavetaAberta);
    }
  } catch (const std::exception &) {
    AStatus.incluir(stErroLeitura);
  }
}

QString TVORuEscDaruma::LerInfo() {
  TVORuPosPrinter *p = PosPrinter();
  const int t = p->Device().TimeOut;
  Info.clear();
  AdicionarInfo(QStringLiteral("Fabricante"), QStringLiteral(":Daruma"));
  auto pedir = [&](int cmd) -> QString {
    try {
      return QString::fromLatin1(p->TxRx(Bytes({0x1B, cmd}), 0x0D, t, true));
    } catch (const std::exception &) {
      return {};
    }
  };
  AdicionarInfo(QStringLiteral("Firmware"), pedir(0xC7));
  AdicionarInfo(QStringLiteral("Modelo"), pedir(0xC3));
  const QString r = pedir(0xE5);
  if (!r.isEmpty()) {
    AdicionarInfo(QStringLiteral("Guilhotina"), r.mid(8, 1));
    const QString c = r.mid(11, 1);
    AdicionarInfo(QStringLiteral("Colunas"), c == QLatin1String("2")   ? QStringLiteral("34")
                                             : c == QLatin1String("1") ? QStringLiteral("52")
                                                                       : QStringLiteral("48"));
    AdicionarInfo(QStringLiteral("CodPage"), r.mid(39, 1));
  }
  return Info.join(QStringLiteral("\r\n"));
}

QByteArray TVORuEscDaruma::ComandoLogo() { return Bytes({0x16, 0x08, 0x16, 0x09}); }

// ---- Diebold

TVORuEscDiebold::TVORuEscDiebold(TVORuPosPrinter *owner) : TVORuEscPosEpson(owner) {
  ModeloStr = QStringLiteral("EscDiebold");
  Cmd.DesligaExpandido = Bytes({0x1B, 0x21, 0x00});
  Cmd.LigaItalico = Bytes({0x1B, 0x34});
  Cmd.DesligaItalico = Bytes({0x1B, 0x35});
  TagsNaoSuportadas = QStringList{"<msi>", "<code128c>"};
}

QByteArray TVORuEscDiebold::ComandoCodBarras(const QString &ATag, const QByteArray &ACodigo) {
  const auto &c = PosPrinter()->ConfigBarras;
  return MontarCodBarrasSemCodeSet(ATag, ACodigo, c.MostrarCodigo, c.LarguraLinha, c.Altura);
}

QByteArray TVORuEscDiebold::ComandoQrCode(const QByteArray &ACodigo) {
  const auto &q = PosPrinter()->ConfigQRCode;
  const char a = PosPrinter()->Alinhamento() == alEsquerda ? '0' : '1';
  return Bytes({0x1B, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x42}) + a +
         Bytes({0x1B, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43, q.LarguraModulo()}) +
         Bytes({0x1B, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45}) + QByteArray::number(q.ErrorLevel()) +
         Bytes({0x1B, 0x28, 0x6B}) + LE2(int(ACodigo.size()) + 3) + Bytes({0x31, 0x50, 0x30}) + ACodigo +
         Bytes({0x1B, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x30});
}

QByteArray TVORuEscDiebold::ComandoLogo() {
  const int n = std::min(9, numeroKeyCodes(PosPrinter()->ConfigLogo, 0));
  return Bytes({0x1D, 0x30, 0x39, std::max(0, n)});
}

QString TVORuEscDiebold::LerInfo() {
  Info.clear();
  AdicionarInfo(QStringLiteral("Fabricante"), QStringLiteral("Diebold"));
  return Info.join(QStringLiteral("\r\n"));
}

// ---- CustomPos

TVORuEscCustomPos::TVORuEscCustomPos(TVORuPosPrinter *owner) : TVORuEscPosEpson(owner) {
  ModeloStr = QStringLiteral("EscCustomPos");
  Cmd.CorteTotal = Bytes({0x1B, 0x69});
  Cmd.CorteParcial = Bytes({0x1B, 0x6D});
  for (QByteArray *c : {&Cmd.Beep, &Cmd.ImprimePagina, &Cmd.LigaModoPagina, &Cmd.DesligaModoPagina, &Cmd.LigaItalico,
                        &Cmd.DesligaItalico, &Cmd.LigaCondensado, &Cmd.DesligaCondensado})
    c->clear();
  TagsNaoSuportadas = QStringList{"<msi>", "</beep>"} + kTagsModoPagina;
}

QByteArray TVORuEscCustomPos::ComandoFonte(TVORuPosTipoFonte TipoFonte, bool Ligar) {
  switch (TipoFonte) {
  case ftCondensado:
  case ftExpandido:
  case ftNegrito:
  case ftSublinhado:
  case ftItalico:
  case ftAlturaDupla: {
    TVORuPosFonte f = PosPrinter()->FonteStatus();
    Ligar ? f.incluir(TipoFonte) : f.excluir(TipoFonte);
    // Custom carries italic in the mode byte.
    const int n = ByteModoImpressao(f) | (f.contem(ftItalico) ? 0x40 : 0);
    QByteArray r = Bytes({0x1B, 0x21, n});
    if (f.contem(ftInvertido))
      r += Cmd.LigaInvertido;
    return r;
  }
  default: return TVORuEscPosEpson::ComandoFonte(TipoFonte, Ligar);
  }
}

QByteArray TVORuEscCustomPos::ComandoQrCode(const QByteArray &ACodigo) {
  const auto &q = PosPrinter()->ConfigQRCode;
  return Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x41, q.Tipo() == 2 ? 0 : 1}) +
         Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x42, std::max(2, q.LarguraModulo())}) +
         Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, q.ErrorLevel()}) + Bytes({0x1D, 0x28, 0x6B}) +
         LE2(int(ACodigo.size()) + 3) + Bytes({0x31, 0x50, 0x31}) + ACodigo +
         Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x31});
}

QByteArray TVORuEscCustomPos::ComandoConfiguraModoPagina() { return {}; }

QString TVORuEscCustomPos::LerInfo() {
  TVORuPosPrinter *p = PosPrinter();
  const int t = p->Device().TimeOut;
  Info.clear();
  AdicionarInfo(QStringLiteral("Fabricante"), QStringLiteral("CUSTOM"));
  auto pedir = [&](QByteArray cmd, uint8_t n) -> QByteArray {
    try {
      return p->TxRx(cmd, n, t);
    } catch (const std::exception &) {
      return {};
    }
  };
  AdicionarInfo(QStringLiteral("Firmware"), QString::fromLatin1(pedir(Bytes({0x1D, 0x49, 0x03}), 4)));
  QByteArray ultima = pedir(Bytes({0x1D, 0x49, 0x01}), 1);
  QString modelo;
  if (ultima == Bytes({0x8E}) || ultima == Bytes({0xFF})) {
    ultima = pedir(Bytes({0x1D, 0x49, 0xFF}), 2);
    if (ultima == Bytes({0x02, 0x0A}))
      modelo = QStringLiteral("K3");
    else if (ultima == Bytes({0x02, 0x29}))
      modelo = QStringLiteral("Q3X");
    else if (ultima == Bytes({0x02, 0x4F}))
      modelo = QStringLiteral("Q3X ETH");
  } else if (ultima == "_" || ultima == "e") {
    ultima = pedir(Bytes({0x1D, 0x49, 0x05}), 1);
    if (ultima == Bytes({0xBC}))
      modelo = QStringLiteral("KUBE II");
    else if (ultima == Bytes({0xA6}))
      modelo = QStringLiteral("KUBE II ETH");
  }
  if (modelo.isEmpty() && !ultima.isEmpty())
    modelo = TVORuPosPrinter::TraduzirControles(ultima);
  AdicionarInfo(QStringLiteral("Modelo"), modelo);
  const QByteArray g = pedir(Bytes({0x1D, 0x49, 0x02}), 1);
  if (!g.isEmpty())
    AdicionarInfo(QStringLiteral("Guilhotina"), bool(bit(uint8_t(g[0]), 1)));
  return Info.join(QStringLiteral("\r\n"));
}

QByteArray TVORuEscCustomPos::ComandoImprimirImagemRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight) {
  return MontarImagemColunas(PosPrinter(), RasterStr, AWidth, AHeight, true);
}

QByteArray TVORuEscCustomPos::ComandoGravarLogoRasterStr(const QByteArray &, int, int) {
  throw EPosPrinterException(QStringLiteral("Comando GravarLogoRasterStr ainda não suportado na CustomPos"));
}

QByteArray TVORuEscCustomPos::ComandoApagarLogo() {
  throw EPosPrinterException(QStringLiteral("Comando ApagarLogo ainda não suportado na CustomPos"));
}

void TVORuEscCustomPos::ValidarKeyCodes() { keyCodesUmZero(PosPrinter()->ConfigLogo, QStringLiteral("Custom")); }

// ---- Star

TVORuEscPosStar::TVORuEscPosStar(TVORuPosPrinter *owner) : TVORuEscPosEpson(owner) {
  ModeloStr = QStringLiteral("EscPosStar");
  Cmd.Beep = Bytes({0x1B, 0x1D, 0x07, 0x01, 0x02, 0x05});
}

QByteArray TVORuEscPosStar::ComandoPaginaCodigo(TVORuPosPaginaCodigo APagCodigo) {
  return Bytes({0x1C, 0x2E}) + TVORuEscPosEpson::ComandoPaginaCodigo(APagCodigo);
}

QByteArray TVORuEscPosStar::ComandoQrCode(const QByteArray &ACodigo) { return TVORuEscPosEpson::ComandoQrCode(ACodigo); }

QByteArray TVORuEscPosStar::ComandoGaveta(int) {
  const auto &g = PosPrinter()->ConfigGaveta;
  return Bytes({0x10, 0x14, 0x01, g.SinalInvertido ? 1 : 0, g.TempoOFF / 31});
}

void TVORuEscPosStar::LerStatus(TVORuPosPrinterStatus &AStatus) {
  TVORuPosPrinter *p = PosPrinter();
  try {
    p->SetAtivo(true);
    QByteArray r = p->TxRx(Bytes({0x1D, 0x72, 0x01}), 1, p->Device().TimeOut);
    if (!r.isEmpty()) {
      const auto b = uint8_t(r[0]);
      if (bit(b, 0) || bit(b, 1))
        AStatus.incluir(stPoucoPapel);
      if (bit(b, 2) || bit(b, 3))
        AStatus.incluir(stSemPapel);
    }
    r = p->TxRx(Bytes({0x1D, 0x72, 0x02}), 1, p->Device().TimeOut);
    if (!r.isEmpty() && bit(uint8_t(r[0]), 0))
      AStatus.incluir(stGavetaAberta);
  } catch (const std::exception &) {
    AStatus.incluir(stErroLeitura);
  }
}

QByteArray TVORuEscPosStar::ComandoImprimirImagemRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight) {
  return MontarImagemColunas(PosPrinter(), RasterStr, AWidth, AHeight, false);
}

// ---- ZJiang

TVORuEscZJiang::TVORuEscZJiang(TVORuPosPrinter *owner) : TVORuEscPosEpson(owner) {
  ModeloStr = QStringLiteral("EscZJiang");
  Cmd.CorteTotal = Bytes({0x1D, 0x56, 0x01});
  Cmd.Beep = Bytes({0x1B, 0x42, 0x01, 0x03});
  Cmd.LigaModoPagina.clear();
  Cmd.DesligaModoPagina.clear();
  Cmd.ImprimePagina.clear();
  TagsNaoSuportadas += kTagsModoPagina;
}

QByteArray TVORuEscZJiang::ComandoQrCode(const QByteArray &ACodigo) {
  const auto &q = PosPrinter()->ConfigQRCode;
  return Bytes({0x1B, 0x5A, 0x00}) + letraNivel(q.ErrorLevel()) + char(std::min(8, q.LarguraModulo())) +
         LE2(int(ACodigo.size())) + ACodigo;
}

void TVORuEscZJiang::ValidarKeyCodes() { keyCodesUmZero(PosPrinter()->ConfigLogo, ModeloStr); }

// ---- GPrinter

TVORuEscGPrinter::TVORuEscGPrinter(TVORuPosPrinter *owner) : TVORuEscPosEpson(owner) {
  ModeloStr = QStringLiteral("EscGPrinter");
  Cmd.Beep = Bytes({0x1B, 0x42, 0x01, 0x03});
}

// ---- Datecs

TVORuEscDatecs::TVORuEscDatecs(TVORuPosPrinter *owner) : TVORuEscPosEpson(owner) {
  ModeloStr = QStringLiteral("EscDatecs");
  Cmd.Beep = Bytes({0x07});
}

QByteArray TVORuEscDatecs::ComandoQrCode(const QByteArray &ACodigo) {
  const auto &q = PosPrinter()->ConfigQRCode;
  return Bytes({0x1D, 0x53, 0x00, 0x1D, 0x51, 0x06, std::min(14, q.LarguraModulo()), q.ErrorLevel() + 1}) +
         LE2(int(ACodigo.size())) + ACodigo;
}

QString TVORuEscDatecs::LerInfo() {
  TVORuPosPrinter *p = PosPrinter();
  const int t = p->Device().TimeOut;
  Info.clear();
  AdicionarInfo(QStringLiteral("Fabricante"), QStringLiteral("Datecs"));
  try {
    const QString r = QString::fromLatin1(p->TxRx(Bytes({0x1B, 0x5A}), 255, t));
    AdicionarInfo(QStringLiteral("Firmware"), r.mid(22, 3).trimmed());
    AdicionarInfo(QStringLiteral("Modelo"), r.left(22).trimmed());
  } catch (const std::exception &) {
  }
  try {
    AdicionarInfo(QStringLiteral("Serial"), QString::fromLatin1(p->TxRx(Bytes({0x1B, 0x4E}), 255, t)).trimmed());
  } catch (const std::exception &) {
  }
  AdicionarInfo(QStringLiteral("Guilhotina"), false);
  return Info.join(QStringLiteral("\r\n"));
}

void TVORuEscDatecs::ValidarKeyCodes() { keyCodesUmZero(PosPrinter()->ConfigLogo, ModeloStr); }

// ---- Sunmi

TVORuEscSunmi::TVORuEscSunmi(TVORuPosPrinter *owner) : TVORuEscPosEpson(owner) {
  ModeloStr = QStringLiteral("EscSunmi");
  Cmd.FonteA = Bytes({0x1B, 0x4D, 0x00});
  Cmd.Zera = Bytes({0x1B, 0x40, 0x1B, 0x4D, 0x00});
  Cmd.Beep = Bytes({0x1B, 0x1D, 0x07, 0x31, 0x02, 0x05});
  Cmd.LigaCondensado.clear();
  Cmd.DesligaCondensado.clear();
  TagsNaoSuportadas << "</logo>" << "<logo_kc1>" << "<logo_kc2>" << "<logo_fatorx>" << "<logo_fatory>";
}

QByteArray TVORuEscSunmi::ComandoFonte(TVORuPosTipoFonte TipoFonte, bool Ligar) {
  if (TipoFonte == ftNormal || TipoFonte == ftInvertido)
    return TVORuEscPosEpson::ComandoFonte(TipoFonte, Ligar);
  TVORuPosFonte f = PosPrinter()->FonteStatus();
  Ligar ? f.incluir(TipoFonte) : f.excluir(TipoFonte);
  // Sunmi takes font B as the condensed bit and carries italic in the mode byte.
  const int n = ByteModoImpressao(f) | (f.contem(ftFonteB) ? 0x01 : 0) | (f.contem(ftItalico) ? 0x40 : 0);
  QByteArray r = Bytes({0x1B, 0x21, n});
  if (f.contem(ftInvertido))
    r += Cmd.LigaInvertido;
  return r;
}

QByteArray TVORuEscSunmi::ComandoPaginaCodigo(TVORuPosPaginaCodigo APagCodigo) {
  return Bytes({0x1C, 0x2E}) + TVORuEscPosEpson::ComandoPaginaCodigo(APagCodigo);
}

QByteArray TVORuEscSunmi::ComandoQrCode(const QByteArray &ACodigo) {
  const auto &q = PosPrinter()->ConfigQRCode;
  return Bytes({0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, 0x00, 0x00}) +
         Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43, q.LarguraModulo()}) +
         Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45}) + QByteArray::number(q.ErrorLevel()) +
         Bytes({0x1D, 0x28, 0x6B}) + LE2(int(ACodigo.size()) + 3) + Bytes({0x31, 0x50, 0x30}) + ACodigo +
         Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x30});
}

QString TVORuEscSunmi::LerInfo() {
  TVORuPosPrinter *p = PosPrinter();
  const int t = p->Device().TimeOut;
  Info.clear();
  auto pedir = [&](int n) -> QString {
    try {
      return QString::fromLatin1(p->TxRx(Bytes({0x1D, 0x49, n}), 0, t, true));
    } catch (const std::exception &) {
      return {};
    }
  };
  const QString firmware = pedir(0x41);
  if (firmware.trimmed().isEmpty())
    return {};
  const QString fabricante = pedir(0x42), modelo = pedir(0x43), serial = pedir(0x44);
  AdicionarInfo(QStringLiteral("Firmware"), firmware);
  AdicionarInfo(QStringLiteral("Fabricante"), fabricante);
  AdicionarInfo(QStringLiteral("Modelo"), modelo);
  AdicionarInfo(QStringLiteral("Serial"), serial);
  AdicionarInfo(QStringLiteral("Guilhotina"), fabricante.toLower().contains(QLatin1String("sunmi")) &&
                                                  modelo.toLower().contains(QLatin1String("nt")));
  return Info.join(QStringLiteral("\r\n"));
}

QByteArray TVORuEscSunmi::ComandoImprimirImagemRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight) {
  return MontarImagemColunas(PosPrinter(), RasterStr, AWidth, AHeight, false);
}

QByteArray TVORuEscSunmi::ComandoLogo() { return {}; }
QByteArray TVORuEscSunmi::ComandoGravarLogoRasterStr(const QByteArray &, int, int) { return {}; }
QByteArray TVORuEscSunmi::ComandoApagarLogo() { return {}; }

std::unique_ptr<TVORuPosPrinterClass> criarDialetoModelo(TVORuPosPrinterModelo m, TVORuPosPrinter *owner) {
  switch (m) {
  case ppEscPosEpson: return std::make_unique<TVORuEscPosEpson>(owner);
  case ppEscBematech: return std::make_unique<TVORuEscBematech>(owner);
  case ppEscDaruma: return std::make_unique<TVORuEscDaruma>(owner);
  case ppEscVox: return std::make_unique<TVORuEscElgin>(owner);
  case ppEscDiebold: return std::make_unique<TVORuEscDiebold>(owner);
  case ppEscEpsonP2: return std::make_unique<TVORuEscEpsonP2>(owner);
  case ppCustomPos: return std::make_unique<TVORuEscCustomPos>(owner);
  case ppEscPosStar: return std::make_unique<TVORuEscPosStar>(owner);
  case ppEscZJiang: return std::make_unique<TVORuEscZJiang>(owner);
  case ppEscGPrinter: return std::make_unique<TVORuEscGPrinter>(owner);
  case ppEscDatecs: return std::make_unique<TVORuEscDatecs>(owner);
  case ppEscSunmi: return std::make_unique<TVORuEscSunmi>(owner);
  default: return nullptr;
  }
}

} // namespace pos
