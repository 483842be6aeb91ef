#pragma once
// Bank-slip routines of the data module: fill the boleto component's title list
// from the customer and the company's slip settings, register the titles at the
// bank's web service (with a readable report of the answers), render the PDF,
// and record an issued slip in BOLETO_GERENCIADOR. None raises: each reports
// as its caller expects (message box and false, or an error text).
#include "boleto/voruboleto.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// The data module that holds a boleto component and its printed layout.
struct TdmBoleto {
  boleto::TVORuBoleto VORuBoleto;
  boleto::TVORuBoletoFC VORuBoletoReport;
};

// Where the routines work: the connection, the current company and the
// program folder (with a trailing separator) beside which the files go.
struct TContextoBoleto {
  db::Connection &conexao;
  int idEmpresa = 0;
  QString Pasta;
};

void ZerarListaBoleto(TdmBoleto &dm);
// Reads <program>_Boleto.ini from the program folder when present, attaches
// the layout, and logs web-service requests under "Boleto/Logs".
void CarregarParametrosBoleto(const TContextoBoleto &ctx, TdmBoleto &dm, const QString &ArquivoPrograma);
// Adds one title for customer iCodCliente and gives back its barcode. An
// unknown customer is an error: nothing is added and the result is false.
bool IncluiBoleto(const TContextoBoleto &ctx, TdmBoleto &dm, int iCodCliente, const QDate &dtVencimento,
                  const QString &NumDocumento, double rValor, double rVlrJuros, double rVlrDesconto,
                  double rVlrAbatimento, double rPercMulta, const QString &dtJuros, const QString &dtDesconto,
                  const QString &dtAbatimento, const QString &dtProtesto, const QString &sInstrucao01,
                  const QString &sInstrucao02, const QDate &dtEmissao, QString &CodBarras);
// Registers the list; true when no answer has a rejection or an HTTP status
// above 299. Writes "Boleto/RetornoRegistro.txt".
bool RegistraBoleto(const TContextoBoleto &ctx, TdmBoleto &dm);
// The text of "Boleto/RetornoRegistro.txt" for the component's answers.
QString RelatorioRetornoRegistro(const boleto::TVORuBoleto &b);
// Renders the list to "Boleto/<mmyyyy>/Boleto_<doc>_<ddmmyyyy>_<cnpj>.pdf"
// (and prints it with bImprimir); sErro gets the failure text.
void GerarBoleto(const TContextoBoleto &ctx, TdmBoleto &dm, QString &sPath, QString &sErro, bool bImprimir);
// Records the first title of the list; its key comes from the reserved
// numbering (largest key plus one, never handed out twice).
void GravarNoGerenciadorBoleto(const TContextoBoleto &ctx, TdmBoleto &dm, const QString &sOrigem, const QString &sPath,
                               int iCodCReceber, int iCodNFeFatura, const QString &CodigoBarras);
// Two characters: trimmed, padded with '0' on the right or cut.
QString InstrucaoBoleto(const QString &s);
QString SoNumero(const QString &fField);
