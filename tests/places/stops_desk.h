#pragma once
// The Stops program on a demo installation, in the test process: its context and stop search with
// the program's hooks, scripted message answers, a fake clock and helpers that drive the widgets.

#include <memory>

#include "foundation/context.h"
#include "places/stops/stops_program.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/seams.h"

namespace zv::places {
class StopEditor;
}

namespace zv::test {

class StopsTestDesk {
public:
    StopsTestDesk();
    ~StopsTestDesk();

    db::Connection& routing() { return *ctx.zivavid; }
    QVariant value(const QString& sql, const QVariantList& params = {});
    qint64 count(const QString& sql, const QVariantList& params = {});

    QWidget* search();
    // The open stop editor; fails the test when there is none.
    places::StopEditor* editor();

    void click(QWidget* root, const QString& name);
    void type(QWidget* root, const QString& name, const QString& text);
    QString text(QWidget* root, const QString& name);
    bool ticked(QWidget* root, const QString& name);

    // Find Now for one stop number, then Edit (or Copy Stop) on its row; New opens an empty editor.
    void openStop(const QString& stopId, bool copy = false);
    void newStop();
    // A stop of the demo on the map, with its INT_STOPID.
    qint64 locatedStop();

    std::unique_ptr<TempInstallation> inst;
    AppContext ctx;
    ScriptedMessages messages;
    FakeClock clock;
    int endedWith = -1;

private:
    std::unique_ptr<places::StopsDesk> m_desk;
};

}  // namespace zv::test
