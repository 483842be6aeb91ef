#include "dfe/print/voruposcheque.h"

#include "dfe/print/voruposprinterclass.h"
#include "platform/rtl/inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

static void initRecursosCheque() { Q_INIT_RESOURCE(print); }

namespace pos {

QPoint PontoDeTexto(const QString &s) {
  const qsizetype v = s.indexOf(QLatin1Char(','));
  bool ok = false;
  int x = (v < 0 ? s : s.left(v)).trimmed().toInt(&ok);
  if (!ok)
    x = 0;
  int y = 0;
  if (v >= 0) {
    y = s.mid(v + 1).trimmed().toInt(&ok);
    if (!ok)
      y = 0;
  }
  return {x, y};
}

int BancoDoCMC7(const QByteArray &linha) {
  QByteArray digitos;
  for (char c : linha)
    if (c >= '0' && c <= '9') {
      digitos += c;
      if (digitos.size() == 3)
        break;
    }
  return digitos.size() == 3 ? digitos.toInt() : 0;
}

TVORuPosCheques::TVORuPosCheques(const QString &APosChequeIni, const QString &AResourceName)
    : fileName_(APosChequeIni.isEmpty()
                    ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("VORuPosCheque.ini"))
                    : APosChequeIni),
      resourceName_(AResourceName.isEmpty() ? QStringLiteral("VORuPosCheque") : AResourceName) {
  Clear();
}

void TVORuPosCheques::Clear() {
  lista_.clear();
  dimensao_ = {154, 93};
  bancoPadrao_ = 0;
}

int TVORuPosCheques::Add(const TVORuPosCheque &Obj) {
  lista_.append(Obj);
  return int(lista_.size() - 1);
}

void TVORuPosCheques::SetFileName(const QString &nome) {
  if (nome == fileName_)
    return;
  if (!nome.isEmpty() && !QFile::exists(nome))
    throw EPosPrinterException(QStringLiteral("Arquivo: %1 não encontrado").arg(nome));
  fileName_ = nome;
  carregado_ = false;
}

void TVORuPosCheques::Load() {
  Clear();
  QByteArray texto;
  if (!fileName_.isEmpty() && QFile::exists(fileName_)) {
    QFile f(fileName_);
    if (f.open(QIODevice::ReadOnly))
      texto = f.readAll();
  } else {
    initRecursosCheque();
    QFile r(QStringLiteral(":/") + resourceName_.toUpper());
    if (!r.open(QIODevice::ReadOnly))
      throw EPosPrinterException(QStringLiteral("Recurso não encontrado: ") + resourceName_);
    texto = r.readAll();
  }
  if (texto.isEmpty())
    throw EPosPrinterException(QStringLiteral("Erro ao carregar Posições de Cheques"));
  const IniFile ini = IniFile::fromText(QString::fromUtf8(texto));
  dimensao_ = PontoDeTexto(ini.ReadString(QStringLiteral("Cheque"), QStringLiteral("Dimensao"), {}));
  bancoPadrao_ = ini.ReadInteger(QStringLiteral("Cheque"), QStringLiteral("BancoPadrao"), 0);
  for (const QString &secao : ini.ReadSections()) {
    bool ok = false;
    const int banco = secao.toInt(&ok);
    if (!ok || banco <= 0)
      continue;
    TVORuPosCheque c;
    c.CodBanco = banco;
    c.Nome = ini.ReadString(secao, QStringLiteral("Nome"), {});
    auto ponto = [&](const char *k) { return PontoDeTexto(ini.ReadString(secao, QString::fromLatin1(k), {})); };
    c.Valor = ponto("Valor");
    c.Extenso = ponto("Extenso");
    c.Favorecido = ponto("Favorecido");
    c.Cidade = ponto("Cidade");
    c.Dia = ponto("Dia");
    c.Mes = ponto("Mes");
    c.Ano = ponto("Ano");
    c.Complemento = ponto("Complemento");
    lista_.append(c);
  }
  carregado_ = true;
  for (const auto &c : lista_)
    if (c.CodBanco == bancoPadrao_)
      return;
  if (!lista_.isEmpty()) {
    bancoPadrao_ = lista_.first().CodBanco;
    return;
  }
  bancoPadrao_ = 0;
  TVORuPosCheque p;
  p.Nome = QStringLiteral("PADRAO");
  p.Valor = {43, 63};
  p.Extenso = {145, 60};
  p.Favorecido = {165, 45};
  p.Cidade = {100, 38};
  p.Dia = {70, 38};
  p.Mes = {55, 38};
  p.Ano = {17, 38};
  p.Complemento = {165, 10};
  lista_.prepend(p);
}

const TVORuPosCheque *TVORuPosCheques::FindPosCheque(int ACodBanco, bool UsaPadraoSeNaoAchar) {
  if (!carregado_)
    Load();
  for (const auto &c : lista_)
    if (c.CodBanco == ACodBanco)
      return &c;
  if (UsaPadraoSeNaoAchar)
    for (const auto &c : lista_)
      if (c.CodBanco == bancoPadrao_)
        return &c;
  return nullptr;
}

} // namespace pos
