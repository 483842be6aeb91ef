#pragma once
// The base of every tree-walking document reader and the typed reading of
// an element's text by the field type codes the writers use.
#include "dfe/core/vorudfeconversao.h"

#include <QDateTime>
#include <QVariant>
#include <memory>

class QIODevice;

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
