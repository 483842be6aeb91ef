#pragma once
// The "Balança" page of the configuration screen: where the value (weight or
// total price) lies inside the 13 digits of a section scale's EAN-13 label.
// The position and length are one setting of the whole installation: read
// from the first VENDAS_PARAMETROS row and written to every row.
#include <QString>
#include <QWidget>
#include <memory>

class QPainter;
namespace db {
class Connection;
}
namespace Ui {
class FrmPaginaBalanca;
}

struct TLayoutBalanca {
  int posicao = 8;
  int tamanho = 5;
};

// The trimmed text as an integer; padrao when it is not a number.
int NumeroLayoutBalanca(const QString &texto, int padrao);
// Position and length as typed, with 8 and 5 for texts that are not numbers.
TLayoutBalanca LayoutBalancaDosTextos(const QString &posicao, const QString &tamanho);
// The value fits the 13 digits of the code.
bool LayoutBalancaValido(int posicao, int tamanho);
QString MensagemLayoutBalancaInvalido(int posicao, int tamanho);
// MODELO_BALANCA on saving: 3 for a total price; a weight keeps 1, 2 or 4, else 1.
int ModeloBalancaAoGravar(bool preco, int modeloAtual);

// The stored layout (8 and 5 where nothing positive is stored); a failed read
// keeps the defaults.
TLayoutBalanca CarregarLayoutBalanca(db::Connection &conexao);
// Stores the typed layout on every VENDAS_PARAMETROS row; an invalid layout or
// a failed update is told to the person and stores nothing. True when stored.
bool GravarLayoutBalanca(db::Connection &conexao, const QString &posicao, const QString &tamanho);

// Paints the 13 cells of the sample code with the value's cells in green.
void DesenhaPreviaEtiqueta(QPainter &painter, const QSize &tamanho, const TLayoutBalanca &layout);

// The preview box (pbPreviaEtiqueta).
class TPreviaEtiqueta : public QWidget {
  Q_OBJECT
public:
  explicit TPreviaEtiqueta(QWidget *parent = nullptr);
  void setLayoutBalanca(const TLayoutBalanca &layout);
  TLayoutBalanca layoutBalanca() const { return layout_; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  TLayoutBalanca layout_;
};

class TFrmPaginaBalanca : public QWidget {
  Q_OBJECT
public:
  explicit TFrmPaginaBalanca(QWidget *parent = nullptr);
  ~TFrmPaginaBalanca() override;

  // Chooses price or weight from MODELO_BALANCA and shows the stored layout.
  void CarregarLayoutBalanca(db::Connection &conexao, int modeloBalanca);
  bool GravarLayoutBalanca(db::Connection &conexao);
  bool EhPreco() const;
  // Shows or hides the prefix and digits fields.
  void AlternarAvancado();
  bool AvancadoVisivel() const;

private:
  void atualizarPrevia();
  std::unique_ptr<Ui::FrmPaginaBalanca> ui_;
};
