#pragma once
// The run header as the editor's controls hold it, and the rules it must pass before it is stored
// (Check_For_Error): the first failing rule gives its code, the control to mark and one message.

#include <QString>
#include <functional>
#include <optional>

namespace zv::runs {

struct RunHeaderInput {
    bool isNew = false;  // the window holds a run not yet saved
    QString runId;
    QString legclan, school, ridekind, areamark, fleetkind;  // codes as typed or picked
    QString overfill;                                        // the box's text
    QString bellTime, startTime, endTime;                    // the time boxes' texts
};

struct HeaderProblem {
    int code = 0;     // 1 blank id, 2 id in use, 3 family, 4 school, 5 trip type, 6 location,
                      // 7 forbidden character or vehicle type, 8 time, 9 overfill
    QString control;  // the object name of the field to mark red and focus
    QString title;
    QString text;
};

// The getters the rules use, by table: "Run", "Legclan", "School", "Ridekind", "Areamark", "Fleetkind".
// Each answers the description or "NOT FOUND".
using DescribeCode = std::function<QString(const QString& table, const QString& code)>;

std::optional<HeaderProblem> checkRunHeader(const RunHeaderInput& header, const DescribeCode& describe);

// The longest run id: RUN.RUN is a key of 20 characters.
constexpr int RunIdLength = 20;

// A run id holding one of # % * ' / \ or the double quote.
bool runIdHasForbiddenCharacter(const QString& runId);

// A run id whose work files in the program folder (<id>.txt, <id>time.txt, <id>stops.txt, <id>.dbf) would
// be one of the suite's own files, or that holds "|" or ".txt", which would break the hand-off record.
bool runIdNamesSuiteFile(const QString& runId);

// The overfill box: blank is 0; any other text must be a whole number.
std::optional<int> overfillValue(const QString& text);

}  // namespace zv::runs
