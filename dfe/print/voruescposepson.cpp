#include "dfe/print/voruescposepson.h"

#include "dfe/print/voruposprinter.h"

namespace pos {

TVORuEscPosEpson::TVORuEscPosEpson(TVORuPosPrinter *owner) : TVORuPosPrinterClass(owner) {
  ModeloStr = QStringLiteral("EscPosEpson");
  TagsNaoSuportadas << QStringLiteral("<msi>") << QStringLiteral("<i>") << QStringLiteral("</i>");
  Cmd.Zera = Bytes({0x1B, 0x40});
  Cmd.EspacoEntreLinhasPadrao = Bytes({0x1B, 0x32});
  Cmd.EspacoEntreLinhas = Bytes({0x1B, 0x33});
  Cmd.FonteNormal = Bytes({0x1B, 0x21, 0x00});
  Cmd.FonteA = Bytes({0x1B, 0x4D, 0x00});
  Cmd.FonteB = Bytes({0x1B, 0x4D, 0x01});
  Cmd.LigaNegrito = Bytes({0x1B, 0x45, 0x01});
  Cmd.DesligaNegrito = Bytes({0x1B, 0x45, 0x00});
  Cmd.LigaExpandido = Bytes({0x1D, 0x21, 0x10});
  Cmd.DesligaExpandido = Bytes({0x1D, 0x21, 0x00});
  Cmd.LigaAlturaDupla = Bytes({0x1D, 0x21, 0x01});
  Cmd.DesligaAlturaDupla = Bytes({0x1D, 0x21, 0x00});
  Cmd.LigaSublinhado = Bytes({0x1B, 0x2D, 0x01});
  Cmd.DesligaSublinhado = Bytes({0x1B, 0x2D, 0x00});
  Cmd.LigaInvertido = Bytes({0x1D, 0x42, 0x01});
  Cmd.DesligaInvertido = Bytes({0x1D, 0x42, 0x00});
  Cmd.LigaCondensado = Bytes({0x0F});
  Cmd.DesligaCondensado = Bytes({0x12});
  Cmd.AlinhadoEsquerda = Bytes({0x1B, 0x61, 0x00});
  Cmd.AlinhadoCentro = Bytes({0x1B, 0x61, 0x01});
  Cmd.AlinhadoDireita = Bytes({0x1B, 0x61, 0x02});
  Cmd.CorteTotal = Bytes({0x1D, 0x56, 0x00});
  Cmd.CorteParcial = Bytes({0x1D, 0x56, 0x01});
  Cmd.Beep = Bytes({0x1B, 0x28, 0x41, 0x05, 0x00, 0x61, 0x64, 0x01, 0x32, 0x32});
  Cmd.LigaModoPagina = Bytes({0x1B, 0x4C});
  Cmd.DesligaModoPagina = Bytes({0x1B, 0x53});
  Cmd.ImprimePagina = Bytes({0x1B, 0x0C});
}

QByteArray MontarCodBarrasEscPos(const QString &ATag, QByteArray ACodigo, bool MostrarCodigo, int LarguraLinha,
                                 int Altura) {
  char m = 0;
  QByteArray prefixo;
  const QString t = ATag.toLower();
  if (t == QLatin1String("<upca>"))
    m = 0x41;
  else if (t == QLatin1String("<upce>"))
    m = 0x42;
  else if (t == QLatin1String("<ean13>"))
    m = 0x43;
  else if (t == QLatin1String("<ean8>"))
    m = 0x44;
  else if (t == QLatin1String("<code39>"))
    m = 0x45;
  else if (t == QLatin1String("<inter>"))
    m = 0x46;
  else if (t == QLatin1String("<codabar>"))
    m = 0x47;
  else if (t == QLatin1String("<code93>"))
    m = 0x48;
  else if (t == QLatin1String("<code128>") || t == QLatin1String("<code128b>")) {
    m = 0x49;
    prefixo = "{B";
  } else if (t == QLatin1String("<code128a>")) {
    m = 0x49;
    prefixo = "{A";
  } else if (t == QLatin1String("<code128c>")) {
    m = 0x49;
    prefixo = "{C";
    QByteArray digitos;
    for (char c : ACodigo)
      if (c >= '0' && c <= '9')
        digitos += c;
    if (digitos.size() % 2)
      digitos.prepend('0');
    QByteArray pares;
    for (qsizetype i = 0; i < digitos.size(); i += 2)
      pares += char((digitos[i] - '0') * 10 + (digitos[i + 1] - '0'));
    ACodigo = pares;
  } else if (t == QLatin1String("<msi>"))
    m = 0x52;
  else
    return ACodigo;
  if (m == 0x49 && !ACodigo.startsWith('{'))
    ACodigo.prepend(prefixo);
  const int w = LarguraLinha == 0 ? 2 : std::clamp(LarguraLinha, 1, 4);
  const int h = Altura == 0 ? 50 : std::clamp(Altura, 1, 255);
  const int p = MostrarCodigo ? 2 : 0;
  return Bytes({0x1D, 0x77, w, 0x1D, 0x68, h, 0x1D, 0x48, p, 0x1D, 0x6B, m, int(ACodigo.size() & 0xFF)}) + ACodigo;
}

QByteArray MontarCodBarrasSemCodeSet(const QString &ATag, const QByteArray &ACodigo, bool MostrarCodigo,
                                     int LarguraLinha, int Altura) {
  const QString t = ATag.toLower();
  const bool c128 = t.startsWith(QLatin1String("<code128"));
  QByteArray r =
      MontarCodBarrasEscPos(c128 ? QStringLiteral("<code128>") : ATag, ACodigo, MostrarCodigo, LarguraLinha, Altura);
  if (!c128)
    return r;
  const qsizetype chave = r.indexOf('{', 12);
  if (chave < 0)
    return r;
  r.remove(chave, 2);
  r[12] = char((r.size() - 13) & 0xFF);
  return r;
}

QByteArray MontarImagemColunas(TVORuPosPrinter *PosPrinter, const QByteArray &RasterStr, int AWidth, int AHeight,
                               bool AvancarLinha) {
  TVORuPosPrinterClass *d = PosPrinter->PosPrinter();
  QByteArray r = d->ComandoEspacoEntreLinhas(16);
  RasterImagem img{RasterStr, AWidth, AHeight};
  for (const QByteArray &banda : RasterStrToColunas(img, 24)) {
    r += Bytes({0x1B, 0x2A, 0x21}) + LE2(AWidth) + banda;
    if (AvancarLinha)
      r += '\x0A';
  }
  return r + d->ComandoEspacoEntreLinhas(PosPrinter->EspacoEntreLinhas);
}

uint8_t AjustarKeyCode(uint8_t ACodigoLogo) {
  return (ACodigoLogo >= 0x30 && ACodigoLogo <= 0x39) ? uint8_t(ACodigoLogo - 0x30) : ACodigoLogo;
}

QByteArray MontarGravarLogoLegado(const QByteArray &RasterStr, int AWidth, int AHeight, uint8_t ACodigoLogo) {
  if (ACodigoLogo != 1)
    throw EPosPrinterException(
        QStringLiteral("VORuPosPrinter gravando Logo em modo Legado (FS q), somente aceita a posição \"1\""));
  // One band over the whole height; x counts the width in units of 8 dots, so
  // the data covers x*8 columns of y bytes.
  const int y = (AHeight + 7) / 8;
  const int x = (AWidth + 7) / 8;
  RasterImagem img{RasterStr, AWidth, AHeight};
  QByteArray dados = RasterStrToColunas(img, y * 8).value(0);
  dados.append(QByteArray(qsizetype(x) * y * 8 - dados.size(), '\0'));
  return Bytes({0x1C, 0x71, 0x01}) + LE2(x) + LE2(y) + dados;
}

void ValidarFaixaKeyCode(uint8_t ValorKeyCode, const QString &NomeKeyCode) {
  if (ValorKeyCode < 32 || ValorKeyCode > 126)
    throw EPosPrinterException(NomeKeyCode + QStringLiteral(" deve estar entre 32 a 126"));
}

QByteArray TVORuEscPosEpson::ComandoCodBarras(const QString &ATag, const QByteArray &ACodigo) {
  const auto &c = PosPrinter()->ConfigBarras;
  return MontarCodBarrasEscPos(ATag, ACodigo, c.MostrarCodigo, c.LarguraLinha, c.Altura);
}

QByteArray TVORuEscPosEpson::ComandoQrCode(const QByteArray &ACodigo) {
  const auto &q = PosPrinter()->ConfigQRCode;
  return Bytes({0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41}) + QByteArray::number(q.Tipo()) + '\0' +
         Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43, q.LarguraModulo()}) +
         Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45}) + QByteArray::number(q.ErrorLevel()) +
         Bytes({0x1D, 0x28, 0x6B}) + LE2(int(ACodigo.size()) + 3) + Bytes({0x31, 0x50, 0x30}) + ACodigo +
         Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x30});
}

QByteArray TVORuEscPosEpson::ComandoPaginaCodigo(TVORuPosPaginaCodigo APagCodigo) {
  switch (APagCodigo) {
  case pc437: return Bytes({0x1B, 0x74, 0x00});
  case pc850: return Bytes({0x1B, 0x74, 0x02});
  case pc852: return Bytes({0x1B, 0x74, 0x12});
  case pc860: return Bytes({0x1B, 0x74, 0x03});
  case pc1252: return Bytes({0x1B, 0x74, 0x10});
  default: return {};
  }
}

QByteArray TVORuEscPosEpson::ComandoGaveta(int NumGaveta) {
  const auto &g = PosPrinter()->ConfigGaveta;
  return Bytes({0x1B, 0x70, NumGaveta <= 1 ? 0 : 1, g.TempoON, g.TempoOFF});
}

int ByteModoImpressao(const TVORuPosFonte &f) {
  int n = 0;
  if (f.contem(ftCondensado))
    n |= 0x01;
  if (f.contem(ftNegrito))
    n |= 0x08;
  if (f.contem(ftAlturaDupla))
    n |= 0x10;
  if (f.contem(ftExpandido))
    n |= 0x20;
  if (f.contem(ftSublinhado))
    n |= 0x80;
  return n;
}

QByteArray TVORuEscPosEpson::ComandoFonte(TVORuPosTipoFonte TipoFonte, bool Ligar) {
  switch (TipoFonte) {
  case ftCondensado:
  case ftExpandido:
  case ftNegrito:
  case ftSublinhado:
  case ftAlturaDupla: {
    TVORuPosFonte f = PosPrinter()->FonteStatus();
    Ligar ? f.incluir(TipoFonte) : f.excluir(TipoFonte);
    QByteArray r = Bytes({0x1B, 0x21, ByteModoImpressao(f)});
    if (f.contem(ftInvertido))
      r += Cmd.LigaInvertido;
    if (f.contem(ftItalico))
      r += Cmd.LigaItalico;
    return r;
  }
  default: return TVORuPosPrinterClass::ComandoFonte(TipoFonte, Ligar);
  }
}

QByteArray TVORuEscPosEpson::ComandoConfiguraModoPagina() {
  const auto &c = PosPrinter()->ConfigModoPagina;
  int d = 0;
  switch (c.Direcao) {
  case dirEsquerdaParaDireita: d = 0; break;
  case dirTopoParaBaixo: d = 3; break;
  case dirDireitaParaEsquerda: d = 2; break;
  case dirBaixoParaTopo: d = 1; break;
  }
  return Bytes({0x1B, 0x54, d}) + ComandoEspacoEntreLinhas(c.EspacoEntreLinhas) + Bytes({0x1B, 0x57}) + LE2(c.Esquerda) +
         LE2(c.Topo) + LE2(c.Largura) + LE2(c.Altura);
}

QByteArray TVORuEscPosEpson::ComandoPosicionaModoPagina(QPoint APoint) {
  return Bytes({0x1B, 0x24}) + LE2(APoint.x()) + Bytes({0x1D, 0x24}) + LE2(APoint.y());
}

QByteArray TVORuEscPosEpson::ComandoAguardarCheque(uint8_t SegundosEspera) {
  return Bytes({0x1B, 0x3D, 0x01, 0x1B, 0x66, 0x00, (SegundosEspera * 10) & 0xFF, 0x1B, 0x4A, 0x00});
}

QByteArray TVORuEscPosEpson::ComandoCarregaCheque(bool LerCMC7, uint8_t SegundosEspera) {
  QByteArray r = LerCMC7 ? ComandoLerCMC7(0) : ComandoAguardarCheque(SegundosEspera);
  return r + Bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x04, 0x1D, 0x28, 0x47, 0x02, 0x00, 0x54, 0x01});
}

QByteArray TVORuEscPosEpson::ComandoLerCMC7(uint8_t SegundosEspera) {
  return ComandoAguardarCheque(SegundosEspera) +
         Bytes({0x1C, 0x28, 0x66, 0x08, 0x00, 0x00, 0xFF, 0x01, 0x01, 0x02, 0x01, 0x03, 0x00}) +
         Bytes({0x1C, 0x61, 0x30, 0x01});
}

QByteArray TVORuEscPosEpson::ComandoEjetarCheque() {
  return Bytes({0x10, 0x05, 0x03, 0x18}) + Cmd.DesligaModoPagina + Bytes({0x1C, 0x61, 0x32}) + Cmd.PuloDePagina;
}

QByteArray TVORuEscPosEpson::LeituraCheque() {
  TVORuPosPrinter *p = PosPrinter();
  const QByteArray resp = p->TxRx(Bytes({0x1C, 0x62}), 0, std::max(p->Device().TimeOut, 2000), true);
  int h = 0;
  if (resp.startsWith('_'))
    h = 2;
  else if (resp.startsWith("7*"))
    h = 3;
  else if (resp.startsWith('='))
    h = 1;
  else
    return {};
  if (resp.size() < h)
    return {};
  QByteArray texto;
  if (h == 1)
    texto = resp.trimmed();
  else {
    if (uint8_t(resp[h - 1]) & 0x20)
      return {};
    texto = resp.mid(h).trimmed();
  }
  texto.replace(' ', QByteArray());
  const qsizetype igual = texto.indexOf('=');
  return igual >= 0 ? texto.mid(igual) : texto;
}

void TVORuEscPosEpson::LerStatus(TVORuPosPrinterStatus &AStatus) {
  TVORuPosPrinter *p = PosPrinter();
  auto bit = [](uint8_t b, int n) { return (b >> n) & 1; };
  try {
    p->SetAtivo(true);
    const int t = p->Device().TimeOut;
    QByteArray r = p->TxRx(Bytes({0x10, 0x04, 0x01}), 1, t);
    if (!r.isEmpty()) {
      const uint8_t b = uint8_t(r[0]);
      if (!bit(b, 2))
        AStatus.incluir(stGavetaAberta);
      if (bit(b, 3))
        AStatus.incluir(stOffLine);
      if (bit(b, 5))
        AStatus.incluir(stErro);
      if (bit(b, 6))
        AStatus.incluir(stImprimindo);
    }
    r = p->TxRx(Bytes({0x10, 0x04, 0x02}), 1, t);
    if (!r.isEmpty()) {
      const uint8_t b = uint8_t(r[0]);
      if (bit(b, 2))
        AStatus.incluir(stTampaAberta);
      if (bit(b, 3))
        AStatus.incluir(stImprimindo);
      if (bit(b, 5))
        AStatus.incluir(stSemPapel);
      if (bit(b, 6))
        AStatus.incluir(stErro);
    }
    r = p->TxRx(Bytes({0x10, 0x04, 0x04}), 1, t);
    if (!r.isEmpty()) {
      const uint8_t b = uint8_t(r[0]);
      if (bit(b, 2) && bit(b, 3))
        AStatus.incluir(stPoucoPapel);
      if (bit(b, 5) && bit(b, 6))
        AStatus.incluir(stSemPapel);
    }
    if (p->TemCheque() == 1) {
      r = p->TxRx(Bytes({0x10, 0x04, 0x05}), 1, t);
      if (!r.isEmpty()) {
        const uint8_t b = uint8_t(r[0]);
        if (!bit(b, 2))
          AStatus.incluir(stSlip);
        if (bit(b, 3))
          AStatus.incluir(stAguardandoSlip);
        if (!bit(b, 5))
          AStatus.incluir(stTOF);
        if (!bit(b, 6))
          AStatus.incluir(stBOF);
      }
      r = p->TxRx(Bytes({0x10, 0x04, 0x08, 0x01}), 1, t);
      if (!r.isEmpty()) {
        const uint8_t b = uint8_t(r[0]);
        if (!bit(b, 2))
          AStatus.incluir(stMICR);
        if (bit(b, 3))
          AStatus.incluir(stAguardandoSlip);
        if (!bit(b, 5))
          AStatus.incluir(stTOF);
        if (!bit(b, 6))
          AStatus.incluir(stBOF);
      }
    }
  } catch (const std::exception &) {
    AStatus.incluir(stErroLeitura);
  }
}

QString TVORuEscPosEpson::LerInfo() {
  TVORuPosPrinter *p = PosPrinter();
  Info.clear();
  const int t = p->Device().TimeOut;
  auto pedir = [&](const QByteArray &cmd, const QString &nome) {
    try {
      AdicionarInfo(nome, QString::fromLatin1(p->TxRx(cmd, 0, t, true)));
    } catch (const std::exception &) {
    }
  };
  pedir(Bytes({0x1D, 0x49, 0x42}), QStringLiteral("Fabricante"));
  pedir(Bytes({0x1D, 0x49, 0x41}), QStringLiteral("Firmware"));
  pedir(Bytes({0x1D, 0x49, 0x43}), QStringLiteral("Modelo"));
  const qsizetype antes = Info.size();
  pedir(Bytes({0x1D, 0x49, 0x44}), QStringLiteral("Serial"));
  if (Info.size() == antes) {
    try {
      AdicionarInfo(QStringLiteral("Serial"), QString::fromLatin1(p->TxRx(Bytes({0x1D, 0x49, 0x44}), 255, t)));
    } catch (const std::exception &) {
    }
  }
  try {
    const QByteArray r = p->TxRx(Bytes({0x1D, 0x49, 0x32}), 1, t);
    if (!r.isEmpty()) {
      const uint8_t b = uint8_t(r[0]);
      AdicionarInfo(QStringLiteral("Guilhotina"), bool(b & 0x02));
      AdicionarInfo(QStringLiteral("Cheque"), bool(b & 0x08));
      AdicionarInfo(QStringLiteral(" MICR"), bool(b & 0x08));
      AdicionarInfo(QStringLiteral("Autenticacao"), bool(b & 0x40));
    }
  } catch (const std::exception &) {
  }
  return Info.join(QStringLiteral("\r\n"));
}

QByteArray TVORuEscPosEpson::ComandoImprimirImagemRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight) {
  if (PosPrinter()->ConfigLogo.KeyCode2 == 0)
    return MontarImagemColunas(PosPrinter(), RasterStr, AWidth, AHeight, true);
  const QByteArray corpo = Bytes({0x30, 0x70, 0x30, 0x01, 0x01, 0x31}) + LE2(AWidth) + LE2(AHeight) + RasterStr;
  const QByteArray cab = corpo.size() > 65535 ? Bytes({0x1D, 0x38, 0x4C}) + LE4(corpo.size())
                                              : Bytes({0x1D, 0x28, 0x4C}) + LE2(int(corpo.size()));
  return cab + corpo + Bytes({0x1D, 0x28, 0x4C, 0x02, 0x00, 0x30, 0x32});
}

void TVORuEscPosEpson::ValidarKeyCodes() {
  ValidarFaixaKeyCode(PosPrinter()->ConfigLogo.KeyCode1, QStringLiteral("KeyCode1"));
  ValidarFaixaKeyCode(PosPrinter()->ConfigLogo.KeyCode2, QStringLiteral("KeyCode2"));
}

QByteArray TVORuEscPosEpson::ComandoLogo() {
  const auto &l = PosPrinter()->ConfigLogo;
  if (l.KeyCode2 != 0) {
    ValidarKeyCodes();
    return Bytes({0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, l.KeyCode1, l.KeyCode2, l.FatorX, l.FatorY});
  }
  const int m = (l.FatorX > 1 ? 1 : 0) + (l.FatorY > 1 ? 2 : 0);
  return Bytes({0x1C, 0x70, AjustarKeyCode(l.KeyCode1), m});
}

QByteArray TVORuEscPosEpson::ComandoGravarLogoRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight) {
  const auto &l = PosPrinter()->ConfigLogo;
  if (l.KeyCode2 == 0)
    return MontarGravarLogoLegado(RasterStr, AWidth, AHeight, AjustarKeyCode(l.KeyCode1));
  ValidarKeyCodes();
  const QByteArray corpo =
      Bytes({0x30, 0x43, 0x30, l.KeyCode1, l.KeyCode2, 0x01}) + LE2(AWidth) + LE2(AHeight) + '\x31' + RasterStr + '\x01';
  if (corpo.size() > 65535)
    return Bytes({0x1D, 0x38, 0x4C}) + LE4(corpo.size()) + corpo;
  return Bytes({0x1D, 0x28, 0x4C}) + LE2(int(corpo.size())) + corpo;
}

QByteArray TVORuEscPosEpson::ComandoApagarLogo() {
  const auto &l = PosPrinter()->ConfigLogo;
  if (l.KeyCode2 == 0)
    return MontarGravarLogoLegado(QByteArray(1, '\0'), 1, 1, AjustarKeyCode(l.KeyCode1));
  ValidarKeyCodes();
  return Bytes({0x1D, 0x28, 0x4C, 0x04, 0x00, 0x30, 0x42, l.KeyCode1, l.KeyCode2});
}

} // namespace pos
