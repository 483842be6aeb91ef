#pragma once
// The receipt-printing service: one receipt printer set up, for every print,
// from this computer's row of VENDAS_TERMINAIS.
#include "dfe/print/voruposprinter.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Connection;
}

// MODELO of the terminal row to the printer dialect ("ELGIN" is the Epson one).
pos::TVORuPosPrinterModelo ModeloDoTerminal(const QString &modelo);

class TDMImpressao {
public:
  // `terminal` is this computer's row (NOME); `empresa` the company whose logo prints.
  TDMImpressao(db::Connection &conexao, QString terminal, std::optional<int> empresa = std::nullopt);

  pos::TVORuPosPrinter VORuPosPrinter1;

  void ConfiguraImpressora(const QString &Tipo = {});
  void ImprimeTexto(const QString &sl);
  void ImprimeLogo();
  // Prints the test page; failures reach the caller.
  void TestaImpressora();

private:
  QString tipoImpressora();
  QString logomarca();

  db::Connection &conexao_;
  QString terminal_;
  std::optional<int> empresa_;
  QStringList FTexto;
};
