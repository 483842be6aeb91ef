#pragma once
// Finds a picture for a product: first, when allowed, from the catalogue's
// picture service by GTIN, otherwise from an image search page for the
// product's code and description (optionally letting the person pick one).
// The picture is saved as a file, kept in memory and given as Base64.
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

class TFrmSeletor;

class TDTImagem : public QObject {
  Q_OBJECT
public:
  explicit TDTImagem(QObject *AOwner = nullptr);
  ~TDTImagem() override;

  // Before a search: the folder for picture files; after it: the picture file.
  QString CaminhoDaImagem;
  QImage Imagem;
  bool ConsultarNaCosmos = false;
  bool HabilitaSeletor = false;
  QString TipoImagem;
  // The picture file as Base64, a line break (CR LF) after every 76 characters.
  QString ImgBase64;
  double TamanhoKB = 0;
  bool MostrarBarraStatus = false;
  // Hosts of the catalogue's picture service and of the image search (settings).
  QString UrlCatalogo;
  QString UrlPesquisa;

  // Codigo: the product's GTIN or code; NomeDaImagem: the file name without
  // extension (Codigo when empty).
  void Buscar(const QString &Codigo, const QString &Descricao, const QString &NomeDaImagem = QString());

  // How the picker is shown (modally; tests answer it).
  static std::function<void(TFrmSeletor &)> &MostrarSeletor();

  // Base64 of a picture file re-encoded in its own format, and its size in KB;
  // empty when the file cannot be read as a picture.
  static QString Base64DoArquivo(const QString &arquivo, double *tamanhoKB);

private:
  void Calcular();
};
