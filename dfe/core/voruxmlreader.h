#pragma once
// The base of every tree-walking document reader and the typed reading of
// an element's text by the field type codes the writers use.
#include "dfe/core/vorudfeconversao.h"

#include <QDateTime>
#include <QVariant>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

struct _xmlNode;
struct _xmlDoc;

namespace dfe {

class TVORuXmlDocument;
class TVORuXmlNode;
class TVORuXmlAttribute;

// Text, int, qlonglong, double, QDateTime (dates; the zero date when empty),
// QTime (times) or bool, by type code. Absent nodes read as '' or 0.
QVariant LerConteudoNode(const TVORuXmlNode *ANode, TVORuTipoCampo Tipo);
// The "CNPJ" child's text, or the "CPF" child's when that is empty.
QString LerCNPJCPF(const TVORuXmlNode *ANode);
QString LerConteudoAtributo(const TVORuXmlAttribute *AAttribute);

// On wrappers, for the readers of short answers: the first child of that
// local name whatever its namespace prefix (null when absent or ANode is
// null), all of them, that child's text by type code, and the trimmed value
// of the attribute of that exact name ('' when absent).
TVORuXmlNode *FilhoNo(const TVORuXmlNode *ANode, const QString &ANome);
std::vector<TVORuXmlNode *> FilhosNo(const TVORuXmlNode *ANode, const QString &ANome);
QVariant LerConteudoFilho(const TVORuXmlNode *ANode, const QString &ANome, TVORuTipoCampo Tipo);
QString LerTextoFilho(const TVORuXmlNode *ANode, const QString &ANome);
int LerInteiroFilho(const TVORuXmlNode *ANode, const QString &ANome);
QString LerAtributoNo(const TVORuXmlNode *ANode, const QString &ANome);

// The same reading straight on libxml2's nodes, for readers that walk a whole
// document and need no wrapper per node. Children are elements only; names
// are compared as libxml2 keeps them (UTF-8), "AnyNs" on the local part.
const _xmlNode *FilhoXml(const _xmlNode *ANode, const char *Nome);
const _xmlNode *FilhoXmlAnyNs(const _xmlNode *ANode, const char *Nome);
std::vector<const _xmlNode *> FilhosXml(const _xmlNode *ANode, const char *Nome);
std::vector<const _xmlNode *> FilhosXmlAnyNs(const _xmlNode *ANode, const char *Nome);
// A name known when compiling, for the lookups of readers that walk whole
// documents: FilhoXml<"ide">(no). Each such name keeps the pointer libxml2
// interned for it in the document being read (see TNomesXmlInternados).
template <std::size_t N> struct NomeXml {
  char texto[N];
  consteval NomeXml(const char (&t)[N]) {
    for (std::size_t i = 0; i < N; ++i)
      texto[i] = t[i];
  }
};

struct NomeXmlInternado {
  std::uint64_t escopo = 0;
  const unsigned char *nome = nullptr;
};
const _xmlNode *FilhoXml(const _xmlNode *ANode, const char *Nome, NomeXmlInternado &Internado);
std::vector<const _xmlNode *> FilhosXml(const _xmlNode *ANode, const char *Nome, NomeXmlInternado &Internado);

template <NomeXml Nome> const _xmlNode *FilhoXml(const _xmlNode *ANode) {
  static thread_local NomeXmlInternado internado;
  return FilhoXml(ANode, Nome.texto, internado);
}
template <NomeXml Nome> std::vector<const _xmlNode *> FilhosXml(const _xmlNode *ANode) {
  static thread_local NomeXmlInternado internado;
  return FilhosXml(ANode, Nome.texto, internado);
}

// While one lives on a thread, the lookups by NomeXml on the elements of
// that parsed document compare libxml2's interned name pointers, and a name
// the document does not hold at all is known absent at once. The document
// must not change meanwhile. Lookups on other documents compare the names.
class TNomesXmlInternados {
public:
  explicit TNomesXmlInternados(const _xmlDoc *doc);
  ~TNomesXmlInternados();
  TNomesXmlInternados(const TNomesXmlInternados &) = delete;
  TNomesXmlInternados &operator=(const TNomesXmlInternados &) = delete;

private:
  friend struct NomesXmlAtivos;
  const _xmlDoc *doc_ = nullptr;
  std::uint64_t serie_ = 0;
  TNomesXmlInternados *anterior_;
};

// As LerConteudoNode, with the wrapper's FloatIsIntString given apart.
QVariant LerConteudoXml(const _xmlNode *ANode, TVORuTipoCampo Tipo, bool intString = false);
// The typed forms of LerConteudoXml: tcStr, tcInt, tcInt64 and the tcDe* types.
QString LerTextoXml(const _xmlNode *ANode);
int LerInteiroXml(const _xmlNode *ANode);
qlonglong LerInteiro64Xml(const _xmlNode *ANode);
double LerDecimalXml(const _xmlNode *ANode, TVORuTipoCampo Tipo, bool intString = false);
QString LerCNPJCPFXml(const _xmlNode *ANode);
// The trimmed value of the attribute of that exact name; existe tells
// whether the element has it.
QString LerAtributoXml(const _xmlNode *ANode, const char *Nome, bool *existe = nullptr);

// Decimal text in which '.' and ',' both separate decimals and all but the
// last separator are thousands marks; implied decimals when intString.
double LerDecimal(const QString &text, int decimais, bool intString);

class TVORuXmlReader {
public:
  TVORuXmlReader();
  virtual ~TVORuXmlReader();
  TVORuXmlReader(const TVORuXmlReader &) = delete;
  TVORuXmlReader &operator=(const TVORuXmlReader &) = delete;

  QString Arquivo;
  TVORuXmlDocument *Document() const { return document_.get(); }

  virtual bool LerXml() = 0;
  virtual QVariant ObterConteudo(const TVORuXmlNode *ANode, TVORuTipoCampo Tipo) const;
  QString ObterCNPJCPF(const TVORuXmlNode *ANode) const { return LerCNPJCPF(ANode); }

  // Lines joined with CR LF, the text ending with CR LF; raises EInOutError.
  bool CarregarArquivo(const QString &CaminhoArquivo);
  bool CarregarArquivo(QIODevice &Stream);

private:
  std::unique_ptr<TVORuXmlDocument> document_;
};

} // namespace dfe
