#include "dfe/nfe/vorunfedanfe.h"

#include "dfe/nfe/vorunfe.h"

namespace nfe {

TVORuDFeDANFeReport::~TVORuDFeDANFeReport() {
  if (FVORuNFe && FVORuNFe->DANFE == this) FVORuNFe->DANFE = nullptr;
}

void TVORuDFeDANFeReport::setVORuNFe(TVORuNFe *AValue) {
  if (AValue == FVORuNFe) return;
  TVORuNFe *anterior = FVORuNFe;
  FVORuNFe = AValue;
  if (anterior && anterior->DANFE == this) anterior->setDANFE(nullptr);
  if (AValue && AValue->DANFE != this) AValue->setDANFE(this);
}

namespace {
[[noreturn]] void semLayout(const QString &AClasse, const char *AOQue) {
  throw EVORuNFeException(QStringLiteral("%1 não imprime %2.").arg(AClasse, QLatin1String(AOQue)));
}
} // namespace

void TVORuDFeDANFeReport::ImprimirEVENTO(const QString &) { semLayout(ClassName(), "eventos"); }
void TVORuDFeDANFeReport::ImprimirEVENTOPDF(const QString &) { semLayout(ClassName(), "eventos"); }
void TVORuDFeDANFeReport::ImprimirINUTILIZACAO(const QString &) { semLayout(ClassName(), "inutilizações"); }
void TVORuDFeDANFeReport::ImprimirINUTILIZACAOPDF(const QString &) { semLayout(ClassName(), "inutilizações"); }

} // namespace nfe
