#pragma once
// The routing file as the public look-up opens it: for queries only, without the links recorded in
// it, with a busy time-out, and under an authorizer that lets statements read only the tables the
// look-up needs. Whatever reaches a query from outside can then neither write nor read elsewhere.

#include <SQLiteCpp/Database.h>
#include <memory>
#include <string>

namespace zv::web {

// The calling thread's connection to the file, opened on first use and kept while the file stays
// the same file (a file put in its place is opened anew), so that a request does not read the
// schema again for each look-up. Throws SQLite::Exception when the file is missing or not a
// database.
std::shared_ptr<SQLite::Database> openRoutingFile(const std::string& path);

// Null (and a missing column) as the empty text; other values as their text.
std::string columnText(const SQLite::Column& column);

}  // namespace zv::web
