#pragma once
// The printer dialects besides Epson's: three on the base, Elgin on
// Bematech, seven on Epson replacing single commands.
#include "dfe/print/voruescposepson.h"

namespace pos {

class TVORuEscEpsonP2 : public TVORuPosPrinterClass {
public:
  explicit TVORuEscEpsonP2(TVORuPosPrinter *owner);
};

class TVORuEscBematech : public TVORuPosPrinterClass {
public:
  explicit TVORuEscBematech(TVORuPosPrinter *owner);
  QByteArray ComandoCodBarras(const QString &ATag, const QByteArray &ACodigo) override;
  QByteArray ComandoQrCode(const QByteArray &ACodigo) override;
  QByteArray ComandoPaginaCodigo(TVORuPosPaginaCodigo APagCodigo) override;
  QByteArray ComandoGaveta(int NumGaveta) override;
  QByteArray ComandoInicializa() override;
  void LerStatus(TVORuPosPrinterStatus &AStatus) override;
  QString LerInfo() override;
  QByteArray ComandoImprimirImagemRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight) override;
  QByteArray ComandoLogo() override;
  QByteArray ComandoGravarLogoRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight) override;
  QByteArray ComandoApagarLogo() override;

protected:
  uint8_t tempoGaveta() const;

private:
  void ValidarKeyCodesBematech();
};

class TVORuEscElgin : public TVORuEscBematech {
public:
  explicit TVORuEscElgin(TVORuPosPrinter *owner);
  QByteArray ComandoQrCode(const QByteArray &ACodigo) override;
  QByteArray ComandoGaveta(int NumGaveta) override;
  void LerStatus(TVORuPosPrinterStatus &AStatus) override;
};

class TVORuEscDaruma : public TVORuPosPrinterClass {
public:
  explicit TVORuEscDaruma(TVORuPosPrinter *owner);
  QByteArray ComandoCodBarras(const QString &ATag, const QByteArray &ACodigo) override;
  QByteArray ComandoQrCode(const QByteArray &ACodigo) override;
  QByteArray ComandoGaveta(int NumGaveta) override;
  QByteArray ComandoInicializa() override;
  void Configurar() override;
  void LerStatus(TVORuPosPrinterStatus &AStatus) override;
  QString LerInfo() override;
  QByteArray ComandoLogo() override;
  QByteArray ComandoConfigurarDaruma(char seletor) const;
  bool Configurado() const { return FConfigurado; }

private:
  bool FConfigurado = false;
};

class TVORuEscDiebold : public TVORuEscPosEpson {
public:
  explicit TVORuEscDiebold(TVORuPosPrinter *owner);
  QByteArray ComandoCodBarras(const QString &ATag, const QByteArray &ACodigo) override;
  QByteArray ComandoQrCode(const QByteArray &ACodigo) override;
  QByteArray ComandoLogo() override;
  QString LerInfo() override;
};

class TVORuEscCustomPos : public TVORuEscPosEpson {
public:
  explicit TVORuEscCustomPos(TVORuPosPrinter *owner);
  QByteArray ComandoFonte(TVORuPosTipoFonte TipoFonte, bool Ligar) override;
  QByteArray ComandoQrCode(const QByteArray &ACodigo) override;
  QByteArray ComandoConfiguraModoPagina() override;
  QString LerInfo() override;
  QByteArray ComandoImprimirImagemRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight) override;
  QByteArray ComandoGravarLogoRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight) override;
  QByteArray ComandoApagarLogo() override;
  void ValidarKeyCodes() override;
};

class TVORuEscPosStar : public TVORuEscPosEpson {
public:
  explicit TVORuEscPosStar(TVORuPosPrinter *owner);
  QByteArray ComandoPaginaCodigo(TVORuPosPaginaCodigo APagCodigo) override;
  QByteArray ComandoQrCode(const QByteArray &ACodigo) override;
  QByteArray ComandoGaveta(int NumGaveta) override;
  void LerStatus(TVORuPosPrinterStatus &AStatus) override;
  QByteArray ComandoImprimirImagemRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight) override;
};

class TVORuEscZJiang : public TVORuEscPosEpson {
public:
  explicit TVORuEscZJiang(TVORuPosPrinter *owner);
  QByteArray ComandoQrCode(const QByteArray &ACodigo) override;
  void ValidarKeyCodes() override;
};

class TVORuEscGPrinter : public TVORuEscPosEpson {
public:
  explicit TVORuEscGPrinter(TVORuPosPrinter *owner);
};

class TVORuEscDatecs : public TVORuEscPosEpson {
public:
  explicit TVORuEscDatecs(TVORuPosPrinter *owner);
  QByteArray ComandoQrCode(const QByteArray &ACodigo) override;
  QString LerInfo() override;
  void ValidarKeyCodes() override;
};

class TVORuEscSunmi : public TVORuEscPosEpson {
public:
  explicit TVORuEscSunmi(TVORuPosPrinter *owner);
  QByteArray ComandoFonte(TVORuPosTipoFonte TipoFonte, bool Ligar) override;
  QByteArray ComandoPaginaCodigo(TVORuPosPaginaCodigo APagCodigo) override;
  QByteArray ComandoQrCode(const QByteArray &ACodigo) override;
  QString LerInfo() override;
  QByteArray ComandoImprimirImagemRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight) override;
  QByteArray ComandoLogo() override;
  QByteArray ComandoGravarLogoRasterStr(const QByteArray &RasterStr, int AWidth, int AHeight) override;
  QByteArray ComandoApagarLogo() override;
};

// The dialect object of a model; null for ppTexto, ppExterno and unknown values.
std::unique_ptr<TVORuPosPrinterClass> criarDialetoModelo(TVORuPosPrinterModelo m, TVORuPosPrinter *owner);

} // namespace pos
