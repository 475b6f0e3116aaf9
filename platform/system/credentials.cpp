/*
 * Hashes and verifies passwords and makes and checks signed, expiring sign-on proofs, all through
 * libsodium. Hashing keeps its salt and costs inside the stored string, while a signing identity
 * keeps its salt beside the public key. deriveKeys() rebuilds the same key pair from password and
 * salt each time, so the secret key is never stored. makeSignOnProof() and checkSignOnProof() both
 * build the signed bytes with proofMessage(). Each public function calls ensureSodium() before it
 * uses the library.
 */
#include "platform/system/credentials.h"

#include <sodium.h>

#include <QStringList>

#include "platform/system/error.h"

namespace zv::sys {
namespace {

// The static is set once, even when several threads arrive together, and a failed start is
// remembered for the life of the process. sodium_init() returns 1 when the library is already
// running, hence the test for >= 0.
void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw Error(ErrSettings, QStringLiteral("The cryptography library could not start."));
    }
}

// Interactive limits: a sign-on waits a fraction of a second, a guess costs as much.
constexpr unsigned long long OpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
// Both limits also feed deriveKeys(): changing either gives other keys, and the stored public keys
// stop matching their passwords. Lowering one also makes costsNoMoreThanOurs() refuse the hashes
// made before.
constexpr size_t MemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// Argon2id stretches the password and salt into a seed, and the seed fixes the key pair, so equal
// input gives equal keys. False means a salt of the wrong length or a failed computation, usually
// for want of memory. The caller wipes the secret key.
bool deriveKeys(const QString& password, const QByteArray& salt, QByteArray& publicKey,
                QByteArray& secretKey) {
    if (salt.size() != crypto_pwhash_SALTBYTES) {
        return false;
    }
    const QByteArray pw = password.toUtf8();
    unsigned char seed[crypto_sign_SEEDBYTES];
    if (crypto_pwhash(seed, sizeof seed, pw.constData(), static_cast<unsigned long long>(pw.size()),
                      reinterpret_cast<const unsigned char*>(salt.constData()), OpsLimit, MemLimit,
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return false;
    }
    publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                             reinterpret_cast<unsigned char*>(secretKey.data()), seed);
    sodium_memzero(seed, sizeof seed);
    return true;
}

// True when a stored hash asks for no more work than the suite's own hashes do: its passes, memory and
// lanes are read from its "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$" head before anything is worked
// out, since a damaged row could ask for a computation that never ends.
bool costsNoMoreThanOurs(const QByteArray& hash) {
    const QList<QByteArray> fields = hash.split('$');
    // The leading $ makes the first of the six fields empty: "", argon2id, v=19, the costs, the
    // salt and the hash.
    if (fields.size() != 6 || fields[1] != "argon2id") {
        return false;
    }
    const QList<QByteArray> costs = fields[3].split(',');
    if (costs.size() != 3 || !costs[0].startsWith("m=") || !costs[1].startsWith("t=") ||
        !costs[2].startsWith("p=")) {
        return false;
    }
    bool memoryOk = false, passesOk = false, lanesOk = false;
    const qulonglong memoryKiB = costs[0].mid(2).toULongLong(&memoryOk);
    const qulonglong passes = costs[1].mid(2).toULongLong(&passesOk);
    const qulonglong lanes = costs[2].mid(2).toULongLong(&lanesOk);
    // MemLimit counts bytes and m= counts KiB: a limit of 64 MiB admits m up to 65536. libsodium
    // hashes with a single lane.
    return memoryOk && passesOk && lanesOk && memoryKiB <= MemLimit / 1024 && passes <= OpsLimit &&
           lanes == 1;
}

// These exact bytes are signed, so any change to the text invalidates the proofs already handed
// out. The fixed first line keeps a signature over other data from counting as a sign-on.
QByteArray proofMessage(const QString& userId, qint64 expiry) {
    return QStringLiteral("zivavid-signon\n%1\n%2").arg(userId).arg(expiry).toUtf8();
}

}  // namespace

QString hashPassword(const QString& password) {
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()), OpsLimit,
                          MemLimit) != 0) {
        throw Error(ErrSettings, QStringLiteral("Out of memory while hashing a password."));
    }
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& storedHash, const QString& password) {
    ensureSodium();
    const QByteArray hash = storedHash.toLatin1();
    const QByteArray pw = password.toUtf8();
    // The length bound leaves room for the terminating zero within the size libsodium uses for
    // such strings.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES || !costsNoMoreThanOurs(hash)) {
        return false;
    }
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(),
                                    static_cast<unsigned long long>(pw.size())) == 0;
}

SigningIdentity newSigningIdentity(const QString& password) {
    ensureSodium();
    SigningIdentity identity;
    identity.salt.resize(crypto_pwhash_SALTBYTES);
    randombytes_buf(identity.salt.data(), static_cast<size_t>(identity.salt.size()));
    QByteArray secret;
    if (!deriveKeys(password, identity.salt, identity.publicKey, secret)) {
        throw Error(ErrSettings, QStringLiteral("Out of memory while deriving a signing key."));
    }
    // Only the salt and public key are kept; the secret is derived again from the password at
    // sign-on.
    sodium_memzero(secret.data(), static_cast<size_t>(secret.size()));
    return identity;
}

std::optional<QString> makeSignOnProof(const QString& userId, const QString& password,
                                       const SigningIdentity& identity, const QDateTime& expiry) {
    ensureSodium();
    QByteArray publicKey, secret;
    // A wrong password still yields a valid key pair, just another one, so comparing the public
    // keys is the password check here.
    if (!deriveKeys(password, identity.salt, publicKey, secret) || publicKey != identity.publicKey) {
        return std::nullopt;
    }
    const qint64 until = expiry.toSecsSinceEpoch();
    const QByteArray message = proofMessage(userId, until);
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.constData()),
                         static_cast<unsigned long long>(message.size()),
                         reinterpret_cast<const unsigned char*>(secret.constData()));
    sodium_memzero(secret.data(), static_cast<size_t>(secret.size()));
    return QStringLiteral("%1:%2").arg(until).arg(QString::fromLatin1(signature.toBase64()));
}

bool checkSignOnProof(const QString& proof, const QString& userId, const QByteArray& publicKey,
                      const QDateTime& now) {
    ensureSodium();
    const QStringList parts = proof.split(QLatin1Char(':'));
    if (parts.size() != 2 || publicKey.size() != crypto_sign_PUBLICKEYBYTES) {
        return false;
    }
    bool ok = false;
    const qint64 until = parts[0].toLongLong(&ok);
    // A proof is still good in its last second: with an expiry of 1000 it passes at 1000 and fails
    // at 1001. The expiry is read from the proof itself, but it is also part of the signed
    // message, so an altered one fails the signature.
    if (!ok || now.toSecsSinceEpoch() > until) {
        return false;
    }
    const QByteArray signature = QByteArray::fromBase64(parts[1].toLatin1());
    // The verifier reads a fixed number of bytes whatever the array holds, so the length must be
    // right beforehand.
    if (signature.size() != crypto_sign_BYTES) {
        return false;
    }
    const QByteArray message = proofMessage(userId, until);
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

}  // namespace zv::sys
