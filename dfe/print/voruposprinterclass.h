#pragma once
// The receipt-printer dialect base: the command table, the shared settings
// records and enumerations, and the plain-text dialect.
#include "platform/rtl/exception.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>

namespace pos {

class TVORuPosPrinter;

class EPosPrinterException : public Exception {
public:
  using Exception::Exception;
};

enum TVORuPosPrinterModelo {
  ppTexto, ppEscPosEpson, ppEscBematech, ppEscDaruma, ppEscVox, ppEscDiebold, ppEscEpsonP2,
  ppCustomPos, ppEscPosStar, ppEscZJiang, ppEscGPrinter, ppEscDatecs, ppEscSunmi, ppExterno
};
QString nomeModelo(TVORuPosPrinterModelo m);

enum TVORuPosPaginaCodigo { pcNone, pc437, pc850, pc852, pc860, pcUTF8, pc1252 };

enum TVORuPosTipoFonte {
  ftNormal, ftCondensado, ftExpandido, ftNegrito, ftSublinhado, ftInvertido, ftItalico, ftFonteB, ftAlturaDupla
};
enum TVORuPosTipoAlinhamento { alEsquerda, alCentro, alDireita };
enum TVORuPosDirecao : int { dirEsquerdaParaDireita, dirTopoParaBaixo, dirDireitaParaEsquerda, dirBaixoParaTopo };
enum TVORuPosTipoStatus {
  stErro, stApenasEscrita, stPoucoPapel, stSemPapel, stGavetaAberta, stImprimindo, stOffLine, stTampaAberta,
  stErroLeitura, stSlip, stMICR, stAguardandoSlip, stTOF, stBOF
};
QString nomeStatus(TVORuPosTipoStatus s);
enum TVORuPosTipoCorte { ctTotal, ctParcial };
enum TVORuPosOperacaoCheque { agcCancelado, agcConcluido, agcSleep, agcImpressao, agcLerCMC7 };

// A set over an enumeration's ordinals, two bytes wide like the system's sets.
template <typename E> class Conjunto {
public:
  Conjunto() = default;
  Conjunto(std::initializer_list<E> l) {
    for (E e : l)
      incluir(e);
  }
  bool contem(E e) const { return bits_ & bit(e); }
  void incluir(E e) { bits_ |= bit(e); }
  void excluir(E e) { bits_ &= static_cast<uint16_t>(~bit(e)); }
  void alternar(E e) { bits_ ^= bit(e); }
  bool vazio() const { return bits_ == 0; }
  uint16_t bits() const { return bits_; }
  bool operator==(const Conjunto &o) const { return bits_ == o.bits_; }

private:
  static uint16_t bit(E e) { return static_cast<uint16_t>(1u << static_cast<int>(e)); }
  uint16_t bits_ = 0;
};
using TVORuPosFonte = Conjunto<TVORuPosTipoFonte>;
using TVORuPosPrinterStatus = Conjunto<TVORuPosTipoStatus>;

struct TVORuPosComandos {
  TVORuPosComandos() { Clear(); }
  void Clear();

  QByteArray Zera, EspacoEntreLinhas, EspacoEntreLinhasPadrao;
  QByteArray LigaNegrito, DesligaNegrito, LigaExpandido, DesligaExpandido, LigaAlturaDupla, DesligaAlturaDupla;
  QByteArray LigaSublinhado, DesligaSublinhado, LigaItalico, DesligaItalico, LigaCondensado, DesligaCondensado;
  QByteArray LigaInvertido, DesligaInvertido, FonteNormal, FonteA, FonteB;
  QByteArray AlinhadoEsquerda, AlinhadoDireita, AlinhadoCentro, Beep, CorteTotal, CorteParcial;
  QByteArray PuloDeLinha, PuloDePagina, LigaModoPagina, DesligaModoPagina, ImprimePagina;
};

struct TVORuPosRazaoColunaFonte {
  double Condensada = 0.75;
  double Expandida = 2.0;
};

class TVORuConfigQRCode {
public:
  int Tipo() const { return tipo_; }
  int LarguraModulo() const { return largura_; }
  int ErrorLevel() const { return error_; }
  void SetTipo(int v) { tipo_ = std::clamp(v, 1, 2); }
  void SetLarguraModulo(int v) { largura_ = std::clamp(v, 1, 16); }
  void SetErrorLevel(int v) { error_ = std::clamp(v, 0, 3); }

private:
  int tipo_ = 2, largura_ = 4, error_ = 0;
};

struct TVORuConfigLogo {
  bool IgnorarLogo = false;
  uint8_t KeyCode1 = 32, KeyCode2 = 32, FatorX = 1, FatorY = 1;
};

struct TVORuConfigGaveta {
  bool SinalInvertido = false;
  uint8_t TempoON = 50, TempoOFF = 200;
};

struct TVORuConfigModoPagina {
  int Largura = 0, Altura = 0, Esquerda = 0, Topo = 0;
  TVORuPosDirecao Direcao = dirEsquerdaParaDireita;
  uint8_t EspacoEntreLinhas = 0;
};

struct TVORuECFConfigBarras {
  bool MostrarCodigo = false;
  int LarguraLinha = 0, Altura = 0, Margem = 0;
};

// Image facility: a raster string holds AHeight rows of AWidth dots, each row
// padded to whole bytes, leftmost dot in the high bit, a set bit printed.
struct RasterImagem {
  QByteArray raster;
  int largura = 0, altura = 0;
  bool vazio() const { return raster.isEmpty() || largura <= 0 || altura <= 0; }
};
RasterImagem AsciiArtToRasterStr(const QByteArray &linhas01);
// A monochrome BMP file's bytes; anything else raises "Imagem não é BMP Monocromática".
RasterImagem BMPMonoToRasterStr(const QByteArray &bmp);
// Any bitmap file; 1-bit taken bit for bit, others reduced at luminosity 127.
RasterImagem ArquivoImagemToRasterStr(const QString &arquivoImagem);
// Rows of bands `alturaBanda` dots high, each band `largura` columns of
// alturaBanda/8 bytes, top dot in the high bit (ESC * and FS q column format).
QList<QByteArray> RasterStrToColunas(const RasterImagem &img, int alturaBanda);

QByteArray LE2(int v);
// Bytes from integers: Bytes({0x1B, 0x40}).
inline QByteArray Bytes(std::initializer_list<int> l) {
  QByteArray r;
  r.reserve(qsizetype(l.size()));
  for (int c : l)
    r += char(c);
  return r;
}
QByteArray LE4(qint64 v);

class TVORuPosPrinterClass {
public:
  explicit TVORuPosPrinterClass(TVORuPosPrinter *owner);
  virtual ~TVORuPosPrinterClass();
  TVORuPosPrinterClass(const TVORuPosPrinterClass &) = delete;
  TVORuPosPrinterClass &operator=(const TVORuPosPrinterClass &) = delete;

  TVORuPosComandos Cmd;
  TVORuPosRazaoColunaFonte RazaoColunaFonte;
  QStringList TagsNaoSuportadas;
  QStringList Info;
  QString ModeloStr;
  TVORuPosPrinter *PosPrinter() const { return owner_; }
  void SetPosPrinter(TVORuPosPrinter *p) { owner_ = p; }

  virtual void AntesDecodificar(QByteArray &ABinaryString);
  virtual void AdicionarBlocoResposta(const QByteArray &ConteudoBloco);
  virtual void DepoisDecodificar(QByteArray &ABinaryString);
  virtual bool TraduzirTag(const QByteArray &ATag, QByteArray &TagTraduzida);
  virtual bool TraduzirTagBloco(const QByteArray &ATag, const QByteArray &ConteudoBloco, QByteArray &BlocoTraduzido);
  virtual QByteArray ComandoCodBarras(const QString &ATag, const QByteArray &ACodigo);
  virtual QByteArray ComandoQrCode(const QByteArray &ACodigo);
  virtual QByteArray ComandoEspacoEntreLinhas(uint8_t Espacos);
  virtual QByteArray ComandoPaginaCodigo(TVORuPosPaginaCodigo APagCodigo);
  virtual QByteArray ComandoGaveta(int NumGaveta);
  virtual QByteArray ComandoInicializa();
  virtual QByteArray ComandoPuloLinhas(int NLinhas);
  virtual QByteArray ComandoFonte(TVORuPosTipoFonte TipoFonte, bool Ligar);
  virtual QByteArray ComandoConfiguraModoPagina();
  virtual QByteArray ComandoPosicionaModoPagina(QPoint APoint);
  virtual QByteArray ComandoCarregaCheque(bool LerCMC7, uint8_t SegundosEspera);
  virtual QByteArray ComandoEjetarCheque();
  virtual void Configurar();
  virtual void LerStatus(TVORuPosPrinterStatus &AStatus);
  virtual QString LerInfo();
  virtual QByteArray ComandoLerCMC7(uint8_t SegundosEspera);
  virtual QByteArray LeituraCheque();
  virtual QByteArray ComandoImprimirImagemRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight);
  virtual QByteArray ComandoLogo();
  virtual QByteArray ComandoGravarLogoRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight);
  virtual QByteArray ComandoApagarLogo();

  QByteArray ComandoImprimirImagemArquivo(const QString &ArquivoBMP);
  QByteArray ComandoGravarLogoArquivo(const QString &ArquivoBMP);
  QByteArray ComandoImprimirImagemStream(const QByteArray &ABMPStream);
  QByteArray ComandoGravarLogoStream(const QByteArray &ABMPStream);

protected:
  // Info lines: the value trimmed, one leading ':' or '_' dropped, nothing when empty.
  void AdicionarInfo(const QString &nome, const QString &valor);
  void AdicionarInfo(const QString &nome, bool valor);

private:
  TVORuPosPrinter *owner_;
};

} // namespace pos
