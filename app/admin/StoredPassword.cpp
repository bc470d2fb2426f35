/*
 * Makes and checks stored passwords with libsodium. CheckPassword picks its path by the hash
 * prefix: a hash is verified by the library, while a plain value is compared directly and, on a
 * match, a new hash is returned for the caller to store. Nothing is written to a database here.
 */
#include "StoredPassword.h"

#include <sodium.h>

#include <stdexcept>

namespace {

// libsodium's interactive limits (2 passes over 64 MiB), 0.1 to 0.5 s for
// one verification (bench/admin):
// slow enough to make guessing costly, quick enough for a login.
PasswordHashLimits currentLimits{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};

const QString hashPrefix = QStringLiteral(crypto_pwhash_argon2id_STRPREFIX);

void initialiseSodium()
{
    // sodium_init gives 1 when it has already run, so calling this before each use passes the
    // test.
    if (sodium_init() < 0)
        throw std::runtime_error("The password library cannot be started.");
}

} // namespace

PasswordHashLimits passwordHashLimits()
{
    return currentLimits;
}

void setPasswordHashLimits(const PasswordHashLimits &limits)
{
    currentLimits = limits;
}

QString HashPassword(const QString &password)
{
    initialiseSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), size_t(utf8.size()), currentLimits.opsLimit,
                              currentLimits.memLimit, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("The password cannot be hashed: not enough memory.");
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString &stored)
{
    return stored.startsWith(hashPrefix);
}

PasswordCheck CheckPassword(const QString &entry, const QString &stored, bool upperCasePlain)
{
    PasswordCheck check;
    if (IsPasswordHash(stored)) {
        initialiseSodium();
        const QByteArray utf8 = entry.toUtf8();
        const QByteArray form = stored.toLatin1();
        check.matches = crypto_pwhash_str_verify(form.constData(), utf8.constData(), size_t(utf8.size())) == 0;
        return check;
    }
    // Only the stored side is upper-cased; the entry must already be in capitals, or it cannot
    // match a value with letters.
    const QString plain = upperCasePlain ? stored.toUpper() : stored;
    if (entry == plain) {
        check.matches = true;
        check.rewrite = HashPassword(entry);
    }
    return check;
}
