#pragma once
// A demo installation opened as Legdesk opens it, a run editor stand-in that records what the stops
// windows ask of it, and a few stops of known type, trip type and place.

#include <QWidget>
#include <memory>
#include <vector>

#include "foundation/context.h"
#include "platform/ui/status_line.h"
#include "runs/editor/run_editor_role.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/seams.h"

namespace zv::test {

class FakeRunEditor final : public runs::RunEditorRole {
public:
    FakeRunEditor();
    ~FakeRunEditor() override;

    QString id = QStringLiteral("T1");
    bool mapOn = true;
    bool saveSucceeds = true;
    runs::RunHandOffValues values;
    QStringList calls;  // the operations asked for, in order

    QString runId() const override { return id; }
    QString runDescription() const override { return QStringLiteral("Test run"); }
    bool isSaved() const override { return true; }
    bool mapEnabled() const override { return mapOn; }
    runs::RunHandOffValues handOffValues() override;
    bool saveRun() override;
    bool markForTracingAndSave() override;
    void rebuildStopList() override { calls << QStringLiteral("rebuildStopList"); }
    void rebuildLists() override { calls << QStringLiteral("rebuildLists"); }
    void stopRowSaved(int) override { calls << QStringLiteral("stopRowSaved"); }
    bool retimeFromStop(long long anchorId, int time) override;
    long long retimedAnchor = 0;
    int retimedTime = -1;
    std::optional<runs::RunStopRow> selectedStopRow() const override { return std::nullopt; }
    void setWaitingForMap(bool waiting) override;
    void giveBackAfterTrace() override { calls << QStringLiteral("giveBackAfterTrace"); }
    void takeOverTracedRun() override { calls << QStringLiteral("takeOverTracedRun"); }
    ui::StatusLine& statusLine() override { return *m_status; }
    QWidget* editorWindow() override { return m_window.get(); }

private:
    std::unique_ptr<QWidget> m_window;
    ui::StatusLine* m_status;
};

class StopsFixture {
public:
    StopsFixture();
    ~StopsFixture();

    AppContext ctx;
    std::unique_ptr<TempInstallation> demo;
    ScriptedMessages messages;
    FakeClock clock;
    FakeRunEditor editor;
    int endedWith = -1;

    // Adds a stop with one STOP_RIDEKIND row per trip type (none for an empty list); returns INT_STOPID.
    qint64 addStop(const QString& stopId, const QString& type, const QStringList& ridekinds, double x = 1000,
                   double y = 1000, const QString& school = {});
    // The STOP_RIDEKIND row of a stop and trip type.
    qint64 rowOf(qint64 intStopId, const QString& ridekind = QStringLiteral("AM"));
    // Puts a row on the editor's run with the given RUNSEQ.
    void putOnRun(qint64 rowId, int seq);
    // The run's rows as "STOPID:RUNSEQ", by RUNSEQ then ID.
    QStringList runOrder();
    QString progFile(const QString& name) const;
};

}  // namespace zv::test
