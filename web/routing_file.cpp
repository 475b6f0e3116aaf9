/*
 * Hands out one cached SQLite connection per thread and path, and turns result columns into text.
 * Each call to openRoutingFile checks the file on disk first, then reuses the cached connection or
 * sets up a new one. Setup makes the connection query-only and then installs authorize, which
 * SQLite consults while it compiles a statement, so a refused statement fails before it yields a
 * row.
 */
#include "web/routing_file.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string_view>

namespace zv::web {

namespace {

constexpr int BusyTimeoutMs = 5000;

// Tables missing from this list, SQLite's own schema table among them, cannot be read, so a query
// that needs another table needs an entry here too.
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

// The size test comes first because std::equal takes its length from `a` alone: "Stop" matches
// "STOP", while "STOP_RIDEKIND" is rejected before any character is compared.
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
            // A null name becomes empty text, which matches no entry and is denied.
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

std::shared_ptr<SQLite::Database> openRoutingFile(const std::string& path) {
    struct Open {
        dev_t device = 0;
        ino_t inode = 0;
        std::shared_ptr<SQLite::Database> db;
    };
    // Being per thread, the map needs no lock.
    thread_local std::map<std::string, Open> open;
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) {
        open.erase(path);
        throw SQLite::Exception("unable to open database file: " + path);
    }
    Open& known = open[path];
    // A file renamed over the path has another inode and is reopened; one changed in place keeps
    // its connection. An entry left empty by a failed open is tried again here.
    if (!known.db || known.device != file.st_dev || known.inode != file.st_ino) {
        known.db.reset();
        // Writable where the file allows it, though no statement may write: a journal left by a
        // program killed in mid-write must be rolled back before anyone can read, and a read-only
        // connection cannot, so the look-up would fail until a desktop program opened the file.
        auto db = std::make_shared<SQLite::Database>(path, SQLite::OPEN_READWRITE, BusyTimeoutMs);
        db->exec("PRAGMA query_only = 1");
        sqlite3_set_authorizer(db->getHandle(), authorize, nullptr);
        known = {file.st_dev, file.st_ino, std::move(db)};
    }
    return known.db;
}

std::string columnText(const SQLite::Column& column) {
    if (column.isNull())
        return {};
    return column.getString();
}

}  // namespace zv::web
