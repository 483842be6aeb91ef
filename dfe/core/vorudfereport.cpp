#include "dfe/core/vorudfereport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace dfe {

namespace {

QString ComBarra(QString APasta) {
  if (!APasta.isEmpty() && !APasta.endsWith(QLatin1Char('/'))) APasta += QLatin1Char('/');
  return APasta;
}

QString PastaDoPrograma() {
  return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

} // namespace

void TCasasDecimais::setqCom(int AValue) { qCom_ = std::clamp(AValue, 0, 4); }
void TCasasDecimais::setvUnCom(int AValue) { vUnCom_ = std::clamp(AValue, 0, 10); }
void TCasasDecimais::setAliquota(int AValue) { aliquota_ = std::clamp(AValue, 0, 4); }

QString TVORuDFeReport::MascaraDeCasas(int ACasas) {
  if (ACasas < 1) return QStringLiteral("0");
  return QStringLiteral(",0.") + QString(ACasas, QLatin1Char('0'));
}

QString TVORuDFeReport::FormatarComMascara(double dValor, const QString &AMascara) {
  const QString mascara = AMascara.isEmpty() ? MascaraDeCasas(2) : AMascara;
  const int ponto = mascara.indexOf(QLatin1Char('.'));
  const bool milhar = mascara.contains(QLatin1Char(','));
  const int casas = ponto < 0 ? 0 : int(mascara.mid(ponto + 1).count(QLatin1Char('0')));
  QLocale br(QLocale::Portuguese, QLocale::Brazil);
  if (!milhar) br.setNumberOptions(QLocale::OmitGroupSeparator);
  return br.toString(dValor, 'f', casas);
}

QString TVORuDFeReport::FormatarQuantidade(double dValor, bool dForcarDecimais) const {
  const double fracao = dValor - std::trunc(dValor);
  if (!(fracao > 0) && !dForcarDecimais) {
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    return local.toString(dValor, 'g', 15);
  }
  return FormatarComMascara(dValor, CasasDecimais.Formato == tdetMascara ? CasasDecimais.MaskqCom
                                                                         : MascaraDeCasas(CasasDecimais.qCom()));
}

QString TVORuDFeReport::FormatarValorUnitario(double dValor) const {
  return FormatarComMascara(dValor, CasasDecimais.Formato == tdetMascara ? CasasDecimais.MaskvUnCom
                                                                         : MascaraDeCasas(CasasDecimais.vUnCom()));
}

QString TVORuDFeReport::FormatarAliquota(double dValor) const {
  return FormatarComMascara(dValor, CasasDecimais.Formato == tdetMascara ? CasasDecimais.MaskAliquota
                                                                         : MascaraDeCasas(CasasDecimais.Aliquota()));
}

QString TVORuDFeReport::DestacarPalavra(const QString &ATexto, const QString &APalavra, const QString &ATag) {
  if (APalavra.isEmpty()) return ATexto;
  QString fecha = ATag;
  fecha.replace(QLatin1Char('<'), QStringLiteral("</"));
  QString r = ATexto;
  return r.replace(APalavra, ATag + APalavra + fecha, Qt::CaseSensitive);
}

QString TVORuDFeReport::PathPDF() const {
  QString p = pathPDF_.trimmed();
  if (p.isEmpty()) p = ComBarra(PastaDoPrograma()) + QStringLiteral("pdf/");
  if (UsaSeparadorPathPDF) p = ComBarra(GetSeparadorPathPDF(p));
  return p;
}

void TVORuDFeReport::setPathPDF(const QString &AValue) {
  if (AValue == pathPDF_) return;
  QString valor = AValue.trimmed();
  if (valor.isEmpty()) return;
  QString nome;
  const QFileInfo fi(valor);
  if (!fi.suffix().isEmpty()) {
    nome = fi.fileName();
    valor = valor.contains(QLatin1Char('/')) ? fi.path() : QString();
  }
  if (!valor.isEmpty()) pathPDF_ = ComBarra(valor);
  if (!nome.isEmpty()) setNomeDocumento(nome);
}

void TVORuDFeReport::setNomeDocumento(const QString &AValue) {
  if (AValue == nomeDocumento_) return;
  QString valor = AValue.trimmed();
  if (valor.contains(QLatin1Char('/'))) {
    const QFileInfo fi(valor);
    pathPDF_ = ComBarra(fi.path());
    valor = fi.fileName();
  }
  if (valor.isEmpty()) return;
  if (QFileInfo(valor).suffix().isEmpty()) valor += QStringLiteral(".pdf");
  nomeDocumento_ = valor;
}

} // namespace dfe
