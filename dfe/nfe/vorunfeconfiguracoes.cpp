#include "dfe/nfe/vorunfeconfiguracoes.h"

#include "dfe/core/dfesegredo.h"
#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfe.h"
#include "platform/rtl/inifile.h"

#include <QDir>

namespace nfe {

// ---- TGeralConfNFe ----

void TGeralConfNFe::setModeloDF(TpcnModeloDF AValue) {
  modeloDF_ = AValue;
  modeloDFCodigo_ = TpcnModeloDFToStr(AValue).toInt();
}

void TGeralConfNFe::setIdCSC(const QString &AValue) {
  if (AValue == idCSC_) return;
  idCSC_ = QStringLiteral("%1").arg(AValue.toInt(), 6, 10, QLatin1Char('0'));
}

void TGeralConfNFe::setCSC(const QString &AValue) {
  if (AValue == csc_) return;
  csc_ = AValue.trimmed();
}

void TGeralConfNFe::Assign(const dfe::TGeralConf &DeGeralConf) {
  dfe::TGeralConf::Assign(DeGeralConf);
  const auto *de = dynamic_cast<const TGeralConfNFe *>(&DeGeralConf);
  if (!de) return;
  setModeloDF(de->ModeloDF());
  setVersaoDF(de->VersaoDF());
  setIdCSC(de->IdCSC());
  setCSC(de->CSC());
  AtualizarXMLCancelado = de->AtualizarXMLCancelado;
  VersaoQRCode = de->VersaoQRCode;
  CamposFatObrigatorios = de->CamposFatObrigatorios;
  ForcarGerarTagRejeicao938 = de->ForcarGerarTagRejeicao938;
  ForcarGerarTagRejeicao906 = de->ForcarGerarTagRejeicao906;
}

void TGeralConfNFe::GravarIni(IniFile &AIni) const {
  dfe::TGeralConf::GravarIni(AIni);
  const QString s = fpConfiguracoes->SessaoIni();
  AIni.WriteString(s, QStringLiteral("IdCSC"), IdCSC());
  // The security code is a credential: sealed under the settings' key, and
  // not written at all when there is no key to seal it with.
  const QByteArray chave = fpConfiguracoes->ChaveCryptINI;
  AIni.WriteString(s, QStringLiteral("CSC"),
                   chave.isEmpty() || CSC().isEmpty() ? QString() : dfe::SelarSegredo(CSC().toUtf8(), chave));
  AIni.WriteInteger(s, QStringLiteral("ModeloDF"), int(ModeloDF()));
  AIni.WriteInteger(s, QStringLiteral("VersaoDF"), int(VersaoDF()));
  AIni.WriteBool(s, QStringLiteral("AtualizarXMLCancelado"), AtualizarXMLCancelado);
  AIni.WriteInteger(s, QStringLiteral("VersaoQRCode"), int(VersaoQRCode));
  AIni.WriteBool(s, QStringLiteral("CamposFatObrigatorios"), CamposFatObrigatorios);
  AIni.WriteInteger(s, QStringLiteral("TagNT2018005"), int(ForcarGerarTagRejeicao938));
  AIni.WriteInteger(s, QStringLiteral("ForcarGerarTagRejeicao906"), int(ForcarGerarTagRejeicao906));
}

namespace {
// A member position from the INI; one outside the enumeration keeps the current value.
template <class E> E lerMembro(const IniFile &ini, const QString &s, const QString &chave, E atual, int ultimo) {
  const int v = ini.ReadInteger(s, chave, int(atual));
  return v >= 0 && v <= ultimo ? E(v) : atual;
}
} // namespace

void TGeralConfNFe::LerIni(const IniFile &AIni) {
  dfe::TGeralConf::LerIni(AIni);
  const QString s = fpConfiguracoes->SessaoIni();
  setIdCSC(AIni.ReadString(s, QStringLiteral("IdCSC"), IdCSC()));
  if (AIni.ValueExists(s, QStringLiteral("CSC"))) {
    const QString valor = AIni.ReadString(s, QStringLiteral("CSC"), QString());
    if (dfe::EhSegredoSelado(valor))
      setCSC(QString::fromUtf8(dfe::AbrirSegredo(valor, fpConfiguracoes->ChaveCryptINI)));
    else if (!valor.isEmpty())
      setCSC(valor); // written in clear by an older program
  }
  setModeloDF(lerMembro(AIni, s, QStringLiteral("ModeloDF"), ModeloDF(), moNFCe));
  setVersaoDF(lerMembro(AIni, s, QStringLiteral("VersaoDF"), VersaoDF(), ve400));
  AtualizarXMLCancelado = AIni.ReadBool(s, QStringLiteral("AtualizarXMLCancelado"), AtualizarXMLCancelado);
  VersaoQRCode = lerMembro(AIni, s, QStringLiteral("VersaoQRCode"), VersaoQRCode, veqr300);
  CamposFatObrigatorios = AIni.ReadBool(s, QStringLiteral("CamposFatObrigatorios"), CamposFatObrigatorios);
  ForcarGerarTagRejeicao938 = lerMembro(AIni, s, QStringLiteral("TagNT2018005"), ForcarGerarTagRejeicao938, fgtSempre);
  ForcarGerarTagRejeicao906 =
      lerMembro(AIni, s, QStringLiteral("ForcarGerarTagRejeicao906"), ForcarGerarTagRejeicao906, fgtSempre);
}

// ---- TArquivosConfNFe ----

QString TArquivosConfNFe::GetPathNFe(const QDateTime &Data, const QString &CNPJ, const QString &IE, int Modelo) {
  QString literal;
  if (Modelo == 55)
    literal = QStringLiteral("NFe");
  else if (Modelo == 65)
    literal = QStringLiteral("NFCe");
  else if (Modelo == 0)
    literal = fpConfiguracoes && fpConfiguracoes->Owner() ? fpConfiguracoes->Owner()->GetNomeModeloDFe()
                                                          : QStringLiteral("NFe");
  return GetPath(PathNFe, literal, CNPJ, IE, Data, literal);
}

QString TArquivosConfNFe::GetPathInu(const QString &CNPJ, const QString &IE, const QString &AModelo) {
  return GetPath(PathInu, QStringLiteral("Inu"), CNPJ, IE, QDateTime(), AModelo);
}

QString TArquivosConfNFe::GetPathEvento(dfe::TVORuTipoEvento tipoEvento, const QString &CNPJ, const QString &IE,
                                        const QDateTime &Data) {
  QString dir = GetPath(PathEvento, QStringLiteral("Evento"), CNPJ, IE, Data);
  if (AdicionarLiteral) {
    if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\'))) dir += QLatin1Char('/');
    dir += pcn::TpEventoToNome(tipoEvento);
  }
  if (!QDir(dir).exists()) QDir().mkpath(dir);
  return dir;
}

void TArquivosConfNFe::Assign(dfe::TArquivosConf &DeArquivosConf) {
  dfe::TArquivosConf::Assign(DeArquivosConf);
  const auto *de = dynamic_cast<const TArquivosConfNFe *>(&DeArquivosConf);
  if (!de) return;
  EmissaoPathNFe = de->EmissaoPathNFe;
  SalvarEvento = de->SalvarEvento;
  SalvarApenasNFeProcessadas = de->SalvarApenasNFeProcessadas;
  NormatizarMunicipios = de->NormatizarMunicipios;
  PathNFe = de->PathNFe;
  PathInu = de->PathInu;
  PathEvento = de->PathEvento;
  PathArquivoMunicipios = de->PathArquivoMunicipios;
}

void TArquivosConfNFe::GravarIni(IniFile &AIni) {
  dfe::TArquivosConf::GravarIni(AIni);
  const QString s = fpConfiguracoes->SessaoIni();
  AIni.WriteBool(s, QStringLiteral("SalvarEvento"), SalvarEvento);
  AIni.WriteBool(s, QStringLiteral("SalvarApenasNFeProcessadas"), SalvarApenasNFeProcessadas);
  AIni.WriteBool(s, QStringLiteral("EmissaoPathNFe"), EmissaoPathNFe);
  AIni.WriteBool(s, QStringLiteral("NormatizarMunicipios"), NormatizarMunicipios);
  AIni.WriteString(s, QStringLiteral("PathNFe"), PathNFe);
  AIni.WriteString(s, QStringLiteral("PathInu"), PathInu);
  AIni.WriteString(s, QStringLiteral("PathEvento"), PathEvento);
  AIni.WriteString(s, QStringLiteral("PathArquivoMunicipios"), PathArquivoMunicipios);
}

void TArquivosConfNFe::LerIni(const IniFile &AIni) {
  dfe::TArquivosConf::LerIni(AIni);
  const QString s = fpConfiguracoes->SessaoIni();
  SalvarEvento = AIni.ReadBool(s, QStringLiteral("SalvarEvento"), SalvarEvento);
  SalvarApenasNFeProcessadas =
      AIni.ReadBool(s, QStringLiteral("SalvarApenasNFeProcessadas"), SalvarApenasNFeProcessadas);
  EmissaoPathNFe = AIni.ReadBool(s, QStringLiteral("EmissaoPathNFe"), EmissaoPathNFe);
  NormatizarMunicipios = AIni.ReadBool(s, QStringLiteral("NormatizarMunicipios"), NormatizarMunicipios);
  PathNFe = AIni.ReadString(s, QStringLiteral("PathNFe"), PathNFe);
  PathInu = AIni.ReadString(s, QStringLiteral("PathInu"), PathInu);
  PathEvento = AIni.ReadString(s, QStringLiteral("PathEvento"), PathEvento);
  PathArquivoMunicipios = AIni.ReadString(s, QStringLiteral("PathArquivoMunicipios"), PathArquivoMunicipios);
}

// ---- TConfiguracoesNFe ----

TConfiguracoesNFe::TConfiguracoesNFe(dfe::TVORuDFe *AOwner) : dfe::TConfiguracoes(AOwner, QStringLiteral("NFe")) {}

std::unique_ptr<TConfiguracoesNFe> TConfiguracoesNFe::Criar(dfe::TVORuDFe *AOwner) {
  auto c = dfe::TConfiguracoes::Criar<TConfiguracoesNFe>(AOwner);
  c->WebServices().ResourceName = QStringLiteral("VORuNFeServicos");
  return c;
}

std::unique_ptr<dfe::TGeralConf> TConfiguracoesNFe::CreateGeralConf() { return std::make_unique<TGeralConfNFe>(this); }

std::unique_ptr<dfe::TArquivosConf> TConfiguracoesNFe::CreateArquivosConf() {
  return std::make_unique<TArquivosConfNFe>(this);
}

} // namespace nfe
