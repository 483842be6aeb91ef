#pragma once
// The request and answer messages shared by the NF-e, CT-e and MDF-e web
// services: service status, taxpayer registry, receipt query and the answer
// to an asynchronous send. The families differ only by a tag suffix, a
// namespace and a version, given at construction.
#include "dfe/core/pcngerador.h"
#include "dfe/core/pcnleitor.h"
#include "dfe/core/vorudfeconversao.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

namespace pcn {

class TConsStatServ {
public:
  TConsStatServ(const QString &AVersao, const QString &ANameSpace, const QString &AtagGrupoMsg, bool AGerarcUF);
  dfe::TVORuTipoAmbiente tpAmb = dfe::taHomologacao;
  int cUF = 0;
  QString GerarXML() const;
  static QString ObterNomeArquivo();

private:
  QString versao_, nameSpace_, tagGrupoMsg_;
  bool gerarcUF_;
};

class TRetConsStatServ {
public:
  explicit TRetConsStatServ(const QString &AtagGrupoMsg = QString()) : tagGrupoMsg_(AtagGrupoMsg) {}
  QString versao;
  dfe::TVORuTipoAmbiente tpAmb = dfe::taProducao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  int cUF = 0;
  QDateTime dhRecbto;
  int tMed = 0;
  QDateTime dhRetorno;
  QString xObs;
  QString XmlRetorno;
  bool LerXml();

private:
  QString tagGrupoMsg_;
};

class TConsCad {
public:
  QString UF, IE, CNPJ, CPF, Versao;
  QString GerarXML() const;
};

struct TInfCadCollectionItem {
  QString IE, CNPJ, CPF, UF;
  int cSit = 0;
  int indCredNFe = 0;
  int indCredCTe = 0;
  QString xNome, xFant, xRegApur;
  int CNAE = 0;
  QDate dIniAtiv, dUltSit, dBaixa;
  QString IEUnica, IEAtual, xLgr, nro, xCpl, xBairro;
  int cMun = 0;
  QString xMun, CEP;
};

// Owning list with New and Items, as the readers fill it.
template <typename T> class TColecaoDFe {
public:
  T &New() {
    items_.push_back(std::make_unique<T>());
    return *items_.back();
  }
  T &Items(int i) const { return *items_.at(std::size_t(i)); }
  int Count() const { return int(items_.size()); }
  void Clear() { items_.clear(); }
  TColecaoDFe &operator=(const TColecaoDFe &o) {
    if (this == &o) return *this;
    items_.clear();
    for (const auto &i : o.items_)
      items_.push_back(std::make_unique<T>(*i));
    return *this;
  }
  TColecaoDFe() = default;
  TColecaoDFe(const TColecaoDFe &o) { *this = o; }

private:
  std::vector<std::unique_ptr<T>> items_;
};

using TInfCadCollection = TColecaoDFe<TInfCadCollectionItem>;

class TRetConsCad {
public:
  QString versao, verAplic;
  int cStat = 0;
  QString xMotivo, UF, IE, CNPJ, CPF;
  QDateTime dhCons;
  int cUF = 0;
  TInfCadCollection InfCad;
  QString XmlRetorno;
  bool LerXML();
};

class TConsReciDFe {
public:
  TConsReciDFe(const QString &AVersao, const QString &ANameSpace, const QString &AtagGrupoMsg);
  TGerador Gerador;
  dfe::TVORuTipoAmbiente tpAmb = dfe::taHomologacao;
  QString nRec;
  bool GerarXML();
  QString ObterNomeArquivo() const;

private:
  QString versao_, nameSpace_, tagGrupoMsg_;
};

struct TProtDFeCollectionItem {
  QString Id;
  dfe::TVORuTipoAmbiente tpAmb = dfe::taProducao;
  QString verAplic, chDFe;
  QDateTime dhRecbto;
  QString nProt, digVal;
  int cStat = 0;
  QString xMotivo;
  QString XMLprotDFe;
  int cMsg = 0;
  QString xMsg;
};

using TProtDFeCollection = TColecaoDFe<TProtDFeCollectionItem>;

class TRetConsReciDFe {
public:
  explicit TRetConsReciDFe(const QString &AtagGrupoMsg) : tagGrupoMsg_(AtagGrupoMsg) {}
  TLeitor Leitor;
  QString versao;
  dfe::TVORuTipoAmbiente tpAmb = dfe::taProducao;
  QString verAplic, nRec;
  int cStat = 0;
  QString xMotivo;
  int cUF = 0;
  int cMsg = 0;
  QString xMsg;
  TProtDFeCollection ProtDFe;
  bool LerXML();

private:
  QString tagGrupoMsg_;
};

struct TInfRec {
  QString nRec;
  QDateTime dhRecbto;
  int tMed = 0;
};

class TretEnvDFe {
public:
  QString versao;
  dfe::TVORuTipoAmbiente tpAmb = dfe::taProducao;
  int cStat = 0;
  int cUF = 0;
  QString verAplic, xMotivo;
  TInfRec infRec;
  QString XmlRetorno;
  bool LerXml();
};

} // namespace pcn
