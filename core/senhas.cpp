#include "senhas.h"

#include "cripto.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const QLatin1String Prefixo("PBKDF2-SHA256");
constexpr int TamanhoSal = 16;
constexpr int TamanhoHash = 32;

QByteArray pbkdf2(const QString &senha, const QByteArray &sal, int iteracoes) {
  const QByteArray texto = senha.toUtf8();
  QByteArray saida(TamanhoHash, '\0');
  if (PKCS5_PBKDF2_HMAC(texto.constData(), static_cast<int>(texto.size()),
                        reinterpret_cast<const unsigned char *>(sal.constData()), static_cast<int>(sal.size()),
                        iteracoes, EVP_sha256(), TamanhoHash, reinterpret_cast<unsigned char *>(saida.data())) != 1)
    throw Exception(QStringLiteral("Não foi possível calcular o resumo da senha."));
  return saida;
}

struct HashLido {
  int iteracoes = 0;
  QByteArray sal;
  QByteArray hash;
};

bool lerHash(const QString &armazenada, HashLido &lido) {
  const QStringList partes = armazenada.split(u'$');
  if (partes.size() != 4 || partes[0] != Prefixo) return false;
  bool ok = false;
  lido.iteracoes = partes[1].toInt(&ok);
  if (!ok || lido.iteracoes < 1 || lido.iteracoes > 100000000) return false;
  const auto sal = QByteArray::fromBase64Encoding(partes[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto hash = QByteArray::fromBase64Encoding(partes[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!sal || !hash || sal.decoded.isEmpty() || hash.decoded.size() != TamanhoHash) return false;
  lido.sal = sal.decoded;
  lido.hash = hash.decoded;
  return true;
}

} // namespace

QString GeraHashSenha(const QString &senha, int iteracoes) {
  QByteArray sal(TamanhoSal, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char *>(sal.data()), TamanhoSal) != 1)
    throw Exception(QStringLiteral("Não foi possível gerar números aleatórios."));
  return QStringLiteral("%1$%2$%3$%4")
      .arg(Prefixo)
      .arg(iteracoes)
      .arg(QString::fromLatin1(sal.toBase64()), QString::fromLatin1(pbkdf2(senha, sal, iteracoes).toBase64()));
}

bool EhHashSenha(const QString &armazenada) {
  HashLido lido;
  return lerHash(armazenada, lido);
}

bool ConfereSenha(const QString &digitada, const QString &armazenada) {
  HashLido lido;
  if (lerHash(armazenada, lido)) {
    const QByteArray calculado = pbkdf2(digitada, lido.sal, lido.iteracoes);
    return CRYPTO_memcmp(calculado.constData(), lido.hash.constData(), TamanhoHash) == 0;
  }
  // The old form: the scrambled text of the password.
  return !armazenada.isEmpty() && !digitada.isEmpty() && Crypt(QStringLiteral("C"), digitada) == armazenada;
}

bool SenhaPrecisaAtualizar(const QString &armazenada, int iteracoes) {
  HashLido lido;
  return !lerHash(armazenada, lido) || lido.iteracoes < iteracoes;
}

bool AtualizaSenhaVerificada(db::Connection &conexao, int codigoUsuario, const QString &digitada,
                             const QString &armazenada) {
  if (!SenhaPrecisaAtualizar(armazenada) || !ConfereSenha(digitada, armazenada)) return false;
  db::Query q(conexao);
  q.SetSQL(
      QStringLiteral("UPDATE USUARIOS SET SENHA = :NOVA, ECAIXA = 'C' WHERE CODIGO = :CODIGO AND SENHA = :ANTIGA"));
  q.ParamByName(QStringLiteral("NOVA")).SetAsString(GeraHashSenha(digitada));
  q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigoUsuario);
  q.ParamByName(QStringLiteral("ANTIGA")).SetAsString(armazenada);
  const bool feito = q.ExecSQL() == 1;
  if (conexao.InTransaction()) conexao.Commit();
  return feito;
}
