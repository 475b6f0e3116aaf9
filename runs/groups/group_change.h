#pragma once
// Group change: up to seven RUN fields set to one value on every selected run. Only the checked fields are
// written; nothing else of the run (audit columns, REGENERATE, times, totals) is touched.

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/database.h"

namespace zv::runs {

struct GroupChangeValues {
    std::optional<QString> legclan, areamark, school, ridekind, fleetkind;  // trimmed codes
    std::optional<QString> capacity;  // as the combo shows it, neither cleaned nor trimmed
    std::optional<double> overfill;
    bool any() const {
        return legclan || areamark || school || ridekind || fleetkind || capacity || overfill;
    }
};

// The overfill typed: a number as it stands; 0 for an empty text or one that does not begin with a number;
// none (refused) for a text that begins with a number but is not one, such as "5x".
std::optional<double> readOverfill(const QString& text);
QString overfillRefusedText(const QString& text);

// One run, in its own statement. False when the run is no longer there (it is not counted).
bool changeRunFields(db::Connection& zivavid, const QString& runId, const GroupChangeValues& values);

// "Changed selected information on  3 runs."
QString groupChangedText(int runs);
QString groupChangeRunText(const QString& runId);  // "Changed information for run: 12."

}  // namespace zv::runs
