#pragma once
// What the stages of the batch run program share: the mode word, the values one stage hands the next,
// the program's log and the failure that ends a run unsaved.

#include "platform/system/error.h"
#include "platform/system/seams.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zv::runwork {

// RunMode: "Together" when Legmill runs the three stages; "Seperate" in the stand-alone stage programs.
enum class RunMode { Together, Seperate };

struct PipelineState {
    RunMode mode = RunMode::Together;
    QString tracedRunId;   // TracedRunId: from the name of the direction report
    int theStopCount = 0;  // TheStopCount: the report's stop lines that are not directional stops
    // Every stop line's number, directional stops too, when the parse stage ran in this program.
    std::optional<QStringList> reportStops;
    QString pipelineRunId;  // PipelineRunId: the RUN of the traced stop rows being checked and saved
    QString workFileRunId;  // the run whose work files a failure removes (known once RUNNAME.TXT is read)
    QString validateFlag;   // ValidateFlag: from Validate.txt, "Seperate" mode only
    bool clearsRegenerate = true;  // the save clears RUN.REGENERATE (the stand-alone save leaves it alone)
    // The save checks the routing file whole first. The installer, which has just written the file
    // and saves every run of its district in turn, checks it once at the end instead.
    bool checksRoutingFile = true;
};

// log.txt of the program folder. A locked file is tried again 5 times, 3 seconds apart.
class PipelineLog {
public:
    explicit PipelineLog(const QString& progPath);
    // A log whose lines go to `sink` instead of a file, for a caller that keeps no log.txt (the
    // installer tracing a whole district, whose work folder goes at the end).
    explicit PipelineLog(std::function<void(const QString&)> sink) : m_sink(std::move(sink)) {}
    void write(const QString& line) const;
    const QString& path() const { return m_path; }  // empty for a sink

private:
    QString m_path;
    std::function<void(const QString&)> m_sink;
};

// " The time is: 9/2/2025 7:05:00 AM" style stamps of the log lines.
QString logTime();

// A stage's own failure: the run is not saved, and the message is shown once RunDone.txt says so.
class RunNotSaved : public Error {
public:
    explicit RunNotSaved(sys::Message message)
        : Error(ErrRunNotSaved, message.text), m_message(std::move(message)) {}
    const sys::Message& message() const { return m_message; }
    static constexpr int ErrRunNotSaved = 1102;

private:
    sys::Message m_message;
};

// At most this many looks at something another program or stage is still writing.
constexpr int MaxLooks = 10;

}  // namespace zv::runwork
