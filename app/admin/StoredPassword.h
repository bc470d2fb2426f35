#pragma once
// The form in which USERS.PASSWORD and ADMINPASS keep a password: an
// Argon2id hash with a salt of its own, in libsodium's text encoding
// ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"). The prefix marks a hash; a
// value without it is a password an earlier version stored in plain.
// A password never leaves these routines in clear.

#include <QString>

// The Argon2id work of a new hash: passes over the memory and the memory in
// bytes. Verification reads them from the stored form, so changing them
// leaves older hashes valid.
struct PasswordHashLimits {
    unsigned long long opsLimit;
    size_t memLimit;
};
PasswordHashLimits passwordHashLimits();
// Tests lower the work to keep hashing quick; the program never calls it.
void setPasswordHashLimits(const PasswordHashLimits &limits);

// The stored form of a password (a new random salt every call). Throws
// std::runtime_error when the hash cannot be made (out of memory).
QString HashPassword(const QString &password);

// The stored value is a hash, not a plain password of an earlier version.
bool IsPasswordHash(const QString &stored);

struct PasswordCheck {
    bool matches = false;
    // Set when a plain value matched: the hash to store in its place.
    QString rewrite;
};

// Checks an entry, prepared as its window prepares it, against a stored
// value. A plain value is compared exactly, after upper-casing it when
// `upperCasePlain` (the administrator password ignores case).
PasswordCheck CheckPassword(const QString &entry, const QString &stored, bool upperCasePlain = false);
