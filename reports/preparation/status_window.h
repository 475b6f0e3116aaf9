#pragma once
// Where a report preparation shows its progress: a status text and two bars, one over the whole
// job and one within the current step, each 0 to 100. The report windows carry one.

#include <QColor>
#include <QString>

namespace zv::reports {

inline const QColor SelectingColour{0xff, 0xff, 0x00};  // yellow, while stops are selected
inline const QColor TotalingColour{0x00, 0xff, 0x00};   // green, while stops are totalled

class StatusWindow {
public:
    virtual ~StatusWindow() = default;
    // ProgText; an invalid colour leaves the background as it is.
    virtual void setStatusText(const QString& text, const QColor& background = {}) = 0;
    virtual void setOverallProgress(double percent) = 0;  // ProgressBar1
    virtual void setStepProgress(double percent) = 0;     // ProgressBar2
    virtual void setBarsVisible(bool overall, bool step) = 0;
};

// Set_Status of the report processors: the message in the status text, both bars shown and at 0.
// Nothing without a window.
inline void Set_Status(StatusWindow* status, const QString& message) {
    if (!status)
        return;
    status->setBarsVisible(true, true);
    status->setStatusText(message);
    status->setOverallProgress(0);
    status->setStepProgress(0);
}

// How a step reports: not at all, alone (it drives both bars), or inside a loop over runs whose
// caller drives the overall bar.
enum class StatusMode { None = 0, SingleRun = 1, InLoop = 2 };

}  // namespace zv::reports
