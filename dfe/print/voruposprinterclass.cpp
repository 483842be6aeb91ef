#include "dfe/print/voruposprinterclass.h"

#include "dfe/print/voruposprinter.h"

#include <QFile>
#include <QImage>
#include <QtEndian>

namespace pos {

QString nomeModelo(TVORuPosPrinterModelo m) {
  static const char *const nomes[] = {"ppTexto",      "ppEscPosEpson", "ppEscBematech", "ppEscDaruma", "ppEscVox",
                                      "ppEscDiebold", "ppEscEpsonP2",  "ppCustomPos",   "ppEscPosStar", "ppEscZJiang",
                                      "ppEscGPrinter", "ppEscDatecs",  "ppEscSunmi",    "ppExterno"};
  return QString::fromLatin1(nomes[m]);
}

QString nomeStatus(TVORuPosTipoStatus s) {
  static const char *const nomes[] = {"stErro",      "stApenasEscrita", "stPoucoPapel",  "stSemPapel", "stGavetaAberta",
                                      "stImprimindo", "stOffLine",      "stTampaAberta", "stErroLeitura", "stSlip",
                                      "stMICR",      "stAguardandoSlip", "stTOF",        "stBOF"};
  return QString::fromLatin1(nomes[s]);
}

void TVORuPosComandos::Clear() {
  for (QByteArray *c : {&Zera, &EspacoEntreLinhas, &EspacoEntreLinhasPadrao, &LigaNegrito, &DesligaNegrito,
                        &LigaExpandido, &DesligaExpandido, &LigaAlturaDupla, &DesligaAlturaDupla, &LigaSublinhado,
                        &DesligaSublinhado, &LigaItalico, &DesligaItalico, &LigaCondensado, &DesligaCondensado,
                        &LigaInvertido, &DesligaInvertido, &FonteNormal, &FonteA, &FonteB, &AlinhadoEsquerda,
                        &AlinhadoDireita, &AlinhadoCentro, &Beep, &CorteTotal, &CorteParcial, &LigaModoPagina,
                        &DesligaModoPagina, &ImprimePagina})
    c->clear();
  PuloDeLinha = QByteArray(1, '\x0A');
  PuloDePagina = QByteArray(1, '\x0C');
}

QByteArray LE2(int v) {
  QByteArray b(2, '\0');
  b[0] = char(v & 0xFF);
  b[1] = char((v >> 8) & 0xFF);
  return b;
}

QByteArray LE4(qint64 v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i)
    b[i] = char((v >> (8 * i)) & 0xFF);
  return b;
}

RasterImagem AsciiArtToRasterStr(const QByteArray &linhas01) {
  RasterImagem img;
  QList<QByteArray> linhas;
  for (const QByteArray &l : linhas01.split('\n')) {
    const QByteArray t = l.trimmed();
    if (!t.isEmpty())
      linhas << t;
  }
  if (linhas.isEmpty())
    return img;
  for (const auto &l : linhas)
    img.largura = std::max(img.largura, int(l.size()));
  img.altura = int(linhas.size());
  const int bpl = (img.largura + 7) / 8;
  img.raster = QByteArray(bpl * img.altura, '\0');
  for (int y = 0; y < img.altura; ++y)
    for (int x = 0; x < linhas[y].size(); ++x)
      if (linhas[y][x] == '1')
        img.raster[y * bpl + x / 8] = char(img.raster[y * bpl + x / 8] | (0x80 >> (x % 8)));
  return img;
}

namespace {

RasterImagem deImagem(const QImage &origem) {
  RasterImagem img;
  if (origem.isNull())
    return img;
  img.largura = origem.width();
  img.altura = origem.height();
  const int bpl = (img.largura + 7) / 8;
  img.raster = QByteArray(bpl * img.altura, '\0');
  const QImage rgb = origem.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < img.altura; ++y) {
    const auto *linha = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
    for (int x = 0; x < img.largura; ++x)
      if (qGray(linha[x]) <= 127)
        img.raster[y * bpl + x / 8] = char(img.raster[y * bpl + x / 8] | (0x80 >> (x % 8)));
  }
  return img;
}

bool ehBmpMono(const QByteArray &b) {
  // Bytes read one by one: little-endian 16-bit planes (26) and bits per pixel (28).
  const auto u16 = [&b](int i) { return quint16(uchar(b.at(i)) | (uchar(b.at(i + 1)) << 8)); };
  return b.size() > 30 && b.startsWith("BM") && u16(26) == 1 && u16(28) == 1;
}

} // namespace

RasterImagem BMPMonoToRasterStr(const QByteArray &bmp) {
  if (!ehBmpMono(bmp))
    throw EPosPrinterException(QStringLiteral("Imagem não é BMP Monocromática"));
  QImage i;
  if (!i.loadFromData(bmp, "BMP"))
    throw EPosPrinterException(QStringLiteral("Imagem não é BMP Monocromática"));
  return deImagem(i);
}

RasterImagem ArquivoImagemToRasterStr(const QString &arquivoImagem) {
  const QString nome = arquivoImagem.trimmed();
  if (nome.isEmpty())
    return {};
  if (!QFile::exists(nome))
    throw EPosPrinterException(QStringLiteral("Arquivo: %1 não encontrado").arg(nome));
  QImage i(nome);
  if (i.isNull())
    throw EPosPrinterException(QStringLiteral("Arquivo: %1 não é uma imagem").arg(nome));
  return deImagem(i);
}

QList<QByteArray> RasterStrToColunas(const RasterImagem &img, int alturaBanda) {
  QList<QByteArray> bandas;
  const int bpl = (img.largura + 7) / 8;
  const int bytesCol = alturaBanda / 8;
  for (int topo = 0; topo < img.altura; topo += alturaBanda) {
    QByteArray banda(img.largura * bytesCol, '\0');
    for (int x = 0; x < img.largura; ++x)
      for (int dy = 0; dy < alturaBanda; ++dy) {
        const int y = topo + dy;
        if (y >= img.altura)
          break;
        if (img.raster[y * bpl + x / 8] & (0x80 >> (x % 8)))
          banda[x * bytesCol + dy / 8] = char(banda[x * bytesCol + dy / 8] | (0x80 >> (dy % 8)));
      }
    bandas << banda;
  }
  return bandas;
}

TVORuPosPrinterClass::TVORuPosPrinterClass(TVORuPosPrinter *owner) : ModeloStr(QStringLiteral("Texto")), owner_(owner) {}
TVORuPosPrinterClass::~TVORuPosPrinterClass() = default;

void TVORuPosPrinterClass::AntesDecodificar(QByteArray &) {}
void TVORuPosPrinterClass::AdicionarBlocoResposta(const QByteArray &) {}
void TVORuPosPrinterClass::DepoisDecodificar(QByteArray &) {}
bool TVORuPosPrinterClass::TraduzirTag(const QByteArray &, QByteArray &) { return false; }
bool TVORuPosPrinterClass::TraduzirTagBloco(const QByteArray &, const QByteArray &, QByteArray &) { return false; }
QByteArray TVORuPosPrinterClass::ComandoCodBarras(const QString &, const QByteArray &ACodigo) { return ACodigo; }
QByteArray TVORuPosPrinterClass::ComandoQrCode(const QByteArray &ACodigo) { return ACodigo; }

QByteArray TVORuPosPrinterClass::ComandoEspacoEntreLinhas(uint8_t Espacos) {
  if (Espacos == 0)
    return Cmd.EspacoEntreLinhasPadrao;
  if (Cmd.EspacoEntreLinhas.isEmpty())
    return {};
  return Cmd.EspacoEntreLinhas + char(Espacos);
}

QByteArray TVORuPosPrinterClass::ComandoPaginaCodigo(TVORuPosPaginaCodigo) { return {}; }
QByteArray TVORuPosPrinterClass::ComandoGaveta(int) { return {}; }

QByteArray TVORuPosPrinterClass::ComandoInicializa() {
  return ComandoEspacoEntreLinhas(owner_->EspacoEntreLinhas) + ComandoPaginaCodigo(owner_->PaginaDeCodigo);
}

QByteArray TVORuPosPrinterClass::ComandoPuloLinhas(int NLinhas) {
  QByteArray r;
  for (int i = 0; i < NLinhas; ++i)
    r += ' ' + Cmd.PuloDeLinha;
  return r;
}

QByteArray TVORuPosPrinterClass::ComandoFonte(TVORuPosTipoFonte TipoFonte, bool Ligar) {
  switch (TipoFonte) {
  case ftNormal: return {};
  case ftCondensado: return Ligar ? Cmd.LigaCondensado : Cmd.DesligaCondensado;
  case ftExpandido: return Ligar ? Cmd.LigaExpandido : Cmd.DesligaExpandido;
  case ftNegrito: return Ligar ? Cmd.LigaNegrito : Cmd.DesligaNegrito;
  case ftSublinhado: return Ligar ? Cmd.LigaSublinhado : Cmd.DesligaSublinhado;
  case ftInvertido: return Ligar ? Cmd.LigaInvertido : Cmd.DesligaInvertido;
  case ftItalico: return Ligar ? Cmd.LigaItalico : Cmd.DesligaItalico;
  case ftFonteB: return Ligar ? Cmd.FonteB : Cmd.FonteA;
  case ftAlturaDupla: return Ligar ? Cmd.LigaAlturaDupla : Cmd.DesligaAlturaDupla;
  }
  return {};
}

QByteArray TVORuPosPrinterClass::ComandoConfiguraModoPagina() { return {}; }
QByteArray TVORuPosPrinterClass::ComandoPosicionaModoPagina(QPoint) { return {}; }
QByteArray TVORuPosPrinterClass::ComandoCarregaCheque(bool, uint8_t) { return {}; }
QByteArray TVORuPosPrinterClass::ComandoEjetarCheque() { return {}; }
void TVORuPosPrinterClass::Configurar() {}
void TVORuPosPrinterClass::LerStatus(TVORuPosPrinterStatus &) {}
QString TVORuPosPrinterClass::LerInfo() { return {}; }
QByteArray TVORuPosPrinterClass::ComandoLerCMC7(uint8_t) { return {}; }
QByteArray TVORuPosPrinterClass::LeituraCheque() { return {}; }
QByteArray TVORuPosPrinterClass::ComandoImprimirImagemRasterStr(const QByteArray &, int, int) { return {}; }
QByteArray TVORuPosPrinterClass::ComandoLogo() { return {}; }
QByteArray TVORuPosPrinterClass::ComandoGravarLogoRasterStr(const QByteArray &, int, int) { return {}; }
QByteArray TVORuPosPrinterClass::ComandoApagarLogo() { return {}; }

QByteArray TVORuPosPrinterClass::ComandoImprimirImagemArquivo(const QString &ArquivoBMP) {
  const RasterImagem r = ArquivoImagemToRasterStr(ArquivoBMP);
  return ComandoImprimirImagemRasterStr(r.raster, r.largura, r.altura);
}

QByteArray TVORuPosPrinterClass::ComandoGravarLogoArquivo(const QString &ArquivoBMP) {
  const RasterImagem r = ArquivoImagemToRasterStr(ArquivoBMP);
  return ComandoGravarLogoRasterStr(r.raster, r.largura, r.altura);
}

QByteArray TVORuPosPrinterClass::ComandoImprimirImagemStream(const QByteArray &ABMPStream) {
  const RasterImagem r = BMPMonoToRasterStr(ABMPStream);
  return ComandoImprimirImagemRasterStr(r.raster, r.largura, r.altura);
}

QByteArray TVORuPosPrinterClass::ComandoGravarLogoStream(const QByteArray &ABMPStream) {
  const RasterImagem r = BMPMonoToRasterStr(ABMPStream);
  return ComandoGravarLogoRasterStr(r.raster, r.largura, r.altura);
}

void TVORuPosPrinterClass::AdicionarInfo(const QString &nome, const QString &valor) {
  QString v = valor.trimmed();
  if (v.startsWith(QLatin1Char(':')) || v.startsWith(QLatin1Char('_')))
    v = v.mid(1);
  if (v.isEmpty())
    return;
  Info << nome + QLatin1Char('=') + v;
}

void TVORuPosPrinterClass::AdicionarInfo(const QString &nome, bool valor) {
  Info << nome + QLatin1Char('=') + (valor ? QLatin1Char('1') : QLatin1Char('0'));
}

} // namespace pos
