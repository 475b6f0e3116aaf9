#pragma once
// The start-up's own measure, for the benchmarks and the journeys: once a window of the program has
// been painted, "first-window <peak memory>" goes to standard output and the event loop ends, the
// windows left open (none asks to save first).
//
//     FirstPaintReport report;      // watches every paint from here on
//     auto window = makeFirstWindow();
//     report.arm();                 // the first paint, or one made meanwhile, ends the loop
//     return QApplication::exec();

#include <QObject>

namespace zv::ui {

class FirstPaintReport final : public QObject {
public:
    FirstPaintReport();

    // Once only.
    void arm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reportAfterThePaint();

    bool m_painted = false;
    bool m_armed = false;
};

}  // namespace zv::ui
