#pragma once
// The taxpayer registry query: a state's registry entry of a taxpayer of
// that state, asked by state registration, CNPJ or CPF.
#include "dfe/core/pcnmensagensservico.h"
#include "dfe/nfe/vorunfewebservices.h"

#include <QDateTime>
#include <memory>

namespace nfe {

class TNFeConsultaCadastro : public TNFeWebService {
public:
  explicit TNFeConsultaCadastro(TVORuNFe &AOwner);
  QString ClassName() const override { return QStringLiteral("TNFeConsultaCadastro"); }
  void Clear() override;

  QString versao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  QDateTime DhCons;
  int cUF = 0;
  // Empty: the configured state.
  QString UF;

  // At most one document is set: a non-empty value empties the other two.
  const QString &IE() const { return ie_; }
  void setIE(const QString &AValue);
  const QString &CNPJ() const { return cnpj_; }
  void setCNPJ(const QString &AValue);
  const QString &CPF() const { return cpf_; }
  void setCPF(const QString &AValue);

  pcn::TRetConsCad &RetConsCad() const { return *retConsCad_; }

protected:
  void InicializarServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosIntegrador() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  void FinalizarServico() override;
  QString GerarMsgLog() override;
  QString GerarUFSoap() override;

private:
  bool consultaMT() const;
  QString ie_, cnpj_, cpf_;
  QString oldBodyElement_;
  std::unique_ptr<pcn::TRetConsCad> retConsCad_;
};

} // namespace nfe
