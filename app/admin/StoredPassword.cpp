#include "StoredPassword.h"

#include <sodium.h>

#include <stdexcept>

namespace {

// About a quarter of a second for one verification on a current desktop:
// slow enough to make guessing costly, quick enough for a login.
PasswordHashLimits currentLimits{3, size_t(64) << 20};

const QString hashPrefix = QStringLiteral(crypto_pwhash_argon2id_STRPREFIX);

void initialiseSodium()
{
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
    const QString plain = upperCasePlain ? stored.toUpper() : stored;
    if (entry == plain) {
        check.matches = true;
        check.rewrite = HashPassword(entry);
    }
    return check;
}
