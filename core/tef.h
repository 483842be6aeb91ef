#pragma once
// What the program asks of the card-payment (TEF) form: its settings, its
// start and the manager's administrative function. The payment library
// installs the real form through CriaFrmTef; until then the program's one is
// unavailable and says so when started.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The settings handed to the TEF form, in the order the form takes them.
struct TConfiguracaoTEF {
  QString Log;
  bool AutoAtendimento = false;
  bool ImprimirViaReduzida = false;
  bool ConfirmarAutomaticamente = false;
  bool SuportaDesconto = false;
  bool SuportaSaque = false;
  QString SwhRazaoSocial;
  QString SwhCNPJ;
  QString AplicacaoNome;
  QString AplicacaoVersao;
  QString EstRazaoSocial;
  QString EstCNPJ;
  QString TermCodEmpresa;
  QString TermCodFilial;
  QString TermCodTerminal;
  QString TermPortaPinPad;
  QString TermServidor;
  int QRCodeItemIndex = 0;
  int ImprimeViaItemIndex = 0;
  int TratamentoPendenteItemIndex = 0;
  int TratamentoInicializacaoItemIndex = 0;
};

class TFrmTef {
public:
  virtual ~TFrmTef() = default;
  // The TEF component exists and reports itself initialised.
  virtual bool Iniciado() const = 0;
  virtual void ConfigurarTEF(const TConfiguracaoTEF &configuracao) = 0;
  // Selects gateway FTipo and initialises it; a failure is thrown.
  virtual void AtivarTEF(int FTipo) = 0;
  virtual void Administrativo() = 0;
};

// The form used while no payment library is linked: it keeps its settings and
// refuses to start, so that no sale believes a card terminal is there.
class TFrmTefIndisponivel : public TFrmTef {
public:
  bool Iniciado() const override { return false; }
  void ConfigurarTEF(const TConfiguracaoTEF &configuracao) override { configuracao_ = configuracao; }
  void AtivarTEF(int FTipo) override;
  void Administrativo() override;
  const TConfiguracaoTEF &Configuracao() const { return configuracao_; }

private:
  TConfiguracaoTEF configuracao_;
};

// Makes the TEF form on first use; the payment library replaces it.
extern std::function<std::unique_ptr<TFrmTef>()> CriaFrmTef;
// The one TEF form, created on first use and kept.
extern std::unique_ptr<TFrmTef> FrmTef;
