#include "foundation/startup.h"

#include <QApplication>
#include <QScopeGuard>
#include <exception>
#include <optional>

#include "foundation/connections.h"
#include "foundation/error_handler.h"
#include "foundation/rights.h"
#include "foundation/settings.h"
#include "platform/system/credentials.h"
#include "platform/system/error.h"
#include "platform/system/run_beside.h"
#include "platform/system/seams.h"
#include "platform/ui/desktop_fonts.h"
#include "platform/ui/extension_icons.h"
#include "platform/ui/first_paint.h"
#include "platform/ui/widget_seams.h"
#include "platform/ui/window_frame.h"

namespace zv {
namespace {

// The signed-on user looked up: the rights, whether the user is sent back to sign on, and the error
// that stopped the look-up, kept to be raised where the user is checked.
struct UserCheck {
    std::unique_ptr<Rights> rights;
    bool refused = true;
    std::exception_ptr error;
};

UserCheck checkUser(AppContext& ctx, const QString& userId) {
    UserCheck check{.rights = std::make_unique<Rights>()};
    try {
        if (!ctx.security) {
            OpenZivavidDatabase(ctx, Databases{.security = true});
        }
        check.refused = userId.trimmed().isEmpty() ||
                        check.rights->LoadRights(*ctx.security, userId, signOnProofFromEnvironment());
    } catch (...) {
        check.error = std::current_exception();
    }
    return check;
}

// The operation of the start-up trap: "Main of Module: HubmenuStartup.".
QString startupTrap(const StartOptions& options) {
    return QStringLiteral("%1 of Module: %2.").arg(options.startupProcedure, options.startupModule);
}

}  // namespace

QString commandLineText(const QStringList& arguments) {
    return arguments.join(QLatin1Char(' '));
}

StartResult prepareProgram(AppContext& ctx, const StartOptions& options, const QStringList& arguments,
                           const std::function<void()>& meanwhile) {
    ctx.programName = options.programName;
    ctx.title = options.title;
    const QString mainTrap = startupTrap(options);
    bool ready = false;
    // SetPaths runs before the switch is known: its failure is never logged.
    if (options.readsSettingsAtStart) {
        ready = trap(ctx, mainTrap, [&] { SetPaths(ctx); });
        if (!ready) {
            return StartResult::Failed;  // reached only when the trap did not end the process
        }
    }
    if (options.errorHandler) {
        SetErrorHandling(ctx);
    }
    // The user's rights are read where the files open, right after them; the outcome, an error too,
    // is taken in its turn below, after the map software's setting.
    UserCheck user;
    const auto open = [&] {
        OpenZivavidDatabase(ctx, options.databases);
        if (options.takesUserId) {
            user = checkUser(ctx, commandLineText(arguments));
        }
    };
    {
        // With the switch off, an always-trapping start-up still reports through the handler, as
        // its own routine's error.
        const bool switchOn = ctx.errorHandlingOn;
        const bool viaMain = options.alwaysTrapAtStart && !switchOn;
        ctx.errorHandlingOn = switchOn || options.alwaysTrapAtStart;
        ready = trap(
            ctx, viaMain ? mainTrap : QStringLiteral("OpenZivavidDatabase of Module: mdlDBConnection."), [&] {
                if (meanwhile) {
                    // `ctx` is the opening's alone until it ends.
                    sys::BesideWork opening = sys::startBeside(open);
                    meanwhile();
                    opening.get();
                } else {
                    open();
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
        ctx.rights = std::move(user.rights);
        ready = trap(ctx, mainTrap, [&] {
            if (user.error) {
                std::rethrow_exception(user.error);
            }
        });
        if (!ready) {
            return StartResult::Failed;
        }
        if (user.refused) {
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
    // The font configuration is read beside the toolkit's start, the fonts beside the databases'
    // opening; the first window's text waits for both.
    sys::BesideWork fontConfiguration = ui::readFontConfigurationBeside();
    QApplication app(argc, argv);
    // The reading ends before the application object does, which lets the configuration go.
    const auto fontConfigurationRead = qScopeGuard([&] { fontConfiguration.wait(); });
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
    const auto loadFonts = [&] {
        fontConfiguration.get();
        ui::loadDesktopFonts();
    };
    if (prepareProgram(ctx, options, arguments, loadFonts) != StartResult::Ready) {
        return 0;
    }
    ui::setWindowMemoryUser(ctx.userId);
    // For the start-up benchmark and the journeys: the first window's paint is reported.
    std::optional<ui::FirstPaintReport> firstPaint;
    if (qEnvironmentVariableIsSet("ZIVAVID_REPORT_FIRST_WINDOW")) {
        firstPaint.emplace();
    }
    std::unique_ptr<QObject> window;
    const bool switchOn = ctx.errorHandlingOn;
    ctx.errorHandlingOn = switchOn || options.alwaysTrapAtStart;
    trap(ctx, startupTrap(options), [&] { window = firstWindow(ctx); });
    ctx.errorHandlingOn = switchOn;
    if (!window) {
        return 1;
    }
    ui::markMainWindows();
    if (firstPaint) {
        firstPaint->arm();
    }
    const int code = QApplication::exec();
    window.reset();
    ui::removeWidgetSeams();
    return code;
}

}  // namespace zv
