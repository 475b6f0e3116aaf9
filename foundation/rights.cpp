/*
 * Signs users on and answers whether they may do a task. signOn checks a password against the
 * stored hash and makes a proof; LoadRights later accepts that proof in place of the password and
 * fills m_grants, which HasRight then consults. Both find the user through findUser, so an id is
 * trimmed before the look-up either way. Until LoadRights has run, HasRight grants every code.
 */
#include "foundation/rights.h"

#include "foundation/context.h"
#include "platform/db/database.h"
#include "platform/system/credentials.h"
#include "platform/system/seams.h"

namespace zv {
namespace {

// A proof outlives a school day, not more.
constexpr int ProofHours = 16;

struct StoredUser {
    QString userId;  // as stored: proofs are made for it, whatever case was typed
    QString hash;
    sys::SigningIdentity identity;
};

std::optional<StoredUser> findUser(db::Connection& security, const QString& userId) {
    const auto row = security.firstRow(
        db::Sql(QStringLiteral("SELECT USERID, PASSWORDHASH, SIGNSALT, SIGNKEY FROM VORDU WHERE USERID = ?"),
                {userId.trimmed()}));
    if (!row) {
        return std::nullopt;
    }
    return StoredUser{row->text(QStringLiteral("USERID")),
                      row->text(QStringLiteral("PASSWORDHASH")),
                      {row->value(QStringLiteral("SIGNSALT")).toByteArray(),
                       row->value(QStringLiteral("SIGNKEY")).toByteArray()}};
}

}  // namespace

bool Rights::LoadRights(db::Connection& security, const QString& userId, const QString& proof) {
    // Both are set before the look-up, so an early return or a thrown database error leaves the
    // check on with no grants, and HasRight refuses every code.
    m_grants.clear();
    m_inForce = true;
    const QString id = userId.trimmed();
    const auto user = id.isEmpty() ? std::nullopt : findUser(security, id);
    // The test for a missing user must come first, since the proof check reads the stored id and
    // public key.
    if (!user || !sys::checkSignOnProof(proof, user->userId, user->identity.publicKey, sys::now())) {
        return true;
    }
    // The join drops a grant whose code is not listed for the product in VORDPP.
    const auto granted = security.rows(db::Sql(
        QStringLiteral("SELECT P.RIGHTCODE FROM VORDPP P JOIN VORDU_PP G ON G.PRODUCT = P.PRODUCT AND "
                       "G.RIGHTCODE = P.RIGHTCODE WHERE P.PRODUCT = ? AND G.USERID = ?"),
        {QString::fromLatin1(ProductCode), id}));
    for (const auto& row : granted) {
        // HasRight folds its code the same way, so a stored "ab1 " is found when "Ab1" is asked
        // for; duplicate rows fall on one key.
        m_grants.insert(row.text(QStringLiteral("RIGHTCODE")).trimmed().toUpper(), true);
    }
    return m_grants.isEmpty();
}

bool Rights::HasRight(const QString& code, bool showMessage) const {
    if (!m_inForce) {
        return true;
    }
    const bool granted = m_grants.value(code.trimmed().toUpper(), false);
    if (!granted && showMessage) {
        showNoAuthority();
    }
    return granted;
}

void showNoAuthority() {
    sys::showMessage(
        QStringLiteral("Oops, you do not have authority to perform this task with the Q.O.R. GIS "
                       "Zivavid Software.  Please check with your Q.O.R. GIS Zivavid Security "
                       "Administrator if you feel this is a mistake."),
        QStringLiteral("Do Not Have Authority"), sys::Buttons::Ok, sys::Icon::Warning);
}

QString signOnProofFromEnvironment() {
    return qEnvironmentVariable(sys::SignOnProofVariable);
}

std::optional<QString> signOn(db::Connection& security, const QString& userId, const QString& password) {
    const auto user = findUser(security, userId);
    // An unknown id costs the same hashing as a wrong password, so the answer's time tells nothing.
    static const QString decoy = sys::hashPassword(QStringLiteral("decoy"));
    // The password is verified before the user is tested; swapping the two would skip the hashing
    // for an unknown id.
    if (!sys::verifyPassword(user ? user->hash : decoy, password) || !user) {
        return std::nullopt;
    }
    // The proof expires 16 * 3600 = 57600 seconds from now.
    return sys::makeSignOnProof(user->userId, password, user->identity,
                                sys::now().addSecs(ProofHours * 3600));
}

bool HasRight(const AppContext& ctx, const QString& code, bool showMessage) {
    return ctx.rights ? ctx.rights->HasRight(code, showMessage) : true;
}

}  // namespace zv
