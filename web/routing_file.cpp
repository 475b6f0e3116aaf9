#include "web/routing_file.h"

#include <SQLiteCpp/Column.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace zv::web {

namespace {

constexpr int BusyTimeoutMs = 5000;

constexpr std::array<std::string_view, 11> ReadableTables = {"DISTRICT",
                                                             "GRADE",
                                                             "AGETIER",
                                                             "SCHOOL",
                                                             "SCHOOL_AGETIER_RIDEKIND",
                                                             "AGETIER_RIDEKIND",
                                                             "RIDEKIND",
                                                             "STOP",
                                                             "STOP_RIDEKIND",
                                                             "RUN",
                                                             "ROUTE"};

bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

int authorize(void*, int action, const char* first, const char*, const char* database, const char*) {
    switch (action) {
        case SQLITE_SELECT:
            return SQLITE_OK;
        case SQLITE_READ: {
            if (database && std::strcmp(database, "main") != 0)
                return SQLITE_DENY;
            const std::string_view table = first ? first : "";
            const bool known = std::any_of(ReadableTables.begin(), ReadableTables.end(),
                                           [&](std::string_view t) { return sameWord(t, table); });
            return known ? SQLITE_OK : SQLITE_DENY;
        }
        case SQLITE_FUNCTION:
            return SQLITE_OK;
        default:
            return SQLITE_DENY;
    }
}

}  // namespace

std::unique_ptr<SQLite::Database> openRoutingFile(const std::string& path) {
    auto db = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READONLY, BusyTimeoutMs);
    sqlite3_set_authorizer(db->getHandle(), authorize, nullptr);
    return db;
}

std::string columnText(const SQLite::Column& column) {
    if (column.isNull())
        return {};
    return column.getString();
}

}  // namespace zv::web
