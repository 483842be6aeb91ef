#pragma once
// One-line error reports to a Telegram chat through the Bot API, sent in the
// background: the caller is never delayed or failed, and a report that cannot
// be sent is lost.
//
// Settings, in Banco.ini beside the program, section TELEGRAM:
//   URL    the Bot API address followed by "/bot" (default below)
//   TOKEN  the bot's token, stored enciphered (core/segredos.h)
//   CANAL  the chat (channel) identifier
// An empty token or channel sends nothing that can succeed, like any failure.
#include <QString>

class IniFile;

inline constexpr const char *kUrlTelegramPadrao = "https://api.telegram.org/bot";

// The 32 Portuguese accented letters to their plain letter; every other
// character, other accented ones included, stays. The length never changes.
QString SemAcentos(const QString &texto);

struct TConfiguracaoTelegram {
  QString url = QString::fromLatin1(kUrlTelegramPadrao);
  QString token; // plain, deciphered
  QString canal;
};

// Reads the section TELEGRAM; the token is deciphered (ESegredo when it cannot be).
TConfiguracaoTelegram LerConfiguracaoTelegram(const IniFile &ini);
// Writes the section TELEGRAM with the token enciphered.
void GravarConfiguracaoTelegram(IniFile &ini, const TConfiguracaoTelegram &config);

// Everything a report needs, taken on the calling thread.
struct TRelatoTelegram {
  QString origem;
  QString mensagem;
  QString sistema;
  QString empresa; // RAZAO
  QString cnpj;
  QString usuario;  // "Não Logado" when blank
  QString terminal; // "Terminal não encontrado" when blank
  QString momento;  // dd/MM/yyyy hh:mm:ss
};

// The report line, before the accent and line-break substitutions.
QString TextoRelatoTelegram(const TRelatoTelegram &relato);
// The request address: accents removed, CR LF turned into one blank, and the
// token, channel and text percent-encoded so that '&', '#', '+' and the like
// arrive as written.
QString EnderecoRelatoTelegram(const TConfiguracaoTelegram &config, const TRelatoTelegram &relato);
// Sends one report now, on this thread, through "logtelegram.json" in the
// program folder (removed before and after). Swallows every failure; true
// when the bot answered with success.
bool EnviaRelatoTelegram(const TConfiguracaoTelegram &config, const TRelatoTelegram &relato, int timeoutMs = 30000);

// Takes the company, user and workstation from the central data module and the
// settings from Banco.ini, then sends the report on a thread of its own and
// returns at once.
void LogTelegramBot(const QString &origem, const QString &mensagem, const QString &sistema);
// The same with the values and settings given (the thread still copies them).
void LogTelegramBot(const TConfiguracaoTelegram &config, const TRelatoTelegram &relato);
