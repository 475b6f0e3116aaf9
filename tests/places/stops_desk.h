#pragma once
// The Stops program on a demo installation, in the test process: the program desk with its stop
// search and the program's hooks, and helpers that open the stop editor.

#include <memory>

#include "places/stops/stops_program.h"
#include "tests/support/program_desk.h"

namespace zv::places {
class StopEditor;
}

namespace zv::test {

class StopsTestDesk : public ProgramDesk {
public:
    StopsTestDesk();
    ~StopsTestDesk() override;

    QWidget* search();
    // The open stop editor; fails the test when there is none.
    places::StopEditor* editor();

    // Find Now for one stop number, then Edit (or Copy Stop) on its row; New opens an empty editor.
    void openStop(const QString& stopId, bool copy = false);
    void newStop();
    // A stop of the demo on the map, with its INT_STOPID.
    qint64 locatedStop();

private:
    std::unique_ptr<places::StopsDesk> m_desk;
};

}  // namespace zv::test
