#pragma once
// The command line of zivavid-install: what it is asked to do, and doing it.

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>

namespace zv::install {

struct Command {
    QString dir;
    std::optional<QString> addUser;
    std::optional<QString> rights;
    bool demo = false;
    int students = 2000;
    std::optional<QString> streets;
};

// Parses the arguments (without the program name). Throws zv::Error with the message to show.
Command parseCommand(const QStringList& arguments);

// Asks for a password: from the terminal without echo, or one line of standard input.
using PasswordSource = std::function<QString(const QString& userId)>;
QString readPasswordFromConsole(const QString& userId);

// Runs the command; returns the exit code. Messages go to `out`, problems to `err`.
int runCommand(const Command& command, QTextStream& out, QTextStream& err, const PasswordSource& password);

// The whole program: parses, runs, and reports a zv::Error as a message and exit code 1 (2 for usage).
int installMain(const QStringList& arguments);

}  // namespace zv::install
