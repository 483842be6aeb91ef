#pragma once
// Epson ESC/POS, the reference dialect that most others derive from.
#include "dfe/print/voruposprinterclass.h"

namespace pos {

QByteArray MontarCodBarrasEscPos(const QString &ATag, QByteArray ACodigo, bool MostrarCodigo, int LarguraLinha,
                                 int Altura);
QByteArray MontarCodBarrasSemCodeSet(const QString &ATag, const QByteArray &ACodigo, bool MostrarCodigo,
                                     int LarguraLinha, int Altura);
QByteArray MontarImagemColunas(TVORuPosPrinter *PosPrinter, const QByteArray &RasterStr, int AWidth, int AHeight,
                               bool AvancarLinha);
uint8_t AjustarKeyCode(uint8_t ACodigoLogo);
QByteArray MontarGravarLogoLegado(const QByteArray &RasterStr, int AWidth, int AHeight, uint8_t ACodigoLogo);
void ValidarFaixaKeyCode(uint8_t ValorKeyCode, const QString &NomeKeyCode);
// The ESC ! print-mode byte of the fonts in effect (condensed, bold, double height,
// expanded, underline); dialects that carry more in it add their own bits.
int ByteModoImpressao(const TVORuPosFonte &f);

class TVORuEscPosEpson : public TVORuPosPrinterClass {
public:
  explicit TVORuEscPosEpson(TVORuPosPrinter *owner);

  QByteArray ComandoCodBarras(const QString &ATag, const QByteArray &ACodigo) override;
  QByteArray ComandoQrCode(const QByteArray &ACodigo) override;
  QByteArray ComandoPaginaCodigo(TVORuPosPaginaCodigo APagCodigo) override;
  QByteArray ComandoGaveta(int NumGaveta) override;
  QByteArray ComandoFonte(TVORuPosTipoFonte TipoFonte, bool Ligar) override;
  QByteArray ComandoConfiguraModoPagina() override;
  QByteArray ComandoPosicionaModoPagina(QPoint APoint) override;
  QByteArray ComandoCarregaCheque(bool LerCMC7, uint8_t SegundosEspera) override;
  QByteArray ComandoEjetarCheque() override;
  void LerStatus(TVORuPosPrinterStatus &AStatus) override;
  QString LerInfo() override;
  QByteArray ComandoLerCMC7(uint8_t SegundosEspera) override;
  QByteArray LeituraCheque() override;
  QByteArray ComandoImprimirImagemRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight) override;
  QByteArray ComandoLogo() override;
  QByteArray ComandoGravarLogoRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight) override;
  QByteArray ComandoApagarLogo() override;
  virtual void ValidarKeyCodes();

private:
  QByteArray ComandoAguardarCheque(uint8_t SegundosEspera);
};

} // namespace pos
