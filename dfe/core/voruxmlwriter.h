#pragma once
// The base of every tree-building document writer and its field rule
// AddNode: each simple field goes in with its type, sizes and occurrence and
// comes back as a cleaned, formatted element; layout breaches become alerts.
#include "dfe/core/vorudfeconversao.h"

#include <QStringList>
#include <QVariant>
#include <memory>

namespace dfe {

class TVORuXmlDocument;
class TVORuXmlNode;
class TSignature;

class TVORuXmlWriterOptions {
public:
  virtual ~TVORuXmlWriterOptions() = default;

  QString FormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  bool RetirarAcentos = true;
  bool RetirarEspacos = true;
  bool IdentarXML = false;
  bool SuprimirDecimais = false;
  bool SomenteValidar = false;
  QChar DecimalChar = QLatin1Char('.');
  QString QuebraLinha = QStringLiteral(";");
};

// The alert texts of the field rules.
QString ERR_MSG_VAZIO();
QString ERR_MSG_MENOR();
QString ERR_MSG_MAIOR();
QString ERR_MSG_INVALIDO();

// The field rule both writer layers share: the field text by type code, its
// emptiness and the one size or presence alert. The older generator differs
// in a few type codes and in the shortest text that gets a size alert.
struct TCampoRegra {
  QString Texto;                 // the field text T
  bool Vazio = false;            // E
  QString Alerta;                // '' when the field fits
  bool ConteudoInvalido = false; // tcEsp with anything but digits
};
TCampoRegra AplicarRegraCampo(TVORuTipoCampo Tipo, short min, short max, short ocorrencias, const QVariant &valor,
                              bool SuprimirDecimais, QChar DecimalChar, bool CamadaAntiga);
// Alert pattern filled in; "%TAGNIVEL%" by the caller.
QString FormatarAlerta(const QString &formato, const QString &ID, const QString &TAG, const QString &Descricao,
                       const QString &Alerta);
// The attribute text "name=value" of a field: quoted parts are not split
// and their quotes go.
std::pair<QString, QString> SepararAtributo(const QString &Atributo);

class TVORuXmlWriter {
public:
  TVORuXmlWriter();
  virtual ~TVORuXmlWriter();
  TVORuXmlWriter(const TVORuXmlWriter &) = delete;
  TVORuXmlWriter &operator=(const TVORuXmlWriter &) = delete;

  QStringList ListaDeAlertas;
  QString PrefixoPadrao;

  TVORuXmlDocument *Document() const { return document_.get(); }
  TVORuXmlWriterOptions &Opcoes();

  virtual bool GerarXml() = 0;
  virtual QString ObterNomeArquivo() const { return QString(); }

  virtual std::unique_ptr<TVORuXmlNode> CreateElement(const QString &aName, const QString &aNamespace = QString(),
                                                      const QString &aPrefix = QString());
  // The new element, detached, or null when nothing is written.
  virtual std::unique_ptr<TVORuXmlNode> AddNode(TVORuTipoCampo Tipo, const QString &ID, const QString &TAG, short min,
                                                short max, short ocorrencias, const QVariant &valor,
                                                const QString &Descricao = QString(), bool ParseTextoXML = true,
                                                const QString &Atributo = QString());
  std::unique_ptr<TVORuXmlNode> AddNodeCNPJCPF(const QString &IDCNPJ, const QString &IDCPF, const QString &CNPJCPF,
                                               bool obrigatorio = true, bool PreencheZeros = true);
  std::unique_ptr<TVORuXmlNode> AddNodeCNPJ(const QString &ID, const QString &CNPJ, int cPais = 1058,
                                            bool obrigatorio = true);
  void wAlerta(const QString &ID, const QString &TAG, const QString &Descricao, const QString &Alerta);
  std::unique_ptr<TVORuXmlNode> GerarSignature(const TSignature &Signature);

protected:
  // Called once, on first use of Opcoes: the family's options object.
  virtual std::unique_ptr<TVORuXmlWriterOptions> CreateOptions() = 0;
  // AddNode's field rule and alerts, with the element appended to Pai
  // straight in the tree and no wrapper made for it. For writers whose IDs,
  // tags and descriptions are UTF-8 literals and that keep the base's
  // CreateElement.
  void AddCampo(TVORuXmlNode *Pai, TVORuTipoCampo Tipo, const char *ID, const char *TAG, short min, short max,
                short ocorrencias, const QVariant &valor, const char *Descricao);

private:
  enum class Saida { Nada, Vazio, Texto };
  // What a field writes (nothing, an empty element or its text in texto),
  // the alerts given to alertar.
  template <class Alertar>
  Saida regraCampo(TVORuTipoCampo Tipo, short min, short max, short ocorrencias, const QVariant &valor,
                   bool ParseTextoXML, Alertar &&alertar, QString &texto);

  std::unique_ptr<TVORuXmlDocument> document_;
  std::unique_ptr<TVORuXmlWriterOptions> options_;
};

} // namespace dfe
