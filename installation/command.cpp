/*
 * Turns the arguments of zivavid-install into a new or changed installation, messages and an exit
 * code. parseCommand settles the form and combination of the options before runCommand touches a
 * folder. runCommand then takes one of three paths: saving a user, pointing an existing
 * installation at a street file, or making a new installation with optional streets or demo
 * district. Most problems travel as exceptions up to installMain, which turns them into text and a
 * code. The password comes through a PasswordSource, so callers of runCommand can supply one
 * without a terminal.
 */
#include "installation/command.h"

#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QStringDecoder>
#include <cstdio>
#include <iostream>
#include <string>

#include "installation/demo/demo_district.h"
#include "installation/demo/demo_export.h"
#include "installation/installer.h"
#include "installation/street_file.h"
#include "installation/users.h"
#include "platform/system/credentials.h"
#include "platform/system/error.h"

namespace zv::install {
namespace {

// Kept apart from the 1 of a failed run, so a script can tell a mistyped command from work that
// did not succeed.
constexpr int UsageError = 2;

const char* const Usage =
    "Usage:\n"
    "  zivavid-install --dir DIR                      make an installation in a new or empty folder\n"
    "  zivavid-install --dir DIR --demo [--students N] the same, filled with an invented district\n"
    "  zivavid-install --dir DIR --streets FILE.shp   an installation on a street file, or point one at it\n"
    "  zivavid-install --dir DIR --add-user ID [--rights all|CODE,...]\n"
    "                                                 add a user or set its password (read from the\n"
    "                                                 terminal or one line of standard input)\n"
    "Then set ZIVAVID_CONFIG_DIR=DIR to use the installation.\n";

// An empty text stands for a request for help, which installMain does not treat as a failure.
class UsageProblem : public Error {
public:
    explicit UsageProblem(const QString& text) : Error(ErrSettings, text) {}
};

// Reads bytes up to a line feed or the end of input and gives them back as text without the line
// ending. Input that ends before its first byte gives an empty string.
QString readLine() {
    // A line no password could fill is not read to its end: a file or a device without line breaks
    // would otherwise be read until memory runs out.
    constexpr size_t Longest = 4 * sys::LongestPassword + 1;  // UTF-8 and a carriage return
    std::string line;
    for (int c = std::cin.get(); c != std::char_traits<char>::eof() && c != '\n'; c = std::cin.get()) {
        // The test comes before the byte is added, so a line of exactly `Longest` bytes still
        // passes. The limit counts bytes, at four for a character, the most UTF-8 uses.
        if (line.size() == Longest) {
            throw Error(
                ErrSettings,
                QStringLiteral("The password line is longer than any password; nothing was changed."));
        }
        line.push_back(static_cast<char>(c));
    }
    if (line.empty() && !std::cin) {
        return {};
    }
    // Input with Windows line endings leaves a carriage return before the line feed; left in, it
    // would become part of the password. Only one is removed.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    // The sign-on window hands on UTF-8; a password in another encoding could never be typed there.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The stateless decoder also reports a character cut off at the end of the line, where a
    // stateful one would wait for more bytes. hasError means something only after this conversion
    // has run.
    QString text = utf8(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
    if (utf8.hasError()) {
        throw Error(
            ErrSettings,
            QStringLiteral("The password is not UTF-8 text (is the terminal set to another encoding?); "
                           "nothing was changed."));
    }
    return text;
}

QString readHidden(const QString& prompt) {
    // The prompt goes to standard error, which keeps it out of redirected standard output, and is
    // flushed so that it shows before the read blocks.
    std::cerr << prompt.toStdString() << std::flush;
    termios old{};
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    const QString text = readLine();
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
    // With echo off the user's Enter does not move the cursor, so the line break is written here.
    std::cerr << std::endl;
    return text;
}

}  // namespace

// Reads the options in any order; when one is repeated, the last value holds. Combinations are
// checked only after the loop, so they do not depend on that order.
Command parseCommand(const QStringList& arguments) {
    Command command;
    bool studentsGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // Takes the following argument and moves `i` past it, so the loop does not read it as an
        // option. Another option is refused as a value: `--dir --demo` reports that --dir needs
        // one, instead of using a folder named "--demo".
        auto value = [&]() -> QString {
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--"))) {
                throw UsageProblem(QStringLiteral("%1 needs a value.").arg(arg));
            }
            return arguments[++i];
        };
        if (arg == QLatin1String("--dir")) {
            command.dir = value();
        } else if (arg == QLatin1String("--add-user")) {
            command.addUser = value();
        } else if (arg == QLatin1String("--rights")) {
            command.rights = value();
        } else if (arg == QLatin1String("--demo")) {
            command.demo = true;
        } else if (arg == QLatin1String("--students")) {
            const QString text = value();
            bool ok = false;
            // toInt refuses text such as "12x" through `ok`; the range test then stops 0, negative
            // numbers and anything above 1000000.
            command.students = text.toInt(&ok);
            if (!ok || command.students < 1 || command.students > 1000000) {
                throw UsageProblem(
                    QStringLiteral("--students takes a number from 1 to 1000000, not %1.").arg(text));
            }
            studentsGiven = true;
        } else if (arg == QLatin1String("--streets")) {
            command.streets = value();
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            // Thrown at once, so help is shown even without --dir, and the arguments after it are
            // not looked at.
            throw UsageProblem(QString());
        } else {
            throw UsageProblem(QStringLiteral("Unknown argument: %1").arg(arg));
        }
    }
    if (command.dir.trimmed().isEmpty()) {
        throw UsageProblem(QStringLiteral("--dir DIR is required: the folder of the installation."));
    }
    // The flag is needed because `students` starts at 2000: the value alone cannot show whether
    // the option was given.
    if (studentsGiven && !command.demo) {
        throw UsageProblem(QStringLiteral("--students goes with --demo."));
    }
    if (command.rights && !command.addUser) {
        throw UsageProblem(QStringLiteral("--rights goes with --add-user."));
    }
    if (command.addUser && (command.demo || command.streets)) {
        throw UsageProblem(
            QStringLiteral("--add-user works on an existing installation, without --demo or --streets."));
    }
    if (command.demo && command.streets) {
        throw UsageProblem(
            QStringLiteral("The demo district brings its own streets: use --demo or --streets, not both."));
    }
    return command;
}

// Piped input is read once, without a prompt, so scripts can supply a password. At a terminal it
// is asked for twice, since a slip in unseen typing would otherwise be saved.
QString readPasswordFromConsole(const QString& userId) {
    if (!isatty(STDIN_FILENO)) {
        return readLine();
    }
    const QString first = readHidden(QStringLiteral("Password for %1: ").arg(userId));
    const QString second = readHidden(QStringLiteral("The same again: "));
    if (first != second) {
        throw Error(ErrSettings, QStringLiteral("The two passwords differ; nothing was changed."));
    }
    return first;
}

// Adding a user comes first and returns; parseCommand has already ruled out --demo and --streets
// beside it. Returns 0 on success and 1 when the user's installation is missing; other failures
// leave as exceptions.
int runCommand(const Command& command, QTextStream& out, QTextStream& err, const PasswordSource& password) {
    const Layout layout(command.dir);
    if (command.addUser) {
        if (!isInstallation(layout.root())) {
            err << "There is no installation in " << layout.root() << " (no route.ini).\n";
            return 1;
        }
        // Rights are parsed before the password is asked for, so an exception from parseRights
        // ends the command before anybody types. Without --rights, setUser receives no grant at
        // all, which differs from a grant with no codes.
        const std::optional<RightsGrant> rights =
            command.rights ? std::optional(parseRights(*command.rights)) : std::nullopt;
        setUser(layout, *command.addUser, password(command.addUser->trimmed()), rights);
        out << "User " << command.addUser->trimmed() << " saved";
        if (rights) {
            const qsizetype n = rights->codes.size();
            out << (rights->all ? QStringLiteral(" with every right")
                                : QStringLiteral(" with %1 right%2").arg(n).arg(n == 1 ? "" : "s"));
        }
        out << ".\n";
        return 0;
    }
    // Only --streets changes an existing installation here. Without it, the folder goes to
    // makeInstallation below, whatever it holds.
    if (command.streets && isInstallation(layout.root())) {
        const StreetFileReport report = useStreetFile(layout, *command.streets);
        out << "The installation in " << layout.root() << " now uses " << report.settings.folder
            << report.settings.name << ".shp (" << report.roads << " road segments";
        if (report.census) {
            out << "; a census file, " << report.notRoads << " rail, water and other edges left out";
        }
        out << ").\n";
        return 0;
    }

    // Said only once the installation stands whole in its place.
    QString done;
    QTextStream said(&done);
    // The work inside is done on `draft`, while the messages name paths from `layout`, where the
    // user will find the files.
    makeInstallation(layout.root(), [&](const Layout& draft) {
        if (command.streets) {
            const StreetFileReport report = useStreetFile(draft, *command.streets);
            // The report comes from work on `draft`, so for a census file the message takes the
            // Map folder from `layout`; for other files it names the folder in the report's
            // settings.
            const QString folder = report.census ? layout.folder(Folder::Map) : report.settings.folder;
            said << "Streets: " << folder << report.settings.name << ".shp (" << report.roads
                 << " road segments";
            if (report.census) {
                said << "; a census file, " << report.notRoads << " rail, water and other edges left out";
            }
            said << ").\n";
        }
        if (command.demo) {
            QElapsedTimer timer;
            timer.start();
            // Asks for traced runs explicitly, as the default of makeDemoDistrict is straight
            // lines; the time shown therefore includes the tracing.
            const DemoResult demo = makeDemoDistrict(draft, command.students, DemoRuns::Traced);
            said << "Demo district: " << demo.figures.schools << " schools, " << demo.figures.students
                 << " students (" << demo.figures.riders << " riding), " << demo.figures.stops << " stops, "
                 << demo.figures.runs << " runs, " << demo.figures.routes << " routes, "
                 << demo.figures.streetSegments << " street segments, made in "
                 << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s.\n";
            said << "Sign on as " << demo.userId << " with the password " << demo.password << " (also in "
                 << layout.demoSignOnFile() << ").\n";
        }
    });
    // The stream buffers its text, so `done` may be incomplete until this flush; it must come
    // before `done` is printed.
    said.flush();
    out << "Installation made in " << layout.root() << ".\n" << done;
    if (command.demo) {
        // Written once the installation is in its place: the converter's settings name its files.
        const DemoExport exported = writeDemoExport(layout);
        out << "A student export of the district, a week later (" << exported.moved << " moved, "
            << exported.added << " new, " << exported.gone
            << " gone), for Feedmorph and Pupilsync: " << exported.folder << "\n";
    }
    out << "Set ZIVAVID_CONFIG_DIR=" << layout.root() << " to use it.\n";
    return 0;
}

// The handlers go from the narrowest type to the widest. UsageProblem is itself an Error, so with
// the Error handler first a usage mistake would return 1 and help would end as a failure.
int installMain(const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        return runCommand(parseCommand(arguments), out, err, readPasswordFromConsole);
    } catch (const UsageProblem& problem) {
        // Help that was asked for is a normal result: it goes to standard output with code 0,
        // while a mistake prints the same text to standard error.
        if (problem.description().isEmpty()) {
            out << Usage;
            return 0;
        }
        err << "zivavid-install: " << problem.description() << "\n" << Usage;
        return UsageError;
    } catch (const Error& error) {
        err << "zivavid-install: " << error.description() << "\n";
        return 1;
    } catch (const std::exception& error) {
        err << "zivavid-install: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace zv::install
