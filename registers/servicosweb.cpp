#include "servicosweb.h"

#include "platform/rtl/files.h"
#include "platform/rtl/inifile.h"

#include <QFileInfo>

namespace {
const QString Secao = QStringLiteral("SERVICOS");
}

void TServicosWeb::Carregar(const IniFile &ini) {
  UrlCNPJ = ini.ReadString(Secao, QStringLiteral("URL_CNPJ"), UrlCNPJ).trimmed();
  UrlCEP = ini.ReadString(Secao, QStringLiteral("URL_CEP"), UrlCEP).trimmed();
  UrlCadastroCosmos = ini.ReadString(Secao, QStringLiteral("URL_CADASTRO_COSMOS"), UrlCadastroCosmos).trimmed();
  UrlNCM = ini.ReadString(Secao, QStringLiteral("URL_NCM"), UrlNCM).trimmed();
  TempoLimite = ini.ReadInteger(Secao, QStringLiteral("TEMPO_LIMITE"), TempoLimite);
}

void TServicosWeb::CarregarDoPrograma() {
  const QString arquivo = programFolder() + QStringLiteral("Banco.ini");
  if (QFileInfo::exists(arquivo)) Carregar(IniFile(arquivo, false));
}
