#pragma once
// Print of the trip-type list: every trip type of the list's query, under the district's name, in a
// preview from which the user prints or exports.

#include "platform/db/database.h"
#include "reportengine/document.h"
#include "setup/codetables/code_table.h"

namespace zv::setup {

// The laid-out pages; throws zv::Error with a text to show.
report::Document tripTypeReport(AppContext& ctx, const db::Sql& listSql);
// Opens the preview (not modal; a second Print shows the new pages in the same window).
void printTripTypes(AppContext& ctx, const CodeTable& table, const db::Sql& listSql, QWidget* parent);

}  // namespace zv::setup
