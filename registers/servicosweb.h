#pragma once
// Addresses of the lookup services the registers call. They are settings of
// Banco.ini, section SERVICOS, so that an installation can point them at
// another provider (or a test at a fake one).
#include <QString>

class IniFile;

struct TServicosWeb {
  // Company register: the CNPJ is appended to this address.
  QString UrlCNPJ = QStringLiteral("https://brasilapi.com.br/api/cnpj/v1/");
  // Postal codes: "<address><cep>/json/".
  QString UrlCEP = QStringLiteral("https://viacep.com.br/ws/");
  // Sign-up page of the product-catalogue service, opened from the company screen.
  QString UrlCadastroCosmos = QStringLiteral("https://cosmos.bluesoft.com.br/");
  // Product catalogue by GTIN: "<address>gtins/<gtin>.json".
  QString UrlCosmos = QStringLiteral("https://api.cosmos.bluesoft.com.br/");
  // The catalogue's product pages ("<address><gtin>"), sent as the referrer of a picture download.
  QString UrlCosmosProduto = QStringLiteral("https://cosmos.bluesoft.com.br/produtos/");
  // Image proxy that fetches a picture another site refuses to serve directly.
  QString UrlProxyImagem = QStringLiteral("https://wsrv.nl/");
  // Web image search opened in the browser: "<address><description>".
  QString UrlBuscaImagens = QStringLiteral("https://www.google.com/search?tbm=isch&q=");
  // Host of the catalogue's picture service ("<host>/products/<gtin>").
  QString UrlCatalogoImagens = QStringLiteral("https://cdn-cosmos.bluesoft.com.br");
  // Host of the image search page read by the picture finder ("<host>/search").
  QString UrlPesquisaImagens = QStringLiteral("https://www.google.com");
  // Host of the NCM prediction service ("https://host"); empty: the search is not offered an address.
  QString UrlNCM;
  // Seconds a lookup may take before it fails.
  int TempoLimite = 30;

  // Reads URL_CNPJ, URL_CEP, URL_CADASTRO_COSMOS, URL_COSMOS, URL_COSMOS_PRODUTO, URL_PROXY_IMAGEM,
  // URL_BUSCA_IMAGENS, URL_CATALOGO_IMAGENS, URL_PESQUISA_IMAGENS, URL_NCM and TEMPO_LIMITE; missing keys
  // keep the defaults.
  void Carregar(const IniFile &ini);
  // The same from Banco.ini in the program folder.
  void CarregarDoPrograma();
};
