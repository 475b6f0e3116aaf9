/*
 * Answers single-row lookups, such as the description of a code, from a table of definitions that
 * gives each getter its database, its SQL, its answer for no row, the function that shapes a found
 * row and its way with errors. get() binds the trimmed keys, reads the first row and shapes it;
 * without a row the answer prepared by missingAnswer stands. GetRouteInfo unpacks the list one
 * definition yields, while GetDistrictGEOCODE_PARAMS and codeIsStored run SQL of their own.
 */
#include "foundation/lookups/getters.h"

#include "foundation/error_handler.h"
#include "foundation/small_routines.h"

namespace zv::lookups {
namespace {

// --- what a found row gives --------------------------------------------------------------------

QVariant noNullText(const db::Row& row) {
    // Handles a row that was found but may hold Null in its column. That is a different case from
    // no row at all, which never gets here and is answered by missingAnswer.
    return NoNullString(row.at(0));
}

// As stored; Null reads "".
QVariant storedText(const db::Row& row) {
    return row.at(0).isNull() ? QString() : row.at(0).toString();
}

// Trimmed; none reads "".
QVariant trimmedText(const db::Row& row) {
    return row.at(0).isNull() ? QString() : row.at(0).toString().trimmed();
}

// As stored; none reads "".
QVariant textOrEmpty(const db::Row& row) {
    return db::isNone(row.at(0)) ? QString() : row.at(0).toString();
}

QVariant number(const db::Row& row) {
    return NoNullNumber(row.at(0));
}

QVariant wholeNumber(const db::Row& row) {
    return NoNullInteger(row.at(0));
}

QVariant numberText(const db::Row& row) {
    // The number is given as text so that callers get text whether or not a row exists:
    // GetFleetkind_Capacity answers "0" and GetFleetkind_Careflag answers NotFound when there is
    // none.
    return QString::number(NoNullNumber(row.at(0)));
}

QVariant flag(const db::Row& row) {
    // Any number other than 0 counts as true, so a stored -1 reads the same as 1.
    return NoNullNumber(row.at(0)) != 0;
}

QVariant lastCommaFirst(const db::Row& row) {
    // Needs a query with two columns in the order last name, first name; the result has the form
    // "Last, First".
    return QString(NoNullString(row.at(0)) + QStringLiteral(", ") + NoNullString(row.at(1)));
}

QVariant idCommaName(const db::Row& row) {
    // No space follows the comma, unlike in the employee name above: stop 120 with the description
    // Main gives "120,Main".
    return QString(NoNullString(row.at(0)) + QLatin1Char(',') + NoNullString(row.at(1)));
}

QVariant routeInfo(const db::Row& row) {
    // The five entries follow the column order of the SELECT, and GetRouteInfo reads them back by
    // position. A column added or moved has to change in all three places. The route id is passed
    // on as stored; the other four go through NoNullString.
    return QStringList{storedText(row).toString(), NoNullString(row.at(1)), NoNullString(row.at(2)),
                       NoNullString(row.at(3)), NoNullString(row.at(4))};
}

// Code tables are read whatever a row's ACTIVE says.
const std::vector<GetterDefinition> definitions = {
    {Getter::Run, "GetRun", Database::Zivavid, "SELECT DESCRIPTION FROM RUN WHERE RUN = ?",
     Answer::Description, noNullText},
    {Getter::School, "GetSchool", Database::Zivavid, "SELECT SCHOOLNAME FROM SCHOOL WHERE SCHOOL = ?",
     Answer::Description, noNullText},
    {Getter::Ridekind, "GetRidekind", Database::Zivavid,
     "SELECT DESCRIPTION FROM RIDEKIND WHERE RIDEKIND = ?", Answer::Description, noNullText},
    {Getter::Legclan, "GetLegclan", Database::Zivavid, "SELECT DESCRIPTION FROM LEGCLAN WHERE LEGCLAN = ?",
     Answer::Description, noNullText},
    // The one code getter that has no error trap of its own.
    {Getter::Pathclan, "GetPathclan", Database::Zivavid,
     "SELECT DESCRIPTION FROM PATHCLAN WHERE PATHCLAN = ?", Answer::Description, noNullText, Trap::None},
    {Getter::Placekind, "GetPlacekind", Database::Zivavid,
     "SELECT DESCRIPTION FROM PLACEKIND WHERE PLACEKIND = ?", Answer::Description, noNullText},
    {Getter::Areamark, "GetAreamark", Database::Zivavid,
     "SELECT DESCRIPTION FROM AREAMARK WHERE AREAMARK = ?", Answer::Description, noNullText},
    {Getter::Careflag, "GetCareflag", Database::Zivavid,
     "SELECT DESCRIPTION FROM CAREFLAG WHERE CAREFLAG_CODE = ?", Answer::Description, noNullText},
    {Getter::Eligibility, "GetEligibility", Database::Zivavid,
     "SELECT DESCRIPTION FROM ELIGIBILITY WHERE ELIGIBILITY = ?", Answer::Description, noNullText},
    {Getter::Campuskind, "GetCampuskind", Database::Zivavid,
     "SELECT DESCRIPTION FROM CAMPUSKIND WHERE CAMPUSKIND = ?", Answer::Description, noNullText},
    {Getter::Grade, "GetGrade", Database::Zivavid, "SELECT DESCRIPTION FROM GRADE WHERE GRADE = ?",
     Answer::Description, noNullText},
    {Getter::Agetier, "GetAgetier", Database::Zivavid, "SELECT DESCRIPTION FROM AGETIER WHERE AGETIER = ?",
     Answer::Description, noNullText},
    {Getter::EmpType, "GetEmpType", Database::Trip, "SELECT ETYPEDESC FROM EMPTYPE WHERE EMPTYPE = ?",
     Answer::Description, noNullText},
    {Getter::Fleetkind, "GetFleetkind", Database::Trip, "SELECT VTYPDESC FROM FLEETKIND WHERE FLEETKIND = ?",
     Answer::Description, noNullText},
    {Getter::Vehicle, "GetVehicle", Database::Trip, "SELECT VEHDESC FROM VEHICLE WHERE VEHICLE = ?",
     Answer::Description, noNullText},
    {Getter::Vehicle_Fleetkind, "GetVehicle_Fleetkind", Database::Trip,
     "SELECT FLEETKIND FROM VEHICLE WHERE VEHICLE = ?", Answer::Description, noNullText},
    {Getter::Route, "GetRoute", Database::Zivavid, "SELECT ROUTENAME FROM ROUTE WHERE ROUTEID = ?",
     Answer::Description, noNullText},
    // Report preparation calls it for every row: a failure gives "NOT FOUND", never a message.
    {Getter::Employee, "GetEmployee", Database::Trip,
     "SELECT LASTNAME, FIRSTNAME FROM EMPLOYEE WHERE EMPNUM = ?", Answer::Description, lastCommaFirst,
     Trap::Answers},
    {Getter::Agetier_fromGrade, "GetAgetier_fromGrade", Database::Zivavid,
     "SELECT AGETIER FROM GRADE WHERE GRADE = ?", Answer::Description, noNullText},
    {Getter::School_Agetier, "GetSchool_Agetier", Database::Zivavid,
     "SELECT AGETIER FROM SCHOOL_AGETIER WHERE SCHOOL = ? AND AGETIER = ?", Answer::Description, noNullText},
    {Getter::School_Agetier_Ridekind, "GetSchool_Agetier_Ridekind", Database::Zivavid,
     "SELECT RIDEKIND FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = ? AND AGETIER = ? AND RIDEKIND = ?",
     Answer::Description, noNullText},
    {Getter::Agetier_Ridekind, "GetAgetier_Ridekind", Database::Zivavid,
     "SELECT RIDEKIND FROM AGETIER_RIDEKIND WHERE AGETIER = ? AND RIDEKIND = ?", Answer::Description,
     noNullText},
    {Getter::Fleetkind_Careflag, "GetFleetkind_Careflag", Database::Zivavid,
     "SELECT CAPACITY FROM FLEETKIND_CAREFLAG WHERE FLEETKIND = ? AND CAREFLAG_CODE = ?", Answer::Description,
     numberText},
    {Getter::RouteInfo, "GetRouteInfo", Database::Zivavid,
     "SELECT ROUTEID, ROUTENAME, EMPNUM, VEHICLE, AID_EMPNUM FROM ROUTE WHERE INT_ROUTEID = ?",
     Answer::Description, routeInfo},

    {Getter::Fleetkind_Capacity, "GetFleetkind_Capacity", Database::Trip,
     "SELECT CASE ? COLLATE NOCASE WHEN 'High' THEN HIGH WHEN 'Medium' THEN MEDIUM ELSE LOW END "
     "FROM FLEETKIND WHERE FLEETKIND = ?",
     Answer::NumberText, numberText},
    {Getter::RouteIntNum, "GetRouteIntNum", Database::Zivavid,
     "SELECT INT_ROUTEID FROM ROUTE WHERE ROUTEID = ?", Answer::Number, wholeNumber},
    {Getter::StopIntId, "GetStopIntId", Database::Zivavid, "SELECT INT_STOPID FROM STOP WHERE STOPID = ?",
     Answer::Number, wholeNumber},
    {Getter::StuIntId, "GetStuIntId", Database::Zivavid, "SELECT INT_STUID FROM STUDENT WHERE STUID = ?",
     Answer::Number, wholeNumber},
    {Getter::EligAddrid, "GetEligAddrid", Database::Zivavid,
     "SELECT ADDRESSID FROM STU_ADDR WHERE INT_STUID = ? AND PLACEKIND = 'ELIGIBLE'", Answer::Number,
     wholeNumber},
    {Getter::StuAddrXPOS, "GetStuAddrXPOS", Database::Zivavid,
     "SELECT XPOS FROM STU_ADDR WHERE INT_STUID = ? AND ADDRESSID = ?", Answer::Number, number},
    {Getter::StuAddrYPOS, "GetStuAddrYPOS", Database::Zivavid,
     "SELECT YPOS FROM STU_ADDR WHERE INT_STUID = ? AND ADDRESSID = ?", Answer::Number, number},
    {Getter::DIST, "GetDIST", Database::Zivavid, "SELECT DIST_TOSTOP FROM AGETIER WHERE AGETIER = ?",
     Answer::Number, number},
    {Getter::LoadTime, "GetLoadTime", Database::Zivavid,
     "SELECT LOAD_TIME FROM DISTRICT ORDER BY rowid LIMIT 1", Answer::Number, number},
    {Getter::UpdateStop, "GetUpdateStop", Database::Zivavid,
     "SELECT UPDATE_STOP FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ? AND ADDRESSID = ? AND RIDEKIND = ?",
     Answer::FlagOrTrue, flag},
    {Getter::DeadHeadNeedRebuild, "GetDeadHeadNeedRebuild", Database::Zivavid,
     "SELECT NEEDDEADHEADBUILD FROM SYSTEM ORDER BY rowid LIMIT 1", Answer::Flag, flag},

    {Getter::StopId, "GetStopId", Database::Zivavid, "SELECT STOPID FROM STOP WHERE INT_STOPID = ?",
     Answer::Text, storedText},
    {Getter::StopId_WithName, "GetStopId_WithName", Database::Zivavid,
     "SELECT STOPID, DESCRIPTION FROM STOP WHERE INT_STOPID = ?", Answer::Text, idCommaName},
    {Getter::GGClosedStreet, "GetGGClosedStreet", Database::Zivavid,
     "SELECT GIS_CLOSEDSTREETFILENAME FROM AGETIER WHERE AGETIER = ?", Answer::Text, trimmedText},
    {Getter::DistrictName, "GetDistrictName", Database::Zivavid,
     "SELECT DistName FROM DISTRICT ORDER BY rowid LIMIT 1", Answer::Text, noNullText},
    {Getter::DistrictClosedStreet, "GetDistrictClosedStreet", Database::Zivavid,
     "SELECT GIS_CLOSEDSTREETFILENAME FROM DISTRICT ORDER BY rowid LIMIT 1", Answer::Text, noNullText,
     Trap::None},
    {Getter::DistrictSENDQORAP, "GetDistrictSENDQORAP", Database::Zivavid,
     "SELECT SENDQORAP FROM DISTRICT ORDER BY rowid LIMIT 1", Answer::Text, trimmedText},
    // The key names the column; any other name reads Null.
    {Getter::USERCAPT, "GETUSERCAPT", Database::Zivavid,
     "SELECT CASE ? COLLATE NOCASE WHEN 'USER1' THEN USERCAPT1 WHEN 'USER2' THEN USERCAPT2 "
     "WHEN 'USER3' THEN USERCAPT3 WHEN 'USER4' THEN USERCAPT4 WHEN 'USER5' THEN USERCAPT5 "
     "WHEN 'USERDT1' THEN USERDTCAPT1 WHEN 'USERDT2' THEN USERDTCAPT2 END "
     "FROM DISTRICT ORDER BY rowid LIMIT 1",
     Answer::Text, textOrEmpty},
};

// Only text keys are trimmed: " 12 " is bound as "12", while the integer 12 keeps its type. The
// order is kept because the keys fill the question marks from left to right. In
// GetFleetkind_Capacity the first key therefore picks the column and the second the row: "high"
// reads HIGH, and a name other than High or Medium reads LOW.
QVariantList trimmedKeys(const QVariantList& keys) {
    QVariantList bound;
    bound.reserve(keys.size());
    for (const QVariant& key : keys) {
        bound.push_back(key.typeId() == QMetaType::QString ? QVariant(key.toString().trimmed()) : key);
    }
    return bound;
}

QString procedureText(const GetterDefinition& definition) {
    // Gives the form that trap() stores, for example "GetRun of Module: mdlGetItems."
    return QString::fromLatin1(definition.name) + QStringLiteral(" of Module: mdlGetItems.");
}

}  // namespace

const std::vector<GetterDefinition>& getterDefinitions() {
    return definitions;
}

// The enumeration value is used directly as the index, so a new getter must take the same position
// in the enumeration and in the table. at() throws for a value past the end of the table, and in
// debug builds the assertion below stops on an entry that is out of place.
const GetterDefinition& definition(Getter which) {
    // The table lists the definitions in the order of the enumeration.
    const GetterDefinition& found = definitions.at(static_cast<size_t>(which));
    Q_ASSERT(found.id == which);
    return found;
}

// The answer for a key that has no row, chosen by the kind of the getter. Callers tell a missing
// code by NotFound, but a missing number looks like a stored 0. The two flag kinds differ just
// here: GetUpdateStop answers true without a row, GetDeadHeadNeedRebuild answers false.
QVariant missingAnswer(const GetterDefinition& definition) {
    switch (definition.answer) {
        case Answer::Description:
            return NotFound;
        case Answer::Number:
            return 0;
        case Answer::NumberText:
            return QStringLiteral("0");
        case Answer::Flag:
            return false;
        case Answer::FlagOrTrue:
            return true;
        case Answer::Text:
            return QString();
    }
    return {};
}

QVariant get(AppContext& ctx, const GetterDefinition& definition, const QVariantList& keys) {
    // Set before the query, so that it stands when no row is found and also when an error is
    // trapped before a row was shaped.
    QVariant answer = missingAnswer(definition);
    // The connection is fetched inside the body because connection() throws for a closed database;
    // that error then takes the same path as a failed query.
    const auto body = [&] {
        const db::Sql sql(QString::fromLatin1(definition.sql), trimmedKeys(keys));
        if (const auto row = ctx.connection(definition.database).firstRow(sql)) {
            answer = definition.shape(*row);
        }
    };
    // Three ways for an error to go. Convention shows it and ends the program, or lets it through
    // when error handling is off. None leaves it to the caller in both cases, as for GetPathclan.
    // Answers turns it into the missing answer, so GetEmployee can run for many rows without a
    // message.
    switch (definition.trap) {
        case Trap::Convention:
            if (ctx.errorHandlingOn) {
                // The result of trap() is not needed: where the process is not really ended, the
                // call goes on and returns the missing answer.
                trap(ctx, procedureText(definition), body);
            } else {
                body();
            }
            break;
        case Trap::None:
            body();
            break;
        case Trap::Answers:
            try {
                body();
            } catch (const std::exception&) {
                answer = missingAnswer(definition);
            }
            break;
    }
    return answer;
}

QVariant get(AppContext& ctx, Getter which, const QVariantList& keys) {
    return get(ctx, definition(which), keys);
}

RouteInfo GetRouteInfo(AppContext& ctx, const QVariant& intRouteId) {
    const QVariant found = get(ctx, Getter::RouteInfo, {intRouteId});
    // A found row is a string list and the missing answer is not, so the type tells the two apart.
    // Without a row the caller gets an empty RouteInfo.
    if (found.typeId() != QMetaType::QStringList) {
        return {};
    }
    const QStringList parts = found.toStringList();
    // Indexing without a size check relies on routeInfo building exactly five entries.
    return {parts[0], parts[1], parts[2], parts[3], parts[4]};
}

// Starts from the defaults of GeocodeParams and overwrites just what the district row gives. With
// no row the defaults come back unchanged, and after a trapped error the values read so far are
// kept.
GeocodeParams GetDistrictGEOCODE_PARAMS(AppContext& ctx) {
    GeocodeParams params;
    const auto body = [&] {
        // All columns are selected because a query that names a column missing from DISTRICT would
        // fail as a whole; this way the presence of each can be tested below. The row with the
        // lowest rowid is the one used.
        const auto row =
            ctx.connection(Database::Zivavid).firstRow("SELECT * FROM DISTRICT ORDER BY rowid LIMIT 1");
        if (!row) {
            return;
        }
        // The order of the test matters: the value is read only once the column is known to exist.
        // A row that holds just a MATCHPREF_MINMATCHSCORE of 60 sets minMatchScore to 60 and
        // leaves the other three parameters at their defaults.
        const auto given = [&](const char* column) {
            return row->has(column) && !db::isNone(row->value(column));
        };
        if (given("GEOCODE_BYPARCEL")) {
            params.byParcel = row->flag("GEOCODE_BYPARCEL");
        }
        if (given("MATCHPREF_SPELLWEIGHT")) {
            params.spellWeight = static_cast<int>(NoNullInteger(row->value("MATCHPREF_SPELLWEIGHT")));
        }
        if (given("MATCHPREF_MINMATCHSCORE")) {
            params.minMatchScore = static_cast<int>(NoNullInteger(row->value("MATCHPREF_MINMATCHSCORE")));
        }
        if (given("MATCHPREF_MINCANDSCORE")) {
            params.minCandidateScore = static_cast<int>(NoNullInteger(row->value("MATCHPREF_MINCANDSCORE")));
        }
    };
    // Follows the same convention as get(): reported and ended with error handling on, thrown to
    // the caller with it off.
    if (ctx.errorHandlingOn) {
        trap(ctx, QStringLiteral("GetDistrictGEOCODE_PARAMS of Module: mdlGetItems."), body);
    } else {
        body();
    }
    return params;
}

// Tells whether a code exists, without reading its description. Both sides are trimmed, so a
// stored "A1 " matches the code " A1"; the getters above trim the key only and compare it with the
// column as stored. There is no trap here, so a database error goes to the caller.
bool codeIsStored(db::Connection& connection, const QString& table, const QString& keyColumn,
                  const QString& code) {
    // Table and column names cannot be bound as parameters, so they are put into the text as given
    // and must be valid names in this database; the code itself is bound. LIMIT 1 is enough
    // because only the existence of a row counts.
    return connection
        .firstRow(db::Sql(QStringLiteral("SELECT 1 FROM %1 WHERE TRIM(%2) = ? LIMIT 1").arg(table, keyColumn),
                          {code.trimmed()}))
        .has_value();
}

}  // namespace zv::lookups
