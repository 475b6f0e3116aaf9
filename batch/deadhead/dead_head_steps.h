#pragma once
// The step windows of the dead-head preparation that need no map: 1, the run end points, and 3, the travel
// matrix from the map's result files.

#include <QTimer>

#include "batch/deadhead/step_window.h"

namespace zv::batch {

// "Identify Run Start / End Stops"; closes itself 10 seconds after it is done.
class IdentifyEndPointsWindow final : public StepWindow {
    Q_OBJECT
public:
    explicit IdentifyEndPointsWindow(AppContext& ctx, QWidget* parent = nullptr);
    void Identify_Click();
    QTimer& closeTimer() { return m_closeTimer; }

private:
    QTimer m_closeTimer;
};

// "Build Dead Head Cross Reference".
class BuildTravelMatrixWindow final : public StepWindow {
    Q_OBJECT
public:
    explicit BuildTravelMatrixWindow(AppContext& ctx, QWidget* parent = nullptr);
    void Build_DeadCross_Click();
};

}  // namespace zv::batch
