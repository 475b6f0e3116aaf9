#pragma once
// Passwords and the proof of sign-on.
//
// A password is kept only as an Argon2id hash. Each user also has a signing key pair whose secret
// half is derived from the password, so only someone who typed the password can sign. The sign-on
// program signs "user id, expiry" and hands the proof on in the environment; every program that
// takes a user id checks it against the user's public key.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace zv::sys {

// The variable through which a signed-on program hands its proof to the programs it starts.
inline constexpr const char* SignOnProofVariable = "ZIVAVID_SIGNON";

// The longest password that the sign-on window takes, in characters.
inline constexpr int LongestPassword = 32767;

QString hashPassword(const QString& password);
bool verifyPassword(const QString& storedHash, const QString& password);

struct SigningIdentity {
    QByteArray salt;       // random, stored with the user
    QByteArray publicKey;  // stored with the user
};

// A new identity for a password (when a user is added or changes the password).
SigningIdentity newSigningIdentity(const QString& password);

// A proof for `userId` valid until `expiry`, or empty when the password does not give the stored key.
std::optional<QString> makeSignOnProof(const QString& userId, const QString& password,
                                       const SigningIdentity& identity, const QDateTime& expiry);

// True when `proof` was made for `userId` by the holder of the password and has not expired.
bool checkSignOnProof(const QString& proof, const QString& userId, const QByteArray& publicKey,
                      const QDateTime& now);

}  // namespace zv::sys
