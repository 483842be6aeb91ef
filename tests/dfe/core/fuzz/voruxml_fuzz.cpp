// Fuzz target of the XML document layer's parser entry point. Any input must
// either load or raise EVORuXmlException; a loaded tree must be walkable and
// its serialisation must load again to the same serialisation.
#include "dfe/core/voruxmldocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void walk(dfe::TVORuXmlNode *node, int &budget) {
  if (--budget < 0) return;
  (void)node->Name();
  (void)node->LocalName();
  (void)node->NodeType();
  (void)node->Content();
  for (int i = 0; i < node->Attributes().Count(); ++i)
    (void)node->Attributes().Items(i)->Content();
  for (int i = 0; i < node->Namespaces().Count(); ++i)
    (void)node->Namespaces().Items(i)->Content();
  auto &kids = node->Childrens();
  if (kids.Count() > 0) (void)kids.FindAnyNs(kids.Items(0)->LocalName());
  for (int i = 0; i < kids.Count(); ++i)
    walk(kids.Items(i), budget);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArray input(reinterpret_cast<const char *>(data), int(size));
  dfe::TVORuXmlDocument doc;
  try {
    doc.LoadFromXml(input);
  } catch (const dfe::EVORuXmlException &) {
    return 0;
  }
  int budget = 5000;
  walk(doc.Root(), budget);
  (void)doc.Root()->OuterXml();
  const QByteArray once = doc.Xml();
  dfe::TVORuXmlDocument again;
  again.LoadFromXml(once); // a document we wrote must load; an exception here is a finding
  if (again.Xml() != once) std::abort();
  // Removing the first child must leave a consistent tree behind.
  if (doc.Root()->Childrens().Count() > 0) doc.Root()->Childrens().Remove(doc.Root()->Childrens().Items(0));
  (void)doc.Xml();
  return 0;
}
