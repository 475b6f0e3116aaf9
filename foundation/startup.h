#pragma once
// The one start-up routine of every program: settings, error handler, connections, the signed-on
// user, then the first window.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/context.h"

namespace zv {

struct StartOptions {
    QString programName;    // "Hubmenu": the executable's name
    QString title;          // "Main Menu": shown in error messages
    QString startupModule;  // "HubmenuStartup": names the start-up trap, "Main of Module: HubmenuStartup."
    Databases databases = Databases::firstFive();
    bool errorHandler = true;  // the sign-on and route-family programs have none
    bool takesUserId = false;  // the whole command line is the signed-on user id
    QString signOnTag;         // sent to Signgate when the user cannot work ("HUBMENU", "LEGDESK")
    bool usesMap = false;      // reads the map window title
    // The start-up reports its errors through the error handler whatever ERRORHANDLING says.
    bool alwaysTrapAtStart = false;
    // The start-up routine's name in that trap; the district program's is "main".
    QString startupProcedure = QStringLiteral("Main");
    // False for a program that reads route.ini only when it needs it (the converter, on import): it
    // starts without one.
    bool readsSettingsAtStart = true;
};

enum class StartResult { Ready, SentToSignOn, Failed };

// Everything before the first window, for main() and for tests. Errors follow the convention:
// before the error handler exists, or with it off, a plain message and a non-zero exit.
// Throws nothing; returns SentToSignOn after starting Signgate when the user cannot work, and Failed
// after a reported error when the process was not ended (tests replace the ending).
// `meanwhile`, when given, runs on this thread while the databases open on another (runProgram loads
// the fonts of the first window so); the errors and their order stay as without it.
StartResult prepareProgram(AppContext& ctx, const StartOptions& options, const QStringList& arguments,
                           const std::function<void()>& meanwhile = {});

// The whole command line as one text, as the programs that take a user id read it.
QString commandLineText(const QStringList& arguments);

// Starts another program of the suite from the program folder (or beside this one), handing on the
// proof of sign-on (this program's own, or `proof` when given). Shows a clear message and gives false
// when it is not installed.
bool startSuiteProgram(const AppContext& ctx, const QString& program, const QStringList& arguments,
                       const QString& proof = {});

// main(): makes the application, prepares the program, calls `firstWindow` and runs the event loop.
// The object `firstWindow` returns lives until the loop ends.
int runProgram(int argc, char** argv, const StartOptions& options,
               const std::function<std::unique_ptr<QObject>(AppContext&)>& firstWindow);

}  // namespace zv
