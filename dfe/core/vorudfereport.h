#pragma once
// The base of every printed layout of a fiscal document: printer and
// copies, preview/dialog/status, where the PDF goes and under which name,
// margins, logo, footer texts and the number formats all layouts share.
// Nothing here is edited at design time, so the design-time rules of the
// stored texts and margins never apply.
#include <QString>

namespace dfe {

enum TDetFormato { tdetInteger, tdetMascara };

class TCasasDecimais {
public:
  QString Name() const { return QStringLiteral("CasasDecimais"); }
  TDetFormato Formato = tdetInteger;
  int qCom() const { return qCom_; }
  void setqCom(int AValue); // kept within 0..4
  int vUnCom() const { return vUnCom_; }
  void setvUnCom(int AValue); // kept within 0..10
  int Aliquota() const { return aliquota_; }
  void setAliquota(int AValue); // kept within 0..4
  QString MaskqCom = QStringLiteral(",0.00");
  QString MaskvUnCom = QStringLiteral(",0.00");
  QString MaskAliquota = QStringLiteral(",0.00");

private:
  int qCom_ = 2;
  int vUnCom_ = 2;
  int aliquota_ = 2;
};

struct TExpandeLogoMarcaConfig {
  QString Name() const { return QStringLiteral("ExpandeLogoMarcaConfig"); }
  int Altura = 0;
  int Esquerda = 0;
  int Topo = 0;
  int Largura = 0;
  bool Dimensionar = false;
  bool Esticar = true;
};

class TVORuDFeReport {
public:
  TVORuDFeReport() = default;
  virtual ~TVORuDFeReport() = default;
  TVORuDFeReport(const TVORuDFeReport &) = delete;
  TVORuDFeReport &operator=(const TVORuDFeReport &) = delete;

  QString Impressora;
  int NumCopias() const { return numCopias_; }
  void setNumCopias(int AValue) { if (AValue >= 0) numCopias_ = AValue; }
  bool MostraPreview = true;
  bool MostraSetup = false;
  bool MostraStatus = true;
  bool UsaSeparadorPathPDF = false;
  QString Logo;
  QString Sistema = QStringLiteral("Tarvendo - Automação Comercial");
  QString Usuario, Site, Email;
  bool ExpandeLogoMarca = false;
  TExpandeLogoMarcaConfig ExpandeLogoMarcaConfig;
  TCasasDecimais CasasDecimais;
  bool AlterarEscalaPadrao = false;
  int NovaEscala = 96;

  // The stored folder, trimmed; the program's "pdf" folder when empty; run
  // through GetSeparadorPathPDF when asked. Always with a trailing '/'.
  QString PathPDF() const;
  // A full file name sets the folder and NomeDocumento at once; empty
  // changes nothing.
  void setPathPDF(const QString &AValue);
  QString NomeDocumento() const { return nomeDocumento_; }
  // A folder part goes to PathPDF; ".pdf" is added to a name without an
  // extension; empty changes nothing.
  void setNomeDocumento(const QString &AValue);
  // Which document of a list a single-document print means.
  int FIndexImpressaoIndividual = 0;
  // Full name of the last PDF written; set by the layouts.
  QString ArquivoPDF() const { return arquivoPDF_; }

  double MargemInferior = 8;
  double MargemSuperior = 8;
  double MargemEsquerda = 6;
  double MargemDireita = 5.1;

  virtual QString GetSeparadorPathPDF(const QString &aInitialPath) const { return aInitialPath; }
  virtual QString FormatarQuantidade(double dValor, bool dForcarDecimais = true) const;
  virtual QString FormatarValorUnitario(double dValor) const;
  virtual QString FormatarAliquota(double dValor) const;

  // Wraps each exact-case occurrence of APalavra in ATag and its closing
  // form (a '/' after every '<' of the tag).
  static QString DestacarPalavra(const QString &ATexto, const QString &APalavra, const QString &ATag);
  // Masked format with ',' decimals and '.' thousands whatever the locale.
  static QString FormatarComMascara(double dValor, const QString &AMascara);
  // ",0.00" for 2; "0" for fewer than 1.
  static QString MascaraDeCasas(int ACasas);

protected:
  void setArquivoPDF(const QString &AValue) { arquivoPDF_ = AValue; }
  bool FormularioContinuo = false;
  int FIndexImpressaoEventosIndividual = 0;

private:
  int numCopias_ = 1;
  QString pathPDF_;
  QString nomeDocumento_;
  QString arquivoPDF_;
};

} // namespace dfe
