/*
 * Manages sign-on accounts: reads a rights argument, fills the table of right codes, stores a user
 * with password and rights, and generates passwords. The code table must be filled before rights
 * are granted, since setUser checks requested codes against it and expands "all" from it.
 * Validation and hashing come before the transaction, so refused input leaves the database
 * unchanged.
 */
#include "installation/users.h"

#include <sodium.h>

#include "platform/db/database.h"
#include "platform/system/credentials.h"
#include "platform/system/error.h"
#include "signon/menu_items.h"

namespace zv::install {

// "all" counts only as the whole text. Otherwise codes are trimmed, upper-cased and stripped of
// blanks and repeats: " a1, A1,,b2" gives A1 and B2, while "all,b2" gives the codes ALL and B2.
RightsGrant parseRights(const QString& text) {
    RightsGrant grant;
    if (text.trimmed().compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0) {
        grant.all = true;
        return grant;
    }
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QString code = part.trimmed().toUpper();
        if (!code.isEmpty() && !grant.codes.contains(code)) {
            grant.codes << code;
        }
    }
    if (grant.codes.isEmpty()) {
        throw Error(ErrSettings, QStringLiteral("--rights needs \"all\" or a comma list of right codes."));
    }
    return grant;
}

void installRightCodes(db::Connection& users) {
    for (const signon::MenuItem& item : signon::menuItems()) {
        // OR IGNORE skips a row that would break a uniqueness rule, leaving the stored one, with
        // its description, as it is.
        users.execute(
            db::Sql("INSERT OR IGNORE INTO VORDPP (PRODUCT, RIGHTCODE, DESCRIPTION) VALUES (?, ?, ?)",
                    {QString::fromLatin1(Product), QString::fromLatin1(item.rightCode),
                     QString::fromUtf8(item.rightDescription)}));
    }
}

QStringList rightCodes(db::Connection& users) {
    QStringList codes;
    users.forEach(db::Sql("SELECT RIGHTCODE FROM VORDPP WHERE PRODUCT = ? ORDER BY RIGHTCODE",
                          {QString::fromLatin1(Product)}),
                  [&](const db::Row& row) { codes << row.text(QStringLiteral("RIGHTCODE")); });
    return codes;
}

void setUser(const Layout& layout, const QString& userIdText, const QString& password,
             const std::optional<RightsGrant>& rights) {
    const QString userId = userIdText.trimmed();
    if (userId.isEmpty() || userId.size() > 20) {
        throw Error(ErrSettings, QStringLiteral("A user id has 1 to 20 characters."));
    }
    for (QChar c : userId) {
        if (!c.isPrint()) {
            throw Error(ErrSettings, QStringLiteral("A user id holds printable characters only."));
        }
    }
    // The programs take the user id on their command lines, where the toolkit would read it as an option.
    if (userId.startsWith(QLatin1Char('-'))) {
        throw Error(ErrSettings, QStringLiteral("A user id does not begin with a dash."));
    }
    if (password.isEmpty()) {
        throw Error(ErrSettings, QStringLiteral("The password is empty."));
    }
    // A longer one could never be typed whole at the sign-on.
    if (password.size() > sys::LongestPassword) {
        throw Error(ErrSettings, QStringLiteral("A password has at most %1 characters; nothing was changed.")
                                     .arg(sys::LongestPassword));
    }
    auto users = db::Connection::open(layout.database(DatabaseFile::Users));
    QStringList grant;
    if (rights) {
        const QStringList known = rightCodes(*users);
        if (rights->all) {
            // "All" is expanded to the codes present now; codes added to the table later are not
            // granted by it.
            grant = known;
        } else {
            for (const QString& code : rights->codes) {
                if (!known.contains(code, Qt::CaseInsensitive)) {
                    throw Error(ErrSettings,
                                QStringLiteral("%1 is not a right code of this installation.").arg(code));
                }
            }
            grant = rights->codes;
        }
    }
    // Hashing takes a moment; it happens before the file is locked.
    const QString hash = sys::hashPassword(password);
    // The identity is made from the password, so salt and public key are replaced together with
    // the hash in one statement.
    const sys::SigningIdentity identity = sys::newSigningIdentity(password);

    db::Transaction transaction(*users);
    users->execute(
        db::Sql("INSERT INTO VORDU (USERID, PASSWORDHASH, SIGNSALT, SIGNKEY) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (USERID) DO UPDATE SET PASSWORDHASH = excluded.PASSWORDHASH, "
                "SIGNSALT = excluded.SIGNSALT, SIGNKEY = excluded.SIGNKEY",
                {userId, hash, identity.salt, identity.publicKey}));
    // Without `rights` an existing user's grants stay as they are. With them, the old grants for
    // this product are deleted first, so the new list replaces them and is not added to them.
    if (rights) {
        users->execute(db::Sql("DELETE FROM VORDU_PP WHERE USERID = ? AND PRODUCT = ?",
                               {userId, QString::fromLatin1(Product)}));
        for (const QString& code : grant) {
            users->execute(db::Sql("INSERT INTO VORDU_PP (USERID, PRODUCT, RIGHTCODE) VALUES (?, ?, ?)",
                                   {userId, QString::fromLatin1(Product), code}));
        }
    }
    transaction.commit();
}

QString generatePassword(int length) {
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure.
    if (sodium_init() < 0) {
        throw Error(ErrSettings, QStringLiteral("The cryptography library could not start."));
    }
    // No characters that read alike (0 O, 1 l I).
    static const char Alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // The array size includes the closing NUL; taking it off leaves 57 characters, with indexes 0
    // to 56.
    const auto count = static_cast<uint32_t>(sizeof Alphabet - 1);
    QString password;
    for (int i = 0; i < length; ++i) {
        // randombytes_uniform draws without the bias a plain remainder would bring. A length of
        // zero or less yields an empty password, which setUser refuses.
        password += QLatin1Char(Alphabet[randombytes_uniform(count)]);
    }
    return password;
}

}  // namespace zv::install
