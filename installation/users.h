#pragma once
// Users and rights of an installation (VOSTREL.mdb), which are maintained outside the suite.

#include <QString>
#include <QStringList>
#include <optional>

#include "installation/layout.h"

namespace zv::db {
class Connection;
}

namespace zv::install {

inline constexpr const char* Product = "ZIVAVID";

// The rights to grant: every installed code, or the listed ones.
struct RightsGrant {
    bool all = false;
    QStringList codes;
};

// "all" or a comma list of codes; throws zv::Error for an empty list.
RightsGrant parseRights(const QString& text);

// Fills VORDPP with the run and route window codes (from the schema) and the main menu's codes.
void installRightCodes(db::Connection& users);

// The right codes of the product, in code order.
QStringList rightCodes(db::Connection& users);

// Adds the user or sets its password. `rights` replaces the user's grants; without it a new user
// has none and an existing one keeps its own. Throws zv::Error for a blank id or password, or an
// unknown code (then nothing is changed).
void setUser(const Layout& layout, const QString& userId, const QString& password,
             const std::optional<RightsGrant>& rights);

// A password of `length` readable characters from the system's random source.
QString generatePassword(int length = 12);

}  // namespace zv::install
