/*
 * Decides whether a run header may be stored, without opening a window or a database itself: the
 * describe callback answers the lookups. checkRunHeader tries the run id first, then the code
 * fields, the three times and the overfill, and returns none when they all pass. It stops at the
 * first failure, so the check has to run again after the user corrects a field.
 */
#include "runs/editor/run_header_rules.h"

#include <QStringList>
#include <algorithm>

#include "platform/system/texts.h"

namespace zv::runs {

namespace {

// Must match the answer of the describe callback to the letter: the comparisons are case-sensitive
// and do not trim.
const QString NotFound = QStringLiteral("NOT FOUND");

bool blank(const QString& text) {
    return text.trimmed().isEmpty();
}

bool validTime(const QString& text) {
    return text::parseTime(text).has_value();
}

// The exchange files and templates of the program folder, without their ".txt".
const QStringList& suiteTextFiles() {
    static const QStringList names{
        QStringLiteral("log"),
        QStringLiteral("Error"),
        QStringLiteral("Runs"),
        QStringLiteral("RunsOrg"),
        QStringLiteral("RunsOld"),
        QStringLiteral("RunDone"),
        QStringLiteral("RunDoneOrg"),
        QStringLiteral("Validate"),
        QStringLiteral("valdone"),
        QStringLiteral("ValDoneOrg"),
        QStringLiteral("RUNNAME"),
        QStringLiteral("BndryRes"),
        QStringLiteral("BndryResOrg"),
        QStringLiteral("BndryDone"),
        QStringLiteral("BndryDoneOrg"),
        QStringLiteral("AsgnRes"),
        QStringLiteral("AsgnDone"),
        QStringLiteral("GeoDone"),
        QStringLiteral("Match"),
        QStringLiteral("DeadResS"),
        QStringLiteral("DeadResSDone"),
        QStringLiteral("DeadResS_Miles"),
        QStringLiteral("DeadResSDone_Miles"),
        QStringLiteral("QORReport"),
        QStringLiteral("stops"),
        QStringLiteral("time"),
    };
    return names;
}

}  // namespace

bool runIdHasForbiddenCharacter(const QString& runId) {
    static const QString Forbidden = QStringLiteral("#%*'/\\\"");
    return std::any_of(runId.begin(), runId.end(), [](QChar c) { return Forbidden.contains(c); });
}

bool runIdNamesSuiteFile(const QString& runId) {
    const QString id = runId.trimmed();
    // These two are refused anywhere in the id, so "A.TXT1" fails although it names no file in the
    // list.
    if (id.contains(QLatin1Char('|')) || id.contains(QLatin1String(".txt"), Qt::CaseInsensitive)) {
        return true;
    }
    for (const QString& name : suiteTextFiles()) {
        // The id is tried bare and with both suffixes, ignoring case: "runs" gives runs, runstime
        // and runsstops, and the first equals Runs.
        for (const QString& workFile : {id, id + QStringLiteral("time"), id + QStringLiteral("stops")}) {
            if (workFile.compare(name, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
    }
    return false;
}

// Blank and unreadable text stay apart in the result: blank gives 0, " 12 " gives 12 and "-3"
// gives -3, while "2.5" or a number too large for an int gives none.
std::optional<int> overfillValue(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return 0;
    }
    bool ok = false;
    const int value = t.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<HeaderProblem> checkRunHeader(const RunHeaderInput& h, const DescribeCode& describe) {
    const QString id = h.runId.trimmed();
    if (id.isEmpty()) {
        return HeaderProblem{1, QStringLiteral("RunID"), QStringLiteral("Blank RunID"),
                             QStringLiteral("Oops, you have not entered a RunID.  Please do so.")};
    }
    // The suite-file test applies to new runs alone, so a run already stored under such a name is
    // not stopped by it. Both tests end in the same code, title and text.
    if (runIdHasForbiddenCharacter(h.runId) || (h.isNew && runIdNamesSuiteFile(id))) {
        return HeaderProblem{
            7, QStringLiteral("RunID"), QStringLiteral("Illegal Character in the RUNID"),
            QStringLiteral("Oops, you have entered a RunID using one of the following characters: "
                           "(#, %, *, /, \\, \", ') these are not allowed.  Please change your "
                           "Run ID.")};
    }
    // For a saved run the lookup would find the run itself, so this applies to new runs alone. An
    // answer other than NOT FOUND counts as taken and is quoted in the message.
    if (h.isNew) {
        const QString other = describe(QStringLiteral("Run"), id);
        if (other != NotFound) {
            return HeaderProblem{
                2, QStringLiteral("RunID"), QStringLiteral("Conflicting RunID"),
                QStringLiteral(
                    "Oops, you have entered a RunID that is already being used by another run.  The "
                    "description of the other conflicting run is: %1.  Please change the RunID.")
                    .arg(other.trimmed())};
        }
    }
    // One row per code field. The code is a reference into the caller's header, so the rows must
    // not outlive this call.
    struct CodeRule {
        const QString& code;
        const char* table;
        int number;
        const char* control;
        const char* title;
        const char* text;
    };
    // Number 7 also stands for a refused run id, so a caller has to tell the two apart by the
    // control.
    const CodeRule codes[] = {
        {h.legclan, "Legclan", 3, "cmbLegclan", "Invalid Run Family ID",
         "Oops, you have entered a Run Family ID that is not in the list.  Please do so."},
        {h.school, "School", 4, "cmbSchool", "Invalid School",
         "Oops, you have entered a School that is not in the list.  Please do so."},
        {h.ridekind, "Ridekind", 5, "cmbRidekind", "Invalid Trip Type",
         "Oops, you have entered a Trip Type that is not in the list.  Please do so."},
        {h.areamark, "Areamark", 6, "cmbAREAMARK", "Invalid Location",
         "Oops, you have entered a Location that is not in the list.  Please do so."},
        {h.fleetkind, "Fleetkind", 7, "cmbFLEETKIND", "Invalid Vehicle Type",
         "Oops, you have entered a Vehicle Type that is not in the list.  Please do so."},
    };
    for (const CodeRule& rule : codes) {
        // A blank code passes, so these fields are optional; a filled one is looked up trimmed.
        // The array order decides which field is reported when several are wrong.
        if (!blank(rule.code) && describe(QString::fromLatin1(rule.table), rule.code.trimmed()) == NotFound) {
            return HeaderProblem{rule.number, QString::fromLatin1(rule.control),
                                 QString::fromLatin1(rule.title), QString::fromLatin1(rule.text)};
        }
    }
    struct TimeRule {
        const QString& text;
        const char* control;
        const char* name;
    };
    const TimeRule times[] = {
        {h.bellTime, "BellTime", "Bell"}, {h.startTime, "StartTime", "Start"}, {h.endTime, "EndTime", "End"}};
    for (const TimeRule& rule : times) {
        // Blank text has no exemption here: whatever parseTime cannot read is reported, bell
        // before start before end.
        if (!validTime(rule.text)) {
            return HeaderProblem{
                8, QString::fromLatin1(rule.control),
                QStringLiteral("Invalid %1 Time").arg(QString::fromLatin1(rule.name)),
                QStringLiteral(
                    "Oops, you have entered an Invalid %1 Time.  Please reenter the time, making sure to "
                    "include the ':' to seperate the hour from minutes (hh:mm:ss AM format).")
                    .arg(QString::fromLatin1(rule.name))};
        }
    }
    // Tests whether there is a value, not whether it is zero, so 0 and blank both pass.
    if (!overfillValue(h.overfill)) {
        return HeaderProblem{
            9, QStringLiteral("OverFill"), QStringLiteral("Invalid Vehicle Capacity Overfill"),
            QStringLiteral("Oops, you have entered a Vehicle Capacity Overfill that is not a whole "
                           "number.  Please enter a whole number, or leave it blank for 0.")};
    }
    return std::nullopt;
}

}  // namespace zv::runs
