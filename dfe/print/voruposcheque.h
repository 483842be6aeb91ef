#pragma once
// Cheque layouts by bank: where each field goes on the cheque, read from
// "VORuPosCheque.ini" beside the program or from the copy built in.
#include <QList>
#include <QPoint>
#include <QString>

#include <memory>

namespace pos {

struct TVORuPosCheque {
  void Clear() { *this = TVORuPosCheque(); }
  int CodBanco = 0;
  QString Nome;
  QPoint Valor, Extenso, Favorecido, Cidade, Dia, Mes, Ano, Complemento;
};

class TVORuPosCheques {
public:
  // Empty names take "VORuPosCheque.ini" in the program's folder and the built-in "VORuPosCheque".
  explicit TVORuPosCheques(const QString &APosChequeIni = {}, const QString &AResourceName = {});

  void Clear();
  void Load();
  // The bank's layout; without one and with the fallback, the default bank's (or null).
  const TVORuPosCheque *FindPosCheque(int ACodBanco, bool UsaPadraoSeNaoAchar = true);
  int Add(const TVORuPosCheque &Obj);
  int Count() const { return int(lista_.size()); }
  const TVORuPosCheque &operator[](int i) const { return lista_[i]; }

  QString FileName() const { return fileName_; }
  void SetFileName(const QString &nome);
  QString ResourceName() const { return resourceName_; }
  QPoint Dimensao() const { return dimensao_; }
  int BancoPadrao() const { return bancoPadrao_; }

private:
  QString fileName_, resourceName_;
  QPoint dimensao_{154, 93};
  int bancoPadrao_ = 0;
  bool carregado_ = false;
  QList<TVORuPosCheque> lista_;
};

// "3,4" -> (3, 4); each side 0 when not a number; without a comma Y is 0.
QPoint PontoDeTexto(const QString &s);
// The bank code of a CMC-7 line (its first three digits); 0 when there are none.
int BancoDoCMC7(const QByteArray &linha);

} // namespace pos
