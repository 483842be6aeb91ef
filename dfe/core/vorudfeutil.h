#pragma once
// Operations every document family shares: the 44-digit access key, its
// random numeric code, the coded-field checks of the layouts, the empty
// XML-Signature template, a few XML text cuts and the technical-responsible
// hash.
#include "dfe/core/vorudfessl.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>

namespace dfe {

// ---- access key ----

// The text from the first digit that is followed by another digit ("NFe3519..." -> "3519...").
QString ObterChaveSemPrefixo(const QString &AChave);
// Check digit of the first 43 characters; false when the text has another length.
bool CalcularDigitoChaveAcesso(const QString &AChaveSemDigito, int &Digito);
// nSiteAutoriz -1: eight-digit code; 0..9: that digit and a seven-digit code.
// Codigo -1 or 0 draws a fresh code; any other negative writes zeros.
QString GerarChaveAcesso(int AUF, const QDate &ADataEmissao, const QString &ACNPJ, int ASerie, int ANumero, int ATpEmi,
                         int ACodigo, int AModelo = 55, int ASiteAutoriz = -1);
// A key of 44 ASCII digits (capital letters only where an alphanumeric CNPJ
// stands), after an optional prefix of letters such as "NFe".
bool ValidarChaveAcesso(const QString &AChave);
// Groups of four separated by one blank.
QString FormatarChaveAcesso(const QString &AChave);
int ExtrairUFChaveAcesso(const QString &AChave);
QString ExtrairModeloChaveAcesso(const QString &AChave);
int ExtrairSerieChaveAcesso(const QString &AChave);
int ExtrairTipoEmissaoChaveAcesso(const QString &AChave);
std::int64_t ExtrairCodigoChaveAcesso(const QString &AChave);
int ExtrairDigitoChaveAcesso(const QString &AChave);
// The issuer's CNPJ (14 characters) or CPF (11), as the model, series and
// emission type say.
QString ExtrairCNPJChaveAcesso(const QString &AChave);

// ---- numeric code of the key ----

// Draws an integer in [0, limite). The default reads the system's
// cryptographic random source, so the code cannot be guessed from the
// clock or from earlier keys.
using TFonteAleatoriaDFe = std::function<std::uint64_t(std::uint64_t limite)>;
std::uint64_t NumeroAleatorioSeguro(std::uint64_t limite);

std::int64_t GerarCodigoDFe(std::int64_t ANumeroDoc, int ADigitos = 8);
std::int64_t GerarCodigoDFe(std::int64_t ANumeroDoc, int ADigitos, const TFonteAleatoriaDFe &AFonte);
bool ValidarCodigoDFe(std::int64_t ACodigo, std::int64_t ANumeroDoc, int ADigitos = 8);

// ---- field checks ----

bool ValidarCodigoUF(int ACodigo);
bool ValidarUF(const QString &AUF);
bool ValidarAAMM(const QString &AAAMM);
bool ValidarCodigoMunicipio(int ACodigo);
// The code with its right check digit, or "Codigo Invalido".
QString ValidarCodigoMunicipioStr(const QString &ACodigo);
// 1: in the country table; 0: not listed but its check digit holds; -1: neither.
int ValidarCodigoPais(int ACodigo);
// ADataRef stands for today; the year windows are counted from it.
bool ValidarNumeroRE(const QString &ANumero, const QDate &ADataRef = QDate::currentDate());
bool ValidarNDraw(const QString &ANumero, const QDate &ADataRef = QDate::currentDate());
bool ValidarNRECOPI(const QString &ANumero);
bool ValidarNVE(const QString &ANVE);
bool ValidarISUF(const QString &AISUF);
bool ValidarItemListaServicos(int AItem);
bool ValidarModeloNFRef(int AModelo, double AVersao);
bool ValidarCNPJBool(const QString &ACNPJ);
bool ValidarCPFBool(const QString &ACPF);
bool ValidarCNPJouCPF(const QString &ADocumento);
// GTIN-8, -12, -13 or -14 with its GS1 check digit.
bool ValidarGTIN(const QString &AGTIN);
// The GTIN's GS1 prefix can stand on a trade item (the shared validator's rule).
bool ValidarPrefixoGTIN(const QString &AGTIN);
// State registration AIE of the state AUF ("SP", ...), by the shared validator.
bool ValidarIE(const QString &AIE, const QString &AUF);

// ---- formatting ----

// "000.001.234" for "1234".
QString FormatarNumeroDocumentoFiscal(const QString &ANumero);
// With APreencher on, one digit gets "00" in front and two digits "0".
QString AjustarNro(bool APreencher, const QString &ANro);

// ---- XML text ----

bool XmlEstaAssinado(const QString &AXML);
// The empty Signature element, on one line, that the signing back end fills.
QString GerarModeloAssinatura(const QString &URI, bool AddX509Data, const QString &IdSignature, TSSLC14NMode C14NMode,
                              const QString &IdSignatureValue, TSSLDgst Digest);
// Value of the identifier attribute ("Id" when empty) to reference; raises
// EVORuDFeException on an attribute without its quotes.
QString ExtrairURI(const QString &AXML, const QString &docElement = QString(), const QString &IdAttr = QString());
// One group as a stand-alone XML text, with the text's declaration in front.
QString ExtrairGrupoXml(const QString &AXML, const QString &AGrupo, const QString &ANameSpace);
// Base64 of SHA-1 over CSRT followed by the key: 28 characters.
QString CalcularHashCSRT(const QString &ACSRT, const QString &AChave);

// ---- municipalities (IBGE table, cached in APasta or the program folder) ----

// Empties both outputs, then fills them from the first municipality with that
// code; codes whose first two digits are no state are not looked up. A lookup
// failure raises EVORuDFeException when ALevantarErro is on.
void BuscarMunicipioPorCodigo(int ACodigo, QString &AUF, QString &AMunicipio, const QString &APasta = QString(),
                              bool ALevantarErro = true);
// Code of the first municipality of that state found by name; 0 when none is.
int BuscarCodigoMunicipio(const QString &ACidade, const QString &AUF, const QString &APasta = QString());

} // namespace dfe
