// Legmill: the batch run program the map starts after tracing a run. It takes no command line, signs on no
// user and needs no display: its messages go to standard error and to log.txt.
#include "foundation/context.h"
#include "foundation/small_routines.h"
#include "foundation/startup.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "runwork/pipeline/legmill.h"
#include "runwork/pipeline/map_requests.h"

#include <QCoreApplication>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

class LoggedMessages final : public zv::sys::MessageSink {
public:
    QString logFile;
    std::function<void()> beforeShow;  // once, before the first message
    zv::sys::Answer show(const zv::sys::Message& m) override {
        if (beforeShow) {
            std::exchange(beforeShow, nullptr)();
        }
        std::fprintf(stderr, "%s: %s\n", qPrintable(m.title), qPrintable(m.text));
        if (!logFile.isEmpty()) {
            zv::sys::MessageSink* self = zv::sys::setMessageSink(&m_quiet);  // a failing log must not recurse
            zv::AppendToTextFile(logFile, QStringLiteral("Legmill message - %1: %2").arg(m.title, m.text),
                                 zv::AppendOptions{.retryPauseSeconds = 3});
            zv::sys::setMessageSink(self);
        }
        return zv::sys::Answer::Ok;
    }

private:
    class Quiet final : public zv::sys::MessageSink {
    public:
        zv::sys::Answer show(const zv::sys::Message& m) override {
            std::fprintf(stderr, "%s: %s\n", qPrintable(m.title), qPrintable(m.text));
            return zv::sys::Answer::Ok;
        }
    } m_quiet;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Legmill"));
    QCoreApplication::setOrganizationName(QStringLiteral("Zivavid"));
    LoggedMessages messages;
    zv::sys::setMessageSink(&messages);

    const zv::StartOptions options{.programName = QStringLiteral("Legmill"),
                                   .title = QStringLiteral("Legmill"),
                                   .startupModule = QStringLiteral("mdl_Legmill_Startup"),
                                   .databases = zv::Databases::all()};
    zv::AppContext ctx;
    // A start that fails still tells the waiting editor, before its message is shown.
    messages.beforeShow = [&ctx] {
        if (!ctx.paths.progPath.isEmpty()) {
            zv::runwork::markStartFailed(ctx.paths.progPath);
        }
    };
    if (zv::prepareProgram(ctx, options, {}) != zv::StartResult::Ready) {
        return 1;
    }
    messages.beforeShow = nullptr;
    messages.logFile = zv::sys::joinPath(ctx.paths.progPath, QStringLiteral("log.txt"));
    zv::runwork::LinkMapRequests map;
    return zv::runwork::runLegmill(ctx, map);
}
