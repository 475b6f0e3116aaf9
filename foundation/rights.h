#pragma once
// The signed-on user's rights: loaded once from the users-and-rights file, tested per right code.

#include <QHash>
#include <QString>

namespace zv {

class AppContext;
namespace db {
class Connection;
}

inline constexpr const char* ProductCode = "ZIVAVID";

class Rights {
public:
    // LoadRights: loads the user's grants of the product and switches the check on. True when the
    // user cannot work: unknown, without a valid proof of sign-on, or holding no right.
    bool LoadRights(db::Connection& security, const QString& userId, const QString& proof);
    // HasRight: with the check on, the user's grant of the code; with it off, true. With
    // `showMessage` a refusal is also shown.
    bool HasRight(const QString& code, bool showMessage) const;

    bool inForce() const { return m_inForce; }
    int count() const { return static_cast<int>(m_grants.size()); }

private:
    bool m_inForce = false;
    QHash<QString, bool> m_grants;  // upper-case code -> granted
};

// The refusal every guarded action shows.
void showNoAuthority();

// The proof of sign-on handed on in the environment, "" when there is none.
QString signOnProofFromEnvironment();

// Checks a user's password and, when it is right, makes the proof that the programs it starts will
// accept. Empty when the id or the password is wrong (the caller cannot tell which).
std::optional<QString> signOn(db::Connection& security, const QString& userId, const QString& password);

// HasRight for the program's context.
bool HasRight(const AppContext& ctx, const QString& code, bool showMessage);

}  // namespace zv
