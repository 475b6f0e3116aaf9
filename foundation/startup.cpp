#include "foundation/startup.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "foundation/connections.h"
#include "foundation/error_handler.h"
#include "foundation/rights.h"
#include "foundation/settings.h"
#include "platform/system/credentials.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/desktop_fonts.h"
#include "platform/ui/extension_icons.h"
#include "platform/ui/widget_seams.h"
#include "platform/ui/window_frame.h"

namespace zv {

QString commandLineText(const QStringList& arguments) {
    return arguments.join(QLatin1Char(' '));
}

StartResult prepareProgram(AppContext& ctx, const StartOptions& options, const QStringList& arguments,
                           const std::function<void()>& meanwhile) {
    ctx.programName = options.programName;
    ctx.title = options.title;
    const QString mainTrap = QStringLiteral("Main of Module: %1.").arg(options.startupModule);
    bool ready = false;
    // SetPaths runs before the switch is known: its failure is never logged.
    ready = trap(ctx, mainTrap, [&] { SetPaths(ctx); });
    if (!ready) {
        return StartResult::Failed;  // reached only when the trap did not end the process
    }
    if (options.errorHandler) {
        SetErrorHandling(ctx);
    }
    {
        // With the switch off, an always-trapping start-up still reports through the handler, as
        // its own routine's error.
        const bool switchOn = ctx.errorHandlingOn;
        const bool viaMain = options.alwaysTrapAtStart && !switchOn;
        ctx.errorHandlingOn = switchOn || options.alwaysTrapAtStart;
        ready = trap(
            ctx, viaMain ? mainTrap : QStringLiteral("OpenZivavidDatabase of Module: mdlDBConnection."), [&] {
                if (meanwhile) {
                    openZivavidDatabaseWhile(ctx, options.databases, meanwhile);
                } else {
                    OpenZivavidDatabase(ctx, options.databases);
                }
            });
        ctx.errorHandlingOn = switchOn;
    }
    if (!ready) {
        return StartResult::Failed;
    }
    if (options.usesMap) {
        GetMapSoftware(ctx);
    }
    if (options.takesUserId) {
        ctx.userId = commandLineText(arguments);
        ctx.rights = std::make_unique<Rights>();
        bool refused = true;
        ready = trap(ctx, mainTrap, [&] {
            if (!ctx.security) {
                OpenZivavidDatabase(ctx, Databases{.security = true});
            }
            refused = ctx.userId.trimmed().isEmpty() ||
                      ctx.rights->LoadRights(*ctx.security, ctx.userId, signOnProofFromEnvironment());
        });
        if (!ready) {
            return StartResult::Failed;
        }
        if (refused) {
            sys::programs().start({QStringLiteral("Signgate"), {options.signOnTag}, ctx.paths.progPath, {}});
            return StartResult::SentToSignOn;
        }
    }
    return StartResult::Ready;
}

bool startSuiteProgram(const AppContext& ctx, const QString& program, const QStringList& arguments,
                       const QString& proofGiven) {
    QStringList environment;
    const QString proof = proofGiven.isEmpty() ? signOnProofFromEnvironment() : proofGiven;
    if (!proof.isEmpty()) {
        environment << QString::fromLatin1(sys::SignOnProofVariable) + QLatin1Char('=') + proof;
    }
    environment << QStringLiteral("ZIVAVID_CONFIG_DIR=") + ctx.paths.configDir;
    if (!sys::programs().start({program, arguments, ctx.paths.progPath, environment})) {
        sys::showMessage(
            QStringLiteral("Oops, the program %1 is not installed in %2 or beside this program, or it "
                           "could not be started.")
                .arg(program, ctx.paths.progPath),
            QStringLiteral("Program Not Found"), sys::Buttons::Ok, sys::Icon::Warning);
        return false;
    }
    return true;
}

int runProgram(int argc, char** argv, const StartOptions& options,
               const std::function<std::unique_ptr<QObject>(AppContext&)>& firstWindow) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(options.programName);
    QApplication::setOrganizationName(QStringLiteral("Zivavid"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    // ZIVAVID_MESSAGES=console sends messages to standard error with their default answers, for
    // runs without a person at the screen.
    const bool consoleMessages = qEnvironmentVariable("ZIVAVID_MESSAGES") == QLatin1String("console");
    if (!consoleMessages) {
        ui::installWidgetSeams();
    }
    ui::installWindowConventions();
    ui::useBuiltInExtensionIcons();

    AppContext ctx;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    // The first window's text waits for the fonts, which load while the databases open.
    if (prepareProgram(ctx, options, arguments, ui::loadDesktopFonts) != StartResult::Ready) {
        return 0;
    }
    ui::setWindowMemoryUser(ctx.userId);
    std::unique_ptr<QObject> window;
    const bool switchOn = ctx.errorHandlingOn;
    ctx.errorHandlingOn = switchOn || options.alwaysTrapAtStart;
    trap(ctx, QStringLiteral("Main of Module: %1.").arg(options.startupModule),
         [&] { window = firstWindow(ctx); });
    ctx.errorHandlingOn = switchOn;
    if (!window) {
        return 1;
    }
    ui::markMainWindows();
    if (qEnvironmentVariableIsSet("ZIVAVID_REPORT_FIRST_WINDOW")) {
        // For the start-up benchmark: once the first window has been painted, say so with the
        // peak memory and end.
        QTimer::singleShot(0, [] {
            QFile status(QStringLiteral("/proc/self/status"));
            QByteArray peak;
            if (status.open(QIODevice::ReadOnly)) {
                for (const QByteArray& line : status.readAll().split('\n')) {
                    if (line.startsWith("VmHWM:")) {
                        peak = line.mid(6).trimmed();
                    }
                }
            }
            std::printf("first-window %s\n", peak.constData());
            std::fflush(stdout);
            // Ends the loop without closing the windows, so that no window asks to save first.
            QApplication::exit(0);
        });
    }
    const int code = QApplication::exec();
    window.reset();
    ui::removeWidgetSeams();
    return code;
}

}  // namespace zv
