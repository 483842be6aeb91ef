#pragma once
// The service-address table of a document family in memory and its lookups
// by model, place, environment, service and layout version.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class IniFile;

namespace dfe {

enum TVORuTipoAmbiente : std::uint8_t;

// The table carried in the program under that name (8-bit text as read);
// raises EVORuDFeException when the program carries none.
QByteArray LerRecursoServicos(const QString &AResourceName);

// The answer of a full lookup.
struct TServicoDFe {
  QString URL;
  QString Servico;    // WSDL service name, may be empty
  QString SoapAction; // may be empty
  double Versao = 0;  // the version actually found
};

class TServicosDFe {
public:
  TServicosDFe();
  ~TServicosDFe();
  TServicosDFe(const TServicosDFe &) = delete;
  TServicosDFe &operator=(const TServicosDFe &) = delete;

  // The table takes these lines; it then counts as loaded.
  void Carregar(const QStringList &ALinhas);
  bool Carregado() const { return carregado_; }

  // Versioned lookup inside one section; AVersao becomes the version found
  // (0 when only the unversioned key was read).
  QString LerServicoChave(const QString &ANomeSessao, const QString &ANomeServico, double &AVersao) const;

  // Full lookup from the section Modelo_UF_P|H through its Usar= redirections.
  // AResourceName names the table in error messages. AVersaoDoSchema, when
  // given, returns the schema version found for the service (0: none).
  TServicoDFe LerServico(const QString &AModeloDFe, const QString &AUF, TVORuTipoAmbiente ATipoAmbiente,
                         const QString &ANomeServico, double AVersao, const QString &AResourceName,
                         const std::function<double(const QString &, double)> &AVersaoDoSchema = {}) const;

private:
  std::unique_ptr<IniFile> ini_;
  bool carregado_ = false;
};

// Versions in keys and schema names: two decimals and a point ("4.00"), and
// a point or a comma read back; no number reads as 0.
QString FormatarVersaoDFe(double AVersao);
double StrToVersaoDFe(const QString &AVersao);

} // namespace dfe
