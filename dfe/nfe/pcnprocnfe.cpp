#include "dfe/nfe/pcnprocnfe.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/pcnleitor.h"
#include "dfe/core/vorutimezone.h"
#include "platform/rtl/exception.h"

#include <QFile>
#include <QTimeZone>

namespace nfe {

namespace {

const QString kNamespaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

QString lerTexto(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw EInOutError(QStringLiteral("Não foi possível ler o arquivo: %1").arg(path));
  return QString::fromUtf8(f.readAll());
}

// The text between the first `abre` at or after `from` and the next `fecha`.
QString entre(const QString &s, const QString &abre, const QString &fecha) {
  const int a = s.indexOf(abre);
  if (a < 0) return QString();
  const int b = s.indexOf(fecha, a + abre.size());
  if (b < 0) return QString();
  return s.mid(a + abre.size(), b - a - abre.size());
}

// The content of the first <tag>…</tag> of s.
QString conteudo(const QString &s, const QString &tag) {
  return entre(s, QLatin1Char('<') + tag + QLatin1Char('>'), QStringLiteral("</") + tag + QLatin1Char('>'));
}

QString elemento(const QString &tag, const QString &valor) {
  return QLatin1Char('<') + tag + QLatin1Char('>') + valor + QStringLiteral("</") + tag + QLatin1Char('>');
}

QString formatarOffset(int segundos) {
  const int minutos = qAbs(segundos) / 60;
  return QStringLiteral("%1%2:%3")
      .arg(segundos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
      .arg(minutos / 60, 2, 10, QLatin1Char('0'))
      .arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString OffsetFusoConfigurado(const QString &UF, const QDateTime &Momento) {
  const dfe::TTimeZoneConf &conf = dfe::TimeZoneConfGlobal();
  switch (conf.ModoDeteccao()) {
  case dfe::tzManual:
    return conf.TimeZoneStr();
  case dfe::tzPCN:
    return dfe::GetUTCUF(UF, Momento.toUTC());
  case dfe::tzSistema:
    break;
  }
  QDateTime local = Momento;
  local.setTimeZone(QTimeZone::systemTimeZone());
  return formatarOffset(local.offsetFromUtc());
}

void TProcNFe::Assign(const TProcNFe &Source) {
  if (this == &Source) return;
  PathNFe = Source.PathNFe;
  PathRetConsReciNFe = Source.PathRetConsReciNFe;
  PathRetConsSitNFe = Source.PathRetConsSitNFe;
  tpAmb = Source.tpAmb;
  verAplic = Source.verAplic;
  chNFe = Source.chNFe;
  dhRecbto = Source.dhRecbto;
  nProt = Source.nProt;
  digVal = Source.digVal;
  cStat = Source.cStat;
  xMotivo = Source.xMotivo;
  Versao = Source.Versao;
  cMsg = Source.cMsg;
  xMsg = Source.xMsg;
  XML_NFe = Source.XML_NFe;
  XML_prot = Source.XML_prot;
}

bool TProcNFe::operator==(const TProcNFe &o) const {
  return PathNFe == o.PathNFe && PathRetConsReciNFe == o.PathRetConsReciNFe &&
         PathRetConsSitNFe == o.PathRetConsSitNFe && tpAmb == o.tpAmb && verAplic == o.verAplic && chNFe == o.chNFe &&
         dhRecbto == o.dhRecbto && nProt == o.nProt && digVal == o.digVal && cStat == o.cStat && xMotivo == o.xMotivo &&
         Versao == o.Versao && cMsg == o.cMsg && xMsg == o.xMsg && XML_NFe == o.XML_NFe && XML_prot == o.XML_prot;
}

bool TProcNFe::GerarXML() {
  FGerador.ListaDeAlertas.clear();

  if (XML_NFe.isEmpty() && XML_prot.isEmpty()) {
    QString textoNFe;
    if (QFile::exists(PathNFe)) {
      textoNFe = lerTexto(PathNFe);
      chNFe = entre(textoNFe, QStringLiteral("Id=\"NFe"), QStringLiteral("\""));
    } else {
      FGerador.wAlerta(QStringLiteral("XR04"), QStringLiteral("NFE"), QStringLiteral("NFE"),
                       QStringLiteral("Arquivo não encontrado"));
      chNFe.clear();
    }
    if (chNFe.trimmed().isEmpty())
      FGerador.wAlerta(QStringLiteral("XR01"), QStringLiteral("ID/NFE"), QStringLiteral("Numero da chave da NFe"),
                       QStringLiteral("Nenhum valor informado"));

    QString protocolo;
    const bool semArquivos = PathRetConsReciNFe.isEmpty() && PathRetConsSitNFe.isEmpty();
    const bool porCampos = semArquivos && (!chNFe.isEmpty() || !nProt.isEmpty());
    if (semArquivos && chNFe.isEmpty() && nProt.isEmpty())
      FGerador.wAlerta(QStringLiteral("XR06"), QStringLiteral("RECIBO/SITUAÇÃO"), QStringLiteral("RECIBO/SITUAÇÃO"),
                       QStringLiteral("Arquivo não encontrado"));
    // Two answers to take the protocol from: neither is chosen, and saying
    // nothing would pass an NF-e without protocol off as a success.
    if (!PathRetConsReciNFe.isEmpty() && !PathRetConsSitNFe.isEmpty())
      FGerador.wAlerta(QStringLiteral("XR06"), QStringLiteral("RECIBO/SITUAÇÃO"), QStringLiteral("RECIBO/SITUAÇÃO"),
                       QStringLiteral("Informe apenas um arquivo de protocolo"));

    if (!porCampos && !PathRetConsReciNFe.isEmpty() && PathRetConsSitNFe.isEmpty()) {
      if (!QFile::exists(PathRetConsReciNFe)) {
        FGerador.wAlerta(QStringLiteral("XR06"), QStringLiteral("PROTOCOLO"), QStringLiteral("PROTOCOLO"),
                         QStringLiteral("Arquivo não encontrado"));
      } else {
        pcn::TLeitor leitor;
        leitor.CarregarArquivo(PathRetConsReciNFe);
        for (int i = 1;; ++i) {
          const QString grupo = leitor.rExtrai(1, QStringLiteral("protNFe"), QString(), i);
          if (grupo.isEmpty()) break;
          if (leitor.rCampo(dfe::tcStr, QStringLiteral("chNFe")).toString() == chNFe)
            nProt = leitor.rCampo(dfe::tcStr, QStringLiteral("nProt")).toString();
          if (!nProt.trimmed().isEmpty()) {
            protocolo = grupo;
            if (!protocolo.contains(QLatin1String("infProt Id"))) {
              const QString nProtGrupo = conteudo(grupo, QStringLiteral("nProt"));
              protocolo.replace(QLatin1String("<infProt>"), QStringLiteral("<infProt Id=\"ID%1\">").arg(nProtGrupo));
            }
            FGerador.ListaDeAlertas.clear();
            break;
          }
          FGerador.wAlerta(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/NFe"),
                           QStringLiteral("Numero do protocolo"), QStringLiteral("Nenhum valor informado"));
        }
      }
    }

    if (!porCampos && !PathRetConsSitNFe.isEmpty() && PathRetConsReciNFe.isEmpty()) {
      if (!QFile::exists(PathRetConsSitNFe)) {
        FGerador.wAlerta(QStringLiteral("XR06"), QStringLiteral("SITUAÇÃO"), QStringLiteral("SITUAÇÃO"),
                         QStringLiteral("Arquivo não encontrado"));
      } else {
        const QString s = lerTexto(PathRetConsSitNFe);
        const QString status = conteudo(s, QStringLiteral("cStat")).trimmed();
        const bool cancelada =
            status == QLatin1String("101") || status == QLatin1String("151") || status == QLatin1String("155");
        const QString g = cancelada ? entre(s, QStringLiteral("<infCanc"), QStringLiteral("</infCanc>"))
                                    : entre(s, QStringLiteral("<infProt"), QStringLiteral("</infProt>"));
        protocolo = QStringLiteral("<protNFe versao=\"%1\"><infProt Id=\"ID%2\">")
                        .arg(Versao, conteudo(g, QStringLiteral("nProt"))) +
                    elemento(QStringLiteral("tpAmb"), conteudo(s, QStringLiteral("tpAmb"))) +
                    elemento(QStringLiteral("verAplic"), conteudo(s, QStringLiteral("verAplic"))) +
                    elemento(QStringLiteral("chNFe"), conteudo(s, QStringLiteral("chNFe"))) +
                    elemento(QStringLiteral("dhRecbto"), conteudo(g, QStringLiteral("dhRecbto"))) +
                    elemento(QStringLiteral("nProt"), conteudo(g, QStringLiteral("nProt"))) +
                    elemento(QStringLiteral("digVal"), conteudo(s, QStringLiteral("digVal"))) +
                    elemento(QStringLiteral("cStat"), conteudo(s, QStringLiteral("cStat"))) +
                    elemento(QStringLiteral("xMotivo"), conteudo(s, QStringLiteral("xMotivo"))) +
                    elemento(QStringLiteral("cMsg"), conteudo(s, QStringLiteral("cMsg"))) +
                    elemento(QStringLiteral("xMsg"), conteudo(s, QStringLiteral("xMsg"))) +
                    QStringLiteral("</infProt></protNFe>");
      }
    }

    if (porCampos) {
      const QString id = nProt.contains(QLatin1String("ID")) ? nProt : QStringLiteral("ID") + nProt;
      QString dh = dhRecbto.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
      if (QString::compare(Versao, QStringLiteral("3.10")) >= 0) {
        QString uf = verAplic.left(2);
        if (uf == QLatin1String("SV")) uf = pcn::CUFtoUF(chNFe.left(2).toInt());
        dh += OffsetFusoConfigurado(uf, dhRecbto);
      }
      protocolo =
          QStringLiteral("<protNFe versao=\"%1\"><infProt Id=\"%2\">").arg(Versao, id) +
          elemento(QStringLiteral("tpAmb"), dfe::TipoAmbienteToStr(tpAmb)) +
          elemento(QStringLiteral("verAplic"), verAplic) + elemento(QStringLiteral("chNFe"), chNFe) +
          elemento(QStringLiteral("dhRecbto"), dh) + elemento(QStringLiteral("nProt"), nProt) +
          elemento(QStringLiteral("digVal"), digVal) + elemento(QStringLiteral("cStat"), QString::number(cStat)) +
          elemento(QStringLiteral("xMotivo"), xMotivo) + elemento(QStringLiteral("cMsg"), QString::number(cMsg)) +
          elemento(QStringLiteral("xMsg"), xMsg) + QStringLiteral("</infProt></protNFe>");
    }

    XML_NFe = textoNFe;
    XML_prot = protocolo;
  }

  // A document without protocol (or a protocol without document) is no
  // NF-e with protocol: say so instead of answering success with nothing.
  if (FGerador.ListaDeAlertas.isEmpty()) {
    if (XML_NFe.trimmed().isEmpty())
      FGerador.wAlerta(QStringLiteral("XR01"), QStringLiteral("NFE"), QStringLiteral("XML da NFe"),
                       QStringLiteral("Nenhum valor informado"));
    if (XML_prot.trimmed().isEmpty())
      FGerador.wAlerta(QStringLiteral("XR01"), QStringLiteral("PROTNFE"), QStringLiteral("Protocolo da NFe"),
                       QStringLiteral("Nenhum valor informado"));
  }

  QString nfe;
  if (FGerador.ListaDeAlertas.isEmpty()) {
    const int inicio = XML_NFe.indexOf(QLatin1String("<NFe xmlns"));
    const int fim = inicio < 0 ? -1 : XML_NFe.indexOf(QLatin1String("</NFe>"), inicio);
    if (fim < 0)
      FGerador.wAlerta(QStringLiteral("XR01"), QStringLiteral("NFE"), QStringLiteral("XML da NFe"),
                       QStringLiteral("Elemento NFe não encontrado"));
    else
      nfe = XML_NFe.mid(inicio, fim + 6 - inicio);
  }

  if (FGerador.ListaDeAlertas.isEmpty()) {
    FGerador.ArquivoFormatoXML.clear();
    FGerador.wTexto(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    if (FGerador.Opcoes.IdentarXML) FGerador.wTexto(QStringLiteral("\r\n"));
    FGerador.wGrupo(QStringLiteral("nfeProc versao=\"%1\" xmlns=\"%2\"").arg(Versao, kNamespaceNFe));
    FGerador.wTexto(nfe);
    FGerador.wTexto(XML_prot);
    FGerador.wGrupo(QStringLiteral("/nfeProc"));
  }
  return FGerador.ListaDeAlertas.isEmpty();
}

} // namespace nfe
