#pragma once
// A real installation holding run R101 of the worked trace as it was saved before the trace, the map's work
// files of that trace in its program folder, and a context opened on it as Legmill opens one.

#include <gtest/gtest.h>

#include "foundation/context.h"
#include "platform/maplink/map_request.h"
#include "runwork/pipeline/map_requests.h"
#include "tests/support/installation_fixture.h"

#include <QStringList>
#include <memory>

namespace zv::runwork::test {

// Records the requests; fails each with `failWith` when it is set.
class RecordingMap final : public MapRequests {
public:
    void send(const maplink::MapRequest& request, int timeoutMs) override;
    QStringList sent;
    std::optional<int> failWith;
};

class PipelineTest : public ::testing::Test {
public:
    PipelineTest();
    ~PipelineTest() override;

    // Opens the installation's files as Legmill does (after the test has prepared them).
    void openContext();
    void writeProgramFile(const QString& name, const QString& content);
    QString programFile(const QString& name) const;  // "" when missing
    bool programFileExists(const QString& name) const;
    QString programPath() const;
    QStringList logLines() const;
    // The hand-off row the editor writes before a trace.
    void writeHandOff(bool updateMap = false);
    // The map's work files of the worked trace, with Runs.txt naming the run.
    void writeWorkedFiles();

    // Routing rows of the run: one text per STOP_RIDEKIND row, "STOPID|RIDEKIND|RUNSEQ|TIME_AT_STOP".
    QStringList runRows(const QString& runId = QStringLiteral("R101"));

    std::unique_ptr<db::Connection> routing();

    zv::test::TempInstallation inst;
    AppContext ctx;
    int endedWith = -1;
};

}  // namespace zv::runwork::test
