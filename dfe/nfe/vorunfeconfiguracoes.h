#pragma once
// The settings of the NF-e/NFC-e component: the shared fiscal-document
// settings with NF-e general settings (model, layout version, the NFC-e
// security code and its id, QR-code version, writer switches) and NF-e
// folders (NF-e, disablement and event files).
#include "dfe/core/vorudfeconfiguracoes.h"
#include "dfe/nfe/pcnconversaonfe.h"

namespace nfe {

class TGeralConfNFe : public dfe::TGeralConf {
public:
  using dfe::TGeralConf::TGeralConf;

  TpcnModeloDF ModeloDF() const { return modeloDF_; }
  // Keeps ModeloDFCodigo equal to the model's layout code (55 or 65).
  void setModeloDF(TpcnModeloDF AValue);
  int ModeloDFCodigo() const { return modeloDFCodigo_; }
  TpcnVersaoDF VersaoDF() const { return versaoDF_; }
  void setVersaoDF(TpcnVersaoDF AValue) { versaoDF_ = AValue; }
  bool AtualizarXMLCancelado = false;
  const QString &IdCSC() const { return idCSC_; }
  // A changed text is kept as six digits ("1" -> "000001", "abc" -> "000000").
  void setIdCSC(const QString &AValue);
  const QString &CSC() const { return csc_; }
  // A changed text is kept trimmed.
  void setCSC(const QString &AValue);
  TpcnVersaoQrCode VersaoQRCode = veqr200;
  bool CamposFatObrigatorios = true;
  TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
  TForcarGeracaoTag ForcarGerarTagRejeicao906 = fgtNunca;

  void Assign(const dfe::TGeralConf &DeGeralConf) override;
  void GravarIni(IniFile &AIni) const override;
  void LerIni(const IniFile &AIni) override;

private:
  TpcnModeloDF modeloDF_ = moNFe;
  int modeloDFCodigo_ = 55;
  TpcnVersaoDF versaoDF_ = ve400;
  QString idCSC_;
  QString csc_;
};

class TArquivosConfNFe : public dfe::TArquivosConf {
public:
  using dfe::TArquivosConf::TArquivosConf;

  bool EmissaoPathNFe = false;
  bool SalvarEvento = false;
  bool SalvarApenasNFeProcessadas = false;
  bool NormatizarMunicipios = false;
  QString PathNFe;
  QString PathInu;
  QString PathEvento;
  QString PathArquivoMunicipios;

  // Modelo 55 "NFe", 65 "NFCe", 0 the owning component's model name ("NFe"
  // without an owner); any other model no literal.
  QString GetPathNFe(const QDateTime &Data = QDateTime(), const QString &CNPJ = QString(),
                     const QString &IE = QString(), int Modelo = 0);
  QString GetPathInu(const QString &CNPJ = QString(), const QString &IE = QString(),
                     const QString &AModelo = QString());
  // Created, with its parents, when missing.
  QString GetPathEvento(dfe::TVORuTipoEvento tipoEvento, const QString &CNPJ = QString(), const QString &IE = QString(),
                        const QDateTime &Data = QDateTime());

  void Assign(dfe::TArquivosConf &DeArquivosConf) override;
  void GravarIni(IniFile &AIni) override;
  void LerIni(const IniFile &AIni) override;
};

class TConfiguracoesNFe : public dfe::TConfiguracoes {
public:
  // Build through Criar: the parts exist only after it.
  explicit TConfiguracoesNFe(dfe::TVORuDFe *AOwner);
  static std::unique_ptr<TConfiguracoesNFe> Criar(dfe::TVORuDFe *AOwner);

  TGeralConfNFe &Geral() const { return static_cast<TGeralConfNFe &>(dfe::TConfiguracoes::Geral()); }
  TArquivosConfNFe &Arquivos() const { return static_cast<TArquivosConfNFe &>(dfe::TConfiguracoes::Arquivos()); }

protected:
  std::unique_ptr<dfe::TGeralConf> CreateGeralConf() override;
  std::unique_ptr<dfe::TArquivosConf> CreateArquivosConf() override;
};

} // namespace nfe
