#include "dfe/core/voruservicos.h"

#include "dfe/core/vorudfeconversao.h"
#include "dfe/core/vorudfeexception.h"
#include "platform/rtl/inifile.h"

#include <QFile>

// The tables are compiled into this static library; the linker keeps them
// only when something asks for them.
static void initRecursosServicos() { Q_INIT_RESOURCE(servicos); }

namespace dfe {

QByteArray LerRecursoServicos(const QString &AResourceName) {
  static const bool iniciado = (initRecursosServicos(), true);
  Q_UNUSED(iniciado);
  QFile f(QStringLiteral(":/dfe/") + AResourceName);
  if (AResourceName.isEmpty() || !f.open(QIODevice::ReadOnly))
    throw EVORuDFeException(QStringLiteral("Recurso \"%1\" não encontrado no programa").arg(AResourceName));
  return f.readAll();
}

QString FormatarVersaoDFe(double AVersao) { return AVersao > 0 ? QString::number(AVersao, 'f', 2) : QString(); }

double StrToVersaoDFe(const QString &AVersao) {
  QString t = AVersao.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0;
}

TServicosDFe::TServicosDFe() : ini_(std::make_unique<IniFile>()) {}

TServicosDFe::~TServicosDFe() = default;

void TServicosDFe::Carregar(const QStringList &ALinhas) {
  ini_ = std::make_unique<IniFile>(IniFile::fromText(ALinhas.join(QLatin1Char('\n'))));
  carregado_ = true;
}

QString TServicosDFe::LerServicoChave(const QString &ANomeSessao, const QString &ANomeServico, double &AVersao) const {
  if (ANomeSessao.isEmpty() || !ini_->SectionExists(ANomeSessao)) return QString();
  const QString base = (ANomeServico + QLatin1Char('_')).toUpper();
  QString chave = base + FormatarVersaoDFe(AVersao);
  if (AVersao <= 0 || ini_->ReadString(ANomeSessao, chave, QString()).isEmpty()) {
    // The highest version listed that does not pass the wanted one; the
    // first key wins a tie.
    double encontrada = 0;
    chave.clear();
    for (const QString &k : ini_->ReadSection(ANomeSessao)) {
      const QString upper = k.toUpper();
      if (!upper.startsWith(base)) continue;
      const double v = StrToVersaoDFe(upper.mid(base.size()));
      if (v > encontrada && v <= AVersao) {
        encontrada = v;
        chave = k;
      }
    }
    AVersao = encontrada;
  }
  return ini_->ReadString(ANomeSessao, AVersao > 0 ? chave : ANomeServico, QString());
}

TServicoDFe TServicosDFe::LerServico(const QString &AModeloDFe, const QString &AUF, TVORuTipoAmbiente ATipoAmbiente,
                                     const QString &ANomeServico, double AVersao, const QString &AResourceName,
                                     const std::function<double(const QString &, double)> &AVersaoDoSchema) const {
  if (AModeloDFe.isEmpty()) throw EVORuDFeException(QStringLiteral("ModeloDFe não pode ser vazio"));
  if (AUF.isEmpty()) throw EVORuDFeException(QStringLiteral("UF não pode ser vazia"));

  TServicoDFe r;
  QString sessao =
      AModeloDFe + QLatin1Char('_') + AUF + QLatin1Char('_') + QLatin1Char(ATipoAmbiente == taProducao ? 'P' : 'H');
  double versao = AVersao;
  auto consultar = [&] {
    versao = AVersao;
    r.URL = LerServicoChave(sessao, ANomeServico, versao);
    double v = versao;
    r.Servico = LerServicoChave(ini_->ReadString(sessao, QStringLiteral("WSDL"), QString()), ANomeServico, v);
    v = versao;
    r.SoapAction = LerServicoChave(ini_->ReadString(sessao, QStringLiteral("SoapAction"), QString()), ANomeServico, v);
  };
  consultar();

  QStringList visitadas;
  while (r.URL.isEmpty()) {
    if (visitadas.contains(sessao, Qt::CaseInsensitive))
      throw EVORuDFeException(QStringLiteral("Redirecionamento circular detectado: Sessão \"%1\" no arquivo \"%2\"")
                                  .arg(sessao, AResourceName));
    visitadas << sessao;
    if (!ini_->SectionExists(sessao))
      throw EVORuDFeException(
          QStringLiteral("Sessão \"%1\", não encontrada no arquivo \"%2\"").arg(sessao, AResourceName));
    const QString usar = ini_->ReadString(sessao, QStringLiteral("Usar"), QString());
    if (usar.isEmpty())
      throw EVORuDFeException(
          QStringLiteral("URL para o serviço \"%1\" não encontrada na sessão \"%2\" no arquivo \"%3\"")
              .arg(ANomeServico, sessao, AResourceName));
    sessao = usar;
    consultar();
  }

  if (AVersaoDoSchema) {
    const double v = AVersaoDoSchema(ANomeServico, AVersao);
    if (v > 0) versao = v;
  }
  r.Versao = versao > 0 ? versao : AVersao;
  return r;
}

} // namespace dfe
