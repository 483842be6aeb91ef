#pragma once
// The list of NF-e/NFC-e documents of the NF-e component: each item is one
// document with the texts it produces on its way (generated and signed XML,
// validation errors, alerts, file name). Generates, signs, validates, saves,
// loads, prints through the component's DANFE and e-mails.
#include "dfe/nfe/pcnnfe.h"
#include "dfe/nfe/pcnnfexmlreader.h"
#include "dfe/nfe/pcnnfexmlwriter.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace nfe {

class TVORuNFe;
class TNotasFiscais;
class TConfiguracoesNFe;

// The INI and JSON forms of a document; their readers and writers are built
// elsewhere and registered through TNotasFiscais::FabricaFormatos.
class TNFeFormatoTexto {
public:
  virtual ~TNFeFormatoTexto() = default;
  // INI reader settings, set before LerIni.
  TpcnVersaoDF VersaoDF = ve400;
  int Ambiente = 2;
  int tpEmis = 1;
  virtual bool LerIni(const QString &AIniString) = 0;
  virtual QString GravarIni() = 0;
  virtual bool LerJSON(const QString &AJSONString) = 0;
  virtual QString GerarJSON() = 0;
};

class NotaFiscal {
public:
  explicit NotaFiscal(TNotasFiscais &Collection2);
  ~NotaFiscal();
  NotaFiscal(const NotaFiscal &) = delete;
  NotaFiscal &operator=(const NotaFiscal &) = delete;

  QString NomeArq;
  TNFe &NFe() { return *FNFe; }
  const TNFe &NFe() const { return *FNFe; }
  int Index() const;

  const QString &XML() const { return FXMLOriginal; }
  const QString &XMLOriginal() const { return FXMLOriginal; }
  void setXMLOriginal(const QString &AValue);
  // Signs first when nothing is signed yet.
  QString XMLAssinado();
  void setXMLAssinado(const QString &AValue) { FXMLAssinado = AValue; }
  bool Confirmada() const;
  bool Processada() const;
  bool Cancelada() const;
  int cStat() const { return FNFe->procNFe.cStat; }
  QString Msg() const { return FNFe->procNFe.xMotivo; }
  // The 44 digits of the access key in infNFe.ID; empty without them.
  QString NumID() const;
  const QString &Alertas() const { return FAlertas; }
  const QString &ErroValidacao() const { return FErroValidacao; }
  const QString &ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
  const QString &ErroRegrasdeNegocios() const { return FErroRegrasdeNegocios; }

  void Imprimir();
  void ImprimirPDF();
  bool ImprimirPDF(QIODevice &AStream);
  void Assinar();
  // Raises EVORuNFeException when the schema refuses the document.
  void Validar();
  bool VerificarAssinatura();
  bool ValidarRegrasdeNegocios();
  bool LerXML(const QString &AXML);
  bool LerArqIni(const QString &AIniString);
  QString GerarNFeIni();
  bool LerJSON(const QString &AJSONString);
  QString GerarJSON();
  QString GerarXML();
  bool GravarXML(const QString &NomeArquivo = QString(), const QString &PathArquivo = QString());
  // No TXT layout of the document exists: always empty.
  QString GerarTXT() const { return QString(); }
  bool GravarTXT(const QString &NomeArquivo = QString(), const QString &PathArquivo = QString());
  bool GravarStream(QIODevice &AStream);
  void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList *sMensagem = nullptr,
                   bool EnviaPDF = true, const QStringList *sCC = nullptr, const QStringList *Anexos = nullptr,
                   const QStringList *sReplyTo = nullptr, bool ManterPDFSalvo = true,
                   const QStringList *sBCC = nullptr);
  QString CalcularNomeArquivoCompleto(QString NomeArquivo = QString(), QString PathArquivo = QString());

private:
  TVORuNFe &Componente() const;
  TNFeFormatoTexto &Formatos();
  // The NFe group of the signed (or else the generated) XML; empty when absent.
  QString GrupoNFe();

  TNotasFiscais &FColecao;
  std::unique_ptr<TNFe> FNFe;
  std::unique_ptr<TNFeXmlWriter> FNFeW;
  std::unique_ptr<TNFeXmlReader> FNFeR;
  std::unique_ptr<TNFeFormatoTexto> FFormatos;
  TConfiguracoesNFe &FConfiguracoes;
  QString FXMLAssinado;
  QString FXMLOriginal;
  QString FAlertas;
  QString FErroValidacao;
  QString FErroValidacaoCompleto;
  QString FErroRegrasdeNegocios;
};

class TNotasFiscais {
public:
  // AOwner must be the NF-e component.
  explicit TNotasFiscais(TVORuNFe *AOwner);
  ~TNotasFiscais();
  TNotasFiscais(const TNotasFiscais &) = delete;
  TNotasFiscais &operator=(const TNotasFiscais &) = delete;

  // Creates the INI/JSON forms of one document; none until they exist.
  static std::function<std::unique_ptr<TNFeFormatoTexto>(TNFe &)> FabricaFormatos;

  TVORuNFe &VORuNFe() const { return *FVORuNFe; }
  TConfiguracoesNFe &Configuracoes() const { return FConfiguracoes; }
  QString GetNamePath() const { return QStringLiteral("NotaFiscal"); }

  int Count() const { return int(itens_.size()); }
  NotaFiscal &Items(int Index) const { return *itens_.at(std::size_t(Index)); }
  NotaFiscal &operator[](int Index) const { return Items(Index); }
  int IndexOf(const NotaFiscal *AItem) const;
  NotaFiscal &Add();
  NotaFiscal &Insert(int Index);
  void Delete(int Index);
  void Clear();

  void GerarNFe();
  void Assinar();
  void Validar();
  bool VerificarAssinatura(QString &Erros);
  bool ValidarRegrasdeNegocios(QString &Erros);
  void Imprimir();
  void ImprimirCancelado();
  void ImprimirResumido();
  void ImprimirPDF();
  void ImprimirResumidoPDF();
  void ImprimirPDF(QIODevice &AStream);
  void ImprimirResumidoPDF(QIODevice &AStream);

  // True when this call read at least one document.
  bool LoadFromFile(const QString &CaminhoArquivo, bool AGerarNFe = false);
  bool LoadFromStream(QIODevice &AStream, bool AGerarNFe = false);
  bool LoadFromString(QString AXMLString, bool AGerarNFe = false);
  bool LoadFromIni(const QString &AIniString);
  bool LoadFromJSON(const QString &AJSONString);
  QString GerarIni();
  QString GerarJSON();
  // Empty: each document under its own computed name. A file name with one
  // document: that name; with several, each document under its own name in
  // that folder, so no document overwrites another.
  bool GravarXML(const QString &APathNomeArquivo = QString());
  bool GravarTXT(const QString &APathNomeArquivo = QString());

  // Bytes of a file or stream as text: without a byte-order mark, UTF-8
  // unless it declares another encoding or is not valid UTF-8 (then Latin-1).
  static QString TextoDeBytes(QByteArray ABytes);

private:
  void VerificarDANFE() const;

  TVORuNFe *FVORuNFe;
  TConfiguracoesNFe &FConfiguracoes;
  std::vector<std::unique_ptr<NotaFiscal>> itens_;
};

} // namespace nfe
