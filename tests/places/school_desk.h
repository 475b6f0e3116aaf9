#pragma once
// The school program on a demo installation, in the test process: a context, the search window,
// scripted message answers, a fake clock, helpers that drive the real widgets, and an optional map
// that answers in the process. MapdeskProcess runs the built map program instead.

#include <QProcess>
#include <functional>
#include <memory>

#include "foundation/context.h"
#include "places/schools/school_search_window.h"
#include "platform/maplink/map_link_server.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/seams.h"

namespace zv::places {
class SchoolEditor;
}

namespace zv::test {

class SchoolDesk {
public:
    SchoolDesk();
    ~SchoolDesk();

    db::Connection& routing() { return *ctx.zivavid; }
    qint64 count(const QString& sql, const QVariantList& params = {});
    QVariant value(const QString& sql, const QVariantList& params = {});

    places::SchoolSearchWindow& search() { return *m_search; }
    // The open editor; fails the test when there is none.
    places::SchoolEditor* editor();
    // The open window of that object name (a grade-group or trip-type window).
    QWidget* window(const QString& objectName);

    void click(QWidget* root, const QString& name);
    void type(QWidget* root, const QString& name, const QString& text);
    QString text(QWidget* root, const QString& name);
    // Selects the rows of a list whose first cell is one of `codes`, as a click would.
    void select(QWidget* root, const QString& list, const QStringList& codes);
    void findSchools();  // Find Now with empty criteria
    void editSchool(const QString& code);

    // An in-process map: every request is recorded, then answered by `answer` (default OK).
    void startMap();
    std::function<void(const std::shared_ptr<maplink::MapCall>&)> answer;
    std::vector<maplink::MapRequest> requests;

    std::unique_ptr<TempInstallation> inst;
    AppContext ctx;
    ScriptedMessages messages;
    FakeClock clock;
    int endedWith = -1;

private:
    std::unique_ptr<places::SchoolSearchWindow> m_search;
    std::unique_ptr<maplink::MapLinkServer> m_server;
};

// The built map program on an installation, offscreen.
class MapdeskProcess {
public:
    explicit MapdeskProcess(const QString& configDir);
    ~MapdeskProcess();
    bool ready() const { return m_ready; }

private:
    QProcess m_process;
    bool m_ready = false;
};

}  // namespace zv::test
