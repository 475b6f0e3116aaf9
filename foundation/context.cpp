/*
 * Builds the program-wide context with std::exit as its way to end, and turns a Database value
 * into the open connection held in the matching slot.
 */
#include "foundation/context.h"

#include <cstdlib>

#include "foundation/error_handler.h"
#include "foundation/rights.h"
#include "platform/system/error.h"

namespace zv {

AppContext::AppContext() : endProcess([](int code) { std::exit(code); }) {}

// Defined here, where cErrorHandler and Rights are complete types; the header only declares them,
// and a unique_ptr cannot delete an incomplete type.
AppContext::~AppContext() = default;

db::Connection& AppContext::connection(Database which) {
    db::Connection* c = nullptr;
    switch (which) {
        case Database::Zivavid:
            c = zivavid.get();
            break;
        case Database::Work:
            c = work.get();
            break;
        case Database::Trip:
            c = trip.get();
            break;
        case Database::Report:
            c = report.get();
            break;
        case Database::DeadHead:
            c = deadHead.get();
            break;
        case Database::Security:
            c = security.get();
            break;
    }
    // The caller gets a reference, so a closed slot must end in an Error here.
    if (c == nullptr) {
        throw Error(ErrDatabase, QStringLiteral("Operation is not allowed when the object is closed."));
    }
    return *c;
}

}  // namespace zv
