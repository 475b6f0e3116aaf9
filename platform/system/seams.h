#pragma once
// The seams through which the suite meets the person and the machine: message boxes, file dialogs,
// the clock, sleeping and starting programs. Tests replace them with ScopedSeam (tests/support).

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zv::sys {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Icon { None, Information, Warning, Critical, Question };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual Answer show(const Message& message) = 0;
};

// What a file or folder dialog asks, and what the person chose (empty when cancelled).
struct FileQuestion {
    enum class Kind { Open, Save, Folder } kind = Kind::Open;
    QString title;
    QString initialDir;
    QString fileName;
    QString filter;  // "Text files (*.txt);;All files (*)"
    QString defaultExt;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual std::optional<QString> choose(const FileQuestion& question) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Waits without freezing the caller's windows where there are any; tests return at once.
    virtual void sleepMs(int milliseconds) = 0;
};

struct StartRequest {
    QString program;          // the program's name without folder or suffix, "Hubmenu"
    QStringList arguments;    // passed as a list, never through a shell
    QString folder;           // the program folder to look in first
    QStringList environment;  // extra "NAME=value" entries
};

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts the program detached; false when it cannot be found or started.
    virtual bool start(const StartRequest& request) = 0;
    // True when a running process of this installation has an executable name containing `name`,
    // compared in lower case.
    virtual bool isRunning(const QString& name) = 0;
};

MessageSink& messages();
FileChooser& files();
Clock& clock();
ProgramStarter& programs();

// Installs a replacement; returns the previous one. The caller keeps ownership.
MessageSink* setMessageSink(MessageSink* sink);
FileChooser* setFileChooser(FileChooser* chooser);
Clock* setClock(Clock* clock);
ProgramStarter* setProgramStarter(ProgramStarter* starter);

// Shorthands.
Answer showMessage(const QString& text, const QString& title, Buttons buttons = Buttons::Ok,
                   Icon icon = Icon::None);
inline QDateTime now() {
    return clock().now();
}

// The folder of the running executable, and where a program of the suite is found: the given
// folder first, then beside the running executable. Empty when neither has it.
QString executableFolder();
QString findProgram(const QString& program, const QString& folder);
// "Legmill.Exe", "legmill.exe" and "Legmill" all name the program "Legmill".
QString programName(const QString& fileName);

}  // namespace zv::sys
