#pragma once
// Look-up getters: one row of one table, found by its code and given back as a description, a
// number, a flag or a text. Every getter is a line of the table in getters.cpp and runs through one
// body: codes are trimmed and bound, text compares as the columns do (without regard to case), and
// a code that matches no row gives the getter's own answer for "none":
//   descriptions             "NOT FOUND"
//   numbers and internal ids  0        (a capacity given as text: "0")
//   flags                     false    (GetUpdateStop: true)
//   other texts               ""
// A failing query follows the error convention with "<getter> of Module: mdlGetItems.", except
// where a getter says otherwise.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

#include "foundation/context.h"
#include "platform/db/database.h"

namespace zv::lookups {

inline const QString NotFound = QStringLiteral("NOT FOUND");

enum class Getter {
    // descriptions of codes
    Run,
    School,
    Ridekind,
    Legclan,
    Pathclan,
    Placekind,
    Areamark,
    Careflag,
    Eligibility,
    Campuskind,
    Grade,
    Agetier,
    EmpType,
    Fleetkind,
    Vehicle,
    Vehicle_Fleetkind,
    Route,
    Employee,
    Agetier_fromGrade,
    School_Agetier,
    School_Agetier_Ridekind,
    Agetier_Ridekind,
    Fleetkind_Careflag,
    RouteInfo,
    // numbers, internal ids and flags
    Fleetkind_Capacity,
    RouteIntNum,
    StopIntId,
    StuIntId,
    EligAddrid,
    StuAddrXPOS,
    StuAddrYPOS,
    DIST,
    LoadTime,
    UpdateStop,
    DeadHeadNeedRebuild,
    // other texts
    StopId,
    StopId_WithName,
    GGClosedStreet,
    DistrictName,
    DistrictClosedStreet,
    DistrictSENDQORAP,
    USERCAPT,
};

// What a getter answers when no row matches.
enum class Answer {
    Description,  // "NOT FOUND"
    Number,       // 0
    NumberText,   // "0"
    Flag,         // false
    FlagOrTrue,   // true
    Text,         // ""
};

// How a getter handles a failing query.
enum class Trap {
    Convention,  // by the error convention, while ErrorHandlingOn is true; else the caller sees it
    None,        // never: the caller sees the error
    Answers,     // always: the error gives the answer for "none"
};

struct GetterDefinition {
    Getter id;
    const char* name;  // "GetRun"
    Database database;
    const char* sql;  // one "?" per key
    Answer answer;
    // The value of a found row.
    QVariant (*shape)(const db::Row& row);
    Trap trap = Trap::Convention;
};

const GetterDefinition& definition(Getter which);
// Every definition, in the order of the enumeration.
const std::vector<GetterDefinition>& getterDefinitions();

// The answer for "none" of a definition.
QVariant missingAnswer(const GetterDefinition& definition);

// The one body of every getter. Text keys are trimmed; other keys are bound as they are.
QVariant get(AppContext& ctx, Getter which, const QVariantList& keys = {});
QVariant get(AppContext& ctx, const GetterDefinition& definition, const QVariantList& keys);

// --- the getters as callers use them ------------------------------------------------------------

inline QString getText(AppContext& ctx, Getter which, const QVariantList& keys = {}) {
    return get(ctx, which, keys).toString();
}

// Descriptions, or "NOT FOUND"; found descriptions are no-null texts (an empty one is one blank).
inline QString GetRun(AppContext& ctx, const QString& runId) {
    return getText(ctx, Getter::Run, {runId});
}
inline QString GetSchool(AppContext& ctx, const QString& school) {
    return getText(ctx, Getter::School, {school});
}
inline QString GetRidekind(AppContext& ctx, const QString& code) {
    return getText(ctx, Getter::Ridekind, {code});
}
inline QString GetLegclan(AppContext& ctx, const QString& code) {
    return getText(ctx, Getter::Legclan, {code});
}
inline QString GetPathclan(AppContext& ctx, const QString& code) {
    return getText(ctx, Getter::Pathclan, {code});
}
inline QString GetPlacekind(AppContext& ctx, const QString& code) {
    return getText(ctx, Getter::Placekind, {code});
}
inline QString GetAreamark(AppContext& ctx, const QString& code) {
    return getText(ctx, Getter::Areamark, {code});
}
inline QString GetCareflag(AppContext& ctx, const QString& code) {
    return getText(ctx, Getter::Careflag, {code});
}
inline QString GetEligibility(AppContext& ctx, const QString& code) {
    return getText(ctx, Getter::Eligibility, {code});
}
inline QString GetCampuskind(AppContext& ctx, const QString& code) {
    return getText(ctx, Getter::Campuskind, {code});
}
inline QString GetGrade(AppContext& ctx, const QString& code) {
    return getText(ctx, Getter::Grade, {code});
}
inline QString GetAgetier(AppContext& ctx, const QString& code) {
    return getText(ctx, Getter::Agetier, {code});
}
inline QString GetEmpType(AppContext& ctx, const QString& code) {
    return getText(ctx, Getter::EmpType, {code});
}
inline QString GetFleetkind(AppContext& ctx, const QString& code) {
    return getText(ctx, Getter::Fleetkind, {code});
}
inline QString GetVehicle(AppContext& ctx, const QString& vehicle) {
    return getText(ctx, Getter::Vehicle, {vehicle});
}
// The vehicle's vehicle type.
inline QString GetVehicle_Fleetkind(AppContext& ctx, const QString& vehicle) {
    return getText(ctx, Getter::Vehicle_Fleetkind, {vehicle});
}
// The name of the route with that visible id.
inline QString GetRoute(AppContext& ctx, const QString& routeId) {
    return getText(ctx, Getter::Route, {routeId});
}
// "LAST, FIRST" of the employee with that number (each part a no-null text). "NOT FOUND" also
// when the look-up fails: it never reports an error.
inline QString GetEmployee(AppContext& ctx, const QString& empNum) {
    return getText(ctx, Getter::Employee, {empNum});
}
// The grade group of a grade.
inline QString GetAgetier_fromGrade(AppContext& ctx, const QString& grade) {
    return getText(ctx, Getter::Agetier_fromGrade, {grade});
}
inline QString GetSchool_Agetier(AppContext& ctx, const QString& school, const QString& agetier) {
    return getText(ctx, Getter::School_Agetier, {school, agetier});
}
inline QString GetSchool_Agetier_Ridekind(AppContext& ctx, const QString& school, const QString& agetier,
                                          const QString& ridekind) {
    return getText(ctx, Getter::School_Agetier_Ridekind, {school, agetier, ridekind});
}
inline QString GetAgetier_Ridekind(AppContext& ctx, const QString& agetier, const QString& ridekind) {
    return getText(ctx, Getter::Agetier_Ridekind, {agetier, ridekind});
}
// How many passengers with that need the vehicle type carries, as text ("0" for an empty capacity).
inline QString GetFleetkind_Careflag(AppContext& ctx, const QString& fleetkind, const QString& careflag) {
    return getText(ctx, Getter::Fleetkind_Careflag, {fleetkind, careflag});
}

// The route of an internal route id; a Null id is on no route.
struct RouteInfo {
    QString routeId = NotFound;  // "NOT FOUND" when no route has the id
    QString routeName;           // the last four: no-null texts, "" when not found
    QString empNum;              // the driver
    QString vehicle;
    QString aidEmpNum;  // the aide
    bool found() const { return routeId != NotFound; }
};
RouteInfo GetRouteInfo(AppContext& ctx, const QVariant& intRouteId);

// Numbers, internal ids and flags, or 0 / false.
// The capacity of a vehicle type at a level: "High", "Medium", any other level low; "0" when the
// vehicle type is not found.
inline QString GetFleetkind_Capacity(AppContext& ctx, const QString& fleetkind, const QString& level) {
    return getText(ctx, Getter::Fleetkind_Capacity, {level, fleetkind});
}
inline qint64 GetRouteIntNum(AppContext& ctx, const QString& routeId) {
    return get(ctx, Getter::RouteIntNum, {routeId}).toLongLong();
}
inline qint64 GetStopIntId(AppContext& ctx, const QString& stopId) {
    return get(ctx, Getter::StopIntId, {stopId}).toLongLong();
}
inline qint64 GetStuIntId(AppContext& ctx, const QString& stuId) {
    return get(ctx, Getter::StuIntId, {stuId}).toLongLong();
}
// The number of the student's main ("ELIGIBLE") address.
inline qint64 GetEligAddrid(AppContext& ctx, qint64 intStuId) {
    return get(ctx, Getter::EligAddrid, {intStuId}).toLongLong();
}
inline double GetStuAddrXPOS(AppContext& ctx, qint64 intStuId, qint64 addressId) {
    return get(ctx, Getter::StuAddrXPOS, {intStuId, addressId}).toDouble();
}
inline double GetStuAddrYPOS(AppContext& ctx, qint64 intStuId, qint64 addressId) {
    return get(ctx, Getter::StuAddrYPOS, {intStuId, addressId}).toDouble();
}
// The stop search distance of a grade group, in feet.
inline double GetDIST(AppContext& ctx, const QString& agetier) {
    return get(ctx, Getter::DIST, {agetier}).toDouble();
}
// The district's load minutes per stop.
inline double GetLoadTime(AppContext& ctx) {
    return get(ctx, Getter::LoadTime).toDouble();
}
// Whether automatic stop assignment may change the trip; true when the trip has no row.
inline bool GetUpdateStop(AppContext& ctx, qint64 intStuId, qint64 addressId, const QString& ridekind) {
    return get(ctx, Getter::UpdateStop, {intStuId, addressId, ridekind}).toBool();
}
inline bool GetDeadHeadNeedRebuild(AppContext& ctx) {
    return get(ctx, Getter::DeadHeadNeedRebuild).toBool();
}

// Other texts, or "".
// The visible number of an internal stop id.
inline QString GetStopId(AppContext& ctx, qint64 intStopId) {
    return getText(ctx, Getter::StopId, {intStopId});
}
// "<stop id>,<description>", each a no-null text.
inline QString GetStopId_WithName(AppContext& ctx, qint64 intStopId) {
    return getText(ctx, Getter::StopId_WithName, {intStopId});
}
// The closed-street file of a grade group, trimmed.
inline QString GetGGClosedStreet(AppContext& ctx, const QString& agetier) {
    return getText(ctx, Getter::GGClosedStreet, {agetier});
}
// The district's name as a no-null text; "" when there is no district row.
inline QString GetDistrictName(AppContext& ctx) {
    return getText(ctx, Getter::DistrictName);
}
// The district's closed-street file as a no-null text. Errors pass to the caller.
inline QString GetDistrictClosedStreet(AppContext& ctx) {
    return getText(ctx, Getter::DistrictClosedStreet);
}
// The district's map-request switch, trimmed: "P" ask, "N" never, anything else (also "") always.
inline QString GetDistrictSENDQORAP(AppContext& ctx) {
    return getText(ctx, Getter::DistrictSENDQORAP);
}

// The caption of a student user field ("USER1" … "USER5", "USERDT1", "USERDT2") as the district
// stores it; "" when it is none, when there is no district row, or for any other name.
inline QString GETUSERCAPT(AppContext& ctx, const QString& userField) {
    return getText(ctx, Getter::USERCAPT, {userField});
}

// The district's geocoding preferences; a value that is none (or a column that is missing) keeps
// its default.
struct GeocodeParams {
    bool byParcel = false;
    int spellWeight = 80;
    int minMatchScore = 60;
    int minCandidateScore = 30;
};
GeocodeParams GetDistrictGEOCODE_PARAMS(AppContext& ctx);

// Whether `table` (a code table of `connection`, "trip.FLEETKIND" for one of an attached file) still
// holds `code` in its key column, compared trimmed since an old row may hold its key with blanks
// around it: what an add asks inside its transaction before it writes a row that names the code.
bool codeIsStored(db::Connection& connection, const QString& table, const QString& keyColumn,
                  const QString& code);

}  // namespace zv::lookups
