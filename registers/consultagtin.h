#pragma once
// Product data and pictures by GTIN from the product catalogue (Cosmos), and
// the folder where downloaded pictures stay so that the next lookup of the
// same GTIN needs no download.
#include <QByteArray>
#include <QImage>
#include <QString>

class QJsonObject;
struct TServicosWeb;
namespace db {
class Connection;
class Query;
} // namespace db

// The typed bar code holds only the digits 0 to 9 (an empty one passes).
bool GTINDigitadoValido(const QString &gtin);

// The company's catalogue token, read through the one unsealing routine;
// empty when none is stored. A token still stored in the older form is sealed
// again on the way. Throws when the stored value cannot be read.
QString TokenCosmos(db::Connection &conexao, int empresa);

struct TRespostaCosmos {
  bool sucesso = false;
  QByteArray corpo; // the answer (UTF-8 JSON) when it succeeded
  QString mensagem; // the warning for the person when it did not
};

// One GET of "<catalogue>gtins/<gtin>.json" with the token. Touches nothing
// but its arguments, so it runs on any thread.
// Waits at most 5 s to connect and 10 s for the answer.
TRespostaCosmos ConsultarGTIN(const TServicosWeb &servicos, const QString &gtin, const QString &token,
                              int tempoLeituraMs = 10000, int tempoConexaoMs = 5000);

// The answer's picture address: "gtin_picture", else "thumbnail", trimmed; an
// address starting "//" gets "https:" in front. Empty when there is none.
QString EnderecoImagemGTIN(const QJsonObject &resposta);

// Copies the answer into the product (put in edit mode when it is not):
// description, NCM, CEST, weight and sale price. Missing keys change nothing.
void PreencherCamposGTIN(db::Query &produto, const QJsonObject &resposta);

// The picture cache folder, "imgProdutos" in the program folder.
QString PastaImagensProdutos();

struct TImagemProduto {
  QString arquivo; // the cache file; empty when no picture came
  QByteArray dados;
  QImage imagem;
};

// The picture of a GTIN: the cache file when it loads as JPEG, else the
// download of the address (through the image proxy when the site refuses
// it), saved as the cache file. Throws on errors other than a refused download.
TImagemProduto ObterImagemProduto(const TServicosWeb &servicos, const QString &pasta, const QString &endereco,
                                  const QString &gtin);
