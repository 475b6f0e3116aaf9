#pragma once
// What the update window's boxes choose, as the merge reads them.

#include <QString>
#include <array>
#include <vector>

namespace zv::studentimport {

// The student fields copied from the download; the defaults are the window's.
struct FieldSwitches {
    bool name = true;
    bool grade = true;
    bool school = true;
    bool phone = true;
    bool parent = true;
    bool emergContact = true;
    bool emergPhone = true;
    bool birthdate = false;
    bool email = false;
    bool ethnicity = false;
    bool gender = false;
    bool active = true;
    std::array<bool, 5> user{};
    bool userDate1 = false;
    bool userDate2 = false;
};

enum class AddressRule { Always, IfUnchanged };
enum class InactiveRule { None, SetAllInactive, SetMissingInactive };
enum class TripRebuild { Transit, SpecialNeeds, Both };

struct UpdateOptions {
    FieldSwitches fields;
    bool updateAddress = true;  // the eligibility address box of the frame " Address*     "
    AddressRule addressRule = AddressRule::IfUnchanged;
    bool addNewStudents = true;
    bool protectSpecialNeeds = false;  // "Change NO information on Students marked as "Special Needs""
    TripRebuild trips = TripRebuild::Transit;
    InactiveRule inactive = InactiveRule::None;
    bool removeStops = false;
    bool deleteInactive = false;
};

// A question the update asks before it changes anything; No ends the run.
struct Confirmation {
    QString title;
    QString text;
    bool critical = false;  // the critical-stop icon, else information
};

// The confirmations of a run with these options, in the order they are asked.
std::vector<Confirmation> updateConfirmations(const UpdateOptions& options);

}  // namespace zv::studentimport
