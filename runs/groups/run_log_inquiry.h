#pragma once
// The run activity log inquiry: RUNLOG rows by the beginning of a run id, an activity code and a range of
// log dates (compared by their date part), newest first.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/database.h"

namespace zv::runs {

struct RunLogCriteria {
    QString runIdPrefix;  // trimmed; empty: every run
    std::optional<int> activityCode;
    std::optional<QDate> from, to;
};

struct RunLogLine {
    QString runId, stopId, logDate, description, ridekind, logId;
};

std::vector<RunLogLine> findRunLog(db::Connection& zivavid, const RunLogCriteria& criteria);

// RUNLOG_ACTIVITY_CODES of the work database, by code: the code and its description.
std::vector<std::pair<QString, QString>> readActivityCodes(db::Connection& work);

// The activity code typed or chosen: none for an empty text; `ok` false for one that is not a whole number.
std::optional<int> readActivityCode(const QString& text, bool* ok);
QString activityCodeRefusedText(const QString& text);

}  // namespace zv::runs
