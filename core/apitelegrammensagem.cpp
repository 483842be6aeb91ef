#include "apitelegrammensagem.h"

#include "dados.h"
#include "segredos.h"
#include "platform/db/query.h"
#include "platform/net/httpclient.h"
#include "platform/rtl/files.h"
#include "platform/rtl/inifile.h"

#include <QDateTime>
#include <QFile>
#include <QUrl>
#include <thread>

namespace {

const QString kComAcento = QStringLiteral("àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ");
const QString kSemAcento = QStringLiteral("aaeouaoaeioucunyAAEOUAOAEIOUCUNY");

const QString kSecao = QStringLiteral("TELEGRAM");

QString Codifica(const QString &texto) { return QString::fromLatin1(QUrl::toPercentEncoding(texto)); }

// The substitutions the report always goes through before it is sent.
QString Limpa(const QString &texto) { return SemAcentos(texto).replace(QStringLiteral("\r\n"), QStringLiteral(" ")); }

} // namespace

QString SemAcentos(const QString &texto) {
  QString r = texto;
  for (qsizetype i = 0; i < r.size(); ++i) {
    const qsizetype p = kComAcento.indexOf(r.at(i));
    if (p >= 0) r[i] = kSemAcento.at(p);
  }
  return r;
}

TConfiguracaoTelegram LerConfiguracaoTelegram(const IniFile &ini) {
  TConfiguracaoTelegram c;
  c.url = ini.ReadString(kSecao, QStringLiteral("URL"), c.url);
  c.token = DecifraSegredo(ini.ReadString(kSecao, QStringLiteral("TOKEN"), QString()));
  c.canal = ini.ReadString(kSecao, QStringLiteral("CANAL"), QString());
  return c;
}

void GravarConfiguracaoTelegram(IniFile &ini, const TConfiguracaoTelegram &config) {
  ini.WriteString(kSecao, QStringLiteral("URL"), config.url);
  ini.WriteString(kSecao, QStringLiteral("TOKEN"), CifraSegredo(config.token));
  ini.WriteString(kSecao, QStringLiteral("CANAL"), config.canal);
}

QString TextoRelatoTelegram(const TRelatoTelegram &r) {
  return r.momento + QStringLiteral(" - Brenvik ") + r.sistema + QStringLiteral(" - Empresa/CNPJ: ") + r.empresa +
         QLatin1Char('/') + r.cnpj + QStringLiteral(" - Usuario: ") + r.usuario + QStringLiteral(" - Terminal: ") +
         r.terminal + QStringLiteral(" - Origem: ") + r.origem + QStringLiteral(" - ") + r.mensagem;
}

QString EnderecoRelatoTelegram(const TConfiguracaoTelegram &config, const TRelatoTelegram &relato) {
  // Each piece is cleaned, then encoded: an '&' or '#' in a message must not
  // end the text or cut the address.
  return config.url + QString::fromLatin1(QUrl::toPercentEncoding(config.token, ":")) +
         QStringLiteral("/SendMessage?chat_id=") + Codifica(Limpa(config.canal)) + QStringLiteral("&text=") +
         Codifica(Limpa(TextoRelatoTelegram(relato)));
}

namespace {

bool Envia(const TConfiguracaoTelegram &config, const TRelatoTelegram &relato, int timeoutMs, const QString &pasta) {
  try {
    const QString url = EnderecoRelatoTelegram(config, relato);
    const QString arquivo = pasta + QStringLiteral("logtelegram.json");
    QFile::remove(arquivo);
    bool ok = false;
    try {
      net::HttpClient http;
      http.setConnectTimeout(timeoutMs);
      http.setTimeout(timeoutMs);
      const net::HttpResponse resposta = http.execute(net::HttpRequest(net::HttpMethod::Get, url));
      QFile f(arquivo);
      if (f.open(QIODevice::WriteOnly)) f.write(resposta.body);
      ok = resposta.isSuccess();
    } catch (...) {
    }
    QFile::remove(arquivo);
    return ok;
  } catch (...) {
    return false;
  }
}

} // namespace

bool EnviaRelatoTelegram(const TConfiguracaoTelegram &config, const TRelatoTelegram &relato, int timeoutMs) {
  return Envia(config, relato, timeoutMs, programFolder());
}

void LogTelegramBot(const TConfiguracaoTelegram &config, const TRelatoTelegram &relato) {
  try {
    // The folder is taken here too: the thread reads nothing shared.
    std::thread([config, relato, pasta = programFolder()]() { Envia(config, relato, 30000, pasta); }).detach();
  } catch (...) {
  }
}

void LogTelegramBot(const QString &origem, const QString &mensagem, const QString &sistema) {
  try {
    TRelatoTelegram r;
    r.origem = origem;
    r.mensagem = mensagem;
    r.sistema = sistema;
    r.momento = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (Dados) {
      try {
        if (Dados->qryEmpresa && Dados->qryEmpresa->Active() && !Dados->qryEmpresa->IsEmpty()) {
          r.empresa = Dados->qryEmpresa->FieldByName(QStringLiteral("RAZAO")).AsString();
          r.cnpj = Dados->qryEmpresa->FieldByName(QStringLiteral("CNPJ")).AsString();
        }
      } catch (...) {
      }
      r.usuario = Dados->vUsuario;
      r.terminal = Dados->nometerminal;
    }
    if (r.usuario.trimmed().isEmpty()) r.usuario = QStringLiteral("Não Logado");
    if (r.terminal.trimmed().isEmpty()) r.terminal = QStringLiteral("Terminal não encontrado");
    TConfiguracaoTelegram config;
    try {
      const IniFile ini(programFolder() + QStringLiteral("Banco.ini"), false);
      config = LerConfiguracaoTelegram(ini);
    } catch (...) {
      return; // a token that cannot be read sends nothing
    }
    LogTelegramBot(config, r);
  } catch (...) {
  }
}
