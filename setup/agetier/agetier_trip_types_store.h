#pragma once
// The trip types of one grade group (AGETIER_RIDEKIND): what the window lists and what its buttons
// write. Each call is one transaction on the routing connection.

#include <QString>
#include <optional>
#include <vector>

#include "platform/db/database.h"

namespace zv::setup {

struct TripTypeChoice {
    QString code;
    QString description;
};
struct AssignedTripType {
    QString code;
    bool isDefault = false;
    bool specialNeedsDefault = false;
};

// The active trip types, by code.
std::vector<TripTypeChoice> activeTripTypes(db::Connection& c);
// The grade group's trip types, default ones first, each part by code.
std::vector<AssignedTripType> assignedTripTypes(db::Connection& c, const QString& agetier);

// What an add found. A grade group or a trip type that another desktop deleted meanwhile gets no
// row: its delete took the pairs with it, and a pair written now would name nothing.
enum class TripTypeAdd { Added, AlreadyThere, GroupGone, TripTypeGone };
// Adds the pair as a default trip type unless it is there.
TripTypeAdd addTripType(db::Connection& c, const QString& agetier, const QString& ridekind);
// Adds every active trip type that the group lacks; the others keep their flags. The number added,
// or nothing when the group is gone.
std::optional<int> addAllTripTypes(db::Connection& c, const QString& agetier);
int removeTripType(db::Connection& c, const QString& agetier, const QString& ridekind);
int removeAllTripTypes(db::Connection& c, const QString& agetier);
// Inverts both flags of the pair; false when the pair is gone.
bool switchDefaults(db::Connection& c, const QString& agetier, const QString& ridekind);

}  // namespace zv::setup
