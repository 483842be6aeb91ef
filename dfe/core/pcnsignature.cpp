#include "dfe/core/pcnsignature.h"

#include "dfe/core/vorusignature.h"

namespace pcn {

using namespace dfe;

void TSignature::Clear() {
  URI.clear();
  DigestValue.clear();
  SignatureValue.clear();
  X509Certificate.clear();
}

void TSignature::Assign(const TSignature &Source) {
  URI = Source.URI;
  DigestValue = Source.DigestValue;
  SignatureValue = Source.SignatureValue;
  X509Certificate = Source.X509Certificate;
}

bool TSignature::GerarXML() {
  const auto alg = [](const char *name, const char *algorithm) -> QString {
    return QLatin1String(name) + QStringLiteral(" Algorithm=\"") + QLatin1String(algorithm) + QStringLiteral("\" /");
  };
  const QString reference = QStringLiteral("Reference URI=\"") + URI + QLatin1Char('"');
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Opcoes.TagVaziaNoFormatoResumido = false;
  // These groups lower the level first, so the block indents right.
  Gerador.FIgnorarTagIdentacao = QLatin1Char('|') + reference + QLatin1Char('|') +
                                 alg("SignatureMethod", ALG_RSA_SHA1) + QLatin1Char('|') + alg("Transform", ALG_C14N) +
                                 QStringLiteral("|/Transforms|/Reference|");

  Gerador.wGrupo(QStringLiteral("Signature xmlns=\"") + QLatin1String(NAME_SPACE_DSIG) + QLatin1Char('"'),
                 QStringLiteral("XS01"));
  Gerador.wGrupo(QStringLiteral("SignedInfo"), QStringLiteral("XS02"));
  Gerador.wGrupo(alg("CanonicalizationMethod", ALG_C14N), QStringLiteral("XS03"));
  Gerador.wGrupo(alg("SignatureMethod", ALG_RSA_SHA1), QStringLiteral("XS05"));
  Gerador.wGrupo(reference, QStringLiteral("XS07"));
  Gerador.wGrupo(QStringLiteral("Transforms"), QStringLiteral("XS10"));
  Gerador.wGrupo(alg("Transform", ALG_ENVELOPED), QStringLiteral("XS12"));
  Gerador.wGrupo(alg("Transform", ALG_C14N), QStringLiteral("XS12"));
  Gerador.wGrupo(QStringLiteral("/Transforms"));
  Gerador.wGrupo(alg("DigestMethod", ALG_SHA1), QStringLiteral("XS15"));
  Gerador.wCampo(tcStr, QStringLiteral("XS17"), QStringLiteral("DigestValue"), 0, 999, 1, DigestValue,
                 QStringLiteral("Digest Value"), false);
  Gerador.wGrupo(QStringLiteral("/Reference"));
  Gerador.wGrupo(QStringLiteral("/SignedInfo"));
  Gerador.wCampo(tcStr, QStringLiteral("XS18"), QStringLiteral("SignatureValue"), 0, 999, 1, SignatureValue,
                 QStringLiteral("Signature Value"), false);
  Gerador.wGrupo(QStringLiteral("KeyInfo"), QStringLiteral("XS19"));
  Gerador.wGrupo(QStringLiteral("X509Data"), QStringLiteral("XS20"));
  Gerador.wCampo(tcStr, QStringLiteral("XS21"), QStringLiteral("X509Certificate"), 0, 999, 1, X509Certificate,
                 QStringLiteral("X509 Certificate"), false);
  Gerador.wGrupo(QStringLiteral("/X509Data"));
  Gerador.wGrupo(QStringLiteral("/KeyInfo"));
  Gerador.wGrupo(QStringLiteral("/Signature"));
  return Gerador.ListaDeAlertas.isEmpty();
}

} // namespace pcn
