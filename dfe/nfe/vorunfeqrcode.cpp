// The NFC-e QR-code text (versions 1, 2 and 3) and the consultation address
// printed on the DANFE NFC-e.
#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/core/voruutil.h"
#include "dfe/nfe/pcnnfe.h"
#include "dfe/nfe/pcnprocnfe.h"
#include "dfe/nfe/vorunfe.h"

#include <QCryptographicHash>

namespace nfe {

namespace {

QString digitoAmbiente(dfe::TVORuTipoAmbiente ATipoAmbiente) {
  return ATipoAmbiente == dfe::taProducao ? QStringLiteral("1") : QStringLiteral("2");
}

// Each character as a byte in two hexadecimal digits.
QString hexDe(const QString &ATexto, bool AMinusculas) {
  const QString h = QString::fromLatin1(ATexto.toLatin1().toHex());
  return AMinusculas ? h : h.toUpper();
}

// These states read the hexadecimal fields of the QR code in lower case.
bool hexMinusculo(int CUF) { return CUF == 35 || CUF == 41 || CUF == 50; }

// The offline-contingency digit of the key (its 35th).
bool emitidaOffline(const QString &AChave) { return AChave.size() >= 35 && AChave.at(34) == QLatin1Char('9'); }

QString sha1Hex(const QString &ATexto) {
  return QString::fromLatin1(QCryptographicHash::hash(ATexto.toUtf8(), QCryptographicHash::Sha1).toHex()).toUpper();
}

QString dia(const QDateTime &ADataHora) { return ADataHora.toString(QStringLiteral("dd")); }

TpcnVersaoDF versaoLayout(double AVersao) {
  bool ok = false;
  return DblToVersaoDF(ok, AVersao);
}

} // namespace

TpcnVersaoQrCode TVORuNFe::AjustarVersaoQRCode(TpcnVersaoQrCode AVersaoQRCode, TpcnVersaoDF AVersaoXML) {
  if (AVersaoXML != ve400) return veqr000;
  return AVersaoQRCode < veqr100 ? veqr100 : AVersaoQRCode;
}

QString TVORuNFe::URLQRCode(int CUF, dfe::TVORuTipoAmbiente TipoAmbiente, double AVersaoQRCode) {
  return LerURLDeParams(QStringLiteral("NFCe"), pcn::CUFtoUF(CUF), TipoAmbiente, QStringLiteral("URL-QRCode"),
                        AVersaoQRCode);
}

QString TVORuNFe::GetURLConsultaNFCe(int CUF, dfe::TVORuTipoAmbiente ATipoAmbiente, double AVersao) {
  const TpcnVersaoQrCode qr = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, versaoLayout(AVersao));
  return LerURLDeParams(QStringLiteral("NFCe"), pcn::CUFtoUF(CUF), ATipoAmbiente, QStringLiteral("URL-ConsultaNFCe"),
                        VersaoQrCodeToDbl(qr));
}

QString TVORuNFe::TokenCSC() {
  // Without the taxpayer's code the hash would be made from digits anyone
  // can read off the key: the authority refuses such a QR code, so it is
  // never built.
  const QString csc = Configuracoes().Geral().CSC();
  if (csc.isEmpty())
    throw EVORuNFeException(QStringLiteral("CSC não informado: configure o identificador (IdCSC) e o código (CSC) "
                                           "para gerar o QR Code da NFC-e"));
  return csc;
}

QString TVORuNFe::GetURLQRCode(const TNFe &NFe) {
  const TpcnVersaoQrCode qr =
      AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, versaoLayout(NFe.infNFe.Versao));
  switch (qr) {
  case veqr200:
    return GerarURLQRCodeV2(NFe);
  case veqr300:
    return GerarURLQRCodeV3(NFe);
  case veqr000:
  case veqr100:
    break;
  }
  return GerarURLQRCodeV1(NFe);
}

QString TVORuNFe::GerarURLQRCodeV1(const TNFe &NFe) {
  const TIde &ide = NFe.Ide;
  const QString dest = !NFe.Dest.idEstrangeiro.isEmpty() ? NFe.Dest.idEstrangeiro.trimmed()
                                                         : dfe::OnlyAlphaNum(NFe.Dest.CNPJCPF).toUpper().trimmed();
  return GetURLQRCode(ide.cUF, ide.tpAmb, NFe.infNFe.ID, dest, ide.dEmi, NFe.Total.ICMSTot.vNF, NFe.Total.ICMSTot.vICMS,
                      NFe.signature.DigestValue, 3.10);
}

QString TVORuNFe::GerarURLQRCodeV2(const TNFe &NFe) {
  const TIde &ide = NFe.Ide;
  const QString chave = dfe::ObterChaveSemPrefixo(NFe.infNFe.ID);
  const QString idToken = QString::number(Configuracoes().Geral().IdCSC().toInt());
  const QString token = TokenCSC();
  QString texto = chave + QStringLiteral("|2|") + digitoAmbiente(ide.tpAmb) + QLatin1Char('|');
  if (emitidaOffline(chave))
    texto += dia(ide.dEmi) + QLatin1Char('|') + NFe.Total.ICMSTot.vNF.toFixed(2) + QLatin1Char('|') +
             hexDe(NFe.signature.DigestValue, hexMinusculo(ide.cUF)) + QLatin1Char('|');
  const QString hash = sha1Hex(texto + idToken + token);
  QString url = URLQRCode(ide.cUF, ide.tpAmb, 2);
  if (!url.contains(QLatin1String("?p="))) url += QStringLiteral("?p=");
  return url + texto + idToken + QLatin1Char('|') + hash;
}

QString TVORuNFe::GerarURLQRCodeV3(const TNFe &NFe) {
  const TIde &ide = NFe.Ide;
  const QString chave = dfe::ObterChaveSemPrefixo(NFe.infNFe.ID);
  QString texto = chave + QStringLiteral("|3|") + digitoAmbiente(ide.tpAmb);
  if (emitidaOffline(chave)) {
    const QString doc = dfe::OnlyAlphaNum(NFe.Dest.CNPJCPF);
    QString tipo;
    if (!NFe.Dest.idEstrangeiro.isEmpty()) tipo = QStringLiteral("3");
    if (doc.size() == 11) tipo = QStringLiteral("2");
    if (doc.size() == 14) tipo = QStringLiteral("1");
    const QString destinatario = (!NFe.Dest.idEstrangeiro.isEmpty() ? NFe.Dest.idEstrangeiro : doc).trimmed();
    texto += QLatin1Char('|') + dia(ide.dEmi) + QLatin1Char('|') + NFe.Total.ICMSTot.vNF.toFixed(2) + QLatin1Char('|') +
             tipo + QLatin1Char('|') + destinatario;
    const QByteArray assinatura = SSL().CalcHash(texto.toLatin1(), dfe::dgstSHA1, dfe::outBase64, true);
    texto += QLatin1Char('|') + QString::fromLatin1(assinatura);
  }
  QString url = URLQRCode(ide.cUF, ide.tpAmb, 3);
  if (!url.contains(QLatin1String("?p="))) url += QStringLiteral("?p=");
  return url + texto;
}

QString TVORuNFe::GetURLQRCode(int CUF, dfe::TVORuTipoAmbiente TipoAmbiente, const QString &AChaveNFe,
                               const QString &Destinatario, const QDateTime &DataHoraEmissao, Currency ValorTotalNF,
                               Currency ValorTotalICMS, const QString &DigestValue, double Versao) {
  const TpcnVersaoQrCode qr = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, versaoLayout(Versao));
  const double numeroQR = qr == veqr000 ? 1 : VersaoQrCodeToDbl(qr);
  const QString chave = dfe::ObterChaveSemPrefixo(AChaveNFe);
  const QString tpAmb = digitoAmbiente(TipoAmbiente);
  const QString dest = Destinatario.trimmed();
  const bool minusculas = hexMinusculo(CUF);
  QString url = URLQRCode(CUF, TipoAmbiente, numeroQR);

  if (qr == veqr300) {
    // The document form is the reference; here the recipient's kind is told
    // by the size of its number (an identifier of another size is foreign).
    QString texto = chave + QStringLiteral("|3|") + tpAmb;
    if (emitidaOffline(chave)) {
      const QString tipo = dest.isEmpty()      ? QString()
                           : dest.size() == 11 ? QStringLiteral("2")
                           : dest.size() == 14 ? QStringLiteral("1")
                                               : QStringLiteral("3");
      texto += QLatin1Char('|') + dia(DataHoraEmissao) + QLatin1Char('|') + ValorTotalNF.toFixed(2) + QLatin1Char('|') +
               tipo + QLatin1Char('|') + dest;
      texto +=
          QLatin1Char('|') + QString::fromLatin1(SSL().CalcHash(texto.toLatin1(), dfe::dgstSHA1, dfe::outBase64, true));
    }
    if (!url.contains(QLatin1String("?p="))) url += QStringLiteral("?p=");
    return url + texto;
  }

  const int idCSC = Configuracoes().Geral().IdCSC().toInt();
  const QString token = TokenCSC();

  if (qr == veqr200) {
    QString texto = chave + QStringLiteral("|2|") + tpAmb + QLatin1Char('|');
    if (emitidaOffline(chave))
      texto += dia(DataHoraEmissao) + QLatin1Char('|') + ValorTotalNF.toFixed(2) + QLatin1Char('|') +
               hexDe(DigestValue, minusculas) + QLatin1Char('|');
    const QString idToken = QString::number(idCSC);
    const QString hash = sha1Hex(texto + idToken + token);
    if (!url.contains(QLatin1String("?p="))) url += QStringLiteral("?p=");
    return url + texto + idToken + QLatin1Char('|') + hash;
  }

  // Version 1: the issue time carries the state's offset as the time-zone
  // settings give it, like every date-time the document writes.
  dfe::TimeZoneConfGlobal().Assign(Configuracoes().WebServices().TimeZoneConf());
  const QString dhEmi = DataHoraEmissao.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
                        OffsetFusoConfigurado(pcn::CUFtoUF(CUF), DataHoraEmissao);
  const QString idToken = QString::number(idCSC).rightJustified(6, QLatin1Char('0'));
  QString params = QStringLiteral("chNFe=") + chave + QStringLiteral("&nVersao=100&tpAmb=") + tpAmb;
  if (!dest.isEmpty()) params += QStringLiteral("&cDest=") + dest;
  params += QStringLiteral("&dhEmi=") + hexDe(dhEmi, minusculas) + QStringLiteral("&vNF=") + ValorTotalNF.toFixed(2) +
            QStringLiteral("&vICMS=") + ValorTotalICMS.toFixed(2) + QStringLiteral("&digVal=") +
            hexDe(DigestValue, minusculas) + QStringLiteral("&cIdToken=");
  const QString hash = sha1Hex(params + idToken + token);
  url += url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
  return url + params + idToken + QStringLiteral("&cHashQRCode=") + hash;
}

} // namespace nfe
