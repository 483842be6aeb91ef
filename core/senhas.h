#pragma once
// User passwords are only ever checked, so they are kept as a salted, slow
// hash. The stored text says how it was made:
//   PBKDF2-SHA256$<iterations>$<salt, base64>$<hash, base64>
// Values written by the old scrambler (hexadecimal pairs of Crypt) are still
// accepted, so that they can be replaced by a hash at the next chance.
#include <QString>

namespace db {
class Connection;
}

inline constexpr int IteracoesSenhaPadrao = 600000;
// The one limit of a typed user password, the same in every box that sets or
// checks one (login, users, password change, supervisor): a hash has no length
// of its own, and a box that cut a longer password would lock its user out.
inline constexpr int TamanhoMaximoSenha = 32767;

// A new hash of the password with a fresh random salt.
QString GeraHashSenha(const QString &senha, int iteracoes = IteracoesSenhaPadrao);
// True when typed is the password held in stored (hash or old scrambled form).
bool ConfereSenha(const QString &digitada, const QString &armazenada);
// The stored text is a hash of ours (whatever its iterations).
bool EhHashSenha(const QString &armazenada);
// The stored text should be replaced by a new hash: not a hash of ours, or one
// made with fewer iterations than iteracoes.
bool SenhaPrecisaAtualizar(const QString &armazenada, int iteracoes = IteracoesSenhaPadrao);

// After a login whose typed password matched the stored value: an old form
// (scrambled, or a hash of fewer iterations) is replaced by a new hash. Only
// a verified value is ever replaced, and only if no one changed it meanwhile.
// True when the row was updated.
bool AtualizaSenhaVerificada(db::Connection &conexao, int codigoUsuario, const QString &digitada,
                             const QString &armazenada);
