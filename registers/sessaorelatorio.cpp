#include "sessaorelatorio.h"

#include "platform/db/query.h"

#include <QDateTime>
#include <QSysInfo>

namespace {

std::function<TSessaoRelatorio()> &fonteSessao() {
  static std::function<TSessaoRelatorio()> fonte;
  return fonte;
}

QString campoEmpresa(const TSessaoRelatorio &sessao, const QString &campo) {
  if (!sessao.qryEmpresa || !sessao.qryEmpresa->Active())
    return {};
  db::Field *f = sessao.qryEmpresa->FindField(campo);
  return f ? f->AsString().trimmed() : QString();
}

} // namespace

void DefinirSessaoRelatorio(std::function<TSessaoRelatorio()> fonte) { fonteSessao() = std::move(fonte); }

TSessaoRelatorio SessaoRelatorio() { return fonteSessao() ? fonteSessao()() : TSessaoRelatorio(); }

QDateTime AgoraDa(const TSessaoRelatorio &sessao) {
  return sessao.Agora ? sessao.Agora() : QDateTime::currentDateTime();
}

QString ComputadorDa(const TSessaoRelatorio &sessao) {
  return sessao.Computador.isEmpty() ? QSysInfo::machineHostName() : sessao.Computador;
}

QString RazaoEmpresaDa(const TSessaoRelatorio &sessao) { return campoEmpresa(sessao, QStringLiteral("RAZAO")); }
QString CnpjEmpresaDa(const TSessaoRelatorio &sessao) { return campoEmpresa(sessao, QStringLiteral("CNPJ")); }
