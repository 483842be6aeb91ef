#include "sessaorelatorio.h"

#include "core/dados.h"
#include "platform/db/query.h"

#include <QDateTime>
#include <QSysInfo>

namespace {

QString campoEmpresa(const TSessaoRelatorio &sessao, const QString &campo) {
  if (!sessao.qryEmpresa || !sessao.qryEmpresa->Active()) return {};
  db::Field *f = sessao.qryEmpresa->FindField(campo);
  return f ? f->AsString().trimmed() : QString();
}

} // namespace

TSessaoRelatorio SessaoRelatorio() {
  TSessaoRelatorio s;
  if (Dados) {
    s.Conexao = Dados->Conexao.get();
    s.qryEmpresa = Dados->qryEmpresa.get();
    s.vUsuario = Dados->vUsuario;
    s.Computador = TDados::Getcomputer();
  }
  return s;
}

QDateTime AgoraDa(const TSessaoRelatorio &sessao) {
  return sessao.Agora ? sessao.Agora() : QDateTime::currentDateTime();
}

QString ComputadorDa(const TSessaoRelatorio &sessao) {
  return sessao.Computador.isEmpty() ? QSysInfo::machineHostName() : sessao.Computador;
}

QString RazaoEmpresaDa(const TSessaoRelatorio &sessao) { return campoEmpresa(sessao, QStringLiteral("RAZAO")); }
QString CnpjEmpresaDa(const TSessaoRelatorio &sessao) { return campoEmpresa(sessao, QStringLiteral("CNPJ")); }
