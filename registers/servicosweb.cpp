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
  const struct {
    const char *chave;
    QString *valor;
  } enderecos[] = {{"URL_COSMOS", &UrlCosmos},
                   {"URL_COSMOS_PRODUTO", &UrlCosmosProduto},
                   {"URL_PROXY_IMAGEM", &UrlProxyImagem},
                   {"URL_BUSCA_IMAGENS", &UrlBuscaImagens},
                   {"URL_CATALOGO_IMAGENS", &UrlCatalogoImagens},
                   {"URL_PESQUISA_IMAGENS", &UrlPesquisaImagens},
                   {"URL_NCM", &UrlNCM}};
  for (const auto &e : enderecos) *e.valor = ini.ReadString(Secao, QLatin1String(e.chave), *e.valor).trimmed();
  TempoLimite = ini.ReadInteger(Secao, QStringLiteral("TEMPO_LIMITE"), TempoLimite);
}

void TServicosWeb::CarregarDoPrograma() {
  const QString arquivo = programFolder() + QStringLiteral("Banco.ini");
  if (QFileInfo::exists(arquivo)) Carregar(IniFile(arquivo, false));
}
